/*
 * Gathers what the schedule report model, the XML export, the office files and the charts take
 * from a TbufTamsel document. Small helpers for event types, event names, options, compute
 * settings and column layout are combined into each input, so every output uses the same layout
 * and names. The functions that take a non-const document first rebuild its report rows with
 * reportText, so their captions are in the report language, and then copy the rows.
 */
#include "report_from_document.h"

#include "balance_query.h"
#include "excel_report.h"
#include "report_language.h"
#include "row_commands.h"
#include "word_report.h"

#include <ctime>

std::vector<EventType> computedRowEventTypes(const TbufTamsel& doc) {
    // Before any calculation there is no snapshot; the rows themselves then stand.
    const TBufferInputsList& rows =
        doc.previousUnknowns().empty() ? doc.rows() : doc.previousUnknowns();
    std::vector<EventType> types;
    types.reserve(rows.items.size());
    for (const TBufferInputClass& r : rows.items)
        types.push_back(r.eventType);
    return types;
}

TEventNames eventNamesOf(const TbufTamsel& doc) {
    return TEventNames::withFallback(doc.userLoanPmtStrs(), doc.userDepositWithdrawStrs());
}

TReportOptions reportOptionsOf(const TbufTamsel& doc) {
    TReportOptions options;
    // Assigning through the base reference copies only the TReportSettings part; wholeDollar is
    // then set on its own.
    static_cast<TReportSettings&>(options) = doc.report();
    options.wholeDollar = doc.wholeDollar();
    return options;
}

TReportComputeInfo reportComputeInfoOf(const TbufTamsel& doc) {
    TReportComputeInfo info;
    info.computeMethod = doc.computeMethod();
    info.yearLength = doc.yearLength();
    info.canadianBasis = doc.canadianBasis();
    info.canadianOddDays = doc.canadianOddDays();
    info.compounding = doc.compounding();
    info.nominalRate = doc.nominalRate();
    return info;
}

TColumnLayout columnLayoutOf(const TbufTamsel& doc) {
    TColumnLayoutInput in;
    in.rowEventTypes = computedRowEventTypes(doc);
    // The layout input borrows the document's transactions by pointer, so the layout is computed
    // while the document is in reach and returned by value.
    in.transactions = &doc.transactions();
    in.computeMethod = doc.computeMethod();
    in.eventNames = eventNamesOf(doc);
    in.combineColumns = doc.report().combineColumns;
    return computeColumnLayout(in);
}

TScheduleReportInput scheduleReportInputOf(const TbufTamsel& doc) {
    TScheduleReportInput in;
    in.transactions = doc.transactions();
    in.rowEventTypes = computedRowEventTypes(doc);
    in.layout = columnLayoutOf(doc);
    in.eventNames = eventNamesOf(doc);
    in.options = reportOptionsOf(doc);
    in.compute = reportComputeInfoOf(doc);
    in.label = doc.labelText();
    return in;
}

// Rows are cleared before the masks and input are set, so a model reused for a second document
// keeps none of the first one's rows.
void prepareScheduleReport(TAmortScheduleReportClass& model, const TbufTamsel& doc) {
    model.clearRows();
    model.setMasks(TMasks(doc.textFormat().regional()));
    model.prepare(scheduleReportInputOf(doc));
}

TXMLExportSnapshot xmlExportSnapshotOf(const TbufTamsel& doc) {
    TXMLExportSnapshot s;
    s.transactions = doc.transactions();
    s.rowEventTypes = computedRowEventTypes(doc);
    s.fileKind = static_cast<int>(doc.fileKind());
    s.compounding = doc.compounding();
    s.nominalRate = doc.nominalRate();
    s.rateUnknown = doc.rateUnknown();
    s.roundingResidual = doc.roundingResidual();
    const TDisclosureFigures f = doc.disclosureFigures();
    // The disclosure figures are converted to double for the snapshot, and the layout is computed
    // again here rather than taken from an earlier report.
    s.apr = static_cast<double>(f.apr);
    s.financeCharge = static_cast<double>(f.financeCharge);
    s.amountFinanced = static_cast<double>(f.amountFinanced);
    s.totalOfPayments = static_cast<double>(f.totalOfPayments);
    s.options = reportOptionsOf(doc);
    const TColumnLayout layout = columnLayoutOf(doc);
    s.layoutCode = layout.code;
    s.category = layout.category;
    s.regional = doc.textFormat().regional();
    return s;
}

