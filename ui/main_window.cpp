// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window.h"

#include "net/discovery.h"
#include "net/net_play.h"
#include "net/network_presence.h"
#include "net/peer_link.h"
#include "net/winsock.h"
#include "ui/colors.h"
#include "ui/form_about.h"
#include "help/help_launcher.h"
#include "ui/twips.h"
#include "ui/accessibility.h"
#include "ui/after_first_paint.h"
#include "ui/chat_panel.h"
#include "ui/default_button_event.h"
#include "ui/digit_line_edit.h"
#include "ui/form_record.h"
#include "ui/guess_frame.h"
#include "ui/layout_controls.h"
#include "ui/line_control.h"
#include "ui/menu_access.h"
#include "ui/multi_line_text_box.h"
#include "ui/number_entry_frame.h"
#include "ui/server_list.h"
#include "ui/set_up_frame.h"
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
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <cstdio>

namespace {

constexpr int ComputerGameWidth = 6470;   // outer width, twips
constexpr int NetworkGameWidth = 9660;

// What the window shows in each phase, in the order of Phase. The phase's frames show
// (a frame alone in the client area is centred), every other frame hides.
enum class Shown { Nothing, NumberEntry, SetUp, Boards };
enum class Caption { Kept, Title, NumberLength };
enum class Default { Kept, Start, Connection, Enter };
struct PhaseView {
    Shown frames;
    int outerWidthTwips;   // 0: the width stays
    Caption caption;
    Default button;
};
constexpr std::array<PhaseView, 6> PhaseViews = {{
    {Shown::Nothing, 0, Caption::Kept, Default::Kept},                         // Idle
    {Shown::NumberEntry, ComputerGameWidth, Caption::Title, Default::Start},   // ComputerNumber
    {Shown::SetUp, NetworkGameWidth, Caption::Title, Default::Connection},     // NetSetUp
    {Shown::Nothing, 0, Caption::Kept, Default::Kept},                         // Connecting
    {Shown::NumberEntry, 0, Caption::Kept, Default::Start},                    // NetNumber
    {Shown::Boards, 0, Caption::NumberLength, Default::Enter},                 // Playing
}};

// Shares its index with ColorValues, and the settings store that index, so reordering one list
// alone mislabels the colours and reordering both changes what saved settings mean.
const std::array<const char*, 6> ColorNames = {"Черный", "Синий", "Зеленый", "Красный", "Коричневый", "Фиолетовый"};
// Blue is the high byte of the three: 0x00FF0000 is pure blue and 0x000000C0 a dark red. The first
// entry is a system colour and follows the colour scheme.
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

}   // namespace

FormMain::FormMain(const AppIdentity& identity, QWidget* parent) : QMainWindow(parent), id(identity), settings(identity)
{
    Q_INIT_RESOURCE(ui_resources);
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(AppTitle());
    setWindowIcon(WindowIcon());
    // A fixed single border with a minimise button and a close box, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    setFont(LayoutFont(8.25, false));

    link = new PeerLink(this);
    link->Socket().setObjectName(QStringLiteral("Winsock"));
    // Before network play: a phase shows before the turns of its game are settled.
    connect(&session, &GameSession::PhaseChanged, this, &FormMain::ShowPhase);
    // Before the controls: selecting a role while they are built already runs its handler.
    net = new NetPlay(
        session, *link,
        [this] {
            return MsgBox(QStringLiteral("Закончить текущую игру?"), MsgButtons::YesNo, MsgIcon::Question)
                   == MsgAnswer::Yes;
        },
        this);
    ShowGame();
    ShowSetUp();

    BuildMenus();
    SetUpMenuAccess(this);
    BuildControls();
    SetUpAccessibility(this);
    Load();
    // Answered by the window manager while the program goes on to its first show.
    sizing->AskFrameExtents();

    // Servers on the local network: a listening one announces itself until a client comes or
    // it stops; the client's address box offers those it sees.
    connect(&link->Socket(), &Winsock::ListeningChanged, this, [this](bool listening) {
        if (discovery && listening)
            discovery->StartAnnouncing({QSysInfo::machineHostName(),
                                        quint16(link->Socket().LocalPort()),
                                        session.Data().LenOfNum,
                                        QStringLiteral("%1.%2.%3").arg(id.Major).arg(id.Minor).arg(id.Revision),
                                        {}});
        else if (discovery)
            discovery->StopAnnouncing();
    });

#if QT_CONFIG(sessionmanager)
    // Qt 6 does not close the windows when the session ends (log-off, shutdown), so the
    // question and the settings would be skipped.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(
            app, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) {
                const bool mayAsk = session.GameUnderWay() && manager.allowsInteraction();
                if (!SessionEnding(mayAsk))
                    manager.cancel();
                if (mayAsk)
                    manager.release();
            },
            Qt::DirectConnection);
    }
