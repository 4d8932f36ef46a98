/*
 * Holds the document: its rows, label, compute and report settings, and the user's defaults kept
 * in one section of an XML store. Load settings and Save settings both walk a single table, where
 * each key gives its kind, default, range and accessors, so both read and write the same keys.
 * View options, filters, the printer, recent files, the default compounding and the default event
 * are written through at once, skipping any write whose text matches what was last read or
 * written. Event names fall into four groups: the standard loan and payment pair, the standard
 * deposit and withdrawal pair, and two user groups of six slots each. Grid positions map to and
 * from event types, and the first row's type decides the group. Files move through a flat
 * TTamselFileData, gathered from the document and applied back to it.
 */
#include "buf_tamsel.h"

#include "app_info_xml.h"
#include "document_reading.h"
#include "engine_exceptions.h"
#include "event_types.h"
#include "file_io.h"
#include "tamsel_file_codec.h"
#include "tamsel_file_read_write.h"
#include "text_marker.h"
#include "xml_read_write.h"

#include <algorithm>
#include <string_view>

namespace {

// Prefixes completed by a digit 0-5, one key per user-name slot, e.g. "UserLoanPmtStrs0".
constexpr const char* kLoanPmtKey = "UserLoanPmtStrs";
constexpr const char* kDepositWithdrawKey = "UserDepositWithdrawStrs";

// An event type that names an event: a rate change or one of the name groups.
bool isNamedType(int t) {
    return eventTypeInfo(t).used;
}

// Example: codeOr(15, 0, 12, Frequency::Monthly) gives Monthly, while 4 is cast straight to the
// enum.
template <class E> E codeOr(int value, int lo, int hi, E fallback) {
    return value >= lo && value <= hi ? static_cast<E>(value) : fallback;
}

// Uses the same "1"/"0" text the write-through setters compare against, so a loaded value and a
// later identical set match.
std::string boolText(bool on) {
    return on ? "1" : "0";
}

int indexOf(const std::vector<std::string>& list, const std::string& name) {
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Slot (0-5) of the n-th non-empty name, -1 when there is none.
int slotOfPosition(const TUserNames& names, int position) {
    // Example: names {"", "A", "", "B", "", ""}. Position 1 gives slot 3, and position 2 gives -1.
    int seen = 0;
    for (int slot = 0; slot < 6; ++slot) {
        if (names[static_cast<std::size_t>(slot)].empty())
            continue;
        if (seen++ == position)
            return slot;
    }
    return -1;
}

// Position among the non-empty names of the name in `slot`, -1 when that name is empty.
int positionOfSlot(const TUserNames& names, int slot) {
    // The inverse of slotOfPosition: with the same names, slot 3 gives position 1, and the empty
    // slot 2 gives -1.
    if (slot < 0 || slot > 5 || names[static_cast<std::size_t>(slot)].empty())
        return -1;
    int position = 0;
    for (int s = 0; s < slot; ++s)
        if (!names[static_cast<std::size_t>(s)].empty())
            ++position;
    return position;
}

// The user-name slot of `t` within user group `group` (3 or 4), -1 when it is not there.
int slotOfType(int group, EventType t) {
    // The user slot means something only when the type's category is the group asked for; anything
    // else gives -1.
    const EventTypeInfo& info = eventTypeInfo(t);
    return info.category == group ? info.userSlot : -1;
}

} // namespace

const std::string& TbufTamsel::eventsOutOfSyncText() {
    // A function-local static, built on first use and shared by every document.
    static const std::string text =
        N_("Internal error. Events out of sync.\r\n\r\nYou may have to...\r\n\r\n"
           "1. Manually re-select the event names; or\r\n\r\n2. Click 'New' and start again; "
           "or\r\n\r\n3. Exit the program and restart it.\r\n\r\nWe are very sorry for this "
           "problem.\r\n\r\nIf it persists, please contact Mirrowan Software.");
    return text;
}

TbufTamsel::TbufTamsel(TAppInfoXML* store, std::string section)
    : m_store(store), m_section(std::move(section)) {
    // Dates and numbers are read and written with the store's regional settings, or with the
    // environment's when there is no store.
    setTextFormat(std::make_shared<TRowTextFormat>(
        TMasks(store != nullptr ? store->regional() : RegionalSettings::fromEnvironment())));
    m_defaultDirectory = store != nullptr ? store->dataPath() : std::string();
    // The report range starts at today. loadSettings may replace both dates from the store.
    m_report.reportStartDate = today();
    m_report.reportEndDate = today();
    reset();
}

TbufTamsel::~TbufTamsel() = default;

void TbufTamsel::setWholeDollar(bool on) {
    // Unchanged, nothing happens. Otherwise a copy of the shared format gets the flag and replaces
    // it, so holders of the old shared pointer keep the old format.
    if (on == wholeDollar())
        return;
    auto format = std::make_shared<TRowTextFormat>(textFormat());
    format->wholeDollar = on;
    setTextFormat(std::move(format));
}

void TbufTamsel::raiseMessage(const std::string& text) {
    // Every document message leaves as an EDocumentMessage exception. eventTypeForIndex catches it
    // to fall back to a loan.
    throw EDocumentMessage(text);
}

// ---------------------------------------------------------------------------------
// Reset, Load and Save settings

void TbufTamsel::reset() {
    // Clears the document's content and per-file settings. The user defaults from loadSettings are
    // left alone: compute method, year length, event names and view options.
    m_rows.clear();
    clearResults();
    clearUnknownMarkers();
    m_previousUnknowns.clear();
    setNominalRate(0);
    setRateUnknown(false);
    setRoundingOption(RoundingOption::LastPayment);
    m_stdEvents = true;
    m_report.fonts.fill(m_defaultFont);
    m_settings.pointsPercent = 0;
    m_settings.prepaidDays = 0;
    m_settings.otherCharges = 0;
    setPointsAmount(0);
    setPrepaidInterest(0, 0);
    m_firstLoanAmount = 0;
    m_withOrigination = false;
    m_withFirst = false;
    m_settings.oddDaysPaid = OddDaysPaid::Amortized;
    m_settings.shortPeriodPaid = ShortPeriodPaid::ReduceAll;
    m_fileKind = FileKind::Tm1;
    m_label.clear();
    m_aprInfo = TfrmAprInfoTransferClass{};
}

void TbufTamsel::rememberWritten(const char* key, const std::string& text) {
    // Only records the text. writeThrough then skips a later write of the same text under this
    // key.
    m_lastWritten[key] = text;
}

double TbufTamsel::readDate(const char* key, double defaultValue) {
    // The default goes to the store as text, so a missing key parses back to defaultValue. Text
    // that does not parse throws EConvertError. m_store is dereferenced, so callers must have a
    // store.
    const std::string text = m_store->readString(m_section, key, false, dateText(defaultValue));
    double serial = 0;
    if (!textFormat().parseDate(text, serial))
        throw EConvertError("'" + text + "' is not a valid date");
    return serial;
}

std::string TbufTamsel::dateText(double serial) const {
    return textFormat().dateText(serial);
}

namespace {

// The user's default settings: one row per key of the window's section, read by Load
// settings and written by Save settings. (The view options, recent files and the default
// compounding and event are written through at once instead.)
enum class SettingKind : std::uint8_t {
    Flag,   // "1" or "0"; any number reads, non-zero is on
    Code,   // a whole number in [lo, hi]; outside it (a hand-edited file) the default
    Text,   // a report text, "" by default
    Folder, // the default folder, the data path by default
    Margin, // a number in the user's format, 0.5 inch by default
    Date,   // the short date format, today by default
};

// One row of the settings table. def, lo and hi serve Flag and Code; text picks a report string;
// number picks a report margin or date.
struct Setting {
    const char* key;
    SettingKind kind;
    int def = 0; // Flag and Code
    int lo = 0;
    int hi = 1;
    int (*get)(const TbufTamsel&) = nullptr; // Flag and Code
    void (*set)(TbufTamsel&, int) = nullptr;
    std::string TReportSettings::*text = nullptr; // Text
    double TReportSettings::*number = nullptr;    // Margin and Date
};

// Captureless lambdas convert to the table's plain function pointers. Every value passes through
// int, cast to the field's own type on the way in.
#define TAMSEL_DOC(getter, setter, type)                                                           \
    [](const TbufTamsel& d) { return static_cast<int>(d.getter()); },                              \
        [](TbufTamsel& d, int v) { d.setter(static_cast<type>(v)); }
#define TAMSEL_REPORT(field, type)                                                                 \
    [](const TbufTamsel& d) { return static_cast<int>(d.report().field); },                        \
        [](TbufTamsel& d, int v) { d.report().field = static_cast<type>(v); }

const std::vector<Setting>& settingsTable() {
    using K = SettingKind;
    using R = TReportSettings;
    // Table order is the order of reading and writing. CanadianBasis is the one Code whose range
    // starts above 0 (10-11, default 10).
    static const std::vector<Setting> table = {
        {"DateOnePeriodAfter", K::Flag, 1, 0, 1,
         TAMSEL_DOC(dateOnePeriodAfter, setDateOnePeriodAfter, bool)},
        {"WholeDollar", K::Flag, 0, 0, 1, TAMSEL_DOC(wholeDollar, setWholeDollar, bool)},
        {"MultipleLoanWarning", K::Flag, 1, 0, 1,
         TAMSEL_DOC(multipleLoanWarning, setMultipleLoanWarning, bool)},
        {"DefaultDirectory", K::Folder},
        {"ComputeMethod", K::Code, 0, 0, 3, TAMSEL_DOC(computeMethod, setComputeMethod, ComputeMethod)},
        {"YearLength", K::Code, 0, 0, 3, TAMSEL_DOC(yearLength, setYearLength, int)},
        {"CanadianBasis", K::Code, 10, 10, 11, TAMSEL_DOC(canadianBasis, setCanadianBasis, Frequency)},
        {"CanadianOddDays", K::Code, 1, 0, 1,
         TAMSEL_DOC(canadianOddDays, setCanadianOddDays, CanadianOddDays)},
        {"LongInterestPmtMthd", K::Code, 3, 0, 3,
         TAMSEL_DOC(longInterestPmtMthd, setLongInterestPmtMthd, OddDaysPaid)},
        {"ShortInterestPmtMthd", K::Code, 2, 0, 2,
         TAMSEL_DOC(shortInterestPmtMthd, setShortInterestPmtMthd, ShortPeriodPaid)},
        {"DisplayDate", K::Flag, 1, 0, 1, TAMSEL_REPORT(displayDate, bool)},
        {"DisplayTime", K::Flag, 1, 0, 1, TAMSEL_REPORT(displayTime, bool)},
        {"DisplayLabel", K::Flag, 1, 0, 1, TAMSEL_REPORT(displayLabel, bool)},
        {"DisplayCompound", K::Flag, 1, 0, 1, TAMSEL_REPORT(displayCompound, bool)},
        {"AmortPageBreak", K::Flag, 0, 0, 1, TAMSEL_REPORT(amortPageBreak, bool)},
        {"TotalsOnly", K::Flag, 0, 0, 1, TAMSEL_REPORT(totalsOnly, bool)},
        {"QtrTotals", K::Flag, 0, 0, 1, TAMSEL_REPORT(qtrTotals, bool)},
        {"YearTotals", K::Flag, 1, 0, 1, TAMSEL_REPORT(yearTotals, bool)},
        {"GrandTotals", K::Flag, 1, 0, 1, TAMSEL_REPORT(grandTotals, bool)},
        // Save settings writes these two as well; a saved default comes back.
        {"APRInfo", K::Flag, 0, 0, 1, TAMSEL_REPORT(aprInfo, bool)},
        {"CombineColumns", K::Flag, 0, 0, 1, TAMSEL_REPORT(combineColumns, bool)},
        {"RoundingMessage", K::Code, 0, 0, 3, TAMSEL_REPORT(roundingMessage, int)},
        {"CashFlowPosition", K::Code, 0, 0, 2, TAMSEL_REPORT(cashFlowPosition, int)},
        {"IncludeNominalRate", K::Flag, 1, 0, 1, TAMSEL_REPORT(includeNominalRate, bool)},
        {"IncludeEffectiveRate", K::Flag, 0, 0, 1, TAMSEL_REPORT(includeEffectiveRate, bool)},
        {"IncludePeriodicRate", K::Flag, 0, 0, 1, TAMSEL_REPORT(includePeriodicRate, bool)},
        {"IncludeDailyRate", K::Flag, 0, 0, 1, TAMSEL_REPORT(includeDailyRate, bool)},
        {"IncludeRateChanges", K::Flag, 1, 0, 1, TAMSEL_REPORT(includeRateChanges, bool)},
        {"FiscalYearEnd", K::Code, 12, 1, 12, TAMSEL_REPORT(fiscalYearEnd, int)},
        {"HeaderText", K::Text, 0, 0, 1, nullptr, nullptr, &R::headerText},
        {"FooterText", K::Text, 0, 0, 1, nullptr, nullptr, &R::footerText},
        {"HeaderTextA", K::Text, 0, 0, 1, nullptr, nullptr, &R::headerTextA},
        {"HeaderTextB", K::Text, 0, 0, 1, nullptr, nullptr, &R::headerTextB},
        {"FooterTextA", K::Text, 0, 0, 1, nullptr, nullptr, &R::footerTextA},
        {"FooterTextB", K::Text, 0, 0, 1, nullptr, nullptr, &R::footerTextB},
        {"HeaderAlignment", K::Code, 0, 0, 2, TAMSEL_REPORT(headerAlignment, int)},
        {"FooterAlignment", K::Code, 0, 0, 2, TAMSEL_REPORT(footerAlignment, int)},
        {"HeaderAlignmentA", K::Code, 0, 0, 2, TAMSEL_REPORT(headerAlignmentA, int)},
        {"HeaderAlignmentB", K::Code, 0, 0, 2, TAMSEL_REPORT(headerAlignmentB, int)},
        {"FooterAlignmentA", K::Code, 0, 0, 2, TAMSEL_REPORT(footerAlignmentA, int)},
        {"FooterAlignmentB", K::Code, 0, 0, 2, TAMSEL_REPORT(footerAlignmentB, int)},
        {"ShowHeader", K::Flag, 1, 0, 1, TAMSEL_REPORT(showHeader, bool)},
        {"ShowFooter", K::Flag, 1, 0, 1, TAMSEL_REPORT(showFooter, bool)},
        {"TopMargin", K::Margin, 0, 0, 1, nullptr, nullptr, nullptr, &R::topMargin},
        {"BottomMargin", K::Margin, 0, 0, 1, nullptr, nullptr, nullptr, &R::bottomMargin},
        {"LeftMargin", K::Margin, 0, 0, 1, nullptr, nullptr, nullptr, &R::leftMargin},
        {"RightMargin", K::Margin, 0, 0, 1, nullptr, nullptr, nullptr, &R::rightMargin},
        {"ReportRange", K::Flag, 0, 0, 1, TAMSEL_REPORT(reportRange, bool)},
        {"ReportStartDate", K::Date, 0, 0, 1, nullptr, nullptr, nullptr, &R::reportStartDate},
        {"ReportEndDate", K::Date, 0, 0, 1, nullptr, nullptr, nullptr, &R::reportEndDate},
        {"StdEvents", K::Flag, 1, 0, 1, TAMSEL_DOC(stdEvents, setStdEvents, bool)},
        {"UserLoanPmtEvents", K::Flag, 0, 0, 1,
         TAMSEL_DOC(userLoanPmtEvents, setUserLoanPmtEvents, bool)},
        {"UserDepositWithdrawEvents", K::Flag, 0, 0, 1,
         TAMSEL_DOC(userDepositWithdrawEvents, setUserDepositWithdrawEvents, bool)},
    };
    return table;
}

#undef TAMSEL_DOC
#undef TAMSEL_REPORT

} // namespace

void TbufTamsel::loadSettings() {
    // The rate is cleared even when there is no store to read from.
    setNominalRate(0);
    if (m_store == nullptr)
        return;
    TAppInfoXML& s = *m_store;
    const std::string& sec = m_section;
    const auto readInt = [&](const char* key, int def) {
        return s.readInteger(sec, key, false, def);
    };
    const auto readBool = [&](const char* key, bool def) {
        return s.readBool(sec, key, false, def);
    };

    // A code outside its table (a hand-edited file) gives the factory default.
    const int compoundIndex = readInt("CompoundIndex", 6);
    setDefaultCompounding(codeOr(compoundIndex, 0, 12, Frequency::Monthly));
    // Remembers the value in effect, not the stored text, so setCompoundIndex with that same value
    // later writes nothing.
    rememberWritten("CompoundIndex", std::to_string(code(defaultCompounding())));
    // A negative stored event index is taken as 0.
    setDefaultEventIndex(std::max(readInt("EventIndex", 0), 0));
    rememberWritten("EventIndex", std::to_string(defaultEventIndex()));
    for (const Setting& e : settingsTable()) {
        switch (e.kind) {
        case SettingKind::Flag:
            // readBool gives true or false, which goes to the setter as 1 or 0.
            e.set(*this, readBool(e.key, e.def != 0) ? 1 : 0);
            break;
        case SettingKind::Code: {
            const int v = readInt(e.key, e.def);
            // Example: FiscalYearEnd 13 is outside 1..12, so the default 12 is used.
            e.set(*this, v >= e.lo && v <= e.hi ? v : e.def);
            break;
        }
        case SettingKind::Text:
            m_report.*e.text = s.readString(sec, e.key, false, "");
            break;
        case SettingKind::Folder:
            m_defaultDirectory = s.readString(sec, e.key, false, s.dataPath());
            break;
        case SettingKind::Margin:
            // Margins default to 0.5 when the key is missing.
            m_report.*e.number = s.readFloat(sec, e.key, false, 0.5);
            break;
        case SettingKind::Date:
            // An unparsable stored date throws out of loadSettings, so the keys after it in the
            // table, and the steps below, are not read.
            m_report.*e.number = readDate(e.key, today());
            break;
        }
    }
    // Only non-empty stored names replace a slot; a missing key keeps the name already there.
    loadEventNames();

    // Each view option is read, then remembered, so its write-through setter skips an unchanged
    // write.
    const auto loadView = [&](const char* key, bool def, bool& field) {
        field = readBool(key, def);
        rememberWritten(key, boolText(field));
    };
    loadView("ViewToolBar", true, m_viewToolBar);
    loadView("ViewStatusBar", true, m_viewStatusBar);
    loadView("ViewComputeSettings", true, m_viewComputeSettings);
    loadView("ViewHelp", true, m_viewHelp);
    loadView("ViewAlternateRowColor", false, m_viewAlternateRowColor);
    loadView("SaveLast", true, m_saveLast);
    loadView("LoadLast", true, m_loadLast);
    const auto loadInt = [&](const char* key, int def, int& field) {
        field = readInt(key, def);
        rememberWritten(key, std::to_string(field));
    };
    loadInt("FileOpenFilter", 1, m_fileOpenFilter);
    loadInt("FileSaveFilter", 1, m_fileSaveFilter);
    loadInt("PrinterId", -1, m_printerId);
    // Keys RecentFileName1..4 map to array slots 0..3.
    for (int n = 1; n <= 4; ++n) {
        const std::string key = "RecentFileName" + std::to_string(n);
        m_recentFiles[static_cast<std::size_t>(n - 1)] = s.readString(sec, key, false, "");
        rememberWritten(key.c_str(), m_recentFiles[static_cast<std::size_t>(n - 1)]);
    }
}

void TbufTamsel::loadEventNames() {
    // Slot n is read from the key ending in digit n, for both user groups.
    for (std::size_t n = 0; n < 6; ++n) {
        const std::string digit = std::to_string(n);
        const std::string loanPmt = m_store->readString(m_section, kLoanPmtKey + digit, false, "");
        if (!loanPmt.empty())
            m_userLoanPmt[n] = loanPmt;
        const std::string depositWithdraw =
            m_store->readString(m_section, kDepositWithdrawKey + digit, false, "");
        if (!depositWithdraw.empty())
            m_userDepositWithdraw[n] = depositWithdraw;
    }
}

void TbufTamsel::saveSettings() {
    // These go through writeThrough, which checks the store itself, so the defaults are applied
    // and remembered even with no store.
    setCompoundIndex(defaultCompounding());
    setEventIndex(defaultEventIndex());
    if (m_store == nullptr)
        return;
    TAppInfoXML& s = *m_store;
    const std::string& sec = m_section;
    for (const Setting& e : settingsTable()) {
        switch (e.kind) {
        case SettingKind::Flag:
            // Flag and Code take their value from the getter, so the document's current state is
            // what gets saved.
            s.writeBool(sec, e.key, false, e.get(*this) != 0);
            break;
        case SettingKind::Code:
            s.writeInteger(sec, e.key, false, e.get(*this));
            break;
        case SettingKind::Text:
            s.writeString(sec, e.key, false, m_report.*e.text);
            break;
        case SettingKind::Folder:
            s.writeString(sec, e.key, false, m_defaultDirectory);
            break;
        case SettingKind::Margin:
            s.writeFloat(sec, e.key, false, m_report.*e.number);
            break;
        case SettingKind::Date:
            s.writeString(sec, e.key, false, dateText(m_report.*e.number));
            break;
        }
        // The year length goes under its older name as well.
        if (std::string_view(e.key) == "YearLength")
            s.writeInteger(sec, "DaysPerYear", false, m_settings.yearLength);
    }
    // All six slots of both groups are written, empty ones too, so a cleared name replaces the
    // stored one.
    for (std::size_t n = 0; n < 6; ++n)
        s.writeString(sec, kDepositWithdrawKey + std::to_string(n), false,
                      m_userDepositWithdraw[n]);
    for (std::size_t n = 0; n < 6; ++n)
        s.writeString(sec, kLoanPmtKey + std::to_string(n), false, m_userLoanPmt[n]);
}

// ---------------------------------------------------------------------------------
// Write-through settings

void TbufTamsel::writeThrough(const char* key, const std::string& text) {
    // Skips the store when the text equals the last text read or written for this key. The map is
    // updated even without a store.
    const auto it = m_lastWritten.find(key);
    if (it != m_lastWritten.end() && it->second == text)
        return;
    if (m_store != nullptr)
        m_store->writeString(m_section, key, false, text);
    m_lastWritten[key] = text;
}

void TbufTamsel::writeThroughBool(const char* key, bool value) {
    writeThrough(key, boolText(value));
}

void TbufTamsel::writeThroughInt(const char* key, int value) {
    writeThrough(key, std::to_string(value));
}

void TbufTamsel::setCompoundIndex(Frequency f) {
    setDefaultCompounding(f);
    writeThroughInt("CompoundIndex", code(f));
}

void TbufTamsel::setEventIndex(int index) {
    setDefaultEventIndex(index);
    writeThroughInt("EventIndex", index);
}

void TbufTamsel::setViewToolBar(bool on) {
    m_viewToolBar = on;
    writeThroughBool("ViewToolBar", on);
}

void TbufTamsel::setViewStatusBar(bool on) {
    m_viewStatusBar = on;
    writeThroughBool("ViewStatusBar", on);
}

void TbufTamsel::setViewComputeSettings(bool on) {
    m_viewComputeSettings = on;
    writeThroughBool("ViewComputeSettings", on);
}

void TbufTamsel::setViewAlternateRowColor(bool on) {
    m_viewAlternateRowColor = on;
    writeThroughBool("ViewAlternateRowColor", on);
}

void TbufTamsel::setViewHelp(bool on) {
    m_viewHelp = on;
    writeThroughBool("ViewHelp", on);
}

void TbufTamsel::setSaveLast(bool on) {
    m_saveLast = on;
    writeThroughBool("SaveLast", on);
}

void TbufTamsel::setLoadLast(bool on) {
    m_loadLast = on;
    writeThroughBool("LoadLast", on);
}

void TbufTamsel::setFileOpenFilter(int index) {
    m_fileOpenFilter = index;
    writeThroughInt("FileOpenFilter", index);
}

void TbufTamsel::setFileSaveFilter(int index) {
    m_fileSaveFilter = index;
    writeThroughInt("FileSaveFilter", index);
}

void TbufTamsel::setPrinterId(int id) {
    m_printerId = id;
    writeThroughInt("PrinterId", id);
}

std::string TbufTamsel::recentFileName(int n) const {
    // Any n outside 1..4 gives an empty name.
    return n >= 1 && n <= 4 ? m_recentFiles[static_cast<std::size_t>(n - 1)] : std::string();
}

void TbufTamsel::setRecentFileName(int n, const std::string& path) {
    // Any n outside 1..4 is ignored.
    if (n < 1 || n > 4)
        return;
    m_recentFiles[static_cast<std::size_t>(n - 1)] = path;
    writeThrough(("RecentFileName" + std::to_string(n)).c_str(), path);
}

void TbufTamsel::setTemplateTexts(const std::string& headerA, const std::string& headerB,
                                  const std::string& footerA, const std::string& footerB) {
    // Unlike writeThrough, all four texts are written to the store every time, without comparing
    // to what was there.
    m_report.headerTextA = headerA;
    m_report.headerTextB = headerB;
    m_report.footerTextA = footerA;
    m_report.footerTextB = footerB;
    if (m_store == nullptr)
        return;
    m_store->writeString(m_section, "HeaderTextA", false, headerA);
    m_store->writeString(m_section, "HeaderTextB", false, headerB);
    m_store->writeString(m_section, "FooterTextA", false, footerA);
    m_store->writeString(m_section, "FooterTextB", false, footerB);
}

// ---------------------------------------------------------------------------------
// Label

std::string TbufTamsel::labelText() const {
    // Lines are joined by CR LF with no trailing break, so an empty label gives "".
    std::string text;
    for (std::size_t i = 0; i < m_label.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += m_label[i];
    }
    return text;
}

// Splits at CR, LF or CR LF, each counted as one break. Example: "A\r\nB\n" gives {"A","B"}, and
// "A\n\nB" gives {"A","","B"}.
void TbufTamsel::setLabelText(const std::string& text) {
    m_label.clear();
    if (text.empty())
        return;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            m_label.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A text ending with a line end has no empty last line.
    if (!line.empty() || (text.back() != '\n' && text.back() != '\r'))
        m_label.push_back(line);
}

// ---------------------------------------------------------------------------------
// Event names

const std::vector<std::string>& TbufTamsel::periodNames() {
    // Built once, from the frequency codes 1 to 11.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int c = 1; c <= 11; ++c)
            v.emplace_back(frequencyName(frequencyFromCode(c)));
        return v;
    }();
    return names;
}

