// SPDX-License-Identifier: GPL-3.0-or-later
// The record of games and the opponent chosen, in their file beside the settings file.
#include "settings/game_record.h"
#include "settings/settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

AppIdentity Game(const QString& dir, bool installed = false)
{
    AppIdentity id;
    id.Dir = dir;
    id.BaseName = QStringLiteral("game");
    id.FileName = QStringLiteral("game");
    id.Major = 1;
    id.Minor = 4;
    id.Revision = 11;
    id.Installed = installed;
    return id;
}

GameRecord Sample()
{
    GameRecord r;
    r.Opponent = 1;
    r.Line(4, 1) = {12, 7, 1, 3, 5};
    r.Line(4, 0) = {3, 3, 0, 0, 9};
    r.Line(8, 0) = {2, 0, 0, 1, 0};   // one game given up
    r.Line(1, 1) = {2147483647, 2147483647, 0, 0, 1};
    return r;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class GameRecordTest : public QObject {
    Q_OBJECT
private slots:
    void formatAndParseAgree();
    void countingGames();
    void damagedText_data();
    void damagedText();
    void besideTheSettingsFile();
    void survivesRestartAndKeepsOtherCopysGames();
    void damagedFileFallsBackAndIsMended();
    void unreadableFileIsLeftAlone();
};

void GameRecordTest::formatAndParseAgree()
{
    const QByteArray text = FormatGameRecord(Sample());
    QCOMPARE(text, QByteArray("[Game]\r\nOpponent=1\r\n[Record]\r\n1.1=2147483647 2147483647 0 0 1\r\n"
                              "4.0=3 3 0 0 9\r\n4.1=12 7 1 3 5\r\n8.0=2 0 0 1 0\r\n"));
    QVERIFY(ParseGameRecord(text) == Sample());
    QVERIFY(ParseGameRecord(FormatGameRecord(GameRecord())) == GameRecord());
}

void GameRecordTest::countingGames()
{
    RecordLine line;
    CountGame(line, RecordEvent::Started, 0);
    CountGame(line, RecordEvent::Won, 7);
    CountGame(line, RecordEvent::Started, 0);
    CountGame(line, RecordEvent::Won, 9);   // not the fewest
    CountGame(line, RecordEvent::Started, 0);
    CountGame(line, RecordEvent::Lost, 6);
    CountGame(line, RecordEvent::Started, 0);   // given up
    QVERIFY(line == (RecordLine{4, 2, 0, 1, 7}));
    CountGame(line, RecordEvent::Drawn, 5);   // a start the row never heard of: still 4 games
    CountGame(line, RecordEvent::Drawn, 5);
    QVERIFY(line == (RecordLine{5, 2, 2, 1, 7}));
    CountGame(line, RecordEvent::Won, 3);
    QCOMPARE(line.FewestMoves, 3);
    // Every row counted this way reads back from the file as it was.
    GameRecord r;
    r.Line(2, 1) = line;
    QVERIFY(ParseGameRecord(FormatGameRecord(r)) == r);

    RecordLine full{2147483647, 2147483645, 0, 1, 4};
    CountGame(full, RecordEvent::Started, 0);
    CountGame(full, RecordEvent::Won, 8);
    CountGame(full, RecordEvent::Won, 2);
    QVERIFY(full == (RecordLine{2147483647, 2147483646, 0, 1, 4}));
    r.Line(2, 1) = full;
    QVERIFY(ParseGameRecord(FormatGameRecord(r)) == r);
}

// Each damaged line loses its own value only: the rest of the file still counts.
void GameRecordTest::damagedText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("opponent");
    QTest::addColumn<bool>("lineKept");   // 4.1 still holds 12 7 1 3 5
    QTest::newRow("opponent 2") << QByteArray("Opponent=2") << 0 << true;
    QTest::newRow("opponent empty") << QByteArray("Opponent=") << 0 << true;
    QTest::newRow("opponent with blank") << QByteArray("Opponent= 1") << 0 << true;
    QTest::newRow("four counts") << QByteArray("4.1=12 7 1 3") << 1 << false;
    QTest::newRow("six counts") << QByteArray("4.1=12 7 1 3 5 6") << 1 << false;
    QTest::newRow("negative") << QByteArray("4.1=12 -7 1 3 5") << 1 << false;
    QTest::newRow("plus sign") << QByteArray("4.1=12 +7 1 3 5") << 1 << false;
    QTest::newRow("beyond 32 bits") << QByteArray("4.1=2147483648 7 1 3 5") << 1 << false;
    QTest::newRow("more outcomes than games") << QByteArray("4.1=10 7 1 3 5") << 1 << false;
    QTest::newRow("wins without fewest") << QByteArray("4.1=12 7 1 3 0") << 1 << false;
    QTest::newRow("fewest without wins") << QByteArray("4.1=12 0 1 3 5") << 1 << false;
    QTest::newRow("double blank") << QByteArray("4.1=12  7 1 3 5") << 1 << false;
    QTest::newRow("length 9") << QByteArray("9.1=1 1 0 0 1") << 1 << true;
    QTest::newRow("opponent 3") << QByteArray("4.3=1 1 0 0 1") << 1 << true;
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe=\x01\x02", 6) << 1 << true;
}

