// The settings store: file shape, first run, run counting, unchanged writes, damaged
// files, failed writes and window positions. Expected texts come from the file layout
// the store promises (declaration, root attributes, TAB indentation) and from the
// calendar of the machine running the test.
#include "app_info_xml.h"
#include "data_folder.h"
#include "document_test_env.h"
#include "file_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string todayUs() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%m/%d/%Y", &tm);
    return buf;
}

RegionalSettings us() {
    return RegionalSettings::fromLocale("en_US.UTF-8");
}

bool contains(const std::string& hay, const std::string& needle) {
    return hay.find(needle) != std::string::npos;
}

// Moves the file's modification time an hour back so that a rewrite shows.
fs::file_time_type ageFile(const fs::path& p) {
    const auto old = fs::last_write_time(p) - std::chrono::hours(1);
    fs::last_write_time(p, old);
    return old;
}

} // namespace

class AppInfoXMLTest : public DocumentEnvTest {};

TEST_F(AppInfoXMLTest, FirstStartWritesTheFileShapeAndFirstRunValues) {
    TAppInfoXML store(dataFolder(), us());
    ASSERT_TRUE(fs::exists(settingsFile()));
    EXPECT_TRUE(store.createdNew());
    const std::string text = readAll(settingsFile());
    const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                             "<Tamsel MajorVersion=\"2\" MinorVersion=\"0\">\n"
                             "\t<ProgramVersion>2.0g</ProgramVersion>\n"
                             "\t<RunTimes />\n"
                             "\t<FirstRunDate>" +
                             todayUs() +
                             "</FirstRunDate>\n"
                             "\t<CommonProperties>\n"
                             "\t\t<DataPath>" +
                             dir().string() + "/Data/</DataPath>\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(store.programVersion(), "2.0g");
    EXPECT_EQ(store.runTimes(), 0);
    EXPECT_EQ(store.firstRunDate(), todayUs());
    EXPECT_EQ(store.dataPath(), dir().string() + "/Data/");
    EXPECT_EQ(store.userName(), registeredOwner());
    EXPECT_EQ(store.preparer(), registeredOwner());
    EXPECT_EQ(store.organization(), "Acme & Sons");
    EXPECT_EQ(store.preparerCompany(), "Acme & Sons");
    EXPECT_TRUE(contains(text, "<PreparerCompany>Acme &amp; Sons</PreparerCompany>"));
    EXPECT_TRUE(store.showTamselWizardText());
    EXPECT_FALSE(store.hasSkinned());
    EXPECT_EQ(store.skinPath(), "./skins/");
    EXPECT_EQ(store.defaultPrinter(), "DefaultPrinter");
    EXPECT_EQ(store.userLoanPmtStrs(), TAppInfoXML::factoryLoanPmtNames());
    EXPECT_TRUE(
        contains(text, "\t<TamselWMain>\n\t\t<UserLoanPmtStrs0>Loan Amt</UserLoanPmtStrs0>"));
    EXPECT_TRUE(contains(text, "<UserDepositWithdrawStrs5>Bond Sale</UserDepositWithdrawStrs5>"));
    EXPECT_EQ(text.substr(text.size() - 10), "</Tamsel>\n");
}

TEST_F(AppInfoXMLTest, RunTimesCountsCompletedRunsAndKeepsTheFirstRunDate) {
    {
        TAppInfoXML store(dataFolder(), us());
        store.countRun();
        EXPECT_TRUE(contains(readAll(settingsFile()), "\t<RunTimes>1</RunTimes>\n"));
    }
    // Make the first-run date recognisable: a second start must not rewrite it.
    {
        TAppInfoXML store(dataFolder(), us());
        store.writeString("Tamsel", "FirstRunDate", true, "01/02/2003");
    }
    TAppInfoXML store(dataFolder(), us());
    EXPECT_FALSE(store.createdNew());
    EXPECT_EQ(store.runTimes(), 1);
    EXPECT_EQ(store.firstRunDate(), "01/02/2003");
    store.countRun();
    TAppInfoXML again(dataFolder(), us());
    EXPECT_EQ(again.runTimes(), 2);
}

TEST_F(AppInfoXMLTest, RunThatDidNotEndRedoesTheFirstRun) {
    {
        TAppInfoXML store(dataFolder(), us());
        store.writeString("Tamsel", "FirstRunDate", true, "01/02/2003");
        store.setPreparer("Jane Roe");
        // no countRun(): the program did not end normally
    }
    TAppInfoXML store(dataFolder(), us());
    EXPECT_EQ(store.firstRunDate(), todayUs());
    EXPECT_EQ(store.preparer(), "Jane Roe"); // first run fills only empty values
}

