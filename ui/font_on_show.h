// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFont;
class QWidget;

// Gives a widget its font when it is first shown, not when it is built. A text box lays
// out its text at once in its font, so a face given at build time loads at start-up even
// when only hidden controls use it: for the bold face of the boxes, about 1.5 ms of every
// start.
void SetFontWhenShown(QWidget* widget, const QFont& font);
