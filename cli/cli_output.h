// What `tamsel-cli calc` prints: the JSON contract, the CSV of the schedule lines, and
// the text schedule.
#pragma once

#include "buf_tamsel.h"

#include <optional>
#include <ostream>

// Which value the calculation solved, noted before it ran.
struct TSolvedKinds {
    bool amount = false;
    bool number = false;
    bool rate = false;
    std::optional<int> numberRow; // 1-based row whose number was unknown
    std::optional<int> rateRow;   // 1-based rate-change row whose rate was unknown
    static TSolvedKinds of(const TbufTamsel& doc);
};

// `readAs` names the regional settings the file was read under when they were not the
// user's own ("read_as"; null otherwise).
void writeJson(std::ostream& out, const TbufTamsel& doc, const TSolvedKinds& solved,
               const std::string& readAs);
void writeCsv(std::ostream& out, const TbufTamsel& doc);
void writeText(std::ostream& out, TbufTamsel& doc);

std::string isoDate(double serial);
// A JSON string literal.
std::string jsonString(const std::string& s);
// Amounts to the cent; -0.00 prints as 0.00.
std::string money(long double v);
// A JSON number with ten significant digits; null when not finite.
std::string number(long double v);
