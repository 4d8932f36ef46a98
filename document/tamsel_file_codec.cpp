#include "tamsel_file_codec.h"

#include "file_io.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------
// Errors

namespace {

std::string quoted(std::string_view text) {
    // Long or binary junk would swamp the message box.
    std::string out;
    for (const char c : text.substr(0, 40))
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (text.size() > 40)
        out += "...";
    return "\"" + out + "\"";
}

} // namespace

EDocumentFileError EDocumentFileError::badFormat() {
    return {Kind::BadFormat, kBadFileFormatText};
}

EDocumentFileError EDocumentFileError::newerVersion() {
    return {Kind::NewerVersion, kNewerVersionText};
}

EDocumentFileError EDocumentFileError::missingValue(std::string_view element) {
    return {Kind::MissingValue, "The value of \"" + std::string(element) + "\" is missing."};
}

EDocumentFileError EDocumentFileError::notAnInteger(std::string_view element,
                                                    std::string_view text) {
    return {Kind::NotAnInteger,
            quoted(text) + " is not a valid whole number for \"" + std::string(element) + "\"."};
}

EDocumentFileError EDocumentFileError::notANumber(std::string_view element, std::string_view text) {
    return {Kind::NotANumber,
            quoted(text) + " is not a valid number for \"" + std::string(element) + "\"."};
}

EDocumentFileError EDocumentFileError::notADate(std::string_view element, std::string_view text) {
    return {Kind::NotADate,
            quoted(text) + " is not a valid date for \"" + std::string(element) + "\"."};
}

EDocumentFileError EDocumentFileError::outOfRange(std::string_view element, std::string_view text) {
    return {Kind::OutOfRange,
            "The value " + quoted(text) + " of \"" + std::string(element) + "\" is out of range."};
}

EDocumentFileError EDocumentFileError::dateTooEarly(std::string_view element,
                                                    std::string_view text, int row) {
    return {Kind::OutOfRange, "The date " + quoted(text) + " of \"" + std::string(element) +
                                  "\" on row " + std::to_string(row) +
                                  " is before January 1, 1900."};
}

EDocumentFileError EDocumentFileError::seriesTooLate(int row) {
    return {Kind::OutOfRange,
            "The series on row " + std::to_string(row) + " runs past December 31, 9999."};
}

EDocumentFileError EDocumentFileError::cannotRead(const fs::path& path, const std::string& reason) {
    return {Kind::CannotRead, "Cannot open \"" + path.string() + "\": " + reason + "."};
}

EDocumentFileError EDocumentFileError::cannotWrite(const fs::path& path,
                                                   const std::string& reason) {
    return {Kind::CannotWrite, "Cannot save \"" + path.string() + "\": " + reason + "."};
}

EDocumentFileError EDocumentFileError::ambiguousReading(std::vector<std::string> readings) {
    std::string list;
    for (const std::string& r : readings)
        list += (list.empty() ? "" : ", ") + r;
    EDocumentFileError e(Kind::AmbiguousReading,
                         withValues(kAmbiguousReadingText,
                                    {list, readings.empty() ? std::string() : readings.front()}));
    e.m_readings = std::move(readings);
    return e;
}

EDocumentFileError EDocumentFileError::notRavlenCompatible() {
    return {Kind::NotRavlenCompatible, kNotRavlenCompatibleText};
}

namespace tamsel_file {

// ---------------------------------------------------------------------------------
// Code mappings

int computeMethodToFile(ComputeMethod m) {
    switch (m) {
    case ComputeMethod::Normal:
        return 0;
    case ComputeMethod::USRule:
        return 2;
    case ComputeMethod::Canadian:
        return 3;
    case ComputeMethod::Rule78:
        return 1;
    }
    return 0;
}

bool computeMethodFromFile(int value, ComputeMethod& m) {
    switch (value) {
    case 0:
        m = ComputeMethod::Normal;
        return true;
    case 1:
        m = ComputeMethod::Rule78;
        return true;
    case 2:
        m = ComputeMethod::USRule;
        return true;
    case 3:
        m = ComputeMethod::Canadian;
        return true;
    default:
        return false;
    }
}

int alignmentToFile(int alignment) {
    return alignment == 1 ? 2 : alignment == 2 ? 1 : alignment;
}

bool alignmentFromFile(int value, int& alignment) {
    if (value < 0 || value > 2)
        return false;
    alignment = alignmentToFile(value); // the swap is its own inverse
    return true;
}

int cashFlowPositionToFile(int position) {
    switch (position) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

bool cashFlowPositionFromFile(int value, int& position) {
    switch (value) {
    case 1:
        position = 0;
        return true;
    case 2:
        position = 1;
        return true;
    case 0:
        position = 2;
        return true;
    default:
        return false;
    }
}

namespace {
// File number of each memory code 0-12 in the ".rv5" flavour.
constexpr std::array<int, 13> kRv5Codes = {0, 2, 3, 4, 5, 10, 6, 7, 8, 9, 11, 12, 1};
} // namespace

int rv5FrequencyToFile(Frequency f) {
    const int c = code(f);
    return c >= 0 && c <= 12 ? kRv5Codes[static_cast<std::size_t>(c)] : 6;
}

Frequency rv5FrequencyFromFile(int value) {
    if (value == 13)
        return Frequency::ExactSimple;
    for (std::size_t c = 0; c < kRv5Codes.size(); ++c)
        if (kRv5Codes[c] == value)
            return frequencyFromCode(static_cast<int>(c));
    return Frequency::Monthly;
}

// ---------------------------------------------------------------------------------
// Value texts

std::string generalText(double value, const RegionalSettings& rs) {
    return formatGeneralNumber(value, rs);
}

std::string amountText(double amount, const RegionalSettings& rs) {
    return formatGeneralNumber(amount * 10000.0, rs);
}

std::string rate15Text(double percent, const RegionalSettings& rs) {
    std::array<char, 64> buf{};
    std::snprintf(buf.data(), buf.size(), "%.15f", percent / 100.0);
    std::string s = buf.data();
    if (s.starts_with('-') && s.find_first_of("123456789") == std::string::npos)
        s.erase(0, 1);
    if (const auto dot = s.find('.'); dot != std::string::npos)
        s.replace(dot, 1, rs.decimalSeparator);
    return s;
}

std::string rateText(double percent, const RegionalSettings& rs) {
    return formatGeneralNumber(percent / 100.0, rs);
}

double percentFromFraction(double fraction) {
    const double percent = fraction * 100.0;
    if (!std::isfinite(percent))
        return percent;
    std::array<char, 64> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), percent, std::chars_format::general, 15);
    double clean = percent;
    std::from_chars(buf.data(), res.ptr, clean, std::chars_format::general);
    return clean;
}

// ---------------------------------------------------------------------------------
// Files

void writeFileAtomically(const fs::path& path, std::string_view bytes) {
    try {
        file_io::writeFileAtomically(path, bytes);
    } catch (const file_io::EFileError& e) {
        throw EDocumentFileError::cannotWrite(path, e.reason());
    }
}

std::string readFileBytes(const fs::path& path) {
    try {
        return file_io::readFileBytes(path);
    } catch (const file_io::EFileError& e) {
        throw EDocumentFileError::cannotRead(path, e.reason());
    }
}

} // namespace tamsel_file
