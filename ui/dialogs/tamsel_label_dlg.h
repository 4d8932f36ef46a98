// The schedule label dialog (a memo of at most 1000 characters) and the warning about
// several loans on line 1 with its "Don't show this message again".
#pragma once

#include "dialogs/tamsel_dialog.h"

class QCheckBox;
class QPlainTextEdit;

class TfrmLabelDlg : public TTamselDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 1000;

    explicit TfrmLabelDlg(QWidget* parent = nullptr);
    // The whole label and where the caret goes (-1: at the end).
    void setLabelText(const QString& text, int caret = -1);
    QString labelText() const;
    QPlainTextEdit* memo() const { return m_memo; }

private:
    void limitLength();
    QPlainTextEdit* m_memo = nullptr;
};

class TMultipleLoansWarning : public TTamselDialog {
    Q_OBJECT
public:
    explicit TMultipleLoansWarning(QWidget* parent = nullptr);
    bool dontShowAgain() const;
    void setDontShowAgain(bool on);
    QCheckBox* dontShowBox() const { return m_dontShow; }

private:
    QCheckBox* m_dontShow = nullptr;
};
