/*
 * Decides the schedule's event columns. computeColumnLayout takes the category from the first
 * document row, counts the advance rows and checks the first computed line's flow kind, then names
 * the columns: directly for categories 1 and 2, and through userColumns for the others. The column
 * count and the U.S. Rule choice are packed into one code, and CombineColumns can fold three or
 * more columns into two.
 */
#include "column_layout.h"

#include "event_types.h"

#include <algorithm>
#include <cmath>

namespace {

// A unpaid interest balance beyond this makes the U.S. Rule balance columns worth showing.
constexpr long double kUnpaidInterestShown = 0.001L;

bool isAdvanceType(int t) { return eventTypeInfo(t).advance(); }

bool occurs(const std::vector<EventType>& types, int t) {
    return std::any_of(types.begin(), types.end(), [t](EventType e) { return code(e) == t; });
}

// Without a transaction list, or when no line's unpaid interest exceeds the threshold in either
// sign, the U.S. Rule columns are not needed.
bool hasUnpaidInterest(const TTransactionsList* lines) {
    if (lines == nullptr)
        return false;
    return std::any_of(lines->begin(), lines->end(), [](const TTransactionClass& t) {
        return std::fabs(t.unpaidInterest) > kUnpaidInterestShown;
    });
}

// The user-event columns of category 3 (user loan/payment) or 4 (deposit/withdrawal).
std::vector<std::string> userColumns(const TColumnLayoutInput& in, int category, bool advanceShown,
                                     int advanceCount) {
    // Category 3 draws on the loan event codes, and every other category passed here uses the
    // deposit/withdrawal codes. Names are collected in array order, so the first code of each
    // array leads.
    const bool loans = category == 3;
    const std::array<int, 3> advanceTypes = loans ? std::array{12, 16, 17} : std::array{14, 20, 21};
    const std::array<int, 3> paymentTypes = loans ? std::array{13, 18, 19} : std::array{15, 22, 23};
    std::vector<std::string> advances, payments;
    for (int t : advanceTypes)
        if (occurs(in.rowEventTypes, t))
            advances.push_back(in.eventNames.nameOf(t));
    for (int t : paymentTypes)
        if (occurs(in.rowEventTypes, t))
            payments.push_back(in.eventNames.nameOf(t));
    const std::string firstAdvance = in.eventNames.nameOf(advanceTypes[0]);
    const std::string firstPayment = in.eventNames.nameOf(paymentTypes[0]);

    std::vector<std::string> columns;
    // Example: a lone advance of code 16 with no payment rows gives the names of 12, 16 and 13.
    // When advances are counted but none of these codes occurs, only payment columns remain, or
    // the first payment name alone. The result is never empty.
    if (advanceShown && advanceCount >= 1) {
        // A lone second or third advance name still follows the first one.
        if (advances.size() == 1 && advances[0] != firstAdvance)
            columns.push_back(firstAdvance);
        columns.insert(columns.end(), advances.begin(), advances.end());
        if (payments.empty())
            columns.push_back(firstPayment);
    } else if (advanceShown) {
        columns.push_back(firstAdvance);
    } else if (payments.empty()) {
        columns.push_back(firstPayment);
    }
    columns.insert(columns.end(), payments.begin(), payments.end());
    // At most three advance names and three payment names can occur, so the cap keeps the list
    // within the six-entry arrays.
    if (columns.size() > 6)
        columns.resize(6);
    return columns;
}

} // namespace

int reportCategory(EventType t) {
    return TMasks::eventCategory(code(t));
}

TColumnLayout computeColumnLayout(const TColumnLayoutInput& in) {
    TColumnLayout layout;
    const bool usRule =
        in.computeMethod == ComputeMethod::USRule && hasUnpaidInterest(in.transactions);
    // An empty document counts as category 1.
    layout.category = in.rowEventTypes.empty() ? 1 : reportCategory(in.rowEventTypes.front());

    const int advanceCount =
        static_cast<int>(std::count_if(in.rowEventTypes.begin(), in.rowEventTypes.end(),
                                       [](EventType e) { return isAdvanceType(code(e)); }));
    const TTransactionClass* first = in.transactions != nullptr && !in.transactions->empty()
                                         ? &in.transactions->front()
                                         : nullptr;
    const FlowKind leadingKind = layout.category == 2 ? FlowKind::Advance : FlowKind::Repayment;
    // With exactly one advance row, the advance column shows only when the first computed line is
    // an advance (category 2) or a repayment (the others). With zero or several advance rows, it
    // always shows.
    const bool advanceShown =
        advanceCount != 1 || (first != nullptr && first->flowKind == leadingKind);

    std::vector<std::string> columns;
    switch (layout.category) {
    case 1:
    case 2: {
        const int advanceType = layout.category == 1 ? 8 : 10;
        if (advanceShown)
            columns.push_back(in.eventNames.nameOf(advanceType));
        columns.push_back(in.eventNames.nameOf(advanceType + 1));
        break;
    }
    default:
        columns = userColumns(in, layout.category, advanceShown, advanceCount);
        break;
    }
    for (std::size_t k = 0; k < columns.size(); ++k)
        layout.columnNames[k] = columns[k];
    layout.captions = layout.columnNames;
    // Example: three columns under the U.S. Rule give 3 - 1 + 6 = 8.
    layout.code = static_cast<int>(columns.size()) - 1 + (usRule ? 6 : 0);
    layout.principalHeading =
        layout.category == 2 || layout.category == 4 ? N_("Net Change") : N_("Principal");

    // Three or more event columns collapse to two, code 1 or 7, while columnNames keeps the
    // uncombined names for sorting. The captions become the first user advance and payment names,
    // using the loan codes for categories 1 and 3.
    if (in.combineColumns && layout.code % 6 >= 2) {
        layout.code = usRule ? 7 : 1;
        layout.combined = true;
        const bool loans = layout.category != 4 && layout.category != 2;
        layout.captions = {};
        layout.captions[0] = in.eventNames.nameOf(loans ? 12 : 14);
        layout.captions[1] = in.eventNames.nameOf(loans ? 13 : 15);
    }
    return layout;
}
