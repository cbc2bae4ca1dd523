// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A folder made read-only for this process for as long as the object lives: bound read-only
// over itself on Linux as root (modes do not stop root), its mode taken away otherwise. Made()
// is false where neither stops a new file in it (root elsewhere, Windows' read-only attribute).

#include <QFile>
#include <QString>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : dir(folder), at(QFile::encodeName(folder))
    {
#ifdef Q_OS_LINUX
        mounted = ::mount(at.constData(), at.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted && ::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(at.constData(), MNT_DETACH);
            mounted = false;
        }
#endif
        if (!mounted)
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(dir + QStringLiteral("/probe"));
        made = !probe.open(QIODevice::WriteOnly);
        if (!made)
            probe.remove();
    }
    ~ReadOnlyFolder()
    {
#ifdef Q_OS_LINUX
        if (mounted)
            ::umount2(at.constData(), MNT_DETACH);
#endif
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Made() const
    {
        return made;
    }

private:
    QString dir;
    QByteArray at;
    bool mounted = false;
    bool made = false;
};
