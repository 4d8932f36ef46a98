/*
 * Moves the header and footer settings between TReportSettings and THeaderFooterValues, and builds
 * the dialog that edits them. The dialog keeps one Part per box, index 0 header and 1 footer, each
 * with a show checkbox, a TMemoEditor for text, alignment and font, and its own copy of two
 * templates. Each button and checkbox acts only on its own Part. editTemplates replaces a Part's
 * templates only when the templates dialog is accepted, and values() reads everything back from
 * the controls.
 */
#include "report_windows/tamsel_header_footer.h"

#include "shell/dialog_factory.h"
#include "report_font_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include "shell/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

// Each box and each template is packed as a TReportMemo of its text, its alignment and the font of
// its own ReportFontType.
THeaderFooterValues THeaderFooterValues::of(const TReportSettings& s) {
    using F = ReportFontType;
    THeaderFooterValues v;
    v.showHeader = s.showHeader;
    v.showFooter = s.showFooter;
    v.header = {s.headerText, s.headerAlignment, s.font(F::Header)};
    v.footer = {s.footerText, s.footerAlignment, s.font(F::Footer)};
    v.headerTemplates = {TReportMemo{s.headerTextA, s.headerAlignmentA, s.font(F::HeaderTemplateA)},
                         TReportMemo{s.headerTextB, s.headerAlignmentB, s.font(F::HeaderTemplateB)}};
    v.footerTemplates = {TReportMemo{s.footerTextA, s.footerAlignmentA, s.font(F::FooterTemplateA)},
                         TReportMemo{s.footerTextB, s.footerAlignmentB, s.font(F::FooterTemplateB)}};
    return v;
}

void THeaderFooterValues::applyTo(TReportSettings& s) const {
    using F = ReportFontType;
    s.showHeader = showHeader;
    s.showFooter = showFooter;
    // put writes a memo back to the same text, alignment and font slot that of() read it from, so
    // applyTo(of(s)) leaves those fields as they were.
    auto put = [&s](const TReportMemo& m, std::string& text, int& alignment, F font) {
        text = m.text;
        alignment = m.alignment;
        s.font(font) = m.font;
    };
    put(header, s.headerText, s.headerAlignment, F::Header);
    put(footer, s.footerText, s.footerAlignment, F::Footer);
    put(headerTemplates[0], s.headerTextA, s.headerAlignmentA, F::HeaderTemplateA);
    put(headerTemplates[1], s.headerTextB, s.headerAlignmentB, F::HeaderTemplateB);
    put(footerTemplates[0], s.footerTextA, s.footerAlignmentA, F::FooterTemplateA);
    put(footerTemplates[1], s.footerTextB, s.footerAlignmentB, F::FooterTemplateB);
}

TfrmHeaderFooter::TfrmHeaderFooter(const THeaderFooterValues& values, TDialogFactory& dialogs,
                                   QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("frmHeaderFooter"));
    setWindowTitle(tr("Tamsel! Header & Footer"));
    auto* column = new QVBoxLayout(this);
    // buildPart adds its group to layout(), so the column layout must exist before these calls;
    // the header group ends up above the footer.
    buildPart(0, tr("&Header"), values.showHeader, values.header, values.headerTemplates);
    buildPart(1, tr("&Footer"), values.showFooter, values.footer, values.footerTemplates);
    column->addWidget(okCancelButtons(this));
    // A hidden box's editor is disabled and cannot take focus, so the checkbox takes it instead.
    if (m_part[0].show->isChecked())
        m_part[0].editor.text->setFocus();
    else
        m_part[0].show->setFocus();
}