void exportScheduleXml(const TbufTamsel& doc, const std::filesystem::path& file) {
    TXMLExport(xmlExportSnapshotOf(doc)).exportTo(file);
}

namespace {

// The current time as the regional settings show it: hours and minutes, by the regional
// clock.
std::string timeText(const RegionalSettings& regional) {
    // localtime_r gives the local time without touching shared state; 32 bytes hold either format.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const bool twelveHour = regional.twelveHourClock;
    std::strftime(text, sizeof text, twelveHour ? "%I:%M %p" : "%H:%M", &local);
    std::string out = text;
    // A 12-hour time loses its leading zero, so "09:05 PM" becomes "9:05 PM".
    if (twelveHour && out.front() == '0')
        out.erase(0, 1);
    return out;
}

} // namespace

TOfficeReportInput officeReportInputOf(TbufTamsel& doc) {
    // The report rows are rebuilt and the rate display updated before the rows and rates are
    // copied from the document.
    TRowCommands(doc).buildReportRows(reportText);
    doc.updateRateDisplay();
    TOfficeReportInput in;
    in.schedule = scheduleReportInputOf(doc);
    in.rows = doc.reportRows();
    in.effectiveRate = doc.effectiveRate();
    in.periodicRate = doc.periodicRate();
    in.dailyRate = doc.dailyRate();
    in.pointsPercent = doc.pointsPercent();
    in.prepaidDays = doc.prepaidDays();
    in.otherCharges = doc.otherCharges();
    in.roundingMessage = doc.roundingMessage();
    in.disclosure = doc.disclosureFigures();
    in.todayText = TMasks(doc.textFormat().regional()).formatDate(doc.today());
    in.nowText = timeText(doc.textFormat().regional());
    return in;
}

TOfficeReport officeReportOf(TbufTamsel& doc) {
    return buildOfficeReport(officeReportInputOf(doc), TMasks(doc.textFormat().regional()));
}

void exportWorkbook(TbufTamsel& doc, const std::filesystem::path& file) {
    const TMasks masks(doc.textFormat().regional());
    // One masks object serves both the report builder and the workbook writer, so both format with
    // the same regional settings.
    TExcelReport(masks).write(buildOfficeReport(officeReportInputOf(doc), masks), file);
}

void exportWordDocument(TbufTamsel& doc, const std::filesystem::path& file) {
    TWordReport().write(officeReportOf(doc), file);
}

TChartValues chartValuesOf(const TbufTamsel& doc) {
    // Savings by the rule of the balance query: a first row that deposits or withdraws.
    return chartValues(doc.transactions(), balanceGrows(doc));
}

// The returned data points at `model`, which has to outlive it; the report rows are rebuilt here
// before they are copied.
TScheduleReportData scheduleReportDataOf(TbufTamsel& doc, const TAmortScheduleReportClass& model) {
    TScheduleReportData d;
    d.model = &model;
    d.masks = TMasks(doc.textFormat().regional());
    TRowCommands(doc).buildReportRows(reportText);
    d.cashFlowRows = doc.reportRows().items;
    d.roundingMessage = doc.roundingMessage();
    d.nominalRate = doc.nominalRate();
    d.effectiveRate = doc.effectiveRate();
    d.periodicRate = doc.periodicRate();
    d.dailyRate = doc.dailyRate();
    d.disclosure = doc.disclosureFigures();
    d.compounding = doc.compounding();
    return d;
}
