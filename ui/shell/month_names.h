// The months' names as the windows show them, in the user's language.
#pragma once

#include <QString>

// `month` runs from 1 (January) to 12.
QString monthName(int month);
