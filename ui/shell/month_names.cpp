/*
 * Gives a month's name in the user's language from a table of English names translated at each
 * call.
 */
#include "shell/month_names.h"

#include <QCoreApplication>

#include <array>
#include <cstddef>

namespace {

constexpr std::array<const char*, 12> kMonths = {
    QT_TRANSLATE_NOOP("Tamsel", "January"),   QT_TRANSLATE_NOOP("Tamsel", "February"),
    QT_TRANSLATE_NOOP("Tamsel", "March"),     QT_TRANSLATE_NOOP("Tamsel", "April"),
    QT_TRANSLATE_NOOP("Tamsel", "May"),       QT_TRANSLATE_NOOP("Tamsel", "June"),
    QT_TRANSLATE_NOOP("Tamsel", "July"),      QT_TRANSLATE_NOOP("Tamsel", "August"),
    QT_TRANSLATE_NOOP("Tamsel", "September"), QT_TRANSLATE_NOOP("Tamsel", "October"),
    QT_TRANSLATE_NOOP("Tamsel", "November"),  QT_TRANSLATE_NOOP("Tamsel", "December")};

} // namespace

QString monthName(int month) {
    // Month 1 reads index 0 ("January"); a month outside 1..12 makes at() throw std::out_of_range.
    return QCoreApplication::translate("Tamsel",
                                       kMonths.at(static_cast<std::size_t>(month - 1)));
}