TEST_F(AppInfoXMLTest, UnchangedWritesAndPlainRestartsLeaveTheFileAlone) {
    {
        TAppInfoXML store(dataFolder(), us());
        store.countRun();
    }
    const auto old = ageFile(settingsFile());
    TAppInfoXML store(dataFolder(), us());
    EXPECT_EQ(fs::last_write_time(settingsFile()), old) << "a plain start rewrote the file";

    store.writeString("CommonProperties", "SkinName", false, "Blue.skn");
    const auto old2 = ageFile(settingsFile());
    const std::string before = readAll(settingsFile());
    store.writeString("CommonProperties", "SkinName", false, "Blue.skn");
    store.setSkinName("Blue.skn");
    store.setUserLoanPmtStr(0, "Loan Amt");
    store.setRunTimes(store.runTimes());
    EXPECT_EQ(fs::last_write_time(settingsFile()), old2);
    EXPECT_EQ(readAll(settingsFile()), before);

    store.writeString("CommonProperties", "SkinName", false, "Green.skn");
    EXPECT_NE(fs::last_write_time(settingsFile()), old2);
}

TEST_F(AppInfoXMLTest, MissingKeyReadsTheDefaultAndAppearsEmptyAfterTheNextSave) {
    TAppInfoXML store(dataFolder(), us());
    EXPECT_EQ(store.readInteger("CommonProperties", "NoSuchKey", false, 42), 42);
    EXPECT_EQ(store.readString("NoSuchSection", "Key", false, "dflt"), "dflt");
    EXPECT_FALSE(contains(readAll(settingsFile()), "NoSuchKey"));
    store.writeBool("CommonProperties", "Tips", false, false);
    const std::string text = readAll(settingsFile());
    EXPECT_TRUE(contains(text, "\t\t<NoSuchKey />\n"));
    EXPECT_FALSE(contains(text, "NoSuchSection"));
    EXPECT_TRUE(contains(text, "\t\t<Tips>0</Tips>\n"));
    // A new section is appended below the root.
    store.writeInteger("TamselNWMain", "RunTimes", false, 3);
    EXPECT_TRUE(contains(readAll(settingsFile()),
                         "\t<TamselNWMain>\n\t\t<RunTimes>3</RunTimes>\n\t</TamselNWMain>\n"));
}

TEST_F(AppInfoXMLTest, ValueClearedToEmptyReachesTheDisk) {
    {
        TAppInfoXML store(dataFolder(), us());
        store.writeString("TamselNWMain", "HeaderText", false, "Smith loan");
        store.writeString("TamselNWMain", "HeaderText", false, "");
        store.countRun();
    }
    TAppInfoXML store(dataFolder(), us());
    EXPECT_EQ(store.readString("TamselNWMain", "HeaderText", false, "none"), "none");
}