#endif
}

FormMain::~FormMain()
{
    WriteFirstSettings();   // taken apart before its first paint, or right after it
    // The chat box loses the focus while the window is taken apart; by then no handler of
    // this window may run.
    if (frames)
        disconnect(frames->chat, nullptr, this, nullptr);
    disconnect(&link->Socket(), &Winsock::ListeningChanged, this, nullptr);
    // Announcing stops; the list goes while its box still exists.
    SetDiscovery(nullptr);
    delete serverList;
    serverList = nullptr;
    // Network play works on the session, which goes before the window's children do.
    delete net;
    net = nullptr;
    delete link;
    link = nullptr;
}

void FormMain::SetMessageBoxHandler(MsgBoxHandler handler)
{
    msgHandler = std::move(handler);
}

void FormMain::SetShell(Shell* replacement)
{
    // Null brings back the desktop's shell, so the pointer stays usable. A replacement is not
    // owned and has to outlive its use here.
    shell = replacement ? replacement : &desktopShell;
}

void FormMain::SetDiscovery(Discovery* mechanism)
{
    // The old mechanism is stopped while it can still be reached; once replaced, nothing here
    // could stop its announcements. The new one starts with the next ListeningChanged, not at
    // once.
    if (discovery)
        discovery->StopAnnouncing();
    discovery = mechanism;
    // Before the frames are built there is no list; BuildFrames then hands it the current
    // mechanism.
    if (serverList)
        serverList->SetDiscovery(mechanism);
}

