// The printed schedule in the classic window: the preview follows the page box, the
// report setup dialogs work on copies, the exports ask and say why they fail.
#include "qtest_suites.h"
#include "buf_tamsel.h"
#include "classic/calc_controller.h"
#include "report_preview.h"
#include "classic/schedule_page.h"
#include "classic/tamsel_calc.h"
#include "report_windows/tamsel_fonts.h"
#include "report_windows/tamsel_header_footer.h"
#include "report_windows/tamsel_margins.h"
#include "report_windows/tamsel_report_range.h"
#include "window_test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTest>

using C = CalcCommand;
using F = ReportFontType;

// Every slot builds its own Window, so no test sees the pages, dialogs or prompts left by another.
class TestSchedulePage : public QObject {
    Q_OBJECT
private:
    // Members are initialised in declaration order. env must come before window, which takes
    // pointers into env. c, doc, page and preview are references into this Window's own window, so
    // they must follow it.
    struct Window {
        WindowTestEnv env;
        TcalcTamsel window{env.store.get(), &env.prompts, &env.dialogs};
        TcalcController& c = window.controller();
        TbufTamsel& doc = c.document();
        TSchedulePage& page = *window.schedulePage();
        TReportPreview& preview = page.preview();

        // QVERIFY returns only from this helper when it fails. The calling test then goes on, and
        // its later checks report the failure.
        void openMortgage() {
            QVERIFY(c.openPath(WindowTestEnv::example("mortgage-30y-payment-unknown.tm1")));
        }
    };

private slots:
    void previewFollowsThePageBox();
    void layoutIsKeptUntilTheNextCalculation();
    void headerFooterWorksOnCopies();
    void fontsResetAndCancel();
    void marginsAndRange();
    void exportScheduleAsksForUnknowns();
    void exportReportSaysWhyItFailed();
    void printRunsThePrintDialog();
};

void TestSchedulePage::previewFollowsThePageBox() {
    Window w;
    w.openMortgage();
    // requestPage returns the page actually shown. Getting SchedulePage back means the page
    // change, and the calculation it needs, went through.
    QCOMPARE(w.c.requestPage(TcalcController::SchedulePage), int(TcalcController::SchedulePage));
    const int pages = w.preview.pageCount();
    // This is only a lower bound for the 30-year schedule, so small layout changes don't break the
    // test.
    QVERIFY(pages >= 8);
    QCOMPARE(w.c.previewPageCount(), pages);
    // Pages count from 1, so the last page equals pageCount and PagePrior from there gives pages -
    // 1.
    w.c.trigger(C::PageLast);
    QCOMPARE(w.preview.currentPage(), pages);
    w.c.trigger(C::PagePrior);
    QCOMPARE(w.preview.currentPage(), pages - 1);
    w.preview.setCurrentPage(2); // scrolling the preview moves the page box
    // The sync runs both ways: the controller's page and the toolbar's page box follow the
    // preview.
    QCOMPARE(w.c.previewPage(), 2);
    QCOMPARE(w.window.pageBox()->text(), QStringLiteral("2"));
}

// One layout per calculation: paging, the Charts page and back, and the exports use the
// pages laid out when the schedule page was shown; a calculation lays them out anew.
void TestSchedulePage::layoutIsKeptUntilTheNextCalculation() {
    Window w;
    w.openMortgage();
    QCOMPARE(w.c.requestPage(TcalcController::SchedulePage), int(TcalcController::SchedulePage));
    // The shared pointer is kept so that the later comparisons test identity. The same laid-out
    // object must come back, not merely equal pages.
    const std::shared_ptr<const TReportDocument> laidOut = w.preview.sharedReport();
    QVERIFY(laidOut && !laidOut->pages.empty());
    w.c.trigger(C::PageLast);
    w.c.trigger(C::PageFirst);
    QCOMPARE(w.preview.sharedReport(), laidOut);
    QCOMPARE(w.c.requestPage(TcalcController::ChartsPage), int(TcalcController::ChartsPage));
    QCOMPARE(w.c.requestPage(TcalcController::SchedulePage), int(TcalcController::SchedulePage));
    QCOMPARE(w.preview.sharedReport(), laidOut);
    // This is still the first page, where PageFirst left it, so the Charts round trip did not
    // reset or move the preview.
    QCOMPARE(w.preview.currentPage(), 1);

    // Leaving for the data page and coming back calculates: new pages.
    QCOMPARE(w.c.requestPage(TcalcController::DataPage), int(TcalcController::DataPage));
    QCOMPARE(w.c.requestPage(TcalcController::SchedulePage), int(TcalcController::SchedulePage));
    QVERIFY(w.preview.sharedReport() != laidOut);
    // The inputs did not change, so the new layout has as many pages as the old one.
    QCOMPARE(w.preview.pageCount(), int(laidOut->pages.size()));
}

