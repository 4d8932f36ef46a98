/*
 * Sits between the grid and the document `m_doc`, whose rows are numbered from 1. The read side
 * gives headings, cell texts, click and edit permissions, help and the event choice list. The
 * write side stores an edited value in its row after the Unknown, event-rule and range checks;
 * `raiseMessage` reports a refusal. Several writers return whether the grid must ask the user
 * something, and the matching `answer*` method then keeps the edit or restores it from `before`, a
 * copy of the row taken before the edit. `afterEdit` refreshes single-flow periods, series end
 * dates and rate-change notes, and the line helpers keep the grid's line count ahead of the rows.
 */
#include "grid_rules.h"

#include "event_types.h"
#include "row_commands.h"
#include "text_marker.h"
#include "value_ranges.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool isLoanType(EventType t) { return eventTypeInfo(t).loanFamily; }

bool isSavingsType(EventType t) { return eventTypeInfo(t).savings(); }

// A row counts as a series when it repeats or its count is still Unknown, since an Unknown count
// may come out above 1. Only such rows show and take a period and an end date.
bool shownAsSeries(const TBufferInputClass& r) { return r.number > 1 || r.numberIsUnknown(); }


} // namespace

// ---------------------------------------------------------------------------------
// Headings and texts

std::string TGridRules::heading(int column, int currentRow) const {
    switch (column) {
    case LineColumn:
        return "#";
    case EventColumn:
        return N_("Events");
    case DateColumn:
        return N_("Date");
    case AmountColumn:
        return N_("Amount");
    case NumberColumn:
        return N_("# Periods");
    case PeriodColumn:
        return N_("Frequency");
    case EndDateColumn:
        return N_("End Date");
    case SpecialColumn: {
        const TBufferInputClass* first = m_doc.row(1);
        const bool loanLine =
            currentRow == 1 && first != nullptr && first->eventType == EventType::Loan;
        return loanLine ? N_("Points & Fees...") : N_("Special Series...");
    }
    default:
        return {};
    }
}

std::string TGridRules::amountDisplay(const TBufferInputClass& r) const {
    // Unknown and interest-only amounts show their stored text unformatted, so the marker words
    // stay visible.
    if (r.amountIsUnknown() || r.amountText == kInterestOnlyText)
        return r.amountText;
    const TMasks& masks = m_doc.textFormat().masks();
    if (r.isRateChange())
        return masks.formatNumber(r.amount, 4, true) + "%";
    // Other amounts use the money mask, with 0 decimals when the document is whole-dollar and 2
    // otherwise.
    EditFormat money = masks.moneyFormat();
    money.decimals = m_doc.wholeDollar() ? 0 : 2;
    return masks.formatWith(r.amount, money);
}

std::string TGridRules::cellText(int row, int column) const {
    const TBufferInputClass* r = m_doc.row(row);
    // Rows past the last one give empty text, so the spare lines below the data draw blank.
    if (r == nullptr)
        return {};
    const TMasks& masks = m_doc.textFormat().masks();
    switch (column) {
    case LineColumn:
        return r->lineNumberText.empty() ? std::to_string(row) : r->lineNumberText;
    case EventColumn:
        return TMasks::eventName(code(r->eventType), m_doc.userLoanPmtStrs(),
                                 m_doc.userDepositWithdrawStrs(), {});
    case DateColumn:
        return TMasks::formatDate(r->date, masks.dateMask());
    case AmountColumn:
        return amountDisplay(*r);
    case NumberColumn:
        if (r->isRateChange())
            return {};
        return r->numberIsUnknown() ? std::string(kUnknownText) : std::to_string(r->number);
    case PeriodColumn: {
        const int c = code(r->period);
        // Period codes 1 to 11 index the name table at code - 1 (code 1 gives entry 0). Any other
        // code, or a row that is not a series, shows nothing.
        if (!shownAsSeries(*r) || c < 1 || c > 11)
            return {};
        return TbufTamsel::periodNames()[static_cast<std::size_t>(c - 1)];
    }
    case EndDateColumn:
        if (!shownAsSeries(*r) || r->isRateChange())
            return {};
        // The end date cannot be known while the count is Unknown or no end date has been
        // computed, so the pending text stands in its place.
        if (r->numberIsUnknown() || r->endDateText == kPendingText || r->endDate <= 0)
            return kPendingText;
        return TMasks::formatDate(r->endDate, masks.dateMask());
    case SpecialColumn:
        return r->description;
    default:
        return {};
    }
}

