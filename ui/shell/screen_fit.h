// A window opens at its designed size where the screen has room for it, else as large as
// the screen's free area allows less the frame the window manager adds, and never below
// its least size.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

inline QSize sizeOnScreen(const QWidget* window, QSize designed) {
    // The title bar and borders around the client area.
    constexpr QSize kFrame(16, 40);
    const QScreen* screen =
        window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr)
        designed = designed.boundedTo(screen->availableGeometry().size() - kFrame);
    return designed.expandedTo(window->minimumSize());
}
