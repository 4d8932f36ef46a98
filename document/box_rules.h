// The rules of the boxes above the cash-flow grid: the label (whose box shows only the
// first line), the annual rate (a number in percent or Unknown) and the compounding,
// which must stay consistent with the periods of the rows and with the amortization
// method. Also the texts those boxes show around them: the compounding caption, the
// compute settings bar and the help texts.
//
// Each window face (the classic window and the two copies in the wizard) asks these
// rules and shows their refusals; none of them decides anything itself.
//
// Conventions: rates in percent; rows numbered from 1; a label's lines are joined by
// CR LF (as TbufTamsel keeps them).
#pragma once

#include "buf_tamsel.h"
#include "compute_rules.h"
#include "grid_rules.h"

#include <functional>
#include <optional>
#include <string>

struct RegionalSettings;

class TBoxRules {
public:
    // --- texts ---------------------------------------------------------------------
    static constexpr const char* kLabelHelp =
        N_("Enter an optional description of the schedule you are working on.  To view a larger "
           "textbox, click the >> next to the Label field.");
    static constexpr const char* kRateHelp =
        N_("Enter the interest rate for the note as a percentage (e.g. 8.5).  To calculate the "
           "rate, type \"U\" for Unknown.  Rates can be entered with up to 5 decimal places. To "
           "view the coresponding effective, periodic and daily rates, click the >> next to the "
           "field.");
    static constexpr const char* kCompoundingHelp =
        N_("This field determines how often compounding occurs.  This period is usually the same "
           "as the payment frequency.  In cases with irregular activity, compounding may me more "
           "frequent than the payment period.  To change the default setting, choose Input Setup "
           "from the Setup menu.");
    static constexpr const char* kUnknownTypesText = ComputeRules::kUnknownTypesText;
    static constexpr const char* kNegativeContinuousText = TGridRules::kNegativeContinuousText;
    static constexpr const char* kCompoundPeriodText =
        N_("That compound period cannot be used with the current cash flow periods.");
    static constexpr const char* kCanadianDailyQuestion =
        N_("A Daily interval is not allowed with Canadian Odd Days Straight-line compute method. "
           "Would you like Odd Days changed to Compounded?");

    // --- label -----------------------------------------------------------------------
    // A label longer than this, once typed in the box, opens the label dialog.
    static constexpr std::size_t kLabelDialogLength = 64;
    static std::string firstLine(const std::string& label);
    // `label` with its first line replaced by `line`; the other lines stay.
    static std::string withFirstLine(const std::string& label, const std::string& line);
    static bool labelWantsDialog(const std::string& label);

    // --- rate ------------------------------------------------------------------------
    struct Rate {
        double percent = 0;
        bool unknown = false;
        bool operator==(const Rate&) const = default;
    };
    // Above this magnitude a rate is no rate anyone means; it is taken as 0.
    static constexpr double kMaxRateMagnitude = 1000;
    // The rate box's text as the document takes it: thousands separators and a "%"
    // removed; "Unknown" anywhere makes it Unknown; empty text is 0; a magnitude above
    // 1000 is 0. Nothing for text that is no number.
    static std::optional<Rate> rateFromText(const std::string& text, const RegionalSettings& rs);
    static Rate limitedRate(double percent, bool unknown);

    explicit TBoxRules(TbufTamsel& doc) : m_doc(doc) {}

    // Typing "U" in the rate box while the grid's current row is `currentRow`: the
    // refusal when an Unknown amount or number would conflict (the rate already
    // Unknown, an Existing Fixed series on that row, an Unknown anywhere in the rows).
    std::optional<std::string> unknownKeyRefusal(int currentRow) const;
    // Typing "-" in the rate box: refused while the compounding is Continuous.
    std::optional<std::string> minusKeyRefusal() const;

    // --- compounding -------------------------------------------------------------------
    struct CompoundingOutcome {
        bool accepted = false;
        std::string refusal;          // the error text when refused
        Frequency boxShows{};         // what the box shows afterwards
        bool settingsChanged = false; // odd days switched: rewrite the compute settings bar
    };
    // A choice in the compounding box (`index` -1 for an empty choice, which counts as
    // Monthly); `whenEntered` is the choice the box held when it was entered. A refusal
    // changes nothing. `askYesNo` asks the Canadian odd-days question. Accepted, the
    // document's compounding, the current period and the rows follow the choice.
    // `setsCurrentPeriod` false (the wizard's own box under Normal, U.S. Rule and Rule
    // of 78) leaves the current period to the payment frequency list.
    CompoundingOutcome chooseCompounding(int index, Frequency whenEntered,
                                         const std::function<bool(const std::string&)>& askYesNo,
                                         bool setsCurrentPeriod = true);
    // The first rule: whether `compounding` fits the period of every series (a row of 2
    // or more occurrences; an Unknown number does not count).
    bool fitsSeriesPeriods(Frequency compounding) const;

    // --- captions ------------------------------------------------------------------------
    // The caption before the compounding box: "Compounding?: ", "Rate Period?: " (U.S.
    // Rule) or "Interval?: " (Canadian).
    static std::string compoundingCaption(ComputeMethod method);
    // The compute settings bar: two blanks, the method and the year length
    // ("  Normal Amortization, 360 Day Year").
    static std::string computeSettingsText(const TbufTamsel& doc,
                                           TTextTranslation translate = untranslatedText);

private:
    TbufTamsel& m_doc;
};
