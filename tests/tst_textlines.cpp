// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "textlines.h"

#include <QTest>

using namespace Zentrav;

// Checks the splitting of texts into a limited number of lines, each limited in length. The table
// test adds its texts in order to one TextLines object, then compares the kept lines and the flag
// that tells whether lines were left out. A second test adds texts of millions of characters and
// checks that the result keeps to both limits.
class tst_TextLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsTheFirstLines_data();
    void keepsTheFirstLines();
    void boundedByWhatIsKept();
};

void tst_TextLines::keepsTheFirstLines_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("maximumLines");
    QTest::addColumn<int>("maximumLength");
    QTest::addColumn<QStringList>("expected");
    // True when lines were left out. Shortening a line does not set it, as the last row shows.
    QTest::addColumn<bool>("cut");
    QTest::newRow("one line") << QStringList { QStringLiteral("Meeting") } << 3 << 100
                              << QStringList { QStringLiteral("Meeting") } << false;
    // "\r\n" must count as one break; taken as two, it would put an empty line between a and b.
    QTest::newRow("every kind of break")
            << QStringList { QStringLiteral("a\r\nb\nc\rd") } << 5 << 100
            << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d") }
            << false;
    // Each text starts a line of its own although the one before it does not end with a break.
    QTest::newRow("texts follow one another")
            << QStringList { QStringLiteral("Subject"), QStringLiteral("9:00\nNote:\r\nbring it") }
            << 5 << 100
            << QStringList { QStringLiteral("Subject"), QStringLiteral("9:00"),
                             QStringLiteral("Note:"), QStringLiteral("bring it") }
            << false;
    QTest::newRow("empty lines stay")
            << QStringList { QStringLiteral("a\n\nb") } << 5 << 100
            << QStringList { QStringLiteral("a"), QString(), QStringLiteral("b") } << false;
    QTest::newRow("cut at the limit")
            << QStringList { QStringLiteral("1\n2\n3\n4") } << 2 << 100
            << QStringList { QStringLiteral("1"), QStringLiteral("2") } << true;
    // The first text fills both lines exactly and cuts nothing by itself. The second finds no
    // room, and that sets the flag.
    QTest::newRow("a later text past the limit")
            << QStringList { QStringLiteral("1\n2"), QStringLiteral("3") } << 2 << 100
            << QStringList { QStringLiteral("1"), QStringLiteral("2") } << true;
    QTest::newRow("long lines cut")
            << QStringList { QStringLiteral("abcdefghij\nxy") } << 5 << 4
            << QStringList { QStringLiteral("abcd"), QStringLiteral("xy") } << false;
}

void tst_TextLines::keepsTheFirstLines()
{
    QFETCH(QStringList, texts);
    QFETCH(int, maximumLines);
    QFETCH(int, maximumLength);
    QFETCH(QStringList, expected);
    QFETCH(bool, cut);
    TextLines lines(maximumLines, maximumLength);
    for (const QString &text : texts)
        lines.add(text);
    QCOMPARE(lines.lines(), expected);
    QCOMPARE(lines.isCut(), cut);
}

// Megabytes in, a screenful out.
void tst_TextLines::boundedByWhatIsKept()
{
    // 10 << 20 is 10,485,760 characters in one line. "tail" comes after them, so the rest of an
    // overlong line must be skipped up to its break, not taken as further lines.
    const QString huge = QStringLiteral("x").repeated(10 << 20) + QStringLiteral("\ntail");
    TextLines lines(12, 500);
    lines.add(huge);
    QCOMPARE(lines.lines().size(), 2);
    QCOMPARE(lines.lines().at(0).size(), 500);
    QCOMPARE(lines.lines().at(1), QStringLiteral("tail"));
    // 1 << 20 is 1,048,576 lines, of which 12 may stay.
    const QString manyLines = QStringLiteral("line\n").repeated(1 << 20);
    TextLines first(12, 500);
    first.add(manyLines);
    QCOMPARE(first.lines().size(), 12);
    QVERIFY(first.isCut());
}

// Nothing here needs a window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_TextLines)

#include "tst_textlines.moc"
