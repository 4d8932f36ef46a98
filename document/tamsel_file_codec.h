// Pieces shared by the document file writer and reader: the errors, the file's code
// mappings and the text encodings of values.
//
// Value encodings (numbers use the decimal separator of the regional settings, dates
// their short date format):
// - amount: currency units x 10000 as general number text ("12345600" is 1234.56);
// - rate-15: the percent rate / 100 with exactly 15 decimals ("0.075000000000000");
// - rate: the percent rate / 100 as general number text;
// - day number: whole days since 30 December 1899.
#pragma once

#include "codes.h"
#include "regional_settings.h"
#include "text_marker.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A document file that cannot be read or written. The text is what the user sees.
class EDocumentFileError : public std::runtime_error {
public:
    enum class Kind {
        BadFormat,    // not XML, or not a document file at all
        NewerVersion, // no version this program reads
        MissingValue, // a required value is missing or empty
        NotAnInteger,
        NotANumber,
        NotADate,
        OutOfRange,
        CannotRead,
        CannotWrite,
        NotRavlenCompatible, // options the ".rv5" flavour cannot hold
        AmbiguousReading,    // the numbers and dates fit more than one writer's settings
    };

    EDocumentFileError(Kind kind, const std::string& text)
        : std::runtime_error(text), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    // A number or date that did not parse: under other regional settings it might.
    bool dependsOnRegionalSettings() const {
        return m_kind == Kind::NotANumber || m_kind == Kind::NotADate;
    }

    static EDocumentFileError badFormat();
    static EDocumentFileError newerVersion();
    static EDocumentFileError missingValue(std::string_view element);
    static EDocumentFileError notAnInteger(std::string_view element, std::string_view text);
    static EDocumentFileError notANumber(std::string_view element, std::string_view text);
    static EDocumentFileError notADate(std::string_view element, std::string_view text);
    static EDocumentFileError outOfRange(std::string_view element, std::string_view text);
    // A row's date before 1 January 1900; `row` is 1-based.
    static EDocumentFileError dateTooEarly(std::string_view element, std::string_view text,
                                           int row);
    // A series on row `row` (1-based) whose last occurrence falls after 31 December 9999.
    static EDocumentFileError seriesTooLate(int row);
    static EDocumentFileError cannotRead(const std::filesystem::path& path,
                                         const std::string& reason);
    static EDocumentFileError cannotWrite(const std::filesystem::path& path,
                                          const std::string& reason);
    static EDocumentFileError notRavlenCompatible();
    // `readings` are the locale names of the settings the file fits (two or more).
    static EDocumentFileError ambiguousReading(std::vector<std::string> readings);
    // The settings named by an AmbiguousReading error.
    const std::vector<std::string>& readings() const { return m_readings; }

private:
    Kind m_kind;
    std::vector<std::string> m_readings;
};

inline constexpr const char* kBadFileFormatText = N_("Bad file format.");
inline constexpr const char* kNewerVersionText =
    N_("File was created with a newer version of Tamsel!");
inline constexpr const char* kNotRavlenCompatibleText =
    N_("Enhanced options that are not Ravlen compatible are being used.\r\nYou must save as a TM1 "
       "file.");
// %1 the settings that fit, separated by commas; %2 the first of them.
inline constexpr const char* kAmbiguousReadingText =
    N_("This file was saved under other regional settings, and its numbers and dates read as "
       "different cash flows under each of %1. Set TAMSEL_LOCALE to the settings it was "
       "saved under (for example TAMSEL_LOCALE=%2) and open it again.");
inline constexpr const char* kFileDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

namespace tamsel_file {

// "ComputeMethod": memory 0 Normal, 1 U.S. Rule, 2 Canadian, 3 Rule of 78 are stored as
// 0, 2, 3, 1. fromFile returns false for a number outside 0-3.
int computeMethodToFile(ComputeMethod m);
bool computeMethodFromFile(int value, ComputeMethod& m);
// Alignments: memory 0 left, 1 right, 2 centre; the file swaps 1 and 2.
int alignmentToFile(int alignment);
bool alignmentFromFile(int value, int& alignment);
// "CashFlowDataLocation": memory 0 start, 1 end, 2 none are stored as 1, 2, 0.
int cashFlowPositionToFile(int position);
bool cashFlowPositionFromFile(int value, int& position);
// Frequencies of the ".rv5" flavour. Reading maps 13 to Exact/Simple and any number
// not in the table to Monthly.
int rv5FrequencyToFile(Frequency f);
Frequency rv5FrequencyFromFile(int value);

// Value texts.
std::string amountText(double amount, const RegionalSettings& rs);
std::string rate15Text(double percent, const RegionalSettings& rs);
std::string rateText(double percent, const RegionalSettings& rs);
std::string generalText(double value, const RegionalSettings& rs);
// The percent rate of a stored fraction, cleaned of the binary noise of x 100 (15
// significant digits).
double percentFromFraction(double fraction);

// The atomic write and the whole-file read of file_io.h, failing with
// EDocumentFileError::cannotWrite and cannotRead.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
std::string readFileBytes(const std::filesystem::path& path);

} // namespace tamsel_file
