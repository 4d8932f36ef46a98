// The document file: element order and encodings of the writer, the code mappings of
// both flavours, the reader's tolerance and its refusals, save-then-open identity,
// stable bytes and the atomic save. Expected texts come from the file layout (element
// tables, x 10000 amounts, 15-decimal rates, the ".rv5" frequency table) worked by hand.
#include "buf_tamsel.h"
#include "document_test_env.h"
#include "file_io.h"
#include "tamsel_file_codec.h"
#include "tamsel_file_read_write.h"
#include "xml_read_write.h"

#include <pugixml.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns a civil date into the day number that rows and report dates hold, so tests can give dates
// as year, month and day. For example, 1 January 2024 is 45292, as the report-range case checks in
// the file.
double day(int y, int m, int d) {
    return serialFromCivil(y, m, d);
}

// A row as the grid leaves it. An absent amount or a number of -1 is Unknown.
TBufferInputClass makeRow(EventType type, double date, std::optional<double> amount, int number = 1,
                          Frequency period = Frequency::Monthly,
                          Frequency compounding = Frequency::Monthly) {
    // Fills every field the writer reads, in the same form the grid leaves them. A row that is
    // saved and opened again can then be compared field by field with expectSameRow.
    TBufferInputClass r;
    r.eventType = type;
    // Payments get event index 1, rate changes 2 and every other type 0. The reader turns an index
    // outside this table, such as the -3 in the tolerance test, back into 0.
    r.eventIndex = type == EventType::Payment ? 1 : type == EventType::RateChange ? 2 : 0;
    r.date = date;
    // The scheduled date starts equal to the event date. The writer stores it as
    // EventScheduledDate, and the reader must return it unchanged.
    r.scheduledDate = date;
    r.dateText = TRowTextFormat().dateText(date);
    // An Unknown amount is held as 0 with the text "Unknown". A known amount is formatted with the
    // United States settings, the same settings the writer's file uses for its date texts.
    r.amount = amount.value_or(0);
    r.amountText = amount ? formatGeneralNumber(*amount, RegionalSettings::unitedStates())
                          : std::string("Unknown");
    // The count is narrowed to 16 bits, the width the row holds. That is why the reader refuses a
    // file value such as 70000 as out of range.
    r.number = static_cast<std::int16_t>(number);
    r.numberText = number < 0 ? std::string("Unknown") : std::to_string(number);
    // The flag is -1 when either the amount or the count is Unknown, and 0 otherwise. The reader
    // rebuilds it from an empty EventAmount or EventNumber element.
    r.valueUnknown = !amount || number < 0 ? -1 : 0;
    r.period = period;
    r.enteredCompounding = compounding;
    // The working compounding is never Exact/Simple. That choice survives only in
    // enteredCompounding, while the row itself computes with Monthly.
    r.compounding = compounding == Frequency::ExactSimple ? Frequency::Monthly : compounding;
    // -1 marks a row that is not a rate change. rateChangeRow overwrites it with the frequency's
    // code.
    r.rateChangeCompounding = -1;
    return r;
}

TBufferInputClass rateChangeRow(double date, std::optional<double> percent,
                                Frequency compounding = Frequency::Monthly) {
    // The frequency goes in as both period and compounding, so a rate change carries it in every
    // field the writer might read.
    TBufferInputClass r =
        makeRow(EventType::RateChange, date, percent, 1, compounding, compounding);
    // This holds the frequency's memory code. After an exchange-file round trip,
    // EveryFrequencyGoesThroughRv5AndBack expects the same code c back in this field.
    r.rateChangeCompounding = code(compounding);
    // Without a percent the row is Unknown in two flags: valueUnknown, set by makeRow, and
    // rateUnknown, set here. The writer turns this into an empty EventRate.
    if (!percent)
        r.rateUnknown = -1;
    return r;
}

// The 30-year mortgage: 200,000 on 1 Feb 2024 at 6.5 % monthly, 360 payments Unknown.
void fillMortgage(TbufTamsel& doc) {
    // 6.5 is a percent. The writer divides it by 100 and writes 15 decimals, "0.065000000000000".
    doc.setNominalRate(6.5);
    doc.setCompounding(Frequency::Monthly);
    doc.setEnteredCompounding(Frequency::Monthly);
    // Row 1 is the loan. Its 200000 is written as 2000000000 (x 10000), and it is the amount the
    // reader takes points and fees from.
    doc.addRow(makeRow(EventType::Loan, day(2024, 2, 1), 200000), false);
    // The payment amount is Unknown and the count is 360. The file therefore gets an empty
    // EventAmount and an EventPeriod, which is written only for a count above 1.
    doc.addRow(makeRow(EventType::Payment, day(2024, 3, 1), std::nullopt, 360), false);
}

// The saved file is Windows-1252, so its bytes are converted to UTF-8 before pugixml parses them.
// A failed parse is reported but still returns an empty document, so later lookups fail visibly.
pugi::xml_document parseUtf8(const std::string& bytes) {
    pugi::xml_document doc;
    const std::string utf8 = file_io::windows1252ToUtf8(bytes);
    EXPECT_TRUE(doc.load_buffer(utf8.data(), utf8.size()));
    return doc;
}

// Only element children are kept, in file order. The CR LF and tab indentation between elements
// are text nodes and drop out, so comparisons see the element sequence alone.
std::vector<std::string> childNames(pugi::xml_node n) {
    std::vector<std::string> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            out.emplace_back(c.name());
    return out;
}

// Everything the file holds of a row.
void expectSameRow(const TBufferInputClass& a, const TBufferInputClass& b) {
    // Compares each field the file carries. The date text and the working compounding are left out
    // of the comparison.
    EXPECT_EQ(a.eventType, b.eventType);
    EXPECT_EQ(a.eventIndex, b.eventIndex);
    EXPECT_DOUBLE_EQ(a.date, b.date);
    EXPECT_DOUBLE_EQ(a.scheduledDate, b.scheduledDate);
    EXPECT_DOUBLE_EQ(a.amount, b.amount);
    EXPECT_EQ(a.amountText, b.amountText);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.numberText, b.numberText);
    EXPECT_EQ(a.valueUnknown, b.valueUnknown);
    // EventPeriod is written only for counts above 1. For a single or Unknown count, the period
    // read back need not equal the one the row was built with.
    if (a.number > 1) {
        EXPECT_EQ(a.period, b.period);
    }
    EXPECT_EQ(a.enteredCompounding, b.enteredCompounding);
    EXPECT_EQ(a.rateChangeCompounding, b.rateChangeCompounding);
    EXPECT_EQ(a.seriesKind, b.seriesKind);
    // Series values are compared only when a series kind is set. value_or lets an empty optional
    // on the first row compare as a default series instead of throwing.
    if (a.seriesKind != 0) {
        ASSERT_TRUE(b.series.has_value());
        EXPECT_EQ(a.series.value_or(TSpecialSeriesClass{}), *b.series);
    }
}

} // namespace

// Each test works in the directory dir() from DocumentEnvTest. Documents come from newDocument, so
// every document starts from the same reset state and the same fixed clock.
class FileFormatTest : public DocumentEnvTest {
protected:
    std::unique_ptr<TbufTamsel> newDocument() {
        // The clock is pinned to 15 January 2024, so anything the document derives from today is
        // the same in every run.
        auto doc = std::make_unique<TbufTamsel>(nullptr);
        doc->setClock([] { return serialFromCivil(2024, 1, 15); });
        doc->reset();
        // Both report dates are set to that fixed day after reset, which gives them a known value
        // before any case changes them.
        doc->report().reportStartDate = doc->today();
        doc->report().reportEndDate = doc->today();
        return doc;
    }
    // Every file a test writes or reads lives in the test's own directory.
    fs::path path(const char* name) const { return dir() / name; }
    // Saves `doc` as `name` and opens it into a fresh document.
    std::unique_ptr<TbufTamsel> roundTrip(const TbufTamsel& doc, const char* name,
                                          std::vector<std::string>* errors = nullptr) {
        // Saves, then opens the file into a brand-new document through the same openFromFile a
        // user's open takes. Per-event errors go back to the caller when it asks for them;
        // otherwise the test requires there were none.
        doc.saveToFile(path(name));
        auto back = newDocument();
        const TbufTamsel::OpenResult r = back->openFromFile(path(name));
        if (errors != nullptr)
            *errors = r.eventErrors;
        else
            EXPECT_TRUE(r.eventErrors.empty());
        return back;
    }
    // Opens a file made of `bytes`.
    std::unique_ptr<TbufTamsel> openBytes(const std::string& bytes,
                                          TbufTamsel::OpenResult* result = nullptr) {
        // Every open of raw bytes goes through the one file in.tm1, overwritten each time. Several
        // tests read it back afterwards to show that opening left it untouched.
        writeAll(path("in.tm1"), bytes);
        auto doc = newDocument();
        const TbufTamsel::OpenResult r = doc->openFromFile(path("in.tm1"));
        if (result != nullptr)
            *result = r;
        return doc;
    }
    // Writes through the document's own save and returns the bytes exactly as they landed on disk.
    std::string savedBytes(const TbufTamsel& doc, const char* name = "out.tm1") {
        doc.saveToFile(path(name));
        return readAll(path(name));
    }
};