const std::vector<std::string>& TbufTamsel::compoundingNames() {
    // Built once, from the frequency codes 0 to 12, so list index equals code.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int c = 0; c <= 12; ++c)
            v.emplace_back(frequencyName(frequencyFromCode(c)));
        return v;
    }();
    return names;
}

int TbufTamsel::groupOfType(EventType t) const {
    return eventTypeInfo(t).category; // the name groups are the report categories
}

void TbufTamsel::updateCurrentGroupFromRow1() {
    // Only a first row whose type belongs to a group moves the current group. Otherwise the last
    // group is kept.
    if (const TBufferInputClass* r = row(1)) {
        const int g = groupOfType(r->eventType);
        if (g != 0)
            m_currentGroup = g;
    }
}

std::vector<TEventName> TbufTamsel::combinedFor(bool loanFamily) const {
    // Order is Loan, Payment, Deposit, Withdrawal, then the user loan names, then the user deposit
    // names. Under the family restriction only the requested family is listed.
    std::vector<TEventName> list;
    const auto addUser = [&](const TUserNames& names, int group) {
        for (const std::string& n : names)
            if (!n.empty())
                list.push_back({n, group});
    };
    if (m_familyRestriction) {
        if (loanFamily) {
            if (m_stdEvents) {
                list.push_back({"Loan", 1});
                list.push_back({"Payment", 1});
            }
            if (m_userLoanPmtEvents)
                addUser(m_userLoanPmt, 3);
        } else {
            if (m_stdEvents) {
                list.push_back({"Deposit", 2});
                list.push_back({"Withdrawal", 2});
            }
            if (m_userDepositWithdrawEvents)
                addUser(m_userDepositWithdraw, 4);
        }
    } else {
        if (m_stdEvents) {
            list.push_back({"Loan", 1});
            list.push_back({"Payment", 1});
            list.push_back({"Deposit", 2});
            list.push_back({"Withdrawal", 2});
        }
        if (m_userLoanPmtEvents)
            addUser(m_userLoanPmt, 3);
        if (m_userDepositWithdrawEvents)
            addUser(m_userDepositWithdraw, 4);
    }
    // Nothing enabled still offers Loan and Payment, so the list is never empty.
    if (list.empty()) {
        list.push_back({"Loan", 1});
        list.push_back({"Payment", 1});
    }
    return list;
}

