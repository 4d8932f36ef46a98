// Lender conventions: the rounding modes and the code tables of each setting.
#include "rounding_convention.h"

#include "text_marker.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::array<std::int64_t, 7> kDecimalScale = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Rounds a count of millionths to units of 10^-decimals in `mode` (magnitudes only).
std::int64_t roundMicros(std::int64_t micros, int decimals, RoundMode mode) {
    const std::int64_t q = kDecimalScale[static_cast<std::size_t>(6 - decimals)];
    std::int64_t units = micros / q;
    const std::int64_t rest = micros % q;
    switch (mode) {
    case RoundMode::HalfAwayFromZero:
        units += rest * 2 >= q ? 1 : 0;
        break;
    case RoundMode::HalfEven:
        units += rest * 2 > q || (rest * 2 == q && units % 2 != 0) ? 1 : 0;
        break;
    case RoundMode::Up:
        units += rest != 0 ? 1 : 0;
        break;
    case RoundMode::Down:
        break;
    }
    return units;
}

template <class E, std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& table, E e) {
    const auto c = static_cast<std::size_t>(e);
    return c < N ? table[c] : std::string_view{};
}

template <class E, std::size_t N>
std::optional<E> find(const std::array<std::string_view, N>& table, std::string_view code) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == code)
            return static_cast<E>(i);
    return std::nullopt;
}

constexpr std::array<std::string_view, 4> kInterestCodes = {"half-away", "half-even", "up", "down"};
constexpr std::array<std::string_view, 3> kPaymentCodes = {"nearest", "up", "down"};
constexpr std::array<std::string_view, 2> kBalanceCodes = {"each-line", "full-precision"};
constexpr std::array<std::string_view, 2> kUnitCodes = {"cents", "whole-units"};

constexpr std::array<std::string_view, 4> kInterestNames = {
    N_("Half away from zero"), N_("Half to even"), N_("Round up"), N_("Round down")};
constexpr std::array<std::string_view, 3> kPaymentNames = {N_("Nearest"), N_("Round up"),
                                                           N_("Round down")};
constexpr std::array<std::string_view, 2> kBalanceNames = {N_("Rounded each line"),
                                                           N_("Full precision")};
constexpr std::array<std::string_view, 2> kUnitNames = {N_("Cents"), N_("Whole units")};

RoundMode modeOf(InterestRounding r) {
    switch (r) {
    case InterestRounding::HalfEven:
        return RoundMode::HalfEven;
    case InterestRounding::Up:
        return RoundMode::Up;
    case InterestRounding::Down:
        return RoundMode::Down;
    case InterestRounding::HalfAwayFromZero:
        break;
    }
    return RoundMode::HalfAwayFromZero;
}

RoundMode modeOf(PaymentRounding r) {
    switch (r) {
    case PaymentRounding::Up:
        return RoundMode::Up;
    case PaymentRounding::Down:
        return RoundMode::Down;
    case PaymentRounding::Nearest:
        break;
    }
    return RoundMode::HalfAwayFromZero;
}

} // namespace

long double roundToMode(int decimals, long double x, RoundMode mode) {
    if (!std::isfinite(x))
        return x;
    const int d = decimals < 0 ? 0 : (decimals > 6 ? 6 : decimals);
    const long double magnitude = std::fabs(x);
    long double rounded;
    if (magnitude >= 0x1p43L) {
        // Millionths of the whole would overflow 64 bits: round the fraction alone.
        const long double whole = std::floor(magnitude);
        rounded = whole + roundToMode(d, magnitude - whole, mode);
    } else {
        // roundTo(6) is the first decimal step of every mode; below 2^43 its millionths
        // are recovered exactly.
        const auto micros = static_cast<std::int64_t>(std::llround(roundTo(6, magnitude) * 1e6L));
        rounded = static_cast<long double>(roundMicros(micros, d, mode)) /
                  static_cast<long double>(kDecimalScale[static_cast<std::size_t>(d)]);
    }
    return x < 0 ? -rounded : rounded;
}

long double TRoundingConvention::roundInterestAs(long double x) const {
    return fullPrecision() ? x : roundToMode(decimals(), x, modeOf(interest));
}

long double TRoundingConvention::roundPaymentAs(long double x) const {
    return fullPrecision() ? x : roundToMode(decimals(), x, modeOf(payment));
}

long double TRoundingConvention::roundAmountAs(long double x) const {
    return fullPrecision() ? x : roundTo(decimals(), x);
}

std::string_view interestRoundingCode(InterestRounding r) {
    return pick(kInterestCodes, r);
}
std::string_view paymentRoundingCode(PaymentRounding r) {
    return pick(kPaymentCodes, r);
}
std::string_view balanceTrackingCode(BalanceTracking b) {
    return pick(kBalanceCodes, b);
}
std::string_view currencyUnitCode(CurrencyUnit u) {
    return pick(kUnitCodes, u);
}
std::optional<InterestRounding> interestRoundingFromCode(std::string_view code) {
    return find<InterestRounding>(kInterestCodes, code);
}
std::optional<PaymentRounding> paymentRoundingFromCode(std::string_view code) {
    return find<PaymentRounding>(kPaymentCodes, code);
}
std::optional<BalanceTracking> balanceTrackingFromCode(std::string_view code) {
    return find<BalanceTracking>(kBalanceCodes, code);
}
std::optional<CurrencyUnit> currencyUnitFromCode(std::string_view code) {
    return find<CurrencyUnit>(kUnitCodes, code);
}
std::string_view interestRoundingName(InterestRounding r) {
    return pick(kInterestNames, r);
}
std::string_view paymentRoundingName(PaymentRounding r) {
    return pick(kPaymentNames, r);
}
std::string_view balanceTrackingName(BalanceTracking b) {
    return pick(kBalanceNames, b);
}
std::string_view currencyUnitName(CurrencyUnit u) {
    return pick(kUnitNames, u);
}
