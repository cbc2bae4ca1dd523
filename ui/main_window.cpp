// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "net/discovery.h"
#include "net/net_play.h"
#include "net/network_presence.h"
#include "net/winsock.h"
#include "support/colors.h"
#include "support/form_about.h"
#include "support/help_launcher.h"
#include "support/layout_font.h"
#include "support/twips.h"
#include "ui/accessibility.h"
#include "ui/default_button_event.h"
#include "ui/digit_line_edit.h"
#include "ui/font_on_show.h"
#include "ui/form_record.h"
#include "ui/frame_style.h"
#include "ui/line_control.h"
#include "ui/menu_access.h"
#include "ui/multi_line_text_box.h"
#include "ui/server_list.h"
#include "ui/line_text_box.h"
#include "ui/window_icon.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QSysInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <cstdio>
#include <limits>

namespace {

constexpr int DesignClientHeight = 5055;   // twips, below the menu bar
constexpr int ComputerGameWidth = 6470;    // outer width, twips

const std::array<const char*, 6> ColorNames = {"Черный", "Синий", "Зеленый", "Красный", "Коричневый", "Фиолетовый"};
constexpr std::array<quint32, 6> ColorValues = {0x80000012, 0x00FF0000, 0x00008000, 0x000000C0, 0x00004080, 0x00800080};

// "цифры" after "из 1", "цифр" after "из 2" to "из 8".
QString CountWord(int n)
{
    if (n == 1)
        return QStringLiteral("цифры");
    if (n >= 2 && n <= 8)
        return QStringLiteral("цифр");
    return QString();
}

// "должно быть 1 цифра", "4 цифры", "5 цифр".
QString MsgLenOfNumFor(int n)
{
    QString word;
    if (n == 1)
        word = QStringLiteral("цифра");
    else if (n >= 2 && n <= 4)
        word = QStringLiteral("цифры");
    else if (n >= 5 && n <= 8)
        word = QStringLiteral("цифр");
    return QStringLiteral("В числе должно быть ") + QString::number(n) + QLatin1Char(' ') + word;
}

// The layout was drawn for MS Sans Serif; where it is missing, the first of its
// look-alikes of similar width, so that captions fit their places.
QFont LayoutFont(qreal points, bool bold)
{
    QFont f(LayoutFamily());
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QGroupBox* NewFrame(QWidget* parent, const char* name, const QString& caption, const QRect& r)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(name));
    UseFrameStyle(frame);
    frame->setGeometry(r);
    frame->hide();
    return frame;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& r,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    label->setGeometry(r);
    return label;
}

template <class Box>
Box* Place(Box* box, const QString& name, const QRect& r)
{
    box->setObjectName(name);
    box->setGeometry(r);
    return box;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QRect& r)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setGeometry(r);
    return button;
}

QString Indexed(const char* name, int index)
{
    return QLatin1String(name) + QLatin1Char('_') + QString::number(index);
}

void SetTextColor(QWidget* box, const QColor& color)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, color);
    box->setPalette(p);
}

} // namespace

FormMain::FormMain(const AppIdentity& identity, QWidget* parent)
    : QMainWindow(parent), id(identity), rules(game, *this), settings(identity)
{
    Q_INIT_RESOURCE(ui_resources);
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(AppTitle());
    setWindowIcon(WindowIcon());
    // A fixed single border with a minimise button and a close box, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    setFont(LayoutFont(8.25, false));

    winsock = new Winsock(this);
    winsock->setObjectName(QStringLiteral("Winsock"));
    // Before the controls: selecting a role while they are built already runs its handler.
    net = new NetPlay(game, rules, *winsock, *this, *this, this);

    BuildMenus();
    SetUpMenuAccess(this);
    BuildControls();
    SetUpAccessibility(this);
    Load();
    // Answered by the window manager while the program goes on to its first show.
    frameQuery.Ask(this);

    // Servers on the local network: a listening one announces itself until a client comes or
    // it stops; the client's address box offers those it sees.
    connect(winsock, &Winsock::ListeningChanged, this, [this](bool listening) {
        if (discovery && listening)
            discovery->StartAnnouncing({QSysInfo::machineHostName(), quint16(winsock->LocalPort()), game.LenOfNum,
                                        QStringLiteral("%1.%2.%3").arg(id.Major).arg(id.Minor).arg(id.Revision), {}});
        else if (discovery)
            discovery->StopAnnouncing();
    });

#if QT_CONFIG(sessionmanager)
    // Qt 6 no longer closes the windows when the session ends (log-off, shutdown), so the
    // question and the settings would be skipped.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            const bool mayAsk = game.GameState != 0 && manager.allowsInteraction();
            if (!SessionEnding(mayAsk))
                manager.cancel();
            if (mayAsk)
                manager.release();
        }, Qt::DirectConnection);
    }
#endif
}

FormMain::~FormMain()
{
    // The chat box loses the focus while the window is taken apart; by then no handler of
    // this window may run.
    if (frames)
        disconnect(frames->TextMessageFromMe, nullptr, this, nullptr);
    disconnect(winsock, &Winsock::ListeningChanged, this, nullptr);
    // Announcing stops; the list goes while its box still exists.
    SetDiscovery(nullptr);
    delete serverList;
    serverList = nullptr;
}

void FormMain::SetMessageBoxHandler(MsgBoxHandler handler)
{
    msgHandler = std::move(handler);
}

void FormMain::SetShell(Shell* replacement)
{
    shell = replacement ? replacement : &desktopShell;
}

void FormMain::SetDiscovery(Discovery* mechanism)
{
    if (discovery)
        discovery->StopAnnouncing();
    discovery = mechanism;
    if (serverList)
        serverList->SetDiscovery(mechanism);
}

qint32 FormMain::AnnouncedPort(const QString& host) const
{
    return serverList ? serverList->PickedPort(host) : 0;
}

