/*
 * Maps the numeric codes of the shared enums to table values and display texts. Frequency lookups
 * index fixed 13-entry arrays by the enum's underlying code, and each name function indexes its
 * own array through pick. The event functions read one field of the eventTypeInfo record for a raw
 * event code. A code outside a table gives 0 or an empty text instead of an out-of-range read.
 */
#include "codes.h"

#include "event_types.h"
#include "text_marker.h"

#include <array>

namespace {
// Indexed by Frequency code: Monthly, code 6, gives 12 periods a year, while Continuous and
// Exact/Simple, the first and last codes, hold 0.
constexpr std::array<int, 13> kPeriodsPerYear = {0, 365, 52, 26, 24, 13, 12, 6, 4, 3, 2, 1, 0};
// Indexed like kPeriodsPerYear: Quarterly, code 8, gives 90 days, and a month counts 30.
constexpr std::array<int, 13> kDaysPerPeriod = {0, 1, 7, 14, 15, 28, 30, 60, 90, 120, 180, 360, 0};
constexpr std::array<std::string_view, 13> kFrequencyNames = {
    N_("Continuous"),    N_("Daily"),    N_("Weekly"),      N_("BiWeekly"),  N_("Twice Monthly"),
    N_("Every 4 Weeks"), N_("Monthly"),  N_("BiMonthly"),   N_("Quarterly"), N_("4-Month"),
    N_("Semiannually"),  N_("Annually"), N_("Exact/Simple")};

// N comes from the array type, so each name table gets its own bounds check without repeating its
// size.
template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& names, int c) {
    // A negative code, or one at or past N such as 9 for the nine special-series names, returns an
    // empty view.
    return c >= 0 && static_cast<std::size_t>(c) < N ? names[c] : std::string_view{};
}
} // namespace

int periodsPerYear(Frequency f) {
    const int c = code(f);
    // The literal 13 must match the array size, since frequencyFromCode can build a Frequency from
    // any int.
    return c >= 0 && c < 13 ? kPeriodsPerYear[c] : 0;
}

int daysPerPeriod(Frequency f) {
    const int c = code(f);
    return c >= 0 && c < 13 ? kDaysPerPeriod[c] : 0;
}

int daysInYearFromIndex(int yearLengthIndex) {
    switch (yearLengthIndex) {
    case 1:
        return 364;
    case 2:
        return 365;
    case 3:
        return 366;
    // Index 0 and every index outside 1-3 land here and count 360 days.
    default:
        return 360;
    }
}

std::string_view frequencyName(Frequency f) {
    return pick(kFrequencyNames, code(f));
}

std::string_view specialSeriesName(SpecialSeries s) {
    // Entry 0 is SpecialSeries::None, so a row with no special series shows an empty text.
    static constexpr std::array<std::string_view, 9> names = {"",
                                                              N_("Interest Only"),
                                                              N_("Fixed Principal (+Int.)"),
                                                              N_("Existing Fixed"),
                                                              N_("Principal First"),
                                                              N_("Amount Step"),
                                                              N_("Percent Step"),
                                                              N_("Skip Series"),
                                                              N_("Monthly Skip")};
    return pick(names, code(s));
}

std::string_view computeMethodName(ComputeMethod m) {
    static constexpr std::array<std::string_view, 4> names = {N_("Normal"), N_("U.S. Rule"),
                                                              N_("Canadian"), N_("Rule of 78")};
    return pick(names, code(m));
}

std::string_view roundingOptionName(RoundingOption r) {
    static constexpr std::array<std::string_view, 6> names = {
        N_("Last Payment"),  N_("First Loan"),   N_("Balloon"),
        N_("Specific Line"), N_("Open Balance"), N_("Ignore")};
    return pick(names, code(r));
}

std::string_view oddDaysPaidName(OddDaysPaid o) {
    static constexpr std::array<std::string_view, 4> names = {N_("None"), N_("With Origination"),
                                                              N_("With First"), N_("Amortized")};
    return pick(names, code(o));
}

std::string_view shortPeriodPaidName(ShortPeriodPaid s) {
    static constexpr std::array<std::string_view, 3> names = {N_("No Reduction"),
                                                              N_("Reduce First"), N_("Reduce All")};
    return pick(names, code(s));
}

std::string_view canadianOddDaysName(CanadianOddDays c) {
    static constexpr std::array<std::string_view, 2> names = {N_("Simple"), N_("Compounded")};
    return pick(names, code(c));
}

std::string_view defaultEventName(EventType t) {
    return eventTypeInfo(t).factoryName;
}

// These three take the raw int code rather than EventType, so a code with no enumerator is passed
// straight to eventTypeInfo.
FlowKind flowKindOfEvent(int c) {
    return eventTypeInfo(c).flow;
}

int eventCategory(int c) {
    return eventTypeInfo(c).category;
}

bool isLoanFamily(int c) {
    return eventTypeInfo(c).loanFamily;
}