MsgAnswer FormMain::MsgBox(const QString& text, MsgButtons shown, MsgIcon icon)
{
    const MsgRequest request{text, shown, icon};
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
    connect(MnuGame, &QMenu::aboutToShow, this, &FormMain::UpdateGameMenu);
    MnuGameNewComp = MnuGame->addAction(QStringLiteral("Игра с компьютером"));
    MnuGameNewComp->setObjectName(QStringLiteral("MnuGameNewComp"));
    MnuGameNewComp->setShortcut(Qt::Key_F2);
    connect(MnuGameNewComp, &QAction::triggered, this, &FormMain::StartComputerGame);
    MnuGameNewNet = MnuGame->addAction(QStringLiteral("Игра по сети"));
    MnuGameNewNet->setObjectName(QStringLiteral("MnuGameNewNet"));
    MnuGameNewNet->setShortcut(Qt::Key_F3);
    connect(MnuGameNewNet, &QAction::triggered, this, &FormMain::StartNetworkGame);
    // Beside network play: whether hosting asks the home router to forward the port.
    MnuGameRouter = MnuGame->addAction(QStringLiteral("Открывать порт на роутере"));
    MnuGameRouter->setObjectName(QStringLiteral("MnuGameRouter"));
    MnuGameRouter->setCheckable(true);
    MnuGameRouter->setChecked(true);
    connect(MnuGameRouter, &QAction::triggered, this, &FormMain::ChooseRouterPort);
    // The computer of the next game; one of them is always chosen.
    MnuGameLevel = MnuGame->addMenu(QStringLiteral("Соперник"));
    MnuGameLevel->setObjectName(QStringLiteral("MnuGameLevel"));
    auto* levels = new QActionGroup(MnuGameLevel);
    levels->setExclusive(true);
    static_assert(kCompStrengths == kRecordOpponents, "a record row for each computer");
    for (int i = 0; i < kCompStrengths; ++i) {
        MnuGameLevel1[i] = MnuGameLevel->addAction(OpponentName(i));
        MnuGameLevel1[i]->setObjectName(Indexed("MnuGameLevel1", i));
        MnuGameLevel1[i]->setCheckable(true);
        levels->addAction(MnuGameLevel1[i]);
        connect(MnuGameLevel1[i], &QAction::triggered, this, [this, i] { ChooseComputer(i); });
    }
    MnuGameLevel1[0]->setChecked(true);
    MnuGameRecord = MnuGame->addAction(QStringLiteral("Статистика..."));
    MnuGameRecord->setObjectName(QStringLiteral("MnuGameRecord"));
    connect(MnuGameRecord, &QAction::triggered, this, &FormMain::ShowRecord);
    MnuGame->addSeparator()->setObjectName(QStringLiteral("MnuGame1"));
    MnuGameExit = MnuGame->addAction(QStringLiteral("Выход"));
    MnuGameExit->setObjectName(QStringLiteral("MnuGameExit"));
    connect(MnuGameExit, &QAction::triggered, this, &FormMain::Quit);

    MnuView = bar->addMenu(QStringLiteral("Вид"));
    MnuView->setObjectName(QStringLiteral("MnuView"));
    MnuViewSort = MnuView->addMenu(QStringLiteral("Расположение ходов"));
    MnuViewSort->setObjectName(QStringLiteral("MnuViewSort"));
    const std::array<QString, 2> sortNames = {QStringLiteral("Последний вверху"), QStringLiteral("Последний внизу")};
    for (int i = 0; i < 2; ++i) {
        MnuViewSort1[i] = MnuViewSort->addAction(sortNames[i]);
        MnuViewSort1[i]->setObjectName(Indexed("MnuViewSort1", i));
        MnuViewSort1[i]->setCheckable(true);
        connect(MnuViewSort1[i], &QAction::triggered, this, [this, i] { SortLogs(i); });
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
                               &FormMain::ChooseOwnColor);
    MnuViewAdverColor = colorMenu("MnuViewAdverColor", QStringLiteral("Цвет соперника"), "MnuViewAdverColor1",
                                  MnuViewAdverColor1, 1, &FormMain::ChooseAdverColor);

    MnuHelp = bar->addMenu(QStringLiteral("Справка"));
    MnuHelp->setObjectName(QStringLiteral("MnuHelp"));
    MnuHelpShow = MnuHelp->addAction(QStringLiteral("Вызов справки"));
    MnuHelpShow->setObjectName(QStringLiteral("MnuHelpShow"));
    MnuHelpShow->setShortcut(Qt::Key_F1);
    connect(MnuHelpShow, &QAction::triggered, this, &FormMain::ShowHelp);
    MnuHelpAbout = MnuHelp->addAction(QStringLiteral("О программе..."));
    MnuHelpAbout->setObjectName(QStringLiteral("MnuHelpAbout"));
    connect(MnuHelpAbout, &QAction::triggered, this, &FormMain::ShowAbout);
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

    LabelStatus[0] =
        NewLabel(client, Indexed("LabelStatus", 0), QStringLiteral("Готов к игре"), TwipsRect(60, 4800, 4695, 255));
    LabelStatus[1] = NewLabel(client, Indexed("LabelStatus", 1), QString(), TwipsRect(4860, 4800, 1035, 255),
                              Qt::AlignRight | Qt::AlignVCenter);
    sizing = std::make_unique<WindowSizing>(*this, *client, *LabelStatus[0], *LabelStatus[1]);
}

// The first call builds all frames with their connections; later calls return the same ones. Even
// a plain query can therefore trigger BuildFrames. Code that must not do so tests frames itself,
// as ShowColors and SettingsNow do.
GameFrames& FormMain::Frames() const
{
    // Readers build them too: what the controls hold is the state they read.
    if (!frames)
        const_cast<FormMain*>(this)->BuildFrames();
    return *frames;
}

