// Everything a document file holds besides the rows, as one value: the document gathers
// it for the writer and takes it back from the reader, so a file that fails to read
// leaves the document as it was.
//
// Memory codes throughout (frequencies 0-12, compute methods 0 Normal, 1 U.S. Rule,
// 2 Canadian, 3 Rule of 78); the file's own numbering is the reader's and the writer's
// business. Rates are percent, amounts currency units, dates day serials.
#pragma once

#include "apr_info_transfer.h"
#include "codes.h"
#include "report_settings.h"
#include "rounding_convention.h"

#include <array>
#include <string>

// Which flavour a document file is.
enum class FileKind : std::uint8_t {
    Tm1 = 1, // the program's own, root "TamselCfm"
    Rv5 = 2, // the exchange flavour, root "RavlenCfm"
};

using TUserNames = std::array<std::string, 6>;

struct TTamselFileData {
    FileKind fileKind = FileKind::Tm1;
    std::string label; // lines joined by CR LF

    ComputeMethod computeMethod = ComputeMethod::Normal;
    int yearLength = 0; // index: 360, 364, 365, 366 days
    Frequency canadianBasis = Frequency::Semiannually;
    CanadianOddDays canadianOddDays = CanadianOddDays::Compounded;
    OddDaysPaid longInterestPmtMthd = OddDaysPaid::Amortized;
    ShortPeriodPaid shortInterestPmtMthd = ShortPeriodPaid::ReduceAll;
    RoundingOption roundingOption = RoundingOption::LastPayment;
    TRoundingConvention convention;
    Frequency compounding = Frequency::Monthly;
    Frequency paymentFrequency = Frequency::Monthly;
    bool rateUnknown = false;
    double ratePercent = 0;

    Frequency compoundIndex = Frequency::Monthly; // default compounding of new documents
    int defaultEventType = 0;                     // event type of the default event name
    bool wholeDollar = false;
    bool dateOnePeriodAfter = true;

    bool stdEvents = true;
    bool userLoanPmtEvents = false;
    bool userDepositWithdrawEvents = false;
    TUserNames userLoanPmtStrs;         // loan 1, payment 1, loan 2, payment 2, loan 3, payment 3
    TUserNames userDepositWithdrawStrs; // deposit 1, withdrawal 1, ... likewise

    TfrmAprInfoTransferClass aprInfo;
    TReportSettings report;

    // Points and fees.
    double pointsPercent = 0;
    int prepaidDays = 0;
    double otherCharges = 0;
    bool withOrigination = false;
    bool withFirst = false;
    double firstLoanAmount = 0; // amount of row 1, set by the reader
    double pointsAmount = 0;    // firstLoanAmount * pointsPercent / 100, set by the reader

    bool operator==(const TTamselFileData&) const = default;
};
