// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "icalworkload.h"

#include <QDateTime>

namespace icalworkload {

// 10,000 events over 2026: 8,500 single timed ones (some in New York time), 500 full-day ones,
// some of them spans, and 1,000 weekly ones in Berlin time with an exception each.
QByteArray tenThousandEvents()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zentrav//Benchmark//EN\r\n";
    const QDate first(2026, 1, 1);
    auto stamp = [](QDateTime t) {
        return t.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
    };
    for (int i = 0; i < 10000; ++i) {
        text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i)
                + "@bench\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Event " + QByteArray::number(i)
                + "\r\nDESCRIPTION:Generated for the benchmark\r\n";
        const QDate day = first.addDays(i % 365);
        const QDateTime start(day, QTime(7 + i % 12, (i % 4) * 15));
        if (i < 8500) {
            const QByteArray zone = i % 5 == 0 ? ";TZID=America/New_York" : "";
            text += "DTSTART" + zone + ":" + stamp(start) + "\r\nDTEND" + zone + ":"
                    + stamp(start.addSecs(1800 + (i % 6) * 900)) + "\r\n";
        } else if (i < 9000) {
            text += "DTSTART;VALUE=DATE:" + day.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                    + "\r\nDURATION:P" + QByteArray::number(1 + i % 3) + "D\r\n";
        } else {
            text += "DTSTART;TZID=Europe/Berlin:" + stamp(start)
                    + "\r\nDURATION:PT45M\r\nRRULE:FREQ=WEEKLY\r\nEXDATE;TZID=Europe/Berlin:"
                    + stamp(start.addDays(14)) + "\r\n";
        }
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

} // namespace icalworkload
