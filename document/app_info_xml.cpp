/*
 * Keeps the program's settings in one XML document that is loaded from the data folder, cached in
 * members and written back on every change. The constructor and resetToDefaults run initialise,
 * which loads the file, handles first-run defaults, fills the caches and writes the factory wizard
 * names. Reads go through readString, which returns a default for an empty or absent value. Writes
 * go through writeString, which changes the element and saves at once. A file that cannot be read
 * disables saving, and a damaged one is renamed aside. Problems go to stderr and to a reporter, or
 * wait in a queue until one is set.
 */
#include "app_info_xml.h"

#include "data_folder.h"
#include "event_types.h"
#include "file_io.h"

#include <pugixml.hpp>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ctime>
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCommon = "CommonProperties";
constexpr std::string_view kWizardSection = "TamselWMain";

// Indexed by AccountField; each entry of kAccountLengths is the character limit that
// accountRecordValue applies to the key in the same position.
constexpr std::array<std::string_view, kAccountFieldCount> kAccountKeys = {
    "AccountFirstName", "AccountInitial", "AccountLastName", "AccountBusiness", "AccountAddress1",
    "AccountAddress2",  "AccountCity",    "AccountState",    "AccountZip",      "AccountCountry",
    "AccountPhone1",    "AccountPhone2",  "AccountExtn"};
constexpr std::array<int, kAccountFieldCount> kAccountLengths = {25, 1,  25, 40, 40, 40, 40,
                                                                 2,  10, 40, 12, 12, 10};
constexpr std::array<std::string_view, kCreditorFieldCount> kCreditorKeys = {
    "Creditor",        "CreditorAddr1", "CreditorAddr2",       "CreditorCity",
    "CreditorCountry", "CreditorExt",   "CreditorLoanOfficer", "CreditorPhone1",
    "CreditorPhone2",  "CreditorState", "CreditorZip"};

// The file's levels: the root, its sections (and root keys), the sections' keys. An
// element below a key is damage, and so is a file above this size (the settings of a
// long life take a few kilobytes).
constexpr int kMaxLevels = 3;
// One mebibyte; load reports a larger file as "larger than 1024 KB" (the byte count shifted right
// by 10).
constexpr std::size_t kMaxSettingsBytes = std::size_t{1} << 20;

// The first element nested deeper than the file's levels, walked without recursion.
bool nestsTooDeep(const pugi::xml_document& doc) {
    // Depth counts from the document node at 0, so the root is 1, a section 2 and a key 3; any
    // element under a key reaches 4 and fails the check.
    std::vector<std::pair<pugi::xml_node, int>> stack = {{doc, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            if (depth + 1 > kMaxLevels)
                return true;
            stack.emplace_back(c, depth + 1);
        }
    }
    return false;
}

// Whitespace between elements is layout, not a value; keys keep their text.
void dropLayoutWhitespace(pugi::xml_node node, int depth) {
    if (depth > 2)
        return;
    pugi::xml_node child = node.first_child();
    for (int guard = 0; child && guard < 1000000; ++guard) {
        // Taken before a possible removal, since removing `child` would leave no way to reach its
        // sibling.
        pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata && depth < 2) {
            const std::string_view v = child.value();
            if (v.find_first_not_of(" \t\r\n") == std::string_view::npos)
                node.remove_child(child);
        } else if (child.type() == pugi::node_element) {
            dropLayoutWhitespace(child, depth + 1);
        }
        child = next;
    }
}

// Replaces the text of a key element; an empty value leaves an empty element.
void setElementText(pugi::xml_node node, std::string_view value) {
    for (int guard = 0; node.first_child() && guard < 10000; ++guard)
        node.remove_child(node.first_child());
    const std::string text = file_io::withoutForbiddenXmlChars(value);
    if (!text.empty())
        node.text().set(text.c_str());
}

// The first `maxChars` characters of a UTF-8 text.
std::string cutToChars(const std::string& s, int maxChars) {
    int chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == maxChars)
            return s.substr(0, i);
    return s;
}

