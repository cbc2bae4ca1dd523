// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// Runs `then` once the window has had its first paint, when the event loop turns after it:
// work a user need not wait for (a file written, say) comes after the window is on the
// screen. Never, when the window goes before it is painted.
void AfterFirstPaint(QWidget* window, std::function<void()> then);
