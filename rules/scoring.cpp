// Placeholder until the rules engine is built.
#include "rules/scoring.h"
void ScoreMove(const QString&, const QString&, qint16& placed, qint16& misplaced) { placed = 0; misplaced = 0; }
qint16 RandomInt(qint16 low, qint16) { return low; }
void SetRandomSource(RandomSource) {}
