/*
 * Carries the rules behind the boxes above the grid. The label helpers split at the first CR or LF
 * and count code points to decide when a label needs its dialog. The rate reader strips percent
 * signs, thousands separators and blanks before the locale's number parser, and catches Unknown
 * and out-of-range rates on the way. The key refusals ask the grid rules and the document's
 * compounding. chooseCompounding checks a choice against the series periods and the compute
 * method, then writes it through the document. TBoxRules holds only a reference to the document,
 * so every check reads its current state and an accepted choice changes it in place.
 */
#include "box_rules.h"
#include "convention_texts.h"

#include "masks.h"
#include "regional_settings.h"

#include <algorithm>
#include <cmath>

namespace {

// Case-insensitive search, so "Unknown", "UNKNOWN" or "u unknown" all count. Each byte is cast to
// unsigned char before tolower, because a negative char value is undefined there.
bool mentionsUnknown(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("unknown") != std::string::npos;
}

void eraseAll(std::string& text, const std::string& what) {
    // An empty `what` must return here: find("") matches at 0 every time, so the loop below would
    // never end.
    if (what.empty())
        return;
    // Each pass searches again from the start, so every occurrence goes, including any formed by
    // joining the text around an earlier erasure.
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.erase(at, what.size());
}

} // namespace

// ---------------------------------------------------------------------------------
// Label

std::string TBoxRules::firstLine(const std::string& label) {
    // With no line break, find_first_of gives npos and substr(0, npos) returns the whole label.
    return label.substr(0, label.find_first_of("\r\n"));
}

std::string TBoxRules::withFirstLine(const std::string& label, const std::string& line) {
    // Example: label "Old\r\nsecond" with line "New" gives "New\r\nsecond". A label of one line is
    // simply replaced.
    const std::size_t end = label.find_first_of("\r\n");
    if (end == std::string::npos)
        return line;
    // The rest keeps its own line break.
    return line + label.substr(end);
}

