// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/scoring.h"

#include <QSet>
#include <QtTest>
#include <array>

// Checks ScoreMove and RandomInt from two sides each. ScoreMove is compared first with a table of
// hand-scored pairs, then with an independent digit count over all pairs of 3-digit strings.
// RandomInt is checked for exactly which values a range can yield, then for how evenly digits come
// out. Qt Test runs a _data slot first and then calls the slot of the same name once per row.
class ScoringTest : public QObject {
    Q_OBJECT
private slots:
    void scoreTable_data();
    void scoreTable();
    void scoreMatchesDigitCounts();
    void randomRanges_data();
    void randomRanges();
    void randomDigitsVaryInQuickSuccession();
};

void ScoringTest::scoreTable_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("guess");
    QTest::addColumn<int>("placed");
    QTest::addColumn<int>("misplaced");
    // Placed digits are used up before misplaced ones are counted: 112 against 211 places the
    // middle 1, then the leftover 1 and 2 match crosswise, giving 1, 2. In 12 against 211 the last
    // 1 finds no second 1 in the secret, so the score stays 0, 2.
    const struct {
        const char* secret;
        const char* guess;
        int placed;
        int misplaced;
    } rows[] =
        {
            {"123", "123", 3, 0}, {"123", "312", 0, 3}, {"123", "321", 1, 2},
            {"123", "111", 1, 0}, {"112", "211", 1, 2}, {"012", "120", 0, 3},
            {"555", "505", 2, 0}, {"041", "401", 1, 2}, {"12", "211", 0, 2},   // guess longer than the secret
            {"123", "", 0, 0},    {"", "12", 0, 0},
        };
    for (const auto& r : rows)
        QTest::addRow("%s/%s", r.secret, r.guess)
            << QString::fromLatin1(r.secret) << QString::fromLatin1(r.guess) << r.placed << r.misplaced;
}

void ScoringTest::scoreTable()
{
    QFETCH(QString, secret);
    QFETCH(QString, guess);
    QFETCH(int, placed);
    QFETCH(int, misplaced);
    // No count can be -7, so an output that ScoreMove left unwritten would fail the comparison,
    // even in rows expecting 0.
    qint16 p = -7;
    qint16 m = -7;
    ScoreMove(secret, guess, p, m);
    QCOMPARE(p, placed);
    QCOMPARE(m, misplaced);
}

// For digit strings: placed counts equal positions, placed + misplaced the
// digits in common with multiplicity. Checked on every pair of 3-digit strings.
void ScoringTest::scoreMatchesDigitCounts()
{
    // Padding keeps the leading zeros: 7 becomes 007.
    auto text = [](int v) { return QString::number(v).rightJustified(3, u'0'); };
    for (int a = 0; a < 1000; ++a) {
        const QString secret = text(a);
        std::array<int, 10> inSecret{};
        for (QChar c : secret)
            ++inSecret[c.digitValue()];
        for (int b = 0; b < 1000; ++b) {
            const QString guess = text(b);
            std::array<int, 10> inGuess{};
            int same = 0;
            for (int i = 0; i < 3; ++i) {
                ++inGuess[guess[i].digitValue()];
                same += secret[i] == guess[i];
            }
            // The smaller of the two counts per digit: 112 and 211 share two 1s and one 2, so 3,
            // which equals 1 placed + 2 misplaced.
            int common = 0;
            for (int d = 0; d < 10; ++d)
                common += std::min(inSecret[d], inGuess[d]);
            qint16 p, m;
            ScoreMove(secret, guess, p, m);
            if (p != same || p + m != common)
                QFAIL(qPrintable(QStringLiteral("%1 against %2 scored %3, %4").arg(guess, secret).arg(p).arg(m)));
        }
    }
}

void ScoringTest::randomRanges_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<QSet<int>>("expected");
    QTest::newRow("digit") << 0 << 9 << QSet<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("pool of ten") << 1 << 10 << QSet<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("pool of one") << 1 << 1 << QSet<int>{1};
    // With high below low, the low bound is expected back.
    QTest::newRow("empty pool") << 1 << 0 << QSet<int>{1};
}

void ScoringTest::randomRanges()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QSet<int>, expected);
    QSet<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(RandomInt(static_cast<qint16>(low), static_cast<qint16>(high)));
    // Equality catches both a value outside the range and one that never came up in 2000 draws.
    QCOMPARE(seen, expected);
}

// Draws in a tight loop share timer readings; they must still spread evenly.
void ScoringTest::randomDigitsVaryInQuickSuccession()
{
    std::array<int, 10> counts{};
    int repeats = 0;
    // -1 matches no digit, so the first draw is not a repeat.
    int previous = -1;
    const int draws = 10000;
    for (int i = 0; i < draws; ++i) {
        const int d = RandomInt(0, 9);
        ++counts[d];
        repeats += d == previous;
        previous = d;
    }
    // An even spread gives about 1000 of each digit and about 1000 repeats; the limits of 500 and
    // 2000 leave wide room for chance.
    for (int d = 0; d < 10; ++d)
        QVERIFY2(counts[d] > draws / 20, qPrintable(QStringLiteral("digit %1 drawn %2 times").arg(d).arg(counts[d])));
    QVERIFY2(repeats < draws / 5, qPrintable(QStringLiteral("%1 immediate repeats").arg(repeats)));
}

QTEST_APPLESS_MAIN(ScoringTest)
#include "scoring_test.moc"