bool TGridRules::cellIsUnknown(int row, int column) const {
    const TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr)
        return false;
    if (column == AmountColumn)
        return r->amountIsUnknown();
    if (column == NumberColumn)
        return r->numberIsUnknown();
    return false;
}

bool TGridRules::canClick(int row, int column) const {
    const int n = m_doc.rowCount();
    // Rows 1 to n + 1 are clickable; line n + 1 is the append line, where the event to number
    // columns start a new row.
    if (row < 1 || row > n + 1)
        return false;
    if (column >= EventColumn && column <= NumberColumn)
        return true;
    // Period and end date are clickable only on a row that exists and is a series; `row` yields no
    // row for the append line.
    if (column == PeriodColumn || column == EndDateColumn) {
        const TBufferInputClass* r = m_doc.row(row);
        return r != nullptr && shownAsSeries(*r);
    }
    return column == SpecialColumn && row <= n;
}

bool TGridRules::canEdit(int row, int column) const {
    const TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr)
        return false;
    // The event, date, amount and number columns are editable except an interest-only amount and a
    // rate change's number. Period is editable only on a series that is not a rate change; no
    // other column is edited in place.
    if (column >= EventColumn && column <= NumberColumn) {
        if (column == AmountColumn && r->amountText == kInterestOnlyText)
            return false;
        return !(column == NumberColumn && r->isRateChange());
    }
    return column == PeriodColumn && shownAsSeries(*r) && !r->isRateChange();
}

std::string TGridRules::helpText(int column) {
    switch (column) {
    case EventColumn:
        return N_("Choose an event that best describes the cash flow you are entering.  You can "
                  "also press the first letter of the event to select it.  The most common "
                  "schedules involve a loan or deposit on line one and payments or withdrawals "
                  "on line two.  You can create new event names by selecting Event Names from the "
                  "Setup or Right-click menu.");
    case DateColumn:
        return N_("Enter the date of the Event using 6 or 8 digits.  This date specifies when "
                  "interest starts to accrue for the period.  The date represents the date of a "
                  "single event or the date of the first event in a series.  To default payments "
                  "to advance, choose Input Setup from the Setup menu.  The keyboard shortcuts of "
                  "D, M, Y, Shift+D, Shift+M, and Shift+Y will advance and retreat the date by "
                  "increments. ");
    case AmountColumn:
        return N_("Enter the amount of the event.  To calculate the amount, type \"U\" for "
                  "Unknown.  The maximum entered or calculated amount is 999,999,999.99. "
                  "Right-click the Amount field to enter points and fees or to select Special "
                  "Series such as Interest only, Principal only, Skip Series, Percent step, and "
                  "other series.");
    case NumberColumn:
        return N_("Enter the number of times the event occurs.  For a Loan or Lease, the number "
                  "is usually 1.  To calculate the number, type \"U\" for Unknown.  The maximum "
                  "entered or calculated number on a single line is 999.  For payments or an "
                  "annuity, enter the total number that will occur before the event on the next "
                  "cash flow line (if needed).");
    case PeriodColumn:
        return N_("Choose a selection that specifies the period of time between events on a "
                  "cash flow line.  The period is usually the same as the Compounding period.  "
                  "This field is used if the number is greater than one.  Otherwise, it is not "
                  "displayed.");
    default:
        return {};
    }
}

