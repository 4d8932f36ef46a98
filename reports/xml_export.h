// The XML schedule export: the computed schedule of a document written for other
// programs, a header of summary figures, one "AmortizationLine" per schedule line and
// period-total lines for fiscal quarters, fiscal years and the whole schedule.
//
// Conventions: money is written as an integer count of ten-thousandths of a currency
// unit, the amount times 10000 truncated toward zero (never rounded); rates are
// fractions (percent / 100) in general number text with the locale's decimal separator;
// dates are in the locale's short date format. Frequency codes are the memory codes in
// the ".tm1" flavour (FileKind 1), else the ".rv5" file codes.
#pragma once

#include "cash_compute.h"
#include "regional_settings.h"
#include "report_options.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A file that could not be written; the message says which and why.
class EXMLExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the document hands the writer before an export.
struct TXMLExportSnapshot {
    TTransactionsList transactions;
    std::vector<EventType> rowEventTypes; // row number - 1 -> event type
    int fileKind = 1;                     // 1 ".tm1", 2 ".rv5"
    Frequency compounding = Frequency::Monthly;
    double nominalRate = 0; // percent
    bool rateUnknown = false;
    long double roundingResidual = 0;
    double apr = 0; // percent
    double financeCharge = 0;
    double amountFinanced = 0;
    double totalOfPayments = 0;
    // Read: totalsOnly, qtrTotals, yearTotals, grandTotals, includeRateChanges,
    // fiscalYearEnd, reportRange with its dates.
    TReportOptions options;
    int layoutCode = 0; // 0..11; 6..11 the U.S. Rule layouts
    int category = 1;   // event category of row 1
    RegionalSettings regional = RegionalSettings::unitedStates();
};

class TXMLExport {
public:
    explicit TXMLExport(TXMLExportSnapshot snapshot) : m_in(std::move(snapshot)) {}

    // Builds the schedule and writes it to `file`, replacing an existing file only once
    // the new one is complete. Throws EXMLExportError when the file cannot be written
    // (the old file is then untouched) and std::out_of_range when a line refers to a
    // row the snapshot does not hold (nothing is written).
    void exportTo(const std::filesystem::path& file) const;
    // The XML text exportTo writes.
    std::string xmlText() const;

    // An amount as written: times 10000, truncated toward zero.
    static std::int64_t integerAmount(double amount);
    // A frequency code as the file flavour writes it.
    static int fileFrequencyCode(Frequency f, int fileKind);

private:
    TXMLExportSnapshot m_in;
};

class TbufTamsel;
// The export command's entry point: the snapshot of a calculated document (see
// report_from_document.h), then TXMLExport::exportTo(file).
void exportScheduleXml(const TbufTamsel& doc, const std::filesystem::path& file);

// Writes `bytes` to `file` by the rules every save shares (file_io.h). Throws
// EXMLExportError with the reason.
void writeFileReplacing(const std::filesystem::path& file, const std::string& bytes);
