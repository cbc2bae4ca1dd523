// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/set_up_frame.h"

#include "ui/colors.h"
#include "ui/twips.h"
#include "ui/digit_line_edit.h"
#include "ui/font_on_show.h"
#include "ui/layout_controls.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

// Children are created in the order Tab visits them.
SetUpFrame::SetUpFrame(QWidget* parent) : LayoutFrame(QStringLiteral("Параметры сети "), parent)
{
    PlaceFrame(this, "FrameNetParam", TwipsRect(3720, 1440, 4395, 1995));
    const QFont bold = BoxFont();
    const QColor blue = ColorFromValue(0x00FF0000, palette());
    ownAddressBox = Place(new ReadOnlyTextBox(this), QStringLiteral("TextIPMe"), TwipsRect(180, 300, 1875, 315));
    ownAddressBox->setReadOnly(true);
    SetFontWhenShown(ownAddressBox, bold);
    SetTextColor(ownAddressBox, blue);
    ownAddressLabel = NewLabel(this, QStringLiteral("Label4"), QStringLiteral("IP Вашего компьютера"),
                               TwipsRect(2160, 360, 2115, 255));
    const std::array<QString, 2> roles = {QStringLiteral("Ваш компьютер сервер"),
                                          QStringLiteral("Ваш компьютер клиент")};
    // The index is the role's number, 0 for server and 1 for client. It also picks the caption,
    // the object name and the place, and is what RoleChosen carries.
    for (int i = 0; i < 2; ++i) {
        roleButtons[i] = Place(new QRadioButton(roles[i], this), Indexed("OptionServer", i),
                               TwipsRect(180, i == 0 ? 1140 : 1500, 2175, 315));
    }
    peerAddressBox = Place(new LineTextBox(this), QStringLiteral("TextIPAdver"), TwipsRect(180, 720, 1875, 315));
    SetFontWhenShown(peerAddressBox, bold);
    // No limit: QLineEdit's own cuts a longer address from the settings at 32 767.
    peerAddressBox->setMaxLength(std::numeric_limits<int>::max());
    SetTextColor(peerAddressBox, blue);
    // The peer's and the outside address share one place in the frame. Both start hidden, and
    // ShowRoleFields shows at most one of them.
    peerAddressBox->hide();
    peerAddressLabel = NewLabel(this, QStringLiteral("Label3"), QStringLiteral("IP компьютера соперника"),
                                TwipsRect(2160, 780, 2115, 255));
    peerAddressLabel->hide();
    // Where the client types the server's address, the server reads what to give.
    outsideAddressBox =
        Place(new ReadOnlyTextBox(this), QStringLiteral("TextIPOutside"), TwipsRect(180, 720, 1875, 315));
    outsideAddressBox->setReadOnly(true);
    SetFontWhenShown(outsideAddressBox, bold);
    SetTextColor(outsideAddressBox, blue);
    outsideAddressBox->hide();
    outsideAddressLabel =
        NewLabel(this, QStringLiteral("Label6"), QStringLiteral("IP в интернете"), TwipsRect(2160, 780, 2205, 255));
    outsideAddressLabel->hide();
    lengthBox =
        Place(new DigitLineEdit(u'1', u'8', 1, this), QStringLiteral("TextLenOfNum"), TwipsRect(2520, 1080, 315, 345));
    SetFontWhenShown(lengthBox, bold);
    SetTextColor(lengthBox, blue);
    lengthLabel =
        NewLabel(this, QStringLiteral("Label5"), QStringLiteral("Знаков в числе"), TwipsRect(2940, 1140, 1275, 255));
    connectButton =
        NewButton(this, "CommandConnection", QStringLiteral("Соединение..."), TwipsRect(2520, 1500, 1695, 315));
    connect(connectButton, &QPushButton::clicked, this, &SetUpFrame::ConnectPressed);

    roleButtons[0]->setChecked(true);   // the design's role, not a choice
    // Connected after the first setChecked, so that building the frame emits no RoleChosen.
    for (int i = 0; i < 2; ++i) {
        connect(roleButtons[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A switch toggles both buttons, one off and one on. From server to client, button 0
            // reports false and is skipped, and button 1 emits RoleChosen(1), so a switch is told
            // once.
            if (on)
                emit RoleChosen(i);
        });
    }
}

// Keeps the role for later calls and shows its fields. A server sees the length and, only if there
// is one, its outside address; a client sees the peer's address box. The radio buttons are not
// touched, so the caller keeps them in step.
void SetUpFrame::ShowRoleFields(bool serverRole)
{
    server = serverRole;
    const bool outside = server && !outsideAddressBox->text().isEmpty();
    outsideAddressBox->setVisible(outside);
    outsideAddressLabel->setVisible(outside);
    lengthBox->setVisible(server);
    lengthLabel->setVisible(server);
    peerAddressBox->setVisible(!server);
    peerAddressLabel->setVisible(!server);
}

void SetUpFrame::PutCaretsAtEnd()
{
    lengthBox->setCursorPosition(int(lengthBox->text().size()));
    peerAddressBox->setCursorPosition(int(peerAddressBox->text().size()));
}

void SetUpFrame::FocusBox(SetUpBox box)
{
    QLineEdit* target = box == SetUpBox::Length ? static_cast<QLineEdit*>(lengthBox) : peerAddressBox;
    // isVisible() is also false while the frame or its window is hidden, and then the call does
    // nothing. Without the test Qt would remember the request and move the focus when the box is
    // shown later.
    if (target->isVisible())
        target->setFocus(Qt::OtherFocusReason);
}

// ShowRoleFields shows one of these two boxes and hides the other, so at most one call takes the
// focus and the role need not be asked.
void SetUpFrame::FocusRoleBox()
{
    FocusBox(SetUpBox::Length);
    FocusBox(SetUpBox::PeerAddress);
}

// An unusualPort of 0 means there is no port to mention. With 5000 the label gets ", порт 5000"
// added and the tool tip names the port; with 0 both lose what an earlier call put there.
void SetUpFrame::ShowOutsideAddresses(const QString& text, quint16 unusualPort)
{
    outsideAddressBox->setText(text);
    const QString port = unusualPort ? QStringLiteral(", порт %1").arg(unusualPort) : QString();
    outsideAddressLabel->setText(QStringLiteral("IP в интернете") + port);
    outsideAddressBox->setToolTip(unusualPort ? QStringLiteral("Порт %1: тот же порт нужен сопернику").arg(unusualPort)
                                              : QString());
    // setText leaves the caret at the end, which would scroll a long text to its tail; this shows
    // its beginning.
    outsideAddressBox->setCursorPosition(0);
    // Comes after setText, since ShowRoleFields decides by the box's text: an empty one hides the
    // box and its label. The stored role is passed back unchanged.
    ShowRoleFields(server);
}
