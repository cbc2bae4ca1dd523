// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/guess_frame.h"

#include "ui/twips.h"
#include "ui/digit_line_edit.h"
#include "ui/font_on_show.h"
#include "ui/layout_controls.h"
#include "ui/multi_line_text_box.h"

#include <QLineEdit>
#include <QPushButton>

// Children are created in the order Tab visits them.
GuessFrame::GuessFrame(QWidget* parent) : LayoutFrame(QStringLiteral("Вы разгадываете "), parent)
{
    // Both rows end at 2895 twips: the button at 1680 + 1215, the log at 180 + 2715.
    PlaceFrame(this, "FrameAdver", TwipsRect(3240, 120, 3075, 4515));
    const QFont bold = BoxFont();
    guessBox =
        Place(new DigitLineEdit(u'0', u'9', 8, this), QStringLiteral("TextSetNum"), TwipsRect(180, 300, 1395, 315));
    SetFontWhenShown(guessBox, bold);
    enterButton = NewButton(this, "CommandSet", QStringLiteral("Ввести"), TwipsRect(1680, 300, 1215, 315));
    // The text is read at the click and passed on unchecked, empty or not. A disabled button sends
    // no click, so disabling it also stops the signal.
    connect(enterButton, &QPushButton::clicked, this, [this] { emit GuessEntered(guessBox->text()); });
    ownGuesses = Place(new MultiLineTextBox(this), QStringLiteral("TextFromMe"), TwipsRect(180, 660, 2715, 3675));
    // Locks out typing; the program can still write the log.
    ownGuesses->setReadOnly(true);
    SetFontWhenShown(ownGuesses, bold);
}
