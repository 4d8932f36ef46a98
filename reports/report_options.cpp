#include "report_options.h"

#include <cmath>

std::string TEventNames::nameOf(int eventType) const {
    return TMasks::eventName(eventType, loanPayment, depositWithdrawal, "");
}

bool TReportOptions::inRange(double date) const {
    if (!reportRange)
        return true;
    const double day = std::floor(date);
    return day >= std::floor(reportStartDate) && day <= std::floor(reportEndDate);
}
