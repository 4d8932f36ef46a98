// The balance query of the Balance window and of `tamsel-cli balance`: the balance of a
// computed cash flow on a date (split into principal and the interest accrued since the
// last payment), or the date on which the balance reaches an amount. It answers from the
// calculated schedule (computed again from a copy of the rows, with the document's own
// rounding): on or after its last line the balance is what that line left; between lines
// it computes the schedule of the rows trimmed at the date. It never changes the document.
#pragma once

#include "cash_buffer.h"

#include <string>

struct TBalanceQueryResult {
    long double balance = 0;
    long double principal = 0;
    long double interest = 0;
    double date = 0; // the date found when solving for the date
    // The engine's message when the schedule could not be computed; empty on success.
    std::string error;
};

// True when the balance of the cash flow grows (its first row is a deposit or
// withdrawal kind): the date search then looks for a balance at or above the amount.
bool balanceGrows(const TCash_Buffer& doc);

// Balance on `date`. When the schedule cannot be computed the result keeps `previous`,
// with the three amounts cleared, and says why in `error`.
TBalanceQueryResult balanceOnDate(const TCash_Buffer& doc, double date,
                                  TBalanceQueryResult previous = {});
// The date on which the balance reaches `amount`; a failure keeps `previous` and says why
// in `error`.
TBalanceQueryResult dateOfBalance(const TCash_Buffer& doc, long double amount,
                                  TBalanceQueryResult previous = {});
