// The frame around the calculator: help pages and F1, the web and e-mail items, skins,
// the tip of the day, the about box, view options, the status-bar hint and the window's
// placement.
#include "qtest_suites.h"
#include "shell/about_dlg.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "shell/help_commands.h"
#include "shell/help_viewer.h"
#include "shell/resource_paths.h"
#include "shell/skin_settings.h"
#include "classic/tamsel_calc.h"
#include "shell/tips_dlg.h"
#include "window_test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QUrlQuery>
#include <QSignalSpy>
#include <QTest>

using C = CalcCommand;

// These tests share process-wide state: the skin engine, the URL opener and the help viewer's
// single instance. The cleanup after each test resets them.
class TestWindowShell : public QObject {
    Q_OBJECT

private:
    using Window = TestWindow;

private slots:
    void cleanup();
    void everyTopicHasItsPage();
    void everyLinkOfTheHelpLeadsToAPage();
    void searchFindsPagesHoldingAllWords();
    void f1TopicIsTheNearestWidgetsOwn();
    void helpMenuOpensTheViewer();
    void webItemsWithoutAddressOpenLocalPages();
    void webAndMailItemsUseConfiguredAddresses();
    void mailItemWithoutAddressSaysWhereToSetIt();
    void skinChosenThenCancelKeepsPrevious();
    void unSkinResetsTheSettings();
    void missingSkinFileSwitchesSkinsOffSilently();
    void tipsAtStartFollowTheSetting();
    void aboutBoxNamesProductVersionAndDate();
    void viewOptionsHideAndPersist();
    void statusBarShowsHintUnderMouse();
    void placementIsSavedAndBroughtBackOnScreen();
    void closingAsksForAChangedDocument();
};

void TestWindowShell::cleanup() {
    // QtTest calls this after every test function. The skin is turned off so the next test starts
    // without one.
    TSkinEngine::instance().deactivate();
    // Installs an opener that opens nothing and reports failure, so no later test hands an address
    // to a real browser.
    setUrlOpener([](const QUrl&) { return false; });
    THelpViewer::instance().hide();
}

void TestWindowShell::everyTopicHasItsPage() {
    // The test stops early if the help folder cannot be found.
    const QString folder = resourceFolder(QStringLiteral("help"));
    QVERIFY(!folder.isEmpty());
    // Collects topic numbers so that a number listed twice fails.
    QSet<int> numbers;
    for (const THelpTopic& t : helpTopics()) {
        QVERIFY2(!numbers.contains(t.number), t.page);
        numbers.insert(t.number);
        // A page may carry an anchor after '#', and only the file part before it must exist;
        // a.html#b checks a.html.
        const QString file = QString::fromLatin1(t.page).section(QLatin1Char('#'), 0, 0);
        QVERIFY2(QFile::exists(folder + QLatin1Char('/') + file), t.page);
    }
    // These are the topics the program asks for, and each must be in the table.
    for (int required : {HelpTopic::Contents, HelpTopic::HelpOnHelp, HelpTopic::Rounding,
                         HelpTopic::PointsFees, HelpTopic::InputSetup, HelpTopic::ComputeSetup,
                         HelpTopic::ReportSetup, HelpTopic::EventNames, HelpTopic::ResetOptions,
                         HelpTopic::AprDetail})
        QVERIFY2(numbers.contains(required), qPrintable(QString::number(required)));
    QCOMPARE(helpPageOf(HelpTopic::Contents), QStringLiteral("index.html"));
    // A number that is not in the table gives an empty page.
    QVERIFY(helpPageOf(12345).isEmpty());
}

// A broken link or anchor would leave the reader on an empty page.
void TestWindowShell::everyLinkOfTheHelpLeadsToAPage() {
    const QDir folder(resourceFolder(QStringLiteral("help")));
    // Captures the value of each double-quoted href attribute.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    int links = 0;
    for (const QString& name : folder.entryList({QStringLiteral("*.html")})) {
        QFile f(folder.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Addresses starting with http, https among them, are external; they are neither
            // checked nor counted.
            if (target.startsWith(QLatin1String("http")))
                continue;
            ++links;
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            QVERIFY2(folder.exists(file), qPrintable(name + QStringLiteral(" -> ") + target));
            // Everything after the first '#' is the anchor.
            const QString anchor = target.section(QLatin1Char('#'), 1);
            if (!anchor.isEmpty()) {
                QFile t(folder.filePath(file));
                QVERIFY(t.open(QIODevice::ReadOnly));
                // The anchor must appear in the target page as a name attribute.
                QVERIFY2(QString::fromUtf8(t.readAll())
                             .contains(QStringLiteral("name=\"%1\"").arg(anchor)),
                         qPrintable(target));
            }
        }
    }
    // Requiring more than 20 local links keeps the test from passing when the loop found nothing
    // to check, such as a wrong folder or pattern.
    QVERIFY(links > 20);
}