// Appends one character '0'+n, e.g. ("UserLoanPmtStrs", 3) gives "UserLoanPmtStrs3"; this gives a
// single digit only for n from 0 to 9.
std::string keyWithDigit(std::string_view base, int n) {
    return std::string(base) + static_cast<char>('0' + n);
}

} // namespace

// ---- free functions ---------------------------------------------------------------

std::string_view accountKey(AccountField f) {
    return kAccountKeys[static_cast<int>(f)];
}
int accountFieldLength(AccountField f) {
    return kAccountLengths[static_cast<int>(f)];
}
std::string_view creditorKey(CreditorField f) {
    return kCreditorKeys[static_cast<int>(f)];
}

// Takes the user's GECOS field up to the first comma. When that is empty it falls back to the
// login name, and when the password entry cannot be found it returns an empty string.
std::string registeredOwner() {
    const passwd* pw = getpwuid(getuid());
    if (!pw)
        return {};
    std::string gecos = pw->pw_gecos ? pw->pw_gecos : "";
    gecos = gecos.substr(0, gecos.find(','));
    if (!gecos.empty())
        return gecos;
    return pw->pw_name ? pw->pw_name : "";
}

std::string registeredOrganization() {
    const char* org = std::getenv("ORGANIZATION");
    return org ? org : "";
}

// ---- the store --------------------------------------------------------------------

namespace {
// Copies the name list of `category` into a UserNames array.
TAppInfoXML::UserNames factoryNames(int category) {
    TAppInfoXML::UserNames names;
    const auto factory = factoryUserNames(category);
    std::copy(factory.begin(), factory.end(), names.begin());
    return names;
}
} // namespace

const TAppInfoXML::UserNames& TAppInfoXML::factoryLoanPmtNames() {
    // Built once, on first use, and shared by every store.
    static const UserNames names = factoryNames(3);
    return names;
}

const TAppInfoXML::UserNames& TAppInfoXML::factoryDepositWithdrawNames() {
    static const UserNames names = factoryNames(4);
    return names;
}

TAppInfoXML::TAppInfoXML(fs::path dataFolder, RegionalSettings regional)
    : m_dataFolder(std::move(dataFolder)), m_regional(std::move(regional)) {
    m_fileName = m_dataFolder / std::string(kFileName);
    initialise();
}

std::unique_ptr<TAppInfoXML> TAppInfoXML::openDefault() {
    return std::make_unique<TAppInfoXML>(::dataFolder(), RegionalSettings::fromEnvironment());
}

TAppInfoXML::~TAppInfoXML() = default;

// Every cached member is cleared first, so a second call from resetToDefaults starts exactly like
// a fresh construction. A missing root is created with version attributes. firstRun runs when
// RunTimes reads 0, which includes a new file. The caches are read only after that, so they see
// any defaults firstRun wrote.
void TAppInfoXML::initialise() {
    m_doc = std::make_unique<pugi::xml_document>();
    m_createdNew = true;
    m_dirty = false;
    m_writeDisabled = false;
    m_programVersion.clear();
    m_runTimes = 0;
    m_firstRunDate.clear();
    m_dataPath.clear();
    m_userName.clear();
    m_organization.clear();
    m_preparer.clear();
    m_preparerCompany.clear();
    m_skinPath.clear();
    m_skinName.clear();
    m_hasSkinned = false;
    m_showAlternateColor = false;
    m_showWizard = true;
    m_account = {};
    m_creditor = {};
    m_userLoanPmt = {};
    m_userDepositWithdraw = {};

    // May set m_writeDisabled or rename a damaged file. In both cases m_doc is left empty, so the
    // branch below builds a new root.
    load();
    if (rootElement()) {
        m_programVersion = readString(kRootName, "ProgramVersion", true, "-1");
    } else {
        pugi::xml_node root = m_doc->append_child(std::string(kRootName).c_str());
        root.append_attribute("MajorVersion") = "2";
        root.append_attribute("MinorVersion") = "0";
        writeString(kRootName, "ProgramVersion", true, kProgramVersion);
        m_programVersion = kProgramVersion;
    }
    m_runTimes = readCachedInteger(kRootName, "RunTimes", true, 0);
    if (m_runTimes == 0)
        firstRun();
    m_firstRunDate = readString(kRootName, "FirstRunDate", true, "Bad Date");
    readCachedValues();
    writeFactoryUserNames();
}

