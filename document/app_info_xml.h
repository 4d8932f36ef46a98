// The per-user settings store: one XML file, "Tamsel.xml", in the data folder.
//
// Values are addressed by section and key. With `atRoot` true the key is a child of
// the root element and the section name is the root's own name, "Tamsel"; otherwise
// the key is a child of the section element below the root. Every value is text:
// integers and booleans as decimal text ("1"/"0"), numbers as general text with the
// user's decimal separator, dates as MM/dd/yyyy joined by the user's date separator.
//
// A write compares with the stored text first and touches the disk only for a real
// change; each change rewrites the whole file atomically (file_io.h: the mode is kept), so
// a failed write leaves the old file. A "Tamsel.xml" that is a symbolic link is written
// through only when the file it leads to held settings when the store read it.
//
// Nothing about the file is ever thrown. A file that is not a settings file (not
// well-formed XML, another root, elements nested below its keys, above 1 MB, a link to
// anything else or to nothing, a FIFO) is renamed to "Tamsel.xml.bad" - the link itself,
// not its target - and the store starts from its defaults in a new regular file. A file
// that cannot be read is left alone and nothing is saved over it. A save that fails
// keeps the values in memory for the next save. Each such trouble is said on standard
// error and to the reporter the window sets; a failing save is said once until a save
// succeeds again.
#pragma once

#include "regional_settings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

// A window's place on the screen in pixels (also used for the screen itself).
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The borrower's account details, kept in section "Account".
enum class AccountField : std::uint8_t {
    FirstName,
    Initial,
    LastName,
    Business,
    Address1,
    Address2,
    City,
    State,
    Zip,
    Country,
    Phone1,
    Phone2,
    Extn,
};
constexpr int kAccountFieldCount = 13;
std::string_view accountKey(AccountField f);
// Length of the field in the program-wide account record.
int accountFieldLength(AccountField f);

// The creditor remembered by the APR disclosure, kept in section "Creditor".
enum class CreditorField : std::uint8_t {
    Creditor,
    Addr1,
    Addr2,
    City,
    Country,
    Ext,
    LoanOfficer,
    Phone1,
    Phone2,
    State,
    Zip,
};
constexpr int kCreditorFieldCount = 11;
std::string_view creditorKey(CreditorField f);

// The account's full name from the password database (first GECOS field, else the
// login name) and $ORGANIZATION: what the first run fills "UserName" and
// "Organization" with.
std::string registeredOwner();
std::string registeredOrganization();

class TAppInfoXML {
public:
    using UserNames = std::array<std::string, 6>;

    static constexpr std::string_view kRootName = "Tamsel";
    static constexpr std::string_view kFileName = "Tamsel.xml";
    static constexpr std::string_view kProgramVersion = "2.0g";
    static constexpr std::string_view kDeclaration =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

    // User names written into "TamselWMain" at every start: loan 1, payment 1, loan 2,
    // payment 2, loan 3, payment 3 and deposit 1, withdrawal 1, ... likewise.
    static const UserNames& factoryLoanPmtNames();
    static const UserNames& factoryDepositWithdrawNames();

    // Opens (or creates) dataFolder/"Tamsel.xml". Never throws for a missing, damaged
    // or unwritable file: such trouble is reported and the store keeps working in
    // memory.
    TAppInfoXML(std::filesystem::path dataFolder, RegionalSettings regional);
    // The program-wide store: the data folder and the regional settings of the
    // environment.
    static std::unique_ptr<TAppInfoXML> openDefault();
    ~TAppInfoXML();
    TAppInfoXML(const TAppInfoXML&) = delete;
    TAppInfoXML& operator=(const TAppInfoXML&) = delete;

    // Generic reads. A missing section gives the default; a missing key of an existing
    // section is added empty (it reaches the file with the next save) and gives the
    // default; so does an empty text. readInteger and readFloat throw EConvertError
    // for a text that is not a number.
    std::string readString(std::string_view section, std::string_view key, bool atRoot,
                           std::string_view defaultValue);
    int readInteger(std::string_view section, std::string_view key, bool atRoot, int defaultValue);
    bool readBool(std::string_view section, std::string_view key, bool atRoot, bool defaultValue);
    double readFloat(std::string_view section, std::string_view key, bool atRoot,
                     double defaultValue);

    // Generic writes: nothing happens when the stored text equals the new one;
    // otherwise the file is rewritten at once. A file that cannot be written is reported
    // (once) and keeps its old content; the value holds in memory.
    void writeString(std::string_view section, std::string_view key, bool atRoot,
                     std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, bool atRoot, int value);
    void writeBool(std::string_view section, std::string_view key, bool atRoot, bool value);
    void writeFloat(std::string_view section, std::string_view key, bool atRoot, double value);

