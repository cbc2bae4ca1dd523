// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QGroupBox;

// Draws a frame as a desktop dialog does: its caption stands on the frame's top border
// line, which the caption interrupts, and the border begins at the caption's middle rather
// than below it. The desktop's style puts the caption above the box, which pushes the
// box's top edge down against the controls placed under it. Everything else of the frame
// and its controls keeps the desktop's style.
void UseFrameStyle(QGroupBox* frame);