void TestWindowShell::searchFindsPagesHoldingAllWords() {
    THelpViewer& viewer = THelpViewer::instance();
    // Search returns page file names.
    QVERIFY(viewer.search(QStringLiteral("Rule of 78")).contains(QStringLiteral("methods.html")));
    const QStringList balloon = viewer.search(QStringLiteral("balloon"));
    QVERIFY(balloon.contains(QStringLiteral("rounding.html")));
    QVERIFY(!balloon.contains(QStringLiteral("charts.html")));
    // One word that appears nowhere empties the result, since a page must hold every word.
    QVERIFY(viewer.search(QStringLiteral("balloon zzyzx")).isEmpty());
    // A query of blanks only finds nothing.
    QVERIFY(viewer.search(QStringLiteral("  ")).isEmpty());
}

void TestWindowShell::f1TopicIsTheNearestWidgetsOwn() {
    QWidget dialog;
    dialog.setProperty(kHelpTopicProperty, HelpTopic::Rounding);
    QWidget box(&dialog);
    QWidget inner(&box);
    // The topic comes from the nearest widget up the parent chain that has the property, so inner
    // takes the dialog's topic until box gets one of its own.
    QCOMPARE(helpTopicOf(&inner), HelpTopic::Rounding);
    box.setProperty(kHelpTopicProperty, HelpTopic::Methods);
    QCOMPARE(helpTopicOf(&inner), HelpTopic::Methods);
    QWidget lone;
    // A widget with no topic anywhere above it falls back to the contents page.
    QCOMPARE(helpTopicOf(&lone), HelpTopic::Contents);

    Window w;
    QCOMPARE(helpTopicOf(&w.window), HelpTopic::ClassicWindow);
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    w.c.requestPage(TcalcController::SchedulePage);
    // The classic window's topic follows the page being shown.
    QCOMPARE(helpTopicOf(&w.window), HelpTopic::Schedule);
}

void TestWindowShell::helpMenuOpensTheViewer() {
    Window w;
    w.c.trigger(C::HelpOnHelp);
    // Each item loads its own page in the viewer.
    QCOMPARE(THelpViewer::instance().currentPage().fileName(), QStringLiteral("help_on_help.html"));
    w.c.trigger(C::HelpContents);
    QCOMPARE(THelpViewer::instance().currentPage().fileName(), QStringLiteral("index.html"));
    QVERIFY(THelpViewer::instance().isVisible());
    // Opening help shows no prompt.
    QVERIFY(w.env.prompts.shown().isEmpty());
}

void TestWindowShell::webItemsWithoutAddressOpenLocalPages() {
    Window w;
    QList<QUrl> opened;
    // Records each address and reports success, so what would be opened can be checked.
    setUrlOpener([&opened](const QUrl& u) {
        opened << u;
        return true;
    });
    w.c.trigger(C::WebProduct);
    // With no product address configured, the item opens a local page in the viewer instead.
    QCOMPARE(THelpViewer::instance().currentPage().fileName(), QStringLiteral("overview.html"));
    w.c.trigger(C::WebSupportGroups);
    QCOMPARE(THelpViewer::instance().currentPage().fileName(), QStringLiteral("support.html"));
    // Something that is no web address is not handed to the browser either.
    w.env.store->writeString("CommonProperties", ShellLinkKey::MakerHomePage, false,
                             "file:///etc/passwd");
    w.c.trigger(C::WebMaker);
    // The stored value is not a web address, so nothing reaches the opener and no prompt appears.
    QVERIFY(opened.isEmpty());
    QVERIFY(w.env.prompts.shown().isEmpty());
}

void TestWindowShell::webAndMailItemsUseConfiguredAddresses() {
    Window w;
    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl& u) {
        opened << u;
        return true;
    });
    // Addresses are read from the CommonProperties section of the store.
    w.env.store->writeString("CommonProperties", ShellLinkKey::ProductHomePage, false,
                             "https://calc.example.org/tamsel");
    w.env.store->writeString("CommonProperties", ShellLinkKey::SupportEmail, false,
                             "help@example.org");
    w.c.trigger(C::WebProduct);
    w.c.trigger(C::MailSupport);
    // One address per item, in the order the items were triggered.
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0], QUrl(QStringLiteral("https://calc.example.org/tamsel")));
    // The mail item builds a mailto address, with the address as the path and a subject that names
    // the program.
    QCOMPARE(opened[1].scheme(), QStringLiteral("mailto"));
    QCOMPARE(opened[1].path(), QStringLiteral("help@example.org"));
    QVERIFY(QUrlQuery(opened[1]).queryItemValue(QStringLiteral("subject")).contains(
        QStringLiteral("Tamsel!")));
}

