// SPDX-License-Identifier: GPL-3.0-or-later
// The program's standard error, taken into a file of its own while this lives, so a
// test can count what the program said there.
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

class StderrCapture {
public:
    StderrCapture()
    {
        if (!file.open())
            return;
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        ::dup2(file.handle(), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    bool Capturing() const { return saved >= 0; }
    // Everything said so far.
    QString Text()
    {
        std::fflush(stderr);
        QFile written(file.fileName());
        return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
    }

private:
    QTemporaryFile file;
    int saved = -1;
};
