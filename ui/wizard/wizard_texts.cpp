/*
 * Supplies every translated string the wizard window shows per step: the tab captions, headings,
 * explanations, event-control prompts and frequency prompt. Each text is chosen by step index (0
 * for Step 1 through 4 for Step 5) and by Variant, where anything other than Variant::Loan gets
 * the investment wording. All strings are marked with QT_TRANSLATE_NOOP and translated only at
 * lookup through the local tr, so a language change is picked up the next time a text is fetched.
 * The functions hold no state and can be called in any order.
 */
#include "wizard/wizard_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace wizard_texts {

namespace {

// Every lookup goes through the one "Tamsel" context, so the QT_TRANSLATE_NOOP marks below must
// use that same context, or the extracted entries will never match at run time.
QString tr(const char* text) {
    return QCoreApplication::translate("Tamsel", text);
}

// The first step opens with the same paragraph for a loan and an investment.
const char* const kIntro = QT_TRANSLATE_NOOP(
    "Tamsel", "A cash flow is money moving over time: an amount you borrow or save, and the "
              "payments or deposits that follow. In five short steps this wizard builds yours "
              "and then shows the whole schedule, payment by payment.");

// Per step, the loan's text and the investment's.
const char* const kExplanations[][2] = {
    {QT_TRANSLATE_NOOP("Tamsel",
                       "Choose a loan or debt for a mortgage, a car loan or any money you "
                       "borrow and pay back. Choose an investment for a savings plan, where "
                       "you put money in and may take some out later. You have chosen a "
                       "loan: click Next or press Enter to go on."),
     QT_TRANSLATE_NOOP("Tamsel",
                       "Choose a loan or debt for a mortgage, a car loan or any money you "
                       "borrow and pay back. Choose an investment for a savings plan, where "
                       "you put money in and may take some out later. You have chosen an "
                       "investment: click Next or press Enter to go on.")},
    {QT_TRANSLATE_NOOP("Tamsel",
                       "How often do you pay? Most mortgages and car loans are paid monthly.\n\n"
                       "The annual interest rate is the yearly rate your lender quotes: type "
                       "6.5 for 6.5 %. If you know your payments but not the rate, type U "
                       "and the wizard works the rate out for you.\n\n"
                       "Compounding is how often interest is added to what you owe; it is "
                       "usually the same as the payment frequency. With simple interest, "
                       "interest is never added, so you never pay interest on interest."),
     QT_TRANSLATE_NOOP("Tamsel",
                       "How often do you pay in or take money out? Many savings plans run "
                       "monthly.\n\n"
                       "The annual interest rate is the yearly rate your bank or fund pays: "
                       "type 3 for 3 %. If you know what goes in and what should come out "
                       "but not the rate, type U and the wizard works it out for you.\n\n"
                       "Compounding is how often the interest you earn is added to your "
                       "savings, so that it earns interest too. With simple interest, "
                       "interest is never added.")},
    {QT_TRANSLATE_NOOP("Tamsel",
                       "A cash flow is a list of events. Each event has a type, a date, an "
                       "amount and the number of times it happens.\n\n"
                       "The first event of a loan is usually the loan itself: the money you "
                       "receive on the day the loan starts. Enter the amount you borrow and "
                       "leave the number of times at 1.\n\n"
                       "One value in the whole cash flow may be Unknown: type U into an "
                       "amount or a number of times and the wizard calculates it."),
     QT_TRANSLATE_NOOP("Tamsel",
                       "A cash flow is a list of events. Each event has a type, a date, an "
                       "amount and the number of times it happens.\n\n"
                       "The first event of an investment is usually the opening deposit: "
                       "the money you put in on the first day. Enter its amount and leave "
                       "the number of times at 1.\n\n"
                       "One value in the whole cash flow may be Unknown: type U into an "
                       "amount or a number of times and the wizard calculates it.")},
    {QT_TRANSLATE_NOOP("Tamsel",
                       "The second event is usually the series of payments that pays the "
                       "loan back. Enter the date of the first payment, the amount of each "
                       "payment and how many there are: a 30-year mortgage paid monthly has "
                       "360 payments.\n\n"
                       "Don't know the payment? Type U as the amount and the wizard finds "
                       "the payment that pays the loan off exactly. Or type U as the number "
                       "of times to learn how long your payment takes to pay it off."),
     QT_TRANSLATE_NOOP("Tamsel",
                       "The second event is usually your regular deposits, or the "
                       "withdrawals you plan. Enter the date of the first one, the amount "
                       "and how many times it happens: saving every month for 10 years "
                       "makes 120 deposits.\n\n"
                       "Don't know one of them? Type U as the amount or as the number of "
                       "times and the wizard calculates it for you.")},
    {QT_TRANSLATE_NOOP("Tamsel",
                       "Here is your whole loan as a table, the same one the classic view "
                       "uses. Add more events on the empty lines, such as extra payments or "
                       "a change of interest rate, or correct any value. When you are "
                       "ready, click Schedule to calculate and see every payment."),
     QT_TRANSLATE_NOOP("Tamsel",
                       "Here is your whole investment as a table, the same one the classic "
                       "view uses. Add more events on the empty lines, such as extra "
                       "deposits, withdrawals or a change of interest rate, or correct any "
                       "value. When you are ready, click Schedule to calculate and see how "
                       "your savings grow.")},
};

} // namespace

