// What the schedule report and the XML schedule export take from an application
// document: its computed lines, the event types of the rows they came from, the column
// layout, the report settings and the figures of the header.
//
// The lines name their rows by position as the rows stood when the lines were computed;
// the document keeps exactly those rows as its previous-unknowns snapshot, while its
// own rows may have been split or extended by the write-back since.
#pragma once

#include "buf_tamsel.h"
#include "chart_values.h"
#include "column_layout.h"
#include "office_report.h"
#include "schedule_report.h"
#include "schedule_variables.h"
#include "xml_export.h"

#include <filesystem>
#include <vector>

// The event types of the rows the document's lines refer to.
std::vector<EventType> computedRowEventTypes(const TbufTamsel& doc);
// The user event names of the document (factory names where one is empty).
TEventNames eventNamesOf(const TbufTamsel& doc);
TReportOptions reportOptionsOf(const TbufTamsel& doc);
TReportComputeInfo reportComputeInfoOf(const TbufTamsel& doc);
TColumnLayout columnLayoutOf(const TbufTamsel& doc);

// Everything the schedule report model copies before a build.
TScheduleReportInput scheduleReportInputOf(const TbufTamsel& doc);
// Prepare: the document's regional settings and report input into `model`, rows cleared;
// build() follows.
void prepareScheduleReport(TAmortScheduleReportClass& model, const TbufTamsel& doc);
// What the printed schedule shows beside the rows of `model` (prepared and built from
// `doc`): the report rows of the cash-flow data (built here), the rates, APR, totals and
// rounding message. `now` and the alternate shading are the caller's.
TScheduleReportData scheduleReportDataOf(TbufTamsel& doc, const TAmortScheduleReportClass& model);
// The snapshot of the XML export, with the document's disclosure figures.
TXMLExportSnapshot xmlExportSnapshotOf(const TbufTamsel& doc);

// What the spreadsheet and word-processor exports copy: the lines, the rows with their
// report texts (built here), the figures of the heading and the APR box, and today's date
// and time as the page header shows them.
TOfficeReportInput officeReportInputOf(TbufTamsel& doc);
// The office report of a calculated document, in its regional settings.
TOfficeReport officeReportOf(TbufTamsel& doc);
// Writes the .xlsx or the .docx of a calculated document. Throws EOfficeExportError.
void exportWorkbook(TbufTamsel& doc, const std::filesystem::path& file);
void exportWordDocument(TbufTamsel& doc, const std::filesystem::path& file);
// The charts of a calculated document: savings charts when its first row is a deposit
// or withdrawal.
TChartValues chartValuesOf(const TbufTamsel& doc);
