// The wait cursor for the life of a scope: shown while a long step (open, save, the
// automatic save of the last document) runs and taken back when the scope ends, also
// when the step throws.
#pragma once

#include <QApplication>
#include <QGuiApplication>

class TWaitCursor {
public:
    TWaitCursor() : m_shown(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TWaitCursor() {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool m_shown;
};
