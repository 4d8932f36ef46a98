// The printed schedule in the classic window: the paged preview on the "Amortization
// Schedule" page kept in step with the controller's page box, and the commands that
// print, preview, export and set up the schedule: "&Print...", "Print Preview",
// "Export Schedule..." (XML), "Export..." (PDF, images, HTML, CSV, text),
// "&Header/Footer..." and "&Fonts...".
//
// Every message goes through the controller's prompts, every dialog through its
// dialog factory; the save-file question goes through `askSaveFile`, so tests answer
// all of them without a modal loop.
#pragma once

#include "report_page.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TcalcController;
class TReportPreview;
class QWidget;

class TSchedulePage : public QObject {
    Q_OBJECT
public:
    // Asks for a file name to save to: caption, suggested name, filter; "" cancels.
    using SaveFileQuestion =
        std::function<QString(const QString& caption, const QString& name, const QString& filter)>;

    TSchedulePage(TcalcController& controller, TReportPreview& preview, QWidget* window);

    TReportPreview& preview() const { return m_preview; }
    void setSaveFileQuestion(SaveFileQuestion ask) { m_askSaveFile = std::move(ask); }

    // Lays out the schedule of the calculated document and shows it in the preview.
    void showSchedule();
    // The commands.
    void print();
    void printPreview();
    void exportScheduleXml();
    void exportReport();
    void editHeaderFooter();
    void editFonts();

private:
    // Calculates when the results are not current; false when there is no schedule.
    bool ensureCalculated();
    // The pages of the last calculation, laid out once and shared by the preview, the
    // printer and the exports until a calculation or a setting changes them.
    std::shared_ptr<const TReportDocument> pages();
    void forgetPages() { m_pages.reset(); }

    TcalcController& m_controller;
    TReportPreview& m_preview;
    QWidget* m_window;
    SaveFileQuestion m_askSaveFile;
    std::shared_ptr<const TReportDocument> m_pages;
};
