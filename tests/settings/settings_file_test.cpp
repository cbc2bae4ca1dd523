// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on disk: first start, reading, rewriting, and directories that refuse it.
#include "settings/settings_file.h"
#include "tests/settings/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

namespace {

// The default column for game.exe of version 1.4.
const QByteArray DefaultFile = "[General]\r\nApplication=Game v1.4\r\nAppHelpFile=Game.chm\r\n\r\n"
                               "[View]\r\nSortStep=-1\r\nValColorMe=2\r\nValColorAdver=1\r\n\r\n"
                               "[Network]\r\nLocalPortNum=183\r\nTextIPAdver=\r\nTextLenOfNum=4\r\nOptionServer=-1\r\n";

// The first letter is in lower case on purpose: the tests expect Game.ini and "Game v1.4" from
// "game". Revision 11 shows up nowhere in the default file, and a version line reading "Game
// v1.4.11" is refused. Installed keeps its initial value; the one test that needs it sets it
// afterwards.
AppIdentity Game(const QString& dir, const QString& baseName = QStringLiteral("game"))
{
    AppIdentity id;
    id.Dir = dir;
    id.BaseName = baseName;
    id.FileName = baseName;
    id.Major = 1;
    id.Minor = 4;
    id.Revision = 11;
    return id;
}

// The record that the default file stands for, with one or more fields altered by change.
// SortStep, TextIPAdver, TextLenOfNum and OptionServer are not set here, so they rest on the
// initial values of SettingsRecord and must agree with -1, empty, 4 and -1 in DefaultFile.
SettingsRecord Defaults(const std::function<void(SettingsRecord&)>& change = {})
{
    SettingsRecord r;
    r.AppHelpFile = QStringLiteral("Game.chm");
    r.ValColorMe = 2;
    r.ValColorAdver = 1;
    r.LocalPortNum = 183;
    // An empty std::function tests false, so a call without an argument gives the defaults
    // unaltered; calling it would throw.
    if (change)
        change(r);
    return r;
}

// Records are compared through this text, so that a failure prints all the fields at once instead
// of a bare "not equal". The brackets make blanks and empty strings visible. A null and an empty
// QString come out alike, which writeBackAtExit relies on for TextLenOfNum. A new field has to be
// added here or no comparison will notice it.
QString Describe(const SettingsRecord& r)
{
    return QStringList{QStringLiteral("AppHelpFile=[%1]").arg(r.AppHelpFile),
                       QStringLiteral("SortStep=%1").arg(r.SortStep),
                       QStringLiteral("ValColorMe=%1").arg(r.ValColorMe),
                       QStringLiteral("ValColorAdver=%1").arg(r.ValColorAdver),
                       QStringLiteral("LocalPortNum=%1").arg(r.LocalPortNum),
                       QStringLiteral("TextIPAdver=[%1]").arg(r.TextIPAdver),
                       QStringLiteral("TextLenOfNum=[%1]").arg(r.TextLenOfNum),
                       QStringLiteral("OptionServer=%1").arg(r.OptionServer)}
        .join(QStringLiteral(" "));
}

// What the main window does at start-up.
SettingsRecord StartUp(SettingsFile& file)
{
    SettingsRecord r;
    if (file.SettingsFileExists()) {
        file.ReadSettings(r);
    } else {
        file.DefaultSettings(r);
        // The result is dropped on purpose: a start goes on with the defaults in r even when no
        // place takes the file, as nowhereToWrite and linkInPlaceIsRefused check.
        file.WriteSettings(r);
    }
    return r;
}

// A file that cannot be opened gives a null array, which compares equal to the contents of an
// empty file. Where the difference matters, a test has to ask QFile::exists as well.
QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so bytes replace whatever stood there. QVERIFY and QCOMPARE
// return from this helper only: a failure is recorded, but the calling test runs on. The folder
// must exist already.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Whether file modes stop this user: root, or Windows with only a read-only attribute,
// gets past them, and the tests that rely on them are skipped there.
bool ModesBind()
{
    // Two questions are put to the file system: is a file without its read bit refused for
    // reading, and is a folder without its write bit refused for a new file. Both must be answered
    // yes. The bits go back on after each question, since QTemporaryDir could not otherwise empty
    // and remove the folder.
    QTemporaryDir probe;
    const QString file = probe.filePath(QStringLiteral("probe"));
    QFile writer(file);
    if (!writer.open(QIODevice::WriteOnly))
        return false;
    writer.close();
    QFile::setPermissions(file, QFileDevice::WriteOwner);
    QFile reader(file);
    const bool readRefused = !reader.open(QIODevice::ReadOnly);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(probe.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile creator(probe.filePath(QStringLiteral("new")));
    const bool createRefused = !creator.open(QIODevice::WriteOnly);
    QFile::setPermissions(probe.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return readRefused && createRefused;
}

// Must stay an exact prefix of DefaultFile: the rows below cut it off by length with
// mid(Head.size()) and put other lines in its place.
const QByteArray Head = "[General]\r\nApplication=Game v1.4\r\n";

}   // namespace

// Lets a record travel through a QVariant, as addColumn and QFETCH need it to. The macro has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(SettingsRecord)

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot once before the others, and init and cleanup around each test or,
    // where there is a _data slot, around each of its rows. The order of declaration here is the
    // order in which the tests run.
    void initTestCase();
    void init();
    void cleanup();
    void startUp_data();
    void startUp();
    void writeBackAtExit();
    void valuesTheFileCannotHold();
    void nameOutsideCodePage();
    void existenceWantsTheProperName();
    void unreadableFile_data();
    void unreadableFile();
    void refusingDirectoryUsesFallback_data();
    void refusingDirectoryUsesFallback();
    void readOnlyMediumWithFile();
    void nowhereToWrite();
    void fullDiskKeepsOldFile();
    void defaultFallbackIsPerUserConfig();
    void installedCopyKeepsToPerUserFile();
    void rewriteKeepsOwnerAndMode_data();
    void rewriteKeepsOwnerAndMode();
    void linkInPlaceIsRefused_data();
    void linkInPlaceIsRefused();

private:
    // Owns the folder that holds all a row creates. It is replaced in init, so the previous row's
    // folder is deleted only when the next row begins, or with the test object after the last.
    std::unique_ptr<QTemporaryDir> tmp;
    QString dir;
    // Only a path: init does not create this folder, so a write to the per-user file has to make
    // it first.
    QString fallback;
};

void TestSettingsFile::initTestCase()
{
    // Makes QStandardPaths answer with test locations, so that defaultFallbackIsPerUserConfig
    // writes and deletes its file there and not among the real settings of whoever runs the tests.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSettingsFile::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    dir = tmp->filePath(QStringLiteral("exe"));
    fallback = tmp->filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(dir));
}

