// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Prints what ICalendarModel shows of an .ics file on the days of a sample, one line per
// occurrence in the local zone (TZ), in the plain format that occurrences.py prints for the
// reference reader:
//   2026-03-05 09:00 60 Subject      a timed occurrence starting that day, its length in minutes
//   2026-03-05 all-day Subject       a full-day occurrence covering that day
// Each day is shown on its own, in the order of the sample, as a viewer steps through them.
//   icaloccurrences <file> <first yyyy-MM-dd> <last yyyy-MM-dd> <stride>
// The sample is every day whose Julian day is a multiple of stride, every day of the first and
// last weeks, and every day of 2026, the year of the small files' cases.
#include <Zentrav/icalendarmodel.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: icaloccurrences <file> <first> <last> <stride>\n");
        return 2;
    }
    const QDate first = QDate::fromString(args[2], Qt::ISODate);
    const QDate last = QDate::fromString(args[3], Qt::ISODate);
    const qint64 stride = args[4].toLongLong();
    if (!first.isValid() || !last.isValid() || stride < 1) {
        std::fprintf(stderr, "bad range\n");
        return 2;
    }
    Zentrav::ICalendarModel model;
    if (!model.loadFile(args[1])) {
        std::printf("unreadable\n");
        return 0;
    }
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const bool sampled = day.toJulianDay() % stride == 0 || first.daysTo(day) < 7
                || day.daysTo(last) < 7 || day.year() == 2026;
        if (!sampled)
            continue;
        model.setDateRange(day, day);
        QStringList lines;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            const QString subject = index.data(Zentrav::SubjectRole).toString().simplified();
            const QString date = day.toString(Qt::ISODate);
            if (index.data(Zentrav::FullDayRole).toBool()) {
                lines.append(date + QStringLiteral(" all-day ") + subject);
                continue;
            }
            const QDateTime start = index.data(Zentrav::StartRole).toDateTime().toLocalTime();
            if (start.date() != day)
                continue;
            const qint64 minutes = start.secsTo(index.data(Zentrav::EndRole).toDateTime()) / 60;
            lines.append(date + QLatin1Char(' ') + start.toString(QStringLiteral("HH:mm "))
                         + QString::number(minutes) + QLatin1Char(' ') + subject);
        }
        std::sort(lines.begin(), lines.end());
        for (const QString &line : lines)
            std::printf("%s\n", line.toUtf8().constData());
    }
    return 0;
}
