// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/app_identity.h"
#include "base/shell.h"

#include <QDialog>
#include <QIcon>

#include <functional>

class QLabel;

// The total physical memory in bytes; the real query is TotalPhysicalMemory().
using MemoryQuery = std::function<quint64()>;

// The About dialog, created afresh for each showing.
class FormAbout : public QDialog {
    Q_OBJECT
public:
    FormAbout(const AppIdentity& identity, const QIcon& icon, Shell& shell, QWidget* parent = nullptr);
    // The same dialog with its memory figure taken from totalPhysicalMemory.
    FormAbout(const AppIdentity& identity, const QIcon& icon, Shell& shell, QWidget* parent,
              MemoryQuery totalPhysicalMemory);

    // Fills LabelMemory from the memory query; Load calls it once.
    void ShowMemory();

private:
    void Load(const AppIdentity& identity, const QIcon& icon);
    void FitWidth();

    Shell& shell;
    MemoryQuery memoryQuery;
    QLabel* labelMailTo = nullptr;
    QLabel* labelMemory = nullptr;
    QWidget* line1 = nullptr;
    QWidget* line2 = nullptr;
    QWidget* command1 = nullptr;
};

// A kilobyte count rounded to a whole number, its digits in groups of three separated
// by single spaces ("### ### ##0" without leading blanks): 1048576 gives "1 048 576".
QString FormatKilobytes(double kilobytes);

// "ИМЯ  Версия M.m.r": the executable's file name as it stands on disk, then the version.
QString VersionLine(const AppIdentity& identity);
