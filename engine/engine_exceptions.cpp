/*
 * Supplies the user-visible text for each engine error code of the two exception types. Each
 * constructor calls its own messageFor with the code and passes both the code and the text to
 * EEngineException, so the text is fixed when the exception is built. A code absent from a switch
 * falls to that switch's default text and does not fail.
 */
#include "engine_exceptions.h"

#include "text_marker.h"

// Covers the 1000-range codes of the cash schedule. The U.S. Rule amount search throws 1020 when
// it finds no bracket or when the root search does not converge.
std::string ECashScheduleException::messageFor(int code) {
    switch (code) {
    case 1003:
        return N_("Memory not allocated for schedule.");
    case 1006:
        return N_("Only one unknown number allowed.");
    case 1007:
        return N_("Both rate and amount can't be unknown.");
    case 1008:
        return N_("Both rate and term (#) can't be unknown.");
    case 1009:
        return N_("Both PV and term can't be unknowns.");
    case 1010:
        return N_("First event cannot be a rate event.");
    case 1011:
        return N_("Last event cannot be a rate event.");
    case 1012:
        return N_("Compounding frequency not supported.");
    case 1013:
        return N_("Rate change event not allowed with Rule-of-78s.");
    case 1014:
        return N_("Can't have multiple loan events with Rule-of-78s.");
    case 1016:
        return N_("Invalid special series for this amortization method.");
    case 1017:
        return N_("Cash flow not calculated.");
    case 1018:
        return N_("Balance date for the amount can't be calculated.");
    case 1019:
        return N_("Too many prepaid days or dates are out of order.");
    case 1020:
        return N_("Can't calculate unknown rate. Maximum number of periods reached.");
    case 1021:
        return N_("Both the existing note's payment and PV can't be unknowns.");
    case 1022:
        return N_("Both the existing note's payment and term can't be unknowns.");
    case 1023:
        return N_("Both the existing note's payment and another amount can't be unknowns.");
    case 1046:
        return N_("Invalid inputs.");
    case 1054:
        return N_("can't add period, over max periods");
    case 1060:
        // The \r\n pairs are the line breaks of the displayed message, and the adjacent literals
        // form a single string.
        return N_("Cannot solve for term.\r\n\r\nMore periods would be required,\r\nat the selected "
               "frequency, than\r\nwhat there is time for, before\r\nthe next scheduled "
               "event\r\n\r\n"
               "Example: If the cash flow frequency\r\nis quarterly and the time until the "
               "\r\nnext event is two years, you'll get\r\nthis message if the program "
               "calculates\r\n9 or more periods.");
    case 1072:
        return N_("'Odd Days Interest Paid When' can be set to 'With Origination' only\r\n\r\nwhen "
               "the second event is a payment event. Change the setting on 'Compute Setup'.");
    case 1074:
        return N_("The PV (Amount of Loan) cannot be unknown\r\n\r\nwhen initial odd days interest "
               "is paid with\r\n\r\nthe first payment. Set 'Odd Days Interest "
               "Paid'\r\n\r\nto 'With Origination' or 'Amortized'.");
    // The two default texts look swapped (a schedule failure reads "equation error" and an
    // equation failure "schedule error"); the windows have always shown them so.
    default:
        return N_("Unknown equation error.");
    }
}

// messageFor runs in the initializer list before the base exists, and it uses only its argument.
ECashScheduleException::ECashScheduleException(int code)
    : EEngineException(code, messageFor(code)) {}

// Covers the 400-range codes of the finance equations. Any other code, including every cash
// schedule code, gets the default text.
std::string EFinanceException::messageFor(int code) {
    switch (code) {
    case 423:
        return N_("Rate less than '0.00'.\r\nPayment for term does not cover principal.\r\nIncrease "
               "payment, lengthen term or\r\nreduce the amount of the loan.");
    case 425:
        return N_("Amount less than zero.");
    case 426:
        return N_("Term is infinite. Payment or withdrawal is too small.\r\nIt does not exceed "
               "periodic interest amount.\r\nIncrease payment or withdrawal amount.");
    case 433:
        return N_("'Exact', 'Continuous' and 'Daily'\r\nare not valid for this Canadian method.");
    case 434:
        return N_("'Daily' is not valid\r\nwhen straight-line odd days is selected.");
    default:
        return N_("Unknown schedule error.");
    }
}

// Follows the same pattern as ECashScheduleException: the code and its text go to EEngineException
// together.
EFinanceException::EFinanceException(int code) : EEngineException(code, messageFor(code)) {}