std::vector<std::string> TGridRules::eventChoices(int row) {
    if (row == 1 && m_doc.rowCount() <= 1) {
        std::vector<std::string> names;
        for (const TEventName& e : m_doc.buildCombinedList())
            names.push_back(e.name);
        return names;
    }
    if (row == 1)
        return m_doc.buildGroupList();
    return m_doc.buildRowList();
}

int TGridRules::eventChoice(int row) {
    const TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr)
        return -1;
    const std::vector<std::string> names = eventChoices(row);
    // A rate change is matched by its fixed name, not by its displayed event text. The result is
    // -1 when there is no row or the name is not in the list.
    const std::string name =
        r->isRateChange() ? std::string(TbufTamsel::kRateChangeName) : cellText(row, EventColumn);
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// ---------------------------------------------------------------------------------
// The Unknown rules

std::string TGridRules::unknownConflict(int currentRow, UnknownKind kind) const {
    // An empty result allows the Unknown. An Unknown rate blocks any other Unknown, and a row in
    // an existing fixed series takes none.
    if (m_doc.rateUnknown())
        return kRateUnknownText;
    const TBufferInputClass* current = m_doc.row(currentRow);
    if (current != nullptr && current->seriesKind == code(SpecialSeries::ExistingFixed))
        return kind == UnknownKind::Number ? kExistingFixedNumberText : kExistingFixedAmountText;
    const bool currentIsRateChange = current != nullptr && current->isRateChange();
    // Any Unknown count blocks a new Unknown. An Unknown amount blocks an Unknown count, and any
    // Unknown on a rate-change row. A second Unknown amount on a flow row is allowed.
    for (int i = 1; i <= m_doc.rowCount(); ++i) {
        const TBufferInputClass& r = *m_doc.row(i);
        if (r.numberIsUnknown())
            return kOneUnknownNumberText;
        if (r.amountIsUnknown() && (kind == UnknownKind::Number || currentIsRateChange))
            return kRateUnknownText;
    }
    return {};
}

void TGridRules::requireUnknownAllowed(int currentRow, UnknownKind kind) const {
    // Callers check only when the cell is not already Unknown. Otherwise the row's own Unknown
    // count would be found by the loop and block re-entering "U".
    const std::string conflict = unknownConflict(currentRow, kind);
    if (!conflict.empty())
        TbufTamsel::raiseMessage(conflict);
}

// ---------------------------------------------------------------------------------
// Event rules