namespace {

// Replaces only the first occurrence. A missing pattern fails the test, so a case meant to damage
// a file cannot pass on unchanged bytes.
std::string replaceOnce(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

// Returns "<missing>" when the path matches nothing. No expectation uses that text, so the
// comparison that follows fails too and shows where.
std::string textAt(pugi::xml_node root, const char* xpath) {
    const pugi::xpath_node n = root.select_node(xpath);
    EXPECT_TRUE(n) << xpath;
    return n ? n.node().text().get() : std::string("<missing>");
}

// Used where an element must be absent, which textAt cannot check without recording a failure.
bool exists(pugi::xml_node root, const char* xpath) {
    return static_cast<bool>(root.select_node(xpath));
}

} // namespace

// ---------------------------------------------------------------------------------
// Writer: order and encodings

TEST_F(FileFormatTest, Tm1ElementsComeInTheirOrder) {
    // The writer's order is fixed: the header values with APRDisclosure last among them, then
    // EventNames, then ReportOptions, then one Event per row, then PointsAndFees.
    auto doc = newDocument();
    fillMortgage(*doc);
    const pugi::xml_document file = parseUtf8(savedBytes(*doc));
    const pugi::xml_node root = file.document_element();
    EXPECT_STREQ(root.name(), "TamselCfm");
    const std::vector<std::string> header = {"TamselVersion",
                                             "LocaleID",
                                             "DateFormat",
                                             "DateSeparator",
                                             "DecimalPlaces",
                                             "CFMLabel",
                                             "ComputeMethod",
                                             "YearLength",
                                             "CanadianBasis",
                                             "CanadianOddDays",
                                             "LongInterestPmtMthd",
                                             "ShortInterestPmtMthd",
                                             "RoundingOption",
                                             "Compounding",
                                             "PmtFrequency",
                                             "NominalAnnualRate",
                                             "DefaultCompoundPeriod",
                                             "DefaultEventType",
                                             "WholeDollarOnly",
                                             "DefaultSecondEventDateSameAsFirst",
                                             "APRDisclosure",
                                             "EventNames",
                                             "ReportOptions",
                                             "Event",
                                             "Event",
                                             "PointsAndFees"};
    // The whole list is compared, so any element that is added, dropped or moved fails the test.
    EXPECT_EQ(childNames(root), header);
    EXPECT_EQ(childNames(root.child("EventNames")),
              (std::vector<std::string>{
                  "IncludeStandardRavlenEvent", "IncludeUserLoanAndPaymentEvents",
                  "IncludeUserDepositAndWithdrawalEvents", "UserLoanName1", "UserDepositName1",
                  "UserWithdrawalName1", "UserDepositName2", "UserWithdrawalName2",
                  "UserDepositName3", "UserWithdrawalName3", "UserPaymentName1", "UserLoanName2",
                  "UserPaymentName2", "UserLoanName3", "UserPaymentName3"}));
    std::vector<std::string> report = {"CombineUserColumns",
                                       "TotalsOnly",
                                       "IncludeCompoundPeriod",
                                       "IncludePageBreakBeforeAmortization",
                                       "IncludeLabel",
                                       "IncludeDate",
                                       "IncludeTime",
                                       "IncludeQuarterlyTotals",
                                       "IncludeAnnualTotals",
                                       "IncludeGrandTotals",
                                       "IncludeAPRInformation",
                                       "IncludeNominalRate",
                                       "IncludeEffectiveRate",
                                       "IncludePeriodicRate",
                                       "IncludeDailyRate",
                                       "IncludeRateChanges",
                                       "RoundingMessageLocation",
                                       "CashFlowDataLocation",
                                       "FiscalYearEndMonth",
                                       "ReportRange",
                                       "ReportRangeFromDate",
                                       "ReportRangeToDate",
                                       "TopMargin",
                                       "BottomMargin",
                                       "LeftMargin",
                                       "RightMargin",
                                       "AmortizationHeader",
                                       "ShowHeader",
                                       "HeaderAlignment",
                                       "AmortizationFooter",
                                       "ShowFooter",
                                       "FooterAlignment",
                                       "HeaderTemplateA",
                                       "HeaderTemplateAAlignment",
                                       "HeaderTemplateB",
                                       "HeaderTemplateBAlignment",
                                       "FooterTemplateA",
                                       "FooterTemplateAAlignment",
                                       "FooterTemplateB",
                                       "FooterTemplateBAlignment"};
    // The ten AmortizationFont elements, one per report font, close ReportOptions after all its
    // single-valued options.
    report.insert(report.end(), 10, "AmortizationFont");
    EXPECT_EQ(childNames(root.child("ReportOptions")), report);
    EXPECT_EQ(childNames(root.child("ReportOptions").child("AmortizationFont")),
              (std::vector<std::string>{"FontType", "FontHeight", "FontWeight", "Italic",
                                        "Underline", "StrikeOut", "CharacterSet", "OutPrecision",
                                        "FontName", "PointSizeTimes10", "FontColor"}));
    EXPECT_EQ(childNames(root.child("APRDisclosure")),
              (std::vector<std::string>{"ACFirstName",
                                        "ACMidName",
                                        "ACLastName",
                                        "ACBusiness",
                                        "ACAddress1",
                                        "ACAddress2",
                                        "ACCity",
                                        "ACState",
                                        "ACZip",
                                        "ACCountry",
                                        "ACPhone1",
                                        "ACPhone2",
                                        "ACExt",
                                        "CRCreditor",
                                        "CRLoanOfficer",
                                        "CRAddress1",
                                        "CRAddress2",
                                        "CRCity",
                                        "CRState",
                                        "CRZip",
                                        "CRCountry",
                                        "CRPhone1",
                                        "CRPhone2",
                                        "CRExt",
                                        "Itemization",
                                        "Insurance",
                                        "InsuranceType",
                                        "SecurityGoodsPurchased",
                                        "Security",
                                        "Security2",
                                        "FillingFees",
                                        "LateCharge",
                                        "NonFillingInsurance",
                                        "PrepaymentPenalty",
                                        "PrepaymentRefund"}));
    // The loan has a count of 1, so it has no EventPeriod. EventCmpFreq and EventScheduledDate
    // follow EventNumber directly.
    const pugi::xml_node loan = root.child("Event");
    EXPECT_EQ(childNames(loan),
              (std::vector<std::string>{"EventType", "EventIndex", "EventDate", "EventAmount",
                                        "EventNumber", "EventCmpFreq", "EventScheduledDate"}));
    // The 360-payment row gains EventPeriod, placed between EventNumber and EventCmpFreq.
    EXPECT_EQ(childNames(loan.next_sibling("Event")),
              (std::vector<std::string>{"EventType", "EventIndex", "EventDate", "EventAmount",
                                        "EventNumber", "EventPeriod", "EventCmpFreq",
                                        "EventScheduledDate"}));
    // PointsAndFees is present because row 1 is a loan. With a deposit first it is left out, as an
    // edge case shows.
    EXPECT_EQ(childNames(root.child("PointsAndFees")),
              (std::vector<std::string>{"PointsPaidOnLoan", "PrePaidInterestDays", "OtherCharges",
                                        "WithOrigination", "WithFirst"}));
}

TEST_F(FileFormatTest, Rv5LeavesOutWhatItCannotHold) {
    // Compared with the program's own list, the exchange flavour drops LongInterestPmtMthd,
    // ShortInterestPmtMthd, PmtFrequency and the whole APRDisclosure, and renames the root and
    // version elements.
    auto doc = newDocument();
    fillMortgage(*doc);
    doc->setFileKind(FileKind::Rv5);
    const pugi::xml_document file = parseUtf8(savedBytes(*doc, "out.rv5"));
    const pugi::xml_node root = file.document_element();
    EXPECT_STREQ(root.name(), "RavlenCfm");
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"RavlenVersion",
                                                          "LocaleID",
                                                          "DateFormat",
                                                          "DateSeparator",
                                                          "DecimalPlaces",
                                                          "CFMLabel",
                                                          "ComputeMethod",
                                                          "YearLength",
                                                          "CanadianBasis",
                                                          "CanadianOddDays",
                                                          "RoundingOption",
                                                          "Compounding",
                                                          "NominalAnnualRate",
                                                          "DefaultCompoundPeriod",
                                                          "DefaultEventType",
                                                          "WholeDollarOnly",
                                                          "DefaultSecondEventDateSameAsFirst",
                                                          "EventNames",
                                                          "ReportOptions",
                                                          "Event",
                                                          "Event",
                                                          "PointsAndFees"}));
    // The exchange flavour writes its own version text, not the "1.00.1" of the program's flavour.
    EXPECT_EQ(textAt(root, "RavlenVersion"), "5.05.1");
}

TEST_F(FileFormatTest, HeaderAndEventValuesAreEncodedAsStored) {
    // 200,000 x 10000 = 2000000000; 6.5 % / 100 with 15 decimals; dates M/d/yyyy.
    auto doc = newDocument();
    fillMortgage(*doc);
    // The label has leading blanks plus trailing blanks and line ends. The parsed element holds
    // "Mortgage\nsecond line", so none of those survive, and the inner line end reads back as a
    // single LF.
    doc->setLabelText("  Mortgage\r\nsecond line \r\n\r\n");
    const pugi::xml_document file = parseUtf8(savedBytes(*doc));
    const pugi::xml_node root = file.document_element();
    // Several defaults are checked here: Monthly is written as 6, Loan and Payment types as 8 and
    // 9, year-length setting 0 as "360", and fiscal year end December as "11", the month less one.
    // Amounts are x 10000, and an Unknown amount is an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"TamselVersion", "1.00.1"},
        {"LocaleID", "1024"},
        {"DateFormat", "0"},
        {"DateSeparator", "/"},
        {"DecimalPlaces", "2"},
        {"CFMLabel", "Mortgage\nsecond line"},
        {"ComputeMethod", "0"},
        {"YearLength", "360"},
        {"CanadianBasis", "0"},
        {"CanadianOddDays", "1"},
        {"LongInterestPmtMthd", "3"},
        {"ShortInterestPmtMthd", "2"},
        {"RoundingOption", "0"},
        {"Compounding", "6"},
        {"PmtFrequency", "6"},
        {"NominalAnnualRate", "0.065000000000000"},
        {"DefaultCompoundPeriod", "6"},
        {"DefaultEventType", "8"},
        {"WholeDollarOnly", "0"},
        {"DefaultSecondEventDateSameAsFirst", "False"},
        {"APRDisclosure/Itemization", "0"},
        {"APRDisclosure/InsuranceType", "0"},
        {"APRDisclosure/SecurityGoodsPurchased", "True"},
        {"APRDisclosure/FillingFees", "0"},
        {"EventNames/IncludeStandardRavlenEvent", "1"},
        {"EventNames/IncludeUserLoanAndPaymentEvents", "0"},
        {"ReportOptions/IncludeAnnualTotals", "1"},
        {"ReportOptions/CashFlowDataLocation", "1"},
        {"ReportOptions/FiscalYearEndMonth", "11"},
        {"ReportOptions/ReportRangeFromDate", "0"},
        {"ReportOptions/TopMargin", "0.5"},
        {"ReportOptions/AmortizationFont[1]/FontType", "0"},
        {"ReportOptions/AmortizationFont[10]/FontType", "9"},
        {"ReportOptions/AmortizationFont[1]/FontHeight", "-13"},
        {"ReportOptions/AmortizationFont[1]/FontWeight", "400"},
        {"ReportOptions/AmortizationFont[1]/OutPrecision", "96"},
        {"ReportOptions/AmortizationFont[1]/FontName", "Arial"},
        {"ReportOptions/AmortizationFont[1]/PointSizeTimes10", "100"},
        {"ReportOptions/AmortizationFont[1]/FontColor", "0"},
        {"Event[1]/EventType", "8"},
        {"Event[1]/EventIndex", "0"},
        {"Event[1]/EventDate", "2/1/2024"},
        {"Event[1]/EventAmount", "2000000000"},
        {"Event[1]/EventNumber", "1"},
        {"Event[1]/EventCmpFreq", "6"},
        {"Event[1]/EventScheduledDate", "2/1/2024"},
        {"Event[2]/EventType", "9"},
        {"Event[2]/EventDate", "3/1/2024"},
        {"Event[2]/EventAmount", ""},
        {"Event[2]/EventNumber", "360"},
        {"Event[2]/EventPeriod", "6"},
        {"PointsAndFees/PointsPaidOnLoan", "0.000000000000000"},
        {"PointsAndFees/OtherCharges", "0"},
    };
    // The trace names the failing path, because all the checks share one expectation line.
    for (const auto& [xpath, expected] : cases) {
        SCOPED_TRACE(xpath);
        EXPECT_EQ(textAt(root, xpath), expected);
    }
}

TEST_F(FileFormatTest, FileIsWindows1252WithCrLfAndTabs) {
    auto doc = newDocument();
    fillMortgage(*doc);
    // é and € are in the code page (0xE9, 0x80); 中 is not and becomes a reference.
    doc->setLabelText("Caf\xC3\xA9 \xE2\x82\xAC 5 \xE4\xB8\xAD & <b>");
    const std::string bytes = savedBytes(*doc);
    // The file opens with the declaration, CR LF, the root element, and children indented by one
    // tab per nesting level.
    const std::string head = std::string(kFileDeclaration) +
                             "\r\n<TamselCfm>\r\n\t<TamselVersion>1.00.1</TamselVersion>\r\n";
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // Every LF must follow a CR. The ASSERT stops at the first bare LF so one fault does not flood
    // the output.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
    }
    // é and € each become a single code-page byte. The character outside the code page becomes a
    // decimal reference, and &, < and > are escaped as entities.
    EXPECT_NE(bytes.find("\t<CFMLabel>Caf\xE9 \x80 5 &#20013; &amp; &lt;b&gt;</CFMLabel>\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\n\t<Event>\r\n\t\t<EventType>8</EventType>\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n\t\t<AmortizationFont>\r\n\t\t\t<FontType>0</FontType>\r\n"),
              std::string::npos);
    EXPECT_TRUE(bytes.ends_with("</TamselCfm>\r\n"));

    // Opening the saved file must give back exactly the same UTF-8 label, including the character
    // that was stored as a reference.
    auto back = newDocument();
    back->openFromFile(path("out.tm1"));
    EXPECT_EQ(back->labelText(), doc->labelText());
}

