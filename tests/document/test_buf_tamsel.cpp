// The application document: fresh defaults, the event-name lists and mappings, re-basing
// row 1, the write-through settings and the round trip of the user's defaults. Expected
// values come from the settings table of the document (defaults), the event-type table
// (codes of the names) and the order in which the name lists are built.
#include "app_info_xml.h"
#include "buf_tamsel.h"
#include "data_folder.h"
#include "document_test_env.h"
#include "engine_exceptions.h"
#include "xml_read_write.h"

#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The six factory names of each user group. Only the wizard's section starts with them; the
// classic section starts empty.
const TUserNames kFactoryLoanPmt = {"Loan Amt", "Pmt Amt",  "Add'l Loan",
                                    "Xtra Pmt", "Late Fee", "Missed Pmt"};
const TUserNames kFactoryDepositWithdraw = {"To Savings", "From Savings",  "Stock Purchase",
                                            "Stock Sale", "Bond Purchase", "Bond Sale"};

// Reduces a name list to its display strings, so whole lists compare in a single expectation.
std::vector<std::string> names(const std::vector<TEventName>& list) {
    std::vector<std::string> out;
    for (const TEventName& e : list)
        out.push_back(e.name);
    return out;
}

// Builds a minimal one-occurrence row of `type` on 1 Jan 2024 with amount 100 and Monthly period
// and compounding. eventIndex is the name-list position under test, and the text fields match the
// numbers.
TBufferInputClass eventRow(EventType type, int eventIndex) {
    TBufferInputClass r;
    r.eventType = type;
    r.eventIndex = eventIndex;
    r.date = serialFromCivil(2024, 1, 1);
    r.amount = 100;
    r.amountText = "100";
    r.number = 1;
    r.numberText = "1";
    r.period = Frequency::Monthly;
    r.compounding = Frequency::Monthly;
    r.enteredCompounding = Frequency::Monthly;
    r.rateChangeCompounding = -1;
    return r;
}

// Moves the modification time back one hour and returns it. A later write then changes the stamp
// even on coarse file-system clocks, while an unchanged stamp shows nothing was written.
fs::file_time_type ageFile(const fs::path& p) {
    const auto old = fs::last_write_time(p) - std::chrono::hours(1);
    fs::last_write_time(p, old);
    return old;
}

} // namespace

class BufTamselTest : public DocumentEnvTest {
protected:
    // The store is built after the base SetUp, which provides the data folder, and reads the
    // settings file there with United States regional settings.
    void SetUp() override {
        DocumentEnvTest::SetUp();
        m_store = std::make_unique<TAppInfoXML>(dataFolder(),
                                                RegionalSettings::fromLocale("en_US.UTF-8"));
    }
    void TearDown() override {
        // The store is dropped before the base TearDown, in the reverse order of SetUp.
        m_store.reset();
        DocumentEnvTest::TearDown();
    }
    TAppInfoXML& store() { return *m_store; }
    // Reset first and then load, so the document has its per-document defaults with the stored
    // user settings laid on top. `section` picks which settings section is read, the classic
    // window's by default.
    std::unique_ptr<TbufTamsel> freshDocument(const char* section = TbufTamsel::kClassicSection) {
        auto doc = std::make_unique<TbufTamsel>(m_store.get(), section);
        doc->reset();
        doc->loadSettings();
        return doc;
    }

private:
    std::unique_ptr<TAppInfoXML> m_store;
};

// ---------------------------------------------------------------------------------
// Defaults

