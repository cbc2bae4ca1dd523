// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of computer in the «Игра» menu and the record of games, as a player meets
// them in the real window: kept between runs beside the settings file, whose bytes stay.
#include "tests/ui/modal_answer.h"
#include "settings/game_record.h"
#include "settings/settings_file.h"
#include "tests/settings/read_only_folder.h"
#include "tests/ui/control_lookup.h"
#include "tests/ui/stderr_capture.h"
#include "ui/form_record.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/multi_line_text_box.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString AccessibleName(QObject* o)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(QAccessible::Name) : QString();
}

}   // namespace

class OpponentRecordTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opponentsAreExclusiveMenuItems();
    void choiceIsKeptWithoutTouchingTheSettings_data();
    void choiceIsKeptWithoutTouchingTheSettings();
    void damagedRecordFileStartsWithTheDefault();
    void lostRecordWriteIsSaidOnce();
    void readOnlyFolderIsSaidAtStart();
    void gamesAreCountedAndShownAndCleared();
    void everyColumnShowsWhole_data();
    void everyColumnShowsWhole();

private:
    void Start()
    {
        form = std::make_unique<FormMain>(id);
        form->SetMessageBoxHandler([this](const MsgRequest& r) {
            boxes << r.text;
            return AnswerAfterOpen(r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : answer);
        });
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    QAction* Item(const char* name) const { return Control<QAction>(form.get(), name); }
    QString RecordPath() const { return dir->filePath(QStringLiteral("Game-games.ini")); }
    QString SettingsPath() const { return dir->filePath(QStringLiteral("Game.ini")); }
    // A game of one digit, guessed 0, 1, 2... until one side has found the other's number.
    void PlayOneDigitGame()
    {
        QTest::keyClick(form.get(), Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (int d = 0; d < 10 && form->Session().GameUnderWay(); ++d) {
            QTest::keyClicks(QApplication::focusWidget(), QString::number(d));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY(!form->Session().GameUnderWay());
    }

    std::unique_ptr<QTemporaryDir> dir;
    AppIdentity id;
    std::unique_ptr<FormMain> form;
    QStringList boxes;
    MsgAnswer answer = MsgAnswer::No;
};

void OpponentRecordTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    id = AppIdentity{dir->path(), QStringLiteral("game"), QStringLiteral("game"), 1, 4, 11};
    boxes.clear();
    answer = MsgAnswer::No;
    Start();
}

void OpponentRecordTest::cleanup()
{
    form.reset();
    dir.reset();
}

void OpponentRecordTest::opponentsAreExclusiveMenuItems()
{
    QAction* ordinary = Item("MnuGameLevel1_0");
    QAction* strong = Item("MnuGameLevel1_1");
    QAction* master = Item("MnuGameLevel1_2");
    // The captions as shown: the menus' mnemonic marks aside.
    const auto shown = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    QCOMPARE(shown(ordinary->text()), QStringLiteral("Обычный"));
    QCOMPARE(shown(strong->text()), QStringLiteral("Сильный"));
    QCOMPARE(shown(master->text()), QStringLiteral("Мастер"));
    QVERIFY(ordinary->actionGroup() && ordinary->actionGroup() == strong->actionGroup());
    QCOMPARE(master->actionGroup(), ordinary->actionGroup());
    QVERIFY(ordinary->actionGroup()->isExclusive());
    QVERIFY(ordinary->isChecked());
    strong->trigger();
    QVERIFY(strong->isChecked() && !ordinary->isChecked());
    strong->trigger();   // a click on the ticked item keeps it
    QVERIFY(strong->isChecked());
    QCOMPARE(shown(Control<QMenu>(form.get(), "MnuGameLevel")->title()), QStringLiteral("Соперник"));
    QCOMPARE(shown(Item("MnuGameRecord")->text()), QStringLiteral("Статистика..."));
}

// The strong or the master computer chosen, then the program closed and started again:
// still chosen, it opens the next game, and the settings file is what it would have been
// without it.
void OpponentRecordTest::choiceIsKeptWithoutTouchingTheSettings_data()
{
    QTest::addColumn<QString>("item");
    QTest::addRow("strong") << QStringLiteral("MnuGameLevel1_1");
    QTest::addRow("master") << QStringLiteral("MnuGameLevel1_2");
}

void OpponentRecordTest::choiceIsKeptWithoutTouchingTheSettings()
{
    QFETCH(QString, item);
    form.reset();
    const QByteArray settingsBefore = ReadAll(SettingsPath());
    QCOMPARE(settingsBefore.count("\r\n"), 14);
    Start();
    Item(qPrintable(item))->trigger();
    form.reset();
    QCOMPARE(ReadAll(SettingsPath()), settingsBefore);
    Start();
    QVERIFY(Item(qPrintable(item))->isChecked());
    QTest::keyClick(form.get(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9876"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1111"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(Control<MultiLineTextBox>(form.get(), "TextFromAdver")->Text().startsWith(QStringLiteral("0123  ")));
}

// The damaged text is kept beside the file before the first game writes it anew, and the
// player is told where.
void OpponentRecordTest::damagedRecordFileStartsWithTheDefault()
{
    form.reset();
    const QByteArray damaged("Opponent=\xd0\xa1\r\n1.0=1 1 1 1 1 1 1\r\n");
    QFile f(RecordPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    f.close();
    StderrCapture said;
    QVERIFY(said.Capturing());
    Start();
    QVERIFY(Item("MnuGameLevel1_0")->isChecked());
    PlayOneDigitGame();
    const GameRecord r = ParseGameRecord(ReadAll(RecordPath()));
    QCOMPARE(r.Line(1, 0).Games, 1);
    QCOMPARE(ReadAll(RecordPath() + QStringLiteral(".damaged")), damaged);
    PlayOneDigitGame();
    QCOMPARE(said.Text().count(QStringLiteral("Файл статистики ")), 1);
}

// A record that cannot be written (here a folder stands where the file goes) leaves the
// game playing and is said once on the standard error, not at every game.
void OpponentRecordTest::lostRecordWriteIsSaidOnce()
{
    form.reset();
    QVERIFY(QDir().mkpath(RecordPath()));
    StderrCapture said;
    QVERIFY(said.Capturing());
    Start();
    PlayOneDigitGame();
    PlayOneDigitGame();
    QCOMPARE(said.Text().count(QStringLiteral("Статистика не сохранена в ")), 1);
    QVERIFY(QFileInfo(RecordPath()).isDir());
}

// A portable copy whose folder has turned read-only: the start says where the settings and
// the record go instead, and the games beside the executable carry over there.
void OpponentRecordTest::readOnlyFolderIsSaidAtStart()
{
    form.reset();
    GameRecord before;
    before.Line(1, 0) = {3, 3, 0, 0, 2};
    QFile f(RecordPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(FormatGameRecord(before));
    f.close();
    QStandardPaths::setTestModeEnabled(true);
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir(perUser).removeRecursively();
    const auto clean = qScopeGuard([&] {
        QDir(perUser).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
    });
    const ReadOnlyFolder readOnly(dir->path());
    if (!readOnly.Made())
        QSKIP("no folder refuses this user here");
    StderrCapture said;
    QVERIFY(said.Capturing());
    Start();
    const QString status = Control<QLabel>(form.get(), "LabelStatus_0")->text();
    QVERIFY2(status.startsWith(QStringLiteral("Настройки будут записаны в ") + QDir::toNativeSeparators(perUser)),
             qPrintable(status));
    QVERIFY2(status.contains(QStringLiteral(", с играми из ") + QDir::toNativeSeparators(RecordPath())),
             qPrintable(status));
    PlayOneDigitGame();
    form->close();
    QCOMPARE(ParseGameRecord(ReadAll(perUser + QStringLiteral("/Game-games.ini"))).Line(1, 0).Games, 4);
    QCOMPARE(ParseGameRecord(ReadAll(RecordPath())), before);
    QVERIFY(QFile::exists(perUser + QStringLiteral("/Game.ini")));
    QCOMPARE(said.Text().count(QStringLiteral("Статистика будет записываться в ")), 1);
}

// Each game counts in its own row, before the box of its end; the dialog shows the rows
// to a screen reader too, and clears them once the player says yes.
void OpponentRecordTest::gamesAreCountedAndShownAndCleared()
{
    qsizetype boxesSeen = -1;
    form->SetMessageBoxHandler([&](const MsgRequest& r) {
        if (boxesSeen < 0)
            boxesSeen = ParseGameRecord(ReadAll(RecordPath())).Line(1, 0).Games;
        boxes << r.text;
        return AnswerAfterOpen(r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : answer);
    });
    PlayOneDigitGame();
    QCOMPARE(boxesSeen, 1);   // counted while the end's box was open
    Item("MnuGameLevel1_2")->trigger();
    PlayOneDigitGame();
    Item("MnuGameLevel1_1")->trigger();
    PlayOneDigitGame();
    const GameRecord r = ParseGameRecord(ReadAll(RecordPath()));
    for (int opponent = 0; opponent < kRecordOpponents; ++opponent) {
        const RecordLine& line = r.Line(1, opponent);
        QCOMPARE(line.Games, 1);
        QCOMPARE(line.Wins + line.Draws + line.Losses, 1);
    }
    QCOMPARE(r.Opponent, 1);

    QStringList rows;
    QStringList afterNo;
    QStringList afterYes;
    QStringList names;
    QStringList cellRead;
    bool emptyShown = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<FormRecord*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        rows = dialog->RowTexts();
        auto* table = Control<QTableWidget>(dialog, "TableRecord");
        // What a screen reader reads of a cell: its text, and the column it stands in.
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table)) {
            if (QAccessibleTableInterface* t = iface->tableInterface()) {
                if (QAccessibleInterface* cell = t->cellAt(1, 3))
                    cellRead << cell->text(QAccessible::Name) << t->columnDescription(3);
            }
        }
        names << AccessibleName(dialog) << AccessibleName(table)
              << AccessibleName(Control<QPushButton>(dialog, "CommandClear"))
              << AccessibleName(Control<QPushButton>(dialog, "CommandClose"));
        answer = MsgAnswer::No;
        Control<QPushButton>(dialog, "CommandClear")->click();
        afterNo = dialog->RowTexts();
        answer = MsgAnswer::Yes;
        Control<QPushButton>(dialog, "CommandClear")->click();
        afterYes = dialog->RowTexts();
        emptyShown = Control<QLabel>(dialog, "LabelEmpty")->isVisibleTo(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Item("MnuGameRecord")->trigger();
    QCOMPARE(rows.size(), 3);
    QVERIFY2(rows[0].startsWith(QStringLiteral("1 Обычный 1 ")), qPrintable(rows[0]));
    QVERIFY2(rows[1].startsWith(QStringLiteral("1 Сильный 1 ")), qPrintable(rows[1]));
    QVERIFY2(rows[2].startsWith(QStringLiteral("1 Мастер 1 ")), qPrintable(rows[2]));
    QCOMPARE(names, (QStringList{"Статистика", "Игры с компьютером", "Очистить", "Закрыть"}));
    QCOMPARE(cellRead, (QStringList{QString::number(r.Line(1, 1).Wins), "Побед"}));
    QCOMPARE(afterNo, rows);
    QVERIFY(afterYes.isEmpty());
    QVERIFY(emptyShown);
    QCOMPARE(boxes.last(), QStringLiteral("Очистить статистику всех игр с компьютером?"));
    const GameRecord cleared = ParseGameRecord(ReadAll(RecordPath()));
    QCOMPARE(cleared.Line(1, 0).Games, 0);
    QCOMPARE(cleared.Opponent, 1);   // the choice is no record to clear
}

void OpponentRecordTest::everyColumnShowsWhole_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one") << 1;
    QTest::newRow("as many as the table shows") << 6;
    QTest::newRow("one more, under a scroll bar") << 7;
    QTest::newRow("every length and computer") << 8 * kRecordOpponents;
}

// However many rows there are, the columns fit beside the vertical scroll bar: no header
// is cut and nothing scrolls sideways.
void OpponentRecordTest::everyColumnShowsWhole()
{
    QFETCH(int, rows);
    form.reset();
    const SettingsFile settings(id);
    GameRecordFile file(settings);
    QVERIFY(file.Update([rows](GameRecord& record) {
        for (int i = 0; i < rows; ++i)
            record.Line(i / kRecordOpponents + 1, i % kRecordOpponents) = RecordLine{1234, 1000, 34, 200, 7};
    }));
    FormRecord dialog(file, {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.RowTexts().size(), rows);
    auto* table = Control<QTableWidget>(&dialog, "TableRecord");
    QTRY_COMPARE(table->verticalScrollBar()->isVisible(), rows > 6);
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    QHeaderView* header = table->horizontalHeader();
    QVERIFY2(header->length() <= table->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(header->length()).arg(table->viewport()->width())));
    // Each header as wide as its caption needs.
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < table->columnCount(); ++c)
        QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(table->horizontalHeaderItem(c)->text()),
                 qPrintable(table->horizontalHeaderItem(c)->text()));
}

QTEST_MAIN(OpponentRecordTest)
#include "opponent_record_test.moc"