// ---------------------------------------------------------------------------------
// Edge cases, each written and read back

TEST_F(FileFormatTest, EdgeCasesWrittenAndReadBack) {
    // Each case builds a document and checks the saved file's text. It then saves and opens again
    // through roundTrip and checks the reopened document.
    struct Case {
        const char* what;
        std::function<void(TbufTamsel&)> build;
        std::function<void(pugi::xml_node)> checkFile;
        std::function<void(const TbufTamsel&)> checkBack;
    };
    // Two dates shared by the cases: the loan date and a later event date one month on.
    const double d1 = day(2024, 2, 1);
    const double d2 = day(2024, 3, 1);
    const Case cases[] = {
        {"an Unknown amount on row 2 is an empty element",
         [](TbufTamsel& doc) { fillMortgage(doc); },
         [](pugi::xml_node r) {
             // An Unknown amount is an element with no text, not a missing element. Reading it
             // back gives amount 0, the text "Unknown" and valueUnknown -1, while the loan row
             // stays known.
             EXPECT_EQ(textAt(r, "Event[2]/EventAmount"), "");
             EXPECT_TRUE(exists(r, "Event[2]/EventAmount"));
         },
         [](const TbufTamsel& doc) {
             EXPECT_EQ(doc.row(2)->amount, 0);
             EXPECT_EQ(doc.row(2)->amountText, "Unknown");
             EXPECT_EQ(doc.row(2)->valueUnknown, -1);
             EXPECT_EQ(doc.row(1)->valueUnknown, 0);
         }},
        {"an Unknown rate is the text Unknown",
         [](TbufTamsel& doc) {
             fillMortgage(doc);
             // Row 2 gets a known amount so that the rate is the only Unknown. The payment must
             // then keep 1264.14 through the round trip.
             doc.row(2)->amountText = "1264.14";
             doc.row(2)->amount = 1264.14;
             doc.row(2)->valueUnknown = 0;
             doc.setRateUnknown(true);
         },
         [](pugi::xml_node r) { EXPECT_EQ(textAt(r, "NominalAnnualRate"), "Unknown"); },
         [](const TbufTamsel& doc) {
             EXPECT_TRUE(doc.rateUnknown());
             EXPECT_EQ(doc.row(2)->amountText, "1264.14");
             EXPECT_EQ(doc.row(2)->amount, 1264.14);
         }},
        {"a rate change of 7.5 % is 0 with its rate as a fraction",
         [=](TbufTamsel& doc) {
             // The document rate is 6 %. The rate change sets 7.5 % with Quarterly compounding
             // from 1 March, between the loan and the payments.
             doc.setNominalRate(6);
             doc.addRow(makeRow(EventType::Loan, d1, 10000), false);
             doc.addRow(rateChangeRow(d2, 7.5, Frequency::Quarterly), false);
             doc.addRow(makeRow(EventType::Payment, d2, 500, 24), false);
         },
         [](pugi::xml_node r) {
             // A rate change is written as type 4 with amount 0, count 1 and no period. Its rate
             // goes in EventRate as a fraction, 7.5 / 100 = 0.075, and its compounding goes in
             // EventRateCompounding, 8 for Quarterly.
             EXPECT_EQ(textAt(r, "Event[2]/EventType"), "4");
             EXPECT_EQ(textAt(r, "Event[2]/EventAmount"), "0");
             EXPECT_EQ(textAt(r, "Event[2]/EventNumber"), "1");
             EXPECT_FALSE(exists(r, "Event[2]/EventPeriod"));
             EXPECT_EQ(textAt(r, "Event[2]/EventRateCompounding"), "8");
             EXPECT_EQ(textAt(r, "Event[2]/EventRate"), "0.075");
         },
         [](const TbufTamsel& doc) {
             // On reading, the percent is restored into the amount field as 7.5. Both the
             // compounding code 8 and the entered Quarterly come back.
             EXPECT_EQ(doc.row(2)->amount, 7.5);
             EXPECT_EQ(doc.row(2)->amountText, "7.5"); // percent, not the stored fraction
             EXPECT_EQ(doc.row(2)->rateChangeCompounding, 8);
             EXPECT_EQ(doc.row(2)->enteredCompounding, Frequency::Quarterly);
         }},
        {"an Unknown rate change rate is an empty EventRate",
         [=](TbufTamsel& doc) {
             // Uses the default document rate; only the rate change itself is Unknown.
             doc.addRow(makeRow(EventType::Loan, d1, 10000), false);
             doc.addRow(rateChangeRow(d2, std::nullopt), false);
             doc.addRow(makeRow(EventType::Payment, d2, 500, 24), false);
         },
         [](pugi::xml_node r) { EXPECT_EQ(textAt(r, "Event[2]/EventRate"), ""); },
         [](const TbufTamsel& doc) {
             // An empty EventRate marks the row Unknown in all three places: amount text,
             // valueUnknown and rateUnknown.
             EXPECT_EQ(doc.row(2)->amountText, "Unknown");
             EXPECT_EQ(doc.row(2)->valueUnknown, -1);
             EXPECT_EQ(doc.row(2)->rateUnknown, -1);
         }},
        {"number 1 has no EventPeriod; an Unknown number is empty with none",
         [=](TbufTamsel& doc) {
             // Row 2 has an Unknown count (-1) and a Weekly period. The period is not written,
             // because EventPeriod appears only for a known count above 1, so the Unknown count is
             // an empty EventNumber.
             doc.addRow(makeRow(EventType::Deposit, d1, 1000), false);
             doc.addRow(makeRow(EventType::Deposit, d2, 100, -1, Frequency::Weekly), false);
         },
         [](pugi::xml_node r) {
             EXPECT_FALSE(exists(r, "Event[1]/EventPeriod"));
             EXPECT_EQ(textAt(r, "Event[2]/EventNumber"), "");
             EXPECT_FALSE(exists(r, "Event[2]/EventPeriod"));
         },
         [](const TbufTamsel& doc) {
             // The Unknown count comes back as -1 with the text "Unknown", and the row's
             // valueUnknown is set.
             EXPECT_EQ(doc.row(2)->number, -1);
             EXPECT_EQ(doc.row(2)->numberText, "Unknown");
             EXPECT_EQ(doc.row(2)->valueUnknown, -1);
         }},
        {"a first row that is a deposit writes no points and fees",
         [=](TbufTamsel& doc) {
             // Points, prepaid days and other charges are all set. With a deposit as row 1 none of
             // them is written, and the reopened document has each at 0.
             doc.setPointsPercent(2);
             doc.setPrepaidDays(5);
             doc.setOtherCharges(100);
             doc.addRow(makeRow(EventType::Deposit, d1, 1000), false);
         },
         [](pugi::xml_node r) { EXPECT_FALSE(exists(r, "PointsAndFees")); },
         [](const TbufTamsel& doc) {
             EXPECT_EQ(doc.pointsPercent(), 0);
             EXPECT_EQ(doc.prepaidDays(), 0);
             EXPECT_EQ(doc.otherCharges(), 0);
         }},
        {"points and fees of a loan, with both flags",
         [=](TbufTamsel& doc) {
             // UserLoan3 as row 1 counts as a loan for points and fees. The origination flag is
             // set and the first-payment flag is not.
             doc.setPointsPercent(1.5);
             doc.setPrepaidDays(10);
             doc.setOtherCharges(250.75);
             doc.setWithOrigination(true);
             doc.addRow(makeRow(EventType::UserLoan3, d1, 200000), false);
         },
         [](pugi::xml_node r) {
             // 1.5 % is written as 0.015 with 15 decimals, 250.75 x 10000 = 2507500, and the two
             // flags as "1" and "0".
             EXPECT_EQ(textAt(r, "PointsAndFees/PointsPaidOnLoan"), "0.015000000000000");
             EXPECT_EQ(textAt(r, "PointsAndFees/PrePaidInterestDays"), "10");
             EXPECT_EQ(textAt(r, "PointsAndFees/OtherCharges"), "2507500");
             EXPECT_EQ(textAt(r, "PointsAndFees/WithOrigination"), "1");
             EXPECT_EQ(textAt(r, "PointsAndFees/WithFirst"), "0");
         },
         [](const TbufTamsel& doc) {
             EXPECT_EQ(doc.pointsPercent(), 1.5);
             EXPECT_EQ(doc.prepaidDays(), 10);
             EXPECT_EQ(doc.otherCharges(), 250.75);
             EXPECT_TRUE(doc.withOrigination());
             EXPECT_FALSE(doc.withFirst());
             // The reader takes the first loan amount from row 1 (200000), and points as 1.5 % of
             // it: 200000 x 0.015 = 3000.
             EXPECT_EQ(doc.firstLoanAmount(), 200000);
             EXPECT_DOUBLE_EQ(static_cast<double>(doc.pointsAmount()), 3000); // 1.5 % of it
         }},
        {"Rule of 78 is stored as 1; fiscal year end December as 11",
         [=](TbufTamsel& doc) {
             // Sets a non-default compute method and a December fiscal year end.
             doc.setComputeMethod(ComputeMethod::Rule78);
             doc.report().fiscalYearEnd = 12;
             doc.addRow(makeRow(EventType::Loan, d1, 1000), false);
         },
         [](pugi::xml_node r) {
             // The compute method Rule of 78 is written as "1". The fiscal month is stored less
             // one, 12 as "11", and reading adds one back.
             EXPECT_EQ(textAt(r, "ComputeMethod"), "1");
             EXPECT_EQ(textAt(r, "ReportOptions/FiscalYearEndMonth"), "11");
         },
         [](const TbufTamsel& doc) {
             EXPECT_EQ(doc.computeMethod(), ComputeMethod::Rule78);
             EXPECT_EQ(doc.report().fiscalYearEnd, 12);
         }},
        {"U.S. Rule is 2, Canadian 3 with an annual basis as \"1\", a 365-day year",
         [=](TbufTamsel& doc) {
             // Year-length setting 2 is written as 365 days, against "360" for the default 0.
             doc.setComputeMethod(ComputeMethod::USRule);
             doc.setYearLength(2);
             doc.setCanadianBasis(Frequency::Annually);
             doc.setCanadianOddDays(CanadianOddDays::Simple);
         },
         [](pugi::xml_node r) {
             // U.S. Rule is "2", Annually as the Canadian basis is "1", and Simple odd days is
             // "0". The defaults write "0" for CanadianBasis and "1" for CanadianOddDays.
             EXPECT_EQ(textAt(r, "ComputeMethod"), "2");
             EXPECT_EQ(textAt(r, "YearLength"), "365");
             EXPECT_EQ(textAt(r, "CanadianBasis"), "1");
             EXPECT_EQ(textAt(r, "CanadianOddDays"), "0");
         },
         [](const TbufTamsel& doc) {
             EXPECT_EQ(doc.computeMethod(), ComputeMethod::USRule);
             EXPECT_EQ(doc.yearLength(), 2);
             EXPECT_EQ(doc.canadianBasis(), Frequency::Annually);
             EXPECT_EQ(doc.canadianOddDays(), CanadianOddDays::Simple);
         }},
        {"alignments centre and right are stored swapped",
         [](TbufTamsel& doc) {
             // In memory, 1 is right and 2 is centre. The file has them the other way round, so
             // the writer swaps them and the reader swaps them back.
             doc.report().headerAlignment = 2; // centre
             doc.report().footerAlignment = 1; // right
             doc.report().headerAlignmentB = 1;
             doc.report().cashFlowPosition = 2; // none
         },
         [](pugi::xml_node r) {
             // An alignment left at 0 is written as "0"; only 1 and 2 trade places. A cash-flow
             // position of 2 is written as "0".
             EXPECT_EQ(textAt(r, "ReportOptions/HeaderAlignment"), "1");
             EXPECT_EQ(textAt(r, "ReportOptions/FooterAlignment"), "2");
             EXPECT_EQ(textAt(r, "ReportOptions/HeaderTemplateBAlignment"), "2");
             EXPECT_EQ(textAt(r, "ReportOptions/FooterTemplateAAlignment"), "0");
             EXPECT_EQ(textAt(r, "ReportOptions/CashFlowDataLocation"), "0");
         },
         [](const TbufTamsel& doc) {
             EXPECT_EQ(doc.report().headerAlignment, 2);
             EXPECT_EQ(doc.report().footerAlignment, 1);
             EXPECT_EQ(doc.report().headerAlignmentB, 1);
             EXPECT_EQ(doc.report().cashFlowPosition, 2);
         }},
        {"a report range is stored as day numbers",
         [](TbufTamsel& doc) {
             // 2024 is a leap year, so 31 December is 365 days after 1 January: 45292 + 365 =
             // 45657.
             doc.report().reportRange = true;
             doc.report().reportStartDate = day(2024, 1, 1); // 45292 days after 30 Dec 1899
             doc.report().reportEndDate = day(2024, 12, 31);
         },
         [](pugi::xml_node r) {
             // Both range ends are written as bare whole day numbers, not as date texts.
             EXPECT_EQ(textAt(r, "ReportOptions/ReportRangeFromDate"), "45292");
             EXPECT_EQ(textAt(r, "ReportOptions/ReportRangeToDate"), "45657");
         },
         [](const TbufTamsel& doc) {
             EXPECT_EQ(doc.report().reportStartDate, day(2024, 1, 1));
             EXPECT_EQ(doc.report().reportEndDate, day(2024, 12, 31));
         }},
        {"ten fonts come back, each in its place",
         [](TbufTamsel& doc) {
             // Every font gets a distinct name, size and colour, so a font read back into the
             // wrong slot is caught.
             for (int t = 0; t < kReportFontCount; ++t) {
                 TReportFont& f = doc.report().fonts[static_cast<std::size_t>(t)];
                 f.name = "Face " + std::to_string(t);
                 f.setSize(8 + t);
                 f.bold = t % 2 == 0;
                 f.italic = t % 3 == 0;
                 f.underline = t == 4;
                 f.strikeOut = t == 9;
                 f.charset = t;
                 f.color = 0x010203 * t;
             }
         },
         [](pugi::xml_node r) {
             // XPath counts from 1, so AmortizationFont[5] is font t = 4. Its size of 8 + 4 = 12
             // points gives PointSizeTimes10 "120" and FontHeight "-16", and an even t makes it
             // bold, weight 700 instead of the default 400.
             EXPECT_EQ(textAt(r, "ReportOptions/AmortizationFont[5]/PointSizeTimes10"), "120");
             EXPECT_EQ(textAt(r, "ReportOptions/AmortizationFont[5]/FontHeight"), "-16");
             EXPECT_EQ(textAt(r, "ReportOptions/AmortizationFont[5]/FontWeight"), "700");
         },
         [](const TbufTamsel& doc) {
             for (int t = 0; t < kReportFontCount; ++t) {
                 SCOPED_TRACE(t);
                 const TReportFont& f = doc.report().fonts[static_cast<std::size_t>(t)];
                 EXPECT_EQ(f.name, "Face " + std::to_string(t));
                 EXPECT_EQ(f.size, 8 + t);
                 EXPECT_EQ(f.bold, t % 2 == 0);
                 EXPECT_EQ(f.italic, t % 3 == 0);
                 EXPECT_EQ(f.underline, t == 4);
                 EXPECT_EQ(f.strikeOut, t == 9);
                 EXPECT_EQ(f.charset, t);
                 EXPECT_EQ(f.color, 0x010203 * t);
             }
         }},
    };
    // Every case starts from a fresh document, so settings from one case cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = newDocument();
        c.build(*doc);
        const pugi::xml_document file = parseUtf8(savedBytes(*doc));
        c.checkFile(file.document_element());
        // roundTrip saves a second time to case.tm1 and opens that copy, so the checked file and
        // the reopened one come from separate saves.
        auto back = roundTrip(*doc, "case.tm1");
        c.checkBack(*back);
    }
}