MsgAnswer FormMain::MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon)
{
    const MsgRequest request{text, buttons, icon};
    if (msgHandler)
        return msgHandler(request);
    return ShowMsgBox(this, request);
}

// ---- Building the window ----

void FormMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));

    MnuGame = bar->addMenu(QStringLiteral("Игра"));
    MnuGame->setObjectName(QStringLiteral("MnuGame"));
    connect(MnuGame, &QMenu::aboutToShow, this, &FormMain::MnuGame_Click);
    MnuGameNewComp = MnuGame->addAction(QStringLiteral("Игра с компьютером"));
    MnuGameNewComp->setObjectName(QStringLiteral("MnuGameNewComp"));
    MnuGameNewComp->setShortcut(Qt::Key_F2);
    connect(MnuGameNewComp, &QAction::triggered, this, &FormMain::MnuGameNewComp_Click);
    MnuGameNewNet = MnuGame->addAction(QStringLiteral("Игра по сети"));
    MnuGameNewNet->setObjectName(QStringLiteral("MnuGameNewNet"));
    MnuGameNewNet->setShortcut(Qt::Key_F3);
    connect(MnuGameNewNet, &QAction::triggered, this, &FormMain::MnuGameNewNet_Click);
    // The computer of the next game; one of the two is always chosen.
    MnuGameLevel = MnuGame->addMenu(QStringLiteral("Соперник"));
    MnuGameLevel->setObjectName(QStringLiteral("MnuGameLevel"));
    auto* levels = new QActionGroup(MnuGameLevel);
    levels->setExclusive(true);
    for (int i = 0; i < 2; ++i) {
        MnuGameLevel1[i] = MnuGameLevel->addAction(OpponentName(i));
        MnuGameLevel1[i]->setObjectName(Indexed("MnuGameLevel1", i));
        MnuGameLevel1[i]->setCheckable(true);
        levels->addAction(MnuGameLevel1[i]);
        connect(MnuGameLevel1[i], &QAction::triggered, this, [this, i] { MnuGameLevel1_Click(i); });
    }
    MnuGameLevel1[0]->setChecked(true);
    MnuGameRecord = MnuGame->addAction(QStringLiteral("Статистика..."));
    MnuGameRecord->setObjectName(QStringLiteral("MnuGameRecord"));
    connect(MnuGameRecord, &QAction::triggered, this, &FormMain::MnuGameRecord_Click);
    MnuGame->addSeparator()->setObjectName(QStringLiteral("MnuGame1"));
    MnuGameExit = MnuGame->addAction(QStringLiteral("Выход"));
    MnuGameExit->setObjectName(QStringLiteral("MnuGameExit"));
    connect(MnuGameExit, &QAction::triggered, this, &FormMain::MnuGameExit_Click);

    MnuView = bar->addMenu(QStringLiteral("Вид"));
    MnuView->setObjectName(QStringLiteral("MnuView"));
    MnuViewSort = MnuView->addMenu(QStringLiteral("Расположение ходов"));
    MnuViewSort->setObjectName(QStringLiteral("MnuViewSort"));
    const std::array<QString, 2> sortNames = {QStringLiteral("Последний вверху"), QStringLiteral("Последний внизу")};
    for (int i = 0; i < 2; ++i) {
        MnuViewSort1[i] = MnuViewSort->addAction(sortNames[i]);
        MnuViewSort1[i]->setObjectName(Indexed("MnuViewSort1", i));
        MnuViewSort1[i]->setCheckable(true);
        connect(MnuViewSort1[i], &QAction::triggered, this, [this, i] { MnuViewSort1_Click(i); });
    }
    MnuViewSort1[0]->setChecked(true);
    MnuView->addSeparator()->setObjectName(QStringLiteral("MnuView1"));

    // The handlers set every mark themselves; a click on a ticked item keeps its tick.
    auto colorMenu = [this](const char* menuName, const QString& caption, const char* itemName,
                            std::array<QAction*, 6>& items, int designMark, void (FormMain::*click)(int)) {
        QMenu* menu = MnuView->addMenu(caption);
        menu->setObjectName(QLatin1String(menuName));
        for (int i = 0; i < 6; ++i) {
            items[i] = menu->addAction(QString::fromUtf8(ColorNames[i]));
            items[i]->setObjectName(Indexed(itemName, i));
            items[i]->setCheckable(true);
            items[i]->setChecked(i == designMark);
            connect(items[i], &QAction::triggered, this, [this, click, i] { (this->*click)(i); });
        }
        return menu;
    };
    MnuViewMeColor = colorMenu("MnuViewMeColor", QStringLiteral("Цвет Ваш"), "MnuViewMeColor1", MnuViewMeColor1, 2,
                               &FormMain::MnuViewMeColor1_Click);
    MnuViewAdverColor = colorMenu("MnuViewAdverColor", QStringLiteral("Цвет соперника"), "MnuViewAdverColor1",
                                  MnuViewAdverColor1, 1, &FormMain::MnuViewAdverColor1_Click);

    MnuHelp = bar->addMenu(QStringLiteral("Справка"));
    MnuHelp->setObjectName(QStringLiteral("MnuHelp"));
    MnuHelpShow = MnuHelp->addAction(QStringLiteral("Вызов справки"));
    MnuHelpShow->setObjectName(QStringLiteral("MnuHelpShow"));
    MnuHelpShow->setShortcut(Qt::Key_F1);
    connect(MnuHelpShow, &QAction::triggered, this, &FormMain::MnuHelpShow_Click);
    MnuHelpAbout = MnuHelp->addAction(QStringLiteral("О программе..."));
    MnuHelpAbout->setObjectName(QStringLiteral("MnuHelpAbout"));
    connect(MnuHelpAbout, &QAction::triggered, this, &FormMain::MnuHelpAbout_Click);
}