void GameRecordTest::damagedText()
{
    QFETCH(QByteArray, line);
    QFETCH(int, opponent);
    QFETCH(bool, lineKept);
    const QByteArray good = FormatGameRecord(Sample());
    const GameRecord r = ParseGameRecord(good + line + "\r\n");
    QCOMPARE(r.Opponent, opponent);
    QCOMPARE(r.Line(4, 1) == Sample().Line(4, 1), lineKept);
    QVERIFY(r.Line(4, 0) == Sample().Line(4, 0));
    QVERIFY(r.Line(8, 0) == Sample().Line(8, 0));
}

// A portable copy keeps it beside the executable, an installed one in the per-user
// directory, as the settings; the settings file's bytes never change for it.
void GameRecordTest::besideTheSettingsFile()
{
    QTemporaryDir tmp;
    const QString config = tmp.filePath(QStringLiteral("config"));
    for (const bool installed : {false, true}) {
        const QString dir = tmp.filePath(installed ? QStringLiteral("installed") : QStringLiteral("portable"));
        QVERIFY(QDir().mkpath(dir));
        SettingsFile settings(Game(dir, installed), config);
        SettingsRecord s;
        settings.DefaultSettings(s);
        settings.WriteSettings(s);
        const QString settingsPath = installed ? settings.FallbackPath() : settings.Path();
        const QByteArray settingsBytes = ReadAll(settingsPath);
        GameRecordFile file(settings);
        QCOMPARE(file.Path(), (installed ? config : dir) + QStringLiteral("/Game-games.ini"));
        QVERIFY(file.Update([](GameRecord& r) { r = Sample(); }));
        QCOMPARE(ReadAll(file.Path()), FormatGameRecord(Sample()));
        QCOMPARE(ReadAll(settingsPath), settingsBytes);
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), installed ? 0 : 2);
    }
}

void GameRecordTest::survivesRestartAndKeepsOtherCopysGames()
{
    QTemporaryDir tmp;
    SettingsFile settings(Game(tmp.path()), tmp.filePath(QStringLiteral("config")));
    QVERIFY(GameRecordFile(settings).Read() == GameRecord());
    GameRecordFile first(settings);
    GameRecordFile second(settings);   // another copy, started from the same folder
    QVERIFY(first.Update([](GameRecord& r) { ++r.Line(3, 0).Games; }));
    QVERIFY(second.Update([](GameRecord& r) { ++r.Line(3, 0).Games; r.Opponent = 1; }));
    const GameRecord again = GameRecordFile(settings).Read();
    QCOMPARE(again.Line(3, 0).Games, 2);
    QCOMPARE(again.Opponent, 1);
}

void GameRecordTest::damagedFileFallsBackAndIsMended()
{
    QTemporaryDir tmp;
    SettingsFile settings(Game(tmp.path()), tmp.filePath(QStringLiteral("config")));
    GameRecordFile file(settings);
    WriteAll(file.Path(), QByteArray("Opponent=strong\r\n4.1=1 1 0\r\n\xff\xfe garbage\r\n4.0=2 1 0 1 6"));
    const GameRecord read = file.Read();
    QCOMPARE(read.Opponent, 0);
    QVERIFY(read.Line(4, 1) == RecordLine());
    QVERIFY(read.Line(4, 0) == (RecordLine{2, 1, 0, 1, 6}));
    QVERIFY(file.Update([](GameRecord& r) { ++r.Line(4, 1).Games; }));
    QCOMPARE(ReadAll(file.Path()), QByteArray("[Game]\r\nOpponent=0\r\n[Record]\r\n4.0=2 1 0 1 6\r\n4.1=1 0 0 0 0\r\n"));
}

// A directory or an oversized file at the record's place is nobody's record to replace.
void GameRecordTest::unreadableFileIsLeftAlone()
{
    QTemporaryDir tmp;
    SettingsFile settings(Game(tmp.path()), tmp.filePath(QStringLiteral("config")));
    GameRecordFile file(settings);
    const QByteArray big(qsizetype(100) * 1024, 'x');
    WriteAll(file.Path(), big);
    QVERIFY(file.Read() == GameRecord());
    QVERIFY(!file.Update([](GameRecord& r) { r.Opponent = 1; }));
    QCOMPARE(ReadAll(file.Path()), big);
    QVERIFY(QFile::remove(file.Path()));
    QVERIFY(QDir().mkdir(file.Path()));
    QVERIFY(file.Read() == GameRecord());
    QVERIFY(!file.Update([](GameRecord& r) { r.Opponent = 1; }));
    QVERIFY(QFileInfo(file.Path()).isDir());
}

QTEST_GUILESS_MAIN(GameRecordTest)
#include "game_record_test.moc"
