// The figures behind the APR of a computed loan, as the APR detail window, its printed
// page and its clipboard text show them.
//
// Conventions:
// - amounts are currency units, dates day serials, rates percent;
// - the prepaid finance charges are those the engine reported with the schedule and
//   took off the first advance for the APR: points, the one-time fees, prepaid days'
//   interest and odd-days interest paid with the origination;
// - amount financed, finance charge and total of payments are the disclosure figures of
//   the engine (disclosureFigures), so they add up and agree with the APR computed from
//   the same flows.
#pragma once

#include "cash_compute.h"
#include "masks.h"
#include "text_marker.h"

#include <array>
#include <string>
#include <vector>

class TCash_Buffer;

struct TAprDetailRecord {
    long double amountOfLoan = 0;
    long double totalOneTimeFees = 0;
    long double netAmountFinanced = 0;
    long double totalFinanceCharge = 0;
    long double firstPaymentAmount = 0;
    long double regularPaymentAmount = 0;
    long double lastPaymentAmount = 0;
    long double balloonPrincipal = 0;
    long double balloonTotal = 0;
    long double totalOfPayments = 0;
    long double points = 0;
    long double balloonInterest = 0;
    long double oddDaysInterest = 0; // interest paid at closing (odd days, prepaid days)
    double originationDate = 0;
    double firstPaymentDate = 0;
    double lastPaymentDate = 0;
    int daysToFirstPayment = 0;
    int oddDaysToFirstPeriod = 0;
    int unitPeriodsToFirst = 0;
    int balloonAtPaymentNumber = 0;
    int paymentsPerYear = 0;
    int numberOfRegularPeriods = 0;
    int daysToMaturity = 0;
    double fractionalPeriod = 0;
    double quotedNominalRate = 0; // percent
    double disclosedRate = 0;     // the APR, percent
};

// One class of equal payments: payments within a cent of `value` count as one amount.
struct TPaymentClass {
    long double value = 0;
    int count = 0;
};
// The payment classes of the lines in order of first appearance (zero payments of
// advance and rate-change lines form a class like any other).
std::vector<TPaymentClass> paymentClasses(const TTransactionsList& lines);

// The record of computed lines and the prepaid finance charges the engine reported with
// them. Empty lines give an all-zero record with the rates.
TAprDetailRecord buildAprDetail(const TTransactionsList& lines,
                                const TPrepaidFinanceCharges& charges, double nominalRatePercent,
                                double aprPercent);
// The record of a computed document.
TAprDetailRecord aprDetailOf(const TCash_Buffer& doc);

// ---- presentation, shared by the window's page and its clipboard text ----

// How the figures are written. With country code 1 amounts and numbers keep the
// program's own United States formats; with any other country code they follow the
// user's regional settings. Dates always use the user's date display mask.
class TAprDetailFormat {
public:
    explicit TAprDetailFormat(const TMasks& userMasks);
    std::string money(long double v) const;
    std::string number(long double v, int decimals) const;
    std::string count(int v) const;
    std::string percent(long double v, int decimals) const;
    std::string date(double serial) const;
    const std::string& dateMask() const { return m_dateMask; }
    // The money format of the amount boxes: the user's with a country code other than
    // 1, the program's own otherwise.
    const EditFormat& moneyFormat() const { return m_numbers.moneyFormat(); }

private:
    TMasks m_numbers;
    std::string m_dateMask;
};

// One printed line: a caption and its value on the left and on the right.
struct TAprDetailLine {
    std::string leftCaption;
    std::string leftValue;
    std::string rightCaption;
    std::string rightValue;
};

inline constexpr const char* kAprDetailTitle = N_("APR Detail");

// The twelve figure lines and the rate line, in print order; the values written with
// `format` (fractional period with four decimals, rates with `rateDecimals`).
std::vector<TAprDetailLine> aprDetailLines(const TAprDetailRecord& r,
                                           const TAprDetailFormat& format,
                                           int rateDecimals = 4);
// The clipboard text: the title, a blank line, the twelve lines with the captions
// left-aligned and the values right-aligned in fixed columns (widths counted in
// characters, so a euro sign keeps the columns straight), two blank lines and the rate
// line; lines end in CR LF.
std::string aprDetailClipboardText(const TAprDetailRecord& r, const TAprDetailFormat& format);

// Text padded with blanks to `width` characters (UTF-8 aware), on the left or right.
std::string padRight(const std::string& text, std::size_t width);
std::string padLeft(const std::string& text, std::size_t width);