void FormMain::BuildControls()
{
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    // Etched separators: the 2-pixel shadow line lies under the 1-pixel highlight.
    Line4 = new LineControl(0x80000010, client);
    Line4->setObjectName(QStringLiteral("Line4"));
    Line4->Place(0, 10200, 30, 2);
    Line3 = new LineControl(0x80000014, client);
    Line3->setObjectName(QStringLiteral("Line3"));
    Line3->Place(0, 10200, 30, 1);
    Line1 = new LineControl(0x80000010, client);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->Place(-60, 10260, 4740, 2);
    Line2 = new LineControl(0x80000014, client);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->Place(0, 10260, 4740, 1);

    LabelStatus[0] = NewLabel(client, Indexed("LabelStatus", 0), QStringLiteral("Готов к игре"), TwipsRect(60, 4800, 4695, 255));
    LabelStatus[1] = NewLabel(client, Indexed("LabelStatus", 1), QString(), TwipsRect(4860, 4800, 1035, 255),
                              Qt::AlignRight | Qt::AlignVCenter);
}

GameFrames& FormMain::Frames() const
{
    // Readers build them too: what the controls hold is the state they read.
    if (!frames)
        const_cast<FormMain*>(this)->BuildFrames();
    return *frames;
}

void FormMain::BuildFrames()
{
    // Built apart and published whole: no handler may meet half of them.
    auto built = std::make_unique<GameFrames>();
    GameFrames& f = *built;
    const QFont bold = LayoutFont(9.75, true);

    // Created in the order Tab should visit them.
    f.FrameGameNew = NewFrame(client, "FrameGameNew", QStringLiteral("Игра с компьютером "), TwipsRect(540, 1440, 3015, 1995));
    f.Label1[2] = NewLabel(f.FrameGameNew, Indexed("Label1", 2), QStringLiteral("Загадайте любое число"),
                           TwipsRect(540, 360, 2055, 255), Qt::AlignCenter);
    f.Label1[1] = NewLabel(f.FrameGameNew, Indexed("Label1", 1), QStringLiteral("(не более 8 знаков)"),
                           TwipsRect(540, 600, 2055, 255), Qt::AlignCenter);
    f.TextGameNew = Place(new DigitLineEdit(u'0', u'9', 8, f.FrameGameNew), QStringLiteral("TextGameNew"),
                          TwipsRect(840, 960, 1395, 345));
    SetFontWhenShown(f.TextGameNew, bold);
    SetTextColor(f.TextGameNew, ColorFromValue(0x00FF0000, palette()));
    connect(f.TextGameNew, &QLineEdit::textChanged, this, &FormMain::TextGameNew_Change);
    f.CommandGameNew = NewButton(f.FrameGameNew, "CommandGameNew", QStringLiteral("Начать игру"), TwipsRect(840, 1440, 1365, 315));
    connect(f.CommandGameNew, &QPushButton::clicked, this, &FormMain::CommandGameNew_Click);

    f.FrameMe = NewFrame(client, "FrameMe", QStringLiteral("Соперник разгадывает "), TwipsRect(60, 120, 3075, 4515));
    f.TextMeNum = Place(new ReadOnlyTextBox(f.FrameMe), QStringLiteral("TextMeNum"), TwipsRect(180, 300, 1395, 315));
    f.TextMeNum->setMaxLength(8);
    f.TextMeNum->setReadOnly(true);
    SetFontWhenShown(f.TextMeNum, bold);
    f.Label1[0] = NewLabel(f.FrameMe, Indexed("Label1", 0), QStringLiteral("Ваше число"), TwipsRect(1680, 360, 1035, 195));
    f.TextFromAdver = Place(new MultiLineTextBox(f.FrameMe), QStringLiteral("TextFromAdver"), TwipsRect(180, 660, 2715, 3675));
    f.TextFromAdver->setReadOnly(true);
    SetFontWhenShown(f.TextFromAdver, bold);

    f.FrameAdver = NewFrame(client, "FrameAdver", QStringLiteral("Вы разгадываете "), TwipsRect(3240, 120, 3075, 4515));
    f.TextSetNum = Place(new DigitLineEdit(u'0', u'9', 8, f.FrameAdver), QStringLiteral("TextSetNum"),
                         TwipsRect(180, 300, 1395, 315));
    SetFontWhenShown(f.TextSetNum, bold);
    f.CommandSet = NewButton(f.FrameAdver, "CommandSet", QStringLiteral("Ввести"), TwipsRect(1680, 300, 1215, 315));
    connect(f.CommandSet, &QPushButton::clicked, this, &FormMain::CommandSet_Click);
    f.TextFromMe = Place(new MultiLineTextBox(f.FrameAdver), QStringLiteral("TextFromMe"), TwipsRect(180, 660, 2715, 3675));
    f.TextFromMe->setReadOnly(true);
    SetFontWhenShown(f.TextFromMe, bold);

    f.FrameNetParam = NewFrame(client, "FrameNetParam", QStringLiteral("Параметры сети "), TwipsRect(3720, 1440, 4395, 1995));
    f.TextIPMe = Place(new ReadOnlyTextBox(f.FrameNetParam), QStringLiteral("TextIPMe"), TwipsRect(180, 300, 1875, 315));
    f.TextIPMe->setReadOnly(true);
    SetFontWhenShown(f.TextIPMe, bold);
    SetTextColor(f.TextIPMe, ColorFromValue(0x00FF0000, palette()));
    f.Label4 = NewLabel(f.FrameNetParam, QStringLiteral("Label4"), QStringLiteral("IP Вашего компьютера"),
                        TwipsRect(2160, 360, 2115, 255));
    const std::array<QString, 2> roles = {QStringLiteral("Ваш компьютер сервер"), QStringLiteral("Ваш компьютер клиент")};
    for (int i = 0; i < 2; ++i) {
        f.OptionServer[i] = Place(new QRadioButton(roles[i], f.FrameNetParam), Indexed("OptionServer", i),
                                TwipsRect(180, i == 0 ? 1140 : 1500, 2175, 315));
    }
    f.TextIPAdver = Place(new LineTextBox(f.FrameNetParam), QStringLiteral("TextIPAdver"), TwipsRect(180, 720, 1875, 315));
    SetFontWhenShown(f.TextIPAdver, bold);
    // No limit: QLineEdit's own cuts a longer address from the settings at 32 767.
    f.TextIPAdver->setMaxLength(std::numeric_limits<int>::max());
    SetTextColor(f.TextIPAdver, ColorFromValue(0x00FF0000, palette()));
    f.TextIPAdver->hide();
    f.Label3 = NewLabel(f.FrameNetParam, QStringLiteral("Label3"), QStringLiteral("IP компьютера соперника"),
                        TwipsRect(2160, 780, 2115, 255));
    f.Label3->hide();
    f.TextLenOfNum = Place(new DigitLineEdit(u'1', u'8', 1, f.FrameNetParam), QStringLiteral("TextLenOfNum"),
                           TwipsRect(2520, 1080, 315, 345));
    SetFontWhenShown(f.TextLenOfNum, bold);
    SetTextColor(f.TextLenOfNum, ColorFromValue(0x00FF0000, palette()));
    f.Label5 = NewLabel(f.FrameNetParam, QStringLiteral("Label5"), QStringLiteral("Знаков в числе"),
                        TwipsRect(2940, 1140, 1275, 255));
    f.CommandConnection = NewButton(f.FrameNetParam, "CommandConnection", QStringLiteral("Соединение..."),
                                    TwipsRect(2520, 1500, 1695, 315));
    connect(f.CommandConnection, &QPushButton::clicked, this, &FormMain::CommandConnection_Click);
    f.OptionServer[0]->setChecked(true);   // the design's role, before its handler is connected

    f.FrameChat = NewFrame(client, "FrameChat", QStringLiteral("Чат "), TwipsRect(6420, 120, 3075, 4515));
    f.Label2[0] = NewLabel(f.FrameChat, Indexed("Label2", 0), QStringLiteral("Ваши сообщения:"), TwipsRect(180, 360, 1575, 255));
    f.TextMessageFromMe = Place(new MultiLineTextBox(f.FrameChat), QStringLiteral("TextMessageFromMe"),
                                TwipsRect(180, 660, 2715, 1635));
    f.TextMessageFromMe->SetMaxLength(65500);
    connect(f.TextMessageFromMe, &QPlainTextEdit::textChanged, this, &FormMain::TextMessageFromMe_Change);
    connect(f.TextMessageFromMe, &MultiLineTextBox::GotFocus, this, &FormMain::TextMessageFromMe_GotFocus);
    connect(f.TextMessageFromMe, &MultiLineTextBox::LostFocus, this, &FormMain::TextMessageFromMe_LostFocus);
    f.Label2[1] = NewLabel(f.FrameChat, Indexed("Label2", 1), QStringLiteral("Сообщения соперника:"),
                           TwipsRect(180, 2400, 1995, 255));
    f.TextMessageFromAdver = Place(new MultiLineTextBox(f.FrameChat), QStringLiteral("TextMessageFromAdver"),
                                   TwipsRect(180, 2700, 2715, 1635));
    f.TextMessageFromAdver->SetMaxLength(65500);
    f.TextMessageFromAdver->setReadOnly(true);

    frames = std::move(built);
    // Under the separators and the status line, where they stood when built first:
    // painting and the accessibility tree follow the order of the children.
    for (QGroupBox* frame : {f.FrameGameNew, f.FrameMe, f.FrameAdver, f.FrameNetParam, f.FrameChat})
        frame->stackUnder(Line4);
    for (int i = 0; i < 2; ++i) {
        // Also when code selects one, as applying the settings does.
        connect(f.OptionServer[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptionServer_Click(i);
        });
    }
    SetUpAccessibility(this);

    f.TextIPAdver->setText(frameSettings.TextIPAdver);
    f.TextLenOfNum->setText(frameSettings.TextLenOfNum);
    // Selecting the client runs OptionServer_Click, which shows the client's fields;
    // nothing takes the focus, the frame being hidden.
    f.OptionServer[frameSettings.OptionServer ? 0 : 1]->setChecked(true);
    ShowColors();
    cancelButton = f.CommandGameNew;
    SetDefaultButton(f.CommandGameNew);
    serverList = new ServerList(f.TextIPAdver, this);
    serverList->SetDiscovery(discovery);
}

