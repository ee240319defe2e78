// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "workload.h"

#include <Zentrav/calendar.h>

#include <QTime>

#include <algorithm>
#include <array>

using namespace Zentrav;

namespace workload {

// Produces the appointment texts and feeds them, with their times, into a Calendar. Items with a
// subject index share a fixed set of subjects and one note; the others get texts drawn from a
// generator seeded by their position, so a position yields the same text in every run. Those texts
// can be made beforehand or during the additions, with equal results. The calendar is to be set up
// before anything is added.
const QString &subject(int index)
{
    static const std::array<QString, 5> subjects = {
        QStringLiteral("Meeting 1"), QStringLiteral("Meeting 2"), QStringLiteral("Meeting 3"),
        QStringLiteral("Meeting 4"), QStringLiteral("Meeting 5"),
    };
    return subjects[size_t(index)];
}

const QString &note()
{
    static const QString text = QStringLiteral("Note:\r\nRemember to bring cigars and whiskey");
    return text;
}

namespace {

// Words are picked by index, so reordering or resizing this table changes the generated texts and
// the bytes they take.
constexpr std::array<const char *, 16> words = {
    "budget", "review", "design", "weekly", "client", "launch", "hiring",  "travel",
    "audit",  "lunch",  "retro",  "sprint", "vendor", "board",  "support", "planning",
};
constexpr std::array<const char *, 8> names = {
    "Ada", "Boris", "Chen", "Dana", "Emeka", "Farah", "Goran", "Hana",
};

// Words drawn until the text has at least length characters.
QString appendWords(Mulberry32 &random, QString text, qsizetype length)
{
    while (text.size() < length) {
        text += QLatin1StringView(words[random.below(std::uint32_t(words.size()))]);
        text += u' ';
    }
    // Drops the space after the last word. The loop must have run at least once, or this would cut
    // into the caller's text: callers ask for at least 11 characters and start with 7, or with a
    // number of up to nine digits and a space.
    text.chop(1);
    // As tight as a text read from a file, so that its bytes are not the builder's slack.
    text.squeeze();
    return text;
}

} // namespace

QString distinctSubject(qsizetype i)
{
    // Odd seeds for subjects, even ones for notes: appointment 0 uses 1 and 2, appointment 1 uses
    // 3 and 4, so no two texts share a sequence.
    Mulberry32 random(std::uint32_t(2 * i + 1));
    const qsizetype length = 20 + random.below(41);
    QString text = QString::number(i) + u' ';
    text = appendWords(random, text, length - 9);
    text += QStringLiteral(" with ");
    text += QLatin1StringView(names[random.below(std::uint32_t(names.size()))]);
    // Appending the name may have grown the buffer again after appendWords() squeezed it.
    text.squeeze();
    return text;
}

QString distinctNote(qsizetype i)
{
    Mulberry32 random(std::uint32_t(2 * i + 2));
    const qsizetype length = 20 + random.below(41);
    return appendWords(random, QStringLiteral("Note:\r\n"), length);
}

Texts texts(Pattern pattern, qsizetype n)
{
    Texts result;
    if (pattern != Pattern::Distinct)
        return result;
    result.subjects.reserve(size_t(n));
    result.notes.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        result.subjects.push_back(distinctSubject(i));
        result.notes.push_back(distinctNote(i));
    }
    return result;
}

DateTime timeOf(const Calendar &calendar, qint64 msecs)
{
    if (msecs >= 0 && msecs < DateTime::MSecsPerDay)
        return DateTime::fromMSecsOfDay(msecs);
    // Exactly 24:00 already lands here and becomes 00:00 of the next day; 25:00, 90,000,000 ms,
    // gives one day and 01:00.
    const qint64 days = msecs / DateTime::MSecsPerDay;
    return DateTime::fromDateAndTime(
            calendar.date().addDays(days),
            QTime::fromMSecsSinceStartOfDay(int(msecs - days * DateTime::MSecsPerDay)));
}

void setUp(Calendar &calendar)
{
    calendar.setHourHeight(HourHeight);
    calendar.resize(ViewWidth, ViewHeight);
    calendar.ScrollToTime(DateTime::fromMSecsOfDay(ScrollTo));
}

void add(Calendar &calendar, const std::vector<Item> &list, const Texts *own)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const Item &item = list[i];
        const DateTime start = timeOf(calendar, item.start);
        const DateTime end = timeOf(calendar, item.end);
        // A negative subject marks an item with texts of its own. They are matched by position in
        // the list, so own must start at the same appointment and hold as many notes as subjects.
        if (item.subject >= 0)
            calendar.AddAppointment(start, end, subject(item.subject), note());
        else if (own && i < own->subjects.size())
            calendar.AddAppointment(start, end, own->subjects[i], own->notes[i]);
        else
            calendar.AddAppointment(start, end, distinctSubject(qsizetype(i)),
                                    distinctNote(qsizetype(i)));
    }
}

void addFive(Calendar &calendar)
{
    // The row number also picks the subject, so the table may not have more rows than there are
    // shared subjects.
    for (size_t i = 0; i < sampleMeetings.size(); ++i)
        calendar.AddAppointment(DateTime::fromMSecsOfDay(sampleMeetings[i][0] * Minute),
                                DateTime::fromMSecsOfDay(sampleMeetings[i][1] * Minute),
                                subject(int(i)), note());
}

} // namespace workload