bool TBoxRules::labelWantsDialog(const std::string& label) {
    // Characters as the user counts them: code points, line breaks left out.
    const auto characters = std::count_if(label.begin(), label.end(), [](char c) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte "é" counts once. The
        // count must exceed kLabelDialogLength, so exactly 64 characters stays in the box.
        return c != '\r' && c != '\n' && (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return static_cast<std::size_t>(characters) > kLabelDialogLength;
}

// ---------------------------------------------------------------------------------
// Rate

TBoxRules::Rate TBoxRules::limitedRate(double percent, bool unknown) {
    // Unknown wins over any value, and its percent is forced to 0.
    if (unknown)
        return {0, true};
    // NaN, infinity and magnitudes above 1000 become a known rate of 0 rather than a refusal.
    // Exactly 1000 passes unchanged.
    if (!std::isfinite(percent) || std::abs(percent) > kMaxRateMagnitude)
        return {0, false};
    return {percent, false};
}

std::optional<TBoxRules::Rate> TBoxRules::rateFromText(const std::string& text,
                                                       const RegionalSettings& rs) {
    if (mentionsUnknown(text))
        return Rate{0, true};
    // Example with separator ",": "1,234.5 %" becomes "1234.5", which parses to 1234.5, over 1000,
    // so the rate becomes 0.
    std::string number = text;
    eraseAll(number, "%");
    eraseAll(number, rs.thousandsSeparator);
    number.erase(std::remove_if(number.begin(), number.end(),
                                [](unsigned char c) { return std::isspace(c) != 0; }),
                 number.end());
    // Text made only of a percent sign, separators or blanks reads as a known rate of 0.
    if (number.empty())
        return Rate{};
    // parseNumber throwing is the only way to reach nullopt, which tells the caller the text is no
    // number.
    try {
        return limitedRate(parseNumber(number, rs), false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> TBoxRules::unknownKeyRefusal(int currentRow) const {
    // Both kinds of conflict share one refusal text. A non-empty message from either one refuses
    // the key.
    const TGridRules grid(m_doc);
    if (!grid.unknownConflict(currentRow, TGridRules::UnknownKind::Amount).empty() ||
        !grid.unknownConflict(currentRow, TGridRules::UnknownKind::Number).empty())
        return std::string(kUnknownTypesText);
    return std::nullopt;
}

std::optional<std::string> TBoxRules::minusKeyRefusal() const {
    if (m_doc.compounding() == Frequency::Continuous)
        return std::string(kNegativeContinuousText);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------
// Compounding

bool TBoxRules::fitsSeriesPeriods(Frequency compounding) const {
    // Only series count here: a row with an Unknown number, or with fewer than two occurrences,
    // never blocks a compounding.
    for (const TBufferInputClass& r : m_doc.rows().items)
        if (!r.numberIsUnknown() && r.number >= 2 &&
            TGridRules::periodConflicts(r.period, compounding))
            return false;
    return true;
}

TBoxRules::CompoundingOutcome
TBoxRules::chooseCompounding(int index, Frequency whenEntered,
                             const std::function<bool(const std::string&)>& askYesNo,
                             bool setsCurrentPeriod) {
    // Any index outside 0..12, including the -1 of an empty choice, is taken as Monthly.
    const Frequency a = index < 0 || index > 12 ? Frequency::Monthly : frequencyFromCode(index);
    CompoundingOutcome out;
    // Every call to refuse comes before the first change to the document, so a refusal leaves the
    // document as it was. It only records the text and what the box falls back to.
    auto refuse = [&out](const char* text, Frequency shows) {
        out.refusal = text;
        out.boxShows = shows;
        return out;
    };
    // Checked first under every method. The box returns to what it held when it was entered.
    if (!fitsSeriesPeriods(a))
        return refuse(kCompoundPeriodText, whenEntered);

    const ComputeMethod method = m_doc.computeMethod();
    // Under U.S. Rule a refused choice puts the box back to the document's current compounding.
    if (method == ComputeMethod::USRule && (a == Frequency::Continuous || a == Frequency::Daily))
        return refuse(ComputeRules::kUSRuleText, m_doc.compounding());
    // Under Canadian the box stands for the payment frequency: a refusal restores that, and an
    // accepted choice becomes the payment frequency too.
    if (method == ComputeMethod::Canadian) {
        if (a == Frequency::ExactSimple || a == Frequency::Continuous)
            return refuse(ComputeRules::kCanadianText, m_doc.paymentFrequency());
        if (a == Frequency::Daily && m_doc.canadianOddDays() == CanadianOddDays::Simple) {
            // Only a yes switches odd days to Compounded. settingsChanged then tells the caller to
            // rebuild the compute settings bar.
            if (!askYesNo(kCanadianDailyQuestion))
                return refuse(ComputeRules::kCanadianDailySimpleText, m_doc.paymentFrequency());
            m_doc.setCanadianOddDays(CanadianOddDays::Compounded);
            out.settingsChanged = true;
        }
        m_doc.setPaymentFrequency(a);
    } else {
        // Only a known negative rate blocks Continuous. An Unknown rate is not checked here.
        if (a == Frequency::Continuous && !m_doc.rateUnknown() && m_doc.nominalRate() < 0)
            return refuse(kNegativeContinuousText, m_doc.compounding());
        const TBufferInputClass* first = m_doc.row(1);
        // A first row of a single occurrence takes the choice as the current period when its code
        // is 2 to 11, and Monthly otherwise.
        if (setsCurrentPeriod && first != nullptr && first->number == 1)
            m_doc.setPaymentFrequency(code(a) >= 2 && code(a) <= 11 ? a : Frequency::Monthly);
        // row(rowCount()) is null when there are no rows, so an empty grid skips this step.
        if (TBufferInputClass* last = m_doc.row(m_doc.rowCount())) {
            last->compounding = a;
            last->enteredCompounding = a;
        }
    }
    // Periods, then compounding, follow the new choice under every method.
    m_doc.setCompounding(a);
    m_doc.setEnteredCompounding(a);
    m_doc.setSinglePeriods();
    // Where the payment frequency list keeps the current period, single events take it.
    if (!setsCurrentPeriod)
        TGridRules(m_doc).carryPaymentFrequency(m_doc.paymentFrequency());
    // Runs last, after the compounding, periods and payment frequency are all in place.
    m_doc.propagateCompounding();
    out.accepted = true;
    out.boxShows = a;
    return out;
}

// ---------------------------------------------------------------------------------
// Captions

std::string TBoxRules::compoundingCaption(ComputeMethod method) {
    switch (method) {
    case ComputeMethod::USRule:
        return N_("Rate Period?: ");
    case ComputeMethod::Canadian:
        return N_("Interval?: ");
    default:
        return N_("Compounding?: ");
    }
}

// The two leading blanks come first. The ", " joiner is added only when the convention description
// is non-empty.
std::string TBoxRules::computeSettingsText(const TbufTamsel& doc, TTextTranslation translate) {
    std::string text =
        "  " + TMasks::computeSettingsDescription(
                   static_cast<int>(doc.computeMethod()), static_cast<int>(doc.canadianBasis()),
                   static_cast<int>(doc.canadianOddDays()), doc.yearLength(), translate);
    if (const std::string conventions = convention_texts::description(doc.convention(), translate);
        !conventions.empty())
        text += ", " + conventions;
    return text;
}
