// The documents' day numbers (days since 30 December 1899, the time of day in the
// fraction) and Qt's dates: the one conversion every window uses.
#pragma once

#include <QDate>

// The date of a day number; the fraction is dropped.
QDate dateOfSerial(double serial);
// The day number of a date (a whole number).
double serialOfDate(const QDate& date);
