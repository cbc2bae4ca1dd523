// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_window.h"

#include "base/app_identity.h"
#include "help/page_accessible.h"
#include "help/page_bounds.h"
#include "help/spoken_notice.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStringDecoder>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Scheme = QStringLiteral("chm");
constexpr int UrlRole = Qt::UserRole;
// A picture decodes to no more than this, so that none costs the game its memory.
constexpr int MaxImageMegabytes = 32;

// The path inside the file that a chm: URL names, without its fragment.
QString PathOf(const QUrl& url)
{
    QString path = url.path();
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return path;
}

// Qt's own small picture, read from its resources. The style would look it up in the
// desktop's icon theme first, through every folder of the theme: 2-5 ms a picture at the
// first F1, and where the theme has none (a bare window manager) it ends at this picture.
// The style's, should a Qt lack it.
QIcon ToolIcon(const QWidget* w, const char* picture, QStyle::StandardPixmap which)
{
    QPixmap own(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + QLatin1String(picture));
    return QIcon(own.isNull() ? w->style()->standardPixmap(which, nullptr, w) : own);
}

bool IsPage(const QString& path)
{
    return path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// The contents mark the page shown wherever the user followed it from. Qt's tree tells a
// screen reader that its new current item took the focus even while the tree has none, and
// the reader then stops reading the page the user is in: only a focused tree says so.
class ContentsTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (hasFocus())
            QTreeWidget::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
};

// The clear button's picture comes from the desktop's icon theme, looked up through all of
// it (3-6 ms at the first F1): the box takes the button once it is shown, before anyone can
// type in it, and the window opens on another tab.
class FilterBox : public QLineEdit {
protected:
    void showEvent(QShowEvent* event) override
    {
        setClearButtonEnabled(true);
        QLineEdit::showEvent(event);
    }
};

}   // namespace

HelpBrowser::HelpBrowser(Loader pageLoader, QWidget* parent) : QTextBrowser(parent), loader(std::move(pageLoader))
{}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Never the base class: it would read local files named by a page.
    return loader(type, name);
}

bool HelpBrowser::focusNextPrevChild(bool next)
{
    const bool onLink = QTextBrowser::focusNextPrevChild(next);
    if (onLink)
        TellLinkChosen(this);
    return onLink;
}