// ---- Start-up and shutdown ----

void FormMain::Load()
{
    SetOuterWidth(ComputerGameWidth);
    game.GameState = 0;
    std::copy(ColorValues.begin(), ColorValues.end(), game.ColorTable.begin());

    SettingsRecord r;
    if (settings.SettingsFileExists()) {
        settings.ReadSettings(r);
    } else {
        settings.DefaultSettings(r);
        WriteSettingsFile(r);
    }

    game.AppHelpFile = r.AppHelpFile;
    game.ValColorMe = r.ValColorMe;
    game.ValColorAdver = r.ValColorAdver;
    game.LocalPortNum = r.LocalPortNum;
    MnuViewSort1[0]->setChecked(r.SortStep);
    MnuViewSort1[1]->setChecked(!r.SortStep);
    // For the frames' controls, which take them when built.
    frameSettings = {r.TextIPAdver, r.TextLenOfNum, r.OptionServer};

    const int opponent = record.Read().Opponent;
    MnuGameLevel1[opponent]->setChecked(true);
    rules.SetCompStrength(CompStrength(opponent));
    // Written as it happens, before any box of the game's end: a crash loses nothing.
    rules.SetComputerGameListener([this](const ComputerGameEvent& e) {
        RecordEvent event = RecordEvent::Started;
        switch (e.kind) {
        case ComputerGameEvent::Started: break;
        case ComputerGameEvent::Won: event = RecordEvent::Won; break;
        case ComputerGameEvent::Drawn: event = RecordEvent::Drawn; break;
        case ComputerGameEvent::Lost: event = RecordEvent::Lost; break;
        }
        UpdateRecord([&](GameRecord& r) { CountGame(r.Line(e.length, int(e.strength)), event, e.moves); });
    });

    ApplyColors();
}