void TestSettingsFile::cleanup()
{
    // A test that made the directory read-only must not keep it from being removed.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestSettingsFile::startUp_data()
{
    QTest::addColumn<QByteArray>("before");   // null: no file
    QTest::addColumn<SettingsRecord>("expected");
    QTest::addColumn<bool>("rewritten");   // replaced by the default file; otherwise left as it was

    QTest::newRow("no file") << QByteArray() << Defaults() << true;

    // What follows the version line carries port 200. A file wrongly accepted would therefore show
    // 200, where a refused one gives the default 183.
    const QByteArray body = DefaultFile.mid(Head.size()).replace("LocalPortNum=183", "LocalPortNum=200");
    for (const char* line :
         {"Application=Game v1.5", "Application=Game v2.4", "Application=Gamer v1.4", "Application=game v1.4",
          "Application=GAME v1.4", "Application=Game v1.4 ", " Application=Game v1.4", "Application=Game v1.4.11",
          "Application=Game v01.4", "Application=Game v1.4\t"})
        QTest::addRow("version line [%s]", line)
            << "[General]\r\n" + QByteArray(line) + "\r\n" + body << Defaults() << true;
    // The version is looked for on the second line, so the last of these is refused although its
    // only line is the right one. The first is an empty file, not an absent one: QByteArray("") is
    // empty but not null.
    for (const char* file : {"", "[General]", "[General]\r\n", "Application=Game v1.4\r\n"})
        QTest::addRow("fewer than two lines [%s]", QByteArray(file).replace("\r\n", "\\r\\n").constData())
            << QByteArray(file) << Defaults() << true;

    // Rows whose file is accepted: the start takes r from it and leaves its bytes as they were,
    // even where they are untidy or partly unusable.
    const auto valid = [&](const char* name, const QByteArray& bytes, const SettingsRecord& r) {
        QTest::newRow(name) << bytes << r << false;
    };
    const auto port = [](qint32 p) { return Defaults([p](SettingsRecord& r) { r.LocalPortNum = p; }); };
    valid("default file, any revision", DefaultFile, Defaults());
    // mid(9) drops the nine characters of "[General]", so the file begins with "LocalPortNum=999"
    // and its second line is still the version line. Whatever the first line says, the file is
    // accepted.
    valid("line 1 not examined", "LocalPortNum=999" + DefaultFile.mid(9), Defaults());
    // An accepted file is not topped up with defaults: a key it lacks leaves the field at its
    // initial value, so the port here is 0 and not 183.
    valid("version line alone: start values", Head, SettingsRecord());
    valid("version line without line end", Head.chopped(2), SettingsRecord());
    valid("lines ending in LF only", QByteArray(DefaultFile).replace("\r\n", "\n") + "LocalPortNum=200\n", port(200));
    valid("lines ending in CR only", QByteArray(DefaultFile).replace("\r\n", "\r") + "LocalPortNum=200\r", port(200));
    valid("no LocalPortNum: 0", QByteArray(DefaultFile).replace("LocalPortNum=183\r\n", ""), port(0));
    valid("no ValColorMe: 0", QByteArray(DefaultFile).replace("ValColorMe=2\r\n", ""),
          Defaults([](SettingsRecord& r) { r.ValColorMe = 0; }));
    valid("no AppHelpFile: empty", QByteArray(DefaultFile).replace("AppHelpFile=Game.chm\r\n", ""),
          Defaults([](SettingsRecord& r) { r.AppHelpFile.clear(); }));
    valid("padded key and value", DefaultFile + "   LocalPortNum   =   200   \r\n", port(200));
    valid("key in small letters skipped", DefaultFile + "localportnum=200\r\n", port(183));
    // Only blanks are trimmed. A tab before 200 keeps it from converting, so the port stays 183,
    // while in a string the tab is kept and just the blank after "host" goes.
    valid("tab is not trimmed", DefaultFile + "LocalPortNum=\t200\r\nTextIPAdver=\thost \r\n",
          Defaults([](SettingsRecord& r) { r.TextIPAdver = QStringLiteral("\thost"); }));
    // The line is split at its first "=": the key is AppHelpFile and the value "a=b.chm".
    valid("further = belong to the value", DefaultFile + "AppHelpFile=a=b.chm\r\n",
          Defaults([](SettingsRecord& r) { r.AppHelpFile = QStringLiteral("a=b.chm"); }));
    // The lines set 5, then 2 from the default body, then 4; each overwrites the one before.
    valid("the last of two ValColorMe wins",
          Head + "ValColorMe=5\r\n" + DefaultFile.mid(Head.size()) + "ValColorMe=4\r\n",
          Defaults([](SettingsRecord& r) { r.ValColorMe = 4; }));
    valid("ValColorMe=9 kept", DefaultFile + "ValColorMe=9\r\n", Defaults([](SettingsRecord& r) { r.ValColorMe = 9; }));
    valid("SortStep=0, OptionServer=0", DefaultFile + "SortStep=0\r\nOptionServer=0\r\n",
          Defaults([](SettingsRecord& r) {
              r.SortStep = false;
              r.OptionServer = false;
          }));
    // The lines with 0 come first so that true has to come from the later ones. The last value is
    // beyond 64 bits and still counts as true, whereas a numeric field drops such a value.
    valid("any other integer is true",
          DefaultFile + "SortStep=0\r\nSortStep=7\r\nOptionServer=0\r\nOptionServer=-99999999999999999999\r\n",
          Defaults());
    valid("zeros are false", DefaultFile + "SortStep=-0\r\nOptionServer=000\r\n", Defaults([](SettingsRecord& r) {
              r.SortStep = false;
              r.OptionServer = false;
          }));
    // In order: an empty key, an unknown key, a line without "=", and a line whose key is
    // "[LocalPortNum" because the bracket belongs to it. None is an error and none touches the
    // port.
    valid("skipped lines", DefaultFile + "=5\r\nUnknown=1\r\nLocalPortNum 200\r\n[LocalPortNum=1]\r\n", port(183));
    // An empty value is a real value for a string and clears it, here TextLenOfNum from 4 to
    // nothing. For a number or a flag it does not convert and the old value stays, as the rows
    // further down show.
    valid("strings trimmed, may be empty",
          DefaultFile + "TextIPAdver=  10.0.0.1  \r\nTextLenOfNum=\r\nAppHelpFile= \r\n",
          Defaults([](SettingsRecord& r) {
              r.TextIPAdver = QStringLiteral("10.0.0.1");
              r.TextLenOfNum.clear();
              r.AppHelpFile.clear();
          }));
    valid("Cyrillic in Windows-1251",
          DefaultFile
              + "TextIPAdver=\xF1\xE5\xF0\xE2\xE5\xF0.\xF0\xF4\r\nAppHelpFile=\xD1\xEF\xF0\xE0\xE2\xEA\xE0.chm\r\n",
          Defaults([](SettingsRecord& r) {
              r.TextIPAdver = QStringLiteral("сервер.рф");
              r.AppHelpFile = QStringLiteral("Справка.chm");
          }));
    // The colours take 16 signed bits and the port 32; a leading plus is allowed. One step further
    // out, 32768 or 2147483648, is among the values refused below.
    valid("numbers at the ends of their range",
          DefaultFile + "ValColorMe=-32768\r\nValColorAdver=+32767\r\nLocalPortNum=-2147483648\r\n",
          Defaults([](SettingsRecord& r) {
              r.ValColorMe = -32768;
              r.ValColorAdver = 32767;
              // Written as a difference because 2147483648 does not fit an int, so a plain minus
              // in front of it would negate a wider number.
              r.LocalPortNum = -2147483647 - 1;
          }));
    valid("leading zeros", DefaultFile + "LocalPortNum=0000000000000000000000007\r\n", port(7));

    // Values that do not convert leave the field as the line before set it.
    for (const char* value :
         {"abc", "", "-", "+", "1.5", "0x10", "1e3", "5 5", "\xB9\x35", "32768", "-32769", "99999999999999999999"})
        valid(qPrintable(QStringLiteral("ValColorMe=[%1] kept").arg(QString::fromLatin1(value))),
              DefaultFile + "ValColorMe=" + value + "\r\n", Defaults());
    // The port is set to 200 first, so the value kept differs from the default 183 and from the
    // initial 0: a failed conversion must neither reset the field nor stop the reading.
    for (const char* value : {"2147483648", "-2147483649", "183x", ""})
        valid(qPrintable(QStringLiteral("LocalPortNum=[%1] kept").arg(QString::fromLatin1(value))),
              DefaultFile + "LocalPortNum=200\r\nLocalPortNum=" + value + "\r\n", port(200));
    // SortStep is first made false, as its default is true and a wrongly accepted word could not
    // be told from a kept value. Words are no flags, and "-1.0" is no integer.
    for (const char* value : {"yes", "True", "", "-1.0"})
        valid(qPrintable(QStringLiteral("SortStep=[%1] kept").arg(QString::fromLatin1(value))),
              DefaultFile + "SortStep=0\r\nSortStep=" + value + "\r\n",
              Defaults([](SettingsRecord& r) { r.SortStep = false; }));
}

void TestSettingsFile::startUp()
{
    QFETCH(QByteArray, before);
    QFETCH(SettingsRecord, expected);
    QFETCH(bool, rewritten);

    SettingsFile file(Game(dir), fallback);
    QCOMPARE(file.Path(), dir + QStringLiteral("/Game.ini"));
    // isNull and not isEmpty: the row with an empty file has to put one on disk, and only the "no
    // file" row leaves the place bare.
    if (!before.isNull())
        Put(file.Path(), before);

    QCOMPARE(Describe(StartUp(file)), Describe(expected));
    QCOMPARE(Contents(file.Path()), rewritten ? DefaultFile : before);
    QVERIFY(!QFile::exists(file.FallbackPath()));
}

void TestSettingsFile::writeBackAtExit()
{
    SettingsFile file(Game(dir), fallback);
    SettingsRecord r;
    // Each field gets a value other than its default, so a field that is not written, or not read
    // back, cannot pass by chance.
    r.AppHelpFile = QStringLiteral("Справка.chm");
    r.SortStep = false;
    r.ValColorMe = 9;
    r.ValColorAdver = -3;
    r.LocalPortNum = -2147483647 - 1;
    // The blanks are written as they are and trimmed on reading, which is why the expected record
    // is changed before the second comparison.
    r.TextIPAdver = QStringLiteral("  сервер  ");
    r.TextLenOfNum = QString();
    r.OptionServer = false;
    file.WriteSettings(r);
    QCOMPARE(Contents(file.Path()),
             QByteArray("[General]\r\nApplication=Game v1.4\r\nAppHelpFile=\xD1\xEF\xF0\xE0\xE2\xEA\xE0.chm\r\n\r\n"
                        "[View]\r\nSortStep=0\r\nValColorMe=9\r\nValColorAdver=-3\r\n\r\n"
                        "[Network]\r\nLocalPortNum=-2147483648\r\nTextIPAdver=  \xF1\xE5\xF0\xE2\xE5\xF0  \r\n"
                        "TextLenOfNum=\r\nOptionServer=0\r\n"));

    // Read back at the next start: the same record, the address without its spaces.
    SettingsFile next(Game(dir), fallback);
    SettingsRecord back = StartUp(next);
    r.TextIPAdver = QStringLiteral("сервер");
    QCOMPARE(Describe(back), Describe(r));
}

// A line break inside a value would end its line early: this address would leave "LocalPortNum=1"
// on a line of its own, and the next start would take it as the port. The write drops the breaks
// and joins the pieces.
void TestSettingsFile::valuesTheFileCannotHold()
{
    SettingsFile file(Game(dir), fallback);
    SettingsRecord r = Defaults();
    r.TextIPAdver = QStringLiteral("host\r\nLocalPortNum=1\n");
    // The first character has no byte in Windows-1251 and becomes "?"; the euro sign has one,
    // 0x88.
    r.AppHelpFile = QStringLiteral("\u4E2D\u20AC.chm");
    file.WriteSettings(r);
    const QByteArray bytes = Contents(file.Path());
    // As many line ends as the default file has: four up to the blank line after [General], five
    // for [View] and five for [Network]. One more would mean that a value had broken out of its
    // line.
    QCOMPARE(bytes.count("\r\n"), 14);
    QVERIFY(bytes.contains("\r\nTextIPAdver=hostLocalPortNum=1\r\n"));
    QVERIFY(bytes.contains("\r\nAppHelpFile=?\x88.chm\r\n"));

    SettingsRecord back;
    file.ReadSettings(back);
    QCOMPARE(back.LocalPortNum, 183);
    QCOMPARE(back.TextIPAdver, QStringLiteral("hostLocalPortNum=1"));
}

void TestSettingsFile::nameOutsideCodePage()
{
    // "☺" has no byte in Windows-1251; the file written under that name must still be its own.
    SettingsFile file(Game(dir, QStringLiteral("игра\u263A")), fallback);
    QCOMPARE(file.Path(), dir + QStringLiteral("/Игра\u263A.ini"));
    StartUp(file);
    QByteArray bytes = Contents(file.Path());
    // The file's name keeps the character, while the version line inside holds "?" for it. The
    // check at the next start must compare in that encoded form, or it would never match and each
    // start would throw the settings away. Port 200 coming back below shows that the file was
    // accepted.
    QVERIFY(bytes.startsWith("[General]\r\nApplication=\xC8\xE3\xF0\xE0? v1.4\r\n"));
    Put(file.Path(), bytes.replace("LocalPortNum=183", "LocalPortNum=200"));
    QCOMPARE(StartUp(file).LocalPortNum, 200);
}

// Both files hold correct settings, but only the exact spelling Game.ini counts. The start
// therefore behaves as a first one and writes its own file.
void TestSettingsFile::existenceWantsTheProperName()
{
    SettingsFile file(Game(dir), fallback);
    Put(dir + QStringLiteral("/GAME.INI"), DefaultFile);
    Put(dir + QStringLiteral("/game.ini"), DefaultFile);
    QVERIFY(!file.SettingsFileExists());
    StartUp(file);
    QCOMPARE(Contents(file.Path()), DefaultFile);
    QVERIFY(file.SettingsFileExists());
}

void TestSettingsFile::unreadableFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("gone between the test and the read") << "gone";
    QTest::newRow("far too large to be settings") << "large";
    QTest::newRow("no read permission") << "mode";
}