void FormMain::BuildFrames()
{
    // Built whole before a handler is connected: no handler may meet half of them.
    frames = std::make_unique<GameFrames>(client);
    GameFrames& f = *frames;
    connect(f.numberEntry, &NumberEntryFrame::NumberEdited, this, &FormMain::HintNumberLength);
    connect(f.numberEntry, &NumberEntryFrame::StartPressed, this, &FormMain::StartWithOwnNumber);
    connect(f.guess, &GuessFrame::GuessEntered, this, &FormMain::EnterGuess);
    connect(f.setUp, &SetUpFrame::ConnectPressed, this, &FormMain::Connect);
    f.chat->Follow(net->Chat());
    connect(f.chat, &ChatPanel::OwnFocusGained, this, &FormMain::ChatFocusGained);
    connect(f.chat, &ChatPanel::OwnFocusLost, this, &FormMain::ChatFocusLost);
    // Also when code selects one, as applying the settings does.
    connect(f.setUp, &SetUpFrame::RoleChosen, this, &FormMain::ChooseRole);
    // Under the separators and the status line, where they stood when built first:
    // painting and the accessibility tree follow the order of the children.
    for (QGroupBox* frame : {f.FrameGameNew, f.FrameMe, f.FrameAdver, f.FrameNetParam, f.FrameChat})
        frame->stackUnder(Line4);
    SetUpAccessibility(this);

    f.TextIPAdver->setText(frameSettings.TextIPAdver);
    f.TextLenOfNum->setText(frameSettings.TextLenOfNum);
    // Selecting the client runs ChooseRole, which shows the client's fields;
    // nothing takes the focus, the frame being hidden.
    f.OptionServer[frameSettings.OptionServer ? 0 : 1]->setChecked(true);
    ShowColors();
    buttons.SetCancel(f.CommandGameNew);
    SetDefaultButton(f.CommandGameNew);
    serverList = new ServerList(f.TextIPAdver, this, [this](const QString& text) { Announce(this, text); });
    serverList->SetDiscovery(discovery);
}

// ---- Start-up and shutdown ----