void TGridRules::checkEventRules(int row, const TBufferInputClass& before) {
    TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr)
        return;
    // A refusal restores only the event index and type from `before`; the other fields
    // `writeEvent` reset stay as they are.
    auto refuse = [&](const char* text) {
        r->eventIndex = before.eventIndex;
        r->eventType = before.eventType;
        TbufTamsel::raiseMessage(text);
    };
    switch (m_doc.computeMethod()) {
    case ComputeMethod::Rule78:
        if (row == 1 && !isLoanType(r->eventType))
            refuse(kRule78FirstLineText);
        if (row > 1 && (isLoanType(r->eventType) || r->isRateChange()))
            refuse(kRule78Text);
        break;
    // US rule: a savings event may not open the schedule.
    case ComputeMethod::USRule:
        if (row == 1 && isSavingsType(r->eventType))
            refuse(kUsRuleText);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------
// Writing cells

std::optional<TGridRules::CellValue> TGridRules::pastedValue(int column,
                                                             std::string_view pasted) const {
    // One cell takes the first cell of what a spreadsheet copied.
    std::string cell(pasted.substr(0, pasted.find_first_of("\n\t")));
    const TRowTextFormat& format = m_doc.textFormat();
    // Outside the date column, every currency symbol and thousands separator is removed. With "$"
    // and ",", "$1,234.50" becomes "1234.50". The `!mark.empty()` guard stops an empty setting
    // from matching at the same place forever.
    if (column != DateColumn) {
        const RegionalSettings& rs = format.regional();
        for (const std::string& mark : {rs.currencySymbol, rs.thousandsSeparator})
            for (std::size_t at = 0; !mark.empty() && (at = cell.find(mark, at)) != std::string::npos;)
                cell.erase(at, mark.size());
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!cell.empty() && blank(cell.back()))
        cell.pop_back();
    std::size_t first = 0;
    while (first < cell.size() && blank(cell[first]))
        ++first;
    const std::string text = cell.substr(first);
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    CellValue v;
    // The word is found in any case and anywhere, so both "Unknown" and "UNKNOWN amount" mark the
    // cell Unknown.
    v.unknown = lower.find("unknown") != std::string::npos;
    switch (column) {
    case DateColumn:
        // A date is never Unknown; text that does not parse gives no value.
        v.unknown = false;
        if (!format.parseDate(text, v.value))
            return std::nullopt;
        return v;
    case AmountColumn:
        if (!v.unknown && !format.parseNumber(text, v.value))
            return std::nullopt;
        return v;
    case NumberColumn: {
        int number = 0;
        // A paste accepts counts from 1 to 32767; `writeNumber` then clamps the count to 999.
        if (!v.unknown && (!format.parseInteger(text, number) || number < 1 || number > 32767))
            return std::nullopt;
        v.value = number;
        return v;
    }
    default:
        return std::nullopt;
    }
}

void TGridRules::writeAmount(int row, bool unknown, long double value) {
    TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr)
        return;
    if (unknown) {
        // The Unknown check runs only when the amount changes to Unknown. An Unknown amount is
        // stored as 0 with the marker text.
        if (!r->amountIsUnknown())
            requireUnknownAllowed(row, UnknownKind::Amount);
        r->amount = 0;
        r->amountText = kUnknownText;
        r->valueUnknown = -1;
        return;
    }
    // Under continuous compounding a rate change may not be negative. Only flow amounts are
    // checked against the amount range, since a rate is not an amount.
    if (value < 0 && r->isRateChange() && m_doc.compounding() == Frequency::Continuous)
        TbufTamsel::raiseMessage(kNegativeContinuousText);
    if (!r->isRateChange() && !value_ranges::amountInRange(value))
        TbufTamsel::raiseMessage(kAmountRangeText);
    r->amount = static_cast<double>(value);
    // The stored text is cut to 15 characters. `valueUnknown` stays -1 while the count is still
    // Unknown, so it reads -1 whenever either field of the row is Unknown.
    r->amountText = cutText(m_doc.textFormat().generalNumber(r->amount), 15);
    r->valueUnknown = r->numberIsUnknown() ? -1 : 0;
}

bool TGridRules::choiceIsRateChange(int row, int choice) {
    const std::vector<std::string> names = eventChoices(row);
    return row > 1 && choice >= 0 && choice < static_cast<int>(names.size()) &&
           names[static_cast<std::size_t>(choice)] == TbufTamsel::kRateChangeName;
}

void TGridRules::writeEvent(int row, int choice, const TBufferInputClass& before) {
    TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr)
        return;
    // The Rule of 78 refusal for a rate change comes before the row is touched.
    if (choiceIsRateChange(row, choice) && m_doc.computeMethod() == ComputeMethod::Rule78)
        TbufTamsel::raiseMessage(kRule78Text);
    r->eventIndex = choice;
    // `setRowEventType` recomputes the type from the new index. The branches below compare the
    // result with `before` to reset the fields the change of kind makes invalid.
    m_doc.setRowEventType(row);
    if (r->isRateChange() && !before.isRateChange()) {
        // A new rate change starts at no rate under the compounding in force; its dialog
        // fills it in.
        r->number = 1;
        r->numberText = "1";
        r->amount = 0;
        r->amountText = "0";
        r->valueUnknown = 0;
        r->seriesKind = 0;
        r->specialSeries = SpecialSeries::None;
        r->rateChangeCompounding = code(m_doc.compounding());
        clearSeriesEnd(*r);
    } else if (!r->isRateChange() && before.isRateChange()) {
        // A rate change becoming a flow starts as a single flow of no amount.
        r->number = 1;
        r->numberText = "1";
        r->rateChangeCompounding = -1;
        r->amount = 0;
        r->amountText = "0";
        r->valueUnknown = 0;
        clearSeriesEnd(*r);
    } else if (!r->isRateChange() && r->eventType != before.eventType && !r->numberIsUnknown()) {
        r->number = 1;
        r->numberText = "1";
        clearSeriesEnd(*r);
    }
    // The event rules are checked only after the resets; a refusal then restores the event alone.
    checkEventRules(row, before);
    m_doc.propagateCompounding();
}

