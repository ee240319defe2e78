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

#include <vector>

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

    // The first line's text: the subject, and where it takes place after it.
    static QString title(const Appointment &appointment)
    {
        return title(appointment.Subject(), appointment.location());
    }
    static QString title(const QString &subject, const QString &location);

    // The fonts or the clock changed: every text is measured again.
    void reset(const QFont &font);
    void clear() { m_cache.clear(); }

    // A block with no room for a character gets no text.
    Texts texts(const Appointment &appointment, QSize blockSize, const ClockFormat &clock);
    // The same, measured afresh and not kept: for a block drawn only while it is dragged.
    Texts elide(const Appointment &appointment, QSize blockSize, const ClockFormat &clock) const;
    // Its times changed: its texts are measured again.
    void forget(AppointmentId id) { m_cache.remove(id); }
    // The scale the texts are drawn at: laid out for another, each would be laid out again
    // when first drawn.
    void setDevicePixelRatio(qreal ratio)
    {
        if (ratio != m_ratio)
            m_prepared.clear();
        m_ratio = ratio;
    }

    // One line of text in the bold or the normal font, elided to `width` pixels: what
    // QFontMetrics::elidedText gives for the whole text, shaping only about as much of it as
    // fits.
    QString elidedLine(const QString &text, int width, bool bold) const;

    int lineHeight() const { return m_lineHeight; }
    int averageCharWidth() const { return m_averageCharWidth; }

private:
    struct Cached
    {
        QSize size;
        Texts texts;
    };

    // One of the two fonts, with what is kept about it between texts.
    struct Face
    {
        explicit Face(const QFont &f);
        QFont font;
        QFontMetrics metrics;
        // Advances of the first characters of Unicode, measured on first use (-1 until then):
        // a lower bound of how far a text reaches without shaping it.
        std::vector<float> advances;
        // Letter or word spacing can narrow a text below its characters' advances.
        bool spaced = false;
    };

    // How far a text reaches by its characters' advances, a guess that shaping it confirms.
    struct Reach
    {
        qsizetype chars; // how many reach past the width (a margin past it); all when none do
        float width; // the advances of those
        bool measured; // each of those has a known advance that takes room
    };
    Reach reach(Face &face, const QString &text, int width) const;
    QStaticText prepared(const QString &text, bool bold) const;

    mutable Face m_normal;
    mutable Face m_bold;
    int m_lineHeight = 0;
    int m_averageCharWidth = 0;
    qreal m_ratio = 1.0;
    QHash<AppointmentId, Cached> m_cache;
    // Shared by all appointments: many blocks of a crowded day show the same elided text, and
    // many appointments have the same subject at the same width. Emptied when they grow large.
    struct LineKey
    {
        QString text; // the input, bounded by what the width can show
        QString marks; // the marks eliding keeps from past the input
        int width = 0;
        bool bold = false;
        friend bool operator==(const LineKey &, const LineKey &) = default;
        friend size_t qHash(const LineKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.marks, key.width, key.bold);
        }
    };
    struct TextKey
    {
        QString text;
        bool bold = false;
        friend bool operator==(const TextKey &, const TextKey &) = default;
        friend size_t qHash(const TextKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.bold);
        }
    };
    mutable QHash<LineKey, QString> m_lines;
    mutable QHash<TextKey, QStaticText> m_prepared;
};

} // namespace Zentrav