TEST_F(AppInfoXMLTest, NumbersUseTheUsersDecimalSeparatorAndBadNumbersThrow) {
    setenv("TAMSEL_LOCALE", "de_DE.UTF-8", 1);
    TAppInfoXML store(dataFolder(), RegionalSettings::fromEnvironment());
    store.writeFloat("TamselNWMain", "TopMargin", false, 0.75);
    EXPECT_TRUE(contains(readAll(settingsFile()), "<TopMargin>0,75</TopMargin>"));
    EXPECT_DOUBLE_EQ(store.readFloat("TamselNWMain", "TopMargin", false, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(store.readFloat("TamselNWMain", "LeftMargin", false, 0.5), 0.5);
    // German first-run date: month first, joined by the locale's date separator.
    const std::string us = todayUs();
    EXPECT_EQ(store.firstRunDate(), us.substr(0, 2) + "." + us.substr(3, 2) + "." + us.substr(6));
    store.writeString("TamselNWMain", "CompoundIndex", false, "six");
    EXPECT_THROW(store.readInteger("TamselNWMain", "CompoundIndex", false, 6), EConvertError);
    store.writeString("TamselNWMain", "TopMargin", false, "0.75"); // not German
    EXPECT_THROW(store.readFloat("TamselNWMain", "TopMargin", false, 0.5), EConvertError);
}

TEST_F(AppInfoXMLTest, TextOutsideWindows1252SurvivesAsCharacterReferences) {
    const std::string euro = "Caf\xC3\xA9 \xE2\x82\xAC 5"; // "Café € 5"
    const std::string cjk = "\xE6\x9D\xB1\xE4\xBA\xAC";    // two CJK characters
    {
        TAppInfoXML store(dataFolder(), us());
        store.setAccount(AccountField::City, euro);
        store.setAccount(AccountField::Business, cjk);
    }
    const std::string bytes = readAll(settingsFile());
    EXPECT_TRUE(contains(bytes, "<AccountCity>Caf\xE9 \x80 5</AccountCity>"));
    EXPECT_TRUE(contains(bytes, "<AccountBusiness>&#26481;&#20140;</AccountBusiness>"));
    TAppInfoXML store(dataFolder(), us());
    EXPECT_EQ(store.account(AccountField::City), euro);
    EXPECT_EQ(store.account(AccountField::Business), cjk);
}

TEST_F(AppInfoXMLTest, DamagedFileIsKeptAsBadAndDefaultsAreUsed) {
    const std::string damaged = "<?xml version=\"1.0\"?>\n<Tamsel><RunTimes>7</RunTimes><oops";
    writeAll(settingsFile(), damaged);
    testing::internal::CaptureStderr();
    TAppInfoXML store(dataFolder(), us());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(err, "Tamsel.xml.bad")) << err;
    EXPECT_EQ(readAll(dir() / "Tamsel.xml.bad"), damaged);
    EXPECT_TRUE(store.createdNew());
    EXPECT_EQ(store.runTimes(), 0);
    EXPECT_EQ(store.firstRunDate(), todayUs());
    const std::string fresh = readAll(settingsFile());
    EXPECT_EQ(fresh.rfind(std::string(TAppInfoXML::kDeclaration) + "\n", 0), 0u);

    // A second damaged file does not overwrite the first copy.
    const std::string damaged2 = "not xml at all";
    writeAll(settingsFile(), damaged2);
    testing::internal::CaptureStderr();
    TAppInfoXML again(dataFolder(), us());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readAll(dir() / "Tamsel.xml.bad"), damaged);
    EXPECT_EQ(readAll(dir() / "Tamsel.xml.bad1"), damaged2);
}

TEST_F(AppInfoXMLTest, WellFormedFileWithAnotherRootCountsAsDamaged) {
    const std::string other = "<?xml version=\"1.0\"?>\n<TamselCfm><Label>x</Label></TamselCfm>\n";
    writeAll(settingsFile(), other);
    testing::internal::CaptureStderr();
    TAppInfoXML store(dataFolder(), us());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readAll(dir() / "Tamsel.xml.bad"), other);
    EXPECT_TRUE(contains(readAll(settingsFile()), "<Tamsel MajorVersion=\"2\""));
}

