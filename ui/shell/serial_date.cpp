/*
 * Converts between document day numbers and QDate through the civil-date helpers.
 */
#include "shell/serial_date.h"

#include "calc_date_math_ex.h"

QDate dateOfSerial(double serial) {
    const CivilDate c = civilFromSerial(serial);
    return QDate(c.year, c.month, c.day);
}

double serialOfDate(const QDate& date) {
    return serialFromCivil(date.year(), date.month(), date.day());
}
