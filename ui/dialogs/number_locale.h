// The locale a number field of a dialog reads and shows numbers in: the document's own
// decimal separator, whatever the program's language.
#pragma once

#include "cash_buffer.h"

#include <QLocale>

inline QLocale numberLocale(const TCash_Buffer& doc) {
    return doc.textFormat().regional().decimalSeparator == ","
               ? QLocale(QLocale::German, QLocale::Germany)
               : QLocale(QLocale::English, QLocale::UnitedStates);
}