// A data folder that cannot be written (a full disk here; a read-only folder alike):
// no write throws, the trouble is said once, the values hold for the run and reach the
// file with the first save that succeeds.
TEST_F(AppInfoXMLTest, FailedWritesAreSaidOnceAndKeptForTheNextSave) {
    TAppInfoXML store(dataFolder(), us());
    store.setSkinName("Blue.skn");
    const std::string before = readAll(settingsFile());
    std::vector<std::string> said;
    store.setReporter([&](const std::string& m) { said.push_back(m); });
    file_io::injectWriteFault(file_io::WriteFault{EACCES, 0});
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(store.setSkinName("Green.skn"));
    EXPECT_NO_THROW(store.writeString("NewSection", "Key", false, "v"));
    EXPECT_NO_THROW(store.saveWindowPosition({1, 2, 3, 4}, "TamselNWMain1", false));
    EXPECT_NO_THROW(store.countRun()); // the program's last write, after the windows
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(contains(said[0], "Cannot save the settings file")) << said[0];
    EXPECT_TRUE(contains(said[0], "Permission denied")) << said[0];
    EXPECT_EQ(readAll(settingsFile()), before);
    EXPECT_EQ(store.skinName(), "Green.skn");
    EXPECT_EQ(store.readString("NewSection", "Key", false, ""), "v");

    file_io::injectWriteFault(std::nullopt);
    store.setSkinName("Red.skn");
    const std::string after = readAll(settingsFile());
    EXPECT_TRUE(contains(after, "<SkinName>Red.skn</SkinName>"));
    EXPECT_TRUE(contains(after, "<Key>v</Key>"));
    EXPECT_TRUE(contains(after, "<Left>1</Left>"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Data", "Tamsel.xml"})); // no temporary left

    // Trouble after a save that succeeded is said again.
    file_io::injectWriteFault(file_io::WriteFault{ENOSPC, 0});
    testing::internal::CaptureStderr();
    store.setSkinName("Grey.skn");
    store.setSkinName("Black.skn");
    testing::internal::GetCapturedStderr();
    file_io::injectWriteFault(std::nullopt);
    EXPECT_EQ(said.size(), 2u);
}

// What the start finds wrong waits for the window, which sets its reporter later.
TEST_F(AppInfoXMLTest, TroubleBeforeTheReporterIsSetWaitsForIt) {
    writeAll(settingsFile(), "not xml");
    testing::internal::CaptureStderr();
    TAppInfoXML store(dataFolder(), us());
    testing::internal::GetCapturedStderr();
    std::vector<std::string> said;
    store.setReporter([&](const std::string& m) { said.push_back(m); });
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(contains(said[0], "set aside as \"" + settingsFile().string() + ".bad\""))
        << said[0];
    store.setReporter([&](const std::string& m) { said.push_back(m); });
    EXPECT_EQ(said.size(), 1u); // said once
}

TEST_F(AppInfoXMLTest, WindowPositionsAreBroughtBackOnScreen) {
    // Rules: saved left/top below 0 are written as 1; on restore a left beyond the
    // screen width - 50 or before the screen becomes 20, likewise the top.
    struct Case {
        const char* what;
        WindowRect saved;
        WindowRect screen;
        WindowRect expected;
    };
    const WindowRect screen{0, 0, 1024, 768};
    const Case cases[] = {
        {"inside", {100, 80, 640, 480}, screen, {100, 80, 640, 480}},
        {"left 5000 on 1024 wide", {5000, 80, 640, 480}, screen, {20, 80, 640, 480}},
        {"left exactly width-50", {974, 718, 640, 480}, screen, {974, 718, 640, 480}},
        {"left width-49, top height-49", {975, 719, 640, 480}, screen, {20, 20, 640, 480}},
        {"negative saved as 1", {-300, -5, 640, 480}, screen, {1, 1, 640, 480}},
        {"second monitor", {1500, 100, 640, 480}, {1024, 0, 1280, 1024}, {1500, 100, 640, 480}},
        {"left of second monitor",
         {100, 100, 640, 480},
         {1024, 0, 1280, 1024},
         {1044, 100, 640, 480}},
    };
    TAppInfoXML store(dataFolder(), us());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.saveWindowPosition(c.saved, "TamselNWMain1", false);
        const WindowRect got =
            store.restoreWindowPosition({7, 7, 800, 600}, "TamselNWMain1", false, c.screen);
        EXPECT_EQ(got, c.expected);
    }
    const std::string text = readAll(settingsFile());
    EXPECT_TRUE(contains(text, "\t\t<Left>100</Left>\n\t\t<Top>100</Top>\n\t\t<width>640</width>\n"
                               "\t\t<Height>480</Height>\n"));
    // Nothing saved yet: the window keeps its own place.
    const WindowRect own{30, 40, 800, 600};
    EXPECT_EQ(store.restoreWindowPosition(own, "TamselWMain2", false, screen), own);
}

TEST_F(AppInfoXMLTest, WizardUserNamesReturnToFactoryNamesAtTheNextStart) {
    {
        TAppInfoXML store(dataFolder(), us());
        store.setUserLoanPmtStr(3, "Bonus Pmt");
        store.setUserDepositWithdrawStr(0, "Piggy Bank");
        EXPECT_EQ(store.userLoanPmtStrs()[3], "Bonus Pmt");
        store.countRun();
    }
    TAppInfoXML store(dataFolder(), us());
    EXPECT_EQ(store.userLoanPmtStrs()[3], "Xtra Pmt");
    EXPECT_EQ(store.userDepositWithdrawStrs()[0], "To Savings");
    EXPECT_EQ(store.readString("TamselWMain", "UserLoanPmtStrs3", false, ""), "Xtra Pmt");
}

TEST_F(AppInfoXMLTest, AccountValuesAreCutToTheRecordLengths) {
    TAppInfoXML store(dataFolder(), us());
    store.setAccount(AccountField::State, "California");
    store.setAccount(AccountField::Initial, "\xC3\x89mile"); // "Émile": one character kept
    store.setCreditor(CreditorField::LoanOfficer, "Pat Doe");
    TAppInfoXML again(dataFolder(), us());
    EXPECT_EQ(again.account(AccountField::State), "California");
    EXPECT_EQ(again.accountRecordValue(AccountField::State), "Ca");
    EXPECT_EQ(again.accountRecordValue(AccountField::Initial), "\xC3\x89");
    EXPECT_EQ(again.creditor(CreditorField::LoanOfficer), "Pat Doe");
    EXPECT_TRUE(
        contains(readAll(settingsFile()), "<CreditorLoanOfficer>Pat Doe</CreditorLoanOfficer>"));
}

TEST_F(AppInfoXMLTest, ResetStartsAgainFromDefaults) {
    TAppInfoXML store(dataFolder(), us());
    store.setSkinName("Blue.skn");
    store.setHasSkinned(true);
    store.countRun();
    store.resetToDefaults();
    EXPECT_EQ(store.skinName(), "");
    EXPECT_FALSE(store.hasSkinned());
    EXPECT_EQ(store.runTimes(), 0);
    EXPECT_FALSE(contains(readAll(settingsFile()), "Blue.skn"));
}

TEST_F(AppInfoXMLTest, OrganizationOfOlderFilesIsReadFromUserCompany) {
    writeAll(settingsFile(), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                             "<Tamsel MajorVersion=\"2\" MinorVersion=\"0\">\n"
                             "\t<ProgramVersion>2.0g</ProgramVersion>\n"
                             "\t<RunTimes>4</RunTimes>\n"
                             "\t<CommonProperties>\n"
                             "\t\t<UserCompany>M\xFCller GmbH</UserCompany>\n"
                             "\t</CommonProperties>\n"
                             "</Tamsel>\n");
    TAppInfoXML store(dataFolder(), us());
    EXPECT_EQ(store.runTimes(), 4);
    EXPECT_EQ(store.organization(), "M\xC3\xBCller GmbH");
    EXPECT_EQ(store.firstRunDate(), "Bad Date");
}

TEST(DataFolder, EnvironmentChoosesTheFolder) {
    const char* saved = std::getenv("TAMSEL_DATA_DIR");
    const std::string keep = saved ? saved : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("TAMSEL_DATA_DIR");
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(dataFolderLocation().string(), "/xdg/data/Mirrowan Software/Tamsel!/");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(dataFolderLocation().string(),
              "/home/someone/.local/share/Mirrowan Software/Tamsel!/");
    unsetenv("XDG_DATA_HOME");
    setenv("TAMSEL_DATA_DIR", "/tmp/own", 1);
    EXPECT_EQ(dataFolderLocation().string(), "/tmp/own/");
    setenv("HOME", home.c_str(), 1);
    if (saved)
        setenv("TAMSEL_DATA_DIR", keep.c_str(), 1);
    else
        unsetenv("TAMSEL_DATA_DIR");
}

TEST_F(AppInfoXMLTest, DataFolderIsCreatedWithItsDataSubfolder) {
    const fs::path nested = dir() / "a" / "b";
    setenv("TAMSEL_DATA_DIR", nested.c_str(), 1);
    bool usable = false;
    EXPECT_EQ(dataFolder(&usable), nested / "");
    EXPECT_TRUE(usable);
    EXPECT_TRUE(fs::is_directory(nested / "Data"));
    EXPECT_EQ(folderText(defaultDocumentFolder(nested)), nested.string() + "/Data/");
}

// Hostile or odd settings files cost bounded time and change nothing outside the file.
TEST_F(AppInfoXMLTest, ALinkAtAnyTemporaryNameIsNeverWrittenThrough) {
    { TAppInfoXML first(dataFolder(), us()); }
    // Names an older version used, or a guess at ours: links to a file to be protected.
    writeAll(dir() / "victim.txt", "precious");
    for (const char* name : {"Tamsel.xml.tmp", ".Tamsel.xml.tmp-AAAAAA"})
        fs::create_symlink(dir() / "victim.txt", dir() / name);
    TAppInfoXML store(dataFolder(), us());
    store.setSkinName("Green.skn");
    EXPECT_EQ(readAll(dir() / "victim.txt"), "precious");
    EXPECT_TRUE(contains(readAll(settingsFile()), "<SkinName>Green.skn</SkinName>"));
}

TEST_F(AppInfoXMLTest, ASettingsFileThatIsALinkIsWrittenThrough) {
    fs::create_directory(dir() / "shared");
    const fs::path real = dir() / "shared" / "Tamsel.xml";
    { TAppInfoXML first(dir() / "shared", us()); }
    ::chmod(real.c_str(), 0600);
    fs::create_directories(dataFolder());
    fs::create_symlink(real, settingsFile());
    TAppInfoXML store(dataFolder(), us());
    store.setSkinName("Linked.skn");
    EXPECT_TRUE(fs::is_symlink(settingsFile()));
    EXPECT_TRUE(contains(readAll(real), "<SkinName>Linked.skn</SkinName>"));
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AppInfoXMLTest, NestingBeyondKeysAndHugeFilesAreDamage) {
    // 10,000 levels below a key: 76 KB of file that a save would write back as 100 MB.
    std::string deep = "<?xml version=\"1.0\"?>\n<Tamsel><CommonProperties><SkinName>";
    for (int i = 0; i < 10000; ++i)
        deep += "<a>";
    for (int i = 0; i < 10000; ++i)
        deep += "</a>";
    deep += "</SkinName></CommonProperties></Tamsel>\n";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"nested 10,000 levels", deep},
        {"above 1 MB", "<?xml version=\"1.0\"?>\n<Tamsel><CommonProperties><SkinName>" +
                           std::string(1100000, 'x') + "</SkinName></CommonProperties></Tamsel>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir());
        fs::create_directories(dataFolder());
        writeAll(settingsFile(), c.bytes);
        TAppInfoXML store(dataFolder(), us());
        EXPECT_TRUE(store.createdNew());
        EXPECT_EQ(store.skinName(), "");
        EXPECT_EQ(readAll(settingsFile().string() + ".bad"), c.bytes); // kept whole
        EXPECT_LT(fs::file_size(settingsFile()), 10000u);             // started afresh
    }
}