// The inspection calls holdsSettings, which parses the bytes into m_doc and records why they fail.
// The switch then acts on the verdict, and m_writePath is where later saves go.
void TAppInfoXML::load() {
    std::string reason;
    const auto holdsSettings = [&](std::string_view bytes) {
        reason = parseSettings(bytes);
        return reason.empty();
    };
    const file_io::OwnFile f = file_io::inspectOwnFile(m_fileName, kMaxSettingsBytes, holdsSettings);
    m_writePath = f.writePath;
    switch (f.state) {
    case file_io::OwnFile::State::Missing:
        return;
    case file_io::OwnFile::State::Ours:
        dropLayoutWhitespace(*m_doc, 0);
        m_createdNew = false;
        return;
    case file_io::OwnFile::State::Unreadable:
        m_writeDisabled = true;
        report("The settings file \"" + m_fileName.string() + "\" cannot be read: " + f.reason +
               ". The settings start from their defaults and changes are not saved.");
        return;
    case file_io::OwnFile::State::Foreign:
        // Drops whatever a failed parse left in the document. The size error is named first, then
        // the parse reason, and only then the inspector's own reason.
        m_doc->reset();
        if (f.error == EFBIG)
            reason = "it is larger than " + std::to_string(kMaxSettingsBytes >> 10) + " KB";
        else if (reason.empty())
            reason = f.reason;
        setDamagedFileAside(reason);
        return;
    }
}

// Why `bytes` are not a settings file; empty when they are one (then loaded).
std::string TAppInfoXML::parseSettings(std::string_view bytes) {
    // parse_ws_pcdata_single keeps whitespace-only text when it is an element's only child, so a
    // value made only of spaces survives parsing.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // The bytes are turned into UTF-8 before parsing, so pugixml always gets UTF-8 whatever the
    // file declared.
    const std::optional<std::string> utf8 = file_io::xmlTextAsUtf8(bytes);
    if (!utf8)
        return "its encoding \"" + file_io::declaredEncoding(bytes) + "\" cannot be read";
    const pugi::xml_parse_result result =
        m_doc->load_buffer(utf8->data(), utf8->size(), options, pugi::encoding_utf8);
    if (!result)
        return std::string(result.description()) + " at offset " + std::to_string(result.offset);
    if (!m_doc->document_element() ||
        std::string_view(m_doc->document_element().name()) != kRootName)
        return "its root element is not \"" + std::string(kRootName) + "\"";
    if (nestsTooDeep(*m_doc))
        return "it nests elements deeper than sections and keys";
    return {};
}

// A damaged file is never lost, nor written over, nor read by others through a copy: it
// (or the link standing in its place, not the link's target) is renamed to
// "Tamsel.xml.bad" (or the first free "Tamsel.xml.bad<n>"), keeping its mode, and a new
// regular file takes its name.
void TAppInfoXML::setDamagedFileAside(const std::string& reason) {
    // On success, saves go to m_fileName itself, which now names a new regular file. If the rename
    // fails, saving is turned off so the damaged file is never overwritten.
    const std::string name = m_fileName.string();
    try {
        const fs::path keptAs = file_io::setAside(m_fileName);
        m_writePath = m_fileName;
        report("The settings file \"" + name + "\" was damaged (" + reason + "). It was set aside as \"" +
               keptAs.string() + "\" and the settings start from their defaults.");
    } catch (const file_io::EFileError& e) {
        m_writeDisabled = true;
        report("The settings file \"" + name + "\" is damaged (" + reason +
               ") and could not be set aside (" + e.reason() +
               "). It is left as it is, the settings start from their defaults and changes "
               "are not saved.");
    }
}

