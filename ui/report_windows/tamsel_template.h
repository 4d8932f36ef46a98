// The header or footer templates dialog: two stored templates, each a text, an
// alignment and a font. Works on copies; the caller takes them back after OK.
#pragma once

#include "report_windows/report_font_chooser.h"
#include "report_settings.h"

#include <QDialog>

#include <array>
#include <string>

class QComboBox;
class QTextEdit;

// One template or one header/footer text: text, alignment (0 left, 1 right, 2 centre),
// font.
struct TReportMemo {
    std::string text;
    int alignment = 0;
    TReportFont font;
    bool operator==(const TReportMemo&) const = default;
};

// The editor of one memo: a multi-line box, its alignment list and its font button.
// Shared by the header & footer dialog and the templates dialog.
class TMemoEditor {
public:
    QTextEdit* text = nullptr;
    QComboBox* alignment = nullptr;
    TReportFont font;

    void set(const TReportMemo& memo);
    TReportMemo get() const;
    // Shows the box's text in the memo's font and alignment.
    void applyLook();
};

class TfrmTemplate : public QDialog {
    Q_OBJECT
public:
    // `caption` names whose templates they are ("Tamsel! Header Templates").
    TfrmTemplate(const QString& caption, const std::array<TReportMemo, 2>& templates,
                 QWidget* parent = nullptr);

    std::array<TReportMemo, 2> templates() const;
    void setFontChooser(TFontChooser chooser) { m_choose = std::move(chooser); }
    QTextEdit* textBox(int i) const { return m_editors[i].text; }
    QComboBox* alignmentBox(int i) const { return m_editors[i].alignment; }

private:
    std::array<TMemoEditor, 2> m_editors;
    TFontChooser m_choose = platformFontChooser();
};
