// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/replace_file.h"

#include <QFile>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// The new file's fd gets the old file's owner, group and mode. QSaveFile alone gives it the
// writer's owner and adds the owner's write bit: a user's file rewritten by root became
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
#endif

} // namespace

bool ReplaceFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile follows a symbolic link itself and renames the new file over its target.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
#ifdef Q_OS_UNIX
    struct stat old {};
    // stat follows links, as the rename does: the target's owner and mode count.
    if (::stat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode))
        TakeOver(file.handle(), old);
#endif
    return file.commit();
}