void TfrmHeaderFooter::buildPart(int i, const QString& title, bool shown,
                                 const TReportMemo& memo,
                                 const std::array<TReportMemo, 2>& templates) {
    // p refers into m_part, a fixed array inside the dialog, so the reference captured by the
    // lambdas below stays valid as long as the dialog.
    Part& p = m_part[static_cast<std::size_t>(i)];
    // which suffixes each object name: memo plus Header gives memoHeader.
    const QString which = i == 0 ? QStringLiteral("Header") : QStringLiteral("Footer");
    auto* group = new QGroupBox(title, this);
    group->setObjectName(QStringLiteral("gb%1").arg(which));
    auto* grid = new QGridLayout(group);
    p.show = new QCheckBox(tr("&Show On Report"), group);
    p.show->setObjectName(QStringLiteral("cbShow%1").arg(which));
    p.show->setChecked(shown);
    // Grid: the checkbox spans row 0, the text rows 1 to 4 over columns 0 to 2, the alignment row
    // 5, and the four buttons rows 1 to 4 of column 3.
    grid->addWidget(p.show, 0, 0, 1, 3);
    p.editor.text = new QTextEdit(group);
    p.editor.text->setObjectName(QStringLiteral("memo%1").arg(which));
    p.editor.text->setAcceptRichText(false);
    p.editor.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    p.editor.text->setMinimumSize(380, 80);
    grid->addWidget(p.editor.text, 1, 0, 4, 3);
    auto* label = new QLabel(tr("Alignment : "), group);
    p.editor.alignment = new QComboBox(group);
    p.editor.alignment->setObjectName(QStringLiteral("cbAlignment%1").arg(which));
    p.editor.alignment->addItems({tr("Left"), tr("Right"), tr("Center")});
    label->setBuddy(p.editor.alignment);
    grid->addWidget(label, 5, 0);
    grid->addWidget(p.editor.alignment, 5, 1);
    auto button = [&](const QString& caption, const QString& name, int row) {
        auto* b = new QPushButton(caption, group);
        b->setObjectName(name + which);
        b->setAutoDefault(false);
        grid->addWidget(b, row, 3);
        return b;
    };
    p.font = button(tr("Fo&nt..."), QStringLiteral("btnFont"), 1);
    p.editTemplates = button(tr("&Edit Templates..."), QStringLiteral("btnEdit"), 2);
    p.useTemplate[0] = button(tr("Template &A"), QStringLiteral("btnTemplateA"), 3);
    p.useTemplate[1] = button(tr("Template &B"), QStringLiteral("btnTemplateB"), 4);
    p.templates = templates;
    // The editor is filled only once its text and alignment controls exist.
    p.editor.set(memo);
    static_cast<QVBoxLayout*>(layout())->addWidget(group);

    // A box that does not show on the report cannot be edited; its text stays.
    auto enable = [&p] {
        p.editor.text->setEnabled(p.show->isChecked());
        QPalette pal = p.editor.text->palette();
        // Disabled, the editor's base takes the inactive window colour; enabled, it takes the
        // style's standard active base, so it drops the greyed colour again.
        pal.setColor(QPalette::Base, p.show->isChecked()
                                         ? p.editor.text->style()->standardPalette().color(
                                               QPalette::Active, QPalette::Base)
                                         : pal.color(QPalette::Inactive, QPalette::Window));
        p.editor.text->setPalette(pal);
    };
    // Run once for the starting state, then on each toggle of the checkbox.
    enable();
    connect(p.show, &QCheckBox::toggled, this, enable);
    connect(p.editor.alignment, &QComboBox::currentIndexChanged, this,
            [&p] { p.editor.applyLook(); });
    connect(p.font, &QPushButton::clicked, this, [this, &p] {
        QFont f = qfontOf(p.editor.font);
        // Only this dialog's copy of the font changes here; nothing reaches the settings until
        // applyTo.
        if (m_choose(f, this)) {
            p.editor.font = reportFontFrom(f, p.editor.font);
            p.editor.applyLook();
        }
    });
    // A template button loads template t into the editor through set(), the same way the starting
    // memo was loaded; the template itself stays as it is.
    for (int t = 0; t < 2; ++t)
        connect(p.useTemplate[static_cast<std::size_t>(t)], &QPushButton::clicked, this,
                [&p, t] { p.editor.set(p.templates[static_cast<std::size_t>(t)]); });
    connect(p.editTemplates, &QPushButton::clicked, this, [this, i] { editTemplates(i); });
}

void TfrmHeaderFooter::editTemplates(int i) {
    Part& p = m_part[static_cast<std::size_t>(i)];
    const QString caption =
        i == 0 ? tr("Tamsel! Header Templates") : tr("Tamsel! Footer Templates");
    // A fresh dialog each time: it starts from the copies as they are now.
    TfrmTemplate dialog(caption, p.templates, this);
    dialog.setFontChooser(m_choose);
    // The templates dialog is run through m_dialogs; only Accepted replaces the Part's templates,
    // and Cancel leaves them unchanged.
    if (m_dialogs.exec(dialog) == QDialog::Accepted)
        p.templates = dialog.templates();
}

THeaderFooterValues TfrmHeaderFooter::values() const {
    THeaderFooterValues v;
    // Built from the controls at call time; the templates are the Part copies as last accepted in
    // the templates dialog.
    v.showHeader = m_part[0].show->isChecked();
    v.showFooter = m_part[1].show->isChecked();
    v.header = m_part[0].editor.get();
    v.footer = m_part[1].editor.get();
    v.headerTemplates = m_part[0].templates;
    v.footerTemplates = m_part[1].templates;
    return v;
}
