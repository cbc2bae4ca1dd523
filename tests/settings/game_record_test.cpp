// SPDX-License-Identifier: GPL-3.0-or-later
// The record of games and the opponent chosen, in their file beside the settings file.
#include "settings/game_record.h"
#include "settings/settings_file.h"
#include "tests/settings/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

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
    r.Line(4, 2) = {5, 4, 0, 1, 6};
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

}   // namespace

class GameRecordTest : public QObject {
    Q_OBJECT
private slots:
    void formatAndParseAgree();
    void countingGames();
    void damagedText_data();
    void damagedText();
    void besideTheSettingsFile();
    void survivesRestartAndKeepsOtherCopysGames();
    void damagedFileIsKeptAsideAndMended();
    void unreadableFileIsLeftAlone();
    void hostilePlaceIsRefused_data();
    void hostilePlaceIsRefused();
    void twoCopiesAtOnceKeepEveryGame();
    void lockHeldOrLeftBehind();
    void fullDiskKeepsGamesAndDamagedText();
    void readOnlyFolderCarriesGamesOver();
};

void GameRecordTest::formatAndParseAgree()
{
    const QByteArray text = FormatGameRecord(Sample());
    QCOMPARE(text, QByteArray("[Game]\r\nOpponent=1\r\n[Record]\r\n1.1=2147483647 2147483647 0 0 1\r\n"
                              "4.0=3 3 0 0 9\r\n4.1=12 7 1 3 5\r\n4.2=5 4 0 1 6\r\n8.0=2 0 0 1 0\r\n"));
    bool whole = false;
    QVERIFY(ParseGameRecord(text, &whole) == Sample());
    QVERIFY(whole);
    QVERIFY(ParseGameRecord(FormatGameRecord(GameRecord()), &whole) == GameRecord());
    QVERIFY(whole);
    ParseGameRecord(QByteArray(), &whole);
    QVERIFY(whole);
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

// Each damaged line loses its own value only: the rest of the file still counts, and the
// text is known not to be whole, so it is not written over unkept.
void GameRecordTest::damagedText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("opponent");
    QTest::addColumn<bool>("lineKept");   // 4.1 still holds 12 7 1 3 5
    QTest::newRow("opponent master") << QByteArray("Opponent=2") << 2 << true;
    QTest::newRow("opponent 3") << QByteArray("Opponent=3") << 0 << true;
    QTest::newRow("opponent 22") << QByteArray("Opponent=22") << 0 << true;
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
    QTest::newRow("unknown header") << QByteArray("[Settings]") << 1 << true;
    QTest::newRow("line without =") << QByteArray("4.1 12 7 1 3 5") << 1 << true;
    QTest::newRow("a key twice") << QByteArray("4.1=12 7 1 3 5") << 1 << true;
}

void GameRecordTest::damagedText()
{
    QFETCH(QByteArray, line);
    QFETCH(int, opponent);
    QFETCH(bool, lineKept);
    const QByteArray good = FormatGameRecord(Sample());
    bool whole = true;
    const GameRecord r = ParseGameRecord(good + line + "\r\n", &whole);
    QVERIFY(!whole);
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
    QVERIFY(second.Update([](GameRecord& r) {
        ++r.Line(3, 0).Games;
        r.Opponent = 1;
    }));
    const GameRecord again = GameRecordFile(settings).Read();
    QCOMPARE(again.Line(3, 0).Games, 2);
    QCOMPARE(again.Opponent, 1);
}

