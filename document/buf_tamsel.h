// The application document: the rows and compute driver of TCash_Buffer plus every
// setting a calculator window edits, saves and prints, the event-name system, the label,
// the report settings with their ten fonts and the APR-disclosure record.
//
// Conventions:
// - a document is bound to one settings section ("TamselNWMain" for the classic window,
//   "TamselWMain" for the wizard) of the settings store; Load settings reads the user's
//   defaults from it, Save settings writes them, and the view options, recent files,
//   "CompoundIndex" and "EventIndex" are written through at once, but only on change;
// - rates are percent, amounts currency units, dates day serials;
// - event-name groups: 1 "Loan"/"Payment", 2 "Deposit"/"Withdrawal", 3 the user loan
//   and payment names, 4 the user deposit and withdrawal names; 0 none yet. Row 1
//   chooses from the combined list of every offered name; once there are two rows,
//   every row's event index points into the row list: row 1's group and "Rate Change".
#pragma once

#include "apr_info_transfer.h"
#include "cash_buffer.h"
#include "report_settings.h"
#include "tamsel_file_data.h"
#include "text_marker.h"

#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class TAppInfoXML;

// A command of the document stopped; the window shows the text in an error box.
class EDocumentMessage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One name the event column offers, with its group (1 to 4).
struct TEventName {
    std::string name;
    int group = 0;
    bool operator==(const TEventName&) const = default;
};

class TbufTamsel : public TCash_Buffer {
public:
    static constexpr const char* kClassicSection = "TamselNWMain";
    static constexpr const char* kWizardSection = "TamselWMain";
    static constexpr const char* kInvalidEventText = N_("Invalid Event");
    static constexpr const char* kRateChangeName = N_("Rate Change");
    static const std::string& eventsOutOfSyncText();

    // `store` may be null (a document without persistence: settings stay in memory).
    explicit TbufTamsel(TAppInfoXML* store, std::string section = kClassicSection);
    ~TbufTamsel() override;

    const std::string& section() const { return m_section; }
    TAppInfoXML* store() const { return m_store; }

    // Back to an empty cash flow: no rows, rate 0 and known, standard names on, default
    // fonts, no points or fees, interest methods 3 and 2, no results, no label, the
    // default APR-disclosure record. The user's other settings stay.
    void reset();
    // Reads the user's defaults from the section (after setting the rate to 0). A value
    // that is not a number or date throws EConvertError.
    void loadSettings();
    // Writes the current settings as the user's defaults.
    void saveSettings();

    // --- compute and input settings ----------------------------------------------
    int yearLength() const { return m_settings.yearLength; }
    void setYearLength(int index) { m_settings.yearLength = index; }
    Frequency canadianBasis() const { return m_settings.canadianBasis; }
    void setCanadianBasis(Frequency f) { m_settings.canadianBasis = f; }
    CanadianOddDays canadianOddDays() const { return m_settings.canadianOddDays; }
    void setCanadianOddDays(CanadianOddDays c) { m_settings.canadianOddDays = c; }
    OddDaysPaid longInterestPmtMthd() const { return m_settings.oddDaysPaid; }
    void setLongInterestPmtMthd(OddDaysPaid o) { m_settings.oddDaysPaid = o; }
    ShortPeriodPaid shortInterestPmtMthd() const { return m_settings.shortPeriodPaid; }
    void setShortInterestPmtMthd(ShortPeriodPaid s) { m_settings.shortPeriodPaid = s; }
    // Whole currency units in the amounts of the report rows (and so of every schedule
    // text built from them); kept by the document's text format.
    bool wholeDollar() const { return textFormat().wholeDollar; }
    void setWholeDollar(bool on);
    bool multipleLoanWarning() const { return m_multipleLoanWarning; }
    void setMultipleLoanWarning(bool on) { m_multipleLoanWarning = on; }
    const std::string& defaultDirectory() const { return m_defaultDirectory; }
    void setDefaultDirectory(const std::string& folder) { m_defaultDirectory = folder; }

    // --- points and fees ----------------------------------------------------------
    double pointsPercent() const { return static_cast<double>(m_settings.pointsPercent); }
    void setPointsPercent(double percent) { m_settings.pointsPercent = percent; }
    int prepaidDays() const { return m_settings.prepaidDays; }
    void setPrepaidDays(int days) { m_settings.prepaidDays = days; }
    double otherCharges() const { return static_cast<double>(m_settings.otherCharges); }
    void setOtherCharges(double amount) { m_settings.otherCharges = amount; }
    bool withOrigination() const { return m_withOrigination; }
    void setWithOrigination(bool on) { m_withOrigination = on; }
    bool withFirst() const { return m_withFirst; }
    void setWithFirst(bool on) { m_withFirst = on; }
    double firstLoanAmount() const { return m_firstLoanAmount; }
    void setFirstLoanAmount(double amount) { m_firstLoanAmount = amount; }

