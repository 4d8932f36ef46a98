#include "report_from_document.h"

#include "row_commands.h"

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
    s.apr = doc.apr();
    s.financeCharge = doc.totalInterest();
    s.amountFinanced = doc.totalPrincipal();
    s.totalOfPayments = doc.totalPayments();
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

TScheduleReportData scheduleReportDataOf(TbufTamsel& doc, const TAmortScheduleReportClass& model) {
    TScheduleReportData d;
    d.model = &model;
    d.masks = TMasks(doc.textFormat().regional());
    TRowCommands(doc).buildReportRows();
    d.cashFlowRows = doc.reportRows().items;
    d.roundingMessage = doc.roundingMessage();
    d.nominalRate = doc.nominalRate();
    d.effectiveRate = doc.effectiveRate();
    d.periodicRate = doc.periodicRate();
    d.dailyRate = doc.dailyRate();
    d.apr = doc.apr();
    d.totalInterest = doc.totalInterest();
    d.totalPrincipal = doc.totalPrincipal();
    d.totalPayments = doc.totalPayments();
    d.compounding = doc.compounding();
    return d;
}
