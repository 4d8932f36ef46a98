/*
 * Edits two stored memos, each a text, an alignment and a font, inside one dialog. TMemoEditor
 * copies a memo into its widgets with set(), reads it back with get() and keeps the box's look in
 * step through applyLook(). TfrmTemplate builds one editor per template inside its own group box,
 * loads it, then wires that editor's alignment list and font button to applyLook(). templates()
 * reads both editors back, so the caller sees the edits only when it asks for them.
 */
#include "report_windows/tamsel_template.h"

#include "report_font_qt.h"

#include "shell/dialog_buttons.h"
#include <QComboBox>
#include <QCoreApplication>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

void TMemoEditor::set(const TReportMemo& memo) {
    QString s = QString::fromStdString(memo.text);
    // Stored text uses CR LF and the box holds LF, so a stored "a\r\nb" shows as two plain lines
    // with no stray carriage return.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text->setPlainText(s);
    // An out-of-range stored alignment is pinned to the list's three entries: -1 becomes Left and
    // 5 becomes Center.
    alignment->setCurrentIndex(std::clamp(memo.alignment, 0, 2));
    font = memo.font;
    // Called directly because in the constructor the alignment signal is connected only after
    // set() has run.
    applyLook();
}

TReportMemo TMemoEditor::get() const {
    // The box keeps line ends as LF; the document stores CR LF, as the other texts.
    QString s = text->toPlainText();
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return {s.toStdString(), alignment->currentIndex(), font};
}

void TMemoEditor::applyLook() {
    // Combo indexes follow the memo's alignment numbers in alignmentList's order (0 Left, 1 Right,
    // 2 Center); any other index falls back to left.
    const Qt::Alignment a = alignment->currentIndex() == 1   ? Qt::AlignRight
                            : alignment->currentIndex() == 2 ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    text->setFont(qfontOf(font));
    QTextOption option = text->document()->defaultTextOption();
    option.setAlignment(a);
    text->document()->setDefaultTextOption(option);
    // Lines already there take the alignment too.
    const QString s = text->toPlainText();
    text->setPlainText(s);
}

namespace {

QComboBox* alignmentList(QWidget* parent) {
    auto* box = new QComboBox(parent);
    // This item order fixes the mapping from index to alignment that set(), get() and applyLook()
    // rely on.
    box->addItems({QCoreApplication::translate("Tamsel", "Left"),
                   QCoreApplication::translate("Tamsel", "Right"),
                   QCoreApplication::translate("Tamsel", "Center")});
    return box;
}

} // namespace

TfrmTemplate::TfrmTemplate(const QString& caption, const std::array<TReportMemo, 2>& templates,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmTemplate"));
    setWindowTitle(caption);
    auto* column = new QVBoxLayout(this);
    const QString titles[] = {tr("Template &A"), tr("Template &B")};
    for (int i = 0; i < 2; ++i) {
        auto* group = new QGroupBox(titles[i], this);
        auto* g = new QVBoxLayout(group);
        // The reference points into the member array, so the lambdas below that capture it stay
        // valid for as long as the dialog exists.
        TMemoEditor& e = m_editors[i];
        e.text = new QTextEdit(group);
        e.text->setObjectName(QStringLiteral("memoTemplate%1").arg(QChar('A' + i)));
        e.text->setAcceptRichText(false);
        e.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e.text->setMinimumSize(360, 70);
        g->addWidget(e.text);
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(tr("Alignment : "), group);
        e.alignment = alignmentList(group);
        e.alignment->setObjectName(QStringLiteral("cbAlignment%1").arg(QChar('A' + i)));
        label->setBuddy(e.alignment);
        auto* fontButton = new QPushButton(tr("Fo&nt..."), group);
        fontButton->setObjectName(QStringLiteral("btnFont%1").arg(QChar('A' + i)));
        row->addWidget(label);
        row->addWidget(e.alignment);
        row->addStretch(1);
        row->addWidget(fontButton);
        g->addLayout(row);
        column->addWidget(group);
        // Loaded before the connect on the next line, so filling the list does not go through the
        // signal; set() applies the look itself.
        e.set(templates[static_cast<std::size_t>(i)]);
        connect(e.alignment, &QComboBox::currentIndexChanged, this, [&e] { e.applyLook(); });
        connect(fontButton, &QPushButton::clicked, this, [this, &e] {
            QFont f = qfontOf(e.font);
            // A cancelled choice leaves the editor's font as it was; an accepted one is turned
            // into the new report font by reportFontFrom from the chosen font and the previous
            // one, then shown.
            if (m_choose(f, this)) {
                e.font = reportFontFrom(f, e.font);
                e.applyLook();
            }
        });
    }
    column->addWidget(okCancelButtons(this));
    m_editors[0].text->setFocus();
}

std::array<TReportMemo, 2> TfrmTemplate::templates() const {
    return {m_editors[0].get(), m_editors[1].get()};
}
