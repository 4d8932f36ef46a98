/*
 * Builds the loan disclosure statement's texts from three inputs: the entered borrower, creditor
 * and requirement details, the APR detail figures, and the runs of equal payments. Small helpers
 * trim blanks and join only non-empty parts, so missing details leave no gaps or empty address
 * lines. disclosureTextsOf gathers the figures with aprDetailOf and the runs with paymentRuns over
 * the same transactions. It passes them, with the document's today, to disclosureTexts.
 */
#include "apr_disclosure.h"

#include "calc_date_math_ex.h"
#include "cash_buffer.h"

#include <cmath>

namespace {

// Only spaces are stripped; text made of blanks alone gives an empty string.
std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Words joined by one blank, empty ones left out.
std::string joined(std::initializer_list<std::string> parts, const char* sep = " ") {
    std::string out;
    for (const std::string& p : parts) {
        // Each part is trimmed first, so {" A", "", "B "} gives "A B" with the default separator.
        const std::string t = trimmed(p);
        if (t.empty())
            continue;
        if (!out.empty())
            out += sep;
        out += t;
    }
    return out;
}

void addLine(std::vector<std::string>& lines, const std::string& text) {
    const std::string t = trimmed(text);
    if (!t.empty())
        lines.push_back(t);
}

// The phones are joined by two blanks. An extension without a phone gives an empty result, which
// addLine then drops.
std::string phoneLine(const std::string& phone1, const std::string& phone2,
                      const std::string& ext) {
    std::string phones = joined({phone1, phone2}, "  ");
    if (phones.empty())
        return {};
    if (!trimmed(ext).empty())
        phones += "  Ext.: " + trimmed(ext);
    return "Phone: " + phones;
}

std::string lateChargeText(const TfrmAprInfoTransferClass& info, const TAprDetailFormat& f) {
    const std::string lead = kLateChargeLead;
    // A charge of zero or below leaves blanks to be filled in by hand.
    if (!(info.lateCharge > 0))
        return lead + " __________/__________";
    // Kind 1 is a percentage of the payment; any other kind is written as an amount.
    if (info.lateChargeKind == 1)
        return lead + " " + f.number(info.lateCharge, 2) + "% of the payment.";
    return lead + " " + f.money(info.lateCharge) + ".";
}

} // namespace

// Payments are compared in whole cents, and the stored amount is the rounded one. So 250.004, 0,
// 250.00 form one run of 2 at 250.00, dated at its first line; the zero line neither starts nor
// ends the run.
std::vector<TPaymentRun> paymentRuns(const TTransactionsList& lines) {
    std::vector<TPaymentRun> runs;
    for (const TTransactionClass& t : lines) {
        const long double cents = std::round(t.payment * 100);
        if (cents == 0)
            continue;
        if (!runs.empty() && std::round(runs.back().amount * 100) == cents) {
            ++runs.back().count;
            continue;
        }
        runs.push_back({1, cents / 100, t.date});
    }
    return runs;
}

std::string longDateText(double serial) {
    static const char* const kMonths[] = {"January", "February", "March",     "April",
                                          "May",     "June",     "July",      "August",
                                          "September", "October", "November", "December"};
    // kMonths is indexed by month - 1, so the month must be 1 to 12.
    const CivilDate c = civilFromSerial(serial);
    return std::string(kMonths[c.month - 1]) + " " + std::to_string(c.day) + " " +
           std::to_string(c.year);
}

bool premiumNeedsInsuranceKind(const TfrmAprInfoTransferClass& info) {
    // True when a premium is typed but no insurance kind is checked.
    return !trimmed(info.insurance).empty() && !info.insuranceLife &&
           !info.insuranceDisability && !info.insuranceBoth;
}

TAprDisclosureTexts disclosureTexts(const TfrmAprInfoTransferClass& info,
                                    const TAprDetailRecord& figures,
                                    const std::vector<TPaymentRun>& runs,
                                    const TAprDetailFormat& f, double today) {
    TAprDisclosureTexts t;
    t.date = "Date: " + longDateText(today);
    t.creditor = trimmed(info.creditor);
    t.loanOfficer = trimmed(info.loanOfficer);
    addLine(t.creditorLines, info.crAddress1);
    addLine(t.creditorLines, info.crAddress2);
    addLine(t.creditorLines, joined({info.crCity, info.crState, info.crZip}));
    addLine(t.creditorLines, info.crCountry);
    addLine(t.creditorLines, phoneLine(info.crPhone1, info.crPhone2, info.crExt));

    // The whole trimmed middle name followed by a period, or nothing when it is blank.
    const std::string initial = trimmed(info.midName).empty() ? "" : trimmed(info.midName) + ".";
    t.accountName = joined({info.firstName, initial, info.lastName});
    addLine(t.borrowerLines, info.business);
    addLine(t.borrowerLines, info.address1);
    addLine(t.borrowerLines, info.address2);
    addLine(t.borrowerLines, joined({info.city, info.state, info.zip}));
    addLine(t.borrowerLines, info.country);
    addLine(t.borrowerLines, phoneLine(info.phone1, info.phone2, info.ext));

    // The APR is disclosed to three decimals, from its single-precision value.
    t.apr = f.percent(static_cast<float>(figures.disclosedRate), 3);
    t.financeCharge = f.money(figures.totalFinanceCharge);
    t.amountFinanced = f.money(figures.netAmountFinanced);
    t.totalOfPayments = f.money(figures.totalOfPayments);
    // The prepaid finance charge is the loan amount less the amount financed.
    t.prepaidFinanceCharge = f.money(figures.amountOfLoan - figures.netAmountFinanced);
    for (const TPaymentRun& r : runs)
        t.schedule.push_back({std::to_string(r.count), f.money(r.amount), f.date(r.firstDate)});

    t.lateCharge = lateChargeText(info, f);
    t.filingFees = info.fillingFees > 0 ? "Filing fees " + f.money(info.fillingFees) + "."
                                        : std::string("Filing fees ") + kBlankAmountLine;
    t.nonFilingInsurance = info.nonFillingInsurance > 0
                               ? "Non-filing insurance " + f.money(info.nonFillingInsurance) + "."
                               : std::string("Non-filing insurance ") + kBlankAmountLine;
    t.securityShown = info.securityGoodsPurchased || info.securityOther;
    // The other asset's text is shown only when its flag is set and the text is present; otherwise
    // a blank line is shown.
    t.securityOther = info.securityOther && !trimmed(info.security).empty()
                          ? trimmed(info.security)
                          : std::string(kBlankTextLine);
    const std::string premium = trimmed(info.insurance);
    // The premium text goes beside every checked kind, and more than one kind may be set.
    t.premiumLife = info.insuranceLife ? premium : "";
    t.premiumDisability = info.insuranceDisability ? premium : "";
    t.premiumBoth = info.insuranceBoth ? premium : "";
    // Without a creditor name, both insurance sentences say "the creditor".
    const std::string creditor = t.creditor.empty() ? "the creditor" : t.creditor;
    t.propertyInsurance =
        "You may obtain property insurance from anyone you want that is acceptable to " +
        creditor + ".";
    // A missing premium leaves a blank amount line.
    t.insurancePremium = "If you get the insurance from " + creditor + ", you will pay " +
                         (premium.empty() ? std::string(kBlankAmountLine) : premium + ".");
    return t;
}

TAprDisclosureTexts disclosureTextsOf(const TCash_Buffer& doc,
                                      const TfrmAprInfoTransferClass& info,
                                      const TAprDetailFormat& format) {
    return disclosureTexts(info, aprDetailOf(doc), paymentRuns(doc.transactions()), format,
                           doc.today());
}