void TGridRules::clearSeriesEnd(TBufferInputClass& r) {
    r.endDate = 0;
    r.endDateText.clear();
}

bool TGridRules::writeDate(int row, double date, bool dateChecking) {
    TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr)
        return false;
    // An Unknown count (-1) is checked as one occurrence.
    if (!value_ranges::seriesInRange(date, r->period, std::max<int>(r->number, 1)))
        TbufTamsel::raiseMessage(kDateRangeText);
    r->date = date;
    r->dateText = m_doc.textFormat().dateText(date);
    if (row == 1)
        r->scheduledDate = date;
    m_doc.recomputeEndDate(row);
    if (r->number <= 1 && !r->numberIsUnknown())
        clearSeriesEnd(*r);
    // A true result asks the caller to put the out-of-order date to the user.
    // `answerDateQuestion(row, false, before)` then restores the date, end date and day of month.
    return dateChecking && m_doc.datesOutOfOrder(row);
}

void TGridRules::answerDateQuestion(int row, bool keep, const TBufferInputClass& before) {
    TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr || keep)
        return;
    r->date = before.date;
    r->dateText = before.dateText;
    r->endDate = before.endDate;
    r->endDateText = before.endDateText;
    r->dayOfMonth = before.dayOfMonth;
    if (row == 1)
        r->scheduledDate = before.scheduledDate;
}

TGridRules::NumberOutcome TGridRules::writeNumber(int row, bool unknown, int value,
                                                  bool dateChecking) {
    NumberOutcome out;
    TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr)
        return out;
    // An Unknown count is stored as -1 with the marker text, and the end date is pending until the
    // schedule is solved.
    if (unknown) {
        if (!r->numberIsUnknown())
            requireUnknownAllowed(row, UnknownKind::Number);
        r->numberText = kUnknownText;
        r->number = -1;
        r->endDate = 0;
        r->endDateText = kPendingText;
        r->valueUnknown = -1;
        return out;
    }
    // The number edit takes 0 and up to three digits; a row holds at least one occurrence
    // (a file of none does not read back, the engine refuses it).
    value = std::clamp(value, 1, 999);
    if (!value_ranges::seriesInRange(r->date, r->period, value))
        TbufTamsel::raiseMessage(kDateRangeText);
    r->number = static_cast<std::int16_t>(value);
    r->numberText = std::to_string(value);
    // Under Rule of 78 a loan is a single event. A count above 1 is put back to 1 before the
    // message is raised.
    if (m_doc.computeMethod() == ComputeMethod::Rule78 && isLoanType(r->eventType) &&
        r->number > 1) {
        r->number = 1;
        r->numberText = "1";
        clearSeriesEnd(*r);
        TbufTamsel::raiseMessage(kRule78Text);
    }
    r->valueUnknown = r->amountIsUnknown() ? -1 : 0;
    if (r->number > 1) {
        const TBufferInputClass* next = m_doc.row(row + 1);
        out.multipleLoanWarning = row == 1 && r->eventType == EventType::Loan &&
                                  m_doc.multipleLoanWarning() && next == nullptr;
        m_doc.recomputeEndDate(row);
        out.askDateSequence = dateChecking && m_doc.datesOutOfOrder(row);
    } else {
        clearSeriesEnd(*r);
    }
    return out;
}

