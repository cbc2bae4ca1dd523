// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/chm_archive.h"

#include "help/chm_stream.h"
#include "help/chm_stream_format.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

QString ChmArchive::Reader()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tsifrolov-help");
}

ChmArchive::~ChmArchive()
{
    Stop();
}

ChmArchive::ChmArchive(ChmArchive&& other) noexcept
{
    *this = std::move(other);
}

ChmArchive& ChmArchive::operator=(ChmArchive&& other) noexcept
{
    if (this != &other) {
        Stop();
        pid = std::exchange(other.pid, -1);
        out = std::exchange(other.out, -1);
        deadline = other.deadline;
        open = std::exchange(other.open, false);
        objects = std::move(other.objects);
        files = std::move(other.files);
    }
    return *this;
}

void ChmArchive::Stop()
{
    if (out >= 0)
        ::close(std::exchange(out, -1));
    // Ended or not, the reader is stopped now and reaped, with any process it left in its
    // group. Its pid is not free until it is reaped, so the group named is still its own.
    if (pid > 0) {
        ::killpg(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
    }
}

void ChmArchive::Start(const QString& path, const QByteArrayList& readerEnvironment)
{
    Stop();
    open = false;
    objects.clear();
    files.clear();
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray program = QFile::encodeName(Reader());
    const QByteArray file = QFile::encodeName(path);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()), nullptr};
    // Nothing of the game's environment steers the reader.
    std::vector<char*> envp;
    for (const QByteArray& variable : readerEnvironment)
        envp.push_back(const_cast<char*>(variable.constData()));
    envp.push_back(nullptr);
    // A process group of its own: the whole group is stopped with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, program.constData(), &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        return;
    }
    pid = child;
    out = pipe[0];
    deadline = QDeadlineTimer(TimeLimitMs);
}

bool ChmArchive::Finish()
{
    if (out < 0)
        return false;
    // Room for the largest stream the reader sends whole; more is not a reader's.
    constexpr qsizetype MaxStream = qsizetype(ChmStream::MaxTotal) + 8 * 1024 * 1024;
    QByteArray stream;
    for (;;) {
        pollfd p{out, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;   // out of time
        char chunk[65536];
        const ssize_t n = ::read(out, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;   // the reader is done, or gone
        stream.append(chunk, n);
        if (stream.size() > MaxStream)
            break;
    }
    Stop();
    const QByteArrayView magic(ChmStream::Magic, sizeof ChmStream::Magic);
    open = stream.startsWith(magic);
    if (!open)
        return false;
    ChmObjects got = ParseChmStream(stream);
    for (qsizetype i = 0; i < got.paths.size(); ++i) {
        const QString& name = got.paths[i];
        if (!name.startsWith(QLatin1String("/#")) && !name.startsWith(QLatin1String("/$")))
            files.append(name);
        // Names in a help file are case-blind, as its links take them.
        const QString key = name.toLower();
        if (!objects.contains(key))
            objects.insert(key, std::move(got.data[i]));
    }
    return true;
}

std::optional<QByteArray> ChmArchive::Read(const QString& path) const
{
    const auto found = objects.constFind(path.toLower());
    if (found == objects.constEnd())
        return std::nullopt;
    return *found;
}
