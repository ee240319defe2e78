// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "nowline.h"

#include "calendar_p.h"
#include "colormix.h"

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
    if (!m_shown)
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
    if (shown && current.date() == d.model.date())
        time = current.time().msecsSinceStartOfDay();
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
    return d.view().nowLineRect(y, d.lineHeight());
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
    painter.fillRect(QRect(day.left(), *line - 1, day.width(), 2), color);
    // The time in the gutter, against the day area, in place of an hour label there.
    const QString text = d.clock.time(QTime::fromMSecsSinceStartOfDay(*m_shown));
    const int room = std::max(1, geometry.gutterWidth() - 4);
    // A time with minutes is wider than the hour labels the gutter is made for: it is drawn
    // smaller until it fits.
    QFont font = d.q->font();
    const int wanted = QFontMetrics(font).horizontalAdvance(text) + 4;
    if (wanted > room) {
        const qreal scale = qreal(room) / wanted;
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
        else
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    }
    const QFontMetrics metrics(font);
    const int width = std::min(room, metrics.horizontalAdvance(text) + 4);
    const int height = metrics.height() + 2;
    const QRect label = geometry.visual(
            QRect(geometry.gutterWidth() - width - 2, *line - height / 2, width, height));
    painter.save();
    painter.setFont(font);
    painter.fillRect(label, color);
    painter.setPen(readableOn(color, Qt::white));
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

} // namespace Zentrav
