// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/game_session.h"
#include "base/app_identity.h"
#include "settings/game_record.h"
#include "help/help_launcher.h"
#include "settings/settings_file.h"
#include "ui/desktop_shell.h"
#include "ui/default_buttons.h"
#include "ui/game_frames.h"
#include "ui/message_box.h"
#include "ui/window_sizing.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class Discovery;
class LineControl;
class MultiLineTextBox;
class NetPlay;
class PeerLink;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class ServerList;

// FormMain: the one main window of the program. It owns every control, shows each phase of
// the game session and what the session, the chat and the set-up say, and passes on what
// the user does; it holds no game state of its own. Controls of a row are named
// Name_index (LabelStatus_0, MnuViewMeColor1_3).
class FormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FormMain(const AppIdentity& identity = AppIdentity::Running(), QWidget* parent = nullptr);
    ~FormMain() override;

    // Seams for tests: the message boxes and the desktop shell. An empty handler and a
    // null shell bring back the real ones. The shell is not owned.
    void SetMessageBoxHandler(MsgBoxHandler handler);
    void SetShell(Shell* replacement);
    // Finding games on the local network; not owned, nullptr (the start) for none.
    void SetDiscovery(Discovery* mechanism);

    const GameData& Game() const { return session.Data(); }
    const GameSession& Session() const { return session; }

    // Every message box of the program goes through here.
    MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

    // "Закончить текущую игру?": on Yes the game is given up.
    bool ConfirmGiveUp();
    // The end of the desktop session as a close request: false when the user keeps the
    // game, which refuses the end. Without leave to ask, the program ends without asking.
    bool SessionEnding(bool mayAsk);
    // The process ends under a running window (the display connection broke: Qt's X11
    // plugin then calls exit() and offers no signal of its own): the settings are written
    // as at unload, and no window is touched.
    void WriteSettingsAtExit();
    void ApplyColors();
    // The status line's left label as the game sets it; a new text is announced.
    void SetStatus(const QString& text);
    // The status line's left label as a hint that follows what the player does: not announced.
    void ShowHint(const QString& text);

    // The outer width, frame included; the client area is this less the real frame.
    void SetOuterWidth(int twips) { sizing->SetOuterWidth(twips); }
    int ClientWidthPx() const { return sizing->ClientWidthPx(); }
    int ClientHeightPx() const { return sizing->ClientHeightPx(); }

    // The buttons that Enter and Esc press; nullptr for none.
    void SetDefaultButton(QPushButton* button);
    QPushButton* DefaultButton() const { return buttons.Default(); }
    QPushButton* CancelButton() const { return buttons.Cancel(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();
    void BuildControls();
    // The frames, built by the first caller that needs any of their controls; the rest of
    // the window reaches them only through here, so no path finds them missing.
    GameFrames& Frames() const;
    void BuildFrames();
    void Load();
    void Unload();
    SettingsRecord SettingsNow();
    // A first start's settings file, once the window has painted.
    void WriteFirstSettings();
    // Says once (stderr and the status line) that the settings could not be written.
    void WriteSettingsFile(const SettingsRecord& record);
    // A lost write of the record is said once, as a lost settings write is. An empty
    // change writes only the changes kept from an earlier failed write.
    void UpdateRecord(const std::function<void(GameRecord&)>& change);
    // Once on stderr and in the status line.
    void Say(const QString& text);

    // What the user does, passed on. "Игра" is looked at anew each time it opens.
    void UpdateGameMenu();
    void StartComputerGame();
    void Quit();
    void ChooseComputer(int index);
    void ShowRecord();
    void ChooseRouterPort();
    void SortLogs(int index);
    void ChooseOwnColor(int index);
    void ChooseAdverColor(int index);
    void ShowHelp();
    void ShowAbout();
    // "Начать игру" with what the number box holds.
    void StartWithOwnNumber();
    void EnterGuess(const QString& guess);
    // The status line names the length of the number as it is typed.
    void HintNumberLength();
    void ChooseRole(int index);
    // Enter in the chat box is a line break: no default button meanwhile.
    void ChatFocusGained();
    void ChatFocusLost();
    // Network play: the set-up, the turns and the chat are NetPlay's, which takes the
    // socket's events itself.
    void StartNetworkGame();
    void Connect();
    // The session's phase: its frames, width, caption, default button and focus.
    void ShowPhase(Phase phase);
    // What the game session, the chat and the network set-up say, shown.
    void ShowGame();
    void ShowSetUp();

    void CentreFrame(QGroupBox* frame);
    void FocusIfVisible(QWidget* widget);
    void ShowColors();
    void ChooseColor(qint16& field, const std::array<QAction*, 6>& items, quint32& shown, int index);
    MultiLineTextBox* Log(LogBox box) const;
    void SetLogText(LogBox box, const QString& text);
    void SetLogCaret(LogBox box, int position);

    AppIdentity id;
    GameSession session;
    SettingsFile settings;
    GameRecordFile record{settings};   // the opponent chosen and the games against the computer
    DesktopShell desktopShell;
    Shell* shell = &desktopShell;
    HelpCommand help{this, [this]() -> Shell& { return *shell; },
                     [this](const QString& message) { MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation); }};
    MsgBoxHandler msgHandler;

    std::unique_ptr<WindowSizing> sizing;   // made with the client area and the status line
    bool unloaded = false;
    bool firstWriteDue = false;   // a first start's settings file, written after the first paint
    bool settingsLossSaid = false;
    bool recordLossSaid = false;
    DefaultButtons buttons;
    quint32 colorMe = 0x00008000;   // the colour value each group shows
    quint32 colorAdver = 0x00FF0000;

    PeerLink* link = nullptr;
    NetPlay* net = nullptr;
    QPointer<Discovery> discovery;
    ServerList* serverList = nullptr;

    QWidget* client = nullptr;
    mutable std::unique_ptr<GameFrames> frames;   // built on first use, by readers too
    FrameSettings frameSettings;                  // as read, until the frames are built
    LineControl* Line1 = nullptr;
    LineControl* Line2 = nullptr;
    LineControl* Line3 = nullptr;
    LineControl* Line4 = nullptr;
    std::array<QLabel*, 2> LabelStatus{};

    QMenu* MnuGame = nullptr;
    QAction* MnuGameNewComp = nullptr;
    QAction* MnuGameNewNet = nullptr;
    QAction* MnuGameRouter = nullptr;
    QMenu* MnuGameLevel = nullptr;
    std::array<QAction*, kCompStrengths> MnuGameLevel1{};
    QAction* MnuGameRecord = nullptr;
    QAction* MnuGameExit = nullptr;
    QMenu* MnuView = nullptr;
    QMenu* MnuViewSort = nullptr;
    std::array<QAction*, 2> MnuViewSort1{};
    QMenu* MnuViewMeColor = nullptr;
    std::array<QAction*, 6> MnuViewMeColor1{};
    QMenu* MnuViewAdverColor = nullptr;
    std::array<QAction*, 6> MnuViewAdverColor1{};
    QMenu* MnuHelp = nullptr;
    QAction* MnuHelpShow = nullptr;
    QAction* MnuHelpAbout = nullptr;
};