void FormMain::Load()
{
    SetOuterWidth(ComputerGameWidth);
    GameData& game = session.Data();
    std::copy(ColorValues.begin(), ColorValues.end(), game.ColorTable.begin());

    SettingsRecord r;
    if (settings.SettingsFileExists()) {
        settings.ReadSettings(r);
        // A file replaced by the defaults (another version's) may have failed to be written.
        if (!settings.WriteError().isEmpty() && !settingsLossSaid) {
            settingsLossSaid = true;
            Say(settings.WriteError());
        }
    } else {
        settings.DefaultSettings(r);
        // Once the window is on the screen: the file's fsync held back the first paint, at
        // times by 45 ms.
        firstWriteDue = true;
        AfterFirstPaint(this, [this] { WriteFirstSettings(); });
    }

    game.AppHelpFile = r.AppHelpFile;
    game.ValColorMe = r.ValColorMe;
    game.ValColorAdver = r.ValColorAdver;
    game.LocalPortNum = r.LocalPortNum;
    MnuViewSort1[0]->setChecked(r.SortStep);
    MnuViewSort1[1]->setChecked(!r.SortStep);
    // For the frames' controls, which take them when built.
    frameSettings = {r.TextIPAdver, r.TextLenOfNum, r.OptionServer};
    session.SetClient(!r.OptionServer);

    // A file beside the executable that will not be written there is said, not dropped.
    QStringList places;
    for (const QString& notice : {settings.PlaceNotice(), record.PlaceNotice()}) {
        if (!notice.isEmpty()) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(notice));
            places << notice;
        }
    }
    if (!places.isEmpty())
        SetStatus(places.join(QLatin1Char(' ')));

    const GameRecord kept = record.Read();
    const int opponent = kept.Opponent;
    MnuGameRouter->setChecked(kept.RouterPort);
    net->SetUp().SetRouterEnabled(kept.RouterPort);
    MnuGameLevel1[opponent]->setChecked(true);
    session.Computer().SetCompStrength(CompStrength(opponent));
    // Written as it happens, before any box of the game's end: a crash loses nothing.
    connect(&session, &GameSession::ComputerGame, this, [this](const ComputerGameEvent& e) {
        RecordEvent event = RecordEvent::Started;
        switch (e.kind) {
        case ComputerGameEvent::Started: break;
        case ComputerGameEvent::Won: event = RecordEvent::Won; break;
        case ComputerGameEvent::Drawn: event = RecordEvent::Drawn; break;
        case ComputerGameEvent::Lost: event = RecordEvent::Lost; break;
        }
        // By value: a change that cannot be written at once is kept and run later.
        UpdateRecord(
            [e, event](GameRecord& games) { CountGame(games.Line(e.length, int(e.strength)), event, e.moves); });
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
    if (session.GameUnderWay() && !ConfirmGiveUp() && !unloaded) {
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
    if (mayAsk && session.GameUnderWay() && !ConfirmGiveUp())
        return false;
    Unload();
    close();
    return true;
}

void FormMain::Unload()
{
    unloaded = true;
    WriteSettingsFile(SettingsNow());
    if (record.HasUnwritten())
        UpdateRecord({});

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
    // Only the standard error is left to hear it.
    if (record.HasUnwritten() && !record.Flush() && !recordLossSaid)
        std::fprintf(stderr, "%s\n", qUtf8Printable(record.WriteError()));
}

SettingsRecord FormMain::SettingsNow()
{
    SettingsRecord r;
    const GameData& game = session.Data();
    r.AppHelpFile = game.AppHelpFile;
    r.ValColorMe = game.ValColorMe;
    r.ValColorAdver = game.ValColorAdver;
    r.LocalPortNum = game.LocalPortNum;
    r.SortStep = MnuViewSort1[0]->isChecked();
    if (frames)
        frameSettings = {frames->TextIPAdver->text(), frames->TextLenOfNum->text(),
                         frames->OptionServer[0]->isChecked()};
    r.TextIPAdver = frameSettings.TextIPAdver;
    r.TextLenOfNum = frameSettings.TextLenOfNum;
    r.OptionServer = frameSettings.OptionServer;
    return r;
}

// The first start's file, as it is before the user changes anything; the exit writes it
// anyway.
void FormMain::WriteFirstSettings()
{
    if (!std::exchange(firstWriteDue, false) || unloaded)
        return;
    SettingsRecord r;
    settings.DefaultSettings(r);
    WriteSettingsFile(r);
}

void FormMain::WriteSettingsFile(const SettingsRecord& written)
{
    if (settings.WriteSettings(written) || settingsLossSaid)
        return;
    settingsLossSaid = true;
    Say(settings.WriteError());
}

void FormMain::UpdateRecord(const std::function<void(GameRecord&)>& change)
{
    const bool written = change ? record.Update(change) : record.Flush();
    if (!record.Notice().isEmpty())
        Say(record.Notice());
    if (written || recordLossSaid)
        return;
    recordLossSaid = true;
    Say(record.WriteError());
}

void FormMain::Say(const QString& text)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    SetStatus(text);
}

void FormMain::Quit()
{
    close();
}

void FormMain::ChooseComputer(int index)
{
    // A game under way keeps its computer; the next one gets this one.
    session.Computer().SetCompStrength(CompStrength(index));
    UpdateRecord([index](GameRecord& r) { r.Opponent = index; });
}

void FormMain::ChooseRouterPort()
{
    const bool on = MnuGameRouter->isChecked();
    net->SetUp().SetRouterEnabled(on);
    UpdateRecord([on](GameRecord& r) { r.RouterPort = on; });
}

void FormMain::ShowRecord()
{
    FormRecord dialog(
        record,
        [this] {
            return MsgBox(QStringLiteral("Очистить статистику всех игр с компьютером?"), MsgButtons::YesNo,
                          MsgIcon::Question)
                   == MsgAnswer::Yes;
        },
        this);
    dialog.exec();
}

bool FormMain::ConfirmGiveUp()
{
    if (MsgBox(QStringLiteral("Закончить текущую игру?"), MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return false;
    session.GiveUp();
    return true;
}

// ---- Window size, status line, frames ----

void FormMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    sizing->Resized();
}

void FormMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        sizing->StatusLayout();   // restored from the taskbar
    } else if (event->type() == QEvent::ActivationChange) {
        sizing->TakeFrameWidth();   // by now the window manager has framed the window
    } else if (event->type() == QEvent::PaletteChange) {
        ShowColors();   // system colours follow a new colour scheme
    }
}

void FormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    sizing->Shown();
}

void FormMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    sizing->TakeFrameWidth();
}

