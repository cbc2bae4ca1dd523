// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a record file. Beyond not crashing, every row read must be one that
// could have been counted, the record must survive being written and read back, and what
// is written is whole.
#include "settings/game_record_format.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const GameRecord record = ParseGameRecord(bytes);
    if (record.Opponent < 0 || record.Opponent >= kRecordOpponents)
        std::abort();
    for (const auto& lengths : record.Lines) {
        for (const RecordLine& r : lengths) {
            if (r.Games < 0 || r.Wins < 0 || r.Draws < 0 || r.Losses < 0 || r.FewestMoves < 0
                || qint64(r.Wins) + r.Draws + r.Losses > r.Games || (r.Wins == 0) != (r.FewestMoves == 0))
                std::abort();
        }
    }
    const QByteArray written = FormatGameRecord(record);
    bool whole = false;
    if (!(ParseGameRecord(written, &whole) == record) || !whole
        || FormatGameRecord(ParseGameRecord(written)) != written)
        std::abort();
    return 0;
}
