/*
 * Builds the fonts dialog of the printed schedule and converts between its six-font array and a
 * document's report settings. of() and applyTo() map each TScheduleFontKind, by index, through
 * documentFontOf to the settings' font slot. The constructor lays out one sample label and one
 * button per kind, then All, Reset, OK and Cancel. Every change goes into m_fonts and then through
 * showSamples, which repaints each sample. Fonts are picked by the swappable m_choose, which edits
 * a QFont in place and returns whether the user accepted it.
 */
#include "report_windows/tamsel_fonts.h"

#include "report_font_qt.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Index k is cast to TScheduleFontKind and documentFontOf names the matching settings font, so the
// array's order is the enum's order.
TfrmFonts::Fonts TfrmFonts::of(const TReportSettings& s) {
    Fonts f;
    for (int k = 0; k < kScheduleFontCount; ++k)
        f[static_cast<std::size_t>(k)] = s.font(documentFontOf(static_cast<TScheduleFontKind>(k)));
    return f;
}

// The reverse of of(): each of the kScheduleFontCount slots is written back to the settings font
// it was read from, and no other setting is touched.
void TfrmFonts::applyTo(const Fonts& fonts, TReportSettings& s) {
    for (int k = 0; k < kScheduleFontCount; ++k)
        s.font(documentFontOf(static_cast<TScheduleFontKind>(k))) = fonts[static_cast<std::size_t>(k)];
}

TfrmFonts::TfrmFonts(const Fonts& fonts, QWidget* parent) : QDialog(parent), m_fonts(fonts) {
    setObjectName(QStringLiteral("frmFonts"));
    setWindowTitle(tr("Tamsel! Fonts"));
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // samples, buttons and names are all indexed by k, so they must list the kinds in
    // TScheduleFontKind order and hold at least kScheduleFontCount entries; QT_TRANSLATE_NOOP only
    // marks the texts.
    const char* samples[] = {
        QT_TRANSLATE_NOOP("Tamsel", "Sample Header"), QT_TRANSLATE_NOOP("Tamsel", "Sample Label"),
        QT_TRANSLATE_NOOP("Tamsel", "Sample Titles"), QT_TRANSLATE_NOOP("Tamsel", "Sample Body"),
        QT_TRANSLATE_NOOP("Tamsel", "Sample Totals"), QT_TRANSLATE_NOOP("Tamsel", "Sample Footer")};
    const char* buttons[] = {
        QT_TRANSLATE_NOOP("Tamsel", "&Header..."), QT_TRANSLATE_NOOP("Tamsel", "&Label..."),
        QT_TRANSLATE_NOOP("Tamsel", "&Titles..."), QT_TRANSLATE_NOOP("Tamsel", "&Body..."),
        QT_TRANSLATE_NOOP("Tamsel", "Total&s..."), QT_TRANSLATE_NOOP("Tamsel", "&Footer...")};
    const char* names[] = {"Header", "Label", "Titles", "Body", "Totals", "Footer"};
    for (int k = 0; k < kScheduleFontCount; ++k) {
        auto* sample = new QLabel(tr(samples[k]), this);
        sample->setObjectName(QStringLiteral("lblSample%1").arg(names[k]));
        sample->setFrameShape(QFrame::StyledPanel);
        sample->setMinimumSize(260, 36);
        auto* b = new QPushButton(tr(buttons[k]), this);
        b->setObjectName(QStringLiteral("btn%1").arg(names[k]));
        // With no auto-default, Enter goes to OK, the one default button.
        b->setAutoDefault(false);
        grid->addWidget(sample, k, 0);
        grid->addWidget(b, k, 1);
        m_samples[static_cast<std::size_t>(k)] = sample;
        m_buttons[static_cast<std::size_t>(k)] = b;
        const auto kind = static_cast<TScheduleFontKind>(k);
        // kind is captured by value, so each button opens the chooser for its own row.
        connect(b, &QPushButton::clicked, this, [this, kind] { choose(kind); });
    }
    column->addLayout(grid);
    auto* bottom = new QDialogButtonBox(this);
    // All and Reset take roles that emit neither accepted nor rejected, so clicking them keeps the
    // dialog open.
    m_all = bottom->addButton(tr("&All..."), QDialogButtonBox::ActionRole);
    m_all->setObjectName(QStringLiteral("btnAll"));
    m_reset = bottom->addButton(tr("&Reset"), QDialogButtonBox::ResetRole);
    m_reset->setObjectName(QStringLiteral("btnReset"));
    bottom->addButton(tr("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    bottom->addButton(tr("Cance&l"), QDialogButtonBox::RejectRole);
    connect(bottom, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bottom, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_all, &QPushButton::clicked, this, [this] {
        // Starts from the Header font; the choice goes to all six.
        QFont f = qfontOf(m_fonts[idx(TScheduleFontKind::Header)]);
        if (!m_choose(f, this))
            return;
        for (TReportFont& x : m_fonts)
            x = reportFontFrom(f, x);
        showSamples();
    });
    // Only the name, the size and the four style flags are reset on every font; any field not set
    // here keeps its value.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        for (TReportFont& x : m_fonts) {
            x.name = "Arial";
            x.setSize(10);
            x.bold = x.italic = x.underline = x.strikeOut = false;
        }
        showSamples();
    });
    column->addWidget(bottom);
    // Paints the samples once with the incoming fonts before the dialog is shown.
    showSamples();
}

void TfrmFonts::choose(TScheduleFontKind k) {
    // The chooser edits f in place; on false, which means cancel, m_fonts is left as it was.
    QFont f = qfontOf(m_fonts[idx(k)]);
    if (m_choose(f, this)) {
        m_fonts[idx(k)] = reportFontFrom(f, m_fonts[idx(k)]);
        showSamples();
    }
}

// Sets each sample's font and its WindowText palette colour, the colour a QLabel draws its text
// in, from the matching m_fonts entry.
void TfrmFonts::showSamples() {
    for (std::size_t k = 0; k < m_samples.size(); ++k) {
        m_samples[k]->setFont(qfontOf(m_fonts[k]));
        QPalette pal = m_samples[k]->palette();
        pal.setColor(QPalette::WindowText, qcolorOf(m_fonts[k]));
        m_samples[k]->setPalette(pal);
    }
}
