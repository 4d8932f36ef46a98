#include "convention_texts.h"

#include "masks.h"

#include <array>

namespace convention_texts {

namespace {

// %1 the value before, %2 the value rounded.
constexpr const char* kBecomesText = N_("%1 becomes %2");

std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    const auto at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}

struct Example {
    std::string_view name; // the engine's name of the choice
    long double before;
    int beforeDecimals;
    long double after;
    int afterDecimals;
};

// "Name (before becomes after)", the numbers in the user's format.
template <std::size_t N>
std::vector<std::string> choices(const std::array<Example, N>& examples, const RegionalSettings& rs,
                                 TTextTranslation translate) {
    const TMasks masks(rs);
    std::vector<std::string> out;
    for (const Example& e : examples) {
        const std::string becomes = replaced(
            replaced(translate(kBecomesText), "%1", masks.formatNumber(e.before, e.beforeDecimals)),
            "%2", masks.formatNumber(e.after, e.afterDecimals));
        out.push_back(translate(std::string(e.name).c_str()) + " (" + becomes + ")");
    }
    return out;
}

} // namespace

// The examples are the worked figures of the conventions: month 1 of 100,001.25 at
// 4.80 % (interest 400.005, payment 524.6719), and ¥30,000,000 at 1 % (payment 96,491.86).
std::vector<std::string> interestChoices(const RegionalSettings& rs, TTextTranslation translate) {
    const std::array<Example, 4> examples = {{
        {interestRoundingName(InterestRounding::HalfAwayFromZero), 400.005L, 3, 400.01L, 2},
        {interestRoundingName(InterestRounding::HalfEven), 400.005L, 3, 400.00L, 2},
        {interestRoundingName(InterestRounding::Up), 400.001L, 3, 400.01L, 2},
        {interestRoundingName(InterestRounding::Down), 400.009L, 3, 400.00L, 2},
    }};
    return choices(examples, rs, translate);
}

std::vector<std::string> paymentChoices(const RegionalSettings& rs, TTextTranslation translate) {
    const std::array<Example, 3> examples = {{
        {paymentRoundingName(PaymentRounding::Nearest), 524.6719L, 4, 524.67L, 2},
        {paymentRoundingName(PaymentRounding::Up), 524.6719L, 4, 524.68L, 2},
        {paymentRoundingName(PaymentRounding::Down), 524.6789L, 4, 524.67L, 2},
    }};
    return choices(examples, rs, translate);
}

std::vector<std::string> balanceChoices(const RegionalSettings& rs, TTextTranslation translate) {
    const TMasks masks(rs);
    // %1 the balance carried unrounded, %2 the balance as shown.
    const std::string full = replaced(
        replaced(translate(N_("%1 carried, %2 shown")), "%1", masks.formatNumber(857057.1318L, 4)),
        "%2", masks.formatNumber(857057.13L, 2));
    // %1 a balance rounded on its line.
    const std::string each =
        replaced(translate(N_("%1 on every line")), "%1", masks.formatNumber(857055.02L, 2));
    const auto name = [translate](BalanceTracking b) {
        return translate(std::string(balanceTrackingName(b)).c_str());
    };
    return {name(BalanceTracking::RoundedEachLine) + " (" + each + ")",
            name(BalanceTracking::FullPrecision) + " (" + full + ")"};
}

std::vector<std::string> unitChoices(const RegionalSettings& rs, TTextTranslation translate) {
    const std::array<Example, 2> examples = {{
        {currencyUnitName(CurrencyUnit::Cents), 96491.856L, 3, 96491.86L, 2},
        {currencyUnitName(CurrencyUnit::WholeUnits), 96491.856L, 3, 96492.0L, 0},
    }};
    return choices(examples, rs, translate);
}

std::string description(const TRoundingConvention& c, TTextTranslation translate) {
    static constexpr std::array<const char*, 4> interest = {
        nullptr, N_("Interest rounded half to even"), N_("Interest rounded up"),
        N_("Interest rounded down")};
    static constexpr std::array<const char*, 3> payment = {nullptr, N_("Payment rounded up"),
                                                           N_("Payment rounded down")};
    std::vector<const char*> parts;
    if (const auto i = static_cast<std::size_t>(c.interest); i < interest.size() && interest[i])
        parts.push_back(interest[i]);
    if (const auto p = static_cast<std::size_t>(c.payment); p < payment.size() && payment[p])
        parts.push_back(payment[p]);
    if (c.fullPrecision())
        parts.push_back(balanceTrackingName(c.balance).data());
    if (c.unit == CurrencyUnit::WholeUnits)
        parts.push_back(currencyUnitName(c.unit).data());
    std::string out;
    for (const char* part : parts)
        out += (out.empty() ? "" : ", ") + translate(part);
    return out;
}

} // namespace convention_texts
