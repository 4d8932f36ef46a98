// The compute entry: settings in, schedule by method, results and rounding message out.
#include "cash_compute.h"
#include "cash_schedule.h"

#include "existing_fixed.h"

#include <cmath>
#include <iomanip>
#include <sstream>

// Picks the schedule class for a compute method. Normal, USRule and Canadian get their own
// classes; every other method falls to the default branch and gets the Rule of 78 schedule.
std::unique_ptr<TCash_Schedule_Base> createSchedule(ComputeMethod method) {
    switch (method) {
    case ComputeMethod::Normal:
        return std::make_unique<TCash_Schedule_Normal>();
    case ComputeMethod::USRule:
        return std::make_unique<TCash_Schedule_USRule>();
    case ComputeMethod::Canadian:
        return std::make_unique<TCash_Schedule_Canadian>();
    default:
        return std::make_unique<TCash_Schedule_Rule78>();
    }
}

// Same as the overload below, but into a fresh results record, so no storage from an earlier
// calculation is reused.
TComputeResults computeCashFlow(TCashInputsList& inputs, const TComputeSettings& s) {
    TComputeResults out;
    computeCashFlow(inputs, s, out);
    return out;
}

// A cash flow with existing-fixed inputs goes wholly to computeExistingFixed, and its results
// replace `out`. Otherwise the schedule for the method runs.
void computeCashFlow(TCashInputsList& inputs, const TComputeSettings& s, TComputeResults& out) {
    if (hasExistingFixed(inputs)) {
        out = computeExistingFixed(inputs, s);
        return;
    }
    std::unique_ptr<TCash_Schedule_Base> schedule = createSchedule(s.computeMethod);
    // The line buffer of the last results is lent to the schedule, which clears it.
    // takeTransactions hands it back below, so one allocation serves every calculation.
    schedule->reuseLineStorage(std::move(out.lines));
    TScheduleSettings& ss = schedule->settings;
    ss.computeMethod = s.computeMethod;
    // Points arrive in percent and the schedule wants a fraction: 1.5 becomes 0.015.
    ss.pointsFraction = s.pointsPercent / 100;
    ss.prepaidDays = s.prepaidDays;
    ss.oddDaysPaid = s.oddDaysPaid;
    ss.shortPeriodPaid = s.shortPeriodPaid;
    ss.otherCharges = s.otherCharges;
    ss.balanceSearchByDate = s.balanceSearchByDate;
    ss.roundingOption = s.roundingOption;
    const int daysInYear = daysInYearFromIndex(s.yearLength);
    // Only the Canadian method reads its basis and odd-days rule; other methods keep the
    // schedule's defaults.
    if (s.computeMethod == ComputeMethod::Canadian) {
        ss.canadianBasis = s.canadianBasis;
        ss.canadianOddDays = s.canadianOddDays;
    }
    // Simple interest is chosen only by ExactSimple compounding. A Canadian schedule is set up
    // with its basis in place of the document's compounding. With fewer than two inputs, setup
    // returns early and compute then does nothing.
    schedule->setup(&inputs, s.rateUnknown, s.compounding == Frequency::ExactSimple, daysInYear,
                    s.computeMethod == ComputeMethod::Canadian ? s.canadianBasis : s.compounding,
                    s.nominalRatePercent / 100);
    schedule->settings.daysInYear = daysInYear;
    schedule->compute();

    // Copies only the TScheduleResults part of `out`; the lines and the message are filled
    // separately below.
    static_cast<TScheduleResults&>(out) = schedule->results();
    out.lines = schedule->takeTransactions();
    out.roundingMessage =
        roundingMessage(s.roundingOption, out.residual, s.thousandsSeparator, s.decimalSeparator);
}

std::string formatRoundingNumber(long double value, char thousandsSeparator,
                                 char decimalSeparator) {
    // Formats the magnitude and adds the sign by hand. A negative value that rounds to 0.000
    // therefore prints without a minus sign.
    std::ostringstream plain;
    plain << std::fixed << std::setprecision(3) << static_cast<double>(std::fabs(value));
    const std::string digits = plain.str();
    const std::size_t point = digits.find('.');
    std::string grouped;
    const std::string whole = digits.substr(0, point);
    // A separator goes before each digit that has a multiple of three digits after it: "1234567"
    // becomes "1,234,567".
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += thousandsSeparator;
        grouped += whole[i];
    }
    std::string text = (value < 0 && digits != "0.000" ? "-" : "") + grouped + decimalSeparator +
                       digits.substr(point + 1);
    // Pads on the left to 16 characters; a longer text is left as it is.
    if (text.size() < 16)
        text.insert(0, 16 - text.size(), ' ');
    return text;
}

std::string roundingMessage(RoundingOption option, long double residual, char thousandsSeparator,
                            char decimalSeparator) {
    // A residual within half a cent either way counts as no open balance and gives no message.
    if (option == RoundingOption::OpenBalance) {
        if (std::fabs(residual) <= 0.005L)
            return {};
        return "An open balance of " +
               formatRoundingNumber(residual, thousandsSeparator, decimalSeparator) +
               " still remains.";
    }
    // Under Ignore, a residual within ±0.005 gives no message. Options other than OpenBalance and
    // Ignore never produce one.
    if (option == RoundingOption::Ignore) {
        const std::string number =
            formatRoundingNumber(std::fabs(residual), thousandsSeparator, decimalSeparator);
        // "Ignore" moves the last interest against the residual: a balance left over
        // (positive) lowers it, an overpayment (negative) raises it.
        if (residual < -0.005L)
            return "Last interest amount increased by " + number + " due to rounding";
        if (residual > 0.005L)
            return "Last interest amount decreased by " + number + " due to rounding";
    }
    return {};
}