void FormMain::CentreFrame(QGroupBox* frame)
{
    sizing->CentreInClient(frame);
}

// Qt remembers setFocus on a hidden widget and gives it the focus once it appears, which could
// take it from another box later; so hidden widgets are skipped.
void FormMain::FocusIfVisible(QWidget* widget)
{
    if (widget->isVisible())
        widget->setFocus(Qt::OtherFocusReason);
}

// ---- Default and cancel buttons ----

void FormMain::SetDefaultButton(QPushButton* button)
{
    Frames();   // built later, they would name their own default over this one
    // Told before SetDefault below, while Default() still names the old button. button may be
    // null, as it is while the chat box has the focus.
    if (button != buttons.Default())
        TellDefaultButtonChange(buttons.Default(), button);
    buttons.SetDefault(button);
}

// The chat box is passed only if it exists, so a key press alone does not build the frames.
void FormMain::keyPressEvent(QKeyEvent* event)
{
    // Keys that no control took.
    if (!buttons.TakeKey(event, focusWidget(), frames ? frames->TextMessageFromMe : nullptr))
        QMainWindow::keyPressEvent(event);
}

// ---- View menu ----

void FormMain::ApplyColors()
{
    const GameData& game = session.Data();
    if (game.ValColorMe >= 0 && game.ValColorMe <= 5)
        ChooseOwnColor(game.ValColorMe);
    if (game.ValColorAdver >= 0 && game.ValColorAdver <= 5)
        ChooseAdverColor(game.ValColorAdver);
}

void FormMain::ChooseOwnColor(int index)
{
    ChooseColor(session.Data().ValColorMe, MnuViewMeColor1, colorMe, index);
}

void FormMain::ChooseAdverColor(int index)
{
    ChooseColor(session.Data().ValColorAdver, MnuViewAdverColor1, colorAdver, index);
}

// Serves both colour menus: field is the setting to be saved, items are the marks, shown is the
// value used for drawing. index must be 0 to 5; 3 ticks only the fourth item and takes
// ColorTable[3].
void FormMain::ChooseColor(qint16& field, const std::array<QAction*, 6>& items, quint32& shown, int index)
{
    field = qint16(index);
    for (int k = 0; k < 6; ++k)
        items[k]->setChecked(k == index);
    shown = session.Data().ColorTable[index];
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
    f.setUp->outsideAddressBox->setPalette(face);
    const QColor me = ColorFromValue(colorMe, palette());
    const QColor adver = ColorFromValue(colorAdver, palette());
    for (QWidget* box : {static_cast<QWidget*>(f.TextSetNum), static_cast<QWidget*>(f.TextFromMe),
                         static_cast<QWidget*>(f.TextMessageFromMe)})
        SetTextColor(box, me);
    for (QWidget* box : {static_cast<QWidget*>(f.TextMeNum), static_cast<QWidget*>(f.TextFromAdver),
                         static_cast<QWidget*>(f.TextMessageFromAdver)})
        SetTextColor(box, adver);
}

void FormMain::SortLogs(int index)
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
    const GameData& game = session.Data();
    rebuild(LogBox::FromMe, game.LogMe, game.MovesMe);
    rebuild(LogBox::FromAdver, game.LogAdver, game.MovesAdver);
}

// ---- Help ----

void FormMain::ShowHelp()
{
    const QString message = help.Show(session.Data().AppHelpFile, id.Dir);
    if (!message.isEmpty())
        MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation);
}

void FormMain::ShowAbout()
{
    FormAbout about(id, windowIcon(), *shell, this);
    about.setFont(font());
    about.exec();
}

// ---- Starting a game ----

void FormMain::UpdateGameMenu()
{
    MnuGameNewNet->setEnabled(NetworkPresent());
}

void FormMain::StartComputerGame()
{
    if (session.GameUnderWay() && !session.EnteringOwnNumber() && !ConfirmGiveUp())
        return;
    session.StartComputerGame();
    AnnounceFrame(this, Frames().FrameGameNew);
}

void FormMain::StartWithOwnNumber()
{
    GameFrames& f = Frames();
    const QString t = f.TextGameNew->text();
    // Shown in TextMeNum; the peer gets it, or the computer draws its own.
    if (t.isEmpty() || !session.StartWithOwnNumber(t))
        FocusIfVisible(f.TextGameNew);
}

