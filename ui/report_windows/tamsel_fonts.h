// The fonts dialog of the printed schedule: the six report fonts (Header, Label,
// Titles, Body, Totals, Footer), each shown on a sample and chosen in the platform's
// font dialog. Works on copies; the caller takes them back after OK.
#pragma once

#include "report_windows/report_font_chooser.h"
#include "report_options.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

class TfrmFonts : public QDialog {
    Q_OBJECT
public:
    using Fonts = std::array<TReportFont, kScheduleFontCount>; // by TScheduleFontKind

    explicit TfrmFonts(const Fonts& fonts, QWidget* parent = nullptr);

    const Fonts& fonts() const { return m_fonts; }
    void setFontChooser(TFontChooser chooser) { m_choose = std::move(chooser); }
    QLabel* sample(TScheduleFontKind k) const { return m_samples[idx(k)]; }
    QPushButton* fontButton(TScheduleFontKind k) const { return m_buttons[idx(k)]; }
    QPushButton* allButton() const { return m_all; }
    QPushButton* resetButton() const { return m_reset; }

    // The six fonts of a document's report settings, and back.
    static Fonts of(const TReportSettings& s);
    static void applyTo(const Fonts& fonts, TReportSettings& s);

private:
    static std::size_t idx(TScheduleFontKind k) { return static_cast<std::size_t>(k); }
    void choose(TScheduleFontKind k);
    void showSamples();

    Fonts m_fonts;
    std::array<QLabel*, kScheduleFontCount> m_samples{};
    std::array<QPushButton*, kScheduleFontCount> m_buttons{};
    QPushButton* m_all = nullptr;
    QPushButton* m_reset = nullptr;
    TFontChooser m_choose = platformFontChooser();
};
