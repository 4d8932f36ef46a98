// Lender conventions: how a schedule rounds its interest, a solved payment and its
// balance, and in which currency unit. The default is the convention most published
// schedules follow (interest half away from zero on every line, the payment to the
// nearest cent, the balance rounded on every line, amounts in cents); every rounding
// of interest, payments and balances in a schedule goes through here.
//
// Up and Down round the magnitude (away from and towards zero); half to even rounds a
// tie to the even last digit. Like roundTo, every mode first brings the value to six
// decimals, so binary noise (400.00499999... for 400.005) never decides a tie or a step.
// Full precision carries every figure unrounded, the solved payment included: the
// interest and payment choices and the unit then only shape what is shown.
#pragma once

#include "equations.h"

#include <cstdint>
#include <optional>
#include <string_view>

enum class InterestRounding : std::uint8_t { HalfAwayFromZero = 0, HalfEven = 1, Up = 2, Down = 3 };
enum class PaymentRounding : std::uint8_t { Nearest = 0, Up = 1, Down = 2 };
enum class BalanceTracking : std::uint8_t { RoundedEachLine = 0, FullPrecision = 1 };
enum class CurrencyUnit : std::uint8_t { Cents = 0, WholeUnits = 1 };

// The rounding of a decimal step.
enum class RoundMode : std::uint8_t { HalfAwayFromZero, HalfEven, Up, Down };

// x rounded to `decimals` (0 to 6) decimals in `mode`, after bringing it to six decimals.
long double roundToMode(int decimals, long double x, RoundMode mode);

struct TRoundingConvention {
    InterestRounding interest = InterestRounding::HalfAwayFromZero;
    PaymentRounding payment = PaymentRounding::Nearest;
    BalanceTracking balance = BalanceTracking::RoundedEachLine;
    CurrencyUnit unit = CurrencyUnit::Cents;

    bool operator==(const TRoundingConvention&) const = default;
    bool isDefault() const { return *this == TRoundingConvention{}; }
    bool fullPrecision() const { return balance == BalanceTracking::FullPrecision; }
    // Decimals of the currency unit: 2 for cents, 0 for whole units.
    int decimals() const { return unit == CurrencyUnit::Cents ? 2 : 0; }

    // The interest of a line.
    long double roundInterest(long double x) const {
        return isDefault() ? roundCents(x) : roundInterestAs(x);
    }
    // A solved payment.
    long double roundPayment(long double x) const {
        return isDefault() ? roundCents(x) : roundPaymentAs(x);
    }
    // Any other amount of a line (an advance, an entered payment, a solved loan): the
    // nearest unit.
    long double roundAmount(long double x) const {
        return isDefault() ? roundCents(x) : roundAmountAs(x);
    }

private:
    // The same under a convention other than the default (the default stays inline, on
    // the path every line of a schedule takes).
    long double roundInterestAs(long double x) const;
    long double roundPaymentAs(long double x) const;
    long double roundAmountAs(long double x) const;
};

// File codes and the texts the windows show, one table per setting. A code not in the
// table reads as nothing.
std::string_view interestRoundingCode(InterestRounding r);
std::string_view paymentRoundingCode(PaymentRounding r);
std::string_view balanceTrackingCode(BalanceTracking b);
std::string_view currencyUnitCode(CurrencyUnit u);
std::optional<InterestRounding> interestRoundingFromCode(std::string_view code);
std::optional<PaymentRounding> paymentRoundingFromCode(std::string_view code);
std::optional<BalanceTracking> balanceTrackingFromCode(std::string_view code);
std::optional<CurrencyUnit> currencyUnitFromCode(std::string_view code);

std::string_view interestRoundingName(InterestRounding r);
std::string_view paymentRoundingName(PaymentRounding r);
std::string_view balanceTrackingName(BalanceTracking b);
std::string_view currencyUnitName(CurrencyUnit u);
