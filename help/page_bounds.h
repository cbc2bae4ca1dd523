// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What a help page would cost the text engine (QTextDocument), worked out from its text
// before the engine sees it. The engine takes time that doubles with each table a page
// nests, grows with the square of nesting and of a word's length, and overflows its stack on
// deep tables; a page beyond the bounds below is not shown. The page's tree is followed as
// the engine's parser builds it (its tag syntax, implied closes and inserted tables), so
// that no spelling of a page nests deeper there than here.
struct PageCost {
    // About a quarter of a microsecond of the engine's time each, on the window's own
    // platform: one per character, more per tag, table cell and long word, doubled for each
    // table around it, and the style rules times the elements they are matched against.
    qint64 units = 0;
    int depth = 0;    // the deepest element
    int tables = 0;   // the most tables one inside another
    int images = 0;
};
PageCost MeasurePage(const QString& html);

struct PageBounds {
    static constexpr qsizetype MaxChars = 1024 * 1024;   // refused unread beyond this
    static constexpr qint64 MaxUnits = 300'000;          // about 100 ms
    static constexpr int MaxDepth = 256;
    static constexpr int MaxTables = 8;
    static constexpr int MaxImages = 500;
    // A style sheet the page links to counts as this many rules; one with more is not used.
    static constexpr int MaxSheetRules = 200;
};
bool WithinBounds(const PageCost& cost);
bool PageWithinBounds(const QString& html);

// The page as the help window shows it: the page itself, or the plain words that it is not
// shown (also for no page: one too large to decode). name is the page's path in the file.
QString PageOrRefusal(const std::optional<QString>& html, const QString& name);