// What can be read still counts; the text as it was is kept beside the file before the
// file is written over, under a name of its own each time, and the player is told where.
void GameRecordTest::damagedFileIsKeptAsideAndMended()
{
    QTemporaryDir tmp;
    SettingsFile settings(Game(tmp.path()), tmp.filePath(QStringLiteral("config")));
    GameRecordFile file(settings);
    const QByteArray damaged("Opponent=strong\r\n4.1=1 1 0\r\n\xff\xfe garbage\r\n4.0=2 1 0 1 6");
    WriteAll(file.Path(), damaged);
    const GameRecord read = file.Read();
    QCOMPARE(read.Opponent, 0);
    QVERIFY(read.Line(4, 1) == RecordLine());
    QVERIFY(read.Line(4, 0) == (RecordLine{2, 1, 0, 1, 6}));
    QVERIFY(file.Update([](GameRecord& r) { ++r.Line(4, 1).Games; }));
    QCOMPARE(ReadAll(file.Path()),
             QByteArray("[Game]\r\nOpponent=0\r\n[Record]\r\n4.0=2 1 0 1 6\r\n4.1=1 0 0 0 0\r\n"));
    const QString aside = file.Path() + QStringLiteral(".damaged");
    QCOMPARE(ReadAll(aside), damaged);
    QVERIFY2(file.Notice().contains(QDir::toNativeSeparators(aside)), qPrintable(file.Notice()));

    // A whole file is written over with nothing to say; a second damage keeps the first's text.
    QVERIFY(file.Update([](GameRecord& r) { r.Opponent = 1; }));
    QVERIFY(file.Notice().isEmpty());
    WriteAll(file.Path(), "Opponent=9\r\n");
    QVERIFY(file.Update([](GameRecord& r) { r.Opponent = 1; }));
    QCOMPARE(ReadAll(aside), damaged);
    QCOMPARE(ReadAll(aside + QStringLiteral("-2")), QByteArray("Opponent=9\r\n"));
    QVERIFY(file.Notice().contains(QStringLiteral(".damaged-2")));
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
    QVERIFY2(file.WriteError().contains(QStringLiteral("(файл не читается)")), qPrintable(file.WriteError()));
    QCOMPARE(ReadAll(file.Path()), big);
    // The change is kept in view for the next write.
    QCOMPARE(file.Read().Opponent, 1);
}

// Something other than a file of its own where the record goes: refused with the reason,
// and nothing else is touched.
void GameRecordTest::hostilePlaceIsRefused_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << "folder"
                            << "на его месте папка";
#ifdef Q_OS_UNIX
    // Text that is no record, as a link planted on the user's file shows it.
    QTest::newRow("link to another file") << "link"
                                          << "на его месте символическая ссылка";
    QTest::newRow("link to nothing") << "dangling"
                                     << "на его месте символическая ссылка";
    QTest::newRow("fifo") << "fifo"
                          << "на его месте не обычный файл";
    QTest::newRow("link in the lock's place") << "lock link"
                                              << "на месте его файла блокировки не обычный файл";
#endif
}

void GameRecordTest::hostilePlaceIsRefused()
{
    QFETCH(QString, what);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    SettingsFile settings(Game(tmp.path()), tmp.filePath(QStringLiteral("config")));
    GameRecordFile file(settings);
    const QString victim = tmp.filePath(QStringLiteral("victim"));
    const QByteArray victimBytes("export PATH=/usr/bin\n");
    if (what == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(file.Path()));
    if (what == QLatin1String("link")) {
        WriteAll(victim, victimBytes);
        QVERIFY(QFile::link(victim, file.Path()));
    }
    if (what == QLatin1String("dangling"))
        QVERIFY(QFile::link(victim, file.Path()));
    if (what == QLatin1String("lock link")) {
        WriteAll(victim, victimBytes);
        QVERIFY(QFile::link(victim, file.Path() + QStringLiteral(".lock")));
    }
#ifdef Q_OS_UNIX
    if (what == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(file.Path()).constData(), 0600), 0);
#endif

    QVERIFY(!file.Update([](GameRecord& r) { CountGame(r.Line(4, 0), RecordEvent::Started, 0); }));
    QVERIFY2(file.WriteError().startsWith(QStringLiteral("Статистика не сохранена в ")), qPrintable(file.WriteError()));
    QVERIFY2(file.WriteError().contains(reason), qPrintable(file.WriteError()));
    const bool victimMade = what == QLatin1String("link") || what == QLatin1String("lock link");
    QCOMPARE(ReadAll(victim), victimMade ? victimBytes : QByteArray("<missing>"));
    QStringList expected = {QStringLiteral("Game-games.ini")};
    if (what == QLatin1String("lock link"))
        expected = QStringList{QStringLiteral("Game-games.ini.lock")};
    if (victimMade)
        expected << QStringLiteral("victim");
    const QStringList left =
        QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QCOMPARE(left, expected);
}

