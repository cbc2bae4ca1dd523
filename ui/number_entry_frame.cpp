// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/number_entry_frame.h"

#include "ui/colors.h"
#include "ui/twips.h"
#include "ui/digit_line_edit.h"
#include "ui/font_on_show.h"
#include "ui/layout_controls.h"

#include <QLabel>
#include <QPushButton>

// Children are created in the order Tab visits them.
NumberEntryFrame::NumberEntryFrame(QWidget* parent) : LayoutFrame(QStringLiteral("Игра с компьютером "), parent)
{
    PlaceFrame(this, "FrameGameNew", TwipsRect(540, 1440, 3015, 1995));
    promptLabel = NewLabel(this, Indexed("Label1", 2), QStringLiteral("Загадайте любое число"),
                           TwipsRect(540, 360, 2055, 255), Qt::AlignCenter);
    limitLabel = NewLabel(this, Indexed("Label1", 1), QStringLiteral("(не более 8 знаков)"),
                          TwipsRect(540, 600, 2055, 255), Qt::AlignCenter);
    // The 8 is the limit until SetLimit replaces it, and the caption above says the same number,
    // so the two change together.
    numberBox =
        Place(new DigitLineEdit(u'0', u'9', 8, this), QStringLiteral("TextGameNew"), TwipsRect(840, 960, 1395, 345));
    SetFontWhenShown(numberBox, BoxFont());
    SetTextColor(numberBox, ColorFromValue(0x00FF0000, palette()));
    // textChanged also fires when code sets the number, so NumberEdited is not proof that the
    // player typed. The new text is dropped on the way; a receiver reads it from numberBox.
    connect(numberBox, &QLineEdit::textChanged, this, &NumberEntryFrame::NumberEdited);
    startButton = NewButton(this, "CommandGameNew", QStringLiteral("Начать игру"), TwipsRect(840, 1440, 1365, 315));
    connect(startButton, &QPushButton::clicked, this, &NumberEntryFrame::StartPressed);
}

// Neither caption is built from length, so the caller words them to agree with it: a length of 4
// needs a limit caption that says 4.
void NumberEntryFrame::SetLimit(int length, const QString& prompt, const QString& limit)
{
    numberBox->SetMaxLength(length);
    promptLabel->setText(prompt);
    limitLabel->setText(limit);
}