TEST_F(BufTamselTest, FreshSettingsFileGivesTheFactoryDefaults) {
    auto doc = freshDocument();
    // A fresh settings file gives the factory values checked here.
    const TReportSettings& r = doc->report();
    EXPECT_EQ(doc->compoundIndex(), Frequency::Monthly);
    EXPECT_EQ(doc->eventIndex(), 0);
    EXPECT_TRUE(doc->dateOnePeriodAfter());
    EXPECT_FALSE(doc->wholeDollar());
    EXPECT_TRUE(doc->multipleLoanWarning());
    // The default directory starts as the store's data path.
    EXPECT_EQ(doc->defaultDirectory(), store().dataPath());
    EXPECT_EQ(doc->computeMethod(), ComputeMethod::Normal);
    EXPECT_EQ(doc->yearLength(), 0);
    EXPECT_EQ(doc->canadianBasis(), Frequency::Semiannually);
    EXPECT_EQ(doc->canadianOddDays(), CanadianOddDays::Compounded);
    EXPECT_EQ(doc->longInterestPmtMthd(), OddDaysPaid::Amortized);
    EXPECT_EQ(doc->shortInterestPmtMthd(), ShortPeriodPaid::ReduceAll);
    EXPECT_DOUBLE_EQ(r.topMargin, 0.5);
    EXPECT_DOUBLE_EQ(r.bottomMargin, 0.5);
    EXPECT_DOUBLE_EQ(r.leftMargin, 0.5);
    EXPECT_DOUBLE_EQ(r.rightMargin, 0.5);
    EXPECT_EQ(r.fiscalYearEnd, 12);
    EXPECT_TRUE(r.yearTotals);
    EXPECT_TRUE(r.grandTotals);
    EXPECT_FALSE(r.qtrTotals);
    EXPECT_TRUE(r.includeNominalRate);
    EXPECT_TRUE(r.includeRateChanges);
    EXPECT_FALSE(r.includeEffectiveRate);
    EXPECT_TRUE(r.showHeader);
    EXPECT_TRUE(r.showFooter);
    EXPECT_FALSE(r.aprInfo);
    EXPECT_FALSE(r.combineColumns);
    EXPECT_EQ(r.roundingMessage, 0);
    EXPECT_EQ(r.cashFlowPosition, 0);
    // The report range starts at today's date, taken from the document's clock.
    EXPECT_DOUBLE_EQ(r.reportStartDate, doc->today());
    EXPECT_TRUE(doc->stdEvents());
    EXPECT_FALSE(doc->userLoanPmtEvents());
    EXPECT_FALSE(doc->userDepositWithdrawEvents());
    EXPECT_TRUE(doc->viewToolBar());
    EXPECT_FALSE(doc->viewAlternateRowColor());
    EXPECT_TRUE(doc->saveLast());
    EXPECT_EQ(doc->fileOpenFilter(), 1);
    // -1 as the printer id is the factory value.
    EXPECT_EQ(doc->printerId(), -1);
    EXPECT_EQ(doc->recentFileName(1), "");
    // Reset: rate 0 and known, no points, fonts Arial 10 black, no label, ".tm1".
    EXPECT_EQ(doc->nominalRate(), 0);
    EXPECT_FALSE(doc->rateUnknown());
    EXPECT_EQ(doc->pointsPercent(), 0);
    EXPECT_FALSE(doc->withOrigination());
    EXPECT_EQ(doc->fileKind(), FileKind::Tm1);
    EXPECT_EQ(doc->labelText(), "");
    for (const TReportFont& f : r.fonts) {
        EXPECT_EQ(f.name, "Arial");
        EXPECT_EQ(f.size, 10);
        EXPECT_EQ(f.height, -13); // 10 points at 96 pixels per inch
        EXPECT_EQ(f.color, 0);
    }
    // The classic window's section has no user names; only the wizard's gets the
    // factory names at start.
    EXPECT_EQ(doc->userLoanPmtStrs(), TUserNames{});
    auto wizard = freshDocument(TbufTamsel::kWizardSection);
    EXPECT_EQ(wizard->userLoanPmtStrs(), kFactoryLoanPmt);
    EXPECT_EQ(wizard->userDepositWithdrawStrs(), kFactoryDepositWithdraw);
}

// Reset clears the document: its rows, rate and Unknown flag, points, with-first flag,
// long-interest method, fonts and label. User settings such as the compute method stay.
TEST_F(BufTamselTest, ResetClearsTheDocumentButKeepsTheUserSettings) {
    auto doc = freshDocument();
    doc->setComputeMethod(ComputeMethod::Rule78);
    doc->setNominalRate(7);
    doc->setRateUnknown(true);
    doc->setPointsPercent(2);
    doc->setWithFirst(true);
    doc->setLongInterestPmtMthd(OddDaysPaid::None);
    doc->reportFont(ReportFontType::Totals).setSize(14);
    doc->setLabelText("A\r\nB");
    doc->addRow(eventRow(EventType::Loan, 0), false);
    doc->reset();
    EXPECT_EQ(doc->rowCount(), 0);
    EXPECT_EQ(doc->nominalRate(), 0);
    EXPECT_FALSE(doc->rateUnknown());
    EXPECT_EQ(doc->pointsPercent(), 0);
    EXPECT_FALSE(doc->withFirst());
    EXPECT_EQ(doc->longInterestPmtMthd(), OddDaysPaid::Amortized);
    // Resizing one report font is undone by reset: the Totals font compares equal to the default
    // again.
    EXPECT_EQ(doc->reportFont(ReportFontType::Totals), doc->defaultFont());
    EXPECT_EQ(doc->labelText(), "");
    EXPECT_EQ(doc->computeMethod(), ComputeMethod::Rule78);
}

