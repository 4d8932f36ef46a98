// The words of the lender conventions outside the engine: the choices of the settings
// dialog, each with a one-line example worked in the user's number format, and the
// short description the compute settings bar and the printed schedule's title add for a
// convention that is not the default.
#pragma once

#include "regional_settings.h"
#include "rounding_convention.h"
#include "text_marker.h"

#include <string>
#include <vector>

namespace convention_texts {

// One entry per choice, in code order: "Half to even (400.005 becomes 400.00)".
std::vector<std::string> interestChoices(const RegionalSettings& rs,
                                         TTextTranslation translate = untranslatedText);
std::vector<std::string> paymentChoices(const RegionalSettings& rs,
                                        TTextTranslation translate = untranslatedText);
std::vector<std::string> balanceChoices(const RegionalSettings& rs,
                                        TTextTranslation translate = untranslatedText);
std::vector<std::string> unitChoices(const RegionalSettings& rs,
                                     TTextTranslation translate = untranslatedText);

// The settings that differ from the default, joined by ", " ("Interest rounded half to
// even, Whole units"); empty for the default convention.
std::string description(const TRoundingConvention& c,
                        TTextTranslation translate = untranslatedText);

} // namespace convention_texts