void FormMain::closeEvent(QCloseEvent* event)
{
    if (unloaded) {
        event->accept();
        return;
    }
    // An end from outside (a signal) may come while the question is open: it has written
    // the settings already, and the window closes whatever the answer.
    if (game.GameState != 0 && !ConfirmEndGame() && !unloaded) {
        event->ignore();
        return;
    }
    event->accept();
    if (!unloaded)
        Unload();
}

bool FormMain::SessionEnding(bool mayAsk)
{
    if (unloaded)
        return true;
    if (mayAsk && game.GameState != 0 && !ConfirmEndGame())
        return false;
    Unload();
    close();
    return true;
}

void FormMain::Unload()
{
    unloaded = true;
    WriteSettingsFile(SettingsNow());

    // Every other window of the program that is still open, from the last to the first;
    // this one is closing already.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        QWidget* w = windows[i];
        if (w != this && w->isVisible())
            w->close();
    }
}

void FormMain::WriteSettingsAtExit()
{
    if (unloaded)
        return;
    unloaded = true;
    WriteSettingsFile(SettingsNow());
}

SettingsRecord FormMain::SettingsNow()
{
    SettingsRecord r;
    r.AppHelpFile = game.AppHelpFile;
    r.ValColorMe = game.ValColorMe;
    r.ValColorAdver = game.ValColorAdver;
    r.LocalPortNum = game.LocalPortNum;
    r.SortStep = MnuViewSort1[0]->isChecked();
    if (frames)
        frameSettings = {frames->TextIPAdver->text(), frames->TextLenOfNum->text(), frames->OptionServer[0]->isChecked()};
    r.TextIPAdver = frameSettings.TextIPAdver;
    r.TextLenOfNum = frameSettings.TextLenOfNum;
    r.OptionServer = frameSettings.OptionServer;
    return r;
}

void FormMain::WriteSettingsFile(const SettingsRecord& record)
{
    if (settings.WriteSettings(record) || settingsLossSaid)
        return;
    settingsLossSaid = true;
    std::fprintf(stderr, "%s\n", qUtf8Printable(settings.WriteError()));
    SetStatus(settings.WriteError());
}

void FormMain::UpdateRecord(const std::function<void(GameRecord&)>& change)
{
    if (record.Update(change) || recordLossSaid)
        return;
    recordLossSaid = true;
    std::fprintf(stderr, "%s\n", qUtf8Printable(record.WriteError()));
    SetStatus(record.WriteError());
}

void FormMain::MnuGameExit_Click()
{
    close();
}

void FormMain::MnuGameLevel1_Click(int index)
{
    // A game under way keeps its computer; the next one gets this one.
    rules.SetCompStrength(CompStrength(index));
    UpdateRecord([index](GameRecord& r) { r.Opponent = index; });
}

void FormMain::MnuGameRecord_Click()
{
    FormRecord dialog(record, [this] {
        return MsgBox(QStringLiteral("Очистить статистику всех игр с компьютером?"), MsgButtons::YesNo,
                      MsgIcon::Question) == MsgAnswer::Yes;
    }, this);
    dialog.exec();
}

bool FormMain::ConfirmEndGame()
{
    if (MsgBox(QStringLiteral("Закончить текущую игру?"), MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return false;
    winsock->Close();
    game.GameState = 0;
    return true;
}

// ---- Window size, status line, frames ----

int FormMain::ClientWidthPx() const
{
    return Px(outerWidthTwips) - frameWidthPx;
}

int FormMain::ClientHeightPx() const
{
    return Px(DesignClientHeight);
}

void FormMain::SetOuterWidth(int twips)
{
    outerWidthTwips = twips;
    client->setFixedSize(ClientWidthPx(), ClientHeightPx());
    setFixedSize(ClientWidthPx(), menuBar()->sizeHint().height() + ClientHeightPx());
    StatusLayout();
}

void FormMain::StatusLayout()
{
    if (isMinimized())
        return;
    const int width = Px(1035);
    const int left1 = ClientWidthPx() - width;
    QRect r1 = LabelStatus[1]->geometry();
    LabelStatus[1]->setGeometry(left1, r1.top(), width, r1.height());
    QRect r0 = LabelStatus[0]->geometry();
    LabelStatus[0]->setGeometry(r0.left(), r0.top(), qMax(0, left1 - r0.left()), r0.height());
}

void FormMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    TakeFrameWidth();
    StatusLayout();
}

void FormMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        StatusLayout();   // restored from the taskbar
    } else if (event->type() == QEvent::ActivationChange) {
        TakeFrameWidth();   // by now the window manager has framed the window
    } else if (event->type() == QEvent::PaletteChange) {
        ShowColors();   // system colours follow a new colour scheme
    }
}

void FormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    TakeFrameWidth();
    if (!shownOnce) {
        // Still unmapped: where the manager tells its frame now, the first mapped size is
        // the final one and the window is not resized a moment later.
        managerFrame = frameQuery.Answer(this);
        if (!managerFrame.isNull()) {
            frameWidthPx = managerFrame.left() + managerFrame.right();
            SetOuterWidth(outerWidthTwips);
        }
        shownOnce = true;
        CentreOnScreen();
    }
}