void TestWindowShell::mailItemWithoutAddressSaysWhereToSetIt() {
    Window w;
    bool opened = false;
    // The assignment yields true, so the opener reports success if it is ever called.
    setUrlOpener([&opened](const QUrl&) { return opened = true; });
    w.c.trigger(C::MailWhatsNew);
    QVERIFY(!opened);
    // Instead of opening anything, a single information prompt names the missing key and the
    // settings file.
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Information);
    QVERIFY(w.env.prompts.shown()[0].text.contains(QLatin1String(ShellLinkKey::NewsEmail)));
    QVERIFY(w.env.prompts.shown()[0].text.contains(QStringLiteral("Tamsel.xml")));
}

void TestWindowShell::skinChosenThenCancelKeepsPrevious() {
    Window w;
    // UnSkin stays disabled while no skin is active.
    QVERIFY(!w.c.action(C::UnSkin)->isEnabled());
    QString choose = QStringLiteral("Meadow.skn");
    int answer = QDialog::Accepted;
    QStringList listed;
    // Stands in for the user. Captured by reference, choose and answer can be changed for the
    // second run below.
    w.env.dialogs.answer = [&](QDialog& d) {
        auto& dlg = static_cast<TfrmSkinSettings&>(d);
        listed = dlg.skinNames();
        dlg.selectSkin(choose);
        return answer;
    };
    w.c.trigger(C::SelectSkin);
    // ran lists the class name of each dialog that was run.
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("TfrmSkinSettings")});
    // Skins are listed in sorted order.
    QCOMPARE(listed, (QStringList{QStringLiteral("Graphite.skn"), QStringLiteral("Meadow.skn"),
                                  QStringLiteral("Navy.skn"), QStringLiteral("Sandstone.skn")}));
    QVERIFY(TSkinEngine::instance().active());
    QVERIFY(TSkinEngine::instance().file().endsWith(QStringLiteral("/Meadow.skn")));
    QCOMPARE(w.env.store->skinName(), std::string("Meadow.skn"));
    // The stored path is the relative default folder, not the absolute folder the file was found
    // in.
    QCOMPARE(w.env.store->skinPath(), std::string(".\\skins\\"));
    QVERIFY(w.env.store->hasSkinned());
    QVERIFY(w.c.action(C::UnSkin)->isEnabled());
    // Applying a skin sets an application style sheet.
    QVERIFY(!qApp->styleSheet().isEmpty());
    QCOMPARE(TSkinEngine::instance().gridColor(), QColor(QStringLiteral("#f0f7f0")));

    choose = QStringLiteral("Sandstone.skn");
    // The second run is cancelled, so the previous skin and its stored name stay in place.
    answer = QDialog::Rejected;
    w.c.trigger(C::SelectSkin);
    QVERIFY(TSkinEngine::instance().file().endsWith(QStringLiteral("/Meadow.skn")));
    QCOMPARE(w.env.store->skinName(), std::string("Meadow.skn"));
}

void TestWindowShell::unSkinResetsTheSettings() {
    Window w;
    const QString folder = resourceFolder(QStringLiteral("skins"));
    // Writes the skin into the settings and applies it from there. The enabling is refreshed so
    // that UnSkin is enabled before it is triggered.
    TSkinEngine::store(w.env.store.get(), folder + QStringLiteral("/Navy.skn"));
    QVERIFY(TSkinEngine::instance().applyStored(w.env.store.get()));
    w.c.refreshEnabling();
    w.c.trigger(C::UnSkin);
    QVERIFY(!TSkinEngine::instance().active());
    QVERIFY(qApp->styleSheet().isEmpty());
    // The path keeps its default while the name is emptied.
    QCOMPARE(w.env.store->skinPath(), std::string(".\\skins\\"));
    QCOMPARE(w.env.store->skinName(), std::string());
    QVERIFY(!w.env.store->hasSkinned());
    QVERIFY(!w.c.action(C::UnSkin)->isEnabled());
}

