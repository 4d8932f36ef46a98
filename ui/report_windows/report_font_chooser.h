// The platform's font dialog behind one replaceable function, so that tests of the
// report setup dialogs can answer it without a modal loop.
#pragma once

#include <QFont>
#include <QFontDialog>

#include <functional>

class QWidget;

// Returns whether a font was chosen; `font` holds the choice then.
using TFontChooser = std::function<bool(QFont& font, QWidget* parent)>;

inline TFontChooser platformFontChooser() {
    return [](QFont& font, QWidget* parent) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, parent);
        if (ok)
            font = chosen;
        return ok;
    };
}