void FormMain::HintNumberLength()
{
    const int n = int(Frames().TextGameNew->text().size());
    if (n == 0)
        ShowHint(QStringLiteral("Загадайте число"));
    else if (n <= 8)
        ShowHint(QStringLiteral("Число из ") + QString::number(n) + QLatin1Char(' ') + CountWord(n));
}

void FormMain::ShowPhase(Phase phase)
{
    const PhaseView& view = PhaseViews[size_t(phase)];
    if (phase == Phase::Idle)
        return;
    GameFrames& f = Frames();
    const GameData& game = session.Data();
    if (view.outerWidthTwips)
        SetOuterWidth(view.outerWidthTwips);
    if (view.caption == Caption::Title)
        setWindowTitle(AppTitle());
    else if (view.caption == Caption::NumberLength)
        setWindowTitle(AppTitle() + QStringLiteral(" - Число из ") + QString::number(game.LenOfNum) + QLatin1Char(' ')
                       + CountWord(game.LenOfNum));

    if (view.frames == Shown::NumberEntry) {
        const bool computer = phase == Phase::ComputerNumber;
        const QString prompt = QStringLiteral("Загадайте любое число");
        if (computer)
            f.numberEntry->SetLimit(8, prompt, QStringLiteral("(не более 8 знаков)"));
        else
            f.numberEntry->SetLimit(game.LenOfNum, prompt,
                                    QStringLiteral("(из ") + QString::number(game.LenOfNum)
                                        + QStringLiteral(" знаков)"));
        SetFrameTitle(f.FrameGameNew,
                      computer ? QStringLiteral("Игра с компьютером ") : QStringLiteral("Игра по сети "));
        SetFrameTitle(f.FrameAdver, QStringLiteral("Вы разгадываете "));
        SetFrameTitle(f.FrameMe,
                      computer ? QStringLiteral("Компьютер разгадывает ") : QStringLiteral("Соперник разгадывает "));
    } else if (view.frames == Shown::Boards) {
        f.TextSetNum->SetMaxLength(game.LenOfNum);
    }

    const bool chat = view.frames == Shown::Boards && session.Board() == Opponent::NetworkPeer;
    const std::array<std::pair<QGroupBox*, bool>, 5> shown = {{
        {f.FrameGameNew, view.frames == Shown::NumberEntry},
        {f.FrameNetParam, view.frames == Shown::SetUp},
        {f.FrameMe, view.frames == Shown::Boards},
        {f.FrameAdver, view.frames == Shown::Boards},
        {f.FrameChat, chat},
    }};
    for (const auto& [frame, show] : shown)
        if (!show)
            frame->hide();
    for (const auto& [frame, show] : shown) {
        if (!show)
            continue;
        if (frame == f.FrameGameNew || frame == f.FrameNetParam)
            CentreFrame(frame);
        frame->show();
    }

    switch (view.button) {
    case Default::Kept: break;
    case Default::Start: SetDefaultButton(f.CommandGameNew); break;
    case Default::Connection: SetDefaultButton(f.CommandConnection); break;
    case Default::Enter: SetDefaultButton(f.CommandSet); break;
    }

    if (view.frames == Shown::NumberEntry) {
        // Its change handler shows the hint, as typing would. The computer game's box keeps
        // its undo history (clear), the network game's starts a new one (setText).
        if (phase == Phase::ComputerNumber)
            f.TextGameNew->clear();
        else
            f.TextGameNew->setText(QString());
        FocusIfVisible(f.TextGameNew);
    } else if (view.frames == Shown::SetUp) {
        f.setUp->PutCaretsAtEnd();
        f.setUp->FocusRoleBox();
    } else if (view.frames == Shown::Boards) {
        FocusIfVisible(f.TextSetNum);
    }
}

void FormMain::EnterGuess(const QString& guess)
{
    if (session.SubmitGuess(guess))
        FocusIfVisible(Frames().TextSetNum);
}

// ---- Network play ----
// The set-up, the turns and the chat are NetPlay's; the window passes on what the user does.

