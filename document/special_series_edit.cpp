#include "special_series_edit.h"

#include "event_types.h"

TSpecialSeriesEdit::Check TSpecialSeriesEdit::checkOk(const TSpecialSeriesValues& values,
                                                      std::optional<long double> amount,
                                                      ComputeMethod method) {
    const auto refuse = [](const char* text) { return Check{Verdict::Refuse, text}; };
    const TSpecialSeriesClass& s = values.series;
    switch (static_cast<SpecialSeries>(values.kind)) {
    case SpecialSeries::FixedPrincipal:
        if (amount && *amount == 0)
            return refuse(kZeroPrincipalText);
        break;
    case SpecialSeries::PrincipalFirst:
        if (method != ComputeMethod::USRule)
            return Check{Verdict::AskUSRule, kPrincipalFirstText};
        break;
    case SpecialSeries::AmountStep:
        if (s.amountStepCount < 1)
            return refuse(kStepCountText);
        break;
    case SpecialSeries::PercentStep:
        if (s.percentStepCount < 1)
            return refuse(kStepCountText);
        break;
    case SpecialSeries::SkipSeries:
        if (s.skipPayCount < 1 || s.skipCount < 1)
            return refuse(kSkipCountText);
        break;
    case SpecialSeries::MonthlySkip: {
        bool any = false;
        for (const std::uint8_t m : s.skipMonths)
            any = any || m != 0;
        if (!any)
            return refuse(kNoMonthText);
        break;
    }
    default:
        break;
    }
    return Check{};
}

std::optional<std::string> TSpecialSeriesEdit::depositRefusal(EventType type, int kind) {
    const EventTypeInfo& info = eventTypeInfo(type);
    const bool deposit = info.savings() && info.advance();
    if (deposit &&
        (kind == code(SpecialSeries::InterestOnly) || kind == code(SpecialSeries::FixedPrincipal)))
        return std::string(kDepositSeriesText);
    return std::nullopt;
}

TSpecialSeriesValues TSpecialSeriesEdit::fromRow(const TBufferInputClass& row) {
    TSpecialSeriesValues v;
    v.kind = row.seriesKind;
    v.amountText = row.amountIsUnknown() ? std::string(kUnknownText) : row.amountText;
    if (row.series)
        v.series = *row.series;
    // New step series make one payment per level unless told otherwise.
    if (v.series.amountStepCount == 0)
        v.series.amountStepCount = 1;
    if (v.series.percentStepCount == 0)
        v.series.percentStepCount = 1;
    return v;
}

void TSpecialSeriesEdit::applyToRow(TCash_Buffer& doc, int i, const TSpecialSeriesValues& values) {
    TBufferInputClass* r = doc.row(i);
    if (r == nullptr)
        return;
    const int kind = values.kind < 0 ? 0 : values.kind;
    r->seriesKind = kind;
    r->specialSeries =
        kind >= 0 && kind <= 8 ? static_cast<SpecialSeries>(kind) : SpecialSeries::None;
    if (kind == code(SpecialSeries::PrincipalFirst))
        doc.setComputeMethod(ComputeMethod::USRule);

    std::string text = values.amountText;
    if (text.size() > 15)
        text.resize(15);
    r->amountText = text;
    double amount = 0;
    if (!r->amountIsUnknown() && doc.textFormat().parseNumber(text, amount))
        r->amount = amount;
    else
        r->amount = 0;
    r->valueUnknown = r->amountIsUnknown() || r->numberIsUnknown() ? -1 : 0;

    if (kind == 0) {
        r->series.reset();
    } else {
        TSpecialSeriesClass s = values.series;
        s.amountText = text;
        r->series = s;
    }
    doc.setDescription(i);
}