TEST_F(FileFormatTest, SpecialSeriesOfEveryKindComeBack) {
    // Amounts x 10000 and percent / 100 with 15 decimals, as in the header.
    struct Case {
        SpecialSeries kind;
        const char* element;
        TSpecialSeriesClass series;
        std::vector<std::pair<const char*, const char*>> texts;
    };
    // Each series type sets only the fields it uses; the rest keep their defaults.
    TSpecialSeriesClass existing;
    existing.existingNoteBalance = 12345.67;
    existing.existingNoteRate = 8.25;
    TSpecialSeriesClass amountStep;
    amountStep.amountStep = 25.5;
    amountStep.amountStepCount = 12;
    TSpecialSeriesClass percentStep;
    percentStep.percentStep = 3;
    percentStep.percentStepCount = 12;
    TSpecialSeriesClass skip;
    skip.skipPayCount = 9;
    skip.skipCount = 3;
    skip.skipAmount = 10;
    TSpecialSeriesClass monthly;
    // Index 0 is January, so indices 5 and 6 are June and July, as SSMonthlySkipJune and
    // SSMonthlySkipJuly show in the file.
    monthly.skipMonths[5] = 1;
    monthly.skipMonths[6] = 1;
    monthly.monthlySkipAmount = 0.5;
    // Each kind writes one element named for it under EventSpecialSeries. Amounts are x 10000
    // (12345.67 as 123456700, 25.5 as 255000, 10 as 100000, 0.5 as 5000), and percents are / 100
    // with 15 decimals (8.25 as 0.0825, 3 as 0.03).
    const Case cases[] = {
        {SpecialSeries::InterestOnly, "SSInterestOnly", {}, {}},
        {SpecialSeries::FixedPrincipal, "SSFixedPrincipal", {}, {}},
        {SpecialSeries::ExistingFixed,
         "SSExistingFixed",
         existing,
         {{"SSExistingFixedNoteBalance", "123456700"},
          {"SSExistingFixedRateForNote", "0.082500000000000"}}},
        {SpecialSeries::PrincipalFirst, "SSPrincipalFirst", {}, {}},
        {SpecialSeries::AmountStep,
         "SSAmountStep",
         amountStep,
         {{"SSAmountStepChangePerLevel", "255000"}, {"SSAmountStepNumBeforeChange", "12"}}},
        {SpecialSeries::PercentStep,
         "SSPercentStep",
         percentStep,
         {{"SSPercentStepChangePerLevel", "0.030000000000000"},
          {"SSPercentStepNumBeforeChange", "12"}}},
        {SpecialSeries::SkipSeries,
         "SSSkipPayment",
         skip,
         {{"SSSkipPaymentNumToMake", "9"},
          {"SSSkipPaymentNumToSkip", "3"},
          {"SSSkipPaymentAmountDuringSkip", "100000"}}},
        {SpecialSeries::MonthlySkip,
         "SSMonthlySkip",
         monthly,
         {{"SSMonthlySkipJanuary", "0"},
          {"SSMonthlySkipJune", "1"},
          {"SSMonthlySkipJuly", "1"},
          {"SSMonthlySkipAmountDuringSkip", "5000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        auto doc = newDocument();
        // The series goes on row 2, a 24-payment row. Both the numeric kind and the enum are set,
        // so the writer and expectSameRow see the same kind.
        doc->addRow(makeRow(EventType::Loan, day(2024, 1, 1), 10000), false);
        TBufferInputClass r = makeRow(EventType::Payment, day(2024, 2, 1), 500, 24);
        r.seriesKind = code(c.kind);
        r.specialSeries = c.kind;
        r.series = c.series;
        doc->addRow(r, false);
        const pugi::xml_document file = parseUtf8(savedBytes(*doc));
        const pugi::xml_node ss =
            file.document_element().select_node("Event[2]/EventSpecialSeries").node();
        ASSERT_TRUE(ss);
        // Exactly one child is allowed, so a writer that added another kind's element would fail.
        EXPECT_EQ(childNames(ss), std::vector<std::string>{c.element});
        for (const auto& [name, text] : c.texts)
            EXPECT_EQ(std::string(ss.child(c.element).child(name).text().get()), text) << name;
        auto back = roundTrip(*doc, "series.tm1");
        // Besides the full row comparison, the loan on row 1 must come back without a series, so a
        // series does not spread to other rows.
        expectSameRow(*doc->row(2), *back->row(2));
        EXPECT_EQ(back->row(2)->specialSeries, c.kind);
        EXPECT_EQ(back->row(1)->seriesKind, 0);
    }
}

TEST_F(FileFormatTest, EveryFrequencyGoesThroughRv5AndBack) {
    // The exchange flavour's numbers, memory code 0 to 12.
    const int rv5[13] = {0, 2, 3, 4, 5, 10, 6, 7, 8, 9, 11, 12, 1};
    // For each of the 13 memory codes, the same frequency is set in the header compounding, the
    // loan's compounding, the rate change and the payment period. All four places must then show
    // one expected number.
    for (int c = 0; c <= 12; ++c) {
        SCOPED_TRACE(c);
        const Frequency f = frequencyFromCode(c);
        auto doc = newDocument();
        doc->setFileKind(FileKind::Rv5);
        doc->setCompounding(f);
        doc->setEnteredCompounding(f);
        doc->addRow(makeRow(EventType::Loan, day(2024, 1, 1), 10000, 1, Frequency::Monthly, f),
                    false);
        doc->addRow(rateChangeRow(day(2024, 2, 1), 5, f), false);
        // A count of 3 makes the writer emit EventPeriod, which the check on Event[3] needs.
        doc->addRow(makeRow(EventType::Payment, day(2024, 2, 1), 100, 3, f, f), false);
        const pugi::xml_document file = parseUtf8(savedBytes(*doc, "f.rv5"));
        const pugi::xml_node root = file.document_element();
        const std::string expected = std::to_string(rv5[c]);
        EXPECT_EQ(textAt(root, "Compounding"), expected);
        EXPECT_EQ(textAt(root, "Event[1]/EventCmpFreq"), expected);
        EXPECT_EQ(textAt(root, "Event[2]/EventRateCompounding"), expected);
        EXPECT_EQ(textAt(root, "Event[3]/EventPeriod"), expected);

        // The file kind stays Rv5, and the frequency comes back in every place. The rate change
        // keeps its memory code c, not the exchange number.
        auto back = roundTrip(*doc, "f.rv5");
        EXPECT_EQ(back->fileKind(), FileKind::Rv5);
        EXPECT_EQ(back->compounding(), f);
        EXPECT_EQ(back->row(1)->enteredCompounding, f);
        EXPECT_EQ(back->row(2)->rateChangeCompounding, c);
        EXPECT_EQ(back->row(3)->period, f);
        EXPECT_EQ(back->row(3)->enteredCompounding, f);
    }
}

TEST_F(FileFormatTest, Rv5ForcesTheInterestMethodsAndRounding) {
    // Quarterly compounding and Balloon rounding are saved as an exchange file, where Balloon is
    // written as RoundingOption 2, the text the first replacement looks for.
    auto doc = newDocument();
    fillMortgage(*doc);
    doc->setCompounding(Frequency::Quarterly);
    doc->setRoundingOption(RoundingOption::Balloon);
    doc->setFileKind(FileKind::Rv5);
    // The bytes are edited by hand before opening, to put in values this flavour does not write.
    std::string bytes = savedBytes(*doc, "in.rv5");
    // Whatever such a file says about them is overruled.
    bytes = replaceOnce(bytes, "\t<RoundingOption>2</RoundingOption>",
                        "\t<RoundingOption>2</RoundingOption>\r\n\t<LongInterestPmtMthd>0"
                        "</LongInterestPmtMthd>\r\n\t<PmtFrequency>11</PmtFrequency>");
    // The second replacement removes the PmtFrequency just inserted. The file keeps a
    // LongInterestPmtMthd of 0 but has no PmtFrequency.
    bytes = replaceOnce(bytes, "<PmtFrequency>11</PmtFrequency>", "");
    auto back = openBytes(bytes);
    // For an exchange file, the reader sets the long-period method, the short-period method and
    // the rounding option to fixed values whatever the file holds. Balloon therefore comes back as
    // OpenBalance.
    EXPECT_EQ(back->fileKind(), FileKind::Rv5);
    EXPECT_EQ(back->longInterestPmtMthd(), OddDaysPaid::Amortized);
    EXPECT_EQ(back->shortInterestPmtMthd(), ShortPeriodPaid::ReduceAll);
    EXPECT_EQ(back->roundingOption(), RoundingOption::OpenBalance);
    // Without "PmtFrequency" the payment frequency follows a periodic compounding.
    EXPECT_EQ(back->paymentFrequency(), Frequency::Quarterly);
}

// ---------------------------------------------------------------------------------
// Reader tolerance

TEST_F(FileFormatTest, ReaderToleratesOrderUnknownElementsAndOldValues) {
    // A hand-made file: siblings shuffled, unknown and ignored names, "FileFormat" 1
    // instead of a version, a year length of 300, an event index of -3, a font of
    // 10.5 points, no rate, LF line ends.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
        "<TamselCfm>\n"
        "\t<Event>\n"
        "\t\t<Mystery>1</Mystery>\n"
        "\t\t<EventNumber>12</EventNumber>\n"
        "\t\t<EventPeriod>8</EventPeriod>\n"
        "\t\t<EventAmount>1234567</EventAmount>\n"
        "\t\t<EventDate>3/31/2025 12:00:00 AM</EventDate>\n"
        "\t\t<EventIndex>-3</EventIndex>\n"
        "\t\t<EventType>9</EventType>\n"
        "\t</Event>\n"
        "\t<RoundingOption>3</RoundingOption>\n"
        "\t<YearLength>300</YearLength>\n"
        "\t<InterestRateBasis>7</InterestRateBasis>\n"
        "\t<FileFormat>1</FileFormat>\n"
        "\t<Compounding>12</Compounding>\n"
        "\t<ReportOptions>\n"
        "\t\t<AmortizationFont><FontType>7</FontType><FontHeight>-14</FontHeight>"
        "<Italic>1</Italic><Underline>0</Underline><StrikeOut>0</StrikeOut>"
        "<CharacterSet>0</CharacterSet><FontName>Times New Roman</FontName>"
        "<PointSizeTimes10>105</PointSizeTimes10><FontColor>255</FontColor>"
        "<FontWidth>0</FontWidth></AmortizationFont>\n"
        "\t\t<AmortizationFont><FontType>12</FontType><FontHeight>1</FontHeight>"
        "</AmortizationFont>\n"
        "\t\t<CombineUserColumns>0</CombineUserColumns><TotalsOnly>1</TotalsOnly>"
        "<IncludeCompoundPeriod>1</IncludeCompoundPeriod>"
        "<IncludePageBreakBeforeAmortization>0</IncludePageBreakBeforeAmortization>"
        "<IncludeLabel>1</IncludeLabel><IncludeDate>1</IncludeDate><IncludeTime>0</IncludeTime>"
        "<IncludeQuarterlyTotals>1</IncludeQuarterlyTotals>"
        "<IncludeAnnualTotals>1</IncludeAnnualTotals><IncludeGrandTotals>1</IncludeGrandTotals>"
        "<IncludeAPRInformation>0</IncludeAPRInformation>"
        "<IncludeNominalRate>1</IncludeNominalRate><IncludeEffectiveRate>0</IncludeEffectiveRate>"
        "<IncludePeriodicRate>0</IncludePeriodicRate><IncludeDailyRate>0</IncludeDailyRate>"
        "<IncludeRateChanges>1</IncludeRateChanges><RoundingMessageLocation>2"
        "</RoundingMessageLocation><CashFlowDataLocation>2</CashFlowDataLocation>"
        "<FiscalYearEndMonth>2</FiscalYearEndMonth><ReportRange>0</ReportRange>"
        "<TopMargin>1</TopMargin><BottomMargin>1</BottomMargin><LeftMargin>0.75</LeftMargin>"
        "<RightMargin>0.75</RightMargin><ShowHeader>1</ShowHeader>"
        "<HeaderAlignment>1</HeaderAlignment><ShowFooter>0</ShowFooter>"
        "<FooterAlignment>0</FooterAlignment><HeaderTemplateAAlignment>0"
        "</HeaderTemplateAAlignment><HeaderTemplateBAlignment>0</HeaderTemplateBAlignment>"
        "<FooterTemplateAAlignment>0</FooterTemplateAAlignment>"
        "<FooterTemplateBAlignment>2</FooterTemplateBAlignment><PrintToFit>1</PrintToFit>\n"
        "\t</ReportOptions>\n"
        "</TamselCfm>\n";
    // The hand-made text goes through in.tm1, which is compared with the text at the end.
    auto doc = openBytes(text);
    // A FileFormat of 1 where TamselVersion would be is accepted as the program's own flavour.
    EXPECT_EQ(doc->fileKind(), FileKind::Tm1);
    EXPECT_TRUE(doc->rateUnknown()); // no "NominalAnnualRate"
    EXPECT_EQ(doc->yearLength(), 0); // 300 days is no year length: unchanged
    // RoundingOption 3 is SpecificLine, and Compounding 12 is Exact/Simple. From that compounding
    // a Monthly payment frequency follows, since the file has no PmtFrequency.
    EXPECT_EQ(doc->roundingOption(), RoundingOption::SpecificLine);
    EXPECT_EQ(doc->compounding(), Frequency::ExactSimple);
    EXPECT_EQ(doc->paymentFrequency(), Frequency::Monthly); // derived from Exact/Simple
    ASSERT_EQ(doc->rowCount(), 1);
    const TBufferInputClass& r = *doc->row(1);
    // Event index -3 is outside the table and reads as 0. The time after the date is dropped from
    // both the date and its text.
    EXPECT_EQ(r.eventIndex, 0);
    EXPECT_EQ(r.eventType, EventType::Payment);
    EXPECT_EQ(r.date, day(2025, 3, 31));
    EXPECT_EQ(r.dateText, "3/31/2025");
    // 1234567 / 10000 = 123.4567. EventPeriod 8 is Quarterly.
    EXPECT_EQ(r.amount, 123.4567);
    EXPECT_EQ(r.number, 12);
    EXPECT_EQ(r.period, Frequency::Quarterly);
    EXPECT_EQ(r.endDate, day(2027, 12, 31)); // 11 quarters later, month end kept
    EXPECT_EQ(r.scheduledDate, r.date);
    // The font of FontType 7 fills the Titles slot. 105 tenths give 10 whole points, and with no
    // FontWeight the font is not bold.
    const TReportFont& titles = doc->reportFont(ReportFontType::Titles);
    EXPECT_EQ(titles.name, "Times New Roman");
    // Integer division: 105 / 10 = 10, so the half point is lost.
    EXPECT_EQ(titles.size, 10); // 105 / 10 in whole points
    EXPECT_TRUE(titles.italic);
    EXPECT_FALSE(titles.bold); // no "FontWeight"
    EXPECT_EQ(titles.color, 255);
    // The second font, with type 12 and a height of 1, leaves the Body font at its default.
    EXPECT_EQ(doc->reportFont(ReportFontType::Body), doc->defaultFont());
    // TotalsOnly 1 is read, CashFlowDataLocation 2 reads as position 1, and FiscalYearEndMonth 2
    // reads as month 3. HeaderAlignment 1 and FooterTemplateBAlignment 2 swap to 2 and 1, and the
    // unknown PrintToFit is ignored.
    EXPECT_TRUE(doc->report().totalsOnly);
    EXPECT_EQ(doc->report().cashFlowPosition, 1);
    EXPECT_EQ(doc->report().fiscalYearEnd, 3);
    EXPECT_EQ(doc->report().headerAlignment, 2);
    EXPECT_EQ(doc->report().footerAlignmentB, 1);
    EXPECT_EQ(doc->report().leftMargin, 0.75);
    // The open left the file alone.
    EXPECT_EQ(readAll(path("in.tm1")), text);
}

// Version 1.00.0 is older than the writer's 1.00.1, so it must still open.
TEST_F(FileFormatTest, OldVersionAndCarriageReturnLineEndsAreRead) {
    auto doc = newDocument();
    fillMortgage(*doc);
    std::string bytes = savedBytes(*doc);
    bytes = replaceOnce(bytes, "1.00.1", "1.00.0");
    // Dropping every LF leaves bare CR line ends. The reader must still find both rows and the 6.5
    // % rate.
    std::string crOnly;
    for (const char c : bytes)
        if (c != '\n')
            crOnly += c;
    // Opens the CR-only bytes through in.tm1, which is then compared with them to show the open
    // did not rewrite the file.
    auto back = openBytes(crOnly);
    EXPECT_EQ(back->rowCount(), 2);
    EXPECT_EQ(back->nominalRate(), 6.5);
    // The file on disk must still equal the CR-only bytes that were written.
    EXPECT_EQ(readAll(path("in.tm1")), crOnly);
}

TEST_F(FileFormatTest, NumbersAndDatesFollowTheRegionalSettings) {
    // German settings by hand: "," decimals, dd.MM.yyyy dates.
    const RegionalSettings de = RegionalSettings::make(49, "\xE2\x82\xAC", ",", ".", "dd.MM.yyyy");
    // The mortgage plus a fractional margin, to see the decimal separator in both header and
    // report values.
    auto doc = newDocument();
    fillMortgage(*doc);
    doc->report().leftMargin = 0.75;
    // The writer is given the settings directly rather than through the document's own save. The
    // file therefore uses comma decimals and day.month.year dates with "." as separator.
    TTamselFileReadWrite writer(de);
    writer.save(doc->gatherFileData(), doc->rows().items, path("de.tm1"));
    const pugi::xml_document file = parseUtf8(readAll(path("de.tm1")));
    const pugi::xml_node root = file.document_element();
    // 6.5 % as 0,065 with 15 decimals; 1 February 2024 as 01.02.2024; margin 0,75.
    EXPECT_EQ(textAt(root, "NominalAnnualRate"), "0,065000000000000");
    EXPECT_EQ(textAt(root, "DateSeparator"), ".");
    EXPECT_EQ(textAt(root, "Event[1]/EventDate"), "01.02.2024");
    EXPECT_EQ(textAt(root, "ReportOptions/LeftMargin"), "0,75");

    // Reading needs the same settings. openHeader reads the header only and reports the event
    // count and the default event type, 8 for Loan.
    TXMLReadWrite reader(de);
    TTamselFileData data;
    const TXMLReadWrite::Header h = reader.openHeader(path("de.tm1"), data);
    EXPECT_EQ(h.eventCount, 2);
    EXPECT_EQ(h.defaultEventType, 8);
    // 0,065 is read back as the percent 6.5, and the report margin as 0.75.
    EXPECT_EQ(data.ratePercent, 6.5);
    EXPECT_EQ(data.report.leftMargin, 0.75);
    // readEvent takes a zero-based event index and the compounding carried from the header.
    Frequency carried = data.compounding;
    const std::optional<TBufferInputClass> first = reader.readEvent(0, carried, data);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->date, day(2024, 2, 1));
    EXPECT_EQ(first->dateText, "01.02.2024");
    // Index 2 is past the last of the two events (0 and 1), so no row comes back.
    EXPECT_FALSE(reader.readEvent(2, carried, data));

    // Read with the other settings, the file's dates do not convert.
    TXMLReadWrite us(RegionalSettings::unitedStates());
    TTamselFileData other;
    EXPECT_THROW(us.openHeader(path("de.tm1"), other), EDocumentFileError);
}

// ---------------------------------------------------------------------------------
// Whole documents

TEST_F(FileFormatTest, SaveThenOpenGivesTheSameDocumentAndTheSameBytes) {
    // Many settings are moved off their defaults, so the whole-data comparison covers more than
    // the defaults.
    auto doc = newDocument();
    fillMortgage(*doc);
    doc->setLabelText("Home loan\r\nFirst National");
    doc->setComputeMethod(ComputeMethod::USRule);
    doc->setYearLength(2);
    doc->setRoundingOption(RoundingOption::Balloon);
    doc->setPaymentFrequency(Frequency::BiWeekly);
    doc->setCompoundIndex(Frequency::Quarterly);
    doc->setWholeDollar(true);
    doc->setDateOnePeriodAfter(false);
    doc->setUserLoanPmtEvents(true);
    doc->setUserLoanPmtStrs({"Loan Amt", "Pmt Amt", "", "Xtra Pmt", "Late Fee", "Missed Pmt"});
    doc->setUserDepositWithdrawStrs({"A", "B", "C", "D", "E", "F"});
    TfrmAprInfoTransferClass& a = doc->aprInfo();
    a.firstName = "Ann";
    a.midName = "B";
    a.lastName = "Smith";
    a.crCity = "Springfield";
    a.itemizationYes = false;
    a.itemizationNo = true;
    a.insuranceLife = false;
    a.insuranceBoth = true;
    a.securityOther = true;
    a.security = "Boat";
    a.lateCharge = 5.5;
    a.fillingFees = 12;
    a.prepaymentRefund = true;
    doc->report().headerText = "Header";
    doc->report().footerTextB = "Footer B";
    doc->report().qtrTotals = true;
    doc->report().topMargin = 1.25;
    doc->reportFont(ReportFontType::Label).setSize(12);
    doc->setPointsPercent(1);
    doc->setPrepaidDays(3);
    doc->setOtherCharges(99.99);
    doc->setWithFirst(true);
    // A 7.125 % rate change and a 12-payment series in 2029 become rows 3 and 4.
    doc->addRow(rateChangeRow(day(2029, 3, 1), 7.125, Frequency::Monthly), false);
    doc->addRow(makeRow(EventType::Payment, day(2029, 3, 1), 250, 12, Frequency::Monthly), false);

    // Saving the same document twice must give identical bytes.
    const std::string first = savedBytes(*doc, "a.tm1");
    EXPECT_EQ(savedBytes(*doc, "a.tm1"), first); // twice: the same bytes

    auto back = newDocument();
    const TbufTamsel::OpenResult r = back->openFromFile(path("a.tm1"));
    EXPECT_TRUE(r.eventErrors.empty());
    // Four events: the two mortgage rows plus the two added.
    EXPECT_EQ(r.eventCount, 4);
    // The reopened data are compared with the saved document's data after setting the two values
    // the reader derives. These are the first loan amount, from row 1, and points of 1 % of
    // 200000, which is 2000.
    TTamselFileData expected = doc->gatherFileData();
    expected.firstLoanAmount = 200000; // the reader takes row 1's amount
    expected.pointsAmount = 2000;      // 1 % of it
    EXPECT_EQ(back->gatherFileData(), expected);
    ASSERT_EQ(back->rowCount(), doc->rowCount());
    for (int i = 1; i <= doc->rowCount(); ++i) {
        SCOPED_TRACE(i);
        expectSameRow(*doc->row(i), *back->row(i));
    }
    // Saving the reopened document must reproduce the first save byte for byte.
    EXPECT_EQ(savedBytes(*back, "b.tm1"), first); // save, reopen, save: the same bytes
}

// ---------------------------------------------------------------------------------
// Malformed input

TEST_F(FileFormatTest, MalformedFilesAreRefusedWithAClearMessageAndChangeNothing) {
    // One good file of each flavour is made once. Each case damages a copy of one of them.
    auto source = newDocument();
    fillMortgage(*source);
    const std::string good = savedBytes(*source, "good.tm1");
    source->setFileKind(FileKind::Rv5);
    const std::string goodRv5 = savedBytes(*source, "good.rv5");
    using Kind = EDocumentFileError::Kind;
    struct Case {
        const char* what;
        std::string bytes;
        Kind kind;
        std::string message;
    };
    // The binary case gives an explicit length of 5 because its leading NUL would otherwise end
    // the literal. 99999999999 is above 2147483647, a file with no version element is reported as
    // newer, and a PointSizeTimes10 of 5 is 0 whole points.
    const Case cases[] = {
        {"empty file", "", Kind::BadFormat, "Bad file format."},
        {"not XML", "hello, world", Kind::BadFormat, "Bad file format."},
        {"truncated", good.substr(0, good.size() / 2), Kind::BadFormat, "Bad file format."},
        {"binary", std::string("\0\x01\xFF\xFE<", 5) + "TamselCfm>", Kind::BadFormat,
         "Bad file format."},
        {"another XML file", "<?xml version=\"1.0\"?><Tamsel><RunTimes>1</RunTimes></Tamsel>",
         Kind::BadFormat, "Bad file format."},
        {"newer version", replaceOnce(good, "1.00.1", "2.00.0"), Kind::NewerVersion,
         "File was created with a newer version of Tamsel!"},
        {"newer exchange version", replaceOnce(goodRv5, "5.05.1", "6.00.0"), Kind::NewerVersion,
         "File was created with a newer version of Tamsel!"},
        {"no version at all", "<TamselCfm><RoundingOption>0</RoundingOption></TamselCfm>",
         Kind::NewerVersion, "File was created with a newer version of Tamsel!"},
        {"rounding option missing",
         replaceOnce(good, "\t<RoundingOption>0</RoundingOption>\r\n", ""), Kind::MissingValue,
         "The value of \"RoundingOption\" is missing."},
        {"rounding option empty",
         replaceOnce(good, "<RoundingOption>0</RoundingOption>", "<RoundingOption />"),
         Kind::MissingValue, "The value of \"RoundingOption\" is missing."},
        {"rounding option not a number",
         replaceOnce(good, "<RoundingOption>0<", "<RoundingOption>abc<"), Kind::NotAnInteger,
         "\"abc\" is not a valid whole number for \"RoundingOption\"."},
        {"rounding option out of its table",
         replaceOnce(good, "<RoundingOption>0<", "<RoundingOption>9<"), Kind::OutOfRange,
         "The value \"9\" of \"RoundingOption\" is out of range."},
        {"integer beyond 32 bits",
         replaceOnce(good, "<DefaultEventType>8<", "<DefaultEventType>99999999999<"),
         Kind::NotAnInteger,
         "\"99999999999\" is not a valid whole number for \"DefaultEventType\"."},
        {"compute method out of its table",
         replaceOnce(good, "<ComputeMethod>0<", "<ComputeMethod>7<"), Kind::OutOfRange,
         "The value \"7\" of \"ComputeMethod\" is out of range."},
        {"rate NaN", replaceOnce(good, "0.065000000000000", "NaN"), Kind::NotANumber,
         "\"NaN\" is not a valid number for \"NominalAnnualRate\"."},
        {"rate beyond double", replaceOnce(good, "0.065000000000000", "1e400"), Kind::NotANumber,
         "\"1e400\" is not a valid number for \"NominalAnnualRate\"."},
        {"absurd rate", replaceOnce(good, "0.065000000000000", "1e9"), Kind::OutOfRange,
         "The value \"1e9\" of \"NominalAnnualRate\" is out of range."},
        {"margin inf", replaceOnce(good, "<TopMargin>0.5<", "<TopMargin>inf<"), Kind::NotANumber,
         "\"inf\" is not a valid number for \"TopMargin\"."},
        {"report flag missing", replaceOnce(good, "\t\t<TotalsOnly>0</TotalsOnly>\r\n", ""),
         Kind::MissingValue, "The value of \"TotalsOnly\" is missing."},
        {"itemization missing", replaceOnce(good, "\t\t<Itemization>0</Itemization>\r\n", ""),
         Kind::MissingValue, "The value of \"Itemization\" is missing."},
        {"font of zero points", replaceOnce(good, "<PointSizeTimes10>100<", "<PointSizeTimes10>5<"),
         Kind::OutOfRange, "The value \"5\" of \"PointSizeTimes10\" is out of range."},
        {"interest rounding out of its table",
         replaceOnce(good, "</RoundingOption>",
                     "</RoundingOption><InterestRounding>4</InterestRounding>"),
         Kind::OutOfRange, "The value \"4\" of \"InterestRounding\" is out of range."},
        {"payment rounding out of its table",
         replaceOnce(good, "</RoundingOption>",
                     "</RoundingOption><PaymentRounding>-1</PaymentRounding>"),
         Kind::OutOfRange, "The value \"-1\" of \"PaymentRounding\" is out of range."},
        {"balance tracking out of its table",
         replaceOnce(good, "</RoundingOption>",
                     "</RoundingOption><BalanceTracking>2</BalanceTracking>"),
         Kind::OutOfRange, "The value \"2\" of \"BalanceTracking\" is out of range."},
        {"currency unit not a number",
         replaceOnce(good, "</RoundingOption>",
                     "</RoundingOption><CurrencyUnit>yen</CurrencyUnit>"),
         Kind::NotAnInteger, "\"yen\" is not a valid whole number for \"CurrencyUnit\"."},
        {"range date in year 40000",
         replaceOnce(replaceOnce(good, "<ReportRange>0<", "<ReportRange>1<"),
                     "<ReportRangeFromDate>0<", "<ReportRangeFromDate>13879000<"),
         Kind::OutOfRange, "The value \"13879000\" of \"ReportRangeFromDate\" is out of range."},
    };
    // Each case overwrites bad.tm1. The target document holds the mortgage and the label
    // "unchanged", so any partial load would show in its data or its row count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path("bad.tm1"), c.bytes);
        // A fresh document per case, so a failed open cannot leave state for the next one.
        auto doc = newDocument();
        fillMortgage(*doc);
        doc->setLabelText("unchanged");
        const TTamselFileData before = doc->gatherFileData();
        // The open must throw. Reaching ADD_FAILURE means the damaged file was accepted.
        try {
            doc->openFromFile(path("bad.tm1"));
            ADD_FAILURE() << "opened";
        } catch (const EDocumentFileError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.what(), c.message);
        }
        // The data and both rows must be exactly as before the failed open.
        EXPECT_EQ(doc->gatherFileData(), before);
        EXPECT_EQ(doc->rowCount(), 2);
        EXPECT_EQ(readAll(path("bad.tm1")), c.bytes); // never rewritten
    }

    // A file that does not exist is CannotRead, and the message ends with the system's reason
    // text.
    auto doc = newDocument();
    try {
        doc->openFromFile(path("missing.tm1"));
        ADD_FAILURE() << "opened";
    } catch (const EDocumentFileError& e) {
        EXPECT_EQ(e.kind(), Kind::CannotRead);
        EXPECT_EQ(e.what(), "Cannot open \"" + path("missing.tm1").string() +
                                "\": No such file or directory.");
    }
}

