#include "app_info_xml.h"

#include "data_folder.h"

#include <fcntl.h>
#include <pugixml.hpp>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCommon = "CommonProperties";
constexpr std::string_view kWizardSection = "TamselWMain";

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

// ---- windows-1252 <-> UTF-8 -------------------------------------------------------

// Code points of bytes 0x80-0x9F; the five bytes windows-1252 leaves undefined keep
// their C1 code point so that nothing is lost on the way through.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp1252ToUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size() + in.size() / 8);
    for (const char ch : in) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            appendUtf8(out, kCp1252High[b - 0x80]);
        else
            appendUtf8(out, b);
    }
    return out;
}

// Decodes one UTF-8 sequence at `i`; an invalid byte decodes as itself (Latin-1).
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        extra = 3;
        cp = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xC2 && b0 < 0xE0) {
        extra = 1;
        cp = b0 & 0x1F;
    }
    if (b0 < 0x80 || extra == 0 || i + extra >= s.size()) {
        ++i;
        return b0;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// UTF-8 to windows-1252; a character the code page lacks becomes a character reference,
// which every XML reader turns back into the character.
std::string utf8ToCp1252(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const char32_t cp = decodeUtf8(in, i);
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        bool mapped = false;
        for (std::size_t k = 0; k < kCp1252High.size() && !mapped; ++k) {
            if (kCp1252High[k] == cp) {
                out += static_cast<char>(0x80 + k);
                mapped = true;
            }
        }
        if (!mapped)
            out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
    }
    return out;
}

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The encoding named by the XML declaration at the start of `bytes`, lower-cased.
std::string declaredEncoding(std::string_view bytes) {
    if (bytes.substr(0, 5) != "<?xml")
        return {};
    const std::size_t end = bytes.find("?>");
    const std::string_view decl = bytes.substr(0, end);
    const std::size_t pos = decl.find("encoding");
    if (pos == std::string_view::npos)
        return {};
    const std::size_t q = decl.find_first_of("\"'", pos);
    if (q == std::string_view::npos)
        return {};
    const std::size_t q2 = decl.find(decl[q], q + 1);
    if (q2 == std::string_view::npos)
        return {};
    return lowerAscii(std::string(decl.substr(q + 1, q2 - q - 1)));
}

bool isSingleByteWesternEncoding(const std::string& enc) {
    return enc == "windows-1252" || enc == "cp1252" || enc == "iso-8859-1" || enc == "latin1" ||
           enc == "iso-8859-15" || enc == "us-ascii";
}

// ---- files ------------------------------------------------------------------------

bool readFileBytes(const fs::path& file, std::string& bytes, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "read error";
        return false;
    }
    bytes = std::move(ss).str();
    return true;
}