void TestSettingsFile::unreadableFile()
{
    QFETCH(QString, how);
    SettingsFile file(Game(dir), fallback);
    const QByteArray large = DefaultFile + QByteArray(2 << 20, ' ');
    // A file that reads would give port 200.
    Put(file.Path(), how == QStringLiteral("large") ? large : QByteArray(DefaultFile).replace("=183", "=200"));
    // Has to come before the file is removed or locked: the case tested is a file that was seen
    // and then cannot be read.
    QVERIFY(file.SettingsFileExists());
    if (how == QStringLiteral("gone")) {
        QVERIFY(QFile::remove(file.Path()));
    } else if (how == QStringLiteral("mode")) {
        if (!ModesBind())
            QSKIP("file modes do not stop this user");
        QVERIFY(QFile::setPermissions(file.Path(), QFileDevice::WriteOwner));
    }

    SettingsRecord r;
    // Called directly, since StartUp would ask again whether the file exists and could take its
    // other branch. A file that cannot be read at all yields the full defaults, unlike an accepted
    // file with keys absent, which leaves initial values.
    file.ReadSettings(r);
    QCOMPARE(Describe(r), Describe(Defaults()));
    // Nothing is written before the user's exit.
    if (how == QStringLiteral("gone"))
        QVERIFY(!QFile::exists(file.Path()));
    if (how == QStringLiteral("large"))
        QCOMPARE(QFileInfo(file.Path()).size(), large.size());
    QVERIFY(!QFile::exists(file.FallbackPath()));
}

