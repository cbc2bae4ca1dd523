// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the help window makes of a compiled help file's bytes: the file's own header
// record, its sitemaps (contents and keyword index), page texts and a word search over
// them. No widgets; every input is untrusted and only bounded work is done on it.

// The fields of /#SYSTEM the window uses. Strings stay bytes: they are in the code page
// of the file's language, known only once the whole record is read.
struct ChmSystemInfo {
    QByteArray contentsFile;   // code 0: the contents sitemap, e.g. "Tsifrolov.hhc"
    QByteArray indexFile;      // code 1: the keyword index sitemap
    QByteArray defaultTopic;   // code 2
    QByteArray title;          // code 3
    quint32 lcid = 0;          // code 4; 0 when absent
};
ChmSystemInfo ParseChmSystem(const QByteArray& record);

// The Windows code page a help viewer reads a file of this language in: "windows-1251"
// for Russian and the other Cyrillic languages, "windows-1252" for languages it does not know.
QByteArray CodePageOfLcid(quint32 lcid);

// Text of a page or sitemap: in the encoding it declares (byte-order mark or a meta
// charset), else in fallbackEncoding, the code page of the file's language.
QString DecodeHelpText(const QByteArray& bytes, const QByteArray& fallbackEncoding);

// One entry of a sitemap (<OBJECT type="text/sitemap"> with its Name and Local params),
// in document order; depth 0 is the outermost list. A keyword may name several pages.
struct SitemapEntry {
    QString name;
    QStringList locals;
    int depth = 0;
};
// Nesting beyond this depth is kept at it, so a hostile file cannot make a tree of
// unbounded depth.
constexpr int MaxSitemapDepth = 32;
QList<SitemapEntry> ParseSitemap(const QString& html);

// The text of <title>, and the visible text of a page (tags, scripts and style sheets
// dropped, entities decoded).
QString PageTitle(const QString& html);
QString PageText(const QString& html);

// &amp;, &lt;, &gt;, &quot;, &apos;, &nbsp; and numeric references; others stay as they are.
QString DecodeEntities(const QString& text);

// Case, and е against ё, do not matter to the keyword filter and the search.
QString FoldForSearch(const QString& text);

// A page that the search looks through.
struct SearchablePage {
    QString path;
    QString title;
    QString folded;   // FoldForSearch(title + text)
};
// The pages holding every word of query at the start of a word (so "чат" finds "чате"
// but not "начать"): those whose title holds them first, then by the number of hits. Indices into pages; empty for a query without words.
QList<int> SearchPages(const QList<SearchablePage>& pages, const QString& query);
