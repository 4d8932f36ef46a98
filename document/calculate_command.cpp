/*
 * Checks a document and runs its calculation. The checks, in order, are a cap on expanded
 * occurrences, date order (sorting through the row commands when allowed), no rate change on the
 * last row, and at least two rows. It then computes and turns solved rates back into percent.
 * calculateOrThrow turns the two non-throwing refusals into ECalculateError texts.
 */
#include "calculate_command.h"

#include "engine_exceptions.h"
#include "row_commands.h"

#include <algorithm>

bool rowsOutOfOrder(const TCash_Buffer& doc) {
    // Starts at row 2 because datesOutOfOrder compares a row with its neighbours and always
    // answers false for row 1.
    for (int i = 2; i <= doc.rowCount(); ++i)
        if (doc.datesOutOfOrder(i))
            return true;
    return false;
}

CalculateOutcome calculateDocument(TCash_Buffer& doc, bool sortWhenOutOfOrder) {
    long long occurrences = 0;
    for (const TBufferInputClass& r : doc.rows().items)
        occurrences += std::max<int>(r.number, 1);
    if (occurrences > kMaxScheduleLines)
        throw ECashScheduleException(1054);
    if (rowsOutOfOrder(doc)) {
        if (!sortWhenOutOfOrder)
            return CalculateOutcome::DatesOutOfOrder;
        TRowCommands commands(doc);
        commands.expand();
        commands.sortAndCompress();
    }
    if (doc.rowCount() > 0 && doc.isRateChange(doc.rowCount()))
        throw ECalculateError(kRateChangeOnLastLineText);
    if (doc.rowCount() < 2)
        return CalculateOutcome::TooFewRows;

    const bool rateWasUnknown = doc.rateUnknown();
    doc.compute();
    doc.rateChangeRowsToPercent();
    // The compute entry leaves a solved nominal rate as a fraction.
    if (rateWasUnknown && !doc.rateUnknown())
        doc.setNominalRate(doc.nominalRate() * 100);
    doc.updateRateDisplay();
    return CalculateOutcome::Calculated;
}

void calculateOrThrow(TCash_Buffer& doc) {
    switch (calculateDocument(doc, false)) {
    case CalculateOutcome::Calculated:
        return;
    case CalculateOutcome::DatesOutOfOrder:
        throw ECalculateError(kDatesOutOfOrderQuestion);
    case CalculateOutcome::TooFewRows:
        throw ECalculateError(kTooFewRowsText);
    }
}