void TGridRules::answerNumberQuestion(int row, bool keep) {
    TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr || keep)
        return;
    // Refusing the question returns the row to a single flow with no series end.
    r->number = 1;
    r->numberText = "1";
    clearSeriesEnd(*r);
}

bool TGridRules::periodConflicts(Frequency period, Frequency compounding) {
    const int c = code(compounding);
    const int pf = periodsPerYear(period);
    // Short compounding periods conflict with long payment periods: weekly with pf 1, 2 or 4,
    // biweekly with 1 or 2, and every-4-weeks with 1.
    switch (compounding) {
    case Frequency::Weekly:
        if (pf == 1 || pf == 2 || pf == 4)
            return true;
        break;
    case Frequency::BiWeekly:
        if (pf == 1 || pf == 2)
            return true;
        break;
    case Frequency::Every4Weeks:
        if (pf == 1)
            return true;
        break;
    default:
        break;
    }
    // Otherwise a conflict means the compounding periods per year are not a multiple of the
    // payment periods. With pf 12 under compounding of 4 a year, 4 % 12 = 4 is a conflict; pf 4
    // under 12 a year gives 12 % 4 = 0, none. Compounding codes 0, 1 and 12, and a pf of 0 or
    // less, never conflict.
    if (c == 0 || c == 1 || c == 12 || pf <= 0)
        return false;
    return periodsPerYear(compounding) % pf != 0;
}

std::string TGridRules::compoundingQuestion(Frequency period, TTextTranslation translate) {
    const std::string name(frequencyName(period));
    // The template and the frequency name are translated separately, and the name fills `%1`.
    return withValue(translate(N_("Would you like to change the current Compounding to %1?")),
                     translate(name.c_str()));
}

bool TGridRules::writePeriod(int row, int periodIndex) {
    TBufferInputClass* r = m_doc.row(row);
    // Grid indexes 0 to 10 stand for frequency codes 1 to 11. The range is checked with the new
    // period before anything is stored.
    if (r == nullptr || periodIndex < 0 || periodIndex > 10)
        return false;
    if (!value_ranges::seriesInRange(r->date, frequencyFromCode(periodIndex + 1),
                                     std::max<int>(r->number, 1)))
        TbufTamsel::raiseMessage(kDateRangeText);
    r->periodIndex = periodIndex;
    r->period = frequencyFromCode(periodIndex + 1);
    if (r->number > 1)
        m_doc.recomputeEndDate(row);
    // A true result asks the caller to offer the row's period as the new compounding.
    return periodConflicts(r->period, m_doc.compounding());
}

void TGridRules::answerCompoundingQuestion(int row, bool change) {
    TBufferInputClass* r = m_doc.row(row);
    if (r == nullptr)
        return;
    // Accepting makes the row's period the compounding, entered compounding and payment frequency,
    // and spreads it to the rows. Refusing sets the row back to the payment frequency.
    if (change) {
        m_doc.setCompounding(r->period);
        m_doc.setEnteredCompounding(r->period);
        m_doc.setPaymentFrequency(r->period);
        m_doc.propagateCompounding();
    } else {
        r->period = m_doc.paymentFrequency();
        r->periodIndex = code(r->period) - 1;
    }
    if (r->number > 1)
        m_doc.recomputeEndDate(row);
}

void TGridRules::rewriteRateChangeNotes() {
    // A rate change's note depends on the document's settings, so it is rebuilt after edits.
    for (int i = 1; i <= m_doc.rowCount(); ++i)
        if (m_doc.row(i)->isRateChange())
            m_doc.setDescription(i);
}

