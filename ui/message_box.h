// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every message box of the program is one of these: OK without an icon, Yes/No with
// the question icon and No as the default, or OK with the exclamation icon.
enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Question, Exclamation };
enum class MsgAnswer { Ok, Yes, No };

struct MsgRequest {
    QString text;   // exact, CR LF line breaks included
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

// Replaces the real box, for tests: gets each request and returns the answer.
using MsgBoxHandler = std::function<MsgAnswer(const MsgRequest&)>;

// The real box: modal, titled with the application title, the text shown as plain
// text (a number or a peer's chat must never be read as markup), buttons in Russian.
MsgAnswer ShowMsgBox(QWidget* parent, const MsgRequest& request);
