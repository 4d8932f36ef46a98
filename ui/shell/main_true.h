// The program's frame around the calculator windows: the settings store, the
// application title, the screen-resolution notice and the choice of window.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class TAppInfoXML;
class TPrompts;

class TfrmMain {
public:
    static constexpr const char* kStartTitle =
        QT_TRANSLATE_NOOP("Tamsel", "Tamsel, The Cash Flow Calculator");
    static constexpr const char* kTitle = QT_TRANSLATE_NOOP("Tamsel", "The Tamsel! Wizard");
    static constexpr int kMinimumScreenWidth = 800;
    static constexpr int kNoticeRuns = 5;

    // The notice shows on a screen narrower than 800 pixels during the first five runs.
    static bool resolutionNoticeDue(int screenWidth, int runTimes);
    static QString resolutionNoticeText();
    // Shows the notice through `prompts` when it is due; returns whether it did.
    static bool showResolutionNotice(TPrompts& prompts, int screenWidth, int runTimes);

    // Runs the program: opens the store, shows the calculator window and counts the run.
    // `arguments` are the program's arguments after its name; a first one that is not an
    // option is a document to open.
    static int run(const QStringList& arguments);
};
