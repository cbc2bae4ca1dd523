// SPDX-License-Identifier: GPL-3.0-or-later
// The settings text on its own: the proper-case name and the Windows-1251 code page.
#include "base/cp1251.h"
#include "settings/settings_format.h"

#include <QStringDecoder>
#include <QtTest>

// Checks the text functions behind the settings: word capitalisation, the Application version line
// and the Windows-1251 encoder and decoder. The first two are table-driven: Qt runs the test
// method once for each row its _data partner adds, so the column names must match in both. The
// code page tests feed bytes and characters straight in, and no state is shared between tests.
class TestSettingsFormat : public QObject {
    Q_OBJECT
private slots:
    void properCase_data();
    void properCase();
    void versionLine_data();
    void versionLine();
    void codePageMatchesIcu();
    void unmappableCharacters();
};

void TestSettingsFormat::properCase_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("proper");
    QTest::newRow("small letters") << "game"
                                   << "Game";
    QTest::newRow("capitals") << "GAME"
                              << "Game";
    QTest::newRow("mixed") << "tSiFrOlOv"
                           << "Tsifrolov";
    QTest::newRow("two words") << "my GAME"
                               << "My Game";
    // Both spaces must survive; splitting on spaces and joining the words with a single one would
    // fail here.
    QTest::newRow("double space") << "my  game"
                                  << "My  Game";
    QTest::newRow("leading space") << " game"
                                   << " Game";
    // The g, x and y after the hyphen, underscore and full stop stay small.
    QTest::newRow("other separators are no word break") << "my-game_x.y"
                                                        << "My-game_x.y";
    QTest::newRow("digit first") << "2game"
                                 << "2game";
    QTest::newRow("cyrillic") << "ЦИФРОЛОВ игра"
                              << "Цифролов Игра";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSettingsFormat::properCase()
{
    QFETCH(QString, base);
    QFETCH(QString, proper);
    QCOMPARE(ProperCase(base), proper);
}

void TestSettingsFormat::versionLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "Game"
                           << "Application=Game v1.4";
    // A file name may hold what a format string would take for a place marker.
    QTest::newRow("percent markers kept") << "Game%1 %2%3"
                                          << "Application=Game%1 %2%3 v1.4";
}

void TestSettingsFormat::versionLine()
{
    QFETCH(QString, name);
    QFETCH(QString, line);
    QCOMPARE(SettingsVersionLine(name, 1, 4), line);
}

void TestSettingsFormat::codePageMatchesIcu()
{
    QStringDecoder icu("windows-1251");
    for (int b = 0; b < 256; ++b) {
        // Values above 127 turn negative where char is signed, but the bit pattern stays the byte
        // under test.
        const char byte = char(b);
        const QString decoded = DecodeCp1251(QByteArrayView(&byte, 1));
        QCOMPARE(decoded.size(), 1);
        if (icu.isValid())
            QCOMPARE(decoded, icu(QByteArrayView(&byte, 1)));
        // Encoding back for all 256 values proves that no two bytes decode to the same character.
        QCOMPARE(EncodeCp1251(decoded), QByteArray(1, byte));
    }
    // The skip comes after the loop, so a failed round trip is still reported when the codec is
    // absent.
    if (!icu.isValid())
        QSKIP("no windows-1251 in this Qt: the table was checked for round trips only");
}

void TestSettingsFormat::unmappableCharacters()
{
    // One "?" per character, a surrogate pair or a stray half alike.
    const QString text =
        QStringLiteral("a\u00DF\u4E2D") + QString::fromUcs4(U"\U0001F600") + QChar(0xD800) + QStringLiteral("Ж\u20AC");
    // The sharp s, the Chinese character, the emoji and the lone surrogate give the four marks; Ж
    // is C6 and the euro sign 88, so encoding carries on after a bad character.
    QCOMPARE(EncodeCp1251(text), QByteArray("a????\xC6\x88"));
}

QTEST_GUILESS_MAIN(TestSettingsFormat)
#include "settings_format_test.moc"
