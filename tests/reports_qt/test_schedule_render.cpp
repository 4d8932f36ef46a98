// The printed schedule rendered for real on the offscreen platform: the page count of a
// 30-year mortgage, the PDF's text against the engine's figures, every image format,
// the HTML tables, failed exports and the preview widget.
#include "apr_disclosure.h"
#include "apr_pages.h"
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "qtest_suites.h"
#include "report_from_document.h"
#include "report_painter.h"
#include "report_preview.h"
#include "schedule_output.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <map>
#include <unistd.h>

namespace {

QString money(double v) {
    // The schedule's amount mask: thousands separators, two decimals.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(v, 'f', 2);
}

double cents(double v) {
    return std::round(v * 100) / 100;
}

} // namespace

class ScheduleRenderTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    std::unique_ptr<TbufTamsel> m_doc;
    TReportDocument m_pages;

    std::unique_ptr<TbufTamsel> openCalculated(const QString& name,
                                               const QString& dir = TAMSEL_EXAMPLES_DIR) {
        auto doc = std::make_unique<TbufTamsel>(nullptr);
        doc->openFromFile(QDir(dir).filePath(name).toStdString());
        if (calculateDocument(*doc, true) != CalculateOutcome::Calculated)
            return nullptr;
        return doc;
    }

    QString pdfText(const QString& pdf, const QString& mode = "-layout") {
        QProcess p;
        p.start("pdftotext", {mode, pdf, "-"});
        if (!p.waitForFinished(30000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        qputenv("TAMSEL_DATA_DIR", m_tmp.filePath("data").toUtf8());
        m_doc = openCalculated("mortgage-30y-payment-unknown.tm1");
        QVERIFY(m_doc);
        TScheduleRenderOptions o;
        o.now = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
        m_pages = schedulePages(*m_doc, o);
    }

    void mortgagePageCountAtDefaultMargins() {
        // The document names Arial: the pages are set in it or in its metric twin, never
        // in whatever else the machine would substitute (ctest runs this once more with
        // only the bootstrap's Liberation fonts and once with LibreOffice's DejaVu beside
        // them).
        for (const TPageFont& f : m_pages.fonts) {
            const QString named = QString::fromStdString(f.family);
            const QString asked = TReportPainter::faceOf(f.family);
            QVERIFY2(asked == named || asked == "Liberation Sans", qPrintable(asked));
            QCOMPARE(QFontInfo(TReportPainter::qfont(f, kUnitsPerInch)).family(), asked);
        }
        // 360 payments, the loan and 31 year totals under a 10-point face: about 50
        // schedule lines fit a letter page between half-inch margins, so 8 to 9 pages.
        QCOMPARE(m_pages.setup.left, 48.0);
        QVERIFY2(m_pages.pages.size() >= 8 && m_pages.pages.size() <= 9,
                 qPrintable(QString::number(m_pages.pages.size())));
    }

    // Every glyph of every page lies inside the printable area: the long centred header,
    // the label, the points-and-fees line and the footer wrap within the margins, at the
    // document's fonts and at the sizes users pick for reading.
    void everyGlyphInsideThePrintableArea_data() {
        QTest::addColumn<int>("points"); // all six fonts; 0 keeps the document's
        QTest::newRow("as saved") << 0;
        QTest::newRow("14 pt") << 14;
        QTest::newRow("20 pt") << 20;
    }
    // The car loan with a long header, one-inch margins and every font at `points` (0
    // keeps the document's).
    TReportDocument carBigPages(int points) {
        auto doc = openCalculated("car-big.tm1", TAMSEL_FIXTURES_DIR);
        if (!doc)
            return {};
        if (points > 0)
            for (TReportFont& f : doc->report().fonts)
                f.setSize(points);
        TScheduleRenderOptions o;
        o.now = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
        return schedulePages(*doc, o);
    }

    void everyGlyphInsideThePrintableArea() {
        QFETCH(int, points);
        const TReportDocument pages = carBigPages(points);
        QVERIFY(!pages.pages.empty());
        QCOMPARE(pages.setup.left, kUnitsPerInch); // one-inch margins
        const QRectF printable(pages.setup.left, pages.setup.top, pages.setup.usableWidth(),
                               pages.setup.usableHeight());
        QImage unit(1, 1, QImage::Format_RGB32);
        unit.setDotsPerMeterX(qRound(kUnitsPerInch / 0.0254));
        unit.setDotsPerMeterY(qRound(kUnitsPerInch / 0.0254));
        QStringList outside;
        QString all;
        for (std::size_t p = 0; p < pages.pages.size(); ++p) {
            for (const TPageText& t : pages.pages[p].texts) {
                // Measured at ten times the size, as the painter sets it without hinting.
                TPageFont big = pages.fonts[static_cast<std::size_t>(t.font)];
                big.pointSize *= 10;
                const QFontMetricsF fm(TReportPainter::qfont(big, kUnitsPerInch), &unit);
                const QString text = QString::fromStdString(t.text);
                const double advance = fm.horizontalAdvance(text) / 10;
                const double start = t.align == TTextAlign::Left    ? t.x
                                     : t.align == TTextAlign::Right ? t.x + t.width - advance
                                                                    : t.x + (t.width - advance) / 2;
                const double baseline = t.y + (t.height - fm.height() / 10) / 2 + fm.ascent() / 10;
                const QRectF ink = fm.boundingRect(text);
                const QRectF glyphs(start + ink.left() / 10, baseline + ink.top() / 10,
                                    ink.width() / 10, ink.height() / 10);
                if (!printable.adjusted(-0.5, -0.5, 0.5, 0.5).contains(glyphs))
                    outside << QString("page %1: %2").arg(p + 1).arg(text);
                all += text + ' ';
            }
            for (const TPageLine& l : pages.pages[p].lines)
                if (!printable.adjusted(-1, -1, 1, 1).contains(QPointF(l.x1, l.y1)) ||
                    !printable.adjusted(-1, -1, 1, 1).contains(QPointF(l.x2, l.y2)))
                    outside << QString("page %1: a line").arg(p + 1);
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
        // Wrapped, not dropped.
        QVERIFY(all.contains("clipping at the right margin of the page"));
        QVERIFY(all.contains("Other Charges"));
        QVERIFY(all.contains("$295.00"));
    }

    // The words as the PDF places them (pdftotext's boxes, from the advances of the
    // glyphs actually set): inside the margins, and no two on a line closer than a word
    // space, so a caption never runs into its value. Set at the page's own size, the
    // font engine's rounded advances made lines up to two percent wider than laid out.
    void printedWordsKeepApartInsideTheMargins_data() { everyGlyphInsideThePrintableArea_data(); }
    void printedWordsKeepApartInsideTheMargins() {
        QFETCH(int, points);
        const TReportDocument pages = carBigPages(points);
        QVERIFY(!pages.pages.empty());
        const QString pdf = m_tmp.filePath(QString("car-big-%1.pdf").arg(points));
        QCOMPARE(exportReport(pages, pdf), QString());
        const QString boxes = pdfText(pdf, "-bbox");
        QVERIFY2(!boxes.isEmpty(), "pdftotext gave nothing");
        struct Word {
            double left, top, right, bottom;
            QString text;
        };
        const double toPoints = 72.0 / kUnitsPerInch;
        const double left = pages.setup.left * toPoints;
        const double right = (pages.setup.left + pages.setup.usableWidth()) * toPoints;
        QStringList faults;
        int page = 0, words = 0;
        static const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
                                             R"re(xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>)re");
        for (const QString& chunk : boxes.split("<page ").mid(1)) {
            ++page;
            std::vector<Word> onPage;
            for (auto it = word.globalMatch(chunk); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const Word w{m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)};
                ++words;
                if (w.left < left - 0.5 || w.right > right + 0.5)
                    faults << QString("page %1: %2 outside").arg(page).arg(w.text);
                onPage.push_back(w);
            }
            for (std::size_t i = 0; i < onPage.size(); ++i)
                for (std::size_t j = 0; j < onPage.size(); ++j) {
                    const Word& a = onPage[i];
                    const Word& b = onPage[j];
                    const double height = a.bottom - a.top;
                    // Same line: the same height and top; b starts after a's start.
                    if (i == j || std::fabs(a.top - b.top) > 0.5 ||
                        std::fabs(height - (b.bottom - b.top)) > 0.5 || b.left < a.left)
                        continue;
                    // A word space is a sixth (Times, bold) to a quarter of the height; the
                    // points caption ran into its value at a tenth.
                    if (b.left - a.right < 0.13 * height)
                        faults << QString("page %1: %2 | %3").arg(page).arg(a.text, b.text);
                }
        }
        QVERIFY(words > 100);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The layout's widths of numbers, dates and amounts (summed from the characters and
    // their pairs) are the shaper's, in every face the reports use; texts with letters
    // are shaped as they are.
    void measurerAgreesWithTheShaper() {
        QStringList texts = {"1,264.14",    "$199,999.99",     "12/31/2054",        "(1,234.56)",
                             "-30.14",      "6.5000%",         "1/1/2055 11:59:59", "Page: 10",
                             "Grand Total", "AVAWAY 1,111.11", "fifty-one"};
        for (const TScheduleClass& r : [&] {
                 TAmortScheduleReportClass model;
                 prepareScheduleReport(model, *m_doc);
                 model.build();
                 return model.rows();
             }())
            texts << QString::fromStdString(r.dAmortDate) << QString::fromStdString(r.dTotal)
                  << QString::fromStdString(r.dinterest) << QString::fromStdString(r.dType[0]);
        QImage unit(1, 1, QImage::Format_RGB32);
        unit.setDotsPerMeterX(qRound(kUnitsPerInch / 0.0254));
        unit.setDotsPerMeterY(qRound(kUnitsPerInch / 0.0254));
        const TQtTextMeasurer measurer;
        for (const char* family : {"Arial", "Times New Roman", "Courier New"})
            for (const bool bold : {false, true}) {
                TPageFont f;
                f.family = family;
                f.pointSize = 9;
                f.bold = bold;
                TPageFont big = f;
                big.pointSize *= 10;
                const QFontMetricsF shaper(TReportPainter::qfont(big, kUnitsPerInch), &unit);
                for (const QString& t : texts)
                    QVERIFY2(std::fabs(measurer.textWidth(f, t.toStdString()) -
                                       shaper.horizontalAdvance(t) / 10) < 1e-3,
                             qPrintable(QString(family) + ": " + t));
            }
    }

    // No two texts of the loan disclosure run into each other on a line: the label
    // "Itemization:" keeps a space before the sentence after it, in the faces printed.
    void disclosureTextsKeepApart() {
        auto doc = openCalculated("car-loan-points-odd-first.tm1");
        QVERIFY(doc);
        TfrmAprInfoTransferClass info;
        info.firstName = "Ann";
        info.lastName = "Carter";
        info.creditor = "First Prairie Bank";
        info.itemizationYes = true;
        const TAprDetailFormat format(doc->textFormat().masks());
        const TReportDocument printed =
            aprDisclosureReport(disclosureTextsOf(*doc, info, format), info);
        // As printed, and in a wider face, as a machine without Arial's twin would set it.
        std::vector<TReportDocument> faces = {printed};
        if (QFontDatabase::families().contains("DejaVu Sans")) {
            faces.push_back(printed);
            for (TPageFont& f : faces.back().fonts)
                f.family = "DejaVu Sans";
        }
        const TQtTextMeasurer measurer;
        QStringList touching;
        bool itemization = false;
        for (const TReportDocument& pages : faces)
            for (const TReportPage& page : pages.pages) {
                struct Ink {
                    double left, right, y;
                    QString text;
                };
                std::vector<Ink> inks;
                for (const TPageText& t : page.texts) {
                    const double w =
                        measurer.textWidth(pages.fonts[static_cast<std::size_t>(t.font)], t.text);
                    const double x = t.align == TTextAlign::Left    ? t.x
                                     : t.align == TTextAlign::Right ? t.x + t.width - w
                                                                    : t.x + (t.width - w) / 2;
                    inks.push_back({x, x + w, t.y + t.height / 2, QString::fromStdString(t.text)});
                    itemization = itemization || t.text == "Itemization:";
                }
                for (std::size_t i = 0; i < inks.size(); ++i)
                    for (std::size_t j = i + 1; j < inks.size(); ++j) {
                        const Ink& a = inks[i];
                        const Ink& b = inks[j];
                        // On one line, a word space (a third of 9 points) at least between them.
                        if (std::fabs(a.y - b.y) < 6 && a.left < b.right + 4 &&
                            b.left < a.right + 4)
                            touching << a.text + " | " + b.text;
                    }
            }
        QVERIFY(itemization);
        QVERIFY2(touching.isEmpty(), qPrintable(touching.join('\n')));
    }

    // TIFF pages are compressed as TIFF readers expect (LZW), not 6 MB of raw pixels.
    void tiffPagesAreCompressed() {
        const QString path = m_tmp.filePath("compressed.tif");
        QCOMPARE(exportReport(m_pages, path), QString());
        QFile f(imageExportPaths(path, int(m_pages.pages.size())).first());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray tiff = f.readAll();
        QVERIFY2(tiff.size() < 1024 * 1024, qPrintable(QString::number(tiff.size())));
        // The first directory's Compression tag (259): 5 is LZW, 8 and 32946 Deflate.
        QVERIFY(tiff.startsWith("II*") || tiff.startsWith("MM"));
        const bool little = tiff.startsWith("II");
        const auto number = [&](qsizetype at, int bytes) {
            quint32 v = 0;
            for (int i = 0; i < bytes; ++i) {
                const auto b = static_cast<quint8>(tiff[at + (little ? i : bytes - 1 - i)]);
                v |= quint32(b) << (8 * i);
            }
            return v;
        };
        const quint32 ifd = number(4, 4);
        int compression = -1;
        for (quint32 i = 0; i < number(ifd, 2); ++i) {
            const qsizetype entry = ifd + 2 + 12 * i;
            if (number(entry, 2) == 259)
                compression = int(number(entry + 8, 2));
        }
        QVERIFY2(compression == 5 || compression == 8 || compression == 32946,
                 qPrintable(QString::number(compression)));
    }

    void pdfTextHoldsHeadingPaymentAndEveryTotal() {
        const QString pdf = m_tmp.filePath("mortgage.pdf");
        QCOMPARE(exportReport(m_pages, pdf), QString());
        const QString text = pdfText(pdf);
        QVERIFY2(!text.isEmpty(), "pdftotext gave nothing");
        QVERIFY(text.contains("AMORTIZATION SCHEDULE - Normal Amortization, 360 Day Year"));
        QVERIFY(text.contains("30-year mortgage: 200,000 at 6.5 %"));
        // The payment of 200,000 over 360 months at 6.5 %/12: 1,264.136 -> 1,264.14.
        QVERIFY(text.contains("1,264.14"));
        // Every year's interest and principal, summed here from the engine's lines.
        std::map<int, std::pair<double, double>> years;
        for (const TTransactionClass& t : m_doc->transactions()) {
            auto& y = years[civilFromSerial(t.date).year];
            y.first += cents(static_cast<double>(t.interest));
            y.second += cents(static_cast<double>(t.principal));
        }
        QCOMPARE(years.size(), std::size_t(31));
        const QStringList lines = text.split('\n');
        for (const auto& [year, sums] : years) {
            const QString label = QString("%1 Totals :").arg(year);
            const auto it = std::find_if(lines.begin(), lines.end(),
                                         [&](const QString& l) { return l.contains(label); });
            QVERIFY2(it != lines.end(), qPrintable(label));
            QVERIFY2(it->contains(money(sums.first)), qPrintable(*it + " / " + money(sums.first)));
            QVERIFY2(it->contains(money(sums.second)), qPrintable(*it));
        }
        const auto grand = std::find_if(lines.begin(), lines.end(),
                                        [](const QString& l) { return l.contains("Grand Total"); });
        QVERIFY(grand != lines.end());
        QVERIFY2(grand->contains(money(m_doc->totalInterest())), qPrintable(*grand));
        QVERIFY2(grand->contains(money(m_doc->totalPrincipal())), qPrintable(*grand));
        QCOMPARE(money(m_doc->totalPrincipal()), QString("200,000.00"));
    }

    void everyImageFormatWritesReadablePages() {
        for (const char* ext : {"png", "jpg", "bmp", "tif"}) {
            const QString path = m_tmp.filePath(QString("page.%1").arg(ext));
            QCOMPARE(exportReport(m_pages, path), QString());
            const QStringList files = imageExportPaths(path, int(m_pages.pages.size()));
            QCOMPARE(files.size(), int(m_pages.pages.size()));
            for (const QString& f : {files.first(), files.last()}) {
                QImageReader reader(f);
                const QImage image = reader.read();
                QVERIFY2(!image.isNull(), qPrintable(f + ": " + reader.errorString()));
                // Letter at 150 dpi.
                QCOMPARE(image.size(), QSize(1275, 1650));
                // Something is printed on it: not every pixel is white.
                bool ink = false;
                for (int y = 0; y < image.height() && !ink; y += 3)
                    for (int x = 0; x < image.width() && !ink; x += 3)
                        ink = qGray(image.pixel(x, y)) < 128;
                QVERIFY2(ink, qPrintable(f));
            }
        }
    }

    void htmlHoldsOneRowPerScheduleLine() {
        const QString path = m_tmp.filePath("schedule.html");
        QCOMPARE(exportReport(m_pages, path), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        const int start = html.indexOf("<table class=\"schedule\">");
        QVERIFY(start >= 0);
        const int end = html.indexOf("</table>", start);
        const QString table = html.mid(start, end - start);
        // The loan, 360 payments, 31 year totals and the grand total, each a <tr>, plus
        // the caption row.
        QCOMPARE(table.count("<tr"), 1 + 1 + 360 + 31 + 1);
        QCOMPARE(table.count("<tr class=\"year\">"), 31);
        for (const char* ext : {"csv", "txt"})
            QCOMPARE(exportReport(m_pages, m_tmp.filePath(QString("s.%1").arg(ext))), QString());
    }

    void failedExportsSayWhy() {
        const QString missing = m_tmp.filePath("no/such/folder/s.pdf");
        QVERIFY(!exportReport(m_pages, missing).isEmpty());
        QVERIFY(!QFile::exists(missing));
        QVERIFY(exportReport(m_pages, m_tmp.filePath("s.doc")).contains("extension"));
        QVERIFY(exportReport(TReportDocument{}, m_tmp.filePath("s.pdf")).contains("calculate"));
        // A failed export leaves the file that was there.
        const QString kept = m_tmp.filePath("kept.txt");
        {
            QFile f(kept);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QFile::setPermissions(m_tmp.path(), QFile::ReadOwner | QFile::ExeOwner);
        const QString error = exportReport(m_pages, kept);
        QFile::setPermissions(m_tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (::geteuid() != 0) // root writes anywhere
            QVERIFY(!error.isEmpty());
        QFile f(kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        if (::geteuid() != 0)
            QCOMPARE(f.readAll(), QByteArray("old"));
    }

    void painterInksThePageItIsGiven() {
        QImage image(816, 1056, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter p(&image);
        TReportPainter::paintPage(p, m_pages, 0);
        p.end();
        // Inside the margins there is ink, outside there is none.
        int inside = 0, outside = 0;
        for (int y = 0; y < 1056; ++y)
            for (int x = 0; x < 816; ++x) {
                const bool dark = qGray(image.pixel(x, y)) < 200;
                const bool margin = x < 44 || x > 816 - 44 || y < 44 || y > 1056 - 44;
                (margin ? outside : inside) += dark;
            }
        QVERIFY(inside > 1000);
        QCOMPARE(outside, 0);
    }

    // A schedule of hundreds of pages paints the page in sight, not all of them; paging
    // paints the page it goes to.
    void previewPaintsOnlyThePagesInSight() {
        auto doc = openCalculated("daily-30y.tm1", TAMSEL_FIXTURES_DIR);
        QVERIFY(doc);
        // 10,957 daily payments of 41.52 overpay by about 106: the loan is paid off with
        // 18.71 on 12/30/2054 and the last two payments are not needed.
        QCOMPARE(doc->transactions().size(), std::size_t(10956));
        auto pages = std::make_shared<const TReportDocument>(schedulePages(*doc));
        QVERIFY2(pages->pages.size() > 200, qPrintable(QString::number(pages->pages.size())));
        TReportPreview preview;
        preview.resize(800, 600);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.setReport(pages);
        QCOMPARE(preview.sharedReport(), pages); // shared, not copied
        preview.viewport()->repaint();
        QVERIFY2(preview.pagesPainted() >= 1 && preview.pagesPainted() <= 2,
                 qPrintable(QString::number(preview.pagesPainted())));
        preview.lastPage();
        preview.viewport()->repaint();
        QCOMPARE(preview.currentPage(), int(pages->pages.size()));
        QVERIFY2(preview.pagesPainted() <= 4, qPrintable(QString::number(preview.pagesPainted())));
    }

    void previewShowsAndPagesThrough() {
        TReportPreview preview;
        preview.resize(800, 600);
        preview.show();
        QSignalSpy changed(&preview, &TReportPreview::pageChanged);
        preview.setReport(m_pages);
        QCOMPARE(preview.pageCount(), int(m_pages.pages.size()));
        QVERIFY(!changed.isEmpty());
        preview.lastPage();
        QCOMPARE(preview.currentPage(), preview.pageCount());
        preview.previousPage();
        QCOMPARE(preview.currentPage(), preview.pageCount() - 1);
        preview.firstPage();
        QCOMPARE(preview.currentPage(), 1);
        preview.previousPage(); // stays on the first page
        QCOMPARE(preview.currentPage(), 1);
        const double before = preview.zoomFactor();
        preview.zoomIn();
        QVERIFY(preview.zoomFactor() > before);
        preview.setReport(TReportDocument{});
        QCOMPARE(preview.pageCount(), 0);
    }
};

TAMSEL_QTEST_SUITE(ScheduleRenderTest)
#include "test_schedule_render.moc"