// User groups skip empty slots, so a name's position here can be lower than its slot. Any group
// outside 1-4 gives an empty list.
std::vector<std::string> TbufTamsel::groupListOf(int group) const {
    std::vector<std::string> list;
    const auto addUser = [&](const TUserNames& names) {
        for (const std::string& n : names)
            if (!n.empty())
                list.push_back(n);
    };
    switch (group) {
    case 1:
        list = {"Loan", "Payment"};
        break;
    case 2:
        list = {"Deposit", "Withdrawal"};
        break;
    case 3:
        addUser(m_userLoanPmt);
        break;
    case 4:
        addUser(m_userDepositWithdraw);
        break;
    default:
        break;
    }
    return list;
}

const std::vector<TEventName>& TbufTamsel::buildCombinedList() {
    updateCurrentGroupFromRow1();
    // Groups 2 and 4 are the deposit and withdrawal family. Every other group, 0 included, lists
    // the loan family.
    m_combined = combinedFor(m_currentGroup != 2 && m_currentGroup != 4);
    return m_combined;
}

const std::vector<std::string>& TbufTamsel::buildGroupList() {
    updateCurrentGroupFromRow1();
    m_groupList = groupListOf(m_currentGroup);
    return m_groupList;
}

const std::vector<std::string>& TbufTamsel::buildRowList() {
    buildGroupList();
    m_rowList = m_groupList;
    // Rate change always sits one past the last group name, at index equal to the group list's
    // size.
    m_rowList.emplace_back(kRateChangeName);
    return m_rowList;
}