// Writes `bytes` to `file` through "<file>.tmp" in the same folder: the old file is
// replaced only once the new one is completely on disk.
void writeFileAtomically(const fs::path& file, const std::string& bytes) {
    const fs::path tmp = file.string() + ".tmp";
    const auto fail = [&](const std::string& what) {
        const std::string reason = std::strerror(errno);
        return ESettingsFileError("Cannot save the settings file \"" + file.string() +
                                  "\": " + what + ": " + reason);
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw fail("cannot create \"" + tmp.string() + "\"");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const ESettingsFileError e = fail("cannot write \"" + tmp.string() + "\"");
            ::close(fd);
            ::unlink(tmp.c_str());
            throw e;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const ESettingsFileError e = fail("cannot flush \"" + tmp.string() + "\"");
        ::unlink(tmp.c_str());
        throw e;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const ESettingsFileError e = fail("cannot replace the file");
        ::unlink(tmp.c_str());
        throw e;
    }
    // Make the rename itself durable.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Whitespace between elements is layout, not a value; keys keep their text.
void dropLayoutWhitespace(pugi::xml_node node, int depth) {
    if (depth > 2)
        return;
    pugi::xml_node child = node.first_child();
    for (int guard = 0; child && guard < 1000000; ++guard) {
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
    if (!value.empty())
        node.text().set(std::string(value).c_str());
}

std::string cutToChars(const std::string& s, int maxChars) {
    std::size_t i = 0;
    for (int n = 0; n < maxChars && i < s.size(); ++n)
        decodeUtf8(s, i);
    return s.substr(0, i);
}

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

const TAppInfoXML::UserNames& TAppInfoXML::factoryLoanPmtNames() {
    static const UserNames names = {"Loan Amt", "Pmt Amt",  "Add'l Loan",
                                    "Xtra Pmt", "Late Fee", "Missed Pmt"};
    return names;
}

const TAppInfoXML::UserNames& TAppInfoXML::factoryDepositWithdrawNames() {
    static const UserNames names = {"To Savings", "From Savings",  "Stock Purchase",
                                    "Stock Sale", "Bond Purchase", "Bond Sale"};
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

void TAppInfoXML::initialise() {
    m_initialising = true;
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
    m_initialising = false;
}

void TAppInfoXML::load() {
    std::error_code ec;
    if (!fs::exists(m_fileName, ec))
        return;
    std::string bytes;
    std::string error;
    if (!fs::is_regular_file(m_fileName, ec) || !readFileBytes(m_fileName, bytes, error)) {
        m_writeDisabled = true;
        std::cerr << "Tamsel: the settings file \"" << m_fileName.string() << "\" cannot be read"
                  << (error.empty() ? "" : ": " + error)
                  << "; the settings start from their defaults and changes are not saved.\n";
        return;
    }
    const std::string encoding = declaredEncoding(bytes);
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result result;
    if (isSingleByteWesternEncoding(encoding)) {
        const std::string utf8 = cp1252ToUtf8(bytes);
        result = m_doc->load_buffer(utf8.data(), utf8.size(), options, pugi::encoding_utf8);
    } else {
        result = m_doc->load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
    }
    std::string reason;
    if (!result)
        reason = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    else if (!m_doc->document_element() ||
             std::string_view(m_doc->document_element().name()) != kRootName)
        reason = "its root element is not \"" + std::string(kRootName) + "\"";
    if (!reason.empty()) {
        keepDamagedFile(bytes, reason);
        return;
    }
    dropLayoutWhitespace(*m_doc, 0);
    m_createdNew = false;
}

// A damaged file is never lost: its bytes go to "Tamsel.xml.bad" (or the first free
// "Tamsel.xml.bad<n>" when an older copy is there) before anything replaces it.
void TAppInfoXML::keepDamagedFile(const std::string& bytes, const std::string& reason) {
    m_doc->reset();
    fs::path bad;
    std::error_code ec;
    for (int n = 0; n < 100; ++n) {
        fs::path candidate = m_fileName.string() + ".bad" + (n == 0 ? "" : std::to_string(n));
        if (!fs::exists(candidate, ec)) {
            bad = std::move(candidate);
            break;
        }
    }
    bool kept = false;
    if (!bad.empty()) {
        try {
            writeFileAtomically(bad, bytes);
            kept = true;
        } catch (const ESettingsFileError&) {
            kept = false;
        }
    }
    if (kept) {
        std::cerr << "Tamsel: the settings file \"" << m_fileName.string() << "\" is damaged ("
                  << reason << "); it was kept as \"" << bad.string()
                  << "\" and the settings start from their defaults.\n";
    } else {
        m_writeDisabled = true;
        std::cerr << "Tamsel: the settings file \"" << m_fileName.string() << "\" is damaged ("
                  << reason
                  << ") and no copy of it could be kept; it is left as it is, the settings "
                     "start from their defaults and changes are not saved.\n";
    }
}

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
    m_dataPath =
        readString(kCommon, "DataPath", false, folderText(defaultDocumentFolder(m_dataFolder)));
    m_userName = readString(kCommon, "UserName", false, "");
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
    for (int i = 0; i < 6; ++i) {
        m_userLoanPmt[i] = readString(kWizardSection, keyWithDigit("UserLoanPmtStrs", i), false,
                                      factoryLoanPmtNames()[i]);
        m_userDepositWithdraw[i] =
            readString(kWizardSection, keyWithDigit("UserDepositWithdrawStrs", i), false,
                       factoryDepositWithdrawNames()[i]);
    }
}

void TAppInfoXML::writeFactoryUserNames() {
    for (int i = 0; i < 6; ++i) {
        setUserLoanPmtStr(i, factoryLoanPmtNames()[i]);
        setUserDepositWithdrawStr(i, factoryDepositWithdrawNames()[i]);
    }
}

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
    std::string org = peekString(kCommon, "Organization", false);
    return org.empty() ? peekString(kCommon, "UserCompany", false) : org;
}

pugi::xml_node TAppInfoXML::rootElement() const {
    return m_doc->child(std::string(kRootName).c_str());
}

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
    return sec ? std::string(sec.child(std::string(key).c_str()).text().get()) : std::string();
}

