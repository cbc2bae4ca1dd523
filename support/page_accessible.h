// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTextEdit;

// A read-only page of text (the help page) as a screen reader needs it: a document rather
// than a label, with its text, its lines and the caret, so that the arrow keys read it a
// line, a word or a letter at a time and a link chosen by Tab is read as the selection.
// Qt 6.4 exposes QTextBrowser as a static label. Every page of the class of the one
// given is exposed so (the help window's).
void ExposeAsDocument(QTextEdit* page);