void TAppInfoXML::report(const std::string& message) {
    // Always echoed to stderr. When no reporter is set yet, messages queue until setReporter
    // delivers them in order.
    std::cerr << "Tamsel: " << message << "\n";
    if (m_reporter)
        m_reporter(message);
    else
        m_pendingReports.push_back(message);
}

void TAppInfoXML::setReporter(Reporter reporter) {
    m_reporter = std::move(reporter);
    if (!m_reporter)
        return;
    // The queue is emptied before delivery begins, so each pending message reaches the reporter
    // once.
    std::vector<std::string> pending;
    pending.swap(m_pendingReports);
    for (const std::string& message : pending)
        m_reporter(message);
}

// Only fields that are empty in the file get a default, so values present before the first counted
// run are kept. Preparer copies the UserName just set, and PreparerCompany the organization just
// set.
void TAppInfoXML::firstRun() {
    m_firstRunDate = todayText();
    writeString(kRootName, "FirstRunDate", true, m_firstRunDate);
    if (readString(kCommon, "DataPath", false, "").empty())
        setDataPath(folderText(defaultDocumentFolder(m_dataFolder)));
    if (readString(kCommon, "UserName", false, "").empty())
        setUserName(registeredOwner());
    if (organizationInFile().empty())
        setOrganization(registeredOrganization());
    if (readString(kCommon, "Preparer", false, "").empty())
        setPreparer(readString(kCommon, "UserName", false, ""));
    if (readString(kCommon, "PreparerCompany", false, "").empty())
        setPreparerCompany(organizationInFile());
}

void TAppInfoXML::readCachedValues() {
    // Reading a key through readString also adds an empty element for it when it is missing.
    m_dataPath =
        readString(kCommon, "DataPath", false, folderText(defaultDocumentFolder(m_dataFolder)));
    m_userName = readString(kCommon, "UserName", false, "");
    // The result is unused; the call only makes sure an Organization element exists.
    readString(kCommon, "Organization", false, "");
    m_organization = organizationInFile();
    m_preparer = readString(kCommon, "Preparer", false, "");
    m_preparerCompany = readString(kCommon, "PreparerCompany", false, "");
    m_skinPath = readString(kCommon, "SkinPath", false, "./skins/");
    m_skinName = readString(kCommon, "SkinName", false, "");
    m_hasSkinned = readCachedInteger(kCommon, "HasSkinned", false, 0) != 0;
    m_showAlternateColor = readCachedInteger(kCommon, "ShowAlternateColor", false, 0) != 0;
    m_showWizard = readCachedInteger(kCommon, "ShowTamselWizardText", false, 1) != 0;
    m_defaultPrinter = readString("Printer", "DefaultPrinter", false, "DefaultPrinter");
    for (int i = 0; i < kAccountFieldCount; ++i)
        m_account[i] = readString("Account", kAccountKeys[i], false, "");
    for (int i = 0; i < kCreditorFieldCount; ++i)
        m_creditor[i] = readString("Creditor", kCreditorKeys[i], false, "");
    // Six slots per list, matching the index range that the two setters accept.
    for (int i = 0; i < 6; ++i) {
        m_userLoanPmt[i] = readString(kWizardSection, keyWithDigit("UserLoanPmtStrs", i), false,
                                      factoryLoanPmtNames()[i]);
        m_userDepositWithdraw[i] =
            readString(kWizardSection, keyWithDigit("UserDepositWithdrawStrs", i), false,
                       factoryDepositWithdrawNames()[i]);
    }
}

// Writes the factory names on each start through the setters, so the wizard section and both
// caches end up holding them.
void TAppInfoXML::writeFactoryUserNames() {
    for (int i = 0; i < 6; ++i) {
        setUserLoanPmtStr(i, factoryLoanPmtNames()[i]);
        setUserDepositWithdrawStr(i, factoryDepositWithdrawNames()[i]);
    }
}