std::string TAppInfoXML::readString(std::string_view section, std::string_view key, bool atRoot,
                                    std::string_view defaultValue) {
    pugi::xml_node sec = findSection(section, atRoot);
    if (!sec)
        return std::string(defaultValue);
    const std::string keyName(key);
    pugi::xml_node node = sec.child(keyName.c_str());
    if (!node)
        node = sec.append_child(keyName.c_str());
    const std::string text = node.text().get();
    return text.empty() ? std::string(defaultValue) : text;
}

int TAppInfoXML::readInteger(std::string_view section, std::string_view key, bool atRoot,
                             int defaultValue) {
    return parseInteger(readString(section, key, atRoot, std::to_string(defaultValue)));
}

bool TAppInfoXML::readBool(std::string_view section, std::string_view key, bool atRoot,
                           bool defaultValue) {
    return readInteger(section, key, atRoot, defaultValue ? 1 : 0) != 0;
}

double TAppInfoXML::readFloat(std::string_view section, std::string_view key, bool atRoot,
                              double defaultValue) {
    return parseNumber(
        readString(section, key, atRoot, formatGeneralNumber(defaultValue, m_regional)),
        m_regional);
}

void TAppInfoXML::writeString(std::string_view section, std::string_view key, bool atRoot,
                              std::string_view value) {
    const std::string previous = readString(section, key, atRoot, "");
    if (previous == value)
        return;
    pugi::xml_node sec = findSection(section, atRoot);
    pugi::xml_node addedSection;
    if (!sec) {
        pugi::xml_node root = m_doc->document_element();
        if (!root)
            return; // no root only while a damaged file is being replaced
        sec = addedSection = root.append_child(std::string(section).c_str());
    }
    const std::string keyName(key);
    pugi::xml_node node = sec.child(keyName.c_str());
    if (!node)
        node = sec.append_child(keyName.c_str());
    setElementText(node, value);
    const bool wasDirty = m_dirty;
    // Every real change reaches the disk, a value cleared to empty included: otherwise
    // clearing a field and quitting would bring the old text back at the next start.
    m_dirty = true;
    try {
        save();
    } catch (const ESettingsFileError&) {
        // A failed write changes nothing: memory goes back to what the file holds.
        if (addedSection)
            addedSection.parent().remove_child(addedSection);
        else
            setElementText(node, previous);
        m_dirty = wasDirty;
        throw;
    }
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

void TAppInfoXML::save() {
    if (!m_dirty || m_writeDisabled)
        return;
    std::ostringstream xml;
    xml << kDeclaration << '\n';
    m_doc->save(xml, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    try {
        writeFileAtomically(m_fileName, utf8ToCp1252(xml.str()));
    } catch (const ESettingsFileError& e) {
        if (!m_initialising)
            throw;
        std::cerr << "Tamsel: " << e.what() << "\n";
        return;
    }
    m_dirty = false;
}

void TAppInfoXML::saveWindowPosition(const WindowRect& rect, std::string_view section,
                                     bool atRoot) {
    writeInteger(section, "Left", atRoot, rect.left < 0 ? 1 : rect.left);
    writeInteger(section, "Top", atRoot, rect.top < 0 ? 1 : rect.top);
    writeInteger(section, "width", atRoot, rect.width);
    writeInteger(section, "Height", atRoot, rect.height);
}

WindowRect TAppInfoXML::restoreWindowPosition(const WindowRect& current, std::string_view section,
                                              bool atRoot, const WindowRect& screen) {
    WindowRect r;
    r.left = readCachedInteger(section, "Left", atRoot, current.left);
    r.top = readCachedInteger(section, "Top", atRoot, current.top);
    r.width = readCachedInteger(section, "width", atRoot, current.width);
    r.height = readCachedInteger(section, "Height", atRoot, current.height);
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

void TAppInfoXML::setCached(std::string& cache, std::string_view section, std::string_view key,
                            const std::string& value) {
    if (cache == value)
        return;
    writeString(section, key, false, value);
    cache = value;
}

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

const std::string& TAppInfoXML::account(AccountField f) const {
    return m_account[static_cast<int>(f)];
}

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
    writeInteger(kRootName, "RunTimes", true, m_runTimes + 1);
}

void TAppInfoXML::resetToDefaults() {
    std::error_code ec;
    fs::remove(m_fileName, ec);
    initialise();
}

std::string TAppInfoXML::todayText() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return two(tm.tm_mon + 1) + m_regional.dateSeparator + two(tm.tm_mday) +
           m_regional.dateSeparator + std::to_string(tm.tm_year + 1900);
}