void TestSettingsFile::refusingDirectoryUsesFallback_data()
{
    QTest::addColumn<QString>("exeDir");
    QTest::addColumn<QString>("blocker");   // a file or a directory put where the settings need room
    QTest::addColumn<QString>("notice");    // what the player hears at start; empty: nothing stood there
    QTest::newRow("directory under a regular file") << "file/exe"
                                                    << "file" << QString();
    QTest::newRow("the file's name taken by a directory") << "exe"
                                                          << "exe/Game.ini/"
                                                          << "(на его месте папка)";
}

void TestSettingsFile::refusingDirectoryUsesFallback()
{
    QFETCH(QString, exeDir);
    QFETCH(QString, blocker);
    QFETCH(QString, notice);
    const QString blockerPath = tmp->filePath(blocker);
    // The trailing slash in the row's text chooses the kind of blocker: "exe/Game.ini/" becomes a
    // folder with the file's name, "file" a regular file that makes the folder "file/exe"
    // impossible.
    if (blocker.endsWith(QLatin1Char('/')))
        QVERIFY(QDir().mkpath(blockerPath));
    else
        Put(blockerPath, "not a directory");
    const AppIdentity id = Game(tmp->filePath(exeDir));

    SettingsFile first(id, fallback);
    QVERIFY(first.UsesFallback());
    QCOMPARE(first.FallbackPath(), fallback + QStringLiteral("/Game.ini"));
    QVERIFY2(notice.isEmpty() ? first.PlaceNotice().isEmpty() : first.PlaceNotice().contains(notice),
             qPrintable(first.PlaceNotice()));
    QCOMPARE(Describe(StartUp(first)), Describe(Defaults()));
    QCOMPARE(Contents(first.FallbackPath()), DefaultFile);
    // Asks for a regular file and not for mere existence, because in the second row a folder does
    // stand at this path.
    QVERIFY(!QFileInfo(first.Path()).isFile());
    // An override cursor stays for the whole application until it is restored, so a write that
    // meets a refusing place must not leave one behind.
    QVERIFY(!QGuiApplication::overrideCursor());

    // The next start reads the per-user file, and the exit writes it.
    Put(first.FallbackPath(), QByteArray(DefaultFile).replace("LocalPortNum=183", "LocalPortNum=200"));
    SettingsFile next(id, fallback);
    SettingsRecord r = StartUp(next);
    QCOMPARE(r.LocalPortNum, 200);
    r.ValColorMe = 5;
    next.WriteSettings(r);
    QVERIFY(Contents(next.FallbackPath()).contains("\r\nValColorMe=5\r\n"));
    QVERIFY(!QFileInfo(next.Path()).isFile());
}

