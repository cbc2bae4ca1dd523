// SPDX-License-Identifier: GPL-3.0-or-later
// The built program in processes of its own: signals sent to it as a shutdown, a terminal
// or kill sends them, and an installed copy run as whoever runs these tests (root in CI).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QString Program = QStringLiteral(TSIF_PROGRAM);
const QByteArray VersionLine =
    "Application=Tsifrolov v" + QByteArray::number(TSIF_VERSION_MAJOR) + '.' + QByteArray::number(TSIF_VERSION_MINOR);

// As a user edits the file: LF line ends, no sections, values that are not the defaults.
const QByteArray Edited = "[General]\n" + VersionLine + "\nLocalPortNum=18300\nTextIPAdver=10.0.0.7\nValColorMe=3\n";
// The same values as the program writes them; the keys the file lacks keep their start values.
const QByteArray Written =
    "[General]\r\n" + VersionLine
    + "\r\nAppHelpFile=\r\n\r\n"
      "[View]\r\nSortStep=-1\r\nValColorMe=3\r\nValColorAdver=0\r\n\r\n"
      "[Network]\r\nLocalPortNum=18300\r\nTextIPAdver=10.0.0.7\r\nTextLenOfNum=4\r\nOptionServer=-1\r\n";

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// One of the signal masks of /proc/<pid>/status ("SigCgt", "SigIgn") has the signal.
bool InMask(qint64 pid, const QByteArray& mask, int sig)
{
    const QList<QByteArray> lines = Contents(QStringLiteral("/proc/%1/status").arg(pid)).split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(mask + ':'))
            return (line.mid(mask.size() + 1).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1;
    }
    return false;
}

// A copy of the program running with its per-user settings under config.
struct Copy {
    Copy(const QString& exe, const QString& config, const QString& display = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        if (!display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
            // Under the sanitizers: libxkbcommon-x11 hands strndup a string without its end
            // within the buffer, which strict string checks take for an overflow, and the X
            // libraries' memory at the end is theirs.
            if (env.contains(QStringLiteral("ASAN_OPTIONS")))
                env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:abort_on_error=1"));
        }
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(exe, {});
    }
    ~Copy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // Once the program has its handler, it is past the point where a signal would be lost.
    bool Catches(int sig)
    {
        return QTest::qWaitFor([&] { return InMask(process.processId(), "SigCgt", sig); }, 20000);
    }
    bool Ignores(int sig) const { return InMask(process.processId(), "SigIgn", sig); }
    void Send(int sig) const { ::kill(pid_t(process.processId()), sig); }
    bool Ends() { return process.waitForFinished(30000); }

    QProcess process;
};

}   // namespace

class ProgramTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void signalIsACloseRequest_data();
    void signalIsACloseRequest();
    void secondSignalEndsAtOnce();
    void displayLossWritesSettings();
    void installedCopyWritesNothingUnderPrefix();
    void startsWithoutNetworkLibraries();

private:
    std::unique_ptr<QTemporaryDir> tmp;
    QString exe;      // a portable copy
    QString ini;      // its settings file
    QString config;   // the per-user configuration directory
};

void ProgramTest::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    exe = tmp->filePath(QStringLiteral("portable/tsifrolov"));
    ini = tmp->filePath(QStringLiteral("portable/Tsifrolov.ini"));
    config = tmp->filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(tmp->filePath(QStringLiteral("portable"))));
    QVERIFY(QFile::copy(Program, exe));
}

void ProgramTest::signalIsACloseRequest_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void ProgramTest::signalIsACloseRequest()
{
    QFETCH(int, sig);
    Put(ini, Edited);
    Copy copy(exe, config);
    QVERIFY(copy.process.waitForStarted());
    if (!copy.Catches(sig)) {
        if (copy.Ignores(sig))
            QSKIP("the signal is ignored where these tests run, and the program leaves it so");
        QFAIL("the program took no handler for the signal");
    }
    copy.Send(sig);
    QVERIFY(copy.Ends());
    QCOMPARE(copy.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(copy.process.exitCode(), 0);
    QCOMPARE(Contents(ini), Written);
    QVERIFY(!QFile::exists(config));
}

void ProgramTest::secondSignalEndsAtOnce()
{
    Put(ini, Edited);
    Copy copy(exe, config);
    QVERIFY(copy.process.waitForStarted());
    QVERIFY(copy.Catches(SIGTERM));
    const int second = copy.Catches(SIGHUP) ? SIGHUP : SIGINT;
    QVERIFY(copy.Catches(second));
    // Both arrive together once the stopped process goes on.
    copy.Send(SIGSTOP);
    copy.Send(SIGTERM);
    copy.Send(second);
    copy.Send(SIGCONT);
    QVERIFY(copy.Ends());
    QCOMPARE(copy.process.exitStatus(), QProcess::CrashExit);
    const QByteArray left = Contents(ini);
    QVERIFY2(left == Edited || left == Written, left.constData());
}

// The X server goes away under the game: Qt ends the process, and the settings are written.
void ProgramTest::displayLossWritesSettings()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("needs Xvfb");
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
    QVERIFY(server.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 20000));
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
    Put(ini, Edited);
    Copy copy(exe, config, display);
    QVERIFY(copy.process.waitForStarted());
    QVERIFY(copy.Catches(SIGTERM));
    // Up and in its event loop: the file is the program's own until it ends.
    QTest::qWait(300);
    server.kill();
    QVERIFY(server.waitForFinished());
    QVERIFY(copy.Ends());
    QCOMPARE(Contents(ini), Written);
}

