/*
 * Turns the named report variables the printed schedule asks for into text. value first catches
 * "Type1".."Type6" as the model's event-column captions, then searches values computed from the
 * built model and the report data, then the fixed captions passed through reportText, comparing
 * names case-insensitively. dateAndTime formats the run's clock value, and rateValue and money
 * apply the masks' number and amount formats. The data's model must be set before value or
 * eventName runs, since both dereference it.
 */
#include "schedule_variables.h"

#include "calc_date_math_ex.h"
#include "report_language.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

// Unequal lengths exit early; bytes are folded with ASCII tolower one at a time, so only ASCII
// letters ignore case.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Fixed captions of the page and of the APR box.
constexpr std::pair<const char*, const char*> kCaptions[] = {
    {"Balance Due", N_("Balance Due")},
    {"Grand", N_("Grand Total")},
    {"CASH FLOW DATA", N_("CASH FLOW DATA")},
    {"Event", N_("Event")},
    {"End Date", N_("End Date")},
    {"Amount", N_("Amount")},
    {"Number", N_("Number")},
    {"Date1", N_("Date")},
    {"Period", N_("Period")},
    {"Prepared By1", ""},
    {"Prepared For1", ""},
    {"Annual", N_("ANNUAL")},
    {"Percentage", N_("PERCENTAGE")},
    {"Rate", N_("RATE")},
    {"Cost of your credit", N_("The cost of your credit")},
    {"As yearly Rate", N_("as a yearly rate.")},
    {"Finance", N_("FINANCE")},
    {"Charges", N_("CHARGE")},
    {"TheDollarAmt", N_("The dollar amount")},
    {"CreditCost", N_("the credit will cost")},
    {"You", N_("you.")},
    {"Financed", N_("Financed")},
    {"CreditAmt", N_("The amount of credit")},
    {"Provided", N_("provided to you or on")},
    {"behalf", N_("your behalf.")},
    {"DateOfPmt", N_("Total of")},
    {"Payments", N_("Payments")},
    {"AmountYouWill", N_("The amount you will")},
    {"PaidAfterYou", N_("have paid after you")},
    {"allPmts", N_("have made all payments")},
    {"asScheduled", N_("as scheduled.")},
};

} // namespace

std::string TScheduleVariables::dateAndTime(double now, bool date, bool time,
                                            const TMasks& masks) {
    // A zero clock value or a hidden date gives empty text, even when the time is asked for.
    if (!date || now <= 0)
        return {};
    // Flooring drops the time-of-day fraction, so the date mask sees only the whole day.
    std::string text = TMasks::formatDate(std::floor(now), masks.dateMask());
    if (time) {
        // A fraction of 0.75 gives 64800 seconds, which prints as 18:00:00, or 06:00:00 PM on a
        // twelve-hour clock. The modulo turns a fraction that rounds up to a whole day into
        // 00:00:00 rather than 24:00:00.
        const long seconds = std::lround((now - std::floor(now)) * 86400.0) % 86400;
        const long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
        char buf[32];
        // On a twelve-hour clock, hours 0 and 12 print as 12, so midnight reads 12:00:00 AM.
        if (masks.regional().twelveHourClock)
            std::snprintf(buf, sizeof buf, " %02ld:%02ld:%02ld %s", h % 12 == 0 ? 12 : h % 12, m,
                          s, h < 12 ? "AM" : "PM");
        else
            std::snprintf(buf, sizeof buf, " %02ld:%02ld:%02ld", h, m, s);
        text += buf;
    }
    return text;
}

std::string TScheduleVariables::rateValue(double percent) const {
    // With four decimals, 8.5 prints as "8.5000%". The APR entry below uses three decimals and a
    // space before the sign.
    return m_data.masks.formatNumber(percent, 4) + "%";
}

std::string TScheduleVariables::money(double amount) const {
    return m_data.masks.formatAmount(amount);
}

std::string TScheduleVariables::eventName(const TReportRowClass& row) const {
    // Names come from the model's copied input, so they match the names the built rows use.
    return m_data.model->input().eventNames.nameOf(row.eventType);
}

std::string TScheduleVariables::value(std::string_view name) const {
    const TAmortScheduleReportClass& m = *m_data.model;
    const TReportOptions& o = m_data.options();
    // Only the "Type" prefix ignores case, so "type3" selects column 3. Digits outside 1..6 fall
    // through and match nothing.
    if (name.size() == 5 && sameText(name.substr(0, 4), "Type") && name[4] >= '1' &&
        name[4] <= '6')
        return m.typeCaption(name[4] - '0');
    using Getter = std::function<std::string()>;
    // The table is rebuilt on every call. Its getters capture by reference, so only the matching
    // entry computes anything.
    const std::pair<const char*, Getter> computed[] = {
        {"IntAcc_A", [&] { return m.intAccCaption().first; }},
        {"IntAcc_B", [&] { return m.intAccCaption().second; }},
        {"IntPaid_a", [&] { return m.intPaidCaption().first; }},
        {"IntPaid_b", [&] { return m.intPaidCaption().second; }},
        {"PrnPaid_a", [&] { return m.prnPaidCaption().first; }},
        {"PrnPaid_b", [&] { return m.prnPaidCaption().second; }},
        {"Interest", [&] { return m.interestCaption(); }},
        {"Principal", [&] { return m.principalCaption(); }},
        {"Balance", [&] { return m.balanceCaption(); }},
        {"DateAndTime",
         [&] { return dateAndTime(m_data.now, o.displayDate, o.displayTime, m_data.masks); }},
        {"Schedule", [&] { return m.input().label; }},
        {"AMORTIZATION SCHEDULE", [&] { return m.title(); }},
        {"Compounding", [&] { return m.periodCaption(); }},
        {"Nominal Annual Rate", [&] { return m.nominalRateCaption(); }},
        {"Effective Annual Rate", [&] { return m.effectiveRateCaption(); }},
        {"Periodic Rate", [&] { return m.periodicRateCaption(); }},
        {"Daily Rate", [&] { return m.dailyRateCaption(); }},
        {"Compounding Value",
         [&] { return reportFrequencyName(m_data.compounding); }},
        {"Nominal Annual Rate Value", [&] { return rateValue(m_data.nominalRate); }},
        {"Effective Annual Rate Value", [&] { return rateValue(m_data.effectiveRate); }},
        {"Periodic Rate Value", [&] { return rateValue(m_data.periodicRate); }},
        {"Daily Rate Value", [&] { return rateValue(m_data.dailyRate); }},
        {"roundingMsg", [&] { return m_data.roundingMessage; }},
        {"APR",
         [&] { return m_data.masks.formatNumber(static_cast<double>(m_data.disclosure.apr), 3) + " %"; }},
        {"FinanceCharge", [&] { return money(m_data.disclosure.financeCharge); }},
        {"AmountFinanced", [&] { return money(m_data.disclosure.amountFinanced); }},
        {"DateOfPayments", [&] { return money(m_data.disclosure.totalOfPayments); }},
        {"NewPage", [&] { return std::string(o.amortPageBreak ? "1" : "0"); }},
    };
    // Computed names are searched before fixed captions, and the first match wins.
    for (const auto& [key, get] : computed)
        if (sameText(name, key))
            return get();
    // Fixed captions are looked up only after no computed name matched; entries with an empty text
    // give whatever reportText returns for "".
    for (const auto& [key, text] : kCaptions)
        if (sameText(name, key))
            return reportText(text);
    return {};
}