// Three rows: a loan, a 12-payment series and a single payment. Only the middle one is damaged.
TEST_F(FileFormatTest, AnEventThatFailsIsReportedAndSkipped) {
    auto source = newDocument();
    source->addRow(makeRow(EventType::Loan, day(2024, 1, 1), 5000), false);
    source->addRow(makeRow(EventType::Payment, day(2024, 2, 1), 100, 12), false);
    source->addRow(makeRow(EventType::Payment, day(2025, 2, 1), 4000), false);
    const std::string good = savedBytes(*source, "good.tm1");
    // Only the second event is damaged: its number, date, amount or type.
    const auto second = [&](const std::string& from, const std::string& to) {
        // The second "<Event>" is found by searching from one past the first. Damage is applied
        // from there, so rows 1 and 3 stay intact even when they hold the same text.
        const auto at = good.find("<Event>", good.find("<Event>") + 1);
        std::string bytes = good;
        const auto where = bytes.find(from, at);
        EXPECT_NE(where, std::string::npos) << from;
        if (where != std::string::npos)
            bytes.replace(where, from.size(), to);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    // Row 2's amount of 100 appears as 1000000. 70000 is above 32767, the largest 16-bit count,
    // and February 2024 has 29 days, so 2/30 is impossible.
    const Case cases[] = {
        {"number beyond 16 bits", second("<EventNumber>12<", "<EventNumber>70000<"),
         "The value \"70000\" of \"EventNumber\" is out of range."},
        {"date in year 40000", second("<EventDate>2/1/2024<", "<EventDate>12/31/40000<"),
         "\"12/31/40000\" is not a valid date for \"EventDate\"."},
        {"impossible date", second("<EventDate>2/1/2024<", "<EventDate>2/30/2024<"),
         "\"2/30/2024\" is not a valid date for \"EventDate\"."},
        {"amount NaN", second("<EventAmount>1000000<", "<EventAmount>NaN<"),
         "\"NaN\" is not a valid number for \"EventAmount\"."},
        {"type missing", second("<EventType>9</EventType>", ""),
         "The value of \"EventType\" is missing."},
        {"type out of the table", second("<EventType>9<", "<EventType>99<"),
         "The value \"99\" of \"EventType\" is out of range."},
        {"period not a number", second("<EventPeriod>6<", "<EventPeriod>x<"),
         "\"x\" is not a valid whole number for \"EventPeriod\"."},
        {"compounding out of the table", second("<EventCmpFreq>6<", "<EventCmpFreq>13<"),
         "The value \"13\" of \"EventCmpFreq\" is out of range."},
    };
    // The open itself succeeds. The header still counts 3 events, and exactly one error is
    // reported, made of a fixed prefix and the field's message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TbufTamsel::OpenResult result;
        auto doc = openBytes(c.bytes, &result);
        EXPECT_EQ(result.eventCount, 3);
        ASSERT_EQ(result.eventErrors.size(), 1u);
        // The prefix is a fixed text followed by the same message a whole-file error would give.
        EXPECT_EQ(result.eventErrors[0],
                  std::string("Error reading the Last.rv5, Could not load all the details: ") +
                      c.message);
        ASSERT_EQ(doc->rowCount(), 2);
        EXPECT_EQ(doc->row(1)->amount, 5000);
        EXPECT_EQ(doc->row(2)->amount, 4000);
        EXPECT_EQ(doc->row(2)->lineNumber, 2);
    }
}