void ProgramTest::installedCopyWritesNothingUnderPrefix()
{
    // Installed as the package installs it, for whoever runs this (root in CI). The default
    // component only, so the build folder's own install manifest stays as it was.
    const QString prefix = tmp->filePath(QStringLiteral("prefix"));
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedChannels);
    install.start(QStringLiteral(TSIF_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(TSIF_BUILD_DIR), QStringLiteral("--prefix"), prefix,
                   QStringLiteral("--component"), QStringLiteral("Unspecified")});
    QVERIFY(install.waitForFinished(120000));
    QCOMPARE(install.exitCode(), 0);

    // Started as a user starts it: by the command in games/, which starts the executable in
    // the private directory (through authbind where that is installed).
    QString installed;
    QString command;
    for (QDirIterator it(prefix, {QStringLiteral("tsifrolov")}, QDir::Files | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo found(it.next());
        if (!found.isExecutable() || found.isSymLink())
            continue;
        (found.absolutePath() == prefix + QStringLiteral("/games") ? command : installed) = found.filePath();
    }
    QVERIFY2(!command.isEmpty(), "no command in games/");
    QVERIFY2(!installed.isEmpty(), "no installed executable");
    const QString roots = QFileInfo(installed).absolutePath() + QStringLiteral("/Tsifrolov.ini");
    // A file beside the executable, which an installed copy neither reads nor writes.
    const QByteArray rootsBytes = QByteArray(Written).replace("LocalPortNum=18300", "LocalPortNum=999");
    Put(roots, rootsBytes);

    const auto listing = [&] {
        QStringList files;
        for (QDirIterator it(prefix, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QFileInfo f(it.next());
            files
                << QStringLiteral("%1 %2 %3").arg(f.filePath()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
        }
        files.sort();
        return files;
    };
    const QStringList before = listing();

    // The user's own file is read, and written again at the end.
    const QString own = config + QStringLiteral("/Цифролов/Tsifrolov.ini");
    Put(own, Edited);
    // authbind's library comes before a sanitizer's runtime, which would refuse to start.
    if (const QByteArray asan = qgetenv("ASAN_OPTIONS"); !asan.isEmpty())
        qputenv("ASAN_OPTIONS", asan + ":verify_asan_link_order=0");
    Copy copy(command, config);
    QVERIFY(copy.process.waitForStarted());
    QVERIFY(copy.Catches(SIGTERM));
    copy.Send(SIGTERM);
    QVERIFY(copy.Ends());
    QCOMPARE(copy.process.exitCode(), 0);

    QCOMPARE(Contents(own), Written);
    QCOMPARE(listing(), before);
    QCOMPARE(Contents(roots), rootsBytes);
}

// The network module sits beside the copy, as installed, and stays unloaded with everything
// it brings until network play is chosen.
void ProgramTest::startsWithoutNetworkLibraries()
{
    QVERIFY(QFile::copy(QStringLiteral(TSIF_NET_MODULE), tmp->filePath(QStringLiteral("portable/tsifrolov-net.so"))));
    Copy copy(exe, config);
    QVERIFY(copy.process.waitForStarted());
    QVERIFY(copy.Catches(SIGTERM));
    // Past the first paint: the window is up and the event loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ini), 20000);
    const QByteArray maps = Contents(QStringLiteral("/proc/%1/maps").arg(copy.process.processId()));
    QVERIFY(maps.contains("libQt6Widgets"));
    for (const char* lib : {"libQt6Network", "tsifrolov-net", "libgssapi_krb5", "libproxy"})
        QVERIFY2(!maps.contains(lib), lib);
    copy.Send(SIGTERM);
    QVERIFY(copy.Ends());
}

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
