// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a settings file. Beyond not crashing, whatever a file gives must
// survive being written and read back unchanged.
#include "settings/settings_format.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool Same(const SettingsRecord& a, const SettingsRecord& b)
{
    return a.AppHelpFile == b.AppHelpFile && a.SortStep == b.SortStep && a.ValColorMe == b.ValColorMe
           && a.ValColorAdver == b.ValColorAdver && a.LocalPortNum == b.LocalPortNum && a.TextIPAdver == b.TextIPAdver
           && a.TextLenOfNum == b.TextLenOfNum && a.OptionServer == b.OptionServer;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString versionLine = SettingsVersionLine(ProperCase(QStringLiteral("game")), 1, 4);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    SettingsRecord record;
    if (!ParseSettings(bytes, versionLine, record)) {
        if (!Same(record, SettingsRecord()))
            std::abort();   // a refused file must leave the record alone
        return 0;
    }
    const QByteArray written = FormatSettings(record, versionLine);
    SettingsRecord back;
    if (!ParseSettings(written, versionLine, back) || !Same(back, record))
        std::abort();
    if (FormatSettings(back, versionLine) != written)
        std::abort();
    return 0;
}
