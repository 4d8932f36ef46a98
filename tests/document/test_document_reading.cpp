// Files saved under other regional settings. The examples (saved under United States
// settings) and documents saved under British, German and French settings open under
// each other's settings with the same cash flow and say which settings they were read
// under; saving writes the user's own; a file that two settings read as different cash
// flows is refused, naming both. The reference figures are the file opened under the
// settings it was saved under, plus dates worked by hand from the example files.
#include "buf_tamsel.h"
#include "calculate_command.h"
#include "document_reading.h"
#include "document_test_env.h"
#include "tamsel_file_codec.h"
#include "tamsel_file_read_write.h"

#include <algorithm>
#include <memory>
#include <regex>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUS = "en_US.UTF-8";
constexpr const char* kGB = "en_GB.UTF-8";
constexpr const char* kDE = "de_DE.UTF-8";
constexpr const char* kFR = "fr_FR.UTF-8";
const std::vector<const char*> kLocales = {kUS, kGB, kDE, kFR};

std::vector<fs::path> examples() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(TAMSEL_EXAMPLES))
        if (e.path().extension() == ".tm1")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

struct Opened {
    std::unique_ptr<TbufTamsel> doc;
    TbufTamsel::OpenResult result;
};

// What a user compares after Calculate.
struct Figures {
    std::vector<double> dates, amounts;
    double rate = 0;
    long double payments = 0, principal = 0, interest = 0, apr = 0;
};

class DocumentReadingTest : public DocumentEnvTest {
protected:
    // A new document of a user whose regional settings are `locale`.
    static std::unique_ptr<TbufTamsel> documentUnder(const char* locale) {
        setenv("TAMSEL_LOCALE", locale, 1);
        auto doc = std::make_unique<TbufTamsel>(nullptr);
        doc->setClock([] { return serialFromCivil(2024, 1, 15); });
        doc->reset();
        return doc;
    }
    static Opened openUnder(const char* locale, const fs::path& file) {
        Opened o{documentUnder(locale), {}};
        o.result = o.doc->openFromFile(file);
        return o;
    }
    static Figures figuresOf(TbufTamsel& doc) {
        Figures f;
        for (int i = 1; i <= doc.rowCount(); ++i) {
            f.dates.push_back(doc.row(i)->date);
            f.amounts.push_back(doc.row(i)->amount);
        }
        EXPECT_EQ(calculateDocument(doc, false), CalculateOutcome::Calculated);
        f.rate = doc.nominalRate();
        f.payments = doc.totalPayments();
        f.principal = doc.totalPrincipal();
        f.interest = doc.totalInterest();
        f.apr = doc.apr();
        return f;
    }
    static void expectSameFigures(const Figures& got, const Figures& want) {
        EXPECT_EQ(got.dates, want.dates);
        EXPECT_EQ(got.amounts, want.amounts);
        EXPECT_EQ(got.rate, want.rate);
        EXPECT_EQ(got.payments, want.payments);
        EXPECT_EQ(got.principal, want.principal);
        EXPECT_EQ(got.interest, want.interest);
        EXPECT_EQ(got.apr, want.apr);
    }
    // `file` saved by a user whose settings are `locale`.
    fs::path savedUnder(const char* locale, const fs::path& file) {
        Opened o = openUnder(kUS, file);
        setenv("TAMSEL_LOCALE", locale, 1);
        const fs::path out = dir() / (std::string(locale) + "-" + file.filename().string());
        TTamselFileReadWrite(RegionalSettings::fromLocale(locale))
            .save(o.doc->gatherFileData(), o.doc->rows().items, out);
        return out;
    }
};

