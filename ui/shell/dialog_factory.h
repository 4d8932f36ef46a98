// Modal dialogs of a window are built on first use and run through one TDialogFactory.
// The real factory runs QDialog::exec(); a test replaces `exec` to fill in the dialog's
// fields and accept or reject it without a modal loop.
#pragma once

#include "shell/prompts.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class TDialogFactory {
public:
    virtual ~TDialogFactory() = default;

    // The dialog kept under `key`, made by `make` the first time it is asked for. The
    // dialog belongs to the parent `make` gives it (normally the window).
    template <class Dialog> Dialog& dialog(const QString& key, const std::function<Dialog*()>& make) {
        QPointer<QDialog>& slot = m_dialogs[key];
        if (!slot)
            slot = make();
        return static_cast<Dialog&>(*slot);
    }
    // A new dialog under `key` at every call, for dialogs whose controls keep state of
    // their own (a check box, the page shown) that must not outlive one opening.
    template <class Dialog>
    Dialog& freshDialog(const QString& key, const std::function<Dialog*()>& make) {
        QPointer<QDialog>& slot = m_dialogs[key];
        delete slot.data();
        slot = make();
        return static_cast<Dialog&>(*slot);
    }
    bool created(const QString& key) const { return m_dialogs.value(key) != nullptr; }

    // Runs the dialog modally; returns QDialog::Accepted or QDialog::Rejected.
    virtual int exec(QDialog& dialog) {
        const int result = dialog.exec();
        reactivate(dialog.parentWidget());
        return result;
    }

private:
    QHash<QString, QPointer<QDialog>> m_dialogs;
};

// For tests: every dialog goes to `answer`, which may change its fields and returns the
// result; the object names of the dialogs run are recorded.
class TScriptedDialogFactory : public TDialogFactory {
public:
    std::function<int(QDialog&)> answer = [](QDialog&) { return int(QDialog::Rejected); };
    QStringList ran;

    int exec(QDialog& dialog) override {
        ran.append(dialog.objectName());
        const int result = answer(dialog);
        dialog.setResult(result);
        return result;
    }
};
