// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QSize>
#include <QStaticText>
#include <QString>

namespace Zentrav {

class ClockFormat;

// The texts of each appointment block, elided to the block's size: eliding shapes the text, so
// it is done once per appointment and size, not once per frame. Lookups return copies (cheap:
// the strings share their data), so nothing outside holds on to the cache's storage.
class ElidedTextCache
{
public:
    struct Texts
    {
        QString subject; // bold; on a one-line block, the subject and the time range together
        QString time; // empty on a one-line block
        // The same laid out for drawing, in the bold and the normal font.
        QStaticText subjectText;
        QStaticText timeText;
    };

    explicit ElidedTextCache(const QFont &font);

    // The fonts or the clock changed: every text is measured again.
    void reset(const QFont &font);
    void clear() { m_cache.clear(); }

    // A block with no room for a character gets no text.
    Texts texts(const Appointment &appointment, QSize blockSize, const ClockFormat &clock);
    // The same, measured afresh and not kept: for a block drawn only while it is dragged.
    Texts elide(const Appointment &appointment, QSize blockSize, const ClockFormat &clock) const;
    // Its times changed: its texts are measured again.
    void forget(AppointmentId id) { m_cache.remove(id); }

    int lineHeight() const { return m_lineHeight; }
    int averageCharWidth() const { return m_averageCharWidth; }

private:
    struct Cached
    {
        QSize size;
        Texts texts;
    };

    QFont m_normalFont;
    QFont m_boldFont;
    QFontMetrics m_normal;
    QFontMetrics m_bold;
    int m_lineHeight = 0;
    int m_averageCharWidth = 0;
    QHash<AppointmentId, Cached> m_cache;
};

} // namespace Zentrav
