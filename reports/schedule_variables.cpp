#include "schedule_variables.h"

#include "calc_date_math_ex.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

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
    {"Balance Due", "Balance Due"},
    {"Grand", "Grand Total"},
    {"CASH FLOW DATA", "CASH FLOW DATA"},
    {"Event", "Event"},
    {"End Date", "End Date"},
    {"Amount", "Amount"},
    {"Number", "Number"},
    {"Date1", "Date"},
    {"Period", "Period"},
    {"Prepared By1", ""},
    {"Prepared For1", ""},
    {"Annual", "ANNUAL"},
    {"Percentage", "PERCENTAGE"},
    {"Rate", "RATE"},
    {"Cost of your credit", "The cost of your credit"},
    {"As yearly Rate", "as a yearly rate."},
    {"Finance", "FINANCE"},
    {"Charges", "CHARGE"},
    {"TheDollarAmt", "The dollar amount"},
    {"CreditCost", "the credit will cost"},
    {"You", "you."},
    {"Financed", "Financed"},
    {"CreditAmt", "The amount of credit"},
    {"Provided", "provided to you or on"},
    {"behalf", "your behalf."},
    {"DateOfPmt", "Total of"},
    {"Payments", "Payments"},
    {"AmountYouWill", "The amount you will"},
    {"PaidAfterYou", "have paid after you"},
    {"allPmts", "have made all payments"},
    {"asScheduled", "as scheduled."},
};

} // namespace

std::string TScheduleVariables::dateAndTime(double now, bool date, bool time) {
    if (!date || now <= 0)
        return {};
    const CivilDate d = civilFromSerial(std::floor(now));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
    std::string text = buf;
    if (time) {
        const long seconds = std::lround((now - std::floor(now)) * 86400.0) % 86400;
        const long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
        const long h12 = h % 12 == 0 ? 12 : h % 12;
        std::snprintf(buf, sizeof buf, " %02ld:%02ld:%02ld %s", h12, m, s, h < 12 ? "AM" : "PM");
        text += buf;
    }
    return text;
}

std::string TScheduleVariables::rateValue(double percent) const {
    return m_data.masks.formatNumber(percent, 4) + "%";
}

std::string TScheduleVariables::money(double amount) const {
    return m_data.masks.formatAmount(amount);
}

std::string TScheduleVariables::eventName(const TReportRowClass& row) const {
    return m_data.model->input().eventNames.nameOf(row.eventType);
}

std::string TScheduleVariables::value(std::string_view name) const {
    const TAmortScheduleReportClass& m = *m_data.model;
    const TReportOptions& o = m_data.options();
    if (name.size() == 5 && sameText(name.substr(0, 4), "Type") && name[4] >= '1' &&
        name[4] <= '6')
        return m.typeCaption(name[4] - '0');
    using Getter = std::function<std::string()>;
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
         [&] { return dateAndTime(m_data.now, o.displayDate, o.displayTime); }},
        {"Schedule", [&] { return m.input().label; }},
        {"AMORTIZATION SCHEDULE", [&] { return m.title(); }},
        {"Compounding", [&] { return m.periodCaption(); }},
        {"Nominal Annual Rate", [&] { return m.nominalRateCaption(); }},
        {"Effective Annual Rate", [&] { return m.effectiveRateCaption(); }},
        {"Periodic Rate", [&] { return m.periodicRateCaption(); }},
        {"Daily Rate", [&] { return m.dailyRateCaption(); }},
        {"Compounding Value",
         [&] { return std::string(frequencyName(m_data.compounding)); }},
        {"Nominal Annual Rate Value", [&] { return rateValue(m_data.nominalRate); }},
        {"Effective Annual Rate Value", [&] { return rateValue(m_data.effectiveRate); }},
        {"Periodic Rate Value", [&] { return rateValue(m_data.periodicRate); }},
        {"Daily Rate Value", [&] { return rateValue(m_data.dailyRate); }},
        {"roundingMsg", [&] { return m_data.roundingMessage; }},
        {"APR", [&] { return m_data.masks.formatNumber(m_data.apr, 3) + " %"; }},
        {"FinanceCharge", [&] { return money(m_data.totalInterest); }},
        {"AmountFinanced", [&] { return money(m_data.totalPrincipal); }},
        {"DateOfPayments", [&] { return money(m_data.totalPayments); }},
        {"NewPage", [&] { return std::string(o.amortPageBreak ? "1" : "0"); }},
    };
    for (const auto& [key, get] : computed)
        if (sameText(name, key))
            return get();
    for (const auto& [key, text] : kCaptions)
        if (sameText(name, key))
            return text;
    return {};
}