void TestWindowShell::missingSkinFileSwitchesSkinsOffSilently() {
    WindowTestEnv env;
    env.store->setSkinPath(".\\skins\\");
    env.store->setSkinName("Vanished.skn");
    env.store->setHasSkinned(true);
    // The settings name a skin file that does not exist; building the window turns skins off and
    // clears the flag without a prompt.
    TcalcTamsel window(env.store.get(), &env.prompts, &env.dialogs);
    QVERIFY(!TSkinEngine::instance().active());
    QVERIFY(!env.store->hasSkinned());
    QVERIFY(!window.controller().action(C::UnSkin)->isEnabled());
    QVERIFY(env.prompts.shown().isEmpty());
}

void TestWindowShell::tipsAtStartFollowTheSetting() {
    {
        Window w;
        w.env.dialogs.answer = [](QDialog& d) {
            // Unchecks the start-up box, then accepts.
            static_cast<TfrmTips&>(d).showAtStartBox()->setChecked(false);
            return int(QDialog::Accepted);
        };
        w.window.show();
        // The tips dialog runs after the window is shown, not during show(), so the test waits for
        // it.
        QTRY_COMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("TfrmTips")});
        // The unchecked box is saved to the store.
        QVERIFY(!TfrmTips::showAtStart(w.env.store.get()));
        // "Tips..." shows the dialog at any time, a tip further on.
        w.c.trigger(C::Tips);
        // The menu item runs the dialog even with the start-up setting off.
        QCOMPARE(w.env.dialogs.ran.size(), 2);
    }
    Window quiet;
    quiet.env.store->writeBool("CommonProperties", "Tips", false, false);
    quiet.window.show();
    // The short wait gives a queued start-up dialog the chance to run before the test checks that
    // none ran.
    QTest::qWait(20);
    QVERIFY(quiet.env.dialogs.ran.isEmpty());
}

void TestWindowShell::aboutBoxNamesProductVersionAndDate() {
    Window w;
    QString shown;
    w.env.dialogs.answer = [&shown](QDialog& d) {
        // Gathers the text of every label in the about box.
        for (QLabel* l : d.findChildren<QLabel*>())
            shown += l->text() + QLatin1Char('\n');
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::About);
    QVERIFY(shown.contains(QStringLiteral("The Tamsel! Wizard")));
    QVERIFY(shown.contains(QStringLiteral("2.0g")));
    QVERIFY(shown.contains(QStringLiteral("09/04/2011")));
    // The bitness follows the pointer size, so 8-byte pointers give 64-bit.
    QVERIFY(shown.contains(QStringLiteral("%1-bit").arg(sizeof(void*) * 8)));
}

void TestWindowShell::viewOptionsHideAndPersist() {
    Window w;
    w.window.show();
    QVERIFY(w.c.action(C::ViewToolbar)->isChecked());
    QVERIFY(w.window.toolBar()->isVisible());
    // Each trigger toggles its bar off.
    w.c.trigger(C::ViewToolbar);
    QVERIFY(!w.window.toolBar()->isVisible());
    w.c.trigger(C::ViewStatusBar);
    QVERIFY(!w.window.statusBar()->isVisible());
    w.c.trigger(C::ViewComputeSettings);
    QVERIFY(!w.window.computeSettingsBar()->isVisible());
    // The choice is stored as "0"; the default "?" would show if the key were missing.
    QCOMPARE(w.env.store->readString(TbufTamsel::kClassicSection, "ViewToolBar", false, "?"),
             std::string("0"));

    // The next window starts with what was chosen.
    TcalcTamsel next(w.env.store.get(), &w.env.prompts, &w.env.dialogs);
    // The new window reads the same store.
    next.show();
    QVERIFY(!next.controller().action(C::ViewToolbar)->isChecked());
    QVERIFY(!next.toolBar()->isVisible());
    // The help box, which was never toggled, stays on.
    QVERIFY(next.controller().action(C::ViewHelpBox)->isChecked());
}