// The outer window, title bar and borders included, is what stands centred.
void FormMain::CentreOnScreen()
{
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    const QRect outer = frameGeometry() != geometry() ? frameGeometry() : geometry().marginsAdded(managerFrame);
    centredWithFrame = outer != geometry();
    move(avail.x() + (avail.width() - outer.width()) / 2, avail.y() + (avail.height() - outer.height()) / 2);
}

void FormMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    TakeFrameWidth();   // a window manager reports its frame only after mapping
}

void FormMain::TakeFrameWidth()
{
    if (!isVisible() || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    const int fw = qMax(0, frame.left() + frame.right());
    // Right after mapping Qt may not know yet the frame the manager has told already.
    if (fw != frameWidthPx && !(fw == 0 && !managerFrame.isNull())) {
        frameWidthPx = fw;
        SetOuterWidth(outerWidthTwips);
        // Where the window manager frames the window only after mapping, the first
        // centring saw no frame.
        if (shownOnce && !centredWithFrame)
            CentreOnScreen();
    }
}

void FormMain::CentreFrame(QGroupBox* frame)
{
    const QRect r = frame->geometry();
    const float top = (float(ToTwips(ClientHeightPx())) - float(ToTwips(r.height()))) / 2.0f;
    const float left = (float(ToTwips(ClientWidthPx())) - float(ToTwips(r.width()))) / 2.0f;
    frame->move(Px(qRound(left)), Px(qRound(top)));
}

void FormMain::FocusIfVisible(QWidget* widget)
{
    if (widget->isVisible())
        widget->setFocus(Qt::OtherFocusReason);
}

// ---- Default and cancel buttons ----

void FormMain::SetDefaultButton(QPushButton* button)
{
    Frames();   // built later, they would name their own default over this one
    if (defaultButton == button)
        return;
    TellDefaultButtonChange(defaultButton, button);
    if (defaultButton)
        defaultButton->setDefault(false);
    defaultButton = button;
    if (defaultButton)
        defaultButton->setDefault(true);
}

void FormMain::keyPressEvent(QKeyEvent* event)
{
    // Keys that no control took. The chat box keeps Enter as a line break itself.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    if ((enter || escape) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (frames && focusWidget() == frames->TextMessageFromMe)
            return;
        QPushButton* button = escape ? cancelButton : nullptr;
        if (enter) {
            // A button with the focus takes Enter itself, as on any desktop.
            button = qobject_cast<QPushButton*>(focusWidget());
            if (!button)
                button = defaultButton;
        }
        if (button && button->isVisible() && button->isEnabled())
            button->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- View menu ----

void FormMain::ApplyColors()
{
    if (game.ValColorMe >= 0 && game.ValColorMe <= 5)
        MnuViewMeColor1_Click(game.ValColorMe);
    if (game.ValColorAdver >= 0 && game.ValColorAdver <= 5)
        MnuViewAdverColor1_Click(game.ValColorAdver);
}

void FormMain::MnuViewMeColor1_Click(int index)
{
    ChooseColor(game.ValColorMe, MnuViewMeColor1, colorMe, index);
}

void FormMain::MnuViewAdverColor1_Click(int index)
{
    ChooseColor(game.ValColorAdver, MnuViewAdverColor1, colorAdver, index);
}

void FormMain::ChooseColor(qint16& field, const std::array<QAction*, 6>& items, quint32& shown, int index)
{
    field = qint16(index);
    for (int k = 0; k < 6; ++k)
        items[k]->setChecked(k == index);
    shown = game.ColorTable[index];
    ShowColors();
}

// The colours that may name system colours, again whenever the colour scheme changes.
void FormMain::ShowColors()
{
    if (!frames)
        return;   // they take them when built
    GameFrames& f = *frames;
    QPalette face = f.TextIPMe->palette();
    face.setColor(QPalette::Base, ColorFromValue(0x8000000F, palette()));
    f.TextIPMe->setPalette(face);
    const QColor me = ColorFromValue(colorMe, palette());
    const QColor adver = ColorFromValue(colorAdver, palette());
    for (QWidget* box : {static_cast<QWidget*>(f.TextSetNum), static_cast<QWidget*>(f.TextFromMe),
                         static_cast<QWidget*>(f.TextMessageFromMe)})
        SetTextColor(box, me);
    for (QWidget* box : {static_cast<QWidget*>(f.TextMeNum), static_cast<QWidget*>(f.TextFromAdver),
                         static_cast<QWidget*>(f.TextMessageFromAdver)})
        SetTextColor(box, adver);
}

void FormMain::MnuViewSort1_Click(int index)
{
    MnuViewSort1[0]->setChecked(index == 0);
    MnuViewSort1[1]->setChecked(index != 0);
    if (!frames)
        return;   // no game has been shown, so both logs are empty
    const auto rebuild = [&](LogBox box, const QStringList& log, qint16 moves) {
        // Latest on top is line k before lines 1..k-1; appending from the last line gives
        // the same text without copying it once per line.
        QString text;
        for (int i = 1; i <= moves; ++i) {
            const int k = index == 0 ? moves + 1 - i : i;
            if (k < log.size())
                text += log[k];
        }
        SetLogText(box, text);
        if (index != 0)
            SetLogCaret(box, int(text.size()));
    };
    rebuild(LogBox::FromMe, game.LogMe, game.MovesMe);
    rebuild(LogBox::FromAdver, game.LogAdver, game.MovesAdver);
}

// ---- Help ----

void FormMain::MnuHelpShow_Click()
{
    const QString message = help.Show(game.AppHelpFile, id.Dir);
    if (!message.isEmpty())
        MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation);
}

void FormMain::MnuHelpAbout_Click()
{
    FormAbout about(id, windowIcon(), *shell, this);
    about.setFont(font());
    about.exec();
}

// ---- Starting a game ----

void FormMain::MnuGame_Click()
{
    MnuGameNewNet->setEnabled(NetworkPresent());
}

void FormMain::MnuGameNewComp_Click()
{
    GameFrames& f = Frames();
    if (game.GameState != 0 && f.FrameGameNew->isHidden() && !ConfirmEndGame())
        return;
    net->ComputerGameStarting();
    SetOuterWidth(ComputerGameWidth);
    setWindowTitle(AppTitle());
    LabelStatus[0]->setText(QStringLiteral("Загадайте число"));
    LabelStatus[1]->clear();
    game.MovesMe = 0;
    game.MovesAdver = 0;
    f.FrameNetParam->hide();
    f.FrameMe->hide();
    f.FrameAdver->hide();
    f.FrameChat->hide();
    f.Label1[2]->setText(QStringLiteral("Загадайте любое число"));
    f.Label1[1]->setText(QStringLiteral("(не более 8 знаков)"));
    CentreFrame(f.FrameGameNew);
    f.FrameGameNew->setTitle(QStringLiteral("Игра с компьютером "));
    f.FrameGameNew->show();
    SetDefaultButton(f.CommandGameNew);
    f.TextGameNew->SetMaxLength(8);
    f.TextGameNew->clear();
    f.TextSetNum->clear();
    f.TextSetNum->setReadOnly(false);
    f.TextMeNum->clear();
    f.TextFromMe->SetText(QString());
    f.TextFromAdver->SetText(QString());
    game.GameState = 1;
    f.FrameAdver->setTitle(QStringLiteral("Вы разгадываете "));
    f.FrameMe->setTitle(QStringLiteral("Компьютер разгадывает "));
    FocusIfVisible(f.TextGameNew);
    AnnounceFrame(this, f.FrameGameNew);
}

void FormMain::CommandGameNew_Click()
{
    GameFrames& f = Frames();
    const QString t = f.TextGameNew->text();
    if (t.isEmpty()) {
        FocusIfVisible(f.TextGameNew);
        return;
    }
    if (game.GameState == 1)
        game.LenOfNum = qint16(t.size());
    game.MsgLenOfNum = MsgLenOfNumFor(game.LenOfNum);
    if (game.GameState == 2 && t.size() != game.LenOfNum) {
        LabelStatus[0]->setText(game.MsgLenOfNum);
        FocusIfVisible(f.TextGameNew);
        return;
    }
    f.TextSetNum->SetMaxLength(game.LenOfNum);
    f.TextMeNum->setText(t.trimmed());
    if (game.GameState == 2)
        rules.SendToAdver(QStringLiteral("NUM"), t);
    f.FrameGameNew->hide();
    f.FrameMe->show();
    f.FrameAdver->show();
    f.CommandSet->setEnabled(true);
    SetDefaultButton(f.CommandSet);
    setWindowTitle(AppTitle() + QStringLiteral(" - Число из ") + QString::number(game.LenOfNum) + QLatin1Char(' ')
                   + CountWord(game.LenOfNum));
    if (game.GameState == 1) {
        LabelStatus[0]->setText(QStringLiteral("Ваш ход"));
        rules.CompNewGame();
    } else if (game.GameState == 2) {
        f.FrameChat->show();
        if (f.OptionServer[0]->isChecked()) {
            LabelStatus[0]->setText(QStringLiteral("Ваш ход"));
        } else {
            LabelStatus[0]->setText(QStringLiteral("Ход соперника"));
            f.CommandSet->setEnabled(false);
        }
        net->GameNewStarted();
    }
    FocusIfVisible(f.TextSetNum);
}

void FormMain::TextGameNew_Change()
{
    const int n = int(Frames().TextGameNew->text().size());
    if (n == 0)
        LabelStatus[0]->setText(QStringLiteral("Загадайте число"));
    else if (n <= 8)
        LabelStatus[0]->setText(QStringLiteral("Число из ") + QString::number(n) + QLatin1Char(' ') + CountWord(n));
}

void FormMain::CommandSet_Click()
{
    rules.SubmitGuess();
}

// ---- Network play ----
// The set-up, the roles and the chat go to NetPlay; the controls it touches follow.

void FormMain::OptionServer_Click(int index)
{
    net->OptionServerClick(index);
}

void FormMain::TextMessageFromMe_GotFocus()
{
    net->TextMessageFromMeGotFocus();
}

void FormMain::TextMessageFromMe_LostFocus()
{
    net->TextMessageFromMeLostFocus();
}

void FormMain::MnuGameNewNet_Click()
{
    net->MnuGameNewNetClick();
    if (frames && frames->FrameNetParam->isVisible())
        AnnounceFrame(this, frames->FrameNetParam);
}

void FormMain::CommandConnection_Click()
{
    net->CommandConnectionClick();
}

void FormMain::TextMessageFromMe_Change()
{
    if (!settingChat)
        net->TextMessageFromMeChange();
}

QGroupBox* FormMain::Frame(NetFrame frame) const
{
    switch (frame) {
    case NetFrame::NetParam: return Frames().FrameNetParam;
    case NetFrame::GameNew: return Frames().FrameGameNew;
    case NetFrame::Me: return Frames().FrameMe;
    case NetFrame::Adver: return Frames().FrameAdver;
    case NetFrame::Chat: break;
    }
    return Frames().FrameChat;
}

void FormMain::SetOuterWidthTwips(int twips)
{
    SetOuterWidth(twips);
}

void FormMain::SetCaption(const QString& text)
{
    setWindowTitle(text);
}

bool FormMain::FrameVisible(NetFrame frame) const
{
    return Frame(frame)->isVisible();
}

void FormMain::SetFrameVisible(NetFrame frame, bool visible)
{
    Frame(frame)->setVisible(visible);
}

void FormMain::CentreFrame(NetFrame frame)
{
    CentreFrame(Frame(frame));
}

void FormMain::SetFrameCaption(NetFrame frame, const QString& text)
{
    Frame(frame)->setTitle(text);
}

void FormMain::SetDefaultCommand(DefaultCommand command)
{
    switch (command) {
    case DefaultCommand::None: SetDefaultButton(nullptr); break;
    case DefaultCommand::CommandConnection: SetDefaultButton(Frames().CommandConnection); break;
    case DefaultCommand::CommandGameNew: SetDefaultButton(Frames().CommandGameNew); break;
    case DefaultCommand::CommandSet: SetDefaultButton(Frames().CommandSet); break;
    }
}

void FormMain::SetTextIPMeText(const QString& text)
{
    Frames().TextIPMe->setText(text);
}

void FormMain::SetServerFieldsVisible(bool server)
{
    Frames().TextLenOfNum->setVisible(server);
    Frames().Label5->setVisible(server);
    Frames().TextIPAdver->setVisible(!server);
    Frames().Label3->setVisible(!server);
}

QString FormMain::TextLenOfNumText() const
{
    return Frames().TextLenOfNum->text();
}

void FormMain::SetTextLenOfNumCaret(int position)
{
    Frames().TextLenOfNum->setCursorPosition(position);
}

bool FormMain::TextLenOfNumVisible() const
{
    return Frames().TextLenOfNum->isVisible();
}

void FormMain::FocusTextLenOfNum()
{
    FocusIfVisible(Frames().TextLenOfNum);
}

QString FormMain::TextIPAdverText() const
{
    return Frames().TextIPAdver->text();
}

void FormMain::SetTextIPAdverCaret(int position)
{
    Frames().TextIPAdver->setCursorPosition(position);
}

bool FormMain::TextIPAdverVisible() const
{
    return Frames().TextIPAdver->isVisible();
}

void FormMain::FocusTextIPAdver()
{
    FocusIfVisible(Frames().TextIPAdver);
}

void FormMain::SetLabel1Caption(int index, const QString& text)
{
    Frames().Label1[index]->setText(text);
}

void FormMain::SetTextGameNewMaxLength(int length)
{
    Frames().TextGameNew->SetMaxLength(length);
}

void FormMain::SetTextGameNewText(const QString& text)
{
    Frames().TextGameNew->setText(text);   // its change handler shows the hint, as typing would
}

bool FormMain::TextGameNewVisible() const
{
    return Frames().TextGameNew->isVisible();
}

void FormMain::FocusTextGameNew()
{
    FocusIfVisible(Frames().TextGameNew);
}

void FormMain::SetTextMeNumText(const QString& text)
{
    Frames().TextMeNum->setText(text);
}

QString FormMain::TextMessageFromMeText() const
{
    return Frames().TextMessageFromMe->Text();
}

void FormMain::SetTextMessageFromMeText(const QString& text)
{
    settingChat = true;
    Frames().TextMessageFromMe->SetText(text);
    settingChat = false;
}

void FormMain::SetTextMessageFromAdverText(const QString& text)
{
    Frames().TextMessageFromAdver->SetText(text);
}

void FormMain::SetTextMessageFromAdverCaret(int position)
{
    Frames().TextMessageFromAdver->SetSelStart(position);
}

// ---- What the game rules read and write ----

QString FormMain::TextSetNumText() const
{
    return Frames().TextSetNum->text();
}

void FormMain::SetTextSetNumText(const QString& text)
{
    Frames().TextSetNum->setText(text);
}

void FormMain::SetTextSetNumLocked(bool locked)
{
    Frames().TextSetNum->setReadOnly(locked);
}

bool FormMain::TextSetNumVisible() const
{
    return Frames().TextSetNum->isVisible();
}

void FormMain::FocusTextSetNum()
{
    FocusIfVisible(Frames().TextSetNum);
}

QString FormMain::TextMeNumText() const
{
    return Frames().TextMeNum->text();
}

MultiLineTextBox* FormMain::Log(LogBox box) const
{
    return box == LogBox::FromMe ? Frames().TextFromMe : Frames().TextFromAdver;
}

QString FormMain::LogText(LogBox box) const
{
    return Log(box)->Text();
}

void FormMain::SetLogText(LogBox box, const QString& text)
{
    Log(box)->SetText(text);
}

void FormMain::SetLogCaret(LogBox box, int position)
{
    Log(box)->SetSelStart(position);
}

void FormMain::PrependLogLine(LogBox box, const QString& line)
{
    Log(box)->PrependText(line);
}

void FormMain::AppendLogLine(LogBox box, const QString& line)
{
    Log(box)->AppendText(line);
}

void FormMain::SetStatus(const QString& text)
{
    const bool news = text != LabelStatus[0]->text();
    LabelStatus[0]->setText(text);
    if (news)
        AnnounceConnectionStatus(this, text);
}

void FormMain::SetMoveCounter(const QString& text)
{
    LabelStatus[1]->setText(text);
}

bool FormMain::CommandSetEnabled() const
{
    return Frames().CommandSet->isEnabled();
}

void FormMain::SetCommandSetEnabled(bool enabled)
{
    Frames().CommandSet->setEnabled(enabled);
}

bool FormMain::LatestMoveOnTop() const
{
    return MnuViewSort1[0]->isChecked();
}

bool FormMain::IsClient() const
{
    return Frames().OptionServer[1]->isChecked();
}

int FormMain::SocketState() const
{
    return winsock->State();
}

void FormMain::SocketSend(const QString& text)
{
    if (net)
        net->Send(text);
    else
        winsock->SendData(text);
}

void FormMain::ShowMessage(const QString& text)
{
    MsgBox(text);
}