void TestSchedulePage::headerFooterWorksOnCopies() {
    Window w;
    w.openMortgage();
    // r is a reference into the document, so the checks below see whatever the dialogs stored.
    TReportSettings& r = w.doc.report();
    r.headerText = "Old header";
    r.footerTextB = "Footer B";
    r.footerAlignmentB = 2;
    r.font(F::FooterTemplateB).name = "Courier New";
    r.font(F::FooterTemplateB).setSize(12);
    // This is a full copy, compared with operator== after the cancelled dialog.
    const TReportSettings before = r;

    // Cancel leaves the document as it was, whatever was typed.
    w.env.dialogs.answer = [](QDialog& d) {
        auto& hf = static_cast<TfrmHeaderFooter&>(d);
        hf.textBox(0)->setPlainText(QStringLiteral("typed"));
        return int(QDialog::Rejected);
    };
    w.c.trigger(C::PageHeaderFooter);
    // ran lists the object names of the dialogs run so far; exactly one ran here.
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("frmHeaderFooter")});
    QVERIFY(w.doc.report() == before);

    // Header off: its box is greyed, its text stays and is stored. Template B on the
    // footer brings its text, font and alignment.
    w.env.dialogs.answer = [](QDialog& d) {
        auto& hf = static_cast<TfrmHeaderFooter&>(d);
        hf.showBox(0)->setChecked(false);
        // The lambda returns int, so QVERIFY can't be used inside it. A box still enabled is
        // instead turned into a rejected dialog, which leaves the settings below unchanged.
        if (hf.textBox(0)->isEnabled())
            return int(QDialog::Rejected);
        // Index 1 is the footer, as textBox(0) is the header. The second 1 picks template B, whose
        // text, alignment and FooterTemplateB font were set above.
        hf.templateButton(1, 1)->click();
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::PageHeaderFooter);
    QVERIFY(!r.showHeader);
    QCOMPARE(r.headerText, std::string("Old header"));
    QCOMPARE(r.footerText, std::string("Footer B"));
    QCOMPARE(r.footerAlignment, 2);
    QCOMPARE(r.font(F::Footer).name, std::string("Courier New"));
    // 12 is the size given to FooterTemplateB before the dialog ran, so the template's font was
    // copied into the footer's.
    QCOMPARE(r.font(F::Footer).size, 12);

    // Edit Templates runs the templates dialog; its OK replaces the copies, and the
    // outer OK stores them.
    w.env.dialogs.answer = [](QDialog& d) {
        // One lambda answers both dialogs. The templates dialog runs nested, from inside the click
        // below, before the outer dialog returns Accepted.
        if (d.objectName() == QStringLiteral("frmTemplate")) {
            static_cast<TfrmTemplate&>(d).textBox(0)->setPlainText(QStringLiteral("New A\nline 2"));
            return int(QDialog::Accepted);
        }
        static_cast<TfrmHeaderFooter&>(d).editTemplatesButton(0)->click();
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::PageHeaderFooter);
    // The newline typed in the box is stored as a CR LF pair.
    QCOMPARE(r.headerTextA, std::string("New A\r\nline 2"));
}

void TestSchedulePage::fontsResetAndCancel() {
    Window w;
    // No file is opened, because the fonts dialog works on the new document's report settings.
    TReportSettings& r = w.doc.report();
    r.font(F::Body).name = "Times";
    r.font(F::Totals).setSize(14);
    r.font(F::Titles).bold = true;
    const TReportSettings before = r;
    // Reset then Cancel: the reset only touches the dialog's copies, so the document must still
    // equal before.
    w.env.dialogs.answer = [](QDialog& d) {
        static_cast<TfrmFonts&>(d).resetButton()->click();
        return int(QDialog::Rejected);
    };
    w.c.trigger(C::PageFonts);
    QVERIFY(r == before);
    w.env.dialogs.answer = [](QDialog& d) {
        auto& f = static_cast<TfrmFonts&>(d);
        f.resetButton()->click();
        // The body font picked in the (scripted) font dialog.
        f.setFontChooser([](QFont& font, QWidget*) {
            font.setPointSize(9);
            font.setItalic(true);
            return true;
        });
        f.fontButton(TScheduleFontKind::Body)->click();
        return int(QDialog::Accepted);
    };
    w.c.trigger(C::PageFonts);
    // Every kind but Body is back to the default Arial 10, not bold. This undoes the Times name,
    // size 14 and bold set at the start.
    for (F k : {F::Header, F::Label, F::Titles, F::Totals, F::Footer}) {
        QCOMPARE(r.font(k).name, std::string("Arial"));
        QCOMPARE(r.font(k).size, 10);
        QVERIFY(!r.font(k).bold);
    }
    QCOMPARE(r.font(F::Body).size, 9);
    QVERIFY(r.font(F::Body).italic);
}

