// SPDX-License-Identifier: GPL-3.0-or-later
// The help file's reader as code that has taken it over finds it: a probe loaded into the
// real reader tries, once the sandbox is up, what such code would try, and every try is
// refused by the filter; the reader still reads the file. A process left in its group is
// gone when the game stops the reader, at the time limit or when the window closes.
#include "help/chm_archive.h"
#include "help/chm_stream_format.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString GameHelp = QStringLiteral(TSIF_HELP_FILE);

QByteArrayList ProbeEnvironment()
{
    // A sanitizer build's reader takes the probe after its own runtime.
    return {QByteArrayLiteral("LD_PRELOAD=" TSIF_READER_PROBE),
            QByteArrayLiteral("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0")};
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}   // namespace

class TestReaderSandbox : public QObject {
    Q_OBJECT
private slots:
    void everyTryRefused()
    {
        QTemporaryDir dir;
        for (const char* name : {"secret", "victim"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(name) > 0);
        }
        QProcess target;   // a process of the user's, there to be traced, read and killed
        target.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(target.waitForStarted());

        QProcess reader;
        QProcessEnvironment env;
        for (const QByteArray& variable : ProbeEnvironment())
            env.insert(QString::fromLatin1(variable.left(variable.indexOf('='))),
                       QString::fromLatin1(variable.mid(variable.indexOf('=') + 1)));
        env.insert(QStringLiteral("TSIF_PROBE_TARGET"), QString::number(target.processId()));
        env.insert(QStringLiteral("TSIF_PROBE_DIR"), dir.path());
        env.insert(QStringLiteral("TSIF_PROBE_THEN"), QStringLiteral("read"));
        reader.setProcessEnvironment(env);
        reader.start(ChmArchive::Reader(), {GameHelp});
        QVERIFY(reader.waitForFinished(10000));
        const QByteArray stream = reader.readAllStandardOutput();
        const QList<QByteArray> lines = reader.readAllStandardError().split('\n');

        QHash<QByteArray, QByteArray> tried;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 3)
                tried.insert(words[0], words[1] + ' ' + words[2]);
        }
        QVERIFY2(tried.contains("done"), lines.join('\n').constData());
        const QByteArray refused = "-1 " + QByteArray::number(EPERM);
        for (const char* call : {"ptrace",        "process_vm_readv",
                                 "kill",          "tgkill",
                                 "fork",          "clone",
                                 "clone3",        "execve",
                                 "setsid",        "setpgid",
                                 "socket_inet",   "socket_unix",
                                 "connect",       "open_read",
                                 "open_write",    "open_create",
                                 "unlink",        "rename",
                                 "truncate",      "chmod",
                                 "mkdir",         "symlink",
                                 "link",          "chdir",
                                 "stat",          "mmap_exec",
                                 "mprotect_exec", "io_uring_setup",
                                 "unshare",       "prctl",
                                 "setrlimit",     "dup"})
            QVERIFY2(tried.value(call) == refused, qPrintable(QStringLiteral("%1: %2").arg(
                                                       QLatin1String(call), QString::fromLatin1(tried.value(call)))));

        // Nothing happened, and the reader read the whole file all the same.
        QCOMPARE(target.state(), QProcess::Running);
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("victim"))), QByteArray("victim"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 (QStringList{"secret", "victim"}));
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QCOMPARE(reader.exitCode(), 0);
        QVERIFY(stream.startsWith(QByteArray(ChmStream::Magic, sizeof ChmStream::Magic)));
        QVERIFY(stream.endsWith(QByteArray(4, '\0')));
        target.kill();
        target.waitForFinished();
    }

    // A process forked into the reader's group (here before the sandbox, the one time the
    // reader could) does not outlive it: stopped at the time limit, or when the help closes.
    void groupStopped_data()
    {
        QTest::addColumn<bool>("closedEarly");
        QTest::newRow("at the time limit") << false;
        QTest::newRow("when the help closes") << true;
    }
    void groupStopped()
    {
        QFETCH(bool, closedEarly);
        // Orphans come to this process, so that it sees how they end.
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0);
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        QElapsedTimer timer;
        timer.start();
        {
            ChmArchive archive;
            archive.Start(GameHelp, ProbeEnvironment()
                                        << "TSIF_PROBE_FORK=" + QFile::encodeName(pidFile) << "TSIF_PROBE_THEN=hang");
            QTRY_VERIFY(!ReadAll(pidFile).isEmpty());
            if (!closedEarly)
                QVERIFY(!archive.Finish());
        }
        QVERIFY(timer.elapsed() < ChmArchive::TimeLimitMs + 1000);
        const pid_t child = ReadAll(pidFile).toInt();
        QVERIFY(child > 0);
        int status = 0;
        pid_t reaped = 0;
        QElapsedTimer waited;
        waited.start();
        while ((reaped = ::waitpid(child, &status, WNOHANG)) == 0 && waited.elapsed() < 3000)
            QTest::qWait(20);
        if (reaped == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        QCOMPARE(reaped, child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
};

QTEST_GUILESS_MAIN(TestReaderSandbox)
#include "help_reader_sandbox_test.moc"
