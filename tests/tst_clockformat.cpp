// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "clockformat.h"

#include <QLocale>
#include <QString>
#include <QTest>
#include <QTime>

using namespace Zentrav;

// Checks the texts that ClockFormat makes from a locale and a choice of 12-hour or 24-hour clock:
// hour labels, single times and time ranges. The clock choice is passed in separately from the
// locale, so the tests also combine a locale with the clock it does not normally use. The static
// localeUses24HourClock, which tells a locale's own habit, is tested by itself. Expected texts are
// mostly literals, so they also depend on the locale data that Qt carries.
class tst_ClockFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labels_data();
    void labels();
    void range();
    void twelveHourClockKeepsTheLocaleSeparator();
    void localeUses24HourClock_data();
    void localeUses24HourClock();
};

void tst_ClockFormat::labels_data()
{
    QTest::addColumn<QLocale>("locale");
    // True asks for the 24-hour clock, false for the 12-hour one, whatever the locale prefers.
    QTest::addColumn<bool>("military");
    QTest::addColumn<QString>("midnight");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("noon");
    QTest::addColumn<QString>("thirteen");
    QTest::addColumn<QString>("morning"); // 09:30
    QTest::addColumn<QString>("afternoon"); // 13:05

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale ko(QLocale::Korean, QLocale::SouthKorea);
    const QLocale fi(QLocale::Finnish, QLocale::Finland);

    // On the 12-hour clock hour labels drop the minutes, and both ends of the half-day wrap to 12:
    // hour 0 is "12 AM", hour 12 is "12 PM" and hour 13 is "1 PM".
    QTest::newRow("en_US 12-hour")
            << us << false << QStringLiteral("12 AM") << QStringLiteral("1 AM")
            << QStringLiteral("12 PM") << QStringLiteral("1 PM") << QStringLiteral("9:30 AM")
            << QStringLiteral("1:05 PM");
    // A 12-hour locale asked for the 24-hour clock. The day period goes, hours are padded to two
    // digits, and hour labels keep their ":00", unlike on the 12-hour clock.
    QTest::newRow("en_US military")
            << us << true << QStringLiteral("00:00") << QStringLiteral("01:00")
            << QStringLiteral("12:00") << QStringLiteral("13:00") << QStringLiteral("09:30")
            << QStringLiteral("13:05");
    QTest::newRow("en_GB 24-hour")
            << gb << true << QStringLiteral("00:00") << QStringLiteral("01:00")
            << QStringLiteral("12:00") << QStringLiteral("13:00") << QStringLiteral("09:30")
            << QStringLiteral("13:05");
    QTest::newRow("de_DE 24-hour")
            << de << true << QStringLiteral("00:00") << QStringLiteral("01:00")
            << QStringLiteral("12:00") << QStringLiteral("13:00") << QStringLiteral("09:30")
            << QStringLiteral("13:05");
    // A 24-hour locale asked for the 12-hour clock.
    QTest::newRow("de_DE 12-hour")
            << de << false << QStringLiteral("12 AM") << QStringLiteral("1 AM")
            << QStringLiteral("12 PM") << QStringLiteral("1 PM") << QStringLiteral("9:30 AM")
            << QStringLiteral("1:05 PM");
    // The day period comes first, and the hour label keeps it there.
    QTest::newRow("ko_KR 12-hour")
            << ko << false << QStringLiteral("오전 12") << QStringLiteral("오전 1")
            << QStringLiteral("오후 12") << QStringLiteral("오후 1") << QStringLiteral("오전 9:30")
            << QStringLiteral("오후 1:05");
    // Without a day period nothing of the Korean order remains, so the texts equal those of the
    // en_US military row.
    QTest::newRow("ko_KR military")
            << ko << true << QStringLiteral("00:00") << QStringLiteral("01:00")
            << QStringLiteral("12:00") << QStringLiteral("13:00") << QStringLiteral("09:30")
            << QStringLiteral("13:05");
    // Finnish separates hours and minutes with a full stop and writes no leading zero.
    QTest::newRow("fi_FI 24-hour") << fi << true << QStringLiteral("0.00") << QStringLiteral("1.00")
                                   << QStringLiteral("12.00") << QStringLiteral("13.00")
                                   << QStringLiteral("9.30") << QStringLiteral("13.05");
}