void TestSchedulePage::marginsAndRange() {
    TfrmMargins m({0.5, 0.75, 1.0, 1.25});
    // The constructor's list fills the boxes in order, so box 1 holds the second value.
    QCOMPARE(m.box(1)->value(), 0.75);
    m.box(2)->setValue(1.125);
    QCOMPARE(m.margins(), (TfrmMargins::Margins{0.5, 0.75, 1.125, 1.25}));

    // Single-letter month and day parts are widened to two digits for the date picker. A format
    // that already uses two digits comes back as it is.
    QCOMPARE(TfrmReportRange::pickerFormat("M/d/yyyy"), QStringLiteral("MM/dd/yyyy"));
    QCOMPARE(TfrmReportRange::pickerFormat("dd.MM.yyyy"), QStringLiteral("dd.MM.yyyy"));
    // The first field false means "All", which is why the From box starts disabled. Start and end
    // are day numbers, as at the 45292 check below.
    const TReportRangeValues in{false, 45000, 45100};
    TfrmReportRange range(in, "MM/dd/yyyy");
    QVERIFY(!range.fromBox()->isEnabled());
    range.partButton()->setChecked(true);
    QVERIFY(range.fromBox()->isEnabled());
    range.fromBox()->setDate(QDate(2024, 1, 1));
    range.allButton()->setChecked(true);
    // "All" keeps the earlier dates for the next time "Part" is chosen.
    QCOMPARE(range.values(), in);
    range.partButton()->setChecked(true);
    // Choosing "Part" again reports the date edited earlier.
    QCOMPARE(range.values().start, 45292.0); // 1 Jan 2024
}

void TestSchedulePage::exportScheduleAsksForUnknowns() {
    Window w;
    w.openMortgage();
    // This path has no extension; the exporter adds ".xml", as the checks below show.
    const QString path = w.env.dir.filePath(QStringLiteral("schedule"));
    w.page.setSaveFileQuestion([&](const QString&, const QString&, const QString& filter) {
        // Only the XML filter gets a path; any other filter gets an empty string.
        return filter.contains(QStringLiteral("*.xml")) ? path : QString();
    });
    // No to the "calculate first" question stops the export, so no file is written.
    w.env.prompts.answerNext(PromptAnswer::No);
    w.c.trigger(C::FileExport);
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QVERIFY(w.env.prompts.shown()[0].text.startsWith(
        QStringLiteral("You must calculate for unknown values before exporting.")));
    QVERIFY(!QFile::exists(path + QStringLiteral(".xml")));
    w.env.prompts.clear();
    w.env.prompts.answerNext(PromptAnswer::Yes);
    w.c.trigger(C::FileExport);
    QFile xml(path + QStringLiteral(".xml"));
    // On failure, the message lists every prompt text shown, to tell why no file was written.
    QVERIFY2(xml.open(QIODevice::ReadOnly), qPrintable(w.env.shownTexts()));
    QVERIFY(xml.readAll().contains("TamselAmortizationSchedule"));
}

void TestSchedulePage::exportReportSaysWhyItFailed() {
    Window w;
    w.openMortgage();
    // Calculating first keeps the unknowns question away, so the only prompt is the write error.
    QVERIFY(w.c.calculate());
    w.page.setSaveFileQuestion([&](const QString&, const QString&, const QString&) {
        // This folder doesn't exist under the test directory, so writing the file fails.
        return w.env.dir.filePath(QStringLiteral("missing/folder/s.pdf"));
    });
    w.page.exportReport();
    QCOMPARE(w.env.prompts.shown().size(), 1);
    QCOMPARE(w.env.prompts.shown()[0].kind, PromptKind::Error);
    QVERIFY(w.env.prompts.shown()[0].text.contains(QStringLiteral("could not be exported")));
    const QString good = w.env.dir.filePath(QStringLiteral("s.html"));
    w.page.setSaveFileQuestion([&](const QString&, const QString&, const QString&) { return good; });
    w.page.exportReport();
    QVERIFY(QFile::exists(good));
}

void TestSchedulePage::printRunsThePrintDialog() {
    Window w;
    w.openMortgage();
    w.c.trigger(C::FilePrint); // calculates first, then asks
    // The whole list is compared, so the print dialog is the only dialog run.
    QCOMPARE(w.env.dialogs.ran, QStringList{QStringLiteral("printDialog")});
    QVERIFY(w.c.calculationSucceeded());
    w.c.trigger(C::FilePrintPreview);
    // ran keeps growing across commands, so only the newest entry is checked.
    QCOMPARE(w.env.dialogs.ran.last(), QStringLiteral("printPreviewDialog"));
}

TAMSEL_QTEST_SUITE(TestSchedulePage)
#include "test_schedule_page.moc"
