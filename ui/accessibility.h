// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Makes the main window usable with a screen reader and the keyboard alone:
// - every text box is named by its label (found by object name), and the name
//   follows the label when code changes its caption; a box without a label of its
//   own takes its frame's caption, and buttons and option buttons their own;
// - Tab visits the controls of each frame in reading order: row by row from the
//   top, left to right within a row.
// Call it once, after the controls exist.
void SetUpAccessibility(QWidget* form);