// Read where they stand, written to the per-user file from the first exit on, and said at
// every start: the file beside the executable is never dropped from view unsaid.
void TestSettingsFile::readOnlyMediumWithFile()
{
    SettingsFile file(Game(dir), fallback);
    Put(file.Path(), QByteArray(DefaultFile).replace("LocalPortNum=183", "LocalPortNum=200"));
    // Comes after Put, which needs the folder writable. Its destructor gives the permission back
    // when the test returns, also by a skip or a failure.
    const ReadOnlyFolder readOnly(dir);
    if (!readOnly.Made())
        QSKIP("no folder refuses this user here");

    const QString beside = QDir::toNativeSeparators(file.Path());
    const QString perUser = QDir::toNativeSeparators(file.FallbackPath());
    QCOMPARE(file.PlaceNotice(), QStringLiteral("Настройки будут записаны в %1: в %2 их записать нельзя "
                                                "(папка только для чтения)")
                                     .arg(perUser, beside));
    // No per-user file exists yet, so the values come from beside the executable: 200. The write
    // then puts 300 in the per-user file, which the next start prefers, while the file beside
    // keeps its 200. The notice changes with it, from where settings will be written to where they
    // are read.
    SettingsRecord r = StartUp(file);
    QCOMPARE(r.LocalPortNum, 200);
    r.LocalPortNum = 300;
    QVERIFY(file.WriteSettings(r));
    QCOMPARE(StartUp(file).LocalPortNum, 300);
    QVERIFY(Contents(file.Path()).contains("LocalPortNum=200"));
    QCOMPARE(file.PlaceNotice(), QStringLiteral("Настройки читаются из %1 и записываются туда: в %2 их записать нельзя "
                                                "(папка только для чтения)")
                                     .arg(perUser, beside));
}

