// Cut, Copy, Paste, Select All and Undo belong to the text or number box that has the
// focus. A box claims its editing keys before the window's shortcuts see them (it
// accepts QEvent::ShortcutOverride), so the Edit menu's keys reach the grid only when no
// box wants them. The same question, asked of the focused widget, tells a command chosen
// from the menu whether a box takes it.
#pragma once

#include <QKeySequence>

class QWidget;

// Whether `focus` takes the key of `command` as its own editing key.
bool claimsEditKey(QWidget* focus, QKeySequence::StandardKey command);

// Gives `focus` the key of `command` as if it were typed, when `focus` claims it; returns
// whether it did. Every kind of box (line edit, spin box, date edit, numeric edit) then
// does the command its own way.
bool sendEditKey(QWidget* focus, QKeySequence::StandardKey command);