// ---------------------------------------------------------------------------------
// Atomic save

TEST_F(FileFormatTest, SavingReplacesTheFileWholeOrNotAtAll) {
    // The save must replace an existing file in one step and leave no trace of how it did so.
    auto doc = newDocument();
    fillMortgage(*doc);
    const fs::path target = path("doc.tm1");
    // The target already exists with other content and mode 0640. The save must replace the
    // content and keep the mode.
    writeAll(target, "old contents");
    ::chmod(target.c_str(), 0640);
    doc->saveToFile(target);
    EXPECT_TRUE(readAll(target).starts_with(kFileDeclaration));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the file keeps its permissions
    // Afterwards the directory holds only the target, so no temporary file of the save is left
    // over.
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"doc.tm1"}); // no temporary left behind

    struct Case {
        const char* what;
        fs::path path;
        std::string reason;
    };
    // A directory named like a document file stands where the save would write.
    fs::create_directory(path("folder.tm1"));
    const Case cases[] = {
        {"missing folder", dir() / "nowhere" / "doc.tm1", "No such file or directory"},
        {"a folder in the way", path("folder.tm1"), "Is a directory"},
    };
    // Each failure is CannotWrite. The message names the path and the system's reason text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            doc->saveToFile(c.path);
            ADD_FAILURE() << "saved";
        } catch (const EDocumentFileError& e) {
            EXPECT_EQ(e.kind(), EDocumentFileError::Kind::CannotWrite);
            EXPECT_EQ(e.what(), "Cannot save \"" + c.path.string() + "\": " + c.reason + ".");
        }
    }

    if (::geteuid() != 0) { // root may write anything
        // With the file made read-only, the save must fail with "Permission denied" and leave the
        // old bytes, even though the label has changed. The mode is restored afterwards.
        const std::string before = readAll(target);
        ::chmod(target.c_str(), 0440);
        doc->setLabelText("changed");
        try {
            doc->saveToFile(target);
            ADD_FAILURE() << "saved over a read-only file";
        } catch (const EDocumentFileError& e) {
            EXPECT_EQ(e.what(), "Cannot save \"" + target.string() + "\": Permission denied.");
        }
        EXPECT_EQ(readAll(target), before);
        ::chmod(target.c_str(), 0640);
    }
}

