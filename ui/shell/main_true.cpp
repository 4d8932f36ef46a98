/*
 * Starts the program: sets the application title around opening the settings store, shows a
 * low-resolution notice on early runs, starts the calculator windows on an optional document and
 * runs the event loop, then counts the run.
 */
#include "shell/main_true.h"

#include "app_info_xml.h"
#include "classic/calc_windows.h"
#include "report_windows/open_documents.h"
#include "shell/prompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>

bool TfrmMain::resolutionNoticeDue(int screenWidth, int runTimes) {
    // Both must hold: width 640 with runTimes 4 is due; width 640 with 5, or width 1024 with any
    // count, is not.
    return screenWidth < kMinimumScreenWidth && runTimes < kNoticeRuns;
}

QString TfrmMain::resolutionNoticeText() {
    return QCoreApplication::translate("Tamsel",
                                       "Your monitor is not set to a high enough resolution.\r\n"
                                       "Please increase resolution for best results.\r\n"
                                       "The minimum resolution should be 800 x 600\r\n"
                                       "This message will not display after 5 times.");
}

bool TfrmMain::showResolutionNotice(TPrompts& prompts, int screenWidth, int runTimes) {
    if (!resolutionNoticeDue(screenWidth, runTimes))
        return false;
    prompts.information(resolutionNoticeText());
    return true;
}

int TfrmMain::run(const QStringList& arguments) {
    setApplicationTitle(QString::fromLatin1(kStartTitle));
    std::unique_ptr<TAppInfoXML> store = TAppInfoXML::openDefault();
    setApplicationTitle(QString::fromLatin1(kTitle));

    QString path;
    // A first argument starting with '-' is an option, so no document is opened.
    if (!arguments.isEmpty() && !arguments.first().startsWith(QLatin1Char('-')))
        path = arguments.first();

    int result = 0;
    {
        TMessageBoxPrompts prompts;
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen no notice is shown.
        if (screen != nullptr)
            showResolutionNotice(prompts, screen->geometry().width(), store->runTimes());
        // "ShowTamselWizardText" chooses the window: the wizard on a first start.
        TCalcWindows windows(store.get());
        windows.start(path);
        serveOpenDocuments();
        result = QApplication::exec();
    }
    store->countRun();
    return result;
}
