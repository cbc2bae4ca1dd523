// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/own_number_frame.h"

#include "ui/twips.h"
#include "ui/font_on_show.h"
#include "ui/layout_controls.h"
#include "ui/line_text_box.h"
#include "ui/multi_line_text_box.h"

#include <QLabel>

// Children are created in the order Tab visits them.
OwnNumberFrame::OwnNumberFrame(QWidget* parent) : LayoutFrame(QStringLiteral("Соперник разгадывает "), parent)
{
    PlaceFrame(this, "FrameMe", TwipsRect(60, 120, 3075, 4515));
    const QFont bold = BoxFont();
    numberBox = Place(new ReadOnlyTextBox(this), QStringLiteral("TextMeNum"), TwipsRect(180, 300, 1395, 315));
    // QLineEdit applies its maximum length to setText too, so of a longer number set by code only
    // the first 8 characters would be kept.
    numberBox->setMaxLength(8);
    numberBox->setReadOnly(true);
    SetFontWhenShown(numberBox, bold);
    numberLabel = NewLabel(this, Indexed("Label1", 0), QStringLiteral("Ваше число"), TwipsRect(1680, 360, 1035, 195));
    opponentGuesses =
        Place(new MultiLineTextBox(this), QStringLiteral("TextFromAdver"), TwipsRect(180, 660, 2715, 3675));
    // Read-only stops typing and pasting but not changes made by code, so guesses can still be
    // added, and the player can still select and copy them.
    opponentGuesses->setReadOnly(true);
    SetFontWhenShown(opponentGuesses, bold);
}
