// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMainWindow;

// The menus from the keyboard, as on any desktop: F10 opens the first menu, Alt alone
// selects the menu bar, Alt and an underlined letter open a menu, a letter picks an item
// in an open menu; the arrows, Enter and Esc do the rest (QMenuBar, QMenu). The captions
// keep their words: only the mnemonic mark is added. The exclusive items of the «Вид»
// submenus become groups, so that they show and announce radio marks; their handlers still
// set every mark themselves. The menus take the window's font; the menu bar keeps the
// desktop's height. Call it once the menus exist.
void SetUpMenuAccess(QMainWindow* form);
