// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "help/chm_archive.h"
#include "help/help_content.h"

#include <QHash>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class SpokenNotice;

// Shows the pages of a compiled help file: only from that file, nothing fetched from
// anywhere else, no scripts (QTextBrowser runs none).
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using Loader = std::function<QVariant(int type, const QUrl& url)>;
    HelpBrowser(Loader loader, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    Loader loader;
};

// The help window: contents, keyword index with its filter, a word search, and the pages
// with back and forward. Pages are addressed as chm:/path; links out of the file
// (mailto:, http:, https:) go to openOutside, any other scheme is ignored.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    using Opener = std::function<bool(const QUrl&)>;
    explicit HelpWindow(Opener openOutside, QWidget* parent = nullptr);

    // Reads the file's header, contents and index and shows its start page. False, with
    // the window left empty, when the file is no readable help file or has no page to show.
    bool Load(const QString& chmPath);
    // The same from a reading already started (ChmArchive::Start), which goes on meanwhile.
    bool Load(ChmArchive&& reading);

    // The page for a sitemap's Local value or a link, relative to the file's root.
    static QUrl PageUrl(const QString& local);

    void ShowPage(const QUrl& url);
    // Runs the search tab's query and shows the pages found.
    void Search(const QString& query);

private:
    QVariant Resource(int type, const QUrl& url);
    QString PageHtml(const QString& path);
    void FollowLink(const QUrl& url);
    void FilterIndex(const QString& text);
    void OpenItem(QTreeWidgetItem* item);
    void SyncContents(const QUrl& url);
    void BuildSearchPages();

    Opener openOutside;
    ChmArchive archive;
    QByteArray codePage = "windows-1252";
    QUrl home;
    QList<SearchablePage> searchPages;
    bool searchPagesBuilt = false;
    QHash<QString, QTreeWidgetItem*> contentsByPath;

    QTabWidget* tabs = nullptr;
    QTreeWidget* contents = nullptr;
    QLineEdit* indexFilter = nullptr;
    QTreeWidget* index = nullptr;
    QLineEdit* searchText = nullptr;
    QListWidget* searchResults = nullptr;
    QLabel* searchStatus = nullptr;
    SpokenNotice* notice = nullptr;   // what a screen reader is told without a focus move
    HelpBrowser* browser = nullptr;
};
