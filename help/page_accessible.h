// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTextBrowser;

// A read-only page of text (the help page) as a screen reader needs it: a document rather
// than a label, with its text, its lines and the caret, so that the arrow keys read it a
// line, a word or a letter at a time and a link chosen by Tab is read as the selection.
// Each link of the page is a child of the document, a link with its text, its target,
// its place and a press that follows it as a click does (Qt 6.4's bridge carries no
// hypertext interface, so a reader finds the links among the children).
// Qt 6.4 exposes QTextBrowser as a static label. Every page of the class of the one
// given is exposed so (the help window's).
void ExposeAsDocument(QTextBrowser* page);

// Tab chooses a link of the page by selecting it, and Qt tells a screen reader nothing of
// that: the link chosen takes the reader's focus. Called by the page once Tab has moved.
void TellLinkChosen(QTextBrowser* page);