void tst_ClockFormat::labels()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, military);
    QFETCH(QString, midnight);
    QFETCH(QString, one);
    QFETCH(QString, noon);
    QFETCH(QString, thirteen);
    QFETCH(QString, morning);
    QFETCH(QString, afternoon);

    const ClockFormat format(locale, military);
    QCOMPARE(format.isMilitary(), military);
    // Hours 0, 1, 12 and 13 are the ones around which a 12-hour conversion changes its number or
    // its day period.
    QCOMPARE(format.hourLabel(0), midnight);
    QCOMPARE(format.hourLabel(1), one);
    QCOMPARE(format.hourLabel(12), noon);
    QCOMPARE(format.hourLabel(13), thirteen);
    // 9:30 shows whether a one-digit hour gets a leading zero; 13:05 shows that the minutes keep
    // theirs while the hour may turn into 1.
    QCOMPARE(format.time(QTime(9, 30)), morning);
    QCOMPARE(format.time(QTime(13, 5)), afternoon);
    // Seconds never show, whatever the locale's short format holds.
    QCOMPARE(format.time(QTime(13, 5, 59)), afternoon);
}

void tst_ClockFormat::range()
{
    const ClockFormat us(QLocale(QLocale::English, QLocale::UnitedStates), false);
    // Unlike an hour label, a full hour in a range keeps its minutes, and the day period is
    // written at both ends even when it is the same. The ends are joined by an en dash with a
    // space on each side.
    QCOMPARE(us.range(QTime(9, 0), QTime(9, 45)), QStringLiteral("9:00 AM \u2013 9:45 AM"));
    const ClockFormat de(QLocale(QLocale::German, QLocale::Germany), true);
    QCOMPARE(de.range(QTime(11, 0), QTime(13, 0)), QStringLiteral("11:00 \u2013 13:00"));
}

// A 24-hour locale on the 12-hour clock must still write its own separator.
void tst_ClockFormat::twelveHourClockKeepsTheLocaleSeparator()
{
    const QLocale fi(QLocale::Finnish, QLocale::Finland);
    const ClockFormat format(fi, false);
    const QString morning = format.time(QTime(9, 30));
    // The full stop is the Finnish separator, and the space after the minutes shows that the day
    // period is set apart from them.
    QVERIFY2(morning.startsWith(QLatin1StringView("9.30 ")), qPrintable(morning));
    // The day period is compared with the locale's own text, ignoring case, so the test does not
    // fix how Finnish writes it.
    QVERIFY2(morning.endsWith(fi.amText(), Qt::CaseInsensitive), qPrintable(morning));
    const QString afternoon = format.time(QTime(13, 5));
    // 13:05 has to become 1.05, with no leading zero on the hour but with one on the minutes.
    QVERIFY2(afternoon.startsWith(QLatin1StringView("1.05 ")), qPrintable(afternoon));
    QVERIFY2(afternoon.endsWith(fi.pmText(), Qt::CaseInsensitive), qPrintable(afternoon));
    const QString label = format.hourLabel(13);
    // The space right after the 1 proves that the label has no minutes: "1.00 " would fail here.
    QVERIFY2(label.startsWith(QLatin1StringView("1 ")), qPrintable(label));
    QVERIFY2(label.endsWith(fi.pmText(), Qt::CaseInsensitive), qPrintable(label));
}

void tst_ClockFormat::localeUses24HourClock_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("uses24");

    // en_US and en_GB share a language but expect different answers, so the territory has to count
    // as well.
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
    QTest::newRow("ko_KR") << QLocale(QLocale::Korean, QLocale::SouthKorea) << false;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << true;
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << true;
    QTest::newRow("fi_FI") << QLocale(QLocale::Finnish, QLocale::Finland) << true;
}

void tst_ClockFormat::localeUses24HourClock()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, uses24);

    QCOMPARE(ClockFormat::localeUses24HourClock(locale), uses24);
}

// A main without a GUI application is enough, since locales, times and strings all come from Qt
// Core.
QTEST_GUILESS_MAIN(tst_ClockFormat)
#include "tst_clockformat.moc"
