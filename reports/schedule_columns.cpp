#include "schedule_columns.h"

#include "report_language.h"

std::vector<TScheduleColumn> scheduleColumns(const TAmortScheduleReportClass& m) {
    using Kind = TScheduleColumn::Kind;
    std::vector<TScheduleColumn> cols;
    // The total labels ride in the number column and reach over the date column.
    cols.push_back({Kind::Number, reportText(N_("No.")), "", "dAmortNo", "dQtrNo", "dYrNo", "dGrandNo"});
    cols.push_back({Kind::Date, reportText(N_("Date")), "", "dAmortDate", "", "", ""});
    for (int k = 1; k <= 6; ++k) {
        if (!m.typeColumnVisible(k))
            continue;
        const std::string n = std::to_string(k);
        cols.push_back({Kind::Type, m.typeCaption(k), "", "dType" + n, "dType" + n + "Qtr",
                        "dType" + n + "Yr", "dType" + n + "Grand"});
    }
    if (m.usRuleColumnsVisible()) {
        // The period lines of these layouts hold the period's interest accrued and
        // principal paid in dinterest../dPrincipal.., so they print under "Interest
        // Accrued" and "Principal Paid"; the two balance columns take dIntAcc../dPrinPaid..
        // and only with "TotalsOnly".
        const bool totalsOnly = m.input().options.totalsOnly;
        const auto& ia = m.intAccCaption();
        const auto& ip = m.intPaidCaption();
        const auto& pp = m.prnPaidCaption();
        cols.push_back({Kind::Amount, ia.first, ia.second, "dIntAcc", "dinterestQtr",
                        "dinterestYr", "dIntAccGrand"});
        cols.push_back({Kind::Amount, ip.first, ip.second, "dIntPaid", "dIntPaidQtr",
                        "dIntPaidYr", "dIntPaidGrand"});
        cols.push_back({Kind::Amount, pp.first, pp.second, "dPrincPaid", "dPrincipalQtr",
                        "dPrincipalYr", "dPrnPaidGrand"});
        cols.push_back({Kind::Amount, m.interestCaption(), "", "dinterest",
                        totalsOnly ? "dIntAccQtr" : "", totalsOnly ? "dIntAccYr" : "",
                        "dinterestGrand"});
        cols.push_back({Kind::Amount, m.principalCaption(), "", "dPrincipal",
                        totalsOnly ? "dPrinPaidQtr" : "", totalsOnly ? "dPrinPaidYr" : "",
                        "dPrincipalGrand"});
    } else {
        cols.push_back({Kind::Amount, m.interestCaption(), "", "dinterest", "dinterestQtr",
                        "dinterestYr", "dinterestGrand"});
        cols.push_back({Kind::Amount, m.principalCaption(), "", "dPrincipal", "dPrincipalQtr",
                        "dPrincipalYr", "dPrincipalGrand"});
    }
    cols.push_back({Kind::Amount, m.balanceCaption(), "", "dTotal", "dTotalQtr", "dTotalYr", ""});
    return cols;
}
