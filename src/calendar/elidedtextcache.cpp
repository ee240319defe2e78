// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "elidedtextcache.h"

#include "appointmentpainter.h"
#include "clockformat.h"

#include <QFontMetricsF>

#include <algorithm>
#include <optional>

namespace Zentrav {

namespace {

QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

// Past this many entries a shared cache starts again: a paint needs at most the texts in view.
constexpr qsizetype MaxShared = 2048;
// Characters whose advances are kept, which covers the Latin, Greek and Cyrillic scripts.
constexpr char16_t Measured = 0x0590;
constexpr QChar Ellipsis(0x2026);

} // namespace

QString ElidedTextCache::title(const QString &subject, const QString &location)
{
    return location.isEmpty() ? subject : subject + QStringLiteral(", ") + location;
}

ElidedTextCache::Face::Face(const QFont &f)
    : font(f)
    , metrics(f)
    , advances(Measured, -1.0f)
    , spaced(f.letterSpacing() != 0 || f.wordSpacing() != 0)
{ }

ElidedTextCache::ElidedTextCache(const QFont &font)
    : m_normal(font)
    , m_bold(boldOf(font))
{
    reset(font);
}

void ElidedTextCache::reset(const QFont &font)
{
    m_normal = Face(font);
    m_bold = Face(boldOf(font));
    // Kept: painting asks for them once per block, and each font look-up takes a lock.
    m_lineHeight = m_normal.metrics.height();
    m_averageCharWidth = m_normal.metrics.averageCharWidth();
    m_cache.clear();
    m_lines.clear();
    m_prepared.clear();
}

ElidedTextCache::Reach ElidedTextCache::reach(Face &face, const QString &text, int width) const
{
    Reach result { text.size(), 0, !face.spaced };
    if (face.spaced)
        return result;
    // A margin for kerning and ligatures, which make a text narrower than its characters.
    const float limit = float(width) + 12.0f;
    const QFontMetricsF *metrics = nullptr;
    std::optional<QFontMetricsF> made;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= Measured) {
            result.measured = false;
            continue; // counted as nothing: the bound only gets longer
        }
        float &advance = face.advances[c.unicode()];
        if (advance < 0) {
            // Marks, controls and format characters may take no room once shaped.
            const QChar::Category category = c.category();
            const bool spacing = c.isPrint() && category != QChar::Mark_NonSpacing
                    && category != QChar::Mark_SpacingCombining
                    && category != QChar::Mark_Enclosing;
            if (spacing && !metrics)
                metrics = &made.emplace(face.font);
            advance = spacing ? float(std::max<qreal>(0, metrics->horizontalAdvance(c))) : 0.0f;
        }
        if (advance == 0)
            result.measured = false;
        result.width += advance;
        if (result.width > limit) {
            result.chars = i + 1;
            return result;
        }
    }
    return result;
}

QString ElidedTextCache::elidedLine(const QString &text, int width, bool bold) const
{
    Face &face = bold ? m_bold : m_normal;
    // Eliding keeps the bidirectional marks of what it cuts off, at the end: past the part of
    // the text handed to it, they are all that matters.
    const auto kept = [](QStringView part) {
        QString marks;
        for (const QChar c : part) {
            const char16_t u = c.unicode();
            if (u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e)
                || (u >= 0x2066 && u <= 0x2069))
                marks += c;
        }
        return marks;
    };
    const QString input = AppointmentPainter::elisionInput(text, width);
    // As much of the text as elisionInput keeps: all of it, or one more character than the
    // width has pixels.
    const qsizetype handed = std::min(text.size(), qsizetype(std::max(0, width)) + 1);
    LineKey key { input, kept(QStringView(text).mid(handed)), width, bold };
    if (const auto it = m_lines.constFind(key); it != m_lines.cend())
        return *it;
    QString result;
    bool done = false;
    const Reach reached = reach(face, input, width);
    // A text that looks as if it fits is laid out for drawing straight away, which measures it
    // too: where it fits, eliding would give it whole, and it is shaped once instead of twice.
    // Spaces at its ends are measured differently by the two.
    if (handed == text.size() && reached.chars == text.size() && reached.measured
        && reached.width <= float(width) && !text.isEmpty() && !text.front().isSpace()
        && !text.back().isSpace()) {
        done = prepared(text, bold).size().width() <= width;
        if (done)
            result = text;
    }
    // Shaping costs with the characters shaped: most of a long subject in a narrow block need
    // not be. Two characters of slack keep the cut clear of the last one shown.
    const qsizetype cut = reached.chars + 2;
    if (!done && cut < handed) {
        result = face.metrics.elidedText(text.left(cut) + Ellipsis, Qt::ElideRight, width);
        // Cut before the end of the shortened text, so at the same place as the whole.
        done = result.size() < cut;
        if (done && !result.isEmpty())
            result += kept(QStringView(text).mid(cut, handed - cut));
    }
    if (!done)
        result = face.metrics.elidedText(input, Qt::ElideRight, width);
    if (!result.isEmpty())
        result += key.marks;
    if (m_lines.size() >= MaxShared)
        m_lines.clear();
    m_lines.insert(std::move(key), result);
    return result;
}

QStaticText ElidedTextCache::prepared(const QString &text, bool bold) const
{
    TextKey key { text, bold };
    if (const auto it = m_prepared.constFind(key); it != m_prepared.cend())
        return *it;
    QStaticText result(text);
    result.setTextFormat(Qt::PlainText);
    result.prepare(QTransform::fromScale(m_ratio, m_ratio), bold ? m_bold.font : m_normal.font);
    if (m_prepared.size() >= MaxShared)
        m_prepared.clear();
    m_prepared.insert(std::move(key), result);
    return result;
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
        texts.subject = elidedLine(title(appointment), width, true);
        texts.time = elidedLine(range, width, false);
    } else {
        texts.subject = elidedLine(title(appointment) + QStringLiteral("  ") + range, width, true);
    }
    texts.subjectText = prepared(texts.subject, true);
    if (!texts.time.isEmpty())
        texts.timeText = prepared(texts.time, false);
    return texts;
}

} // namespace Zentrav