// Two real copies, started from one folder, each counting games as fast as it can.
void GameRecordTest::twoCopiesAtOnceKeepEveryGame()
{
    QTemporaryDir tmp;
    const QString config = tmp.filePath(QStringLiteral("config"));
    constexpr int games = 60;
    std::array<QProcess, 2> copies;
    for (QProcess& copy : copies) {
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--count-games"), tmp.path(), config, QString::number(games)});
        QVERIFY(copy.waitForStarted());
    }
    // Both loaded before either starts, so that their updates overlap.
    for (QProcess& copy : copies) {
        while (!copy.canReadLine())
            QVERIFY(copy.waitForReadyRead(60000));
        QCOMPARE(copy.readLine(), QByteArray("ready\n"));
    }
    for (QProcess& copy : copies) {
        copy.write("go\n");
        QVERIFY(copy.waitForBytesWritten());
    }
    for (QProcess& copy : copies) {
        QVERIFY(copy.waitForFinished(120000));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
    }
    SettingsFile settings(Game(tmp.path()), config);
    QCOMPARE(GameRecordFile(settings).Read().Line(4, 0).Games, 2 * games);
}

// Another copy holding the lock: the game waits a moment, then keeps the game for the next
// write and says why. A copy killed while holding it does not block the record.
void GameRecordTest::lockHeldOrLeftBehind()
{
    QTemporaryDir tmp;
    SettingsFile settings(Game(tmp.path()), tmp.filePath(QStringLiteral("config")));
    GameRecordFile file(settings);
    const QString lock = file.Path() + QStringLiteral(".lock");
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), lock});
    while (!holder.canReadLine())
        QVERIFY(holder.waitForReadyRead(60000));
    QCOMPARE(holder.readLine(), QByteArray("locked\n"));

    const auto count = [](GameRecord& r) { CountGame(r.Line(4, 0), RecordEvent::Started, 0); };
    QVERIFY(!file.Update(count));
    QVERIFY2(file.WriteError().contains(QStringLiteral("(его держит другая копия игры)")),
             qPrintable(file.WriteError()));
    QVERIFY(!QFile::exists(file.Path()));
    QCOMPARE(file.Read().Line(4, 0).Games, 1);
    // A clear the player was told had failed does not happen later.
    QVERIFY(!file.UpdateNowOrNever([](GameRecord& r) { r.Lines = {}; }));

    holder.kill();
    QVERIFY(holder.waitForFinished());
    QVERIFY(QFile::exists(lock));
    QVERIFY(file.Update(count));
    QVERIFY(!file.HasUnwritten());
    QCOMPARE(GameRecordFile(settings).Read().Line(4, 0).Games, 2);
    QVERIFY(!QFile::exists(lock));
}

// A full disk: the damaged file stays whole with nothing beside it, the game is kept, and
// both are written once there is room.
void GameRecordTest::fullDiskKeepsGamesAndDamagedText()
{
#ifndef Q_OS_LINUX
    QSKIP("a small file system of its own is mounted on Linux only");
#else
    QTemporaryDir tmp;
    const QByteArray at = QFile::encodeName(tmp.path());
    if (::mount("tsif-full", at.constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP("mounting a tmpfs needs root");
    const auto unmount = qScopeGuard([&] { ::umount2(at.constData(), MNT_DETACH); });
    SettingsFile settings(Game(tmp.path()), tmp.filePath(QStringLiteral("config")));
    GameRecordFile file(settings);
    const QByteArray damaged("Opponent=1\r\n4.0=2 1 0 1 6\r\nnot a record line\r\n");
    WriteAll(file.Path(), damaged);
    const QString filler = tmp.filePath(QStringLiteral("filler"));
    {
        QFile f(filler);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (f.write(QByteArray(4096, 'x')) > 0) {
        }
    }
    const auto count = [](GameRecord& r) { CountGame(r.Line(4, 0), RecordEvent::Started, 0); };
    QVERIFY(!file.Update(count));
    QVERIFY2(file.WriteError().startsWith(QStringLiteral("Статистика не сохранена в ")), qPrintable(file.WriteError()));
    QCOMPARE(ReadAll(file.Path()), damaged);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"filler", "Game-games.ini"}));
    QCOMPARE(file.Read().Line(4, 0).Games, 3);

    QVERIFY(QFile::remove(filler));
    QVERIFY(file.Update(count));
    QCOMPARE(ReadAll(file.Path() + QStringLiteral(".damaged")), damaged);
    QCOMPARE(ParseGameRecord(ReadAll(file.Path())).Line(4, 0).Games, 4);
    QCOMPARE(ParseGameRecord(ReadAll(file.Path())).Opponent, 1);
