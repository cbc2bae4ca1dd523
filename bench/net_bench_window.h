#pragma once

// The received chat box as the window holds it, for the benchmarks: a QPlainTextEdit (which
// takes CR LF as one line break), everything else from the test fake.

#include "tests/net/fake_net_window.h"

#include <QPlainTextEdit>
#include <QTextCursor>

class BenchChatWindow : public FakeNetWindow {
public:
    QPlainTextEdit Adver;

    BenchChatWindow()
    {
        Adver.setReadOnly(true);
        Adver.resize(300, 120);
        Adver.show();
    }
    void SetTextMessageFromAdverText(const QString& text) override { Adver.setPlainText(text); }
    void SetTextMessageFromAdverCaret(int) override { Adver.moveCursor(QTextCursor::End); }
    // Sends go out without the fake's record, which would grow with every chat change.
    void SocketSend(const QString& text) override
    {
        if (Socket)
            Socket->SendData(text);
    }
};

// A chat text of the longest length, Cyrillic lines with CR LF between them.
inline QString LongChat(QChar last)
{
    QString line = u"Съешь же ещё этих мягких французских булок, да выпей чаю. 0123"_qs;
    QString text;
    while (text.size() + line.size() + 2 < 65500)
        text += line + u"\r\n"_qs;
    text += QString(65499 - text.size(), u'ж');
    text += last;
    return text;
}
