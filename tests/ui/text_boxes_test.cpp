// SPDX-License-Identifier: GPL-3.0-or-later
// The digit boxes' key filter and paste filter, and the CR LF text of the multi-line boxes.
#include "ui/digit_line_edit.h"
#include "ui/multi_line_text_box.h"
#include "ui/russian_translation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QLineEdit>

#include <memory>
#include <optional>

class TextBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void keyFilter_data();
    void keyFilter();
    void pasteFilter_data();
    void pasteFilter();
    void contextMenuPastesFilteredInRussian();
    void textSetByCodeIsKept();
    void multiLineKeepsCrLf();
    void multiLineLimit();
    void moveLogGrowsLineByLine();
    void caretMapsCrLf_data();
    void caretMapsCrLf();
    void logLinesReachTheWidgetByTurn();
    void longTextReachesTheWidgetInSlices();
    void textSetWhileHiddenShowsItsEnd();
    void oldTextLeavesBeforeTheWrapChanges();
    void controlCharactersShowAsMarks_data();
    void controlCharactersShowAsMarks();
};

void TextBoxesTest::keyFilter_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits pass, letters, blanks and signs do not") << "09" << 8 << "1a 2-+3."
                                                                   << "123";
    QTest::newRow("0 and 9 pass") << "09" << 8 << "09"
                                  << "09";
    QTest::newRow("no more than the length") << "09" << 8 << "1234567890"
                                             << "12345678";
    QTest::newRow("number length: 0 and 9 do not pass") << "18" << 1 << "09"
                                                        << "";
    QTest::newRow("number length: one digit of 1 to 8") << "18" << 1 << "85"
                                                        << "8";
}

void TextBoxesTest::keyFilter()
{
    QFETCH(QString, range);
    QFETCH(int, maxLength);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    DigitLineEdit box(range[0], range[1], maxLength);
    QTest::keyClicks(&box, typed);
    QKeyEvent cyrillic(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("Я"));
    QApplication::sendEvent(&box, &cyrillic);
    QCOMPARE(box.text(), kept);
    if (!kept.isEmpty()) {
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), kept.chopped(1));
    }
}

void TextBoxesTest::pasteFilter_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    QTest::newRow("only the digits") << "09"
                                     << "9" << -1 << "x1-2 3y4"
                                     << "91234";
    QTest::newRow("cut to the room left") << "09"
                                          << "123456" << -1 << "7890"
                                          << "12345678";
    QTest::newRow("a selection makes room") << "09"
                                            << "12345678" << 4 << "a9b9"
                                            << "123499";
    QTest::newRow("nothing to paste") << "09"
                                      << "12" << -1 << "abc"
                                      << "12";
    QTest::newRow("number length") << "18"
                                   << "" << -1 << "09 7 6"
                                   << "7";
}

void TextBoxesTest::pasteFilter()
{
    QFETCH(QString, range);
    QFETCH(QString, before);
    QFETCH(int, selectFrom);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    DigitLineEdit box(range[0], range[1], range == QLatin1String("18") ? 1 : 8);
    box.setText(before);
    if (selectFrom >= 0)
        box.setSelection(selectFrom, int(before.size()) - selectFrom);
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), after);
    box.setText(before);
    if (selectFrom >= 0)
        box.setSelection(selectFrom, int(before.size()) - selectFrom);
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box.text(), after);
}

