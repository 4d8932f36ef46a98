#include "setup_settings.h"

#include "app_info_xml.h"

#include <algorithm>
#include <cctype>

namespace {

std::string trimmedLower(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    std::string t = text.substr(first, last - first + 1);
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t;
}

bool hasDuplicate(const TUserNames& names) {
    std::vector<std::string> seen;
    for (const std::string& n : names) {
        std::string t = trimmedLower(n);
        if (t.empty())
            continue;
        if (std::find(seen.begin(), seen.end(), t) != seen.end())
            return true;
        seen.push_back(std::move(t));
    }
    return false;
}

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

TSetupSettings TSetupSettings::fromDocument(const TbufTamsel& doc) {
    TSetupSettings s;
    s.compoundIndex = doc.compoundIndex();
    s.eventIndex = doc.eventIndex();
    s.dateOnePeriodAfter = doc.dateOnePeriodAfter();
    s.wholeDollar = doc.wholeDollar();
    s.multipleLoanWarning = doc.multipleLoanWarning();
    s.defaultDirectory = doc.defaultDirectory();
    s.computeMethod = doc.computeMethod();
    s.yearLength = doc.yearLength();
    s.canadianBasis = doc.canadianBasis();
    s.canadianOddDays = doc.canadianOddDays();
    s.oddDaysPaid = doc.longInterestPmtMthd();
    s.shortPeriodPaid = doc.shortInterestPmtMthd();
    s.convention = doc.convention();
    s.report = doc.report();
    s.stdEvents = doc.stdEvents();
    s.userLoanPmtEvents = doc.userLoanPmtEvents();
    s.userDepositWithdrawEvents = doc.userDepositWithdrawEvents();
    s.userLoanPmt = doc.userLoanPmtStrs();
    s.userDepositWithdraw = doc.userDepositWithdrawStrs();
    return s;
}

void TSetupSettings::applyTo(TbufTamsel& doc, bool saveAsDefault) const {
    doc.setCompoundIndex(compoundIndex);
    doc.setEventIndex(eventIndex);
    doc.setDateOnePeriodAfter(dateOnePeriodAfter);
    doc.setWholeDollar(wholeDollar);
    doc.setMultipleLoanWarning(multipleLoanWarning);
    doc.setDefaultDirectory(defaultDirectory.substr(0, kMaxDirectoryLength));
    doc.setComputeMethod(computeMethod);
    doc.setYearLength(yearLength);
    doc.setCanadianBasis(canadianBasis);
    doc.setCanadianOddDays(canadianOddDays);
    doc.setLongInterestPmtMthd(oddDaysPaid);
    doc.setShortInterestPmtMthd(shortPeriodPaid);
    doc.setConvention(convention);
    doc.report() = report;
    doc.setStdEvents(stdEvents);
    doc.setUserLoanPmtEvents(userLoanPmtEvents);
    doc.setUserDepositWithdrawEvents(userDepositWithdrawEvents);
    const auto cut = [](TUserNames names) {
        for (std::string& n : names)
            if (n.size() > static_cast<std::size_t>(kMaxNameLength))
                n.resize(kMaxNameLength);
        return names;
    };
    doc.setUserLoanPmtStrs(cut(userLoanPmt));
    doc.setUserDepositWithdrawStrs(cut(userDepositWithdraw));
    doc.buildCombinedList();
    doc.buildRowList();
    if (saveAsDefault)
        doc.saveSettings();
}

std::optional<std::string> TSetupSettings::checkOk() const {
    if (!stdEvents && !userLoanPmtEvents && !userDepositWithdrawEvents)
        return std::string(kNoEventNamesText);
    if (hasDuplicate(userLoanPmt) || hasDuplicate(userDepositWithdraw))
        return std::string(kDuplicateNameText);
    return std::nullopt;
}

std::array<bool, 6> TSetupSettings::nameBoxesEnabled(bool included, const TUserNames& names) {
    std::array<bool, 6> on{};
    for (std::size_t k = 0; k < 6; ++k)
        on[k] = included && (k < 2 || (on[k - 2] && !isBlank(names[k - 2])));
    return on;
}

void TSetupSettings::resetDocument(TbufTamsel& doc) {
    doc.loadSettings();
    doc.setUserLoanPmtStrs(TAppInfoXML::factoryLoanPmtNames());
    doc.setUserDepositWithdrawStrs(TAppInfoXML::factoryDepositWithdrawNames());
    doc.buildCombinedList();
    doc.buildRowList();
}

const std::vector<std::string>& TSetupSettings::methodNames() {
    static const std::vector<std::string> names = {
        N_("Normal (compund interest)"), N_("U.S. Rule (simple interest - no compounding)"),
        N_("Canadian"), N_("Rule of 78's")};
    return names;
}

const std::vector<std::string>& TSetupSettings::yearLengthNames() {
    static const std::vector<std::string> names = {"360", "364", "365"};
    return names;
}

int TSetupSettings::roundingMessageOfChoice(int choice) {
    static constexpr std::array<int, 3> stored = {2, 3, 0};
    return choice >= 0 && choice < 3 ? stored[static_cast<std::size_t>(choice)] : 0;
}

int TSetupSettings::choiceOfRoundingMessage(int stored) {
    switch (stored) {
    case 2:
        return 0;
    case 3:
        return 1;
    default:
        return 2;
    }
}
