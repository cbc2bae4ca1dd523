// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Placed and misplaced digits of guess against secret. Both counts are always written.
void ScoreMove(const QString& secret, const QString& guess, qint16& placed, qint16& misplaced);

// An integer from low to high inclusive; the generator is reseeded from the timer
// on every call. RandomInt(1, 0) gives 1.
qint16 RandomInt(qint16 low, qint16 high);

// Test seam: while set, RandomInt returns what this function returns for (low, high).
// An empty function restores the real generator.
using RandomSource = std::function<qint16(qint16 low, qint16 high)>;
void SetRandomSource(RandomSource source);
