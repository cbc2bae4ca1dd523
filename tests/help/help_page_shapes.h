// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pages of hostile shapes, and shapes just inside the bounds, for the help window's test and
// its benchmark.
#include <QList>
#include <QString>

#include <functional>

// Builds a table of named pages, each with the verdict it is meant to get, which data-driven tests
// and a benchmark can walk row by row. A row holds a function instead of the text, so listing the
// shapes costs little and a page takes memory only once its row is asked for it. Two builders make
// the regular shapes, nested tags and grids, and the other rows repeat a short string. Rows to be
// refused come first, rows still to be shown follow.
struct PageShape {
    // Points to a string literal, so copies of the struct share it and none of them owns it.
    const char* name;
    std::function<QString()> html;   // made when asked for: some take tens of megabytes
    bool shown;                      // within the bounds
};

// Puts n openings before inside and n closings after it, so depth grows with n while the text
// stays the same. The tags are read as Latin-1 and inside as UTF-8, so Cyrillic may go only into
// inside.
inline QString NestedPage(int n, const char* open, const char* inside, const char* close)
{
    return QString::fromLatin1(open).repeated(n) + QString::fromUtf8(inside) + QString::fromLatin1(close).repeated(n);
}

// One row is built and then repeated, so the cells number rows times columns: 300 by 1000 makes
// 300 000, 27 by 27 makes 729.
inline QString GridPage(int rows, int columns)
{
    const QString row =
        QStringLiteral("<tr>") + QStringLiteral("<td>x</td>").repeated(columns) + QStringLiteral("</tr>");
    return QStringLiteral("<table>") + row.repeated(rows) + QStringLiteral("</table>");
}

inline QList<PageShape> HostilePageShapes()
{
    // The lambdas below copy these pointers; they point to literals, so the functions still work
    // after this one has returned.
    const char* table = "<table><tr><td>";
    const char* tableEnd = "</td></tr></table>";
    return {
        {"tables nested 3000 deep", [=] { return NestedPage(3000, table, "x", tableEnd); }, false},
        {"tables nested 25 deep", [=] { return NestedPage(25, table, "x", tableEnd); }, false},
        {"tables nested 25 deep, left open", [=] { return QString::fromLatin1(table).repeated(25); }, false},
        {"tables spelled with entities", [] { return QStringLiteral("<&#116;able><tr><td>").repeated(25); }, false},
        {"100 000 nested div", [] { return NestedPage(100000, "<div>", "x", "</div>"); }, false},
        {"100 000 nested b and i", [] { return QStringLiteral("<b><i>").repeated(100000) + QStringLiteral("x"); },
         false},
        {"one 30 MB word", [] { return QStringLiteral("<p>") + QString(30 * 1024 * 1024, QLatin1Char('a')); }, false},
        {"one 100 000 letter word", [] { return QStringLiteral("<p>") + QString(100000, QLatin1Char('a')); }, false},
        {"300 × 1000 table", [] { return GridPage(300, 1000); }, false},
        {"20 000 images of one image", [] { return QStringLiteral("<img src=\"tsifrolov.png\">").repeated(20000); },
         false},
        {"a cell 1 000 000 columns wide",
         [] { return QStringLiteral("<table><tr><td colspan=1000000>x</td></tr></table>"); }, false},
        {"10 000 style rules",
         [] {
             // Nothing here nests deeper than a span in a paragraph; what is large is 10 000 rules
             // beside 2000 elements, or twenty million pairs if each rule were tried on each
             // element.
             return QStringLiteral("<style>") + QStringLiteral("p span { color: red }").repeated(10000)
                    + QStringLiteral("</style>") + QStringLiteral("<p><span>x</span></p>").repeated(1000);
         },
         false},
        // Just inside: the dearest pages still shown.
        {"tables nested 8 deep around 40 words",
         [=] { return NestedPage(8, table, QStringLiteral("слово ").repeated(40).toUtf8().constData(), tableEnd); },
         true},
        {"250 nested div", [] { return NestedPage(250, "<div>", "x", "</div>"); }, true},
        {"a 20 000 letter word", [] { return QStringLiteral("<p>") + QString(20000, QLatin1Char('a')); }, true},
        {"27 × 27 table", [] { return GridPage(27, 27); }, true},
        {"500 images of one image", [] { return QStringLiteral("<img src=\"tsifrolov.png\">").repeated(500); }, true},
        {"5000 paragraphs left open", [] { return QStringLiteral("<p>слово ").repeated(5000); }, true},
        {"40 000 words", [] { return QStringLiteral("<p>") + QStringLiteral("слово ").repeated(40000); }, true},
    };
}
