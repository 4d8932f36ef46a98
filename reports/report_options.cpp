/*
 * Maps each schedule font to the document font it takes, fills and translates the user event
 * names, and tests dates against the report range.
 */
#include "report_options.h"

#include "report_language.h"

#include <cmath>

ReportFontType documentFontOf(TScheduleFontKind k) {
    switch (k) {
    case TScheduleFontKind::Header:
        return ReportFontType::Header;
    case TScheduleFontKind::Label:
        return ReportFontType::Label;
    case TScheduleFontKind::Titles:
        return ReportFontType::Titles;
    case TScheduleFontKind::Body:
        return ReportFontType::Body;
    case TScheduleFontKind::Totals:
        return ReportFontType::Totals;
    case TScheduleFontKind::Footer:
        return ReportFontType::Footer;
    }
    // Reached only by a value outside the enum, which gets the body font.
    return ReportFontType::Body;
}

std::string TEventNames::nameOf(int eventType) const {
    // The factory names are in the catalogue; a name of the user's own passes unchanged.
    return reportText(TMasks::eventName(eventType, loanPayment, depositWithdrawal, "").c_str());
}

TEventNames TEventNames::withFallback(const TMasks::UserNames& loanPayment,
                                      const TMasks::UserNames& depositWithdrawal) {
    TEventNames names;
    // Each slot takes the document's name only when it is not empty, and keeps the factory name
    // otherwise.
    for (std::size_t i = 0; i < names.loanPayment.size(); ++i) {
        if (!loanPayment[i].empty())
            names.loanPayment[i] = loanPayment[i];
        if (!depositWithdrawal[i].empty())
            names.depositWithdrawal[i] = depositWithdrawal[i];
    }
    return names;
}

bool TReportOptions::inRange(double date) const {
    if (!reportRange)
        return true;
    // Flooring drops the time of day on all three values: with a range from 10.9 to 12.1, date
    // 12.5 is day 12 and lies inside.
    const double day = std::floor(date);
    return day >= std::floor(reportStartDate) && day <= std::floor(reportEndDate);
}