// The five captions line up with the Step enum, so step must be 0 to 4.
QString stepCaption(int step) {
    static const char* const captions[] = {
        QT_TRANSLATE_NOOP("Tamsel", "Step 1 - Cash Flow Type"),
        QT_TRANSLATE_NOOP("Tamsel", "Step 2 - Initial Values"),
        QT_TRANSLATE_NOOP("Tamsel", "Step 3 - First Cash Flow"),
        QT_TRANSLATE_NOOP("Tamsel", "Step 4 - Second Cash Flow"),
        QT_TRANSLATE_NOOP("Tamsel", "Step 5 - Additional Cash Flows"),
    };
    // The caption is translated on each call, not when the static table is built, so the current
    // language is used.
    return tr(captions[step]);
}

// Only Steps 2 to 4 depend on the variant. Step 1 and Step 5 read the same for a loan and an
// investment.
QString stepHeading(int step, Variant v) {
    const bool loan = v == Variant::Loan;
    switch (step) {
    case 0:
        return tr("Welcome! Let's set up your cash flow");
    case 1:
        return loan ? tr("The terms of your loan") : tr("The terms of your savings");
    case 2:
        return loan ? tr("The first event: the money you borrow")
                    : tr("The first event: your opening deposit");
    case 3:
        return loan ? tr("The second event: your payments")
                    : tr("The second event: your regular deposits or withdrawals");
    // Step 5 (index 4) and any value outside 0 to 3 get the closing heading.
    default:
        return tr("Your whole cash flow");
    }
}

// Builds the paragraph under a step's heading from the kExplanations row for the step, using
// column 0 for a loan and column 1 for an investment.
QString stepExplanation(int step, Variant v) {
    // The table has five rows, so last is 4. A step of 7 reads row 4, and a step of -1 reads row
    // 0.
    const int last = static_cast<int>(std::size(kExplanations)) - 1;
    const QString text = tr(kExplanations[std::clamp(step, 0, last)][v == Variant::Loan ? 0 : 1]);
    // Only an exact step 0 gets the shared introduction in front, with one blank line between. For
    // a loan, Step 1 reads the kIntro paragraph, then the blank line, then the loan's "You have
    // chosen a loan" text. A step that was clamped up to 0 from a negative value gets no
    // introduction.
    return step == 0 ? tr(kIntro) + QStringLiteral("\n\n") + text : text;
}

// Returns the four prompts in the order type, date, amount, number of times. With second false
// they are the Step 3 prompts for row 1; with it true they are the Step 4 prompts for row 2. The
// ampersand in each text marks the letter of its Qt mnemonic.
EventPrompts eventPrompts(bool second, Variant v) {
    const bool loan = v == Variant::Loan;
    // Of the first event's four prompts, only the amount prompt changes with the variant. The
    // type, date and number-of-times prompts are shared.
    if (!second)
        return {tr("What event t&ype do you want to select for the origination event?:"),
                tr("And the first event occurs on &what date?:"),
                loan ? tr("Enter the &amount for the first event. (Type a \"U\" if this is "
                          "\"Unknown\".):")
                     : tr("Enter the &amount for this event. (Type a \"U\" if this is "
                          "\"Unknown\".):"),
                tr("Enter the number of &times this event occurs. (Type a \"U\" if this is "
                   "\"Unknown\".):")};
    // The second event's prompts use question wording, and again only the amount prompt differs
    // between a loan and an investment.
    return {tr("What event t&ype do you want to select for the second event?:"),
            tr("And the second event occurs on &what date?:"),
            loan ? tr("What is the &amount for the second event?. (Type a \"U\" if this is "
                      "\"Unknown\".):")
                 : tr("What is the &amount for the next event?. (Type a \"U\" if this is "
                      "\"Unknown\".):"),
            tr("What is the number of &times this event occurs?. (Type a \"U\" if this is "
               "\"Unknown\".):")};
}

// The loan text and the investment text mark different mnemonic letters ("y" and "l"). Each must
// stay clear of the other mnemonics on Step 2.
QString frequencyPrompt(Variant v) {
    return v == Variant::Loan ? tr("Select a pa&yment frequency:")
                              : tr("Select a cash f&low frequency:");
}

} // namespace wizard_texts
