// The header & footer dialog of the printed schedule: for each of the two, whether it
// shows, its text, alignment and font, and two templates to fill it from. Works on
// copies; the caller takes them back after OK.
#pragma once

#include "report_windows/tamsel_template.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class TDialogFactory;

struct THeaderFooterValues {
    bool showHeader = true, showFooter = true;
    TReportMemo header, footer;
    std::array<TReportMemo, 2> headerTemplates, footerTemplates;

    static THeaderFooterValues of(const TReportSettings& s);
    // Writes the values into `s` (the header and footer fonts included).
    void applyTo(TReportSettings& s) const;
    bool operator==(const THeaderFooterValues&) const = default;
};

class TfrmHeaderFooter : public QDialog {
    Q_OBJECT
public:
    // `dialogs` runs the templates dialog (a test answers it).
    TfrmHeaderFooter(const THeaderFooterValues& values, TDialogFactory& dialogs,
                     QWidget* parent = nullptr);

    // The values as the controls hold them.
    THeaderFooterValues values() const;
    void setFontChooser(TFontChooser chooser) { m_choose = std::move(chooser); }

    // 0 header, 1 footer.
    QCheckBox* showBox(int i) const { return m_part[i].show; }
    QTextEdit* textBox(int i) const { return m_part[i].editor.text; }
    QComboBox* alignmentBox(int i) const { return m_part[i].editor.alignment; }
    QPushButton* templateButton(int i, int t) const { return m_part[i].useTemplate[t]; }
    QPushButton* editTemplatesButton(int i) const { return m_part[i].editTemplates; }
    QPushButton* fontButton(int i) const { return m_part[i].font; }

private:
    struct Part {
        QCheckBox* show = nullptr;
        TMemoEditor editor;
        QPushButton* font = nullptr;
        QPushButton* editTemplates = nullptr;
        std::array<QPushButton*, 2> useTemplate{};
        std::array<TReportMemo, 2> templates;
    };
    void buildPart(int i, const QString& title, bool shown, const TReportMemo& memo,
                   const std::array<TReportMemo, 2>& templates);
    void editTemplates(int i);

    TDialogFactory& m_dialogs;
    std::array<Part, 2> m_part;
    TFontChooser m_choose = platformFontChooser();
};