    // --- document texts and records -------------------------------------------------
    FileKind fileKind() const { return m_fileKind; }
    void setFileKind(FileKind kind) { m_fileKind = kind; }
    // The label's lines joined by CR LF; the setter splits at CR LF, LF or CR.
    std::string labelText() const;
    void setLabelText(const std::string& text);
    const std::vector<std::string>& labelLines() const { return m_label; }
    TfrmAprInfoTransferClass& aprInfo() { return m_aprInfo; }
    const TfrmAprInfoTransferClass& aprInfo() const { return m_aprInfo; }
    TReportSettings& report() { return m_report; }
    const TReportSettings& report() const { return m_report; }
    TReportFont& reportFont(ReportFontType t) { return m_report.font(t); }
    const TReportFont& reportFont(ReportFontType t) const { return m_report.font(t); }
    // "Arial", 10 points, black: what Reset gives all ten report fonts.
    const TReportFont& defaultFont() const { return m_defaultFont; }
    // Writes "HeaderTextA", "HeaderTextB", "FooterTextA", "FooterTextB" at once.
    void setTemplateTexts(const std::string& headerA, const std::string& headerB,
                          const std::string& footerA, const std::string& footerB);

    // --- write-through settings -----------------------------------------------------
    Frequency compoundIndex() const { return defaultCompounding(); }
    void setCompoundIndex(Frequency f);
    int eventIndex() const { return defaultEventIndex(); }
    void setEventIndex(int index);
    bool viewToolBar() const { return m_viewToolBar; }
    void setViewToolBar(bool on);
    bool viewStatusBar() const { return m_viewStatusBar; }
    void setViewStatusBar(bool on);
    bool viewComputeSettings() const { return m_viewComputeSettings; }
    void setViewComputeSettings(bool on);
    bool viewAlternateRowColor() const { return m_viewAlternateRowColor; }
    void setViewAlternateRowColor(bool on);
    bool viewHelp() const { return m_viewHelp; }
    void setViewHelp(bool on);
    bool saveLast() const { return m_saveLast; }
    void setSaveLast(bool on);
    bool loadLast() const { return m_loadLast; }
    void setLoadLast(bool on);
    int fileOpenFilter() const { return m_fileOpenFilter; }
    void setFileOpenFilter(int index);
    int fileSaveFilter() const { return m_fileSaveFilter; }
    void setFileSaveFilter(int index);
    int printerId() const { return m_printerId; }
    void setPrinterId(int id);
    // n = 1 to 4, newest first; other n give "" and write nothing.
    std::string recentFileName(int n) const;
    void setRecentFileName(int n, const std::string& path);

    // --- event names ------------------------------------------------------------------
    bool stdEvents() const { return m_stdEvents; }
    void setStdEvents(bool on) { m_stdEvents = on; }
    bool userLoanPmtEvents() const { return m_userLoanPmtEvents; }
    void setUserLoanPmtEvents(bool on) { m_userLoanPmtEvents = on; }
    bool userDepositWithdrawEvents() const { return m_userDepositWithdrawEvents; }
    void setUserDepositWithdrawEvents(bool on) { m_userDepositWithdrawEvents = on; }
    const TUserNames& userLoanPmtStrs() const { return m_userLoanPmt; }
    void setUserLoanPmtStrs(const TUserNames& names) { m_userLoanPmt = names; }
    const TUserNames& userDepositWithdrawStrs() const { return m_userDepositWithdraw; }
    void setUserDepositWithdrawStrs(const TUserNames& names) { m_userDepositWithdraw = names; }
    // The wizard offers one family only: loans (groups 1 and 3) or savings (2 and 4),
    // by row 1.
    bool familyRestriction() const { return m_familyRestriction; }
    void setFamilyRestriction(bool on) { m_familyRestriction = on; }
    int currentGroup() const { return m_currentGroup; }

    // Rebuild and return the lists.
    const std::vector<TEventName>& buildCombinedList();
    const std::vector<std::string>& buildGroupList();
    const std::vector<std::string>& buildRowList();
    const std::vector<TEventName>& combinedList() const { return m_combined; }
    const std::vector<std::string>& groupList() const { return m_groupList; }
    const std::vector<std::string>& rowList() const { return m_rowList; }

