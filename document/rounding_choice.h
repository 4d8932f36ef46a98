// What the rounding dialog shows and gives back: the three event names of its choices,
// the mapping between its five choices and the rounding options, and its message line.
//
// The dialog offers Last Payment, First Loan, Balloon, Open Balance and Ignore as choices
// 0 to 4; Specific Line (3) has no choice of its own and shows as the first.
#pragma once

#include "codes.h"
#include "regional_settings.h"
#include "text_marker.h"

#include <array>
#include <string>

class TbufTamsel;

struct TRoundingNames {
    std::string advance;   // the "First" choice
    std::string repayment; // the "Last" choice
    std::string balloon;   // the event of the balloon line
    bool operator==(const TRoundingNames&) const = default;
};

class TRoundingChoice {
public:
    static constexpr int kChoiceCount = 5;

    // The names by the event category of row 1: the standard names for categories 1
    // and 2; for the user categories the first user name of each kind that occurs among
    // the rows (else name 1), the balloon being user repayment name 1; empty otherwise.
    static TRoundingNames namesFor(const TbufTamsel& doc);

    static int choiceOfOption(RoundingOption option);
    // Choice -1 (none) keeps `current`.
    static RoundingOption optionOfChoice(int choice, RoundingOption current);
    // The names are shown as given (a standard name the caller has translated, or the
    // user's own).
    static std::array<std::string, kChoiceCount>
    captions(const TRoundingNames& names, TTextTranslation translate = untranslatedText);
    // The message line above the choices for the residual of the last calculation.
    static std::string message(long double residual, const RegionalSettings& regional,
                               TTextTranslation translate = untranslatedText);
};
