// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/page_accessible.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextLayout>
#include <QUrl>

#include <utility>

namespace {

// A link of the page: its place in the document's text, its target as written and its text.
struct PageLink {
    int start = 0;
    int end = 0;
    QString href;
    QString text;
};

QList<PageLink> LinksOf(const QTextDocument* doc)
{
    QList<PageLink> links;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            const QTextCharFormat format = piece.charFormat();
            // A name (<a name=...>) is an anchor without a target: no link.
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            // A link whose text changes its look inside is several pieces.
            if (!links.isEmpty() && links.last().end == piece.position() && links.last().href == format.anchorHref()) {
                links.last().end += piece.length();
                links.last().text += piece.text();
            } else {
                links.append({piece.position(), piece.position() + piece.length(), format.anchorHref(), piece.text()});
            }
        }
    for (PageLink& link : links) {
        link.text.remove(QChar::ObjectReplacementCharacter);   // a picture inside the link
        link.text = link.text.simplified();
        if (link.text.isEmpty())
            link.text = link.href;
    }
    return links;
}

// Where the text from..to stands on screen: the union of its pieces on each line it spans.
QRect TextRect(const QTextBrowser* page, int from, int to)
{
    const QTextDocument* doc = page->document();
    QRectF box;
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF origin = doc->documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = block.position() + line.textStart();
            const int s = qMax(from, lineStart);
            const int e = qMin(to, lineStart + line.textLength());
            if (s >= e)
                continue;
            const qreal x1 = line.cursorToX(s - block.position());
            const qreal x2 = line.cursorToX(e - block.position());
            box |= QRectF(origin.x() + qMin(x1, x2), origin.y() + line.y(), qAbs(x2 - x1), line.height());
        }
    }
    // From the document's coordinates to the viewport's, less what is scrolled away.
    QRect r =
        box.toAlignedRect().translated(-page->horizontalScrollBar()->value(), -page->verticalScrollBar()->value());
    return QRect(page->viewport()->mapToGlobal(r.topLeft()), r.size());
}

// One link of the page shown, valid until the page's text changes.
class LinkAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleHyperlinkInterface {
public:
    LinkAccessible(QTextBrowser* browser, PageLink pageLink)
        : page(browser), doc(browser->document()), revision(doc->revision()), link(std::move(pageLink))
    {}

    bool isValid() const override { return page && page->document() == doc && doc->revision() == revision; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return page ? page->window()->windowHandle() : nullptr; }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (t == QAccessible::HyperlinkInterface)
            return static_cast<QAccessibleHyperlinkInterface*>(this);
        return nullptr;
    }

    QAccessibleInterface* parent() const override
    {
        return page ? QAccessible::queryAccessibleInterface(page) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return link.text;
        case QAccessible::Description:
        case QAccessible::Value: return link.href;
        default: return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? TextRect(page, link.start, link.end) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.linked = true;
        s.readOnly = true;
        s.invisible = !page->isVisible();
        s.offscreen = !page->viewport()->rect().intersects(
            QRect(page->viewport()->mapFromGlobal(rect().topLeft()), rect().size()));
        // Tab chooses a link by selecting it.
        const QTextCursor c = page->textCursor();
        s.focused = page->hasFocus() && c.selectionStart() == link.start && c.selectionEnd() == link.end;
        return s;
    }

    // QAccessibleActionInterface
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !isValid())
            return;
        // What a click on it does: the browser tells of the link clicked, and goes there
        // itself only where it opens its links (the help window follows them itself).
        const QUrl url(link.href);
        emit page->anchorClicked(url);
        if (page && page->openLinks() && isValid())
            page->setSource(url);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // QAccessibleHyperlinkInterface
    QString anchor() const override { return link.text; }
    QString anchorTarget() const override { return link.href; }
    int startIndex() const override { return link.start; }
    int endIndex() const override { return link.end; }

private:
    QPointer<QTextBrowser> page;
    const QTextDocument* doc;
    int revision;
    PageLink link;
};

class PageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageAccessible(QTextBrowser* page) : QAccessibleWidget(page, QAccessible::Document) {}
    ~PageAccessible() override
    {
        for (QAccessible::Id id : std::as_const(links) + std::as_const(retired))
            QAccessible::deleteAccessibleInterface(id);
    }

    QTextBrowser* Page() const { return static_cast<QTextBrowser*>(widget()); }
    // A picture stands in the text as the object character, which a reader without the
    // object behind it speaks as "object"; it reads as a blank, and offsets stay those of
    // the document.
    QString Plain() const
    {
        QString plain = Page()->document()->toPlainText();
        plain.replace(QChar::ObjectReplacementCharacter, QLatin1Char(' '));
        return plain;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // The children are the page's links; the scroll bars are the page's own business.
    int childCount() const override
    {
        Refresh();
        return int(links.size());
    }
    QAccessibleInterface* child(int index) const override
    {
        Refresh();
        return index >= 0 && index < links.size() ? QAccessible::accessibleInterface(links[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        Refresh();
        for (int i = 0; i < links.size(); ++i)
            if (QAccessible::accessibleInterface(links[i]) == child)
                return i;
        return -1;
    }

    // QAccessibleTextInterface: offsets are the document's positions, one for each
    // character and one for each line break between paragraphs, as in its plain text.
    void selection(int index, int* start, int* end) const override
    {
        const QTextCursor c = Page()->textCursor();
        *start = *end = 0;
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return Page()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        QTextCursor c = Page()->textCursor();
        c.clearSelection();
        Page()->setTextCursor(c);
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        QTextCursor c = CursorAt(start);
        c.setPosition(Clamped(end), QTextCursor::KeepAnchor);
        Page()->setTextCursor(c);
    }
    int cursorPosition() const override { return Page()->textCursor().position(); }
    void setCursorPosition(int position) override { Page()->setTextCursor(CursorAt(position)); }
    QString text(int start, int end) const override { return Plain().mid(start, end - start); }
    int characterCount() const override { return int(Plain().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = Page()->cursorRect(CursorAt(offset));
        return QRect(Page()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Page()->cursorForPosition(Page()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int start, int) override
    {
        Page()->setTextCursor(CursorAt(start));
        Page()->ensureCursorVisible();
    }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = offset;
        *end = qMin(offset + 1, characterCount());
        return QString();
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const int n = characterCount();
        if (offset == -1 || offset == -2)
            offset = offset == -1 ? n : cursorPosition();
        if (type == QAccessible::LineBoundary)
            return LineAt(offset, start, end);
        // At the very end the item is the one that ends there; Qt's own search for it
        // never returns.
        const bool item = type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary
                          || type == QAccessible::ParagraphBoundary;
        if (item && n > 0 && offset >= n)
            offset = n - 1;
        return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        int s = 0, e = 0;
        LineAt(offset, &s, &e);
        if (s <= 0) {
            *start = *end = -1;
            return QString();
        }
        return LineAt(s - 1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        int s = 0, e = 0;
        LineAt(offset, &s, &e);
        if (e >= characterCount()) {
            *start = *end = -1;
            return QString();
        }
        return LineAt(e, start, end);
    }

    // Raises the focus on the link chosen, or on the page once the chosen one is left.
    void TellFocus()
    {
        QAccessibleInterface* chosen = nullptr;
        for (int i = 0; i < childCount() && !chosen; ++i)
            if (child(i)->state().focused)
                chosen = child(i);
        if (!chosen && !focusOnLink)
            return;
        focusOnLink = chosen != nullptr;
        QAccessibleEvent focus(chosen ? chosen : this, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }

private:
    bool focusOnLink = false;

    // The links of the text shown, made anew when the text changes. The former ones go
    // once the event in hand is done: a press that opens another page runs inside one.
    void Refresh() const
    {
        const QTextDocument* doc = Page()->document();
        if (doc == linksDoc && doc->revision() == linksRevision)
            return;
        if (!links.isEmpty()) {
            if (retired.isEmpty())
                QMetaObject::invokeMethod(
                    Page(), [this] { Purge(); }, Qt::QueuedConnection);
            retired += links;
            links.clear();
        }
        linksDoc = doc;
        linksRevision = doc->revision();
        for (PageLink& link : LinksOf(doc))
            links.append(QAccessible::registerAccessibleInterface(new LinkAccessible(Page(), std::move(link))));
    }
    void Purge() const
    {
        for (QAccessible::Id id : std::exchange(retired, {}))
            QAccessible::deleteAccessibleInterface(id);
    }

    mutable QList<QAccessible::Id> links;
    mutable QList<QAccessible::Id> retired;
    mutable const QTextDocument* linksDoc = nullptr;
    mutable int linksRevision = -1;

    int Clamped(int offset) const { return qBound(0, offset, characterCount()); }
    QTextCursor CursorAt(int offset) const
    {
        QTextCursor c(Page()->document());
        c.setPosition(Clamped(offset));
        return c;
    }

    // The line as laid out on screen, its line break included.
    QString LineAt(int offset, int* start, int* end) const
    {
        const int n = characterCount();
        if (n == 0) {
            *start = *end = -1;
            return QString();
        }
        offset = qBound(0, offset, n);
        const QTextBlock block = Page()->document()->findBlock(qMin(offset, n));
        const QTextLayout* layout = block.layout();
        int from = block.position();
        int to = block.position() + block.length();   // the paragraph's break included
        if (layout && layout->lineCount() > 0) {
            const QTextLine line = layout->lineForTextPosition(qMin(offset - block.position(), block.length() - 1));
            if (line.isValid()) {
                from = block.position() + line.textStart();
                const bool last = line.lineNumber() == layout->lineCount() - 1;
                to = last ? block.position() + block.length() : from + line.textLength();
            }
        }
        to = qMin(to, n);
        *start = from;
        *end = to;
        return text(from, to);
    }
};

// By the page's class, which Qt asks for before its bases, and once the object is whole.
QString& PageClass()
{
    static QString name;
    return name;
}

QAccessibleInterface* PageFactory(const QString& className, QObject* object)
{
    auto* page = qobject_cast<QTextBrowser*>(object);
    if (page && !PageClass().isEmpty() && className == PageClass())
        return new PageAccessible(page);
    return nullptr;
}

}   // namespace

void ExposeAsDocument(QTextBrowser* page)
{
    static const bool installed = [] {
        QAccessible::installFactory(PageFactory);
        return true;
    }();
    Q_UNUSED(installed);
    PageClass() = QString::fromLatin1(page->metaObject()->className());
    // The arrow keys move a caret through the page, so that there is something to read.
    page->setTextInteractionFlags(page->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    // The caret moved off a chosen link gives the reader's focus back to the page.
    QObject::connect(page, &QTextEdit::cursorPositionChanged, page, [page] { TellLinkChosen(page); });
}

void TellLinkChosen(QTextBrowser* page)
{
    if (!QAccessible::isActive() || !page->hasFocus())
        return;
    if (auto* document = dynamic_cast<PageAccessible*>(QAccessible::queryAccessibleInterface(page)))
        document->TellFocus();
}