    // Event type of an event-name index: of the combined list while there is one row,
    // of the row list once there are more. Makes the name's group current. Throws
    // EDocumentMessage("Invalid Event") for an index that names nothing.
    EventType nameIndexToEventType(int index);
    // The reverse: with one row the combined-list index of the type's name (-1 when the
    // name is not offered), with more the row-list index. Throws "Invalid Event" for a
    // type without a name while there is one row.
    int eventTypeToNameIndex(EventType type);
    // A second row has come: row 1's index moves from the combined list to the row list.
    void rebaseFirstRow();
    // Row i's event type from its event index.
    void setRowEventType(int i);
    // Row-list semantics for rows after row 1, without changing the current group.
    EventType eventTypeForIndex(int index) const override;
    bool isRateChangeByName(int i) const override;
    // The event type of the default event name "EventIndex", 0 when it names nothing.
    int defaultEventTypeForFile() const;

    // The grid's period names ("Daily" to "Annually", index = code - 1) and compounding
    // names ("Continuous" to "Exact/Simple", index = code).
    static const std::vector<std::string>& periodNames();
    static const std::vector<std::string>& compoundingNames();

    // --- files -----------------------------------------------------------------------
    TTamselFileData gatherFileData() const;
    void applyFileData(const TTamselFileData& data);
    // Writes the document in its file kind, replacing `path` atomically. Throws
    // EDocumentFileError.
    void saveToFile(const std::filesystem::path& path) const;
    // The same to a file this program keeps under a fixed name in its data folder
    // ("Last.tm1"). What stands there is written over - through a symbolic link only when
    // the link leads to a cash-flow document - and anything else (another file's content,
    // a link elsewhere or to nothing, a FIFO, a file that cannot be read) is first set
    // aside, renamed to "<name>.bad" with its mode, and a new regular file written.
    // Returns that name, empty when nothing was set aside. Throws EDocumentFileError.
    std::filesystem::path saveToOwnFile(const std::filesystem::path& path) const;
    struct OpenResult {
        int eventCount = 0;       // "Event" elements in the file
        int defaultEventType = 0; // "DefaultEventType"
        // One text per event that could not be read (and was left out).
        std::vector<std::string> eventErrors;
        // Some event held a number or date that does not parse under the regional
        // settings in force: the file may come from other settings.
        bool regionalMismatch = false;
        // The locale whose settings the file was read under when they are not the
        // user's own (the file came from other regional settings); empty otherwise.
        std::string readAs;
    };
    // Reads a document file into the document: all of it or, when the header cannot be
    // read, nothing (EDocumentFileError, the document unchanged). A file written under
    // other regional settings is read under them when they are the only ones that fit
    // (document_reading.h); the document keeps the user's own for showing and saving. An event that fails
    // to read is left out and reported in `eventErrors`.
    OpenResult openFromFile(const std::filesystem::path& path);
    // Appends a row read from a file; an event type without a name takes
    // `defaultEventType`.
    void addLoadedRow(TBufferInputClass row, int defaultEventType);

    // Stops the current command with `text`.
    [[noreturn]] static void raiseMessage(const std::string& text);

private:
    void loadEventNames();
    void writeThrough(const char* key, const std::string& text);
    void writeThroughBool(const char* key, bool value);
    void writeThroughInt(const char* key, int value);
    void rememberWritten(const char* key, const std::string& text);
    std::string dateText(double serial) const;
    double readDate(const char* key, double defaultValue);
    int groupOfType(EventType t) const;
    void updateCurrentGroupFromRow1();
    std::vector<TEventName> combinedFor(bool loanFamily) const;
    std::vector<std::string> groupListOf(int group) const;
    EventType typeInGroup(int group, int index) const;
    int indexInGroup(int group, EventType t) const;

    TAppInfoXML* m_store = nullptr;
    std::string m_section;
    std::map<std::string, std::string, std::less<>> m_lastWritten;

    bool m_multipleLoanWarning = true;
    std::string m_defaultDirectory;
    bool m_withOrigination = false;
    bool m_withFirst = false;
    double m_firstLoanAmount = 0;

    FileKind m_fileKind = FileKind::Tm1;
    std::vector<std::string> m_label;
    TfrmAprInfoTransferClass m_aprInfo;
    TReportSettings m_report;
    TReportFont m_defaultFont;

    bool m_viewToolBar = true;
    bool m_viewStatusBar = true;
    bool m_viewComputeSettings = true;
    bool m_viewAlternateRowColor = false;
    bool m_viewHelp = true;
    bool m_saveLast = true;
    bool m_loadLast = true;
    int m_fileOpenFilter = 1;
    int m_fileSaveFilter = 1;
    int m_printerId = -1;
    std::array<std::string, 4> m_recentFiles;

    bool m_stdEvents = true;
    bool m_userLoanPmtEvents = false;
    bool m_userDepositWithdrawEvents = false;
    TUserNames m_userLoanPmt;
    TUserNames m_userDepositWithdraw;
    bool m_familyRestriction = false;
    int m_currentGroup = 0;
    std::vector<TEventName> m_combined;
    std::vector<std::string> m_groupList;
    std::vector<std::string> m_rowList;
};
