// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/page_bounds.h"

#include <QList>

#include <algorithm>

namespace {

// The elements whose place in the tree the engine's parser decides by rule, and how it
// lays each known element out.
enum class Id {
    // Also what IdAt gives for the document root, so an element kept only in a certain parent
    // finds none there and stops climbing at position 0.
    Unknown,
    P,
    Li,
    Td,
    Th,
    Tr,
    Table,
    Thead,
    Tbody,
    Tfoot,
    Caption,
    Dd,
    Dt,
    Dl,
    Body,
    Head,
    Img,
    Hr,
    Br,
    Meta,
    Style,
    Link,
    // Known by name and layout, but with no placing rule of its own: AllowedIn lets it stand under
    // any parent.
    Other
};
// Placement asks only whether an element is Block or not: a new paragraph looks for the nearest
// Block above it.
enum class Display { Inline, Block, Table, None };

// One open element. The tag is kept beside the id because many elements share Other or Unknown,
// and a closing tag has to match by name.
struct Element {
    QString tag;
    Id id = Id::Unknown;
    Display display = Display::Inline;
};

struct Known {
    const char* name;
    Id id;
    Display display;
};

// Names are lower case because Named compares exactly. The search is linear, so the alphabetical
// order is only for the reader.
constexpr Known KnownElements[] = {
    {"a", Id::Other, Display::Inline},
    {"address", Id::Other, Display::Inline},
    {"b", Id::Other, Display::Inline},
    {"big", Id::Other, Display::Inline},
    {"blockquote", Id::Other, Display::Block},
    {"body", Id::Body, Display::Block},
    {"br", Id::Br, Display::Inline},
    {"caption", Id::Caption, Display::Block},
    {"center", Id::Other, Display::Block},
    {"cite", Id::Other, Display::Inline},
    {"code", Id::Other, Display::Inline},
    {"dd", Id::Dd, Display::Block},
    {"dfn", Id::Other, Display::Inline},
    {"div", Id::Other, Display::Block},
    {"dl", Id::Dl, Display::Block},
    {"dt", Id::Dt, Display::Block},
    {"em", Id::Other, Display::Inline},
    {"font", Id::Other, Display::Inline},
    {"h1", Id::Other, Display::Block},
    {"h2", Id::Other, Display::Block},
    {"h3", Id::Other, Display::Block},
    {"h4", Id::Other, Display::Block},
    {"h5", Id::Other, Display::Block},
    {"h6", Id::Other, Display::Block},
    {"head", Id::Head, Display::None},
    {"hr", Id::Hr, Display::Block},
    {"html", Id::Other, Display::Inline},
    {"i", Id::Other, Display::Inline},
    {"img", Id::Img, Display::Inline},
    {"kbd", Id::Other, Display::Inline},
    {"li", Id::Li, Display::Block},
    {"link", Id::Link, Display::None},
    {"meta", Id::Meta, Display::None},
    {"nobr", Id::Other, Display::Inline},
    {"ol", Id::Other, Display::Block},
    {"p", Id::P, Display::Block},
    {"pre", Id::Other, Display::Block},
    {"qt", Id::Body, Display::Block},
    {"s", Id::Other, Display::Inline},
    {"samp", Id::Other, Display::Inline},
    {"script", Id::Other, Display::None},
    {"small", Id::Other, Display::Inline},
    {"span", Id::Other, Display::Inline},
    {"strong", Id::Other, Display::Inline},
    {"style", Id::Style, Display::None},
    {"sub", Id::Other, Display::Inline},
    {"sup", Id::Other, Display::Inline},
    {"table", Id::Table, Display::Table},
    {"tbody", Id::Tbody, Display::Table},
    {"td", Id::Td, Display::Block},
    {"tfoot", Id::Tfoot, Display::Table},
    {"th", Id::Th, Display::Block},
    {"thead", Id::Thead, Display::Table},
    {"title", Id::Other, Display::None},
    {"tr", Id::Tr, Display::Table},
    {"tt", Id::Other, Display::Inline},
    {"u", Id::Other, Display::Inline},
    {"ul", Id::Other, Display::Block},
    {"var", Id::Other, Display::Inline},
};

// Expects the tag in lower case. An unknown tag still becomes an inline element under its own
// name, so it adds to the depth and its closing tag can find it.
Element Named(const QString& tag)
{
    for (const Known& k : KnownElements)
        if (tag == QLatin1String(k.name))
            return {tag, k.id, k.display};
    return {tag, Id::Unknown, Display::Inline};
}

bool MayNotHaveChildren(Id id)
{
    return id == Id::Img || id == Id::Hr || id == Id::Br || id == Id::Meta;
}

// For the elements listed, a false answer sends Open one step up the chain, closing what it
// leaves. A body inside a head, for instance, closes the head first.
bool AllowedIn(Id id, Id parent)
{
    switch (id) {
    case Id::Dd:
    case Id::Dt: return parent == Id::Dl;
    case Id::Tr: return parent == Id::Table || parent == Id::Thead || parent == Id::Tbody || parent == Id::Tfoot;
    case Id::Th:
    case Id::Td: return parent == Id::Tr;
    case Id::Thead:
    case Id::Tbody:
    case Id::Tfoot:
    case Id::Caption: return parent == Id::Table;
    case Id::Body: return parent != Id::Head;
    default: return true;
    }
}

// Where a word may break: white space, and between ideographs.
bool BreaksWord(QChar c)
{
    // Works on single UTF-16 units: a surrogate half is no break, so a character outside the basic
    // plane adds two to the word. A no-break space does not break either.
    const char16_t u = c.unicode();
    if (u == ' ' || (u >= '\t' && u <= '\r') || u == 0x2028 || u == 0x2029 || u == 0x200B || u == 0x3000
        || (u >= 0x2000 && u <= 0x200A))
        return true;
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// A single pass over the text that builds no document, only the chain of elements open at the
// moment. It keeps a view, so the string must outlive it, and one object serves one Run.
class Measure {
public:
    explicit Measure(QStringView text) : txt(text), len(text.size()) {}

    PageCost Run()
    {
        // The scan gives up once a bound is passed, so the cost of a refused page is what had been
        // counted by then, not its total. Tag may leave pos one beyond the end, hence the test
        // with less-than.
        while (pos < len && !Over()) {
            const QChar c = txt[pos++];
            if (c == QLatin1Char('<'))
                Tag();
            else
                Text(c);
        }
        // The last word may have no break after it and would otherwise go uncharged.
        EndWord();
        // Style rules are weighed against all elements, and either may come after the other, so
        // the product waits for the end: 40 rules and 100 elements add 1000 units. Over has not
        // seen this sum, so the result must be tested again.
        cost.units += rules * elements / 4;
        return cost;
    }

private:
    static constexpr qint64 TagUnits = 16;
    static constexpr qint64 CellUnits = 128;
    static constexpr qint64 WordDivisor = 2048;

    bool Over() const { return !WithinBounds(cost); }

    // Each table around a piece of the page lays it out twice over.
    qint64 Factor() const { return qint64(1) << std::min(tablesOpen, 62); }

    void Text(QChar c)
    {
        cost.units += Factor();
        if (BreaksWord(c)) {
            EndWord();
        } else {
            ++word;
        }
        // Only text directly inside an open style element is searched for rules; each opening
        // brace counts as one. An import is charged as a full sheet, since its rules are not in
        // the page's text. pos is already past the at sign here.
        if (!stack.isEmpty() && stack.last().id == Id::Style) {
            if (c == QLatin1Char('{'))
                ++rules;
            else if (c == QLatin1Char('@')
                     && txt.mid(pos, 6).compare(QLatin1String("import"), Qt::CaseInsensitive) == 0)
                rules += PageBounds::MaxSheetRules;
        }
    }

    // Called at a break and at the end of the text, not at a tag: ab<b>cd</b> is one word of four.
    void EndWord()
    {
        // Long unbroken runs cost by the square of their length: 4096 characters give 16777216 /
        // 2048 = 8192 units, times the table factor. Widening before the multiplication keeps the
        // square from overflowing an int.
        if (word > 64)
            cost.units += qint64(word) * word / WordDivisor * Factor();
        word = 0;
    }

    // False beyond the end of the text, so callers may look ahead without a check of their own.
    bool HasPrefix(char c, qsizetype at = 0) const { return pos + at < len && txt[pos + at] == QLatin1Char(c); }

    void EatSpace()
    {
        while (pos < len && txt[pos].isSpace() && txt[pos] != QChar::ParagraphSeparator)
            ++pos;
    }

    // An entity in a name, as the parser reads it: a numeric one is its character; a named
    // one, known or not, stands for itself.
    QString Entity()
    {
        const qsizetype start = pos;
        qsizetype n = 0;
        while (pos < len) {
            const QChar c = txt[pos++];
            // Gives up at a space or at the tenth character, so a name has at most eight before
            // its semicolon. Rewinding lets what follows the ampersand be read as ordinary
            // characters.
            if (c.isSpace() || pos - start > 9) {
                pos = start;
                return QStringLiteral("&");
            }
            if (c == QLatin1Char(';'))
                break;
            ++n;
        }
        const QStringView entity = txt.mid(start, n);
        // Both #65 and #x41 become A. This matters in tag names: t&#97;ble is a table and must be
        // counted as one. A number that does not parse falls through to the written form.
        if (entity.size() > 1 && entity[0] == QLatin1Char('#')) {
            bool ok = false;
            const bool hex = entity.size() > 2 && entity[1].toLower() == QLatin1Char('x');
            const uint code = entity.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok) {
                const char32_t c = code;
                return QString::fromUcs4(&c, 1);
            }
        }
        return QLatin1Char('&') + entity.toString() + QLatin1Char(';');
    }

    // Reads a tag name, an attribute name or a value. Entities are decoded in double quotes and in
    // bare words, but not in single quotes.
    QString Word()
    {
        QString w;
        if (HasPrefix('"')) {
            ++pos;
            while (pos < len) {
                const QChar c = txt[pos++];
                if (c == QLatin1Char('"'))
                    break;
                w += c == QLatin1Char('&') ? Entity() : QString(c);
            }
        } else if (HasPrefix('\'')) {
            ++pos;
            while (pos < len) {
                const QChar c = txt[pos++];
                // pos is already past the quote, so pos - 2 is the character before it; a
                // backslash there keeps the value open.
                if (c == QLatin1Char('\'') && txt[pos - 2] != QLatin1Char('\\'))
                    break;
                w += c;
            }
        } else {
            while (pos < len) {
                const QChar c = txt[pos++];
                // A slash ends a bare word only right before the closing bracket: <br/> gives br,
                // while a/b stays whole. Stepping back leaves the delimiter for the caller to see.
                if (c == QLatin1Char('>') || (c == QLatin1Char('/') && HasPrefix('>')) || c == QLatin1Char('<')
                    || c == QLatin1Char('=') || c.isSpace()) {
                    --pos;
                    break;
                }
                w += c == QLatin1Char('&') ? Entity() : QString(c);
            }
        }
        return w;
    }

    // Entered with pos just after the opening bracket. Comments and closing tags are charged and
    // counted as elements too.
    void Tag()
    {
        cost.units += TagUnits * Factor();
        ++elements;
        EatSpace();
        if (HasPrefix('!')) {
            ++pos;
            if (HasPrefix('-') && HasPrefix('-', 1)) {
                // The search starts after the opening dashes, so they cannot serve as the end as
                // well. A comment never closed swallows the rest of the page.
                const qsizetype end = txt.indexOf(QLatin1String("-->"), pos + 2);
                pos = end >= 0 ? end + 3 : len;
            } else {
                SkipPast();
            }
            return;
        }
        if (HasPrefix('/')) {
            ++pos;
            const QString tag = Word().toLower().trimmed();
            SkipPast();
            Close(tag);
            return;
        }
        Element node = Named(Word().toLower());
        int colSpan = 1, rowSpan = 1;
        if (pos < len && txt[pos].isSpace()) {
            while (pos < len) {
                EatSpace();
                if (HasPrefix('>') || HasPrefix('/'))
                    break;
                const QString key = Word().toLower();
                // Word returns nothing, without moving, at a stray equals sign as in <a =x>;
                // leaving here keeps the loop from running forever.
                if (key.isEmpty())
                    break;
                EatSpace();
                QString value;
                if (HasPrefix('=')) {
                    ++pos;
                    EatSpace();
                    value = Word();
                }
                // A value that is no number reads as 0 and is raised to 1. Of repeated attributes
                // the last one counts.
                if (key == QLatin1String("colspan"))
                    colSpan = std::max(1, value.toInt());
                else if (key == QLatin1String("rowspan"))
                    rowSpan = std::max(1, value.toInt());
            }
        }
        bool closed = false;
        // Any slash met between here and the closing bracket marks the element as closed in
        // itself.
        while (pos < len && txt[pos] != QLatin1Char('>')) {
            if (txt[pos] == QLatin1Char('/'))
                closed = true;
            ++pos;
        }
        ++pos;
        // Open comes before the figures below because it may add a table or close elements, which
        // changes depth, tables and factor. node is moved from here, so the later tests use
        // opened.
        Open(std::move(node), closed);
        // A cell in a plain table has a chain of table, tr and td, which makes a depth of 4 with
        // its text.
        if (stack.size() + 1 > cost.depth)
            cost.depth = int(stack.size()) + 1;   // and the text inside it
        if (tablesOpen > cost.tables)
            cost.tables = tablesOpen;
        // A cell spanning 3 columns and 2 rows in a single table costs 128 * 3 * 2 * 2 = 1536
        // units. The spans are capped so that a huge number in the page cannot overflow the
        // product.
        if (opened == Id::Td || opened == Id::Th)
            cost.units +=
                CellUnits * std::min<qint64>(colSpan, 1 << 20) * std::min<qint64>(rowSpan, 1 << 20) * Factor();
        else if (opened == Id::Img)
            ++cost.images;
        else if (opened == Id::Link)
            rules += PageBounds::MaxSheetRules;
    }

    void SkipPast()
    {
        while (pos < len && txt[pos++] != QLatin1Char('>')) {
        }
    }

    // The element at index p of the chain; 0 is the document's root.
    Id IdAt(qsizetype p) const { return p == 0 ? Id::Unknown : stack[p - 1].id; }

    // Push and Truncate are the only ways the chain changes, which keeps tablesOpen equal to the
    // tables in it.
    void Push(Element e)
    {
        if (e.id == Id::Table)
            ++tablesOpen;
        stack.append(std::move(e));
    }

    void Truncate(qsizetype p)
    {
        while (stack.size() > p) {
            if (stack.last().id == Id::Table)
                --tablesOpen;
            stack.removeLast();
        }
    }

    // The innermost element of that id as a position counted from 1; 0 means there is none.
    qsizetype Find(Id id) const
    {
        for (qsizetype p = stack.size(); p > 0; --p)
            if (stack[p - 1].id == id)
                return p;
        return 0;
    }

    // The parser's own placing of a new element: a cell or row outside a table gets one, a
    // paragraph closes inline elements up to an open paragraph, p and li do not nest in
    // themselves, some elements go up to the parent they are allowed in.
    void Open(Element node, bool closed)
    {
        // Set even for an element that never joins the chain, such as a picture or a self-closed
        // cell, so that Tag still charges it.
        opened = node.id;
        const qsizetype start = stack.size();
        qsizetype p = start;
        if (node.id == Id::Td) {   // not th: the parser does not do it for th
            // Only an open row counts, not an open table: a td straight inside a table gets a
            // second table and a row, and so a factor of 4.
            if (Find(Id::Tr) == 0) {
                Push(Named(QStringLiteral("table")));
                Push(Named(QStringLiteral("tr")));
                p = stack.size();
            }
        } else if (node.id == Id::Tr && Find(Id::Table) == 0) {
            Push(Named(QStringLiteral("table")));
            p = stack.size();
        }
        if (node.id == Id::P) {
            qsizetype q = p;
            while (q > 0 && stack[q - 1].display != Display::Block)
                --q;
            // With body, p, b open, the search stops at p and the new paragraph will replace it,
            // closing b. With body, b open it stops at body, so the paragraph stays inside b.
            p = q == 0 || stack[q - 1].id != Id::P ? start : q;
        }
        // Applies only to a direct parent: an li inside a b inside an li nests.
        if (node.id == IdAt(p) && (node.id == Id::P || node.id == Id::Li))
            --p;
        // With table, tr, td, b open, a new td climbs to tr, closing b and the former cell. A th
        // with no row open climbs to the root and closes everything. The root accepts children, so
        // p never goes below 0.
        while ((p > 0 && !AllowedIn(node.id, IdAt(p))) || MayNotHaveChildren(IdAt(p)))
            --p;
        Truncate(p);
        if (!MayNotHaveChildren(node.id) && !closed)
            Push(std::move(node));
    }

    // Closes the innermost element of that name and all inside it. A closing tag that matches
    // nothing changes nothing.
    void Close(const QString& tag)
    {
        if (tag.isEmpty())
            return;
        for (qsizetype p = stack.size(); p > 0; --p)
            if (stack[p - 1].tag == tag) {
                Truncate(p - 1);
                return;
            }
    }

    QStringView txt;
    qsizetype len;
    qsizetype pos = 0;
    // Outermost first, without the root: position p in the methods above means stack[p - 1].
    QList<Element> stack;
    int tablesOpen = 0;
    Id opened = Id::Unknown;
    int word = 0;
    qint64 rules = 0;
    qint64 elements = 0;
    PageCost cost;
};

}   // namespace

PageCost MeasurePage(const QString& html)
{
    // A text this long is not scanned at all; its length stands in for the units and is what
    // WithinBounds then judges.
    if (html.size() > PageBounds::MaxChars) {
        PageCost cost;
        cost.units = html.size();
        return cost;
    }
    return Measure(html).Run();
}

// Each limit is inclusive. The scan uses this same test to stop early, so both agree on what is
// too much.
bool WithinBounds(const PageCost& cost)
{
    return cost.units <= PageBounds::MaxUnits && cost.depth <= PageBounds::MaxDepth
           && cost.tables <= PageBounds::MaxTables && cost.images <= PageBounds::MaxImages;
}

bool PageWithinBounds(const QString& html)
{
    return WithinBounds(MeasurePage(html));
}

// An absent page and one over the bounds end in the same short message, itself HTML. The name is
// escaped so that markup characters in it show as text.
QString PageOrRefusal(const std::optional<QString>& html, const QString& name)
{
    if (html && PageWithinBounds(*html))
        return *html;
    return QStringLiteral("<p>Страница %1 слишком велика или сложна, чтобы её показать.</p>").arg(name.toHtmlEscaped());
}