// Positions within a group count the names offered; for the user groups a position is
// traced back to the name's slot, so an empty name does not shift the types of the
// names after it.
EventType TbufTamsel::typeInGroup(int group, int index) const {
    // Example: in group 1 the list is {"Loan","Payment"}, so index 2 is a rate change.
    const std::size_t size = groupListOf(group).size();
    if (group >= 1 && group <= 4 && index == static_cast<int>(size))
        return EventType::RateChange;
    switch (group) {
    // With no group yet, the index is ignored and the first enabled kind is chosen.
    case 0:
        if (m_stdEvents)
            return EventType::Loan;
        if (m_userLoanPmtEvents)
            return EventType::UserLoan1;
        if (m_userDepositWithdrawEvents)
            return EventType::UserDeposit1;
        break;
    case 1:
        if (index == 0 || index == 1)
            return index == 0 ? EventType::Loan : EventType::Payment;
        break;
    case 2:
        if (index == 0 || index == 1)
            return index == 0 ? EventType::Deposit : EventType::Withdrawal;
        break;
    case 3:
        if (const int slot = slotOfPosition(m_userLoanPmt, index); slot >= 0)
            return userEventType(3, slot);
        break;
    case 4:
        if (const int slot = slotOfPosition(m_userDepositWithdraw, index); slot >= 0)
            return userEventType(4, slot);
        break;
    default:
        break;
    }
    // Any position with no type throws here as a document message.
    raiseMessage(kInvalidEventText);
}

