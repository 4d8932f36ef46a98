// The common frame of the modal dialogs: the caption "Tamsel! <name>", the OK, Cancel
// and Help buttons, the message boxes through the window's prompts, the help topic, and
// the numeric edits built from a format.
#pragma once

#include "grid/ez_num_ed.h"

#include <QDialog>
#include <QDialogButtonBox>

#include <functional>
#include <memory>

class QPushButton;
class TPrompts;

class TTamselDialog : public QDialog {
    Q_OBJECT
public:
    // Where the Help buttons of every dialog go (the help viewer); none by default.
    static void setHelpHandler(std::function<void(int topic)> handler);

    explicit TTamselDialog(QWidget* parent = nullptr);
    ~TTamselDialog() override;

    // The prompts that show this dialog's messages (the window's, or a test's). Without
    // one the dialog shows message boxes of its own.
    void setPrompts(TPrompts* prompts) { m_prompts = prompts; }
    TPrompts& prompts();

    int helpTopic() const { return m_helpTopic; }
    void setHelpTopic(int topic) { m_helpTopic = topic; }

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // A numeric edit with one format while typing and the same digits with
    // `displayDecimals` otherwise.
    static TmwNumEdit* numEdit(QWidget* parent, const char* name, int digits, int decimals,
                               const QString& rightText = {}, int displayDecimals = -1);
    static TmwNumEdit* numEdit(QWidget* parent, const char* name, const EditFormat& format);
    // The number a numeric edit shows (its Unknown marker aside).
    static void showValue(TEzNumEd* edit, long double value);
    static void showUnknown(TEzNumEd* edit, bool unknown);
    // Texts of numbers as rows and documents keep them: the number of a text without
    // thousands separators, currency symbol or "%" (0 when it is none), and the general
    // number text of a value.
    static long double numberOfText(const QString& text, const RegionalSettings& regional);
    static QString generalText(long double value, const RegionalSettings& regional);
    static bool isUnknownText(const QString& text);
    // An edit's value as text: "Unknown" or the general number text.
    static QString valueText(const TEzNumEd* edit);

protected:
    // "Tamsel! " + name.
    void setDialogTitle(const QString& name);
    // The row of buttons: "OK" (default), "&Cancel" and, with a topic, "&Help". OK runs
    // accept(), which a dialog overrides to check its values first.
    QDialogButtonBox* makeButtons(bool withCancel = true, bool withHelp = true);

private:
    TPrompts* m_prompts = nullptr;
    std::unique_ptr<TPrompts> m_ownPrompts;
    int m_helpTopic = 0;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
