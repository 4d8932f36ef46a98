// The classic window's Charts page and its "To Excel" and "To Word" commands: the charts
// refused without a schedule and filled after Calculate, cleared when the page is left;
// Print Chart away from the charts; the exports ask about Unknowns first, write into the
// cache folder, and offer a save dialog when no program opens the file.
#include "qtest_suites.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "charts_view.h"
#include "classic/office_export_command.h"
#include "classic/tamsel_calc.h"
#include "window_test_env.h"

#include <QtCharts/QChart>

#include <QDir>
#include <QFileDialog>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>

using C = CalcCommand;

class TestOfficeCharts : public QObject {
    Q_OBJECT

private:
    struct Window {
        Window() { qputenv("XDG_CACHE_HOME", (env.dir.path() + "/cache").toLocal8Bit()); }
        WindowTestEnv env;
        TcalcTamsel window{env.store.get(), &env.prompts, &env.dialogs};
        TcalcController& c = window.controller();
        TChartsView* charts() { return qobject_cast<TChartsView*>(window.chartsWidget()); }
    };

    static int points(TChartsView* v) {
        return v->pointCount(0) + v->pointCount(1) + v->pointCount(2);
    }

private slots:
    // No schedule: the data page stays and nothing is drawn. After Calculate the 30-year
    // loan has one point per year 2025..2055 in each series (the advance only in 2025),
    // and leaving the page empties the charts.
    void chartsFollowTheSchedule() {
        Window w;
        QVERIFY(w.charts());
        w.window.pages()->setCurrentIndex(TcalcController::ChartsPage);
        QCOMPARE(w.c.page(), int(TcalcController::DataPage));
        QCOMPARE(points(w.charts()), 0);

        QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
        QVERIFY(w.c.calculate());
        QCOMPARE(w.c.requestPage(TcalcController::ChartsPage), int(TcalcController::ChartsPage));
        TChartsView* v = w.charts();
        QCOMPARE(v->seriesTitles(0), (QStringList{"Payment", "Advance", "Principal", "Interest"}));
        // Bars: 31 years each in Advance, Principal, Interest; the payment line 31 points.
        QCOMPARE(v->pointCount(0), 4 * 31);
        QCOMPARE(v->pointCount(1), 3 * 31);
        QCOMPARE(v->pointCount(2), 4 * 31);
        QCOMPARE(v->chart(2)->title(),
                 QStringLiteral("Cumulative Payment Allocation of Principal & Interest Since "
                                "Loan Origination"));

        w.c.requestPage(TcalcController::SchedulePage);
        QCOMPARE(points(v), 0);
    }

    void printChartAwayFromTheChartsSaysSo() {
        Window w;
        w.c.action(C::FilePrintChart)->setEnabled(true);
        w.c.action(C::FilePrintChart)->trigger();
        QCOMPARE(w.env.prompts.shown().size(), 1);
        QCOMPARE(w.env.prompts.shown()[0].text,
                 QStringLiteral("Please select a chart before printing."));
        QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Information);
    }

    // An Unknown payment and the question answered No: nothing is calculated or written.
    void unknownsAnsweredNoWriteNothing_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("To Excel") << int(C::PageToExcel);
        QTest::newRow("To Word") << int(C::PageToWord);
    }
    void unknownsAnsweredNoWriteNothing() {
        QFETCH(int, command);
        Window w;
        QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
        QVERIFY(w.c.document().transactions().empty());
        w.env.prompts.answerNext(PromptAnswer::No);
        w.c.action(static_cast<C>(command))->setEnabled(true);
        w.c.action(static_cast<C>(command))->trigger();
        QCOMPARE(w.env.prompts.shown().size(), 1);
        QCOMPARE(w.env.prompts.shown()[0].text,
                 QString::fromLatin1(TOfficeExportCommand::kUnknownsQuestion));
        QCOMPARE(w.env.prompts.shown()[0].buttons, PromptButtons::YesNo);
        QVERIFY(w.c.document().transactions().empty());
        QVERIFY(!QDir(TOfficeExportCommand::cacheFolder()).exists() ||
                QDir(TOfficeExportCommand::cacheFolder()).isEmpty());
    }

    // Yes: calculated, written under the label's name, handed to the opener; when no
    // program opens it, the save dialog copies it where the user says.
    void answeredYesWritesOpensOrOffersToSave() {
        Window w;
        QVERIFY(w.c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
        TOfficeExportCommand command(w.c, &w.window);
        QList<QUrl> opened;
        command.openUrl = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        w.env.prompts.answerNext(PromptAnswer::Yes);
        const QString written = command.run(TOfficeExportCommand::Kind::Workbook);
        QVERIFY(!written.isEmpty());
        QVERIFY(written.startsWith(TOfficeExportCommand::cacheFolder()));
        QVERIFY(written.endsWith(QStringLiteral(".xlsx")));
        QVERIFY(QFileInfo(written).size() > 1000);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(written)});
        QVERIFY(w.env.dialogs.ran.isEmpty());

        const QString target = w.env.dir.filePath("copy.docx");
        command.openUrl = [](const QUrl&) { return false; };
        w.env.dialogs.answer = [&](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(target);
            return int(QDialog::Accepted);
        };
        const QString doc = command.run(TOfficeExportCommand::Kind::WordDocument);
        QVERIFY(doc.endsWith(QStringLiteral(".docx")));
        QCOMPARE(w.env.dialogs.ran, QStringList{"dlgSaveOfficeExport"});
        QCOMPARE(QFileInfo(target).size(), QFileInfo(doc).size());
    }

    void fileNamesFromTheLabel_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "30-year mortgage" << "30-year mortgage.xlsx";
        QTest::newRow("first line, no slashes") << "Car: 25,000 @ 7.9 %\r\nsecond"
                                                 << "Car 25000 7.9.xlsx";
        QTest::newRow("nothing left") << "../" << "Schedule.xlsx";
        QTest::newRow("empty") << "" << "Schedule.xlsx";
    }
    void fileNamesFromTheLabel() {
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(TOfficeExportCommand::fileNameFor(label, TOfficeExportCommand::Kind::Workbook),
                 name);
    }
};

TAMSEL_QTEST_SUITE(TestOfficeCharts)
#include "test_office_charts.moc"
