// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "nowline.h"

#include "calendar_p.h"
#include "colormix.h"
#include "daypainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Zentrav {

NowLine::NowLine(CalendarPrivate &calendar)
    : d(calendar)
    , m_now([] { return QDateTime::currentDateTime(); })
{ }

void NowLine::init()
{
    QObject::connect(&m_timer, &QTimer::timeout, d.q, [this] { update(); });
    // A coarse timer may fire an hour early over a day; midnight must not be guessed at.
    m_midnightTimer.setSingleShot(true);
    m_midnightTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_midnightTimer, &QTimer::timeout, d.q, [this] { update(); });
}

void NowLine::setOnScreen(bool onScreen)
{
    m_onScreen = onScreen;
    update();
}

std::optional<int> NowLine::y() const
{
    // Outside the hours shown there is no line to draw.
    if (!m_shown || !d.isOnAxis(*m_shown))
        return std::nullopt;
    return d.view().nowLineY(*m_shown);
}

int NowLine::interval() const
{
    return DayView::nowLineInterval(d.hourHeight, d.q->devicePixelRatioF());
}

void NowLine::update()
{
    const bool shown = m_onScreen && d.q->isVisible();
    const QDateTime current = m_now();
    std::optional<qint32> time;
    const auto &dates = d.grid.dates();
    // In today's column, with its time in the gutter, when today is shown at all.
    if (shown && std::find(dates.begin(), dates.end(), current.date()) != dates.end())
        time = current.time().msecsSinceStartOfDay();
    m_date = current.date();
    if (time) {
        const int step = interval();
        if (m_timer.interval() != step || !m_timer.isActive())
            m_timer.start(step);
    } else {
        m_timer.stop();
    }
    if (shown) {
        const QDateTime midnight = current.date().addDays(1).startOfDay();
        // A moment past midnight, so that the day has surely changed when it fires.
        m_midnightTimer.start(int(
                std::clamp<qint64>(current.msecsTo(midnight) + 1, 1, DateTime::MSecsPerDay + 1)));
    } else {
        m_midnightTimer.stop();
    }
    if (time == m_shown)
        return;
    if (const std::optional<int> before = y())
        d.q->viewport()->update(rect(*before));
    m_shown = time;
    if (const std::optional<int> after = y())
        d.q->viewport()->update(rect(*after));
}

QRect NowLine::rect(int y) const
{
    // With the hour labels that the time's badge covers.
    return d.view().nowLineRect(y, d.lineHeight()).united(badge(y).fill);
}

void NowLine::paint(QPainter &painter, const QRect &exposed)
{
    // Where the timer last put it: a paint between two ticks draws the same line.
    const std::optional<int> line = y();
    if (!line || !rect(*line).intersects(exposed))
        return;
    const DayGeometry geometry = d.dayGeometry();
    const QColor color = QColor::fromRgb(CalendarPrivate::NowLineColor);
    const QRect day = geometry.dayArea(d.q->viewport()->height());
    if (d.model.columnDate(d.activeColumn) == m_date) {
        painter.fillRect(QRect(day.left(), *line - 1, day.width(), 2), color);
    } else {
        // Across the other days, a faint mark of the time.
        QColor faint = color;
        faint.setAlphaF(FaintOpacity);
        painter.fillRect(QRect(day.left(), *line, day.width(), 1), faint);
    }
    const Badge shown = badge(*line);
    painter.save();
    painter.setFont(d.q->font());
    painter.fillRect(shown.fill, color);
    painter.setPen(readableOn(color, Qt::white));
    painter.drawText(shown.text, Qt::AlignCenter | Qt::TextSingleLine, shown.time);
    painter.restore();
}

NowLine::Badge NowLine::badge(int y) const
{
    const DayGeometry geometry = d.dayGeometry();
    Badge badge;
    badge.time = d.clock.time(QTime::fromMSecsSinceStartOfDay(m_shown.value_or(0)));
    // In the gutter's font on either clock, as the labels it stands among. Against the day
    // area; a time wider than the gutter reaches over the start of its line.
    const QFontMetrics metrics = d.q->fontMetrics();
    const int width = metrics.horizontalAdvance(badge.time) + 4;
    const int height = metrics.height() + 2;
    const int left = std::max(0, geometry.gutterWidth() - 2 - width);
    badge.text = geometry.visual(QRect(left, y - height / 2, width, height));
    // Whole, an hour label it touches is covered: a part of one left beside it reads as noise.
    badge.fill = badge.text;
    const int lineHeight = metrics.height();
    const TimeScale &scale = geometry.scale();
    constexpr int msecsPerHour = int(DateTime::MSecsPerHour);
    const int firstHour = scale.timeAt(badge.text.top() - lineHeight - 1) / msecsPerHour;
    const int lastHour = std::min(int(d.hourLabels.size()) - 1,
                                  scale.timeAt(badge.text.bottom()) / msecsPerHour);
    for (int hour = firstHour; hour <= lastHour; ++hour) {
        if (!DayPainter::isHourLabelShown(hour, d.hourHeight, lineHeight))
            continue;
        const int textWidth = int(d.hourLabels[size_t(hour)].size().width());
        // A pixel more on each side for the glyphs' antialiased edges.
        const QRect label = DayPainter::hourLabelRect(geometry, hour, textWidth, lineHeight)
                                    .adjusted(-1, 0, 1, 0);
        if (label.intersects(badge.fill))
            badge.fill = badge.fill.united(label);
    }
    return badge;
}

} // namespace Zentrav
