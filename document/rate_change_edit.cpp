/*
 * Moves row i of the document into the rate change dialog's values and back. loadFrom reads the
 * row, the row before it and the document's method, year length and compounding into a
 * TRateChangeValues. applyTo turns row i into a single rate-change event with those values and
 * rebuilds its description. A rate text holding "Unknown" is stored as amount 0 with both unknown
 * flags set.
 */
#include "rate_change_edit.h"

#include "compute_rules.h"

namespace {

// Uses a search rather than equality, so "Unknown %" also counts.
bool rateIsUnknown(const std::string& text) {
    return text.find(kUnknownText) != std::string::npos;
}

} // namespace

TRateChangeValues TRateChangeEdit::loadFrom(const TbufTamsel& doc, int i) {
    TRateChangeValues v;
    const TBufferInputClass* r = doc.row(i);
    // A missing row gives the default values.
    if (r == nullptr)
        return v;
    v.method = doc.computeMethod();
    v.yearLength = doc.yearLength();
    v.exactDays = doc.compounding() == Frequency::ExactSimple;

    // A row that is not yet a rate change starts the dialog with a rate of "0".
    if (r->isRateChange() && (r->rateUnknown != 0 || r->amountIsUnknown()))
        v.rateText = kUnknownText;
    else if (r->isRateChange())
        v.rateText = doc.textFormat().generalNumber(r->amount);
    else
        v.rateText = "0";

    // The rate changes where the row before it ends: its date when it occurs once or its
    // series has no end date (yet), else its last date.
    const TBufferInputClass* prev = doc.row(i - 1);
    if (prev != nullptr)
        v.date = prev->number == 1 || prev->endDate <= 0 ? prev->date : prev->endDate;
    else
        v.date = r->date;

    // The row's own code is used only when it lies in 0-12; otherwise the method's default
    // frequency stays.
    Frequency f = v.method == ComputeMethod::Canadian ? doc.paymentFrequency() : doc.compounding();
    if (r->isRateChange() && r->rateChangeCompounding >= 0 && r->rateChangeCompounding <= 12)
        f = frequencyFromCode(r->rateChangeCompounding);
    v.compounding = code(f);

    for (int k = 1; k <= doc.rowCount(); ++k) {
        if (k == i)
            continue;
        // Every row from 1 to rowCount is assumed to exist here.
        const TBufferInputClass& o = *doc.row(k);
        if (o.amountIsUnknown() || o.rateUnknown != 0)
            v.unknownAmountElsewhere = true;
        if (o.numberIsUnknown())
            v.unknownNumberElsewhere = true;
    }
    // The document's own Unknown rate also counts as an Unknown elsewhere.
    v.unknownAmountElsewhere = v.unknownAmountElsewhere || doc.rateUnknown();
    return v;
}

void TRateChangeEdit::applyTo(TbufTamsel& doc, int i, const TRateChangeValues& values) {
    TBufferInputClass* r = doc.row(i);
    if (r == nullptr)
        return;
    r->eventType = EventType::RateChange;
    // The row takes the last index of the list the document builds.
    r->eventIndex = static_cast<std::int32_t>(doc.buildRowList().size()) - 1;

    const bool unknown = rateIsUnknown(values.rateText);
    double rate = 0;
    // A text that fails to parse also gives a rate of 0, but without the unknown flags.
    if (unknown || !doc.textFormat().parseNumber(values.rateText, rate))
        rate = 0;
    r->amount = rate;
    r->amountText = unknown ? std::string(kUnknownText) : doc.textFormat().generalNumber(rate);
    r->valueUnknown = unknown ? -1 : 0;
    r->rateUnknown = unknown ? -1 : 0;
    r->simpleInterest = values.exactDays ? 1 : 0;

    r->date = values.date;
    r->scheduledDate = values.date;
    r->dateText = doc.textFormat().dateText(values.date);

    const Frequency chosen = frequencyFromCode(values.compounding);
    r->rateChangeCompounding = values.compounding;
    if (doc.computeMethod() == ComputeMethod::Canadian) {
        // Under Canadian the code sets the row's period: codes 1-11 are used as chosen, and 0 or
        // 12 falls back to Monthly. periodIndex is that period's code minus one.
        const bool periodic = values.compounding >= 1 && values.compounding <= 11;
        r->period = periodic ? chosen : Frequency::Monthly;
        r->periodIndex = code(r->period) - 1;
    } else {
        r->compounding = chosen;
        r->enteredCompounding = chosen;
    }
    // Any former series is removed: one occurrence, with the end date equal to the date and no
    // series data.
    r->number = 1;
    r->numberText = "1";
    r->endDate = r->date;
    r->endDateText.clear();
    r->seriesKind = 0;
    r->specialSeries = SpecialSeries::None;
    r->series.reset();
    doc.setDescription(i);
}