// ---------------------------------------------------------------------------------
// Options the exchange flavour cannot hold

TEST_F(FileFormatTest, Rv5IsRefusedForOptionsItCannotHold) {
    // Each case sets one option the exchange flavour has no element for, while the rest stay at
    // values it can hold.
    struct Case {
        const char* what;
        OddDaysPaid oddDays;
        ShortPeriodPaid shortPeriod;
        TRoundingConvention convention;
    };
    const Case cases[] = {
        {"odd days with origination", OddDaysPaid::WithOrigination, ShortPeriodPaid::ReduceAll, {}},
        {"odd days with the first payment", OddDaysPaid::WithFirst, ShortPeriodPaid::ReduceAll, {}},
        {"no odd-days interest", OddDaysPaid::None, ShortPeriodPaid::ReduceAll, {}},
        {"short period reduces the first",
         OddDaysPaid::Amortized,
         ShortPeriodPaid::ReduceFirst,
         {}},
        {"short period not reduced", OddDaysPaid::Amortized, ShortPeriodPaid::NoReduction, {}},
        {"interest half to even",
         OddDaysPaid::Amortized,
         ShortPeriodPaid::ReduceAll,
         {InterestRounding::HalfEven, {}, {}, {}}},
        {"payment rounded down",
         OddDaysPaid::Amortized,
         ShortPeriodPaid::ReduceAll,
         {{}, PaymentRounding::Down, {}, {}}},
        {"full precision",
         OddDaysPaid::Amortized,
         ShortPeriodPaid::ReduceAll,
         {{}, {}, BalanceTracking::FullPrecision, {}}},
        {"whole units",
         OddDaysPaid::Amortized,
         ShortPeriodPaid::ReduceAll,
         {{}, {}, {}, CurrencyUnit::WholeUnits}},
    };
    // kept.rv5 already exists with the text "kept". A refused save must leave it untouched.
    writeAll(path("kept.rv5"), "kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = newDocument();
        fillMortgage(*doc);
        doc->setLongInterestPmtMthd(c.oddDays);
        doc->setShortInterestPmtMthd(c.shortPeriod);
        doc->setConvention(c.convention);
        // The kind is set last, so the check happens at save time and not when the option is set.
        doc->setFileKind(FileKind::Rv5);
        try {
            doc->saveToFile(path("kept.rv5"));
            ADD_FAILURE() << "saved";
        } catch (const EDocumentFileError& e) {
            EXPECT_EQ(e.kind(), EDocumentFileError::Kind::NotRavlenCompatible);
            EXPECT_STREQ(e.what(), "Enhanced options that are not Ravlen compatible are being "
                                   "used.\r\nYou must save as a TM1 file.");
        }
        EXPECT_EQ(readAll(path("kept.rv5")), "kept");
        // The program's own flavour holds them.
        doc->setFileKind(FileKind::Tm1);
        auto back = roundTrip(*doc, "ok.tm1");
        EXPECT_EQ(back->longInterestPmtMthd(), c.oddDays);
        EXPECT_EQ(back->shortInterestPmtMthd(), c.shortPeriod);
        EXPECT_EQ(back->convention(), c.convention);
    }
}

// ---------------------------------------------------------------------------------
// Lender conventions

namespace {
// The four convention settings. Each has its own element that is written only when its value
// differs from the default.
const char* const kConventionElements[] = {"InterestRounding", "PaymentRounding", "BalanceTracking",
                                           "CurrencyUnit"};
} // namespace