#endif
}

// A portable copy's folder turned read-only with a record in it: the record stays in view,
// its games go on in the per-user folder, and the player hears where, at every start.
void GameRecordTest::readOnlyFolderCarriesGamesOver()
{
    QTemporaryDir tmp;
    const QString exe = tmp.filePath(QStringLiteral("exe"));
    const QString config = tmp.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(exe));
    SettingsFile settings(Game(exe), config);
    QVERIFY(GameRecordFile(settings).Update([](GameRecord& r) { r = Sample(); }));
    const QString beside = exe + QStringLiteral("/Game-games.ini");
    const QByteArray before = ReadAll(beside);

    const ReadOnlyFolder readOnly(exe);
    if (!readOnly.Made())
        QSKIP("no folder refuses this user here");
    GameRecordFile file(settings);
    QCOMPARE(file.Path(), config + QStringLiteral("/Game-games.ini"));
    QVERIFY(file.Read() == Sample());
    QCOMPARE(file.PlaceNotice(), QStringLiteral("Статистика будет записываться в %1, с играми из %2: там её записать "
                                                "нельзя (папка только для чтения)")
                                     .arg(QDir::toNativeSeparators(file.Path()), QDir::toNativeSeparators(beside)));

    QVERIFY(file.Update([](GameRecord& r) { CountGame(r.Line(4, 1), RecordEvent::Started, 0); }));
    GameRecord expected = Sample();
    CountGame(expected.Line(4, 1), RecordEvent::Started, 0);
    QCOMPARE(ReadAll(file.Path()), FormatGameRecord(expected));
    QCOMPARE(ReadAll(beside), before);

    GameRecordFile next(settings);
    QVERIFY(next.Read() == expected);
    QVERIFY2(next.PlaceNotice().startsWith(QStringLiteral("Статистика показывается из ")),
             qPrintable(next.PlaceNotice()));
}

namespace {

// The copies twoCopiesAtOnceKeepEveryGame starts: each counts the given number of games once told to go.
int CountGames(const QString& dir, const QString& config, int games)
{
    SettingsFile settings(Game(dir), config);
    GameRecordFile file(settings);
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8] = {};
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    for (int i = 0; i < games; ++i)
        file.Update([](GameRecord& r) { CountGame(r.Line(4, 0), RecordEvent::Started, 0); });
    // A game whose write found the lock held is kept for the next write.
    for (int tries = 0; file.HasUnwritten() && tries < 100; ++tries)
        file.Flush();
    return file.HasUnwritten() ? 1 : 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        QLockFile lock(QString::fromLocal8Bit(argv[2]));
        if (!lock.lock())
            return 2;
        std::printf("locked\n");
        std::fflush(stdout);
        char line[8] = {};
        return std::fgets(line, sizeof line, stdin) ? 0 : 3;   // killed before
    }
    if (argc == 5 && qstrcmp(argv[1], "--count-games") == 0) {
        QCoreApplication app(argc, argv);
        return CountGames(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    QCoreApplication app(argc, argv);
    GameRecordTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "game_record_test.moc"
