// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>

#include <optional>

class QPainter;

namespace Zentrav {

class CalendarPrivate;

// The calendar's now line, drawn while the shown day is today. Its timer fires each time the
// line would move by a device pixel, and runs only while the calendar is shown and the day is
// today; a second timer wakes at the next midnight, when today changes. Where it stands comes
// from the view core (DayView); this part owns the clock, the timers and the time it last put
// the line at, and paints its layer.
class NowLine
{
public:
    // How strongly the line shows across the days that are not today.
    static constexpr float FaintOpacity = 0.35f;

    explicit NowLine(CalendarPrivate &calendar);
    void init();

    // The clock the line reads; the project's tests and tools set a fixed one.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    QTimer &tickTimer() { return m_timer; }
    QTimer &midnightTimer() { return m_midnightTimer; }

    // Where it is drawn in the viewport; none while the day shown is not today.
    std::optional<int> y() const;
    // Milliseconds a device pixel stands for.
    int interval() const;
    // Between a show event and a hide event, spontaneous ones too.
    void setOnScreen(bool onScreen);
    // Moves the line to the clock's time, starts or stops the timers, and repaints where the
    // line was and is.
    void update();
    void paint(QPainter &painter, const QRect &exposed);

    // The time at a line drawn at y: where its text goes, and what its fill covers (the text,
    // and whole any hour label it touches).
    struct Badge
    {
        QString time;
        QRect text;
        QRect fill;
    };
    Badge badge(int y) const;

private:
    QRect rect(int y) const;

    CalendarPrivate &d;
    std::function<QDateTime()> m_now;
    QTimer m_timer;
    QTimer m_midnightTimer;
    std::optional<qint32> m_shown; // the time of day the line was last put at
    QDate m_date; // and the day it was on
    bool m_onScreen = false;
};

} // namespace Zentrav