HelpWindow::HelpWindow(Opener opener, QWidget* parent) : QWidget(parent, Qt::Window), openOutside(std::move(opener))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(AppTitle() + QStringLiteral(" — справка"));
    resize(900, 620);

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const bool rtl = isRightToLeft();
    auto* back = toolBar->addAction(ToolIcon(this, rtl ? "right-16.png" : "left-16.png", QStyle::SP_ArrowBack),
                                    QStringLiteral("Назад"));
    back->setObjectName(QStringLiteral("HelpBack"));
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    auto* forward = toolBar->addAction(ToolIcon(this, rtl ? "left-16.png" : "right-16.png", QStyle::SP_ArrowForward),
                                       QStringLiteral("Вперёд"));
    forward->setObjectName(QStringLiteral("HelpForward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    auto* start =
        toolBar->addAction(ToolIcon(this, "diropen-16.png", QStyle::SP_DirHomeIcon), QStringLiteral("Начало"));
    start->setObjectName(QStringLiteral("HelpHome"));
    start->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("HelpTabs"));

    contents = new ContentsTree;
    contents->setObjectName(QStringLiteral("HelpContents"));
    contents->setHeaderHidden(true);
    contents->setAccessibleName(QStringLiteral("Содержание"));
    tabs->addTab(contents, QStringLiteral("Содержание"));

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* indexLabel = new QLabel(QStringLiteral("Ключевое слово:"));
    indexFilter = new FilterBox;
    indexFilter->setObjectName(QStringLiteral("HelpIndexFilter"));
    indexLabel->setBuddy(indexFilter);
    index = new QTreeWidget;
    index->setObjectName(QStringLiteral("HelpIndex"));
    index->setHeaderHidden(true);
    index->setRootIsDecorated(false);
    index->setAccessibleName(QStringLiteral("Указатель"));
    indexLayout->addWidget(indexLabel);
    indexLayout->addWidget(indexFilter);
    indexLayout->addWidget(index);
    tabs->addTab(indexPage, QStringLiteral("Указатель"));

    auto* searchPage = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPage);
    auto* searchLabel = new QLabel(QStringLiteral("Искать слова:"));
    searchText = new QLineEdit;
    searchText->setObjectName(QStringLiteral("HelpSearchText"));
    searchLabel->setBuddy(searchText);
    auto* searchButton = new QPushButton(QStringLiteral("Найти"));
    searchButton->setObjectName(QStringLiteral("HelpSearchButton"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchText);
    searchRow->addWidget(searchButton);
    searchStatus = new QLabel;
    searchStatus->setObjectName(QStringLiteral("HelpSearchStatus"));
    searchStatus->setTextFormat(Qt::PlainText);
    searchResults = new QListWidget;
    searchResults->setObjectName(QStringLiteral("HelpSearchResults"));
    searchResults->setAccessibleName(QStringLiteral("Найденные страницы"));
    notice = new SpokenNotice(searchPage);
    notice->setObjectName(QStringLiteral("HelpNotice"));
    searchLayout->addWidget(searchLabel);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(searchStatus);
    searchLayout->addWidget(searchResults);
    tabs->addTab(searchPage, QStringLiteral("Поиск"));

    browser = new HelpBrowser([this](int type, const QUrl& url) { return Resource(type, url); }, nullptr);
    ExposeAsDocument(browser);   // before anything asks what the page is
    browser->setObjectName(QStringLiteral("HelpBrowser"));
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setAccessibleName(QStringLiteral("Страница справки"));

    // Ctrl+F: a word in the page shown, from its top as it is typed, the next one on Enter.
    auto* findRow = new QWidget;
    findRow->setObjectName(QStringLiteral("HelpFindRow"));
    auto* findLayout = new QHBoxLayout(findRow);
    findLayout->setContentsMargins(6, 3, 6, 3);
    auto* findLabel = new QLabel(QStringLiteral("Найти на странице:"));
    auto* findText = new QLineEdit;
    findText->setObjectName(QStringLiteral("HelpFindText"));
    findLabel->setBuddy(findText);
    auto* findStatus = new QLabel;
    findStatus->setObjectName(QStringLiteral("HelpFindStatus"));
    findStatus->setTextFormat(Qt::PlainText);
    findLayout->addWidget(findLabel);
    findLayout->addWidget(findText, 1);
    findLayout->addWidget(findStatus);
    findRow->hide();

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs);
    splitter->addWidget(browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({270, 630});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(findRow);
    layout->addWidget(splitter);

    connect(back, &QAction::triggered, browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser, &QTextBrowser::forward);
    connect(start, &QAction::triggered, this, [this] { ShowPage(home); });
    connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    connect(browser, &QTextBrowser::sourceChanged, this, &HelpWindow::SyncContents);
    connect(contents, &QTreeWidget::itemClicked, this, &HelpWindow::OpenItem);
    connect(contents, &QTreeWidget::itemActivated, this, &HelpWindow::OpenItem);
    connect(index, &QTreeWidget::itemClicked, this, &HelpWindow::OpenItem);
    connect(index, &QTreeWidget::itemActivated, this, &HelpWindow::OpenItem);
    connect(indexFilter, &QLineEdit::textChanged, this, &HelpWindow::FilterIndex);
    connect(indexFilter, &QLineEdit::returnPressed, this, [this] {
        for (int i = 0; i < index->topLevelItemCount(); ++i)
            if (!index->topLevelItem(i)->isHidden())
                return OpenItem(index->topLevelItem(i));
    });
    connect(searchText, &QLineEdit::returnPressed, this, [this] { Search(searchText->text()); });
    connect(searchButton, &QPushButton::clicked, this, [this] { Search(searchText->text()); });
    // A page found opens with the first word searched for selected in it.
    const auto openFound = [this](QListWidgetItem* item) {
        ShowPage(item->data(UrlRole).toUrl());
        const QStringList words = searchText->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        browser->moveCursor(QTextCursor::Start);
        if (!words.isEmpty())
            browser->find(words.first());
    };
    connect(searchResults, &QListWidget::itemActivated, this, openFound);
    connect(searchResults, &QListWidget::itemClicked, this, openFound);

    const auto findInPage = [this, findText, findStatus](bool next) {
        const QString wanted = findText->text();
        if (!next)
            browser->moveCursor(QTextCursor::Start);
        bool found = wanted.isEmpty() || browser->find(wanted);
        if (!found && next) {   // on from the top again
            browser->moveCursor(QTextCursor::Start);
            found = browser->find(wanted);
        }
        findStatus->setText(found ? QString() : QStringLiteral("Не найдено"));
    };
    connect(findText, &QLineEdit::textChanged, this, [findInPage] { findInPage(false); });
    connect(findText, &QLineEdit::returnPressed, this, [findInPage] { findInPage(true); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [findRow, findText] {
        findRow->show();
        findText->selectAll();
        // Once the row is shown on screen: a screen reader passes over the focus of a box
        // that it has not yet seen appear.
        QTimer::singleShot(0, findText, [findText] { findText->setFocus(Qt::ShortcutFocusReason); });
    });
    // Backspace goes back, as in a viewer, where no box takes it for itself.
    auto* backspace = new QShortcut(QKeySequence(Qt::Key_Backspace), this);
    connect(backspace, &QShortcut::activated, browser, &QTextBrowser::backward);

    // Esc closes the search in the page where it has the focus, else the help.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this, findRow] {
        if (findRow->isVisible() && findRow->isAncestorOf(QApplication::focusWidget())) {
            findRow->hide();
            browser->setFocus(Qt::ShortcutFocusReason);
            return;
        }
        close();
    });
}

