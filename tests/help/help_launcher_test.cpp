// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Stands in for the system's shell: it records what it was asked to open and gives the answer the
// row prescribes, so no viewer is started.
class FakeShell : public Shell {
public:
    bool result = true;
    QList<QUrl> opened;
    bool Open(const QUrl& url) override
    {
        opened << url;
        return result;
    }
};

// Creates an empty file together with its missing parent directories. A failed QVERIFY here marks
// the test as failed but returns from this helper alone; the caller goes on.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

}   // namespace

// Two things are tested: which file OpenHelpFile picks and what it says, against a temporary
// directory tree and a fake shell, and how HelpShellMessage turns the shell's numeric answer into
// a message.
class TestHelpLauncher : public QObject {
    Q_OBJECT
private slots:
    // Runs before each row. The executable's directory and the current one are kept apart, so a
    // name resolved against the wrong one finds another file or none.
    void init()
    {
        // <root>/exe is the executable's directory, <root>/cwd the process's current one.
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        root = QDir(tmp->path());
        exeDir = root.filePath(QStringLiteral("exe"));
        QVERIFY(QDir().mkpath(exeDir));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("cwd"))));
        // Must be read before the switch below, or cleanup would return to the temporary
        // directory.
        savedCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("cwd"))));
    }
    // Runs after failed rows too. Leaving the temporary directory matters because Windows does not
    // remove a directory that is some process's current one.
    void cleanup() { QDir::setCurrent(savedCwd); }

    void messages_data()
    {
        QTest::addColumn<QString>("name");        // AppHelpFile; "<root>" stands for the test's root
        QTest::addColumn<QStringList>("files");   // files to create, relative to the root
        QTest::addColumn<bool>("shellResult");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");   // file handed to the shell, relative to the root

        const QString notFound = QStringLiteral("Файл справки Game.chm не найден");
        QTest::newRow("bare name beside the executable")
            << "Game.chm" << QStringList{"exe/Game.chm"} << true << QString() << "exe/Game.chm";
        QTest::newRow("bare name missing") << "Game.chm" << QStringList() << true << notFound << QString();
        // The file exists, but in the current directory, which must not be searched for a bare
        // name.
        QTest::newRow("bare name only in the current directory")
            << "Game.chm" << QStringList{"cwd/Game.chm"} << true << notFound << QString();
        // An empty name gets the general error, with nothing after the last space, and the shell
        // is not asked.
        QTest::newRow("empty name") << "" << QStringList{"exe/Game.chm"} << true
                                    << QStringLiteral("Ошибка при открытии файла справки ") << QString();
        QTest::newRow("directory part missing")
            << "nodir/Game.chm" << QStringList() << true
            << QStringLiteral("Не верный путь к файлу справки nodir/Game.chm") << QString();
        // Both places hold a matching file, so the row shows which is preferred, not just that one
        // is found.
        QTest::newRow("relative directory part from the executable's folder")
            << "doc/Game.chm" << QStringList{"cwd/doc/Game.chm", "exe/doc/Game.chm"} << true << QString()
            << "exe/doc/Game.chm";
        QTest::newRow("dot directory from the executable's folder")
            << "./Game.chm" << QStringList{"cwd/Game.chm", "exe/Game.chm"} << true << QString() << "exe/Game.chm";
        // The directory is missing beside the executable, so the message is about the path, not
        // about the file.
        QTest::newRow("relative directory part only in the current directory")
            << "doc/Game.chm" << QStringList{"cwd/doc/Game.chm"} << true
            << QStringLiteral("Не верный путь к файлу справки doc/Game.chm") << QString();
        // Creating another file in the directory makes the directory exist while the wanted file
        // does not.
        QTest::newRow("directory exists, file missing")
            << "<root>/other/Game.chm" << QStringList{"other/Else.chm"} << true
            << QStringLiteral("Файл справки <root>/other/Game.chm не найден") << QString();
        QTest::newRow("absolute path") << "<root>/other/Game.chm" << QStringList{"other/Game.chm"} << true << QString()
                                       << "other/Game.chm";
        // The one row with both a message and an opened file: the shell was asked and refused.
        QTest::newRow("shell fails") << "Game.chm" << QStringList{"exe/Game.chm"} << false
                                     << QStringLiteral("Ошибка при открытии файла справки Game.chm") << "exe/Game.chm";
        // Creating exe/sub/x makes "sub" a directory. The name exists but is no file, so the
        // result is the general error, not "not found".
        QTest::newRow("name of a directory") << "sub" << QStringList{"exe/sub/x"} << true
                                             << QStringLiteral("Ошибка при открытии файла справки sub") << QString();
    }

    void messages()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        QFETCH(bool, shellResult);
        QFETCH(QString, message);
        QFETCH(QString, opened);
        for (const QString& f : files)
            Touch(root.filePath(f));
        // The root is put in here because Qt Test calls the _data slot before init, when the row's
        // temporary directory does not exist yet.
        name.replace(QStringLiteral("<root>"), root.path());
        message.replace(QStringLiteral("<root>"), root.path());

        FakeShell shell;
        shell.result = shellResult;
        // An empty message stands for success.
        QCOMPARE(OpenHelpFile(name, exeDir, shell), message);
        if (opened.isEmpty()) {
            QVERIFY(shell.opened.isEmpty());
        } else {
            QCOMPARE(shell.opened.size(), 1);
            // Canonical paths drop dot parts and symbolic links, so exe/./Game.chm equals
            // exe/Game.chm and a temporary directory behind a link still compares equal.
            QCOMPARE(QFileInfo(shell.opened.first().toLocalFile()).canonicalFilePath(),
                     QFileInfo(root.filePath(opened)).canonicalFilePath());
        }
    }

    // What the shell answered when the system's viewer was asked for the file.
    void shellResults_data()
    {
        // QFETCH needs exactly the column's type, hence long long here and the LL suffix on the
        // numbers.
        QTest::addColumn<long long>("result");
        QTest::addColumn<QString>("message");
        const QString error = QStringLiteral("Ошибка при открытии файла справки Game.chm");
        // Codes 2 and 3 have messages of their own; the other values up to 32 tried here give the
        // general error.
        QTest::newRow("file not found") << 2LL << QStringLiteral("Файл справки Game.chm не найден");
        QTest::newRow("path not found") << 3LL << QStringLiteral("Не верный путь к файлу справки Game.chm");
        QTest::newRow("no program for the file") << 31LL << error;
        QTest::newRow("out of memory") << 0LL << error;
        QTest::newRow("32 is still an error") << 32LL << error;
        // Together with the row for 32 this pins the boundary: success begins above 32, as
        // ShellExecute reports it.
        QTest::newRow("33 is success") << 33LL << QString();
    }
    void shellResults()
    {
        QFETCH(long long, result);
        QFETCH(QString, message);
        QCOMPARE(HelpShellMessage(result, QStringLiteral("Game.chm")), message);
    }

private:
    std::unique_ptr<QTemporaryDir> tmp;   // fresh for every row
    QDir root;
    QString exeDir;
    QString savedCwd;
};

QTEST_GUILESS_MAIN(TestHelpLauncher)
#include "help_launcher_test.moc"
