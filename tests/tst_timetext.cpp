// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "timetext.h"
#include <Zentrav/failure.h>

#include <QString>
#include <QTest>

using namespace Zentrav;

// Checks the conversion of a clock text to a DateTime that holds it as a fraction of a day, so
// 9:00 becomes 0.375. The valid rows have one or two hour digits up to 23, a colon or a full stop,
// and two minute digits up to 59. Their results are compared as a fraction and as milliseconds.
// Each invalid row departs from that form in some way and must end in a ConversionFailure.
class tst_TimeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valid_data();
    void valid();
    void nineOClockIsExactlyThreeEighths();
    void invalid_data();
    void invalid();
};

void tst_TimeText::valid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");

    // The texts of the sample appointments, with both separators.
    QTest::newRow("9:00") << QStringLiteral("9:00") << 9 << 0;
    QTest::newRow("9:45") << QStringLiteral("9:45") << 9 << 45;
    QTest::newRow("9:30") << QStringLiteral("9:30") << 9 << 30;
    QTest::newRow("11.00") << QStringLiteral("11.00") << 11 << 0;
    QTest::newRow("12.30") << QStringLiteral("12.30") << 12 << 30;
    QTest::newRow("14.00") << QStringLiteral("14.00") << 14 << 0;
    QTest::newRow("10:00") << QStringLiteral("10:00") << 10 << 0;
    QTest::newRow("12:45") << QStringLiteral("12:45") << 12 << 45;
    QTest::newRow("11:00") << QStringLiteral("11:00") << 11 << 0;
    QTest::newRow("13.00") << QStringLiteral("13.00") << 13 << 0;
    QTest::newRow("10.00") << QStringLiteral("10.00") << 10 << 0;
    // The edges of the day and the leading zero.
    QTest::newRow("midnight") << QStringLiteral("0:00") << 0 << 0;
    QTest::newRow("midnight, two digits") << QStringLiteral("00.00") << 0 << 0;
    QTest::newRow("leading zero") << QStringLiteral("09:05") << 9 << 5;
    // The largest time accepted: 23 * 60 + 59 = 1439 of the day's 1440 minutes.
    QTest::newRow("last minute") << QStringLiteral("23:59") << 23 << 59;
    QTest::newRow("last minute, full stop") << QStringLiteral("23.59") << 23 << 59;
}

void tst_TimeText::valid()
{
    QFETCH(QString, text);
    QFETCH(int, hours);
    QFETCH(int, minutes);

    const DateTime value = timeTextToDateTime(text);
    // Bit for bit the value a direct division gives, not merely close to it.
    const double expected = double(hours * 60 + minutes) / 1440.0;
    // Compared with == because QCOMPARE lets nearly equal doubles pass. The message prints 17
    // significant digits, enough to tell any two different doubles apart.
    QVERIFY2(value.days() == expected,
             qPrintable(QStringLiteral("%1 instead of %2")
                                .arg(value.days(), 0, 'g', 17)
                                .arg(expected, 0, 'g', 17)));
    QVERIFY(value.isTimeOnly());
    // 9:05 is 545 minutes, or 32,700,000 ms. 545 / 1440 has no exact binary form, so this also
    // checks that turning the fraction back loses no millisecond.
    QCOMPARE(value.msecsOfDay(), qint64(hours * 60 + minutes) * 60'000);
}

void tst_TimeText::nineOClockIsExactlyThreeEighths()
{
    // 540 / 1440 is 3/8, which a double holds exactly, so comparing with the literal is sound.
    QVERIFY(timeTextToDateTime(u"9:00").days() == 0.375);
    QVERIFY(timeTextToDateTime(u"09.00").days() == 0.375);
}

void tst_TimeText::invalid_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("letters") << QStringLiteral("abc");
    // 24:00 is refused even as a name for the end of the day; hours stop at 23.
    QTest::newRow("24:00") << QStringLiteral("24:00");
    QTest::newRow("24.00") << QStringLiteral("24.00");
    QTest::newRow("one minute digit") << QStringLiteral("9:5");
    QTest::newRow("minutes past 59") << QStringLiteral("9:60");
    QTest::newRow("three minute digits") << QStringLiteral("9:000");
    // Spaces around the time are not trimmed, neither here nor in the next row.
    QTest::newRow("leading space") << QStringLiteral(" 9:00");
    QTest::newRow("trailing space") << QStringLiteral("9:00 ");
    QTest::newRow("comma") << QStringLiteral("9,00");
    QTest::newRow("three hour digits") << QStringLiteral("123:00");
    QTest::newRow("negative") << QStringLiteral("-1:00");
    // Unicode counts this character and those of the next row as decimal digits, so a check with
    // QChar::isDigit would let them through. Only the ASCII digits may pass.
    QTest::newRow("full-width digit") << QStringLiteral("\uFF19:00");
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0669:\u0660\u0660");
    QTest::newRow("hours only") << QStringLiteral("9");
    QTest::newRow("no hours") << QStringLiteral(":00");
    QTest::newRow("no minutes") << QStringLiteral("09:");
    // As long as a valid "9:00", with a second separator where a minute digit belongs, so checking
    // the length and the first separator is not enough.
    QTest::newRow("two separators") << QStringLiteral("9::0");
    QTest::newRow("letter among the minutes") << QStringLiteral("9:0a");
    QTest::newRow("letter in the hours") << QStringLiteral("a9:00");
    QTest::newRow("seconds") << QStringLiteral("9:00:00");
    QTest::newRow("plus sign") << QStringLiteral("+9:00");
    QTest::newRow("trailing newline") << QStringLiteral("9:00\n");
}

void tst_TimeText::invalid()
{
    QFETCH(QString, text);

    // Passes only if this type, or one derived from it, is thrown. A normal return or another
    // exception fails the row.
    QVERIFY_THROWS_EXCEPTION(ConversionFailure, timeTextToDateTime(text));
}

QTEST_GUILESS_MAIN(tst_TimeText)
#include "tst_timetext.moc"