QUrl HelpWindow::PageUrl(const QString& local)
{
    QString target = local.trimmed();
    // ms-its:file.chm::/page.html and mk:@MSITStore:file.chm::/page.html name a page of a
    // help file; only this file's pages are shown.
    const qsizetype inFile = target.indexOf(QLatin1String("::"));
    if (inFile >= 0)
        target = target.mid(inFile + 2);
    QUrl root;
    root.setScheme(Scheme);
    root.setPath(QStringLiteral("/"));
    QUrl url = root.resolved(QUrl(target));
    if (url.scheme() != Scheme)
        return url;
    // Paths in the file do not go above its root.
    url.setPath(QLatin1Char('/') + PathOf(url).split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/')));
    return url;
}

bool HelpWindow::Load(const QString& chmPath)
{
    ChmArchive reading;
    reading.Start(chmPath);
    return Load(std::move(reading));
}

bool HelpWindow::Load(ChmArchive&& reading)
{
    archive = std::move(reading);
    if (!archive.Finish())
        return false;
    const ChmSystemInfo system = ParseChmSystem(archive.Read(QStringLiteral("/#SYSTEM")).value_or(QByteArray()));
    if (system.lcid)
        codePage = CodePageOfLcid(system.lcid);
    QStringDecoder decoder(codePage.constData());
    const QString title = QString(decoder.decode(system.title)).trimmed();
    if (!title.isEmpty())
        setWindowTitle(title + QStringLiteral(" — справка"));

    // The sitemaps the header names, else the first of each kind in the file.
    const QStringList files = archive.Files();
    auto sitemap = [&](const QByteArray& named, QLatin1StringView suffix) -> QList<SitemapEntry> {
        QString path = named.isEmpty() ? QString() : PathOf(PageUrl(QString::fromUtf8(named)));
        if (path.isEmpty() || !archive.Read(path))
            for (const QString& f : files)
                if (f.endsWith(suffix, Qt::CaseInsensitive)) {
                    path = f;
                    break;
                }
        if (path.isEmpty())
            return {};
        return ParseSitemap(DecodeHelpText(archive.Read(path).value_or(QByteArray()), codePage));
    };

    // A tree from entries in document order: each hangs under the last one a level up.
    auto fill = [](QTreeWidget* tree, const QList<SitemapEntry>& entries, auto&& made) {
        QList<QTreeWidgetItem*> parents;
        for (const SitemapEntry& e : entries) {
            const int depth = std::min(e.depth, int(parents.size()));
            parents.resize(depth);
            auto* item = parents.isEmpty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.last());
            item->setText(0, e.name);
            if (!e.locals.isEmpty())
                item->setData(0, UrlRole, PageUrl(e.locals.first()));
            made(item, e);
            parents.append(item);
        }
    };
    fill(contents, sitemap(system.contentsFile, QLatin1String(".hhc")),
         [this](QTreeWidgetItem* item, const SitemapEntry&) {
             const QUrl url = item->data(0, UrlRole).toUrl();
             if (url.isValid() && !contentsByPath.contains(PathOf(url)))
                 contentsByPath.insert(PathOf(url), item);
         });
    // Only entries that hold others open: Qt keeps a leaf it was told to expand as
    // expanded, and a screen reader says so of every page.
    bool nested = false;
    for (int i = 0; i < contents->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* top = contents->topLevelItem(i); top->childCount() > 0) {
            top->setExpanded(true);
            nested = true;
        }
    contents->setRootIsDecorated(nested);
    QHash<QString, QString> titles;   // each page read once, however many keywords name it
    fill(index, sitemap(system.indexFile, QLatin1String(".hhk")), [&](QTreeWidgetItem* item, const SitemapEntry& e) {
        // A keyword of several pages lists them under it, by their titles.
        if (e.locals.size() < 2)
            return;
        for (const QString& local : e.locals) {
            const QUrl url = PageUrl(local);
            auto known = titles.find(PathOf(url));
            if (known == titles.end())
                known = titles.insert(PathOf(url), PageTitle(PageHtml(PathOf(url))));
            const QString& pageTitle = *known;
            auto* page = new QTreeWidgetItem(item);
            page->setText(0, pageTitle.isEmpty() ? local : pageTitle);
            page->setData(0, UrlRole, url);
        }
        index->setRootIsDecorated(true);
    });

    // The start page: the header's, else the contents' first, else the first page.
    QStringList candidates;
    if (!system.defaultTopic.isEmpty())
        candidates << QString::fromUtf8(system.defaultTopic);
    for (QTreeWidgetItemIterator it(contents); *it; ++it)
        if ((*it)->data(0, UrlRole).isValid()) {
            candidates << (*it)->data(0, UrlRole).toUrl().toString();
            break;
        }
    for (const QString& f : files)
        if (IsPage(f)) {
            candidates << f;
            break;
        }
    for (const QString& c : candidates) {
        const QUrl url = PageUrl(c);
        if (url.scheme() == Scheme && archive.Read(PathOf(url))) {
            home = url;
            ShowPage(home);
            return true;
        }
    }
    return false;
}

