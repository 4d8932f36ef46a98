/*
 * Chooses the regional settings a document file is read under and reads it. Every attempt goes
 * through readUnder, which parses the header and then each event with one TXMLReadWrite.
 * fittingReading makes a strict attempt and turns any failure that depends on regional settings
 * into "does not fit". readDocumentBytes tries the user's own settings, then each known writer's,
 * and compares the fitting readings by the bytes cashFlowOf writes. If none fits, it reads
 * leniently under the user's own.
 */
#include "document_reading.h"

#include "tamsel_file_codec.h"
#include "tamsel_file_read_write.h"

#include <optional>
#include <utility>

namespace {

// The locale name set here is what readDocumentBytes copies into readAs and into the names of an
// ambiguous-reading error.
RegionalSettings named(const char* locale, int countryCode, const char* currency,
                       const char* decimalSeparator, const char* thousandsSeparator,
                       const char* dateMask) {
    RegionalSettings rs =
        RegionalSettings::make(countryCode, currency, decimalSeparator, thousandsSeparator, dateMask);
    rs.localeName = locale;
    return rs;
}

// Reads the whole file under `file`; the rows' texts follow `own`. With `strict`, the
// reading stops at the first number or date that `file` would not have written, since
// the caller then drops it anyway.
TDocumentReading readUnder(std::string_view bytes, const RegionalSettings& own,
                           const RegionalSettings& file, bool strict,
                           const TTamselFileData& start) {
    TXMLReadWrite reader(own);
    reader.setFileSettings(file, strict);
    TDocumentReading r;
    r.data = start;
    r.header = reader.parseHeader(bytes, r.data);
    // Taken after parseHeader, since the header fills computeMethod and the frequencies; every
    // event is read with the same carried frequency.
    Frequency carried = r.data.computeMethod == ComputeMethod::Canadian ? r.data.canadianBasis
                                                                         : r.data.compounding;
    // In a strict reading, the first regional mismatch ends the loop. Otherwise a failing event is
    // only recorded and skipped.
    for (int i = 0; i < r.header.eventCount && !(strict && r.regionalMismatch); ++i) {
        try {
            std::optional<TBufferInputClass> row = reader.readEvent(i, carried, r.data);
            if (!row)
                break;
            r.rows.push_back(std::move(*row));
        } catch (const EDocumentFileError& e) {
            r.eventErrors.push_back(std::string(TXMLReadWrite::kEventErrorText) + " " +
                                    e.what());
            // Once set, the mismatch flag stays set for the rest of the reading.
            r.regionalMismatch = r.regionalMismatch || e.dependsOnRegionalSettings();
        }
    }
    return r;
}

// The strict reading under `file`, or nothing when some number or date does not fit it.
std::optional<TDocumentReading> fittingReading(std::string_view bytes,
                                               const RegionalSettings& own,
                                               const RegionalSettings& file,
                                               const TTamselFileData& start) {
    try {
        TDocumentReading r = readUnder(bytes, own, file, true, start);
        if (r.regionalMismatch)
            return std::nullopt;
        return r;
    } catch (const EDocumentFileError& e) {
        // A header-level error that depends on the settings also means "does not fit"; any other
        // error propagates to the caller.
        if (e.dependsOnRegionalSettings())
            return std::nullopt;
        throw;
    }
}

// The cash flow a reading gives, as bytes that two equal cash flows share.
std::string cashFlowOf(const TDocumentReading& r) {
    // The kind is fixed and the output is written under United States settings, so two readings
    // that differ only in how their texts were printed produce equal bytes.
    TTamselFileData data = r.data;
    data.fileKind = FileKind::Tm1;
    return TTamselFileReadWrite(RegionalSettings::unitedStates()).fileBytes(data, r.rows);
}

} // namespace

// Built once on first use; the same vector is returned on every call.
const std::vector<RegionalSettings>& knownFileReadings() {
    static const std::vector<RegionalSettings> readings = {
        named("en_US.UTF-8", 1, "$", ".", ",", "M/d/yyyy"),
        named("en_GB.UTF-8", 44, "\u00a3", ".", ",", "dd/MM/yyyy"),
        named("de_DE.UTF-8", 49, "\u20ac", ",", ".", "dd.MM.yyyy"),
        named("fr_FR.UTF-8", 33, "\u20ac", ",", "\u202f", "dd/MM/yyyy"),
        named("de_CH.UTF-8", 41, "CHF", ".", "\u2019", "dd.MM.yyyy"),
        named("nl_NL.UTF-8", 31, "\u20ac", ",", ".", "dd-MM-yyyy"),
        named("sv_SE.UTF-8", 46, "kr", ",", "\u00a0", "yyyy-MM-dd"),
        named("en_CA.UTF-8", 1, "$", ".", ",", "yyyy-MM-dd"),
    };
    return readings;
}

bool sameFileReading(const RegionalSettings& a, const RegionalSettings& b) {
    // Only the decimal separator and the date format decide a reading; currency and thousands
    // separator are ignored.
    return a.decimalSeparator == b.decimalSeparator && a.shortDateFormat == b.shortDateFormat;
}

TDocumentReading readDocumentBytes(std::string_view bytes, const RegionalSettings& own,
                                   const TTamselFileData& start) {
    // A file that fits the user's own settings opens under them with readAs left empty.
    if (std::optional<TDocumentReading> r = fittingReading(bytes, own, own, start))
        return std::move(*r);

    std::vector<TDocumentReading> fitting;
    std::vector<std::string> cashFlows;
    std::vector<std::string> names;
    for (const RegionalSettings& other : knownFileReadings()) {
        // Known settings that read files like the user's own were already tried above.
        if (sameFileReading(other, own))
            continue;
        std::optional<TDocumentReading> r = fittingReading(bytes, own, other, start);
        if (!r)
            continue;
        // Every fitting locale is named, even one whose cash flow repeats an earlier one. So if
        // de_DE and nl_NL give one cash flow and sv_SE another, the error lists all three.
        names.push_back(other.localeName);
        std::string cashFlow = cashFlowOf(*r);
        bool seen = false;
        for (const std::string& c : cashFlows)
            seen = seen || c == cashFlow;
        if (seen)
            continue;
        r->readAs = other.localeName;
        fitting.push_back(std::move(*r));
        cashFlows.push_back(std::move(cashFlow));
    }
    // Two or more distinct cash flows cannot be told apart, so the file is refused.
    if (fitting.size() > 1)
        throw EDocumentFileError::ambiguousReading(std::move(names));
    if (fitting.size() == 1)
        return std::move(fitting.front());
    // No writer's settings fit: the user's own read it as far as they can.
    return readUnder(bytes, own, own, false, start);
}
