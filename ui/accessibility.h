// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Makes the main window usable with a screen reader and the keyboard alone:
// - every text box is named by its label (found by object name), and the name
//   follows the label when code changes its caption; a box without a label of its
//   own takes its frame's caption, and buttons and option buttons their own;
// - Tab visits the controls of each frame in reading order: row by row from the
//   top, left to right within a row; the pair of role buttons is one stop, on the
//   selected one;
// - the menu bar and the menus are named;
// - the status text and the move counter form a status bar, and each new line of the
//   move logs and the opponent's new chat text are spoken from there (Announcements).
// Call it after the controls exist, and again when more are built: it keeps what it
// set up before.
void SetUpAccessibility(QWidget* form);
