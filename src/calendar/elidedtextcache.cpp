// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "elidedtextcache.h"

#include "appointmentpainter.h"
#include "clockformat.h"

namespace Zentrav {

namespace {

QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

ElidedTextCache::ElidedTextCache(const QFont &font)
    : m_normalFont(font)
    , m_boldFont(boldOf(font))
    , m_normal(font)
    , m_bold(boldOf(font))
{
    reset(font);
}

void ElidedTextCache::reset(const QFont &font)
{
    m_normalFont = font;
    m_boldFont = boldOf(font);
    m_normal = QFontMetrics(m_normalFont);
    m_bold = QFontMetrics(m_boldFont);
    // Kept: painting asks for them once per block, and each font look-up takes a lock.
    m_lineHeight = m_normal.height();
    m_averageCharWidth = m_normal.averageCharWidth();
    m_cache.clear();
}

ElidedTextCache::Texts ElidedTextCache::texts(const Appointment &appointment, QSize blockSize,
                                              const ClockFormat &clock)
{
    const QRect block(QPoint(0, 0), blockSize);
    const int width = AppointmentPainter::textArea(block).width();
    const int lines = AppointmentPainter::lineCount(block, m_lineHeight);
    if (lines == 0 || width < m_averageCharWidth)
        return Texts();
    Cached &cached = m_cache[appointment.id()];
    if (cached.size == blockSize)
        return cached.texts;
    cached.size = blockSize;
    cached.texts = elide(appointment, blockSize, clock);
    return cached.texts;
}

ElidedTextCache::Texts ElidedTextCache::elide(const Appointment &appointment, QSize blockSize,
                                              const ClockFormat &clock) const
{
    const QRect block(QPoint(0, 0), blockSize);
    const int width = AppointmentPainter::textArea(block).width();
    const int lines = AppointmentPainter::lineCount(block, m_lineHeight);
    Texts texts;
    if (lines == 0 || width < m_averageCharWidth)
        return texts;
    const QString range = clock.range(appointment.start().time(), appointment.end().time());
    if (lines == 2) {
        texts.subject = m_bold.elidedText(appointment.Subject(), Qt::ElideRight, width);
        texts.time = m_normal.elidedText(range, Qt::ElideRight, width);
    } else {
        texts.subject = m_bold.elidedText(appointment.Subject() + QStringLiteral("  ") + range,
                                          Qt::ElideRight, width);
    }
    const auto prepared = [](const QString &text, const QFont &font) {
        QStaticText result(text);
        result.setTextFormat(Qt::PlainText);
        result.prepare(QTransform(), font);
        return result;
    };
    texts.subjectText = prepared(texts.subject, m_boldFont);
    if (!texts.time.isEmpty())
        texts.timeText = prepared(texts.time, m_normalFont);
    return texts;
}

} // namespace Zentrav