void TGridRules::carryPaymentFrequency(Frequency f) {
    const bool canadian = m_doc.computeMethod() == ComputeMethod::Canadian;
    // A frequency outside codes 1 to 11 falls back to Monthly.
    const auto payment = [](Frequency p) {
        return code(p) >= 1 && code(p) <= 11 ? p : Frequency::Monthly;
    };
    Frequency inForce = payment(f);
    for (int i = 1; i <= m_doc.rowCount(); ++i) {
        TBufferInputClass& r = *m_doc.row(i);
        // Rows are walked in order. Under the Canadian method, a rate change with a compounding
        // code of 0 to 12 sets the frequency in force for itself and the rows after it.
        if (r.isRateChange() && canadian && r.rateChangeCompounding >= 0 &&
            r.rateChangeCompounding <= 12)
            inForce = payment(frequencyFromCode(r.rateChangeCompounding));
        // Series and Unknown counts (-1) keep their own period; single flows and rate changes take
        // the frequency in force.
        if (!r.isRateChange() && r.number != 1)
            continue;
        r.period = inForce;
        r.periodIndex = code(inForce) - 1;
    }
}

bool TGridRules::compoundingConflictsWithRows(Frequency a) const {
    for (int i = 1; i <= m_doc.rowCount(); ++i) {
        const TBufferInputClass& r = *m_doc.row(i);
        // Only rows that repeat are checked, so Unknown counts (-1) and single flows never
        // conflict.
        if (r.number >= 2 && periodConflicts(r.period, a))
            return true;
    }
    return false;
}

void TGridRules::afterEdit() {
    // Single-flow periods are set first, then each series' end date is recomputed from its period
    // and count, then rate-change notes are rebuilt.
    m_doc.setSinglePeriods();
    for (int i = 1; i <= m_doc.rowCount(); ++i) {
        TBufferInputClass& r = *m_doc.row(i);
        if (r.number > 1)
            m_doc.recomputeEndDate(i);
    }
    rewriteRateChangeNotes();
}

// ---------------------------------------------------------------------------------
// Appending and lines

int TGridRules::linesForDocument(int rows) {
    // The document's rows plus the spare lines, held between the minimum and maximum line counts.
    return std::clamp(rows + kSpareLines, kMinLines, kMaxLines);
}

int TGridRules::linesAfterRowRefresh(int lines, int rows) {
    for (int k = 1; k <= rows; ++k) {
        // `lines` grows inside the loop, so later rows are measured against the larger count. With
        // a step of 10 and 30 lines, row 20 (30 - 10) adds 10, and row 30 then adds 10 more,
        // giving 50.
        if (k >= lines - kLineStep && k % kLineStep == 0) {
            if (k + kLineStep > kMaxLines)
                TbufTamsel::raiseMessage(kOverMaxText);
            lines += kLineStep;
        }
    }
    return lines;
}

int TGridRules::appendRow(int& lines) {
    const int r = m_doc.rowCount() + 1;
    // The grid grows by a step when the new row number is at least 25 and a multiple of the step.
    const bool grows = r >= 25 && r % kLineStep == 0;
    // Refused before anything changes, so the document never holds a row the grid
    // cannot show.
    if (r > kMaxLines || (grows && r + kLineStep > kMaxLines))
        TbufTamsel::raiseMessage(kOverMaxText);
    if (r == 2 && m_doc.row(1) != nullptr)
        checkEventRules(1, *m_doc.row(1));
    TRowCommands(m_doc).appendRow();
    if (r == 1)
        m_doc.buildCombinedList();
    if (r == 2) {
        m_doc.rebaseFirstRow();
        m_doc.buildRowList();
    }
    m_doc.setRowEventType(r);
    m_doc.propagateCompounding();
    m_doc.setSinglePeriods();
    if (grows)
        lines += kLineStep;
    // `lines` stays at least one past the new row, so the append line remains visible. The result
    // is the new row's number.
    lines = std::max(lines, r + 1);
    return r;
}