QString HelpWindow::PageHtml(const QString& path)
{
    const std::optional<QByteArray> bytes = archive.Read(path);
    return bytes ? DecodeHelpText(*bytes, codePage) : QString();
}

QVariant HelpWindow::Resource(int type, const QUrl& url)
{
    // Names in a page are relative to that page.
    QUrl target = url;
    if (url.isRelative())
        target = browser->source().isValid() ? browser->source().resolved(url) : PageUrl(url.toString());
    else if (url.scheme() != Scheme)
        target = PageUrl(url.toString());
    // A refusal is an empty value, never a null one: on a null one QTextDocument goes on
    // to read a local file of that name itself.
    const std::optional<QByteArray> bytes =
        target.scheme() == Scheme ? archive.Read(PathOf(target)) : std::nullopt;   // nothing from outside the file
    switch (type) {
    case QTextDocument::HtmlResource: {
        if (!bytes)
            return QStringLiteral("<p>Страница %1 не найдена в файле справки.</p>")
                .arg(PathOf(target).mid(1).toHtmlEscaped());
        // A page the text engine would take too long over, or die of, is not shown. Four
        // bytes at most to a character in any encoding a page may have.
        std::optional<QString> page;
        if (bytes->size() <= 4 * PageBounds::MaxChars)
            page = DecodeHelpText(*bytes, codePage);
        return PageOrRefusal(page, PathOf(target).mid(1));
    }
    case QTextDocument::StyleSheetResource: {
        // Each rule is matched against every element of the page.
        const QString sheet = bytes ? DecodeHelpText(*bytes, codePage) : QString();
        return sheet.isEmpty() || sheet.count(QLatin1Char('{')) > PageBounds::MaxSheetRules ? QStringLiteral(" ")
                                                                                            : sheet;
    }
    case QTextDocument::ImageResource: {
        QImage image;
        if (bytes) {
            QBuffer buffer;
            buffer.setData(*bytes);
            QImageReader reader(&buffer);
            reader.setAllocationLimit(MaxImageMegabytes);
            image = reader.read();
        }
        // A null image counts as none: Qt's image handler would then load the name itself.
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        return image;
    }
    default: return QByteArray(" ");
    }
}

