// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "clockformat.h"

#include <QRegularExpression>
#include <QTime>

namespace Zentrav {

namespace {

// Derives two format strings from the locale's short time format when constructed, one for times
// and one for hour labels, and writes times through them. A day-period letter in the format is
// what tells a 12-hour locale from a 24-hour one. If the clock asked for is the locale's own, its
// format is kept; otherwise a new one is built around its separator. range() goes through time(),
// which remembers its texts by minute.
bool hasDayPeriod(const QString &format)
{
    return format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

// The locale's short time format without seconds (and their separator).
QString withoutSeconds(QString format)
{
    static const QRegularExpression seconds(QStringLiteral("[^hHmsaApPtz ]*s+"));
    return format.remove(seconds).trimmed();
}

QString separatorOf(const QString &format)
{
    // Captures what stands between hours and minutes: "." from "H.mm". A format that does not
    // match falls back to a colon.
    static const QRegularExpression sep(QStringLiteral("[hH]+([^hHmsaApP]+)m"));
    const auto match = sep.match(format);
    return match.hasMatch() ? match.captured(1) : QStringLiteral(":");
}

} // namespace

ClockFormat::ClockFormat(const QLocale &locale, bool military)
    : m_locale(locale)
    , m_military(military)
{
    const QString localeFormat = withoutSeconds(locale.timeFormat(QLocale::ShortFormat));
    const bool locale24 = !hasDayPeriod(localeFormat);
    if (military) {
        m_timeFormat = locale24
                ? localeFormat
                : QStringLiteral("HH") + separatorOf(localeFormat) + QStringLiteral("mm");
        m_hourFormat = m_timeFormat;
    } else {
        // A 24-hour "HH.mm" becomes "h.mm AP"; the AP also makes Qt read h as a 12-hour number.
        m_timeFormat = locale24
                ? QStringLiteral("h") + separatorOf(localeFormat) + QStringLiteral("mm AP")
                : localeFormat;
        // The hour label drops the minutes and the separator before them: "h:mm AP" -> "h AP".
        static const QRegularExpression minutes(QStringLiteral("[^hHmsaApP ]*m+"));
        m_hourFormat = QString(m_timeFormat).remove(minutes).simplified();
    }
    static const QRegularExpression finer(QStringLiteral("[sztT]"));
    m_byMinute = !m_timeFormat.contains(finer);
}

bool ClockFormat::localeUses24HourClock(const QLocale &locale)
{
    return !hasDayPeriod(locale.timeFormat(QLocale::ShortFormat));
}

QString ClockFormat::hourLabel(int hour) const
{
    return m_locale.toString(QTime(hour, 0), m_hourFormat);
}

QString ClockFormat::time(QTime time) const
{
    if (!m_byMinute || !time.isValid())
        return m_locale.toString(time, m_timeFormat);
    // 9:30 gives 570. Keys run from 0 to 1439, so the hash cannot grow past one text per minute of
    // the day.
    const int minute = time.hour() * 60 + time.minute();
    auto it = m_times.constFind(minute);
    if (it == m_times.cend())
        it = m_times.insert(minute,
                            m_locale.toString(QTime(time.hour(), time.minute()), m_timeFormat));
    return *it;
}

QString ClockFormat::range(QTime start, QTime end) const
{
    return time(start) + QStringLiteral(" \u2013 ") + time(end);
}

} // namespace Zentrav