// The second date of every example but one is 2/1/2025: 1 February, which a day-first
// reading would take for 2 January.
TEST_F(DocumentReadingTest, ExamplesOpenUnderOtherSettingsWithTheSameFigures) {
    for (const fs::path& file : examples()) {
        Opened us = openUnder(kUS, file);
        EXPECT_EQ(us.result.readAs, "") << file;
        ASSERT_GE(us.doc->rowCount(), 2) << file;
        if (file.filename() != "car-loan-points-odd-first.tm1") {
            EXPECT_EQ(us.doc->row(2)->date, serialFromCivil(2025, 2, 1)) << file;
        }
        const Figures want = figuresOf(*us.doc);
        for (const char* locale : {kGB, kDE, kFR}) {
            SCOPED_TRACE(file.filename().string() + " under " + locale);
            Opened o = openUnder(locale, file);
            EXPECT_EQ(o.result.readAs, kUS);
            EXPECT_TRUE(o.result.eventErrors.empty());
            expectSameFigures(figuresOf(*o.doc), want);
        }
    }
}

// The car loan starts on 1/10/2025: 10 January. A British reading would have taken it for
// 1 October had the file written "01/10/2025"; as written, only the American one fits.
TEST_F(DocumentReadingTest, DayAndMonthFollowTheWritersOrder) {
    const fs::path car = fs::path(TAMSEL_EXAMPLES) / "car-loan-points-odd-first.tm1";
    for (const char* locale : {kUS, kGB, kDE, kFR}) {
        Opened o = openUnder(locale, car);
        EXPECT_EQ(o.doc->row(1)->date, serialFromCivil(2025, 1, 10)) << locale;
        EXPECT_EQ(o.doc->row(2)->date, serialFromCivil(2025, 3, 1)) << locale;
    }
}

// Every pair of writer and reader among the four settings: the reader opens the writer's
// file under the writer's settings, and the cash flow is the one that was saved.
TEST_F(DocumentReadingTest, FilesSavedUnderEachSettingsOpenUnderEveryOther) {
    const fs::path loan = fs::path(TAMSEL_EXAMPLES) / "loan-rate-change.tm1";
    const Figures want = figuresOf(*openUnder(kUS, loan).doc);
    for (const char* writer : kLocales) {
        const fs::path file = savedUnder(writer, loan);
        for (const char* reader : kLocales) {
            SCOPED_TRACE(std::string("saved under ") + writer + ", opened under " + reader);
            Opened o = openUnder(reader, file);
            EXPECT_EQ(o.result.readAs, std::string(writer) == reader ? "" : writer);
            EXPECT_TRUE(o.result.eventErrors.empty());
            expectSameFigures(figuresOf(*o.doc), want);
        }
    }
}

// The document shows and saves in the user's settings, whatever the file was read under.
TEST_F(DocumentReadingTest, RowsShowAndSaveInTheUsersOwnSettings) {
    const fs::path mortgage = fs::path(TAMSEL_EXAMPLES) / "mortgage-30y-payment-unknown.tm1";
    Opened o = openUnder(kDE, mortgage);
    ASSERT_EQ(o.result.readAs, kUS);
    EXPECT_EQ(o.doc->row(2)->dateText, "01.02.2025");
    EXPECT_EQ(o.doc->row(1)->amountText.find('.'), std::string::npos) << o.doc->row(1)->amountText;

    const fs::path saved = dir() / "saved.tm1";
    o.doc->saveToFile(saved);
    const std::string bytes = readAll(saved);
    EXPECT_NE(bytes.find("<NominalAnnualRate>0,065000000000000<"), std::string::npos);
    EXPECT_NE(bytes.find("<EventDate>01.02.2025<"), std::string::npos);
    EXPECT_NE(bytes.find("<DateSeparator>.<"), std::string::npos);
    EXPECT_EQ(openUnder(kDE, saved).result.readAs, "");
}