// LF, CRLF and a lone CR each end a line. An empty middle line is kept, a trailing break adds no
// line, and an empty label has no lines. labelText joins the lines again with CRLF.
TEST_F(BufTamselTest, LabelLinesAreJoinedWithCrLf) {
    auto doc = freshDocument();
    struct Case {
        const char* in;
        std::vector<std::string> lines;
        const char* out;
    };
    const Case cases[] = {
        {"One", {"One"}, "One"},
        {"One\nTwo", {"One", "Two"}, "One\r\nTwo"},
        {"One\r\nTwo\rThree", {"One", "Two", "Three"}, "One\r\nTwo\r\nThree"},
        {"One\r\n\r\nThree\r\n", {"One", "", "Three"}, "One\r\n\r\nThree"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // One document serves all cases, since setLabelText replaces the whole label.
        doc->setLabelText(c.in);
        EXPECT_EQ(doc->labelLines(), c.lines);
        EXPECT_EQ(doc->labelText(), c.out);
    }
}

// ---------------------------------------------------------------------------------
// Event names

TEST_F(BufTamselTest, CombinedListFollowsTheGroupsOffered) {
    // Lists as the build order gives them: standard names, then the user loan/payment
    // names, then the user deposit/withdrawal names; empty names left out.
    TUserNames withGap = kFactoryLoanPmt;
    // Blanking "Add'l Loan" shows that empty names are left out of the list.
    withGap[2] = "";
    struct Case {
        const char* what;
        bool std, loanPmt, depositWithdraw, restricted;
        TUserNames loanNames;
        EventType row1; // 0: no rows
        std::vector<std::string> expected;
    };
    // With no group offered the list still holds "Loan" and "Payment". Under the family
    // restriction, row 1's type narrows the list to its own family, as the two wizard cases show.
    const Case cases[] = {
        {"nothing offered",
         false,
         false,
         false,
         false,
         kFactoryLoanPmt,
         EventType{},
         {"Loan", "Payment"}},
        {"standard only",
         true,
         false,
         false,
         false,
         kFactoryLoanPmt,
         EventType{},
         {"Loan", "Payment", "Deposit", "Withdrawal"}},
        {"standard and user loans",
         true,
         true,
         false,
         false,
         kFactoryLoanPmt,
         EventType{},
         {"Loan", "Payment", "Deposit", "Withdrawal", "Loan Amt", "Pmt Amt", "Add'l Loan",
          "Xtra Pmt", "Late Fee", "Missed Pmt"}},
        {"empty name left out",
         false,
         true,
         false,
         false,
         withGap,
         EventType{},
         {"Loan Amt", "Pmt Amt", "Xtra Pmt", "Late Fee", "Missed Pmt"}},
        {"all three",
         true,
         true,
         true,
         false,
         kFactoryLoanPmt,
         EventType{},
         {"Loan", "Payment", "Deposit", "Withdrawal", "Loan Amt", "Pmt Amt", "Add'l Loan",
          "Xtra Pmt", "Late Fee", "Missed Pmt", "To Savings", "From Savings", "Stock Purchase",
          "Stock Sale", "Bond Purchase", "Bond Sale"}},
        {"wizard, savings family",
         true,
         true,
         true,
         true,
         kFactoryLoanPmt,
         EventType::Deposit,
         {"Deposit", "Withdrawal", "To Savings", "From Savings", "Stock Purchase", "Stock Sale",
          "Bond Purchase", "Bond Sale"}},
        {"wizard, loan family",
         true,
         false,
         true,
         true,
         kFactoryLoanPmt,
         EventType::UserLoan2,
         {"Loan", "Payment"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh document, so offered groups and rows do not carry over.
        auto doc = freshDocument();
        doc->setStdEvents(c.std);
        doc->setUserLoanPmtEvents(c.loanPmt);
        doc->setUserDepositWithdrawEvents(c.depositWithdraw);
        doc->setUserLoanPmtStrs(c.loanNames);
        doc->setUserDepositWithdrawStrs(kFactoryDepositWithdraw);
        doc->setFamilyRestriction(c.restricted);
        // A default-constructed type has code 0 and means the case has no row.
        if (code(c.row1) != 0)
            doc->addRow(eventRow(c.row1, 0), false);
        EXPECT_EQ(names(doc->buildCombinedList()), c.expected);
    }
}

TEST_F(BufTamselTest, RowOneNameIndexGivesTheTypeOfTheName) {
    // One row: the index points into the combined list "Loan", "Payment", "Deposit",
    // "Withdrawal", "Loan Amt", "Pmt Amt", "Add'l Loan", "Xtra Pmt", "Late Fee",
    // "Missed Pmt"; the types are those of the event-type table.
    auto doc = freshDocument();
    doc->setUserLoanPmtEvents(true);
    doc->setUserLoanPmtStrs(kFactoryLoanPmt);
    doc->addRow(eventRow(EventType::Loan, 0), false);
    // Codes by combined-list index. The user loan names do not map to codes in list order: "Add'l
    // Loan" is 16, "Xtra Pmt" 18 and "Late Fee" 17.
    const int expected[] = {8, 9, 10, 11, 12, 13, 16, 18, 17, 19};
    // Group 1 is Loan and Payment, 2 Deposit and Withdrawal, 3 the user loan and payment names.
    const int groups[] = {1, 1, 2, 2, 3, 3, 3, 3, 3, 3};
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(code(doc->nameIndexToEventType(index)), expected[index]);
        // After each conversion currentGroup follows the group of the name just converted.
        EXPECT_EQ(doc->currentGroup(), groups[index]);
    }
    // "Xtra Pmt" back to its combined-list position.
    doc->row(1)->eventType = EventType::UserPayment2;
    EXPECT_EQ(doc->eventTypeToNameIndex(EventType::UserPayment2), 7);
    // A rate change is not in row 1's list, so the lookup throws EDocumentMessage with the text
    // "Invalid Event".
    try {
        doc->eventTypeToNameIndex(EventType::RateChange);
        ADD_FAILURE() << "a rate change has no place in row 1's list";
    } catch (const EDocumentMessage& e) {
        EXPECT_STREQ(e.what(), "Invalid Event");
    }
}

// Once a second row exists, later rows choose from row 1's group followed by "Rate Change", code
// 4.
TEST_F(BufTamselTest, LaterRowsChooseFromRowOnesGroupAndRateChange) {
    struct Case {
        const char* what;
        EventType row1;
        std::vector<std::string> rowList;
        std::vector<int> types; // by index into the row list
    };
    const Case cases[] = {
        {"deposit", EventType::Deposit, {"Deposit", "Withdrawal", "Rate Change"}, {10, 11, 4}},
        {"loan", EventType::Loan, {"Loan", "Payment", "Rate Change"}, {8, 9, 4}},
        {"user payment",
         EventType::UserPayment3,
         {"Loan Amt", "Pmt Amt", "Add'l Loan", "Xtra Pmt", "Late Fee", "Missed Pmt", "Rate Change"},
         {12, 13, 16, 18, 17, 19, 4}},
        {"user withdrawal",
         EventType::UserWithdrawal2,
         {"To Savings", "From Savings", "Stock Purchase", "Stock Sale", "Bond Purchase",
          "Bond Sale", "Rate Change"},
         {14, 15, 20, 22, 21, 23, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = freshDocument();
        doc->setUserLoanPmtEvents(true);
        doc->setUserDepositWithdrawEvents(true);
        doc->setUserLoanPmtStrs(kFactoryLoanPmt);
        doc->setUserDepositWithdrawStrs(kFactoryDepositWithdraw);
        // Two rows of the same type, so buildRowList gives the list of a later row.
        doc->addRow(eventRow(c.row1, 0), false);
        doc->addRow(eventRow(c.row1, 0), false);
        EXPECT_EQ(doc->buildRowList(), c.rowList);
        for (std::size_t i = 0; i < c.types.size(); ++i) {
            SCOPED_TRACE(i);
            const EventType t = static_cast<EventType>(c.types[i]);
            // All three lookups agree for each index, in both directions.
            EXPECT_EQ(doc->nameIndexToEventType(static_cast<int>(i)), t);
            EXPECT_EQ(doc->eventTypeForIndex(static_cast<int>(i)), t);
            EXPECT_EQ(doc->eventTypeToNameIndex(t), static_cast<int>(i));
        }
        // One index past the end of the list is refused with an exception, not read beyond it.
        EXPECT_THROW(doc->nameIndexToEventType(static_cast<int>(c.types.size())), EDocumentMessage);
    }
}

TEST_F(BufTamselTest, AnEmptyUserNameDoesNotShiftTheTypesAfterIt) {
    // With "Add'l Loan" (type 16) empty, the group list is "Loan Amt", "Pmt Amt",
    // "Xtra Pmt", "Late Fee", "Missed Pmt": "Xtra Pmt" at index 2 is still type 18.
    auto doc = freshDocument();
    TUserNames gap = kFactoryLoanPmt;
    gap[2] = "";
    doc->setUserLoanPmtEvents(true);
    doc->setUserLoanPmtStrs(gap);
    doc->addRow(eventRow(EventType::UserLoan1, 0), false);
    doc->addRow(eventRow(EventType::UserPayment1, 1), false);
    // Codes per row-list index with the gap: "Xtra Pmt" is at index 2 but keeps code 18, and "Rate
    // Change" (4) comes last at index 5.
    const int expected[] = {12, 13, 18, 17, 19, 4};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(code(doc->nameIndexToEventType(i)), expected[i]);
        EXPECT_EQ(doc->eventTypeToNameIndex(static_cast<EventType>(expected[i])), i);
    }
}

TEST_F(BufTamselTest, RebasingRowOneMovesItsIndexIntoTheRowList) {
    auto doc = freshDocument();
    doc->setUserLoanPmtEvents(true);
    doc->setUserLoanPmtStrs(kFactoryLoanPmt);
    // With no rows, rebasing throws ECashScheduleException.
    EXPECT_THROW(doc->rebaseFirstRow(), ECashScheduleException); // no rows: error 1003

    // "Xtra Pmt" is position 7 of the combined list and 3 of its group list.
    doc->addRow(eventRow(EventType::UserPayment2, 7), false);
    doc->addRow(eventRow(EventType::UserPayment2, 1), false);
    // Rebasing turns row 1's combined-list index 7 into 3, its place in the user loan group.
    doc->rebaseFirstRow();
    EXPECT_EQ(doc->row(1)->eventIndex, 3);
    // setRowEventType derives row 1's type from its rebased index and gets back UserPayment2, so
    // index and type still agree.
    doc->setRowEventType(1);
    EXPECT_EQ(doc->row(1)->eventType, EventType::UserPayment2);

    // An index of -1 has no place in the list, so rebasing throws the events-out-of-sync message.
    doc->row(1)->eventIndex = -1;
    try {
        doc->rebaseFirstRow();
        ADD_FAILURE() << "an index of -1 is out of sync";
    } catch (const EDocumentMessage& e) {
        // The first 37 characters are the sentence with its CRLF; the full text equals
        // eventsOutOfSyncText.
        EXPECT_EQ(std::string(e.what()).substr(0, 37), "Internal error. Events out of sync.\r\n");
        EXPECT_EQ(e.what(), TbufTamsel::eventsOutOfSyncText());
    }
}

TEST_F(BufTamselTest, RateChangeByNameAndDefaultEventTypeForTheFile) {
    auto doc = freshDocument();
    doc->setUserLoanPmtEvents(true);
    doc->setUserDepositWithdrawEvents(true);
    doc->setUserLoanPmtStrs(kFactoryLoanPmt);
    doc->setUserDepositWithdrawStrs(kFactoryDepositWithdraw);
    // Combined list: 0-3 standard, 4-9 user loans/payments, 10-15 user savings.
    const int expected[] = {8, 9, 10, 11, 12, 13, 16, 18, 17, 19, 14, 15, 20, 22, 21, 23, 0};
    for (int p = 0; p < 17; ++p) {
        SCOPED_TRACE(p);
        doc->setDefaultEventIndex(p);
        EXPECT_EQ(doc->defaultEventTypeForFile(), expected[p]);
    }

    // Rows Loan, Rate Change and Payment: only row 2 is a rate change by name, and row 4 does not
    // exist, so it is reported false.
    doc->addRow(eventRow(EventType::Loan, 0), false);
    doc->addRow(eventRow(EventType::RateChange, 2), false);
    doc->addRow(eventRow(EventType::Payment, 1), false);
    EXPECT_FALSE(doc->isRateChangeByName(1));
    EXPECT_TRUE(doc->isRateChangeByName(2));
    EXPECT_FALSE(doc->isRateChangeByName(3));
    EXPECT_FALSE(doc->isRateChangeByName(4));
}

TEST_F(BufTamselTest, GridNameLists) {
    // Eleven periods run from "Daily" to "Annually" with "Monthly" at index 5; thirteen
    // compounding names run from "Continuous" to "Exact/Simple".
    ASSERT_EQ(TbufTamsel::periodNames().size(), 11u);
    EXPECT_EQ(TbufTamsel::periodNames().front(), "Daily");
    EXPECT_EQ(TbufTamsel::periodNames()[5], "Monthly");
    EXPECT_EQ(TbufTamsel::periodNames().back(), "Annually");
    ASSERT_EQ(TbufTamsel::compoundingNames().size(), 13u);
    EXPECT_EQ(TbufTamsel::compoundingNames().front(), "Continuous");
    EXPECT_EQ(TbufTamsel::compoundingNames().back(), "Exact/Simple");
}

// ---------------------------------------------------------------------------------
// Persistence

TEST_F(BufTamselTest, AnUnchangedWriteThroughValueLeavesTheSettingsFileAlone) {
    auto doc = freshDocument();
    // The toolbar is on by default, so turning it off is a change and is written to the file at
    // once.
    doc->setViewToolBar(false); // a change: written at once
    EXPECT_NE(readAll(settingsFile()).find("<ViewToolBar>0</ViewToolBar>"), std::string::npos);

    // Each case writes a value the file already holds.
    struct Case {
        const char* what;
        std::function<void(TbufTamsel&)> write;
    };
    const Case cases[] = {
        {"same view option", [](TbufTamsel& d) { d.setViewToolBar(false); }},
        {"same compounding", [](TbufTamsel& d) { d.setCompoundIndex(Frequency::Monthly); }},
        {"same event index", [](TbufTamsel& d) { d.setEventIndex(0); }},
        {"same filter", [](TbufTamsel& d) { d.setFileOpenFilter(1); }},
        {"same printer", [](TbufTamsel& d) { d.setPrinterId(-1); }},
        {"same recent file", [](TbufTamsel& d) { d.setRecentFileName(2, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Content and stamp are taken after ageFile; if both are unchanged after the write, the
        // file was not rewritten.
        const std::string before = readAll(settingsFile());
        const auto stamp = ageFile(settingsFile());
        c.write(*doc);
        EXPECT_EQ(fs::last_write_time(settingsFile()), stamp);
        EXPECT_EQ(readAll(settingsFile()), before);
    }

    // A real change, a path in recent slot 1, rewrites the file and moves its stamp.
    const auto stamp = ageFile(settingsFile());
    doc->setRecentFileName(1, "/tmp/a.tm1");
    EXPECT_NE(fs::last_write_time(settingsFile()), stamp);
    EXPECT_NE(readAll(settingsFile()).find("<RecentFileName1>/tmp/a.tm1</RecentFileName1>"),
              std::string::npos);
}

TEST_F(BufTamselTest, SavedSettingsAreTheDefaultsOfTheNextDocument) {
    // The changed settings are saved once with saveSettings, and a fresh document must read them
    // as its defaults.
    auto doc = freshDocument();
    doc->setCompoundIndex(Frequency::Quarterly);
    doc->setComputeMethod(ComputeMethod::Canadian);
    doc->setYearLength(2);
    doc->setCanadianBasis(Frequency::Annually);
    doc->setWholeDollar(true);
    doc->setDateOnePeriodAfter(false);
    doc->report().qtrTotals = true;
    doc->report().aprInfo = true;
    doc->report().cashFlowPosition = 1;
    // The header holds characters that XML treats specially. It must survive the file, which the
    // report comparison below checks.
    doc->report().headerText = "Prepared for <you> & me";
    doc->report().headerAlignment = 2;
    doc->report().topMargin = 0.75;
    doc->report().reportRange = true;
    doc->report().reportStartDate = serialFromCivil(2024, 3, 1);
    doc->setUserLoanPmtEvents(true);
    TUserNames names = kFactoryLoanPmt;
    names[5] = "Refund";
    doc->setUserLoanPmtStrs(names);
    doc->saveSettings();

    auto next = freshDocument();
    EXPECT_EQ(next->compoundIndex(), Frequency::Quarterly);
    EXPECT_EQ(next->computeMethod(), ComputeMethod::Canadian);
    EXPECT_EQ(next->yearLength(), 2);
    EXPECT_EQ(next->canadianBasis(), Frequency::Annually);
    EXPECT_TRUE(next->wholeDollar());
    EXPECT_FALSE(next->dateOnePeriodAfter());
    EXPECT_EQ(next->report(), doc->report());
    EXPECT_TRUE(next->userLoanPmtEvents());
    EXPECT_EQ(next->userLoanPmtStrs(), names);
    // The year-length code is stored under DaysPerYear.
    EXPECT_NE(readAll(settingsFile()).find("<DaysPerYear>2</DaysPerYear>"), std::string::npos);
    // The en_US store writes dates as month/day/year text.
    EXPECT_NE(readAll(settingsFile()).find("<ReportStartDate>3/1/2024</ReportStartDate>"),
              std::string::npos);
}

// Every setting Save settings writes comes back through Load settings: each one set to a
// value other than its factory default (the list here is the test's own, so a key the
// table drops fails), saved, and read by a new store from the file.
TEST_F(BufTamselTest, EverySettingRoundTripsThroughTheSettingsFile) {
    auto doc = freshDocument();
    doc->setDateOnePeriodAfter(false);
    doc->setWholeDollar(true);
    doc->setMultipleLoanWarning(false);
    doc->setDefaultDirectory("/elsewhere/docs/");
    doc->setComputeMethod(ComputeMethod::Canadian);
    doc->setYearLength(2);
    doc->setCanadianBasis(Frequency::Annually);
    doc->setCanadianOddDays(CanadianOddDays::Simple);
    doc->setLongInterestPmtMthd(OddDaysPaid::WithFirst);
    doc->setShortInterestPmtMthd(ShortPeriodPaid::NoReduction);
    doc->setStdEvents(false);
    doc->setUserLoanPmtEvents(true);
    doc->setUserDepositWithdrawEvents(true);
    TUserNames loanPmt = kFactoryLoanPmt;
    // Starts from the classic section's names, which are empty, and every one of the six is
    // replaced below.
    TUserNames depositWithdraw = doc->userDepositWithdrawStrs();
    for (std::size_t i = 0; i < 6; ++i) {
        loanPmt[i] = "Loan name " + std::to_string(i);
        depositWithdraw[i] = "Savings name " + std::to_string(i);
    }
    doc->setUserLoanPmtStrs(loanPmt);
    doc->setUserDepositWithdrawStrs(depositWithdraw);
    TReportSettings& r = doc->report();
    r.displayDate = false;
    r.displayTime = false;
    r.displayLabel = false;
    r.displayCompound = false;
    r.amortPageBreak = true;
    r.totalsOnly = true;
    r.qtrTotals = true;
    r.yearTotals = false;
    r.grandTotals = false;
    r.aprInfo = true;
    r.combineColumns = true;
    r.roundingMessage = 3;
    r.cashFlowPosition = 2;
    r.includeNominalRate = false;
    r.includeEffectiveRate = true;
    r.includePeriodicRate = true;
    r.includeDailyRate = true;
    r.includeRateChanges = false;
    r.fiscalYearEnd = 6;
    r.headerText = "Header";
    r.footerText = "Footer";
    r.headerTextA = "Header A";
    r.headerTextB = "Header B";
    r.footerTextA = "Footer A";
    r.footerTextB = "Footer B";
    r.headerAlignment = 1;
    r.footerAlignment = 2;
    r.headerAlignmentA = 1;
    r.headerAlignmentB = 2;
    r.footerAlignmentA = 2;
    r.footerAlignmentB = 1;
    r.showHeader = false;
    r.showFooter = false;
    r.topMargin = 0.25;
    r.bottomMargin = 0.75;
    r.leftMargin = 1.25;
    r.rightMargin = 1.5;
    r.reportRange = true;
    r.reportStartDate = serialFromCivil(2023, 4, 1);
    r.reportEndDate = serialFromCivil(2031, 9, 30);
    doc->saveSettings();

    // A second store reads the file itself, so nothing can come from memory held by the first.
    TAppInfoXML reread(dataFolder(), RegionalSettings::fromLocale("en_US.UTF-8"));
    TbufTamsel back(&reread);
    back.reset();
    back.loadSettings();
    EXPECT_FALSE(back.dateOnePeriodAfter());
    EXPECT_TRUE(back.wholeDollar());
    EXPECT_FALSE(back.multipleLoanWarning());
    EXPECT_EQ(back.defaultDirectory(), "/elsewhere/docs/");
    EXPECT_EQ(back.computeMethod(), ComputeMethod::Canadian);
    EXPECT_EQ(back.yearLength(), 2);
    EXPECT_EQ(back.canadianBasis(), Frequency::Annually);
    EXPECT_EQ(back.canadianOddDays(), CanadianOddDays::Simple);
    EXPECT_EQ(back.longInterestPmtMthd(), OddDaysPaid::WithFirst);
    EXPECT_EQ(back.shortInterestPmtMthd(), ShortPeriodPaid::NoReduction);
    EXPECT_FALSE(back.stdEvents());
    EXPECT_TRUE(back.userLoanPmtEvents());
    EXPECT_TRUE(back.userDepositWithdrawEvents());
    EXPECT_EQ(back.userLoanPmtStrs(), loanPmt);
    EXPECT_EQ(back.userDepositWithdrawStrs(), depositWithdraw);
    // The expected report takes the reread fonts, so fonts are left out of this round trip.
    TReportSettings expected = r;
    expected.fonts = back.report().fonts;
    EXPECT_EQ(back.report(), expected);
}

// Settings are written straight into the store before any document reads them; loadSettings runs
// without reset here.
TEST_F(BufTamselTest, ASettingThatIsNotANumberFailsLoadSettings) {
    store().writeString(TbufTamsel::kClassicSection, "ComputeMethod", false, "two");
    TbufTamsel doc(&store());
    EXPECT_THROW(doc.loadSettings(), EConvertError);
    // ComputeMethod is made valid again, so the second throw comes from the end date alone, which
    // has month 13 and day 45.
    store().writeString(TbufTamsel::kClassicSection, "ComputeMethod", false, "1");
    store().writeString(TbufTamsel::kClassicSection, "ReportEndDate", false, "13/45/2024");
    EXPECT_THROW(doc.loadSettings(), EConvertError);
}

// Numbers outside their tables, unlike text that is not a number, are not errors: compute method
// 9, compound index 40 and fiscal year end 13 each fall back to their defaults.
TEST_F(BufTamselTest, ACodeOutsideItsTableFallsBackToTheDefault) {
    store().writeString(TbufTamsel::kClassicSection, "ComputeMethod", false, "9");
    store().writeString(TbufTamsel::kClassicSection, "CompoundIndex", false, "40");
    store().writeString(TbufTamsel::kClassicSection, "FiscalYearEnd", false, "13");
    auto doc = freshDocument();
    EXPECT_EQ(doc->computeMethod(), ComputeMethod::Normal);
    EXPECT_EQ(doc->compoundIndex(), Frequency::Monthly);
    EXPECT_EQ(doc->report().fiscalYearEnd, 12);
}

// ---------------------------------------------------------------------------------
// The last document

namespace {
// lstat reports a link's own mode, not its target's. The mask keeps the permission and special
// bits.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}
} // namespace

// "Last.tm1" is written by the automatic save at exit without asking: through a link only
// when the link leads to a cash flow; anything else standing there is renamed aside as it
// stands (a link as a link, a file with its mode) and a regular file takes its place.
TEST_F(BufTamselTest, TheLastDocumentIsWrittenOverOnlyWhereACashFlowWas) {
    // Content of the file outside the folder, which no case may change.
    const std::string passwd = "root:x:0:0:root:/root:/bin/bash\n";
    const fs::path last = dir() / "Last.tm1";
    const fs::path outside = dir() / "outside";
    const fs::path victim = outside / "passwd";
    const fs::path linkedDocument = outside / "shared.tm1";
    // The document saved in every case is a Tm1 cash flow.
    auto doc = freshDocument();
    doc->setFileKind(FileKind::Tm1);
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool setAside;           // what stood there is kept as Last.tm1.bad
        fs::path writtenThrough; // the file a link to a cash flow leads to
    };
    const Case cases[] = {
        {"nothing there", [] {}, false, {}},
        {"a cash flow", [&] { doc->saveToFile(last); }, false, {}},
        {"a link to a cash flow",
         [&] {
             // The linked document is a real cash flow with mode 0600, so a write through the link
             // must keep that mode.
             doc->saveToFile(linkedDocument);
             ::chmod(linkedDocument.c_str(), 0600);
             fs::create_symlink(linkedDocument, last);
         },
         false, linkedDocument},
        {"a link to another file", [&] { fs::create_symlink(victim, last); }, true, {}},
        {"a dangling link", [&] { fs::create_symlink(outside / "nothing.tm1", last); }, true, {}},
        {"a file of other content",
         [&] {
             // A file of other content with mode 0640, a mode the renamed copy must keep.
             writeAll(last, passwd);
             ::chmod(last.c_str(), 0640);
         },
         true, {}},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(last.c_str(), 0600), 0); }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with nothing at Last.tm1, no .bad copy, and a fresh outside folder
        // whose passwd file has mode 0640.
        fs::remove(last);
        fs::remove(dir() / "Last.tm1.bad");
        fs::remove_all(outside);
        fs::create_directories(outside);
        writeAll(victim, passwd);
        ::chmod(victim.c_str(), 0640);
        c.plant();
        // Type and mode of what was planted, read without following links; both are recorded so
        // the copy set aside can be compared with them. The mode is 0 when nothing was planted.
        const fs::file_type before = fs::symlink_status(last).type();
        const mode_t modeBefore = fs::exists(fs::symlink_status(last)) ? modeOf(last) : 0;

        // saveToOwnFile returns the path where the old entry was kept, or an empty path when
        // nothing had to be set aside.
        const fs::path keptAs = doc->saveToOwnFile(last);

        // In every case the outside file keeps its content and mode, and the dangling link's
        // target is never created.
        EXPECT_EQ(readAll(victim), passwd);
        EXPECT_EQ(modeOf(victim), 0640u);
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "nothing.tm1")));
        const fs::path written = c.writtenThrough.empty() ? last : c.writtenThrough;
        // Whatever was written, the target of a cash-flow link or Last.tm1 itself, must read back
        // as a document.
        EXPECT_TRUE(TXMLReadWrite::isDocument(readAll(written)));
        if (!c.writtenThrough.empty()) {
            // When written through, the link stays a link and its target keeps mode 0600.
            EXPECT_TRUE(fs::is_symlink(last));
            EXPECT_EQ(modeOf(c.writtenThrough), 0600u);
        } else {
            // In every other case Last.tm1 ends as a regular file, never a link or a FIFO.
            EXPECT_EQ(fs::symlink_status(last).type(), fs::file_type::regular);
        }
        if (c.setAside) {
            EXPECT_EQ(keptAs, dir() / "Last.tm1.bad");
            // The copy set aside keeps the type and mode of what stood there, so a link stays a
            // link and a FIFO stays a FIFO.
            EXPECT_EQ(fs::symlink_status(keptAs).type(), before);
            EXPECT_EQ(modeOf(keptAs), modeBefore);
        } else {
            EXPECT_TRUE(keptAs.empty()) << keptAs;
        }
    }
}