int TbufTamsel::indexInGroup(int group, EventType t) const {
    // The inverse of typeInGroup: a rate change maps to the group size.
    if (t == EventType::RateChange)
        return static_cast<int>(groupListOf(group).size());
    switch (group) {
    case 1:
        return t == EventType::Payment ? 1 : 0;
    case 2:
        return t == EventType::Withdrawal ? 1 : 0;
    case 3:
        // A type from another group, or an emptied slot, gives -1, which is clamped to 0.
        return std::max(positionOfSlot(m_userLoanPmt, slotOfType(3, t)), 0);
    case 4:
        return std::max(positionOfSlot(m_userDepositWithdraw, slotOfType(4, t)),
                        0);
    default:
        return 0;
    }
}

// On a grid of one row the index counts the combined list: the chosen entry sets the group, and
// its name is turned into a position in that group. With more rows it already counts the group's
// row list.
EventType TbufTamsel::nameIndexToEventType(int index) {
    buildCombinedList();
    buildGroupList();
    if (rowCount() <= 1) {
        if (index >= 0 && index < static_cast<int>(m_combined.size())) {
            const TEventName& e = m_combined[static_cast<std::size_t>(index)];
            m_currentGroup = e.group;
            // A name missing from its group list gives position 0.
            index = std::max(indexOf(groupListOf(e.group), e.name), 0);
        }
    } else {
        const int size = static_cast<int>(m_groupList.size());
        // An empty group list gives no rate change here; the index is passed on to typeInGroup.
        if (index == size && size > 0)
            return EventType::RateChange;
        if (index >= 0 && index < size) {
            const std::string& name = m_groupList[static_cast<std::size_t>(index)];
            // The current group becomes that of the first combined entry with the same name.
            for (const TEventName& e : m_combined)
                if (e.name == name) {
                    m_currentGroup = e.group;
                    break;
                }
        }
    }
    return typeInGroup(m_currentGroup, index);
}