void HelpWindow::ShowPage(const QUrl& url)
{
    if (url.scheme() == Scheme)
        browser->setSource(url, QTextDocument::HtmlResource);
}

void HelpWindow::FollowLink(const QUrl& link)
{
    const QUrl url = link.isRelative() ? browser->source().resolved(link) : link;
    const QString scheme = url.scheme().toLower();
    if (scheme == Scheme || scheme == QLatin1String("ms-its") || scheme == QLatin1String("mk"))
        ShowPage(scheme == Scheme ? url : PageUrl(url.toString()));
    else if (scheme == QLatin1String("mailto") || scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        openOutside(url);
}

void HelpWindow::OpenItem(QTreeWidgetItem* item)
{
    if (item && item->data(0, UrlRole).isValid())
        ShowPage(item->data(0, UrlRole).toUrl());
}

void HelpWindow::SyncContents(const QUrl& url)
{
    QTreeWidgetItem* item = contentsByPath.value(PathOf(url));
    if (item && contents->currentItem() != item) {
        const QSignalBlocker quiet(contents);
        contents->setCurrentItem(item);
    }
}

void HelpWindow::FilterIndex(const QString& text)
{
    const QString wanted = FoldForSearch(text.trimmed());
    for (int i = 0; i < index->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = index->topLevelItem(i);
        item->setHidden(!FoldForSearch(item->text(0)).contains(wanted));
    }
}

void HelpWindow::BuildSearchPages()
{
    searchPagesBuilt = true;
    // The search holds the pages' texts; a file whose pages unpack to more than this is
    // searched only as far.
    constexpr qsizetype MaxSearchText = 64 * 1024 * 1024;
    qsizetype held = 0;
    for (const QString& path : archive.Files()) {
        if (!IsPage(path) || held > MaxSearchText)
            continue;
        const QString html = PageHtml(path);
        SearchablePage page;
        page.path = path;
        page.title = PageTitle(html);
        if (page.title.isEmpty())
            page.title = path.mid(1);
        page.folded = FoldForSearch(page.title + QLatin1Char(' ') + PageText(html));
        held += page.folded.size();
        searchPages.append(page);
    }
}

void HelpWindow::Search(const QString& query)
{
    tabs->setCurrentIndex(2);
    if (searchText->text() != query)
        searchText->setText(query);
    if (!searchPagesBuilt)
        BuildSearchPages();
    searchResults->clear();
    const QList<int> found = SearchPages(searchPages, query);
    for (int p : found) {
        auto* item = new QListWidgetItem(searchPages[p].title, searchResults);
        item->setData(UrlRole, PageUrl(searchPages[p].path));
    }
    searchStatus->setText(found.isEmpty() ? QStringLiteral("Ничего не найдено")
                                          : QStringLiteral("Найдено страниц: %1").arg(found.size()));
    // The focus stays in the search box, where nothing else would say how it went.
    notice->Say(searchStatus->text());
}