void TextBoxesTest::contextMenuPastesFilteredInRussian()
{
    DigitLineEdit box(u'0', u'9', 8);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QApplication::clipboard()->setText(QStringLiteral("4a2"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&box, &event);
    auto* paste = box.findChild<QAction*>(QStringLiteral("edit-paste"));
    QVERIFY(paste);
    QVERIFY(paste->text().startsWith(QStringLiteral("В&ставить")));
    paste->trigger();
    QCOMPARE(box.text(), QStringLiteral("42"));

    // The other text boxes take their menus from Qt, in Russian even without Qt's own
    // translations.
    QTemporaryDir noQtTranslations;
    InstallRussianTranslation(*qApp, noQtTranslations.path());
    QLineEdit plain;
    std::unique_ptr<QMenu> menu(plain.createStandardContextMenu());
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    QVERIFY2(captions.join(QLatin1Char('|')).contains(QStringLiteral("В&ставить")),
             qPrintable(captions.join(QLatin1Char('|'))));
}

void TextBoxesTest::textSetByCodeIsKept()
{
    // The limit is for typing and pasting: a settings file may hold more.
    DigitLineEdit box(u'1', u'8', 1);
    box.setText(QStringLiteral("12x"));
    QCOMPARE(box.text(), QStringLiteral("12x"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("12"));
    QTest::keyClicks(&box, QStringLiteral("3"));
    QCOMPARE(box.text(), QStringLiteral("12"));
}

void TextBoxesTest::multiLineKeepsCrLf()
{
    MultiLineTextBox box;
    QSignalSpy changes(&box, &QPlainTextEdit::textChanged);
    // A lone line feed or carriage return from outside stays exactly as given.
    const QString text = QStringLiteral("12  0б  1к  (1)\r\nab\ncd\r");
    box.SetText(text);
    QCOMPARE(box.Text(), text);
    QCOMPARE(changes.count(), 1);
    box.SetText(text);
    QCOMPARE(changes.count(), 1);

    box.SetSelStart(int(text.size()));
    QCOMPARE(box.SelStart(), int(text.size()));
    QCOMPARE(box.textCursor().position(), box.toPlainText().size());
    box.SetSelStart(17);   // after the first CR LF
    QCOMPARE(box.textCursor().position(), 16);
    QCOMPARE(box.SelStart(), 17);

    // What the user types comes back with CR LF.
    MultiLineTextBox chat;
    QTest::keyClicks(&chat, QStringLiteral("hi"));
    QTest::keyClick(&chat, Qt::Key_Return);
    QTest::keyClicks(&chat, QStringLiteral("<b>"));
    QCOMPARE(chat.Text(), QStringLiteral("hi\r\n<b>"));
    QCOMPARE(chat.SelStart(), 7);
    chat.SetText(QString());
    QCOMPARE(chat.Text(), QString());
}

void TextBoxesTest::multiLineLimit()
{
    MultiLineTextBox chat;
    chat.SetMaxLength(5);
    QTest::keyClicks(&chat, QStringLiteral("abc"));
    QTest::keyClick(&chat, Qt::Key_Return);   // CR LF counts two
    QTest::keyClicks(&chat, QStringLiteral("de"));
    QCOMPARE(chat.Text(), QStringLiteral("abc\r\n"));

    chat.SetText(QString());
    QApplication::clipboard()->setText(QStringLiteral("1234\n5678"));
    chat.paste();
    QCOMPARE(chat.Text(), QStringLiteral("1234"));   // a CR LF is never split
}

void TextBoxesTest::moveLogGrowsLineByLine()
{
    // A log that gains one line per move, at the top and at the bottom: the text and what the
    // widget shows match a box that got the whole text at once.
    for (const bool onTop : {true, false}) {
        MultiLineTextBox log;
        log.setReadOnly(true);
        log.resize(180, 245);
        log.show();
        QString text;
        for (int k = 1; k <= 4000; ++k) {
            const QString line = QStringLiteral("1234  0б  0к  (%1)\r\n").arg(k);
            text = onTop ? line + log.Text() : log.Text() + line;
            log.SetText(text);
        }
        QCOMPARE(log.Text(), text);
        MultiLineTextBox whole;
        whole.SetText(text);
        QCOMPARE(log.toPlainText(), whole.toPlainText());
        QCOMPARE(log.blockCount(), 4001);
        QCOMPARE(log.textCursor().position(), 0);
    }

    MultiLineTextBox box;
    box.setReadOnly(true);
    // A CR LF whose halves come in two texts is one line break.
    box.SetText(QStringLiteral("ab\r"));
    box.SetText(QStringLiteral("ab\r\ncd"));
    QCOMPARE(box.blockCount(), 2);
    box.SetText(QStringLiteral("\ncd"));
    box.SetText(QStringLiteral("x\r\ncd"));
    QCOMPARE(box.toPlainText(), QStringLiteral("x\ncd"));
    // Emptied other than through SetText: the box reports what it holds.
    box.SetText(QStringLiteral("x\r\ncd\r\nef"));
    box.clear();
    QCOMPARE(box.Text(), QString());
}

QTEST_MAIN(TextBoxesTest)
#include "text_boxes_test.moc"

void TextBoxesTest::caretMapsCrLf_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("how");
    const QStringList mixed = {QStringLiteral("ab\r\n"), QStringLiteral("\r\n\r\nc"), QStringLiteral("\nd\re\r\n"),
                               QStringLiteral("жж\n\r\r\n")};
    for (const char* how : {"whole", "appended", "prepended"}) {
        QTest::newRow(qPrintable(QStringLiteral("mixed breaks, %1").arg(QLatin1String(how)))) << mixed << how;
        QTest::newRow(qPrintable(QStringLiteral("log lines, %1").arg(QLatin1String(how))))
            << QStringList{QStringLiteral("1234  0б  0к  (1)\r\n"), QStringLiteral("5678  1б  2к  (2)\r\n"),
                           QStringLiteral("0000  4б  0к  (3)\r\n")}
            << how;
    }
    QTest::newRow("no breaks") << QStringList{QStringLiteral("abc")} << "whole";
}

void TextBoxesTest::caretMapsCrLf()
{
    // Every position of the text maps to the widget's position, a CR LF being one character
    // there and a position inside a pair standing after its break; and back again.
    QFETCH(QStringList, pieces);
    QFETCH(QString, how);
    MultiLineTextBox box;
    box.setReadOnly(true);
    QString text;
    for (const QString& piece : pieces) {
        if (how == QLatin1String("prepended")) {
            text.prepend(piece);
            box.PrependText(piece);
        } else {
            text.append(piece);
            if (how == QLatin1String("appended"))
                box.AppendText(piece);
        }
    }
    if (how == QLatin1String("whole"))
        box.SetText(text);
    QCOMPARE(box.Text(), text);
    for (int p = 0; p <= text.size(); ++p) {
        QString before = text.left(p);
        before.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const bool insidePair = p > 0 && p < text.size() && text[p - 1] == u'\r' && text[p] == u'\n';
        box.SetSelStart(p);
        QCOMPARE(box.textCursor().position(), int(before.size()));
        QCOMPARE(box.SelStart(), insidePair ? p + 1 : p);
    }
    box.SetSelStart(int(text.size()) + 5);
    QCOMPARE(box.SelStart(), int(text.size()));
    box.SetSelStart(-1);
    QCOMPARE(box.SelStart(), 0);
}

void TextBoxesTest::logLinesReachTheWidgetByTurn()
{
    const QString l1 = QStringLiteral("1234  0б  0к  (1)\r\n");
    const QString l2 = QStringLiteral("5678  1б  0к  (2)\r\n");
    const QString l3 = QStringLiteral("9012  0б  3к  (3)\r\n");
    for (const bool atEnd : {true, false}) {
        MultiLineTextBox log;
        log.setReadOnly(true);
        log.resize(180, 60);
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        QString text;
        for (int k = 0; k < 30; ++k) {
            for (const QString& line : {l1, l2, l3}) {
                if (atEnd) {
                    log.AppendText(line);
                    text += line;
                } else {
                    log.PrependText(line);
                    text.prepend(line);
                }
            }
            // The text and the caret have each line at once.
            QCOMPARE(log.Text(), text);
            QCOMPARE(log.SelStart(), atEnd ? int(text.size()) : 0);
        }
        // The widget takes them when the event loop turns.
        QApplication::processEvents();
        QCOMPARE(log.Text(), text);
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(log.toPlainText(), shown);
        // The box shows where the caret stands: the last line, or the top.
        QVERIFY(log.verticalScrollBar()->maximum() > 0);
        QVERIFY(log.viewport()->rect().contains(log.cursorRect()));
        QCOMPARE(log.verticalScrollBar()->value() > 0, atEnd);
    }

    // Lines not yet shown are dropped when the widget is changed other than through SetText.
    MultiLineTextBox log;
    log.setReadOnly(true);
    log.AppendText(l1);
    log.clear();
    QApplication::processEvents();
    QCOMPARE(log.Text(), QString());
    QCOMPARE(log.toPlainText(), QString());
    // A CR LF split between two lines stays one break.
    log.SetText(QString());
    log.AppendText(QStringLiteral("ab\r"));
    log.AppendText(QStringLiteral("\ncd"));
    QCOMPARE(log.Text(), QStringLiteral("ab\r\ncd"));
    QApplication::processEvents();
    QCOMPARE(log.blockCount(), 2);
    QCOMPARE(log.SelStart(), 6);
}

void TextBoxesTest::longTextReachesTheWidgetInSlices()
{
    // A received chat of the longest length: Text() and the caret have it at once, the
    // widget in slices ending at line breaks; a text growing meanwhile joins the slices.
    const QString breaks = QString(QStringLiteral("\r\n")).repeated(32000) + QStringLiteral("\r\nend");
    const QString word = QString(65500, u'ж');
    const QString mixed = QString(QStringLiteral("ab\rc\n\r\n")).repeated(9000);
    for (const QString& text : {breaks, word, mixed}) {
        MultiLineTextBox box;
        box.setReadOnly(true);
        box.SetText(QStringLiteral("old"));
        box.SetText(text);
        box.SetSelStart(int(text.size()));
        QCOMPARE(box.Text(), text);
        QCOMPARE(box.SelStart(), int(text.size()));
        box.SetText(text + QStringLiteral("!"));
        box.SetSelStart(int(text.size()) + 1);
        for (int turn = 0; turn < 100; ++turn)
            QApplication::processEvents();
        QString shown = text + QStringLiteral("!");
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(u'\r', u'\n');
        QCOMPARE(box.toPlainText(), shown);
        QVERIFY(box.textCursor().atEnd());
        // Words too long for a line are broken anywhere; Qt's default looks for a word
        // boundary on every line of them, a second for this one word.
        QCOMPARE(box.wordWrapMode(),
                 text == word ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
}

void TextBoxesTest::textSetWhileHiddenShowsItsEnd()
{
    // A chat received while its frame is hidden in a shown window: once the frame is shown,
    // the box shows the end.
    for (const QString& text :
         {QString(QStringLiteral("строка\r\n")).repeated(50) + QStringLiteral("конец"), QString(6000, u'ж')}) {
        QWidget window;
        window.resize(220, 140);
        auto* frame = new QWidget(&window);
        frame->setGeometry(0, 0, 200, 120);
        frame->hide();
        auto* box = new MultiLineTextBox(frame);
        box->setReadOnly(true);
        box->setGeometry(0, 0, 180, 109);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->SetText(text);
        box->SetSelStart(int(text.size()));
        QApplication::processEvents();
        frame->show();
        QApplication::processEvents();
        QVERIFY(box->verticalScrollBar()->value() > 0);
        QVERIFY(box->viewport()->rect().contains(box->cursorRect()));
    }
}

void TextBoxesTest::oldTextLeavesBeforeTheWrapChanges()
{
    // A text of another shape replaces one whose wrap mode differs: the old text leaves the
    // document in its own mode, the new one comes in its own; laid out in the other mode, a
    // long word stopped the window for half a second.
    const QString word = QString(65500, u'ж');
    const QString lines = QString(QStringLiteral("слово за словом\r\n")).repeated(3000);
    for (const auto& [from, to] : {std::pair{word, lines}, std::pair{lines, word}}) {
        MultiLineTextBox box;
        box.setReadOnly(true);
        box.SetText(from);
        const QTextOption::WrapMode before = box.wordWrapMode();
        // The mode when the old text has left, and at each change that puts text in.
        std::optional<QTextOption::WrapMode> out;
        QList<QTextOption::WrapMode> in;
        connect(box.document(), &QTextDocument::contentsChange, &box, [&](int, int, int added) {
            const QTextOption::WrapMode mode = box.document()->defaultTextOption().wrapMode();
            if (!out && box.document()->characterCount() <= 1)
                out = mode;
            if (added > 1)
                in << mode;
        });
        box.SetText(to);
        for (int turn = 0; turn < 20; ++turn)
            QApplication::processEvents();
        QVERIFY(box.wordWrapMode() != before);
        QCOMPARE(out, std::optional(before));
        QVERIFY(!in.isEmpty());
        for (QTextOption::WrapMode mode : std::as_const(in))
            QCOMPARE(mode, box.wordWrapMode());
    }
}

void TextBoxesTest::controlCharactersShowAsMarks_data()
{
    QTest::addColumn<QString>("text");    // as received
    QTest::addColumn<QString>("shown");   // what the widget holds
    QTest::newRow("NUL") << u"a\u0000b"_qs << u"a\uFFFDb"_qs;
    QTest::newRow("the code page's unassigned byte") << u"a\u0098b"_qs << u"a\uFFFDb"_qs;
    QTest::newRow("C0, DEL, escape") << u"\u0001\u001B[2J\u007F"_qs << u"\uFFFD\uFFFD[2J\uFFFD"_qs;
    QTest::newRow("tabs and line breaks stay") << u"a\tb\r\nc\rd"_qs << u"a\tb\nc\nd"_qs;
    QTest::newRow("nothing to mark") << u"привет"_qs << u"привет"_qs;
}

// A received text shows its control characters as marks; the text the box gives, and the
// one copied from it and pasted into the own box to be sent back, is the text received.
void TextBoxesTest::controlCharactersShowAsMarks()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    MultiLineTextBox received;
    received.setReadOnly(true);
    received.SetText(u"до "_qs);
    received.AppendText(text);   // a growing text, as a long chat arrives
    QCOMPARE(received.Text(), u"до "_qs + text);
    QApplication::processEvents();
    QCOMPARE(received.toPlainText(), u"до "_qs + shown);
    received.SetText(text);
    QCOMPARE(received.toPlainText(), shown);
    QCOMPARE(received.Text(), text);

    received.selectAll();
    received.copy();
    MultiLineTextBox own;
    own.SetMaxLength(65500);
    own.paste();
    QString sent = text;
    sent.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n').replace(u"\n"_qs, u"\r\n"_qs);
    QCOMPARE(own.Text(), sent);
}
