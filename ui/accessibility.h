// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QGroupBox;
class QLabel;
class QString;
class QWidget;

// Makes the main window usable with a screen reader and the keyboard alone:
// - every text box is named by its label (found by object name), and the name
//   follows the label when code changes its caption; a box without a label of its
//   own takes its frame's caption, and buttons and option buttons their own;
// - Tab visits the controls of each frame in reading order: row by row from the
//   top, left to right within a row; the pair of role buttons is one stop, on the
//   selected one, and the arrow keys choose within it as a click does (the focus first,
//   then the click, whose handler may move the focus on);
// - the menu bar and the menus are named;
// - the status text and the move counter form a status bar, and each new line of the
//   move logs and the opponent's new chat text are spoken from there (Announcements).
// Call it after the controls exist, and again when more are built: it keeps what it
// set up before.
void SetUpAccessibility(QWidget* form);

// A frame's caption, and the name a screen reader reads for it and for each text box in it
// without a label of its own: the caption without its trailing blank, which would be read
// into the name («Вы разгадываете  panel»). Every caption change goes through here.
void SetFrameTitle(QGroupBox* frame, const QString& title);

// A label's text, with the blanks that pad it on screen kept out of its spoken name (the
// move counter's).
void SetLabelText(QLabel* label, const QString& text);

// A frame that a command opened, spoken with the status it opened with: the focus moves
// into a frame that was hidden a moment before, which a screen reader does not follow.
void AnnounceFrame(QWidget* form, const QGroupBox* frame);

// Any text spoken from the status line, while a screen reader listens.
void Announce(QWidget* form, const QString& text);

// A made, lost or failed connection is spoken when the status line takes it; other
// statuses are read on request (or spoken with the move that brought them).
void AnnounceConnectionStatus(QWidget* form, const QString& status);
