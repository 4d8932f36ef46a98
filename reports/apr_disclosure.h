// The values of the loan disclosure statement: the four boxes, the payment schedule and
// the texts built from the borrower's and creditor's details and the creditor's
// requirements. The page layout draws these; nothing here knows about pages.
//
// The four boxes come from the APR detail figures (apr_detail_record.h), so the amount
// financed is the loan less the prepaid finance charges and the finance charge is what
// the payments cost beyond it: the same flows the APR was computed from.
#pragma once

#include "apr_detail_record.h"
#include "apr_info_transfer.h"

#include <string>
#include <vector>

class TCash_Buffer;

// One run of equal payments of the payment schedule.
struct TPaymentRun {
    int count = 0;
    long double amount = 0;
    double firstDate = 0;
};

// Consecutive payments of the same amount (to the cent) form one run. Lines that pay
// nothing (advances, rate changes) are not payments: they start no run and do not
// interrupt one.
std::vector<TPaymentRun> paymentRuns(const TTransactionsList& lines);

// The texts of the disclosure.
struct TAprDisclosureTexts {
    std::string date;            // "Date: December 14 2026"
    std::string creditor;        // creditor name
    std::string loanOfficer;     // loan officer name ("" when none)
    std::vector<std::string> creditorLines; // address lines and phone, empty ones left out
    std::string accountName;     // borrower: first, middle initial, last
    std::vector<std::string> borrowerLines; // business, addresses, city line, phones
    std::string apr;             // "9.027%"
    std::string financeCharge;   // money
    std::string amountFinanced;
    std::string totalOfPayments;
    std::string prepaidFinanceCharge; // points, fees and other charges paid up front
    struct Run {
        std::string count, amount, whenDue;
    };
    std::vector<Run> schedule;
    std::string lateCharge;      // "If a payment is late, you will be charged ..."
    std::string filingFees;      // "Filing fees $..."
    std::string nonFilingInsurance;
    std::string securityOther;   // the other asset, or a blank line to fill in
    std::string premiumLife;     // premium text beside the chosen insurance kind
    std::string premiumDisability;
    std::string premiumBoth;
    std::string propertyInsurance;  // "You may obtain property insurance from ..."
    std::string insurancePremium;   // "You will pay ..."
    bool securityShown = true;      // either security flag set
};

inline constexpr const char* kBlankAmountLine = "$ ____________________ ";
inline constexpr const char* kBlankTextLine = "______________________________  .";
inline constexpr const char* kLateChargeLead = "If a payment is late, you will be charged";

// The texts for a record and the figures, with `today` as the statement's date.
TAprDisclosureTexts disclosureTexts(const TfrmAprInfoTransferClass& info,
                                    const TAprDetailRecord& figures,
                                    const std::vector<TPaymentRun>& runs,
                                    const TAprDetailFormat& format, double today);
// The same for a computed document (its own record, figures, schedule and today).
TAprDisclosureTexts disclosureTextsOf(const TCash_Buffer& doc,
                                      const TfrmAprInfoTransferClass& info,
                                      const TAprDetailFormat& format);

// "December 14 2026".
std::string longDateText(double serial);

// The disclosure dialog's check: a premium text needs an insurance kind.
inline constexpr const char* kPremiumNotCheckedText = "Premium should be checked ";
bool premiumNeedsInsuranceKind(const TfrmAprInfoTransferClass& info);