void TestWindowShell::statusBarShowsHintUnderMouse() {
    Window w;
    w.window.show();
    QStatusTipEvent hint(QStringLiteral("Solve for unknowns"));
    // A status tip sent to the window appears in panel 0.
    QApplication::sendEvent(&w.window, &hint);
    QCOMPARE(w.window.statusPanel(0)->text(), QStringLiteral("Solve for unknowns"));
    QStatusTipEvent none{QString()};
    // An empty tip brings back the idle text.
    QApplication::sendEvent(&w.window, &none);
    QCOMPARE(w.window.statusPanel(0)->text(), QStringLiteral("Ready"));
    // Panel 1 holds the version text, and hints do not touch it.
    QCOMPARE(w.window.statusPanel(1)->text(), QStringLiteral(" Tamsel! v.2.0g  09/04/2011"));
    QCOMPARE(w.c.action(C::Calculate)->statusTip(), QStringLiteral("Solve for unknowns"));

    // A hint keeps to panel 0: panels 0 to 2 each stay 170/868 of the bar and the
    // version text stays in sight. A hint longer than the panel ends in an ellipsis and
    // its tooltip holds all of it.
    w.window.resize(900, 600);
    // Each panel takes 170/868 of the bar's width, so a bar 900 pixels wide gives qRound(176.27) =
    // 176.
    const int single = qRound(w.window.statusBar()->width() * 170.0 / 868.0);
    // A hint long enough to overflow panel 0.
    const QString longHint = QStringLiteral(
        "Die Symbolleiste ein- oder ausblenden und die Werkzeuge dieses Fensters neu ordnen");
    QStatusTipEvent longTip(longHint);
    QApplication::sendEvent(&w.window, &longTip);
    // The long hint neither widens panel 0 nor hides the panels beside it.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(w.window.statusPanel(i)->isVisible());
        QCOMPARE(w.window.statusPanel(i)->width(), single);
    }
    QCOMPARE(w.window.statusPanel(1)->text(), QStringLiteral(" Tamsel! v.2.0g  09/04/2011"));
    const QString shown = w.window.statusPanel(0)->text();
    // The shown text is elided with a trailing ellipsis, U+2026.
    QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < longHint.size(), qPrintable(shown));
    // The elided text must fit within the panel's width.
    QVERIFY(w.window.statusPanel(0)->fontMetrics().horizontalAdvance(shown) <= single);
    // The tooltip keeps the full hint.
    QCOMPARE(w.window.statusPanel(0)->toolTip(), longHint);
    QApplication::sendEvent(&w.window, &none);
    QCOMPARE(w.window.statusPanel(0)->text(), QStringLiteral("Ready"));
    // Clearing the hint leaves the panel at its share of the bar.
    QCOMPARE(w.window.statusPanel(0)->width(), single);
}

void TestWindowShell::placementIsSavedAndBroughtBackOnScreen() {
    // All three windows share one store, so each reads what the one before it saved.
    WindowTestEnv env;
    {
        TcalcTamsel window(env.store.get(), &env.prompts, &env.dialogs);
        window.setGeometry(40, 30, 900, 640);
        // Closing saves the placement; leaving the scope destroys the window.
        window.close();
    }
    // The placement is kept in the TamselNWMain1 section.
    QCOMPARE(env.store->readInteger("TamselNWMain1", "Left", false, -1), 40);
    QCOMPARE(env.store->readInteger("TamselNWMain1", "width", false, -1), 900);
    {
        TcalcTamsel window(env.store.get(), &env.prompts, &env.dialogs);
        // The next window comes back at the saved size and position.
        QCOMPARE(window.size(), QSize(900, 640));
        QCOMPARE(window.pos(), QPoint(40, 30));
    }
    // A window left beyond the screen's right edge comes back 20 pixels inside it.
    env.store->writeInteger("TamselNWMain1", "Left", false, 99999);
    // A Left value far past the screen's right edge is pulled back to x = 20.
    TcalcTamsel window(env.store.get(), &env.prompts, &env.dialogs);
    QCOMPARE(window.pos().x(), 20);
    QVERIFY(env.prompts.shown().isEmpty());
}

void TestWindowShell::closingAsksForAChangedDocument() {
    {
        Window w; // started with New and never saved: asks all the same
        // Inserting a row changes the document.
        w.c.trigger(C::EditInsert);
        QVERIFY(w.c.isModified());
        // Answering No closes the window without saving, after exactly one prompt.
        w.env.prompts.answerNext(PromptAnswer::No);
        QVERIFY(w.window.close());
        QCOMPARE(w.env.prompts.shown().size(), 1);
    }
    Window w;
    QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
    w.c.markEdited();
    // Cancel keeps the window open.
    w.env.prompts.answerNext(PromptAnswer::Cancel);
    QVERIFY(!w.window.close());
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Question);
    QCOMPARE(w.env.prompts.shown()[0].text, QStringLiteral("Do you want to save the changes?"));
    // The closing steps ran all the same: the cash flow is kept as the last document.
    const QString last = w.env.dir.path() + QStringLiteral("/Last.tm1");
    // Last.tm1 is written in the environment's folder even though closing was cancelled, and the
    // controller's file path now points to it.
    QVERIFY(QFile::exists(last));
    QCOMPARE(QFileInfo(w.c.filePath()).fileName(), QStringLiteral("Last.tm1"));
}

TAMSEL_QTEST_SUITE(TestWindowShell)
#include "test_window_shell.moc"
