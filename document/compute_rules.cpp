#include "compute_rules.h"

#include "event_types.h"

namespace ComputeRules {

namespace {

bool isSavingsType(EventType t) { return eventTypeInfo(t).savings(); }

bool isDailyOrContinuous(Frequency f) {
    return f == Frequency::Daily || f == Frequency::Continuous;
}

bool isExactOrContinuous(Frequency f) {
    return f == Frequency::ExactSimple || f == Frequency::Continuous;
}

bool anyRateChange(const TCash_Buffer& doc, bool (*test)(Frequency)) {
    for (const TBufferInputClass& r : doc.rows().items)
        if (r.isRateChange() && test(rateChangeCompounding(r)))
            return true;
    return false;
}

std::optional<std::string> rule78Refusal(const TCash_Buffer& doc) {
    int loans = 0;
    bool rateChange = false;
    bool series = false;
    for (const TBufferInputClass& r : doc.rows().items) {
        // An Unknown number of loans may well be more than one.
        if (isLoanFamily(code(r.eventType)))
            loans += r.numberIsUnknown() ? 2 : r.number;
        rateChange = rateChange || r.isRateChange();
        series = series || r.seriesKind > 0;
    }
    if (loans > 1 || rateChange || series)
        return std::string(kRule78Text);
    const TBufferInputClass* first = doc.row(1);
    if (first != nullptr && !isLoanFamily(code(first->eventType)))
        return std::string(kRule78FirstLineText);
    return std::nullopt;
}

} // namespace

Frequency rateChangeCompounding(const TBufferInputClass& row) {
    if (row.rateChangeCompounding >= 0 && row.rateChangeCompounding <= 12)
        return frequencyFromCode(row.rateChangeCompounding);
    return row.compounding;
}

std::optional<std::string> compoundingRefusal(ComputeMethod method, Frequency compounding) {
    if (method == ComputeMethod::USRule && isDailyOrContinuous(compounding))
        return std::string(kUSRuleText);
    if (method == ComputeMethod::Canadian && isExactOrContinuous(compounding))
        return std::string(kCanadianText);
    return std::nullopt;
}

std::optional<std::string> methodRefusal(const TCash_Buffer& doc, ComputeMethod method,
                                         Frequency compounding) {
    switch (method) {
    case ComputeMethod::Rule78:
        return rule78Refusal(doc);
    case ComputeMethod::USRule: {
        const TBufferInputClass* first = doc.row(1);
        if ((first != nullptr && isSavingsType(first->eventType)) ||
            isDailyOrContinuous(compounding) || anyRateChange(doc, isDailyOrContinuous))
            return std::string(kUSRuleText);
        return std::nullopt;
    }
    case ComputeMethod::Canadian:
        if (isExactOrContinuous(compounding) || anyRateChange(doc, isExactOrContinuous))
            return std::string(kCanadianText);
        return std::nullopt;
    case ComputeMethod::Normal:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> oddDaysRefusal(ComputeMethod method, Frequency compounding,
                                          CanadianOddDays oddDays) {
    if (method == ComputeMethod::Canadian && compounding == Frequency::Daily &&
        oddDays == CanadianOddDays::Simple)
        return std::string(kCanadianDailySimpleText);
    return std::nullopt;
}

std::optional<std::string> unknownRateRefusal(bool rateUnknown, bool unknownAmountElsewhere,
                                              bool unknownNumberElsewhere) {
    if (!rateUnknown)
        return std::nullopt;
    if (unknownAmountElsewhere)
        return std::string(kUnknownTypesText);
    if (unknownNumberElsewhere)
        return std::string(kOneUnknownNumberText);
    return std::nullopt;
}

} // namespace ComputeRules
