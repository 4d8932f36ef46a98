// The commands of the calculator in both faces: every command of the command table does
// something a user can see (a message, a dialog, another page, a changed cash flow, a
// check mark, a help page, a request to the window) and none says it is missing. Then
// the wizard's file commands and the save question on its Step 1 and on closing, the
// focus after New, the toolbar buttons that are their commands, and the title of a
// message box after switching faces.
#include "qtest_suites.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "classic/calc_windows.h"
#include "classic/schedule_page.h"
#include "classic/tamsel_calc.h"
#include "grid/input_grid.h"
#include "shell/help_commands.h"
#include "shell/help_viewer.h"
#include "shell/resource_paths.h"
#include "shell/skin_settings.h"
#include "window_test_env.h"
#include "wizard/wizard_calc.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using C = CalcCommand;

namespace {

// The addresses the desktop was asked to open, instead of opening them.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Everything the commands of a window can change that a user sees, as one text.
QString visibleState(TcalcController& c, QWidget* window, TInputGrid* grid) {
    QStringList s;
    const TbufTamsel& d = c.document();
    s << QString::number(c.page()) << QString::number(c.previewPage())
      << QString::number(c.isModified()) << c.rateText() << c.labelText() << c.caption();
    for (int i = 1; i <= d.rowCount(); ++i) {
        const TBufferInputClass& r = *d.row(i);
        s << QStringLiteral("%1/%2/%3/%4")
                 .arg(static_cast<int>(r.eventType))
                 .arg(r.date)
                 .arg(r.amount)
                 .arg(r.number);
    }
    for (const CalcCommandInfo& info : calcCommandTable())
        if (info.checkable)
            s << QString::number(c.action(info.id)->isChecked());
    s << QStringLiteral("%1x%2").arg(window->width()).arg(window->height())
      << QString::number(window->isVisible());
    for (int row : grid->selectedRows())
        s << QString::number(row);
    s << QString::number(grid->allRowsSelected());
    if (const QMimeData* m = QGuiApplication::clipboard()->mimeData())
        s << m->formats().join(QLatin1Char(',')) << m->text();
    s << QString::number(THelpViewer::instance().isVisible()) << qApp->styleSheet();
    return s.join(QLatin1Char('|'));
}

// Counts every signal the controller sends to its window.
class SignalCounter {
public:
    explicit SignalCounter(TcalcController& c) {
        const QMetaObject& mo = TcalcController::staticMetaObject;
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
            if (mo.method(i).methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(&c, mo.method(i)));
    }
    int count() const {
        int n = 0;
        for (const auto& s : m_spies)
            n += static_cast<int>(s->count());
        return n;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

constexpr const char* kFixture = "loan-rate-change.tm1";

// One face of the calculator under test, brought to the state each command needs.
struct Face {
    WindowTestEnv& env;
    QMainWindow& window;
    TcalcController& c;
    TInputGrid& grid;
    std::function<void()> showGrid; // the wizard's row commands wait for Step 5

    bool show() {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    // The fixture afresh, its last row selected, an empty clipboard, no help window, no
    // skin.
    void reset() {
        QGuiApplication::clipboard()->clear();
        THelpViewer::instance().hide();
        TSkinEngine::instance().deactivate();
        if (!window.isVisible())
            show();
        c.openPath(WindowTestEnv::example(kFixture));
        showGrid();
        pick(c.document().rowCount());
        env.prompts.clear();
        env.dialogs.ran.clear();
    }

    void toPage(int page) { QCOMPARE(c.requestPage(page), page); }
    // Row `line` selected by a click on its number; the grid has the focus.
    void pick(int line) {
        const QRect cell = grid.visualRect(grid.model()->index(line - 1, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        grid.setFocus();
        QCOMPARE(grid.selectedRows(), QList<int>{line});
    }

    // What a command needs before it can do its work.
    void prepare(C id) {
        TbufTamsel& d = c.document();
        switch (id) {
        case C::FileSave:
            c.markEdited(); // an unchanged document is not written again
            break;
        case C::FileAprDisclosure:
            d.report().aprInfo = true;
            toPage(TcalcController::SchedulePage);
            break;
        case C::AprDetail:
        case C::PageNext:
        case C::PageLast:
            toPage(TcalcController::SchedulePage);
            break;
        case C::PageFirst:
        case C::PagePrior:
            toPage(TcalcController::SchedulePage);
            c.gotoPreviewPage(2);
            break;
        case C::FilePrintChart:
            toPage(TcalcController::ChartsPage);
            break;
        case C::EditUndo:
            c.trigger(C::EditInsert);
            break;
        case C::EditPaste:
        case C::PopPaste:
            c.trigger(C::EditCopy);
            break;
        case C::RestoreUnknowns:
            QVERIFY(c.calculate());
            break;
        case C::EditSort:
        case C::PopSort:
            // The last payments dated before the rate change: sorting has work.
            d.row(d.rowCount())->date = d.row(2)->date + 1;
            break;
        case C::PopExpand:
            pick(2); // the twelve payments
            break;
        case C::PointsFees:
            pick(1); // the loan
            break;
        case C::SpecialSeries:
            pick(2);
            break;
        case C::UnSkin:
            TSkinEngine::store(env.store.get(),
                               resourceFolder(QStringLiteral("skins")) + QStringLiteral("/Navy.skn"));
            TSkinEngine::instance().applyStored(env.store.get());
            break;
        default:
            break;
        }
        c.refreshEnabling();
    }
};

// Triggers every command of the table in `face`; returns what went wrong, one line each.
QStringList idleCommands(Face& face) {
    QStringList failures;
    for (const CalcCommandInfo& info : calcCommandTable()) {
        const QString name = QString::fromLatin1(info.objectName);
        face.reset();
        if (info.id == C::WhatsThis || info.id == C::FilePrintSetup) {
            // Never reachable by design: one always disabled, the other never shown.
            QAction* a = face.c.action(info.id);
            if (a->isEnabled() && a->isVisible())
                failures << name + QStringLiteral(": reachable");
            continue;
        }
        face.prepare(info.id);
        QAction* a = face.c.action(info.id);
        if (!a->isEnabled()) {
            failures << name + QStringLiteral(": disabled where it should work");
            continue;
        }
        const QString before = visibleState(face.c, &face.window, &face.grid);
        const SignalCounter sent(face.c);
        a->trigger();
        const bool changed = visibleState(face.c, &face.window, &face.grid) != before;
        const int shown = static_cast<int>(face.env.prompts.shown().size());
        const int ran = static_cast<int>(face.env.dialogs.ran.size());
        if (!changed && shown == 0 && ran == 0 && sent.count() == 0)
            failures << name + QStringLiteral(": did nothing");
        for (const auto& s : face.env.prompts.shown())
            if (s.text.contains(QStringLiteral("not available")))
                failures << name + QStringLiteral(": ") + s.text;
    }
    return failures;
}

// A wizard over its own environment on a loan with two events.
struct TestWizard {
    WindowTestEnv env;
    TcalcWizard window{env.store.get(), &env.prompts, &env.dialogs};
    TcalcController& c = window.controller();
    TbufTamsel& doc = c.document();

    bool show() {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
    // A loan filled in through Step 4 and left on Step 1; its rate is the Unknown, so
    // Save writes it without calculating first.
    void fillLoan() {
        window.gotoStep(TcalcWizard::SecondEventStep);
        doc.row(1)->amount = 250000;
        c.setRate(0, true);
        c.markEdited();
        window.gotoStep(TcalcWizard::TypeStep);
    }
    // Answers the save dialog with `path`, or cancels it when `path` is empty.
    void answerSaveDialog(const QString& path) {
        env.dialogs.answer = [path](QDialog& d) {
            if (path.isEmpty())
                return int(QDialog::Rejected);
            static_cast<QFileDialog&>(d).selectFile(path);
            return int(QDialog::Accepted);
        };
    }
};

} // namespace

class TestWindowCommands : public QObject {
    Q_OBJECT

private:
    UrlCatcher m_urls;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void everyCommandDoesSomething_data();
    void everyCommandDoesSomething();
    void wizardSavesAndOpensAsTheClassicWindow();
    void wizardStepOneHonoursTheSaveQuestion_data();
    void wizardStepOneHonoursTheSaveQuestion();
    void wizardClosesThroughTheSaveQuestion_data();
    void wizardClosesThroughTheSaveQuestion();
    void newPutsTheFocusInTheLabelBox();
    void toolbarButtonsAreTheirCommands();
    void messageBoxTakesTheTitleOfItsWindow();
};

void TestWindowCommands::initTestCase() {
    for (const char* scheme : {"file", "http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_urls, "open");
    setUrlOpener([this](const QUrl& url) {
        m_urls.open(url);
        return true;
    });
}

void TestWindowCommands::cleanupTestCase() {
    for (const char* scheme : {"file", "http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    setUrlOpener([](const QUrl&) { return false; });
}

void TestWindowCommands::cleanup() {
    THelpViewer::instance().hide();
    TSkinEngine::instance().deactivate();
}

void TestWindowCommands::everyCommandDoesSomething_data() {
    QTest::addColumn<bool>("wizard");
    QTest::newRow("classic") << false;
    QTest::newRow("wizard") << true;
}

void TestWindowCommands::everyCommandDoesSomething() {
    QFETCH(bool, wizard);
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    WindowTestEnv env;
    std::unique_ptr<QMainWindow> window;
    TcalcController* c = nullptr;
    TInputGrid* grid = nullptr;
    TSchedulePage* schedule = nullptr;
    std::function<void()> showGrid = [] {};
    if (wizard) {
        auto* w = new TcalcWizard(env.store.get(), &env.prompts, &env.dialogs);
        window.reset(w);
        c = &w->controller();
        grid = w->grid();
        schedule = w->schedulePage();
        showGrid = [w] { w->gotoStep(TcalcWizard::GridStep); };
    } else {
        auto* w = new TcalcTamsel(env.store.get(), &env.prompts, &env.dialogs);
        window.reset(w);
        c = &w->controller();
        grid = qobject_cast<TInputGrid*>(w->gridWidget());
        schedule = w->schedulePage();
    }
    QVERIFY(grid != nullptr && schedule != nullptr);
    schedule->setSaveFileQuestion([](const QString&, const QString&, const QString&) {
        return QString(); // the export's file dialog, cancelled
    });
    // Four recent files for the four recent-file items.
    for (const char* name : {"rule78-loan.tm1", "canadian-mortgage.tm1", "amount-step-series.tm1",
                             "usrule-skipped-payment.tm1"})
        QVERIFY(c->openPath(WindowTestEnv::example(name)));
    Face face{env, *window, *c, *grid, showGrid};
    QVERIFY(face.show());
    const QStringList failures = idleCommands(face);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    // The desktop was asked for pages and files, never for real.
    QVERIFY(!m_urls.opened.isEmpty());
}

// Ctrl+O, Ctrl+S and "Save As..." in the wizard are the classic window's commands.
void TestWindowCommands::wizardSavesAndOpensAsTheClassicWindow() {
    TestWizard w;
    QVERIFY(w.show());
    w.fillLoan();
    const QString path = w.env.dir.filePath(QStringLiteral("wizard-loan.tm1"));
    w.window.gotoStep(TcalcWizard::GridStep);
    w.answerSaveDialog(QString());
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("dlgSaveFile")});
    QVERIFY(w.c.isModified());

    w.answerSaveDialog(path);
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(QFileInfo::exists(path), qPrintable(w.env.shownTexts()));
    QVERIFY(!w.c.isModified());
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Tamsel! Wizard  - [wizard-loan.tm1]"));
    QVERIFY2(w.env.prompts.shown().isEmpty(), qPrintable(w.env.shownTexts()));

    const QString copy = w.env.dir.filePath(QStringLiteral("wizard-copy.tm1"));
    w.answerSaveDialog(copy);
    w.c.trigger(C::FileSaveAs);
    QCOMPARE(w.env.dialogs.ran.last(), QStringLiteral("dlgSaveFile"));
    QVERIFY(QFileInfo::exists(copy));

    // Open reads it back into a new wizard document.
    QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.doc.row(1)->amount, 0.0);
    w.env.dialogs.answer = [path](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(path);
        return int(QDialog::Accepted);
    };
    QTest::keyClick(&w.window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(w.env.dialogs.ran.last(), QStringLiteral("dlgOpenFile"));
    QCOMPARE(w.doc.row(1)->amount, 250000.0);
    QCOMPARE(w.c.filePath(), path);
    for (const auto& s : w.env.prompts.shown())
        QVERIFY2(!s.text.contains(QStringLiteral("not available")), qPrintable(s.text));
}

// "Investment Cash Flow:" over a changed loan: Yes saves first (a save that does not
// happen keeps the loan), No gives the loan up, Cancel keeps it.
void TestWindowCommands::wizardStepOneHonoursTheSaveQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveDialogAccepted");
    QTest::addColumn<bool>("loanKept");
    QTest::addColumn<bool>("fileWritten");
    QTest::newRow("yes, saved") << int(PromptAnswer::Yes) << true << false << true;
    QTest::newRow("yes, save cancelled") << int(PromptAnswer::Yes) << false << true << false;
    QTest::newRow("no") << int(PromptAnswer::No) << false << false << false;
    QTest::newRow("cancel") << int(PromptAnswer::Cancel) << false << true << false;
}

void TestWindowCommands::wizardStepOneHonoursTheSaveQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, saveDialogAccepted);
    QFETCH(bool, loanKept);
    QFETCH(bool, fileWritten);
    TestWizard w;
    QVERIFY(w.show());
    w.fillLoan();
    const QString path = w.env.dir.filePath(QStringLiteral("loan.tm1"));
    w.answerSaveDialog(saveDialogAccepted ? path : QString());
    w.env.prompts.answerNext(static_cast<PromptAnswer>(answer));
    w.window.investmentButton()->click();

    QCOMPARE(w.env.prompts.shown().first().text, QStringLiteral("Do you want to save the changes?"));
    QCOMPARE(w.env.prompts.shown().first().buttons, PromptButtons::YesNoCancel);
    QCOMPARE(QFileInfo::exists(path), fileWritten);
    QCOMPARE(w.window.isInvestment(), !loanKept);
    QCOMPARE(w.window.loanButton()->isChecked(), loanKept);
    QCOMPARE(w.doc.rowCount() >= 2 && w.doc.row(1)->amount == 250000, loanKept);
    QCOMPARE(w.c.isModified(), loanKept);
}

// Closing with "Automatically Save Last" off: the same question and its result.
void TestWindowCommands::wizardClosesThroughTheSaveQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveDialogAccepted");
    QTest::addColumn<bool>("closes");
    QTest::newRow("yes, saved") << int(PromptAnswer::Yes) << true << true;
    QTest::newRow("yes, save cancelled") << int(PromptAnswer::Yes) << false << false;
    QTest::newRow("no") << int(PromptAnswer::No) << false << true;
    QTest::newRow("cancel") << int(PromptAnswer::Cancel) << false << false;
}

void TestWindowCommands::wizardClosesThroughTheSaveQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, saveDialogAccepted);
    QFETCH(bool, closes);
    TestWizard w;
    QVERIFY(w.show());
    w.c.action(C::AutoSaveLast)->setChecked(false);
    w.fillLoan();
    const QString path = w.env.dir.filePath(QStringLiteral("loan.tm1"));
    w.answerSaveDialog(saveDialogAccepted ? path : QString());
    w.env.prompts.answerNext(static_cast<PromptAnswer>(answer));

    QCOMPARE(w.window.close(), closes);
    QCOMPARE(w.env.prompts.shown().first().text, QStringLiteral("Do you want to save the changes?"));
    QCOMPARE(w.window.isVisible(), !closes);
    QCOMPARE(QFileInfo::exists(path), saveDialogAccepted);
    if (!closes)
        QCOMPARE(w.doc.row(1)->amount, 250000.0);
}

// New in the classic window starts in the label box, wherever the focus was; the
// wizard's New starts on Step 1 with its type.
void TestWindowCommands::newPutsTheFocusInTheLabelBox() {
    TestWindow t;
    t.window.show();
    QApplication::setActiveWindow(&t.window);
    QVERIFY(QTest::qWaitForWindowActive(&t.window));
    QVERIFY(t.c.openPath(WindowTestEnv::example(kFixture)));
    t.window.gridWidget()->setFocus();
    QTRY_VERIFY(t.window.gridWidget()->hasFocus());
    QTest::keyClick(&t.window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(t.doc.rowCount(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(t.window.labelBox()));

    TestWizard w;
    QVERIFY(w.show());
    w.window.investmentButton()->click();
    w.window.gotoStep(TcalcWizard::GridStep);
    w.window.grid()->setFocus();
    QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.window.step(), int(TcalcWizard::TypeStep));
    QVERIFY(w.window.isInvestment());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.window.investmentButton()));
}

// A toolbar button is its command: clicking runs it, and it follows the command's
// enabling and hint as they change.
void TestWindowCommands::toolbarButtonsAreTheirCommands() {
    TestWindow t;
    TestWizard w;
    for (QToolBar* bar : {t.window.toolBar(), w.window.toolBar()}) {
        TcalcController& c = bar == t.window.toolBar() ? t.c : w.c;
        const QList<QToolButton*> buttons = bar->findChildren<QToolButton*>(
            QRegularExpression(QStringLiteral("^tb")));
        QVERIFY(buttons.size() >= 11);
        for (QToolButton* b : buttons) {
            QAction* a = b->defaultAction();
            QVERIFY2(a != nullptr, qPrintable(b->objectName()));
            QCOMPARE(QStringLiteral("tb") + a->objectName().mid(3), b->objectName());
            QCOMPARE(b->toolTip(), a->toolTip());
            QCOMPARE(b->isEnabled(), a->isEnabled());
        }
        // Delete follows the page: disabled away from the data page, back with it.
        QToolButton* del = bar->findChild<QToolButton*>(QStringLiteral("tbEditDelete"));
        QVERIFY(del != nullptr);
        c.action(C::EditDelete)->setEnabled(false);
        QVERIFY(!del->isEnabled());
        c.refreshEnabling();
        QCOMPARE(del->isEnabled(), c.action(C::EditDelete)->isEnabled());
    }
    // The classic captions are the toolbar's own.
    QCOMPARE(t.window.toolBar()->findChild<QToolButton*>(QStringLiteral("tbEditInsert"))->text(),
             QStringLiteral("Insert"));
    QCOMPARE(t.window.toolBar()->findChild<QToolButton*>(QStringLiteral("tbRounding"))->text(),
             QStringLiteral("Round"));
    // Clicking is triggering: New over a changed document asks first.
    t.c.markEdited();
    t.env.prompts.answerNext(PromptAnswer::Cancel);
    QSignalSpy triggered(t.c.action(C::FileNew), &QAction::triggered);
    t.window.toolBar()->findChild<QToolButton*>(QStringLiteral("tbFileNew"))->click();
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(t.env.prompts.shown().last().text, QStringLiteral("Do you want to save the changes?"));
}

// After switching from the wizard to the classic window, a message box says it comes from
// the classic window, not from the wizard.
void TestWindowCommands::messageBoxTakesTheTitleOfItsWindow() {
    WindowTestEnv env;
    env.store->setShowTamselWizardText(true);
    TCalcWindows windows(env.store.get(), nullptr, &env.dialogs);
    windows.start(QString());
    QVERIFY(windows.wizard() != nullptr);
    windows.wizard()->controller().trigger(C::FileWizard);
    QTRY_VERIFY(windows.classic() != nullptr && windows.classic()->isVisible());
    TcalcTamsel* classic = windows.classic();

    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    classic->prompts().error(QStringLiteral("Something went wrong."));
    QCOMPARE(title, classic->windowTitle());
    QVERIFY(title.startsWith(QStringLiteral("Tamsel! Classic")));
}

TAMSEL_QTEST_SUITE(TestWindowCommands)
#include "test_window_commands.moc"
