// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_box.h"

#include "base/app_identity.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

// Turns a request into a modal QMessageBox on the stack, blocks in its event loop until the user
// closes it, and maps the button pressed to a MsgAnswer.
MsgAnswer ShowMsgBox(QWidget* parent, const MsgRequest& request)
{
    QMessageBox box(parent);
    box.setWindowTitle(AppTitle());
    box.setTextFormat(Qt::PlainText);
    QString shown = request.text;
    // Works on a copy, as the request is const; "a\r\nb" becomes "a\nb", one break instead of two
    // control characters.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    switch (request.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    }
    // Named here so the buttons read in Russian whatever translations are installed.
    if (request.buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // button() returns null until setStandardButtons has created the button, so the captions
        // must come after it.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
        box.setDefaultButton(QMessageBox::No);
        // Esc or closing the box counts as No, so dismissing a question never confirms it.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
        box.setDefaultButton(QMessageBox::Ok);
    }
    // The window's font, and buttons with their words alone, as in the rest of the program.
    if (parent)
        box.setFont(parent->font());
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
    const int pressed = box.exec();
    if (request.buttons == MsgButtons::YesNo)
        return pressed == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    // With OK as the sole button, however the box was closed the answer is the same, so pressed is
    // not looked at.
    return MsgAnswer::Ok;
}
