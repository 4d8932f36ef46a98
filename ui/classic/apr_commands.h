// The commands of the calculator window that open the Totals, Balance, APR detail and
// APR disclosure windows: the unknowns question, the calculation they need, the
// windows through the window's dialog factory, and the refresh after a balloon.
#pragma once

#include <QString>

class QWidget;
class TcalcController;

inline constexpr const char* kTotalsUnknownsQuestion = QT_TRANSLATE_NOOP(
    "Tamsel", "You must calculate for unknown values before getting the Totals.  Would you like to "
              "calculate for unknowns now?");
inline constexpr const char* kBalanceUnknownsQuestion = QT_TRANSLATE_NOOP(
    "Tamsel", "You must calculate for unknown values before getting a Balance.  Would you like to "
              "calculate for unknowns now?");

// Installs the handlers of Totals, Balance, APR Detail and APR Disclosure on the
// controller; the windows open over `window`.
void installAprCommands(TcalcController& controller, QWidget* window);

// The commands themselves (the handlers call these).
void runTotalsCommand(TcalcController& controller, QWidget* window);
void runBalanceCommand(TcalcController& controller, QWidget* window);
void runAprDetailCommand(TcalcController& controller, QWidget* window);
void runAprDisclosureCommand(TcalcController& controller, QWidget* window);
