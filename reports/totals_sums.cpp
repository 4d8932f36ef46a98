#include "totals_sums.h"

#include "report_from_document.h"

namespace {

struct TGroupOf {
    bool advance = false;
    int group = -1; // 0..2, -1 none
};

TGroupOf groupOf(int type) {
    switch (type) {
    case 8:
    case 10:
    case 12:
    case 14:
        return {true, 0};
    case 16:
    case 20:
        return {true, 1};
    case 17:
    case 21:
        return {true, 2};
    case 9:
    case 11:
    case 13:
    case 15:
        return {false, 0};
    case 18:
    case 22:
        return {false, 1};
    case 19:
    case 23:
        return {false, 2};
    default:
        return {};
    }
}

// The user types of groups 1..3 of a category's advances and payments.
struct TCategoryTypes {
    std::array<int, 3> advances;
    std::array<int, 3> payments;
};

void nameGroups(TTotalsSums& s, const TEventNames& names) {
    switch (s.category) {
    case 2:
        s.advances = {{"Deposit", s.advance[0]}};
        s.payments = {{"Withdrawal", s.payment[0]}};
        return;
    case 3:
    case 4: {
        const TCategoryTypes types = s.category == 3 ? TCategoryTypes{{12, 16, 17}, {13, 18, 19}}
                                                     : TCategoryTypes{{14, 20, 21}, {15, 22, 23}};
        for (std::size_t g = 0; g < 3; ++g) {
            if (s.typeCount[static_cast<std::size_t>(types.advances[g])] > 0)
                s.advances.push_back({names.nameOf(types.advances[g]), s.advance[g]});
            if (s.typeCount[static_cast<std::size_t>(types.payments[g])] > 0)
                s.payments.push_back({names.nameOf(types.payments[g]), s.payment[g]});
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
        if (t.rowNumber < 1 || static_cast<std::size_t>(t.rowNumber) > rowTypes.size())
            continue;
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
    return totalsOf(doc.transactions(), computedRowEventTypes(doc), columnLayoutOf(doc),
                    eventNamesOf(doc));
}