// On a value that is not a number, readInteger throws EConvertError. Here that value becomes
// `defaultValue`, with a note on stderr.
int TAppInfoXML::readCachedInteger(std::string_view section, std::string_view key, bool atRoot,
                                   int defaultValue) {
    // A hand-edited value that is not a number must not stop the program from starting.
    try {
        return readInteger(section, key, atRoot, defaultValue);
    } catch (const EConvertError&) {
        std::cerr << "Tamsel: the setting \"" << key << "\" of \"" << m_fileName.string()
                  << "\" is not a number; " << defaultValue << " is used.\n";
        return defaultValue;
    }
}

// The organization lives under "Organization"; older files kept it under "UserCompany"
// only, so that key stands in when the first is empty.
std::string TAppInfoXML::organizationInFile() const {
    // peekString adds no element, unlike readString, so asking for the organization leaves the
    // document unchanged.
    std::string org = peekString(kCommon, "Organization", false);
    return org.empty() ? peekString(kCommon, "UserCompany", false) : org;
}

pugi::xml_node TAppInfoXML::rootElement() const {
    return m_doc->child(std::string(kRootName).c_str());
}

// With atRoot the section is a child of the document itself, so passing kRootName finds the root
// element and its keys are the root keys. Otherwise the section is looked up under the root
// element.
pugi::xml_node TAppInfoXML::findSection(std::string_view section, bool atRoot) const {
    const std::string name(section);
    if (atRoot)
        return m_doc->child(name.c_str());
    const pugi::xml_node root = m_doc->document_element();
    return root ? root.child(name.c_str()) : pugi::xml_node();
}

std::string TAppInfoXML::peekString(std::string_view section, std::string_view key,
                                    bool atRoot) const {
    const pugi::xml_node sec = findSection(section, atRoot);
    return sec ? file_io::withoutForbiddenXmlChars(sec.child(std::string(key).c_str()).text().get())
               : std::string();
}

// An empty text and a missing key both yield `defaultValue`. A missing key element is appended
// under an existing section but m_dirty is not set, so it reaches the disk with the next save.
std::string TAppInfoXML::readString(std::string_view section, std::string_view key, bool atRoot,
                                    std::string_view defaultValue) {
    pugi::xml_node sec = findSection(section, atRoot);
    if (!sec)
        return std::string(defaultValue);
    const std::string keyName(key);
    pugi::xml_node node = sec.child(keyName.c_str());
    if (!node)
        node = sec.append_child(keyName.c_str());
    const std::string text = file_io::withoutForbiddenXmlChars(node.text().get());
    return text.empty() ? std::string(defaultValue) : text;
}

int TAppInfoXML::readInteger(std::string_view section, std::string_view key, bool atRoot,
                             int defaultValue) {
    // The default goes through the same parse as stored text, e.g. default 0 becomes "0", which
    // parses back to 0.
    return parseInteger(readString(section, key, atRoot, std::to_string(defaultValue)));
}

bool TAppInfoXML::readBool(std::string_view section, std::string_view key, bool atRoot,
                           bool defaultValue) {
    return readInteger(section, key, atRoot, defaultValue ? 1 : 0) != 0;
}

double TAppInfoXML::readFloat(std::string_view section, std::string_view key, bool atRoot,
                              double defaultValue) {
    // Formatted and parsed with the same regional settings, so the default survives its trip
    // through text.
    return parseNumber(
        readString(section, key, atRoot, formatGeneralNumber(defaultValue, m_regional)),
        m_regional);
}

void TAppInfoXML::writeString(std::string_view section, std::string_view key, bool atRoot,
                              std::string_view value) {
    // The comparison uses readString with an empty default, so writing "" to a missing or empty
    // key counts as no change and saves nothing.
    const std::string previous = readString(section, key, atRoot, "");
    if (previous == value)
        return;
    pugi::xml_node sec = findSection(section, atRoot);
    if (!sec) {
        // A missing section is created under the root element, never beside it.
        pugi::xml_node root = m_doc->document_element();
        if (!root)
            return; // no root only while a damaged file is being replaced
        sec = root.append_child(std::string(section).c_str());
    }
    const std::string keyName(key);
    pugi::xml_node node = sec.child(keyName.c_str());
    if (!node)
        node = sec.append_child(keyName.c_str());
    setElementText(node, value);
    // Every real change reaches the disk, a value cleared to empty included: otherwise
    // clearing a field and quitting would bring the old text back at the next start.
    m_dirty = true;
    save();
}