TEST_F(AppInfoXMLTest, AFifoInPlaceOfTheFileDoesNotBlock) {
    fs::create_directories(dataFolder());
    ASSERT_EQ(::mkfifo(settingsFile().c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    TAppInfoXML store(dataFolder(), us()); // returns instead of waiting for a writer
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.createdNew());
    store.setSkinName("Green.skn");
    // Set aside unopened; the settings go to a regular file of their own.
    EXPECT_EQ(fs::symlink_status(settingsFile().string() + ".bad").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(settingsFile()).type(), fs::file_type::regular);
    EXPECT_TRUE(contains(readAll(settingsFile()), "<SkinName>Green.skn</SkinName>"));
}

// A "Tamsel.xml" that does not hold settings is renamed aside as it stands - a link as a
// link, a file with its mode - and never written: not its content copied to a file others
// may read, not a link's target overwritten (a system file, when run as root), not a
// dangling link's target created.
TEST_F(AppInfoXMLTest, WhatIsNotASettingsFileIsSetAsideAndNeverWritten) {
    const std::string passwd = "root:x:0:0:root:/root:/bin/bash\n";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant; // puts it in place of Tamsel.xml
        fs::file_type keptType;
    };
    const fs::path victim = dir() / "outside" / "passwd";
    const fs::path nowhere = dir() / "outside" / "created-by-nobody";
    const Case cases[] = {
        {"a link to another file",
         [&](const fs::path& p) { fs::create_symlink(victim, p); }, fs::file_type::symlink},
        {"a dangling link", [&](const fs::path& p) { fs::create_symlink(nowhere, p); },
         fs::file_type::symlink},
        {"a file of other content",
         [&](const fs::path& p) {
             writeAll(p, passwd);
             ::chmod(p.c_str(), 0640);
         },
         fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir());
        fs::create_directories(dataFolder());
        fs::create_directories(victim.parent_path());
        writeAll(victim, passwd);
        ::chmod(victim.c_str(), 0640);
        c.plant(settingsFile());
        std::vector<std::string> said;
        testing::internal::CaptureStderr();
        {
            TAppInfoXML store(dataFolder(), us());
            store.setReporter([&](const std::string& m) { said.push_back(m); });
            store.setSkinName("Green.skn");
            store.countRun();
        }
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(readAll(victim), passwd);
        struct stat st {};
        ASSERT_EQ(::stat(victim.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        const fs::path bad = settingsFile().string() + ".bad";
        EXPECT_EQ(fs::symlink_status(bad).type(), c.keptType);
        if (c.keptType == fs::file_type::regular) {
            EXPECT_EQ(readAll(bad), passwd);
            ASSERT_EQ(::lstat(bad.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0640u); // as private as it was
        }
        EXPECT_EQ(fs::symlink_status(settingsFile()).type(), fs::file_type::regular);
        EXPECT_TRUE(contains(readAll(settingsFile()), "<SkinName>Green.skn</SkinName>"));
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(contains(said[0], "set aside")) << said[0];
    }
}