    // Window positions under "Left", "Top", "width", "Height". Save writes a negative
    // left or top as 1. Restore starts from `current` for missing keys, then brings a
    // window whose left or top lies off `screen` (beyond its right or bottom edge less
    // 50 pixels, or before its left or top edge) back to 20 pixels inside it.
    void saveWindowPosition(const WindowRect& rect, std::string_view section, bool atRoot);
    WindowRect restoreWindowPosition(const WindowRect& current, std::string_view section,
                                     bool atRoot, const WindowRect& screen);

    // Values read at start, with their setters. A setter writes only when the value
    // differs from the cached one.
    const std::string& programVersion() const { return m_programVersion; }
    int runTimes() const { return m_runTimes; }
    void setRunTimes(int value);
    const std::string& firstRunDate() const { return m_firstRunDate; }
    const std::string& dataPath() const { return m_dataPath; }
    void setDataPath(const std::string& value);
    const std::string& userName() const { return m_userName; }
    void setUserName(const std::string& value);
    const std::string& organization() const { return m_organization; }
    void setOrganization(const std::string& value);
    const std::string& preparer() const { return m_preparer; }
    void setPreparer(const std::string& value);
    const std::string& preparerCompany() const { return m_preparerCompany; }
    void setPreparerCompany(const std::string& value);
    const std::string& skinPath() const { return m_skinPath; }
    void setSkinPath(const std::string& value);
    const std::string& skinName() const { return m_skinName; }
    void setSkinName(const std::string& value);
    bool hasSkinned() const { return m_hasSkinned; }
    void setHasSkinned(bool value);
    bool showAlternateColor() const { return m_showAlternateColor; }
    bool showTamselWizardText() const { return m_showWizard; }
    void setShowTamselWizardText(bool value);
    const std::string& defaultPrinter() const { return m_defaultPrinter; }

    const std::string& account(AccountField f) const;
    // The value cut to the length of the account record's field.
    std::string accountRecordValue(AccountField f) const;
    void setAccount(AccountField f, const std::string& value);
    const std::string& creditor(CreditorField f) const;
    void setCreditor(CreditorField f, const std::string& value);

    // The wizard's user names (section "TamselWMain").
    const UserNames& userLoanPmtStrs() const { return m_userLoanPmt; }
    void setUserLoanPmtStr(int index, const std::string& value);
    const UserNames& userDepositWithdrawStrs() const { return m_userDepositWithdraw; }
    void setUserDepositWithdrawStr(int index, const std::string& value);

    // Program end: "RunTimes" := the count read at start + 1.
    void countRun();
    // Reset of the program options: deletes the file and starts again from the defaults,
    // first-run initialisation included.
    void resetToDefaults();

    // Who hears of trouble with the file (the window shows it); reports made before one
    // is set wait for it. Null: standard error only.
    using Reporter = std::function<void(const std::string& message)>;
    void setReporter(Reporter reporter);

    const std::filesystem::path& fileName() const { return m_fileName; }
    const std::filesystem::path& dataFolder() const { return m_dataFolder; }
    const RegionalSettings& regional() const { return m_regional; }
    // True when the file did not exist (or was unusable) when the store was created.
    bool createdNew() const { return m_createdNew; }
    // Today as the store writes dates: MM/dd/yyyy with the user's date separator.
    std::string todayText() const;

private:
    void initialise();
    void load();
    std::string parseSettings(std::string_view bytes);
    void setDamagedFileAside(const std::string& reason);
    void report(const std::string& message);
    void firstRun();
    void readCachedValues();
    void writeFactoryUserNames();
    void save();
    pugi::xml_node rootElement() const;
    pugi::xml_node findSection(std::string_view section, bool atRoot) const;
    std::string organizationInFile() const;
    std::string peekString(std::string_view section, std::string_view key, bool atRoot) const;
    void setCached(std::string& cache, std::string_view section, std::string_view key,
                   const std::string& value);
    int readCachedInteger(std::string_view section, std::string_view key, bool atRoot,
                          int defaultValue);

    std::filesystem::path m_dataFolder;
    std::filesystem::path m_fileName;
    std::filesystem::path m_writePath; // the file itself, or the settings a link leads to
    RegionalSettings m_regional;
    std::unique_ptr<pugi::xml_document> m_doc;
    bool m_createdNew = true;
    bool m_dirty = false;
    bool m_writeDisabled = false; // an unreadable file is never overwritten
    bool m_saveFailureReported = false;
    Reporter m_reporter;
    std::vector<std::string> m_pendingReports;

    std::string m_programVersion;
    int m_runTimes = 0;
    std::string m_firstRunDate;
    std::string m_dataPath;
    std::string m_userName;
    std::string m_organization;
    std::string m_preparer;
    std::string m_preparerCompany;
    std::string m_skinPath;
    std::string m_skinName;
    bool m_hasSkinned = false;
    bool m_showAlternateColor = false;
    bool m_showWizard = true;
    std::string m_defaultPrinter;
    std::array<std::string, kAccountFieldCount> m_account;
    std::array<std::string, kCreditorFieldCount> m_creditor;
    UserNames m_userLoanPmt;
    UserNames m_userDepositWithdraw;
};