int TbufTamsel::eventTypeToNameIndex(EventType type) {
    updateCurrentGroupFromRow1();
    if (rowCount() <= 1) {
        // Only codes 8 to 23 have names here; any other type raises a message.
        const int t = code(type);
        if (t < 8 || t > 23)
            raiseMessage(kInvalidEventText);
        buildCombinedList();
        std::string name;
        if (t <= 11) {
            name = std::string(defaultEventName(type));
        } else if (const int slot = slotOfType(3, type); slot >= 0) {
            name = m_userLoanPmt[static_cast<std::size_t>(slot)];
        } else {
            name = m_userDepositWithdraw[static_cast<std::size_t>(
                slotOfType(4, type))];
        }
        // Needs both the name and the group to match. An empty name, or a name not offered, gives
        // -1.
        for (std::size_t i = 0; i < m_combined.size(); ++i)
            if (!name.empty() && m_combined[i].name == name &&
                m_combined[i].group == groupOfType(type))
                return static_cast<int>(i);
        return -1;
    }
    // With more than one row the answer is a position within the current group's row list.
    return indexInGroup(m_currentGroup, type);
}

void TbufTamsel::rebaseFirstRow() {
    TBufferInputClass* first = row(1);
    if (first == nullptr)
        throw ECashScheduleException(1003);
    if (first->eventIndex < 0)
        raiseMessage(eventsOutOfSyncText());
    buildCombinedList();
    buildGroupList();
    // An index beyond the combined list is left as it is. So is a name not found in the group list
    // below.
    if (first->eventIndex >= static_cast<int>(m_combined.size()))
        return;
    const int at =
        indexOf(m_groupList, m_combined[static_cast<std::size_t>(first->eventIndex)].name);
    if (at >= 0)
        first->eventIndex = at;
}

