// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as what a help file holds: its header record, a sitemap, a page, and a
// search over it. Nothing may crash or hang, and a sitemap's entries stay in their bounds.
#include "help/help_content.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const ChmSystemInfo system = ParseChmSystem(bytes);
    const QString text = DecodeHelpText(bytes, CodePageOfLcid(system.lcid));
    for (const SitemapEntry& e : ParseSitemap(text))
        if (e.name.isEmpty() || e.depth < 0 || e.depth > MaxSitemapDepth)
            std::abort();
    const QString title = PageTitle(text);
    const QString plain = PageText(text);

    const QList<SearchablePage> pages{{QStringLiteral("/p.html"), title, FoldForSearch(title + plain)}};
    const QList<int> found = SearchPages(pages, text.left(64));
    if (found.size() > 1 || (found.size() == 1 && found[0] != 0))
        std::abort();
    return 0;
}
