/*
 * Runs the --print-pdf command line without a window: it checks the arguments and the two file
 * extensions, opens the document, calculates it, and hands the schedule's pages to the report
 * export as a PDF. Each failure writes a line on stderr and returns one of the three exit codes
 * below, so a caller can tell bad input or an unreadable file (2) from a failed calculation or
 * export (1).
 */
#include "report_windows/print_pdf.h"

#include "buf_tamsel.h"
#include "calculate_command.h"
#include "schedule_output.h"

#include <QFileInfo>

#include <iostream>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

int usage(const QString& problem) {
    std::cerr << "tamsel: " << problem.toStdString() << "\n"
              << "usage: tamsel --print-pdf OUT.pdf FILE\n";
    return kUsage;
}

} // namespace

bool wantsPrintPdf(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--print-pdf"));
}

int runPrintPdf(const QStringList& arguments) {
    // The flag must be the first of exactly three arguments: `--print-pdf a.pdf b.tm1` passes,
    // while `b.tm1 --print-pdf a.pdf` finds it at 1 and ends with the usage message.
    const qsizetype at = arguments.indexOf(QStringLiteral("--print-pdf"));
    if (at < 0 || arguments.size() != 3 || at != 0)
        return usage(QStringLiteral("--print-pdf needs OUT.pdf and FILE"));
    const QString out = arguments[1];
    const QString file = arguments[2];
    // The case of the suffix does not matter, so "OUT.PDF" passes as well as "out.pdf".
    if (QFileInfo(out).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        return usage(QStringLiteral("the output must end in .pdf: ") + out);
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext != QStringLiteral("tm1") && ext != QStringLiteral("rv5"))
        return usage(QStringLiteral("not a cash-flow document (.tm1 or .rv5): ") + file);
    TbufTamsel doc(nullptr);
    // A file that cannot be opened throws and ends with kUsage rather than kFailed; event errors
    // and a regional-settings mismatch only print a warning and the run goes on.
    try {
        const TbufTamsel::OpenResult r = doc.openFromFile(file.toStdString());
        for (const std::string& e : r.eventErrors)
            std::cerr << "tamsel: " << e << "\n";
        if (!r.readAs.empty())
            std::cerr << "tamsel: " << file.toStdString() << ": read under the regional settings "
                      << r.readAs << ", which it was saved under\n";
    } catch (const std::exception& e) {
        std::cerr << "tamsel: " << file.toStdString() << ": " << e.what() << "\n";
        return kUsage;
    }
    try {
        // Every outcome but Calculated ends with 1 after its message, and an exception from the
        // calculation does too.
        switch (calculateDocument(doc, false)) {
        case CalculateOutcome::Calculated:
            break;
        case CalculateOutcome::DatesOutOfOrder:
            std::cerr << kDatesOutOfOrderQuestion << "\n";
            return kFailed;
        case CalculateOutcome::TooFewRows:
            std::cerr << "The cash flow needs at least two events to calculate.\n";
            return kFailed;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return kFailed;
    }
    // An empty string back from exportReport means the PDF was written; anything else is the
    // reason it was not.
    const QString error = exportReport(schedulePages(doc), out, TExportFormat::Pdf);
    if (!error.isEmpty()) {
        std::cerr << "tamsel: " << out.toStdString() << ": " << error.toStdString() << "\n";
        return kFailed;
    }
    return kOk;
}