// Each setting is written only when it differs from its default, under its own element
// with its code; the file of the default convention has none of them and keeps its bytes.
TEST_F(FileFormatTest, LenderConventionsAreWrittenOnlyWhenNotDefault) {
    // With the default convention, none of the four names appears anywhere in the saved bytes.
    auto plain = newDocument();
    fillMortgage(*plain);
    const std::string before = savedBytes(*plain, "plain.tm1");
    for (const char* name : kConventionElements)
        EXPECT_EQ(before.find(name), std::string::npos) << name;
    // Setting the default convention explicitly must not change a single byte.
    plain->setConvention({});
    EXPECT_EQ(savedBytes(*plain, "plain.tm1"), before);

    struct Case {
        const char* what;
        TRoundingConvention convention;
        const char* element;
        const char* code;
    };
    // Codes: half to even is 1, interest down 3, payment up 1, full precision 1 and whole units 1.
    const Case cases[] = {
        {"half to even", {InterestRounding::HalfEven, {}, {}, {}}, "InterestRounding", "1"},
        {"interest down", {InterestRounding::Down, {}, {}, {}}, "InterestRounding", "3"},
        {"payment up", {{}, PaymentRounding::Up, {}, {}}, "PaymentRounding", "1"},
        {"full precision", {{}, {}, BalanceTracking::FullPrecision, {}}, "BalanceTracking", "1"},
        {"whole units", {{}, {}, {}, CurrencyUnit::WholeUnits}, "CurrencyUnit", "1"},
    };
    // Each case changes one setting. Only that setting's element may appear, and the round trip
    // must restore the whole convention.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = newDocument();
        fillMortgage(*doc);
        doc->setConvention(c.convention);
        const std::string bytes = savedBytes(*doc, "conv.tm1");
        const pugi::xml_document xml = parseUtf8(bytes);
        const pugi::xml_node root = xml.child("TamselCfm");
        // Every other element is checked to be absent, not merely the one under test.
        for (const char* name : kConventionElements) {
            if (std::string(name) == c.element)
                EXPECT_EQ(root.child(name).text().get(), std::string(c.code));
            else
                EXPECT_FALSE(root.child(name)) << name;
        }
        // Saves again to conv2.tm1 and opens it into a fresh document.
        auto back = roundTrip(*doc, "conv2.tm1");
        EXPECT_EQ(back->convention(), c.convention);
    }

    // All four at once come back, and save, open, save gives the same bytes.
    const TRoundingConvention all{InterestRounding::Up, PaymentRounding::Down,
                                  BalanceTracking::FullPrecision, CurrencyUnit::WholeUnits};
    // All four settings at once. Saving, opening and saving again must give the same bytes.
    auto doc = newDocument();
    fillMortgage(*doc);
    doc->setConvention(all);
    const std::string first = savedBytes(*doc, "all.tm1");
    auto back = newDocument();
    back->openFromFile(path("all.tm1"));
    EXPECT_EQ(back->convention(), all);
    EXPECT_EQ(savedBytes(*back, "all2.tm1"), first);
    // A document opened after one with conventions starts from the default again.
    back->openFromFile(path("plain.tm1"));
    // Opening a plain file resets the convention, so values from the previous file do not remain.
    EXPECT_TRUE(back->convention().isDefault());
}

// ---------------------------------------------------------------------------------
// Characters

TEST_F(FileFormatTest, NoCharacterIsLostOnTheWayInOrOut) {
    // A good file with the marker label LABEL, which each case replaces with raw label bytes.
    auto source = newDocument();
    fillMortgage(*source);
    source->setLabelText("LABEL");
    const std::string good = savedBytes(*source, "good.tm1");
    // The declaration and its CR LF come first; their length is where the body starts.
    const std::string declaration = std::string(kFileDeclaration) + "\r\n";
    const std::string body = good.substr(declaration.size());
    const auto withLabel = [&](const std::string& head, const std::string& label) {
        return head + replaceOnce(body, "<CFMLabel>LABEL<", "<CFMLabel>" + label + "<");
    };
    // Builds a declaration naming the given encoding, so cases can pick the code page the bytes
    // are in.
    const auto declared = [](const char* encoding) {
        return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\r\n";
    };
    // The expected label is the UTF-8 text the document should hold after opening.
    struct Case {
        const char* what;
        std::string bytes;
        std::string label; // UTF-8
    };
    // Bytes in the file are interpreted by the declared encoding, or as UTF-8 or Windows-1252 when
    // there is no declaration. The results are compared as UTF-8.
    const Case cases[] = {
        // Without a declaration, bytes that are not UTF-8 are the file's code page.
        {"no declaration, windows-1252", withLabel("", "Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"no declaration, UTF-8", withLabel("", "Caf\xC3\xA9"), "Caf\xC3\xA9"},
        {"ISO-8859-15", withLabel(declared("ISO-8859-15"), "\xA4 \xBD"),
         "\xE2\x82\xAC \xC5\x93"},
        {"windows-1250", withLabel(declared("windows-1250"), "Gda\xF1sk \xB9"),
         "Gda\xC5\x84sk \xC4\x85"},
        // Control characters XML 1.0 forbids are dropped, raw or as references.
        {"control characters", withLabel(declaration, "a\x01" "b&#7;c&#x1F;d\te"), "abcd\te"},
    };
    // Each case opens, checks the label, saves in Windows-1252 and opens again. The saved label
    // must match the same converter's output, with references only where the code page has no
    // byte.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = openBytes(c.bytes);
        EXPECT_EQ(doc->labelText(), c.label);
        // Saved back in the code page, with references only for what it lacks.
        const std::string saved = savedBytes(*doc, "again.tm1");
        // utf8ToXmlWindows1252 gives the exact text the writer should produce for the label.
        EXPECT_NE(saved.find("<CFMLabel>" + file_io::utf8ToXmlWindows1252(c.label) + "<"),
                  std::string::npos);
        auto again = newDocument();
        again->openFromFile(path("again.tm1"));
        EXPECT_EQ(again->labelText(), c.label);
    }

    // An unknown encoding name, and a UTF-8 declaration over bytes that are not UTF-8, are both
    // refused as a bad format.
    const Case refused[] = {
        {"unknown encoding", withLabel(declared("x-no-such-code-page"), "a"), ""},
        {"declared UTF-8, bytes not", withLabel(declared("UTF-8"), "Caf\xE9"), ""},
    };
    // Only the message is checked for these refusals.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        writeAll(path("bad.tm1"), c.bytes);
        auto doc = newDocument();
        try {
            doc->openFromFile(path("bad.tm1"));
            ADD_FAILURE() << "opened";
        } catch (const EDocumentFileError& e) {
            EXPECT_STREQ(e.what(), "Bad file format.");
        }
    }

    // What the document holds is never written as a reference XML forbids.
    source->setLabelText("bell\x07 tab\t end");
    // The BEL in the label is dropped rather than written as a character reference, while the tab
    // is written as it is.
    const std::string saved = savedBytes(*source, "bell.tm1");
    EXPECT_EQ(saved.find("&#"), std::string::npos);
    EXPECT_NE(saved.find("<CFMLabel>bell tab\t end</CFMLabel>"), std::string::npos);
}

// ---------------------------------------------------------------------------------
// Dates and amounts a row cannot hold: the ranges the grid keeps

TEST_F(FileFormatTest, ValuesARowCannotHoldAreRefusedNamingTheRow) {
    // The same three rows as the event-failure test; only row 2 is edited.
    auto source = newDocument();
    source->addRow(makeRow(EventType::Loan, day(2024, 1, 1), 5000), false);
    source->addRow(makeRow(EventType::Payment, day(2024, 2, 1), 100, 12), false);
    source->addRow(makeRow(EventType::Payment, day(2025, 2, 1), 4000), false);
    const std::string good = savedBytes(*source, "good.tm1");
    // The search starts at the second event, so the replacements below touch only row 2.
    const auto at = good.find("<Event>", good.find("<Event>") + 1);
    struct Case {
        const char* what;
        std::string from, to, message;
    };
    // 10000000000000 / 10000 is 1,000,000,000, one cent above the largest amount. Twelve monthly
    // payments from 2/1/9999 end on 1/1/10000.
    const Case cases[] = {
        {"31 December 1899", "<EventDate>2/1/2024<", "<EventDate>12/31/1899<",
         "The date \"12/31/1899\" of \"EventDate\" on row 2 is before January 1, 1900."},
        {"year 225", "<EventDate>2/1/2024<", "<EventDate>02/01/0225<",
         "The date \"02/01/0225\" of \"EventDate\" on row 2 is before January 1, 1900."},
        {"scheduled in 1850", "<EventScheduledDate>2/1/2024<",
         "<EventScheduledDate>6/1/1850<",
         "The date \"6/1/1850\" of \"EventScheduledDate\" on row 2 is before January 1, 1900."},
        {"an amount of 1,000,000,000", "<EventAmount>1000000<", "<EventAmount>10000000000000<",
         "The value \"10000000000000\" of \"EventAmount\" is out of range."},
        {"an amount of -9.14 x 10^53", "<EventAmount>1000000<",
         "<EventAmount>-9.13816799612563e+53<",
         "The value \"-9.13816799612563e+53\" of \"EventAmount\" is out of range."},
        {"twelve months from 2/1/9999", "<EventDate>2/1/2024<", "<EventDate>2/1/9999<",
         "The series on row 2 runs past December 31, 9999."},
    };
    // Each case must produce exactly one per-event error naming row 2, and leave two rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        const auto where = bytes.find(c.from, at);
        ASSERT_NE(where, std::string::npos);
        bytes.replace(where, c.from.size(), c.to);
        TbufTamsel::OpenResult result;
        auto doc = openBytes(bytes, &result);
        // The message names the row and the limit that was crossed.
        ASSERT_EQ(result.eventErrors.size(), 1u);
        EXPECT_EQ(result.eventErrors[0],
                  std::string("Error reading the Last.rv5, Could not load all the details: ") +
                      c.message);
        EXPECT_EQ(doc->rowCount(), 2);
    }
    // 1 January 1900, the largest amount and a series ending on 31 December 9999 are
    // values a row can hold.
    std::string bytes = good;
    // The replacement lengths match their patterns: "<EventDate>1/1/2024<" has 20 characters and
    // "<EventAmount>1000000<" has 21. The first pattern matches row 1's date, and the next two
    // match row 2.
    bytes.replace(bytes.find("<EventDate>1/1/2024<"), 20, "<EventDate>1/1/1900<");
    bytes.replace(bytes.find("<EventAmount>1000000<"), 21, "<EventAmount>-9999999999900<");
    bytes.replace(bytes.find("<EventDate>2/1/2024<"), 20, "<EventDate>1/31/9999<");
    TbufTamsel::OpenResult result;
    auto doc = openBytes(bytes, &result);
    EXPECT_TRUE(result.eventErrors.empty());
    // 1 January 1900 is accepted, -9999999999900 / 10000 = -999999999.99 is accepted, and 12
    // monthly payments from 31 January 9999 end on 31 December 9999 with the month end kept.
    EXPECT_EQ(doc->row(1)->date, day(1900, 1, 1));
    EXPECT_EQ(doc->row(2)->amount, -999999999.99);
    EXPECT_EQ(doc->row(2)->endDate, day(9999, 12, 31));
}

// A FIFO opened for reading blocks until a writer appears. It must be refused before it is opened,
// or the test would hang.
TEST_F(FileFormatTest, OpeningAFifoIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(path("pipe.tm1").c_str(), 0600), 0);
    auto doc = newDocument();
    fillMortgage(*doc);
    // The refusal is CannotRead and says the path is not a regular file.
    try {
        doc->openFromFile(path("pipe.tm1")); // no writer will ever come
        ADD_FAILURE() << "opened";
    } catch (const EDocumentFileError& e) {
        EXPECT_EQ(e.kind(), EDocumentFileError::Kind::CannotRead);
        EXPECT_EQ(e.what(), "Cannot open \"" + path("pipe.tm1").string() +
                                "\": it is not a regular file.");
    }
    // The document keeps both of its rows after the refusal.
    EXPECT_EQ(doc->rowCount(), 2);
}
