/*
 * Builds the schedule label dialog, whose memo is held to kMaxLength characters both when text is
 * set and when the user types, and the multiple-loans warning, which shows its message one label
 * per line above a check box and an OK-only button row.
 */
#include "dialogs/tamsel_label_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

TfrmLabelDlg::TfrmLabelDlg(QWidget* parent) : TTamselDialog(parent) {
    setObjectName(QStringLiteral("frmLabelDlg"));
    setDialogTitle(tr("Schedule Label"));
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memLabel"));
    m_memo->setTabChangesFocus(true);
    m_memo->setMinimumSize(360, 160);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addWidget(makeButtons(true, false));
    // Every edit passes through limitLength, so pasted text longer than the limit is cut at once.
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TfrmLabelDlg::limitLength);
}

void TfrmLabelDlg::setLabelText(const QString& text, int caret) {
    m_memo->setPlainText(text.left(kMaxLength));
    QTextCursor c = m_memo->textCursor();
    const int length = static_cast<int>(m_memo->toPlainText().size());
    // A caret out of range, including the default -1, goes to the end; e.g. caret 5000 in a
    // 20-character label lands at 20.
    c.setPosition(caret < 0 || caret > length ? length : caret);
    m_memo->setTextCursor(c);
    m_memo->setFocus();
}

QString TfrmLabelDlg::labelText() const {
    return m_memo->toPlainText();
}

void TfrmLabelDlg::limitLength() {
    const QString text = m_memo->toPlainText();
    if (text.size() <= kMaxLength)
        return;
    // Signals are blocked while the text is replaced, so setPlainText does not call limitLength
    // again through textChanged.
    const QSignalBlocker block(m_memo);
    const int caret = m_memo->textCursor().position();
    m_memo->setPlainText(text.left(kMaxLength));
    QTextCursor c = m_memo->textCursor();
    // The caret keeps its position, clamped to the limit; a paste at the end of a full memo leaves
    // it at 1000.
    c.setPosition(std::min(caret, kMaxLength));
    m_memo->setTextCursor(c);
}

TMultipleLoansWarning::TMultipleLoansWarning(QWidget* parent) : TTamselDialog(parent) {
    setObjectName(QStringLiteral("frmLoanDlg"));
    setWindowTitle(tr("Tamsel! - Multiple loans on line 1"));
    auto* layout = new QVBoxLayout(this);
    const QString message =
        tr("The number you just entered indicates how many loans take place.\n"
           "If you are trying to enter the number of payments, that is usually \n"
           "entered on line 2 and beyond");
    for (const QString& line : message.split(QLatin1Char('\n')))
        layout->addWidget(new QLabel(line, this));
    m_dontShow = new QCheckBox(tr("&Don't show this message again"), this);
    m_dontShow->setObjectName(QStringLiteral("chkDontShow"));
    layout->addSpacing(8);
    layout->addWidget(m_dontShow);
    layout->addWidget(makeButtons(false, false));
}

bool TMultipleLoansWarning::dontShowAgain() const {
    return m_dontShow->isChecked();
}

void TMultipleLoansWarning::setDontShowAgain(bool on) {
    m_dontShow->setChecked(on);
}
