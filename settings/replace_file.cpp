// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/replace_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// The new file's fd gets the old file's owner, group and mode. A plain new file would have
// the writer's owner and a mode from the umask: a user's file rewritten by root became
// root's, unreadable to the user.
void TakeOver(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return;
    // Owner first: a change of owner clears set-id bits that the mode below puts back.
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        // A normal user may not give a file away but may keep its group, if one of theirs;
        // failing both, the file is the writer's, with the old mode.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid
            && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        }
    }
    ::fchmod(fd, old.st_mode & 07777);
}

QString Reason(const char* step, int err)
{
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
}

bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}
#endif

}   // namespace

QString PlaceRefusal(const QString& path)
{
    // A link is checked first: a dangling one does not exist for QFileInfo.
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("на его месте символическая ссылка");
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("на его месте папка");
    if (!info.isFile())
        return QStringLiteral("на его месте не обычный файл");
    return QString();
}

QString WriteRefusal(const QString& path)
{
    const QFileInfo info(path);
    const QFileInfo dir(info.absolutePath());
    if (!dir.isDir())
        return QStringLiteral("нет папки для него");
    if (!dir.isWritable())
        return QStringLiteral("папка только для чтения");
    if (const QString refusal = PlaceRefusal(path); !refusal.isEmpty())
        return refusal;
    if (info.exists() && !info.isWritable())
        return QStringLiteral("файл только для чтения");
    return QString();
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // The rename below replaces a directory entry, never what a link points to; a link put
    // in place after this check is replaced itself, its target untouched.
    if (const QString refusal = PlaceRefusal(path); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
#ifdef Q_OS_UNIX
    const QByteArray target = QFile::encodeName(path);
    QString why;
    int fd = -1;
    QByteArray temporary;
    // A fresh name beside the target, so the rename stays on its file system; the kernel
    // applies the umask to a file that has no old one to take after.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + '.' + QByteArray::number(::getpid()) + '.' + QByteArray::number(attempt);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        why = Reason("open", errno);
    } else {
        bool ok = WriteAll(fd, bytes.constData(), bytes.size());
        if (!ok)
            why = Reason("write", errno);
        struct stat old {};
        if (ok && ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
            TakeOver(fd, old);
        // A file system without sync support still had the bytes written.
        if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
            ok = false;
            why = Reason("fsync", errno);
        }
        if (::close(fd) != 0 && ok) {
            ok = false;
            why = Reason("close", errno);
        }
        if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
            ok = false;
            why = Reason("rename", errno);
        }
        if (!ok)
            ::unlink(temporary.constData());
    }
    if (error)
        *error = why;
    return why.isEmpty();
#else
    // Unbuffered, so that a failed write shows at write() and not only inside commit().
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
              && file.flush() && file.error() == QFileDevice::NoError;
    const QString why = file.errorString();
    if (!ok)
        file.cancelWriting();
    else
        ok = file.commit();
    if (error)
        *error = ok ? QString() : (file.errorString().isEmpty() ? why : file.errorString());
    return ok;
#endif
}