void TbufTamsel::setRowEventType(int i) {
    if (TBufferInputClass* r = row(i))
        r->eventType = nameIndexToEventType(r->eventIndex);
}

EventType TbufTamsel::eventTypeForIndex(int index) const {
    int group = m_currentGroup;
    // Row 1's group wins when it has one; otherwise the document's current group is used.
    if (const TBufferInputClass* r = row(1); r != nullptr && groupOfType(r->eventType) != 0)
        group = groupOfType(r->eventType);
    try {
        return typeInGroup(group, index);
    } catch (const EDocumentMessage&) {
        return EventType::Loan; // a new row with nothing offered at that place starts as a loan
    }
}

bool TbufTamsel::isRateChangeByName(int i) const {
    const TBufferInputClass* r = row(i);
    if (r == nullptr)
        return false;
    int group = m_currentGroup;
    if (const TBufferInputClass* first = row(1); groupOfType(first->eventType) != 0)
        group = groupOfType(first->eventType);
    const int index = r->eventIndex;
    if (i == 1) {
        // Row 1 counts positions in the combined list, falling back to its first name. Later rows
        // count the group list with rate change appended.
        const std::vector<TEventName> combined = combinedFor(group != 2 && group != 4);
        std::string name = combined.empty() ? "Loan" : combined.front().name;
        if (index >= 0 && index < static_cast<int>(combined.size()))
            name = combined[static_cast<std::size_t>(index)].name;
        return name == kRateChangeName;
    }
    std::vector<std::string> rows = groupListOf(group);
    rows.emplace_back(kRateChangeName);
    return index >= 0 && index < static_cast<int>(rows.size()) &&
           rows[static_cast<std::size_t>(index)] == kRateChangeName;
}