void TAppInfoXML::writeInteger(std::string_view section, std::string_view key, bool atRoot,
                               int value) {
    writeString(section, key, atRoot, std::to_string(value));
}

void TAppInfoXML::writeBool(std::string_view section, std::string_view key, bool atRoot,
                            bool value) {
    writeString(section, key, atRoot, value ? "1" : "0");
}

void TAppInfoXML::writeFloat(std::string_view section, std::string_view key, bool atRoot,
                             double value) {
    writeString(section, key, atRoot, formatGeneralNumber(value, m_regional));
}

// Does nothing unless there are unsaved changes and writing is allowed. The declaration is written
// by hand and pugixml's own is suppressed. The UTF-8 text is then converted by
// file_io::utf8ToXmlWindows1252 and written atomically to m_writePath.
void TAppInfoXML::save() {
    if (!m_dirty || m_writeDisabled)
        return;
    std::ostringstream xml;
    xml << kDeclaration << '\n';
    m_doc->save(xml, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    try {
        // The file, or the file a link to our own settings leads to: never a link's
        // target that held something else (that link was set aside when it was read).
        file_io::writeFileAtomically(m_writePath, file_io::utf8ToXmlWindows1252(xml.str()),
                                     file_io::Links::Replace);
    } catch (const file_io::EFileError& e) {
        // The values hold in memory and go to the disk with the next save that succeeds;
        // the trouble is said once, not at every change.
        if (!m_saveFailureReported)
            report("Cannot save the settings file \"" + m_fileName.string() + "\": " + e.reason());
        // m_dirty stays set, so the next writeString tries the whole document again.
        m_saveFailureReported = true;
        return;
    }
    // A success re-arms the failure message for any later failure.
    m_saveFailureReported = false;
    m_dirty = false;
}

void TAppInfoXML::saveWindowPosition(const WindowRect& rect, std::string_view section,
                                     bool atRoot) {
    // A negative coordinate is stored as 1; width and height are stored as given. The key spelling
    // "width" matches restoreWindowPosition.
    writeInteger(section, "Left", atRoot, rect.left < 0 ? 1 : rect.left);
    writeInteger(section, "Top", atRoot, rect.top < 0 ? 1 : rect.top);
    writeInteger(section, "width", atRoot, rect.width);
    writeInteger(section, "Height", atRoot, rect.height);
}

WindowRect TAppInfoXML::restoreWindowPosition(const WindowRect& current, std::string_view section,
                                              bool atRoot, const WindowRect& screen) {
    WindowRect r;
    // Each value that is absent or not a number falls back to the window's current value.
    r.left = readCachedInteger(section, "Left", atRoot, current.left);
    r.top = readCachedInteger(section, "Top", atRoot, current.top);
    r.width = readCachedInteger(section, "width", atRoot, current.width);
    r.height = readCachedInteger(section, "Height", atRoot, current.height);
    // The left edge must lie within the screen and at least 50 pixels short of its right side.
    // Example: screen left 0, width 1920; a stored left of 1900 exceeds 1870 and becomes 20.
    if (r.left > screen.left + screen.width - 50 || r.left < screen.left)
        r.left = screen.left + 20;
    if (r.top > screen.top + screen.height - 50 || r.top < screen.top)
        r.top = screen.top + 20;
    // A size of nothing cannot be right; keep the window's own.
    if (r.width <= 0)
        r.width = current.width;
    if (r.height <= 0)
        r.height = current.height;
    return r;
}

// Compared against the cache, not the file: an unchanged value writes nothing. The cache is
// updated only after writeString.
void TAppInfoXML::setCached(std::string& cache, std::string_view section, std::string_view key,
                            const std::string& value) {
    if (cache == value)
        return;
    writeString(section, key, false, value);
    cache = value;
}

// Same pattern as setCached for the root-level RunTimes key.
void TAppInfoXML::setRunTimes(int value) {
    if (value == m_runTimes)
        return;
    writeInteger(kRootName, "RunTimes", true, value);
    m_runTimes = value;
}

void TAppInfoXML::setDataPath(const std::string& v) {
    setCached(m_dataPath, kCommon, "DataPath", v);
}
void TAppInfoXML::setUserName(const std::string& v) {
    setCached(m_userName, kCommon, "UserName", v);
}
void TAppInfoXML::setOrganization(const std::string& v) {
    setCached(m_organization, kCommon, "Organization", v);
}
void TAppInfoXML::setPreparer(const std::string& v) {
    setCached(m_preparer, kCommon, "Preparer", v);
}
void TAppInfoXML::setPreparerCompany(const std::string& v) {
    setCached(m_preparerCompany, kCommon, "PreparerCompany", v);
}
void TAppInfoXML::setSkinPath(const std::string& v) {
    setCached(m_skinPath, kCommon, "SkinPath", v);
}
void TAppInfoXML::setSkinName(const std::string& v) {
    setCached(m_skinName, kCommon, "SkinName", v);
}

void TAppInfoXML::setHasSkinned(bool value) {
    if (value == m_hasSkinned)
        return;
    writeBool(kCommon, "HasSkinned", false, value);
    m_hasSkinned = value;
}

void TAppInfoXML::setShowTamselWizardText(bool value) {
    if (value == m_showWizard)
        return;
    writeBool(kCommon, "ShowTamselWizardText", false, value);
    m_showWizard = value;
}

// Indexes the cache with the enum's integer value; the field must lie within kAccountFieldCount.
const std::string& TAppInfoXML::account(AccountField f) const {
    return m_account[static_cast<int>(f)];
}

// Cut to the field's length from kAccountLengths, counted in characters rather than bytes.
std::string TAppInfoXML::accountRecordValue(AccountField f) const {
    return cutToChars(account(f), accountFieldLength(f));
}

void TAppInfoXML::setAccount(AccountField f, const std::string& value) {
    setCached(m_account[static_cast<int>(f)], "Account", accountKey(f), value);
}

const std::string& TAppInfoXML::creditor(CreditorField f) const {
    return m_creditor[static_cast<int>(f)];
}

void TAppInfoXML::setCreditor(CreditorField f, const std::string& value) {
    setCached(m_creditor[static_cast<int>(f)], "Creditor", creditorKey(f), value);
}

void TAppInfoXML::setUserLoanPmtStr(int index, const std::string& value) {
    // Indexes outside 0 to 5 are ignored silently.
    if (index < 0 || index > 5)
        return;
    const std::string key = keyWithDigit("UserLoanPmtStrs", index);
    // Compare with the file, not only the cache: the file is what the wizard reads.
    writeString(kWizardSection, key, false, value);
    m_userLoanPmt[index] = value;
}

void TAppInfoXML::setUserDepositWithdrawStr(int index, const std::string& value) {
    if (index < 0 || index > 5)
        return;
    const std::string key = keyWithDigit("UserDepositWithdrawStrs", index);
    writeString(kWizardSection, key, false, value);
    m_userDepositWithdraw[index] = value;
}

void TAppInfoXML::countRun() {
    // Writes one more than the count read at start, then saves through writeString.
    writeInteger(kRootName, "RunTimes", true, m_runTimes + 1);
}

void TAppInfoXML::resetToDefaults() {
    // A failed removal is ignored. initialise then finds no file, starts a new document and, with
    // RunTimes at 0, runs firstRun again.
    std::error_code ec;
    fs::remove(m_fileName, ec);
    initialise();
}

std::string TAppInfoXML::todayText() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // Pads to two digits, e.g. 7 becomes "07". The result is month, separator, day, separator,
    // four-digit year, with the separator taken from the regional settings.
    const auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return two(tm.tm_mon + 1) + m_regional.dateSeparator + two(tm.tm_mday) +
           m_regional.dateSeparator + std::to_string(tm.tm_year + 1900);
}
