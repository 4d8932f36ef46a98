#include "rounding_choice.h"

#include "buf_tamsel.h"
#include "masks.h"

namespace {

bool occurs(const TbufTamsel& doc, int type) {
    for (const TBufferInputClass& r : doc.rows().items)
        if (code(r.eventType) == type)
            return true;
    return false;
}

// The first of the three user names (slots first, first + 2, first + 4 of `names`) whose
// event type occurs among the rows, else the first.
std::string firstUsed(const TbufTamsel& doc, const TUserNames& names, std::size_t first,
                      const std::array<int, 3>& types) {
    for (std::size_t k = 0; k < 3; ++k)
        if (occurs(doc, types[k]))
            return names[first + 2 * k];
    return names[first];
}

} // namespace

TRoundingNames TRoundingChoice::namesFor(const TbufTamsel& doc) {
    const TBufferInputClass* first = doc.row(1);
    if (first == nullptr)
        return {};
    switch (eventCategory(code(first->eventType))) {
    case 1:
        return {"Loan", "Payment", "Payment"};
    case 2:
        return {"Deposit", "Withdrawal", "Withdrawal"};
    case 3: {
        const TUserNames& n = doc.userLoanPmtStrs();
        return {firstUsed(doc, n, 0, {12, 16, 17}), firstUsed(doc, n, 1, {13, 18, 19}), n[1]};
    }
    case 4: {
        const TUserNames& n = doc.userDepositWithdrawStrs();
        return {firstUsed(doc, n, 0, {14, 20, 21}), firstUsed(doc, n, 1, {15, 22, 23}), n[1]};
    }
    default:
        return {};
    }
}

int TRoundingChoice::choiceOfOption(RoundingOption option) {
    switch (option) {
    case RoundingOption::FirstLoan:
        return 1;
    case RoundingOption::Balloon:
        return 2;
    case RoundingOption::OpenBalance:
        return 3;
    case RoundingOption::Ignore:
        return 4;
    default:
        return 0;
    }
}

RoundingOption TRoundingChoice::optionOfChoice(int choice, RoundingOption current) {
    static constexpr std::array<RoundingOption, kChoiceCount> options = {
        RoundingOption::LastPayment, RoundingOption::FirstLoan, RoundingOption::Balloon,
        RoundingOption::OpenBalance, RoundingOption::Ignore};
    if (choice < 0 || choice >= kChoiceCount)
        return current;
    return options[static_cast<std::size_t>(choice)];
}

std::array<std::string, TRoundingChoice::kChoiceCount>
TRoundingChoice::captions(const TRoundingNames& names, TTextTranslation translate) {
    return {withValue(translate(N_("&Last %1")), names.repayment),
            withValue(translate(N_("&First %1")), names.advance),
            withValue(translate(N_("&Balloon (create an additional %1)")), names.balloon),
            translate(N_("&Open Balance")), translate(N_("&Ignore (add to last interest amount)"))};
}

std::string TRoundingChoice::message(long double residual, const RegionalSettings& regional,
                                     TTextTranslation translate) {
    if (residual > 0)
        return withValue(translate(N_("The last known rounding amount is %1")),
                         TMasks(regional).formatNumber(residual, 2, false));
    return translate(N_("The rounding amount is unknown. Click calculate."));
}