int TbufTamsel::defaultEventTypeForFile() const {
    int group = m_currentGroup;
    if (const TBufferInputClass* r = row(1); r != nullptr && groupOfType(r->eventType) != 0)
        group = groupOfType(r->eventType);
    const std::vector<TEventName> combined = combinedFor(group != 2 && group != 4);
    // The default event index is a position in the combined list. A position outside it gives 0.
    const int p = defaultEventIndex();
    if (p < 0 || p >= static_cast<int>(combined.size()))
        return 0;
    const int g = combined[static_cast<std::size_t>(p)].group;
    int first = p;
    // Walks back to where that group's run begins. Example: combined Loan, Payment, X(3), Y(3)
    // with p = 3 gives first = 2 and d = 1, the second non-empty user loan name.
    while (first > 0 && combined[static_cast<std::size_t>(first - 1)].group == g)
        --first;
    const int d = p - first;
    switch (g) {
    case 1:
        // A position past the group's names gives 0.
        return d == 0 ? 8 : d == 1 ? 9 : 0;
    case 2:
        return d == 0 ? 10 : d == 1 ? 11 : 0;
    case 3: {
        const int slot = slotOfPosition(m_userLoanPmt, d);
        return slot >= 0 ? code(userEventType(3, slot)) : 0;
    }
    case 4: {
        const int slot = slotOfPosition(m_userDepositWithdraw, d);
        return slot >= 0 ? code(userEventType(4, slot)) : 0;
    }
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------
// Files

TTamselFileData TbufTamsel::gatherFileData() const {
    // Mirrors applyFileData field for field, so whatever is saved comes back on opening. The
    // points amount is narrowed to double for the file.
    TTamselFileData d;
    d.fileKind = m_fileKind;
    d.label = labelText();
    d.computeMethod = computeMethod();
    d.yearLength = m_settings.yearLength;
    d.canadianBasis = m_settings.canadianBasis;
    d.canadianOddDays = m_settings.canadianOddDays;
    d.longInterestPmtMthd = m_settings.oddDaysPaid;
    d.shortInterestPmtMthd = m_settings.shortPeriodPaid;
    d.roundingOption = roundingOption();
    d.compounding = compounding();
    d.paymentFrequency = paymentFrequency();
    d.rateUnknown = rateUnknown();
    d.ratePercent = nominalRate();
    d.compoundIndex = defaultCompounding();
    d.defaultEventType = defaultEventTypeForFile();
    d.wholeDollar = wholeDollar();
    d.dateOnePeriodAfter = dateOnePeriodAfter();
    d.stdEvents = m_stdEvents;
    d.userLoanPmtEvents = m_userLoanPmtEvents;
    d.userDepositWithdrawEvents = m_userDepositWithdrawEvents;
    d.userLoanPmtStrs = m_userLoanPmt;
    d.userDepositWithdrawStrs = m_userDepositWithdraw;
    d.aprInfo = m_aprInfo;
    d.report = m_report;
    d.pointsPercent = pointsPercent();
    d.prepaidDays = prepaidDays();
    d.otherCharges = otherCharges();
    d.withOrigination = m_withOrigination;
    d.withFirst = m_withFirst;
    d.firstLoanAmount = m_firstLoanAmount;
    // pointsAmount() is cast down to double to fit the file field.
    d.pointsAmount = static_cast<double>(pointsAmount());
    return d;
}

void TbufTamsel::applyFileData(const TTamselFileData& d) {
    m_fileKind = d.fileKind;
    // setLabelText splits the file's label back into its lines.
    setLabelText(d.label);
    setComputeMethod(d.computeMethod);
    m_settings.yearLength = d.yearLength;
    m_settings.canadianBasis = d.canadianBasis;
    m_settings.canadianOddDays = d.canadianOddDays;
    m_settings.oddDaysPaid = d.longInterestPmtMthd;
    m_settings.shortPeriodPaid = d.shortInterestPmtMthd;
    setRoundingOption(d.roundingOption);
    setCompounding(d.compounding);
    // The entered compounding starts equal to the compounding read from the file.
    setEnteredCompounding(d.compounding);
    setPaymentFrequency(d.paymentFrequency);
    setRateUnknown(d.rateUnknown);
    setNominalRate(d.ratePercent);
    setDefaultCompounding(d.compoundIndex);
    setWholeDollar(d.wholeDollar);
    setDateOnePeriodAfter(d.dateOnePeriodAfter);
    m_stdEvents = d.stdEvents;
    m_userLoanPmtEvents = d.userLoanPmtEvents;
    m_userDepositWithdrawEvents = d.userDepositWithdrawEvents;
    m_userLoanPmt = d.userLoanPmtStrs;
    m_userDepositWithdraw = d.userDepositWithdrawStrs;
    m_aprInfo = d.aprInfo;
    m_report = d.report;
    m_settings.pointsPercent = d.pointsPercent;
    m_settings.prepaidDays = d.prepaidDays;
    m_settings.otherCharges = d.otherCharges;
    m_withOrigination = d.withOrigination;
    m_withFirst = d.withFirst;
    m_firstLoanAmount = d.firstLoanAmount;
    setPointsAmount(d.pointsAmount);
}

void TbufTamsel::saveToFile(const std::filesystem::path& path) const {
    TTamselFileReadWrite writer(textFormat().regional());
    writer.save(gatherFileData(), m_rows.items, path);
}

std::filesystem::path TbufTamsel::saveToOwnFile(const std::filesystem::path& path) const {
    const std::string bytes =
        TTamselFileReadWrite(textFormat().regional()).fileBytes(gatherFileData(), m_rows.items);
    std::filesystem::path keptAs;
    try {
        const file_io::OwnFile f = file_io::inspectOwnFile(
            path, file_io::kMaxFileBytes, [](std::string_view b) { return TXMLReadWrite::isDocument(b); });
        std::filesystem::path target = f.writePath;
        if (f.state == file_io::OwnFile::State::Foreign ||
            f.state == file_io::OwnFile::State::Unreadable) {
            keptAs = file_io::setAside(path);
            target = path;
        }
        // Written atomically, replacing any link at the target instead of writing through it.
        file_io::writeFileAtomically(target, bytes, file_io::Links::Replace);
    } catch (const file_io::EFileError& e) {
        // Every file_io failure becomes a document file error naming the path and the reason.
        throw EDocumentFileError::cannotWrite(path, e.reason());
    }
    // Empty unless an existing file was set aside; then it is where that file now lives.
    return keptAs;
}

TbufTamsel::OpenResult TbufTamsel::openFromFile(const std::filesystem::path& path) {
    // Reading and decoding finish before any member changes, so anything thrown here leaves the
    // document as it was.
    TDocumentReading reading = readDocumentBytes(tamsel_file::readFileBytes(path),
                                                 textFormat().regional(), gatherFileData());
    OpenResult result;
    result.eventCount = reading.header.eventCount;
    result.defaultEventType = reading.header.defaultEventType;
    result.eventErrors = std::move(reading.eventErrors);
    result.regionalMismatch = reading.regionalMismatch;
    result.readAs = std::move(reading.readAs);
    // The results of a calculation belong to the old rows.
    clearResults();
    clearUnknownMarkers();
    m_previousUnknowns.clear();
    m_rows.clear();
    // File data goes in before the rows, so each row is added under the file's settings and event
    // names.
    applyFileData(reading.data);
    for (TBufferInputClass& r : reading.rows)
        addLoadedRow(std::move(r), reading.header.defaultEventType);
    return result;
}

void TbufTamsel::addLoadedRow(TBufferInputClass r, int defaultEventType) {
    const int t = code(r.eventType);
    // A row whose type names no event takes the header's default type, but only when that default
    // is in 8..23; otherwise the row keeps its type.
    if (!isNamedType(t) && defaultEventType >= 8 && defaultEventType <= 23)
        r.eventType = static_cast<EventType>(defaultEventType);
    addRow(r, false);
}