// The role's pair of box and label shows, the other hides; the role's box takes the focus.
void FormMain::ChooseRole(int index)
{
    const bool server = index == 0;
    session.SetClient(!server);
    Frames().setUp->ShowRoleFields(server);
    Frames().setUp->FocusBox(server ? SetUpBox::Length : SetUpBox::PeerAddress);
}

// Enter in the chat box is a line break.
void FormMain::ChatFocusGained()
{
    SetDefaultButton(nullptr);
}

void FormMain::ChatFocusLost()
{
    SetDefaultButton(Frames().CommandSet);
}

void FormMain::StartNetworkGame()
{
    net->SetUp().OpenNetworkGame();
    if (session.CurrentPhase() == Phase::NetSetUp)
        AnnounceFrame(this, Frames().FrameNetParam);
}

void FormMain::Connect()
{
    const QString host = Frames().TextIPAdver->text();
    net->SetUp().Connect(Frames().TextLenOfNum->text(), host, serverList ? serverList->PickedPort(host) : 0);
}

// ---- What the game session, the chat and the set-up say ----

void FormMain::ShowGame()
{
    connect(&session, &GameSession::StatusChanged, this, &FormMain::SetStatus);
    connect(&session, &GameSession::HintChanged, this, &FormMain::ShowHint);
    connect(&session, &GameSession::MoveCounterChanged, this,
            [this](const QString& text) { SetLabelText(LabelStatus[1], text); });
    connect(&session, &GameSession::LogLineAdded, this, [this](LogBox box, const QString& line) {
        // At the bottom the caret goes to the end, so the box scrolls to the new line.
        if (MnuViewSort1[0]->isChecked())
            Log(box)->PrependText(line);
        else
            Log(box)->AppendText(line);
    });
    connect(&session, &GameSession::BoardCleared, this, [this] {
        GameFrames& f = Frames();
        f.TextSetNum->clear();
        f.TextSetNum->setReadOnly(false);
        f.TextMeNum->clear();
        f.TextFromMe->SetText(QString());
        f.TextFromAdver->SetText(QString());
    });
    connect(&session, &GameSession::OwnNumberChanged, this,
            [this](const QString& number) { Frames().TextMeNum->setText(number); });
    connect(&session, &GameSession::GuessBoxCleared, this, [this] { Frames().TextSetNum->setText(QString()); });
    connect(&session, &GameSession::TurnChanged, this,
            [this](bool myMove) { Frames().CommandSet->setEnabled(myMove); });
    connect(&session, &GameSession::Revealed, this, [this](const QString& numAdver) {
        Frames().TextSetNum->setText(numAdver);
        Frames().TextSetNum->setReadOnly(true);
    });
    connect(&session, &GameSession::MessageDue, this, [this](const QString& text) { MsgBox(text); });
}

void FormMain::ShowSetUp()
{
    NetSetUp& setUp = net->SetUp();
    connect(&setUp, &NetSetUp::OwnAddressShown, this,
            [this](const QString& ownAddress) { Frames().setUp->ownAddressBox->setText(ownAddress); });
    connect(&setUp, &NetSetUp::BoxRefused, this, [this](SetUpBox box) { Frames().setUp->FocusBox(box); });
    connect(&setUp, &NetSetUp::OutsideAddressesShown, this, [this](const QString& text, quint16 unusualPort) {
        Frames().setUp->ShowOutsideAddresses(text, unusualPort);
    });
}

MultiLineTextBox* FormMain::Log(LogBox box) const
{
    return box == LogBox::FromMe ? Frames().TextFromMe : Frames().TextFromAdver;
}

void FormMain::SetLogText(LogBox box, const QString& text)
{
    Log(box)->SetText(text);
}

void FormMain::SetLogCaret(LogBox box, int position)
{
    Log(box)->SetSelStart(position);
}

void FormMain::ShowHint(const QString& text)
{
    LabelStatus[0]->setText(text);
}

void FormMain::SetStatus(const QString& text)
{
    // Compared before the label changes: a text that is merely set again is not announced twice.
    const bool news = text != LabelStatus[0]->text();
    LabelStatus[0]->setText(text);
    if (news)
        AnnounceConnectionStatus(this, text);
}
