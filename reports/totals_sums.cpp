/*
 * Sums a computed schedule into the figures of the Totals window. Every line adds its interest,
 * interest paid and principal. A line whose row has an advance or repayment event type also adds
 * its advance or payment to one of three groups and counts its type. nameGroups then gives each
 * group a name by category, and the document overload adds the loan flag and the disclosure
 * figures.
 */
#include "totals_sums.h"

#include "event_types.h"
#include "report_from_document.h"

namespace {

struct TGroupOf {
    bool advance = false;
    int group = -1; // 0..2, -1 none
};

// Types that are neither advance nor repayment give group -1, so totalsOf counts them in no group.
TGroupOf groupOf(int type) {
    const EventTypeInfo& info = eventTypeInfo(type);
    if (!info.advance() && !info.repayment())
        return {};
    return {info.advance(), info.amountGroup()};
}

// Category 2 and every category other than 3 and 4 get one fixed name per side, carrying group 0's
// total only. Categories 3 and 4 list a user name per group only when a line of that type was
// counted, so each side has zero to three entries.
void nameGroups(TTotalsSums& s, const TEventNames& names) {
    switch (s.category) {
    case 2:
        s.advances = {{"Deposit", s.advance[0]}};
        s.payments = {{"Withdrawal", s.payment[0]}};
        return;
    case 3:
    case 4: {
        for (std::size_t g = 0; g < 3; ++g) {
            // User types come in pairs: the even slot is group g's advance type and the odd slot
            // its payment type, e.g. g = 1 reads slots 2 and 3.
            const int slot = static_cast<int>(2 * g);
            const int advanceType = code(userEventType(s.category, slot));
            const int paymentType = code(userEventType(s.category, slot + 1));
            if (s.typeCount[static_cast<std::size_t>(advanceType)] > 0)
                s.advances.push_back({names.nameOf(advanceType), s.advance[g]});
            if (s.typeCount[static_cast<std::size_t>(paymentType)] > 0)
                s.payments.push_back({names.nameOf(paymentType), s.payment[g]});
        }
        return;
    }
    default:
        s.advances = {{"Loan", s.advance[0]}};
        s.payments = {{"Payment", s.payment[0]}};
    }
}

} // namespace

std::string TTotalsSums::totalCaption(const std::vector<TNamedTotal>& names) {
    return names.size() == 1 ? names.front().name : std::string(kTotalFromAboveText);
}

std::size_t TTotalsSums::perNameRows() const {
    if (category < 3)
        return 0;
    const std::size_t rows = std::max(advances.size(), payments.size());
    // One name is shown by the total box alone, so per-name rows start at two; e.g. two advance
    // names and one payment name give 2 rows.
    return rows > 1 ? rows : 0;
}

TTotalsSums totalsOf(const TTransactionsList& lines, const std::vector<EventType>& rowTypes,
                     const TColumnLayout& layout, const TEventNames& names) {
    TTotalsSums s;
    s.category = layout.category;
    s.usRule = layout.usRule();
    for (const TTransactionClass& t : lines) {
        s.interest += t.interest;
        s.interestPaid += t.interestPaid;
        s.principalPaid += t.principal;
        // Row numbers are 1-based. A line outside 1..rowTypes.size() has already added its
        // interest and principal above, but it joins no group.
        if (t.rowNumber < 1 || static_cast<std::size_t>(t.rowNumber) > rowTypes.size())
            continue;
        // Only the low seven bits of the row's type code select the group and the typeCount slot.
        const int type = code(rowTypes[static_cast<std::size_t>(t.rowNumber - 1)]) & 0x7F;
        const TGroupOf g = groupOf(type);
        if (g.group < 0)
            continue;
        ++s.typeCount[static_cast<std::size_t>(type)];
        if (g.advance)
            s.advance[static_cast<std::size_t>(g.group)] += t.advance;
        else
            s.payment[static_cast<std::size_t>(g.group)] += t.payment;
    }
    nameGroups(s, names);
    return s;
}

TTotalsSums totalsOf(const TbufTamsel& doc) {
    TTotalsSums s = totalsOf(doc.transactions(), computedRowEventTypes(doc), columnLayoutOf(doc),
                             eventNamesOf(doc));
    // Set only here, so a TTotalsSums built by the first overload always has loan false.
    s.loan = s.category == 1 || s.category == 3;
    s.disclosure = doc.disclosureFigures();
    return s;
}
