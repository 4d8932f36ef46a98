/*
 * Lets a menu command find out whether the focused widget takes a standard editing key and, if it
 * does, hand it that key as if typed. The key is offered first as a ShortcutOverride probe, then
 * sent as a press and release.
 */
#include "grid/edit_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

QKeyCombination firstBinding(QKeySequence::StandardKey command) {
    const QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    // Only the first chord of the first binding is used. A command with no binding on this
    // platform gives an empty combination, which claimsEditKey treats as no claim.
    return keys.isEmpty() ? QKeyCombination() : keys.front()[0];
}

} // namespace

bool claimsEditKey(QWidget* focus, QKeySequence::StandardKey command) {
    const QKeyCombination key = firstBinding(command);
    if (focus == nullptr || key.toCombined() == 0)
        return false;
    // Asked as the shortcut map asks: not accepted until the widget says so.
    QKeyEvent probe(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
    probe.ignore();
    QCoreApplication::sendEvent(focus, &probe);
    return probe.isAccepted();
}

bool sendEditKey(QWidget* focus, QKeySequence::StandardKey command) {
    if (!claimsEditKey(focus, command))
        return false;
    const QKeyCombination key = firstBinding(command);
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &release);
    return true;
}