void TestSettingsFile::nowhereToWrite()
{
    // A regular file stands where both folders would need a parent, so neither the place beside
    // the executable nor the per-user one can be created.
    Put(tmp->filePath(QStringLiteral("file")), "not a directory");
    SettingsFile file(Game(tmp->filePath(QStringLiteral("file/exe"))), tmp->filePath(QStringLiteral("file/config")));
    QCOMPARE(Describe(StartUp(file)), Describe(Defaults()));
    QVERIFY(!file.SettingsFileExists());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestSettingsFile::fullDiskKeepsOldFile()
{
#ifndef Q_OS_LINUX
    QSKIP("a small file system of its own is mounted on Linux only");
#else
    // A tmpfs of a few pages: the write fails with ENOSPC once it is filled up.
    const QByteArray mountPoint = QFile::encodeName(dir);
    if (::mount("tsif-full", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP("mounting a tmpfs needs root");
    // Declared before the SettingsFile so that it runs after that object is gone, and before the
    // temporary folder is deleted. MNT_DETACH takes the mount away even if something in it is
    // still open.
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    SettingsFile file(Game(dir), fallback);
    const QByteArray before = QByteArray(DefaultFile).replace("LocalPortNum=183", "LocalPortNum=18300");
    Put(file.Path(), before);
    {
        QFile filler(tmp->filePath(QStringLiteral("exe/filler")));
        // Unbuffered, so that a lack of room shows in the write call that meets it and ends the
        // loop, rather than later when a buffer is flushed.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    SettingsRecord r = StartUp(file);
    QCOMPARE(r.LocalPortNum, 18300);
    r.TextIPAdver = QStringLiteral("a much longer address than the file held before, to need a block");
    QVERIFY(!file.WriteSettings(r));
    QVERIFY2(file.WriteError().contains(QStringLiteral("Настройки не сохранены")), qPrintable(file.WriteError()));
    // The old text surviving in full means the file cannot simply be truncated and written in
    // place: the new contents must be known to fit before the old ones go.
    QCOMPARE(Contents(file.Path()), before);
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2);   // the file and the filler, no leftover
    QVERIFY(!QGuiApplication::overrideCursor());
    // With room again the next write goes through.
    QVERIFY(QFile::remove(tmp->filePath(QStringLiteral("exe/filler"))));
    QVERIFY(file.WriteSettings(r));
    QVERIFY(file.WriteError().isEmpty());
    QVERIFY(Contents(file.Path()).contains("TextIPAdver=a much longer"));
#endif
}

void TestSettingsFile::defaultFallbackIsPerUserConfig()
{
    Put(tmp->filePath(QStringLiteral("file")), "not a directory");
    SettingsFile file(Game(tmp->filePath(QStringLiteral("file/exe"))));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QCOMPARE(file.FallbackPath(), config + QStringLiteral("/Game.ini"));
    // This file lies outside the temporary folder, so one left by an interrupted run could be read
    // instead of a fresh default being written. For the same reason the test removes it at the
    // end.
    QFile::remove(file.FallbackPath());
    StartUp(file);
    QCOMPARE(Contents(file.FallbackPath()), DefaultFile);
    QVERIFY(QFile::remove(file.FallbackPath()));
}

void TestSettingsFile::installedCopyKeepsToPerUserFile()
{
    // A file beside the executable, as root's copy of an earlier release left it.
    AppIdentity id = Game(dir);
    id.Installed = true;
    const QString beside = dir + QStringLiteral("/Game.ini");
    // Port 999 marks this file: a start that read it would show 999 instead of 183, and a write to
    // it would change bytes compared below.
    const QByteArray roots = QByteArray(DefaultFile).replace("LocalPortNum=183", "LocalPortNum=999");
    Put(beside, roots);

    SettingsFile file(id, fallback);
    QVERIFY(file.UsesFallback());
    QVERIFY(!file.SettingsFileExists());
    SettingsRecord r = StartUp(file);
    QCOMPARE(r.LocalPortNum, 183);
    QCOMPARE(Contents(file.FallbackPath()), DefaultFile);

    r.LocalPortNum = 18300;
    file.WriteSettings(r);
    QCOMPARE(StartUp(file).LocalPortNum, 18300);
    QCOMPARE(Contents(beside), roots);
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Game.ini"});

    // Without a per-user directory an installed copy writes nowhere rather than beside itself.
    QFile::remove(beside);
    // The per-user folder is made impossible by a regular file in its path. The file beside was
    // removed first, so that one found there afterwards could only be newly written.
    Put(tmp->filePath(QStringLiteral("file")), "not a directory");
    SettingsFile homeless(id, tmp->filePath(QStringLiteral("file/config")));
    StartUp(homeless);
    QVERIFY(!QFile::exists(beside));
}

void TestSettingsFile::rewriteKeepsOwnerAndMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");   // the file belongs to another user and group

    QTest::newRow("own file, 600") << 0600 << false;
    QTest::newRow("own file, 664") << 0664 << false;
    QTest::newRow("user's file, 640") << 0640 << true;
    QTest::newRow("user's file, 444") << 0444 << true;
    QTest::newRow("user's file, 000") << 0000 << true;
    // The leading 4 is the set-user-ID bit, which is why the final comparison masks with 07777 and
    // not 0777.
    QTest::newRow("user's file, 4750") << 04750 << true;
    QTest::newRow("own file, 444") << 0444 << false;
}

void TestSettingsFile::rewriteKeepsOwnerAndMode()
{
#ifndef Q_OS_UNIX
    QSKIP("owners and modes are Unix's");
#else
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    const bool root = ::geteuid() == 0;
    if (otherOwner && !root)
        QSKIP("only root may give a file to another user");
    // 0200 is the owner's write bit: 0444 and 0000 lack it, 0600 and 0664 have it. Root is not
    // bound by it and runs those rows.
    if (!(mode & 0200) && !root)
        QSKIP("a file without the owner's write bit is not this user's to rewrite");

    SettingsFile file(Game(dir), fallback);
    const QString target = file.Path();
    Put(target, QByteArray(DefaultFile).replace("LocalPortNum=183", "LocalPortNum=18300"));
    const uid_t uid = otherOwner ? 12345 : ::geteuid();
    const gid_t gid = otherOwner ? 23456 : ::getegid();
    const QByteArray targetName = QFile::encodeName(target);
    // Owner first, mode second: changing the owner may clear the set-user-ID bit, and the 4750 row
    // would then start from the wrong mode.
    QCOMPARE(::chown(targetName.constData(), uid, gid), 0);
    QCOMPARE(::chmod(targetName.constData(), mode_t(mode)), 0);

    SettingsRecord r = StartUp(file);
    QCOMPARE(r.LocalPortNum, 18300);
    r.ValColorMe = 5;
    file.WriteSettings(r);

    QVERIFY(
        Contents(target).contains("\r\nValColorMe=5\r\nValColorAdver=1\r\n\r\n[Network]\r\nLocalPortNum=18300\r\n"));
    struct stat after {};
    QCOMPARE(::stat(targetName.constData(), &after), 0);
    // A file newly created by root would belong to root with a mode of its own, so a rewrite that
    // puts a new file in the old one's place has to carry over owner, group and mode.
    QCOMPARE(after.st_uid, uid);
    QCOMPARE(after.st_gid, gid);
    QCOMPARE(QString::number(after.st_mode & 07777, 8), QString::number(mode, 8));
    QVERIFY(!QFile::exists(file.FallbackPath()));
    // Nothing but the file where the new one was written.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Game.ini"});
#endif
}

// A link where the file goes is never written through, whatever it points at: it may be a
// link planted on any of the user's files. The start goes on with the values it could read.
void TestSettingsFile::linkInPlaceIsRefused_data()
{
    QTest::addColumn<QByteArray>("pointedAt");   // null: the link points at nothing
    QTest::addColumn<bool>("twoHops");
    QTest::addColumn<qint32>("port");   // as the start takes it
    QTest::newRow("link to a file that is no settings") << QByteArray("export PATH=/usr/bin\n") << false << 183;
    // Reading through a link is allowed, so this start gets 18300; only writing is refused. The
    // other rows end at something that is not this version's settings, or at nothing, and get 183.
    QTest::newRow("link to settings kept elsewhere")
        << QByteArray(DefaultFile).replace("LocalPortNum=183", "LocalPortNum=18300") << false << 18300;
    QTest::newRow("link to a link") << QByteArray("[General]\r\nApplication=Game v9.9\r\n") << true << 183;
    QTest::newRow("link to nothing") << QByteArray() << false << 183;
}

void TestSettingsFile::linkInPlaceIsRefused()
{
#ifndef Q_OS_UNIX
    QSKIP("symbolic links are made here on Unix only");
#else
    QFETCH(QByteArray, pointedAt);
    QFETCH(bool, twoHops);
    QFETCH(qint32, port);
    SettingsFile file(Game(dir), fallback);
    const QString victim = tmp->filePath(QStringLiteral("victim"));
    if (!pointedAt.isNull())
        Put(victim, pointedAt);
    const QString middle = tmp->filePath(QStringLiteral("middle"));
    if (twoHops)
        QVERIFY(QFile::link(victim, middle));
    QVERIFY(QFile::link(twoHops ? middle : victim, file.Path()));
    const QString linkBefore = QFileInfo(file.Path()).symLinkTarget();

    SettingsRecord r = StartUp(file);
    QCOMPARE(r.LocalPortNum, port);
    // In the rows without usable settings StartUp has already tried to write and been refused
    // unheard; this second attempt is the one whose result and message are checked.
    QVERIFY(!file.WriteSettings(r));
    QCOMPARE(file.WriteError(), QStringLiteral("Настройки не сохранены в %1 (на его месте символическая ссылка): "
                                               "прежний файл оставлен как был")
                                    .arg(QDir::toNativeSeparators(file.Path())));
    QCOMPARE(Contents(victim), pointedAt.isNull() ? QByteArray() : pointedAt);
    // Needed besides the comparison of contents, which cannot tell an absent file from an empty
    // one. In the "link to nothing" row, a write through the link would have created the file.
    QCOMPARE(QFile::exists(victim), !pointedAt.isNull());
    QVERIFY(QFileInfo(file.Path()).isSymLink());
    QCOMPARE(QFileInfo(file.Path()).symLinkTarget(), linkBefore);
    // QDir::System is needed for the list to include a link that points at nothing.
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{"Game.ini"});
    // A link in the way is refused outright; it does not send the settings to the per-user file,
    // as a folder in the same place does.
    QVERIFY(!QFile::exists(file.FallbackPath()));
    QVERIFY(file.PlaceNotice().isEmpty());
#endif
}

// With Qt's GUI module in use this makes a GUI application object before the tests run; the
// override cursor checks belong to that object.
QTEST_MAIN(TestSettingsFile)
#include "settings_file_test.moc"