// Dates with two-digit days and months up to 12 are what both American and British
// settings write; with "." decimals, a German reader cannot tell 11 October from 10
// November and refuses, naming both and the way to choose. Readers with either setting
// open the file as their own, as they always did.
TEST_F(DocumentReadingTest, TwoReadingsOfDifferentCashFlowsAreRefused) {
    std::string text = readAll(fs::path(TAMSEL_EXAMPLES) / "rule78-loan.tm1");
    text = std::regex_replace(text, std::regex(">1/1/2025<"), ">10/11/2025<");
    text = std::regex_replace(text, std::regex(">2/1/2025<"), ">11/11/2025<");
    const fs::path file = dir() / "ambiguous.tm1";
    writeAll(file, text);

    for (const char* locale : {kDE, kFR}) {
        auto doc = documentUnder(locale);
        const int rowsBefore = doc->rowCount();
        try {
            doc->openFromFile(file);
            ADD_FAILURE() << "opened under " << locale;
        } catch (const EDocumentFileError& e) {
            EXPECT_EQ(e.kind(), EDocumentFileError::Kind::AmbiguousReading);
            EXPECT_EQ(e.readings(), (std::vector<std::string>{kUS, kGB}));
            const std::string what = e.what();
            EXPECT_NE(what.find("en_US.UTF-8, en_GB.UTF-8"), std::string::npos) << what;
            EXPECT_NE(what.find("TAMSEL_LOCALE=en_US.UTF-8"), std::string::npos) << what;
        }
        EXPECT_EQ(doc->rowCount(), rowsBefore) << "the refused file left rows behind";
    }
    Opened us = openUnder(kUS, file);
    EXPECT_EQ(us.result.readAs, "");
    EXPECT_EQ(us.doc->row(1)->date, serialFromCivil(2025, 10, 11));
    Opened gb = openUnder(kGB, file);
    EXPECT_EQ(gb.result.readAs, "");
    EXPECT_EQ(gb.doc->row(1)->date, serialFromCivil(2025, 11, 10));
}

// Readings that give the same cash flow are one reading: 10/10/2025 and 11/11/2025 are the
// same days either way round.
TEST_F(DocumentReadingTest, ReadingsOfTheSameCashFlowAreNotAmbiguous) {
    std::string text = readAll(fs::path(TAMSEL_EXAMPLES) / "rule78-loan.tm1");
    text = std::regex_replace(text, std::regex(">1/1/2025<"), ">10/10/2025<");
    text = std::regex_replace(text, std::regex(">2/1/2025<"), ">11/11/2025<");
    const fs::path file = dir() / "same.tm1";
    writeAll(file, text);
    Opened o = openUnder(kDE, file);
    EXPECT_EQ(o.result.readAs, kUS);
    EXPECT_EQ(o.doc->row(2)->date, serialFromCivil(2025, 11, 11));
}

// When no known writer's settings fit, the user's own read what they can and the rest is
// reported as before: here an American date the German reading takes day first, and a
// number in no known form.
TEST_F(DocumentReadingTest, NoFittingSettingsReadsAsBefore) {
    std::string text = readAll(fs::path(TAMSEL_EXAMPLES) / "rule78-loan.tm1");
    text = std::regex_replace(text, std::regex(">(-?[0-9]+)\\.([0-9]+)<"), ">$1'$2<");
    const fs::path file = dir() / "odd.tm1";
    writeAll(file, text);
    auto doc = documentUnder(kDE);
    EXPECT_THROW(doc->openFromFile(file), EDocumentFileError);

    text = std::regex_replace(readAll(fs::path(TAMSEL_EXAMPLES) / "rule78-loan.tm1"),
                              std::regex(">(-?[0-9]+)\\.([0-9]+)<"), ">$1,$2<");
    writeAll(file, text); // German numbers, American dates
    Opened o = openUnder(kDE, file);
    EXPECT_EQ(o.result.readAs, "");
    EXPECT_EQ(o.doc->row(2)->date, serialFromCivil(2025, 1, 2));
}

TEST(KnownFileReadings, NoTwoReadAlikeAndEachIsAWritersOwn) {
    const std::vector<RegionalSettings>& known = knownFileReadings();
    for (std::size_t i = 0; i < known.size(); ++i) {
        for (std::size_t j = i + 1; j < known.size(); ++j)
            EXPECT_FALSE(sameFileReading(known[i], known[j]))
                << known[i].localeName << " " << known[j].localeName;
    }
    // Where the machine has the locale, the table reads as the locale writes.
    for (const RegionalSettings& k : known) {
        bool installed = false;
        const RegionalSettings real = RegionalSettings::fromLocale(k.localeName, &installed);
        if (installed) {
            EXPECT_TRUE(sameFileReading(k, real))
                << k.localeName << ": " << real.shortDateFormat << " " << real.decimalSeparator;
        }
    }
}

} // namespace
