#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QFont;
class QPainter;
class QPalette;

// Draws one appointment: a rounded block with an accent bar, its subject and its time range.
// The texts arrive elided; textArea() and lineCount() say how much room they have.
class AppointmentPainter
{
public:
    struct Colors
    {
        QColor fill;
        QColor border;
        QColor text;
    };

    static constexpr int Padding = 4;
    static constexpr int AccentWidth = 3;

    static Colors colors(const QPalette &palette, bool selected);
    static QRect textArea(const QRect &block);
    // How many lines of text fit: 0, 1 (subject and time on one line) or 2.
    static int lineCount(const QRect &block, int lineHeight);

    // Texts for a one-line block are joined by the caller; `time` is then empty.
    static void paint(QPainter &painter, const QRect &block, const Colors &colors,
                      const QFont &font, const QString &subject, const QString &time);
    // The keyboard focus frame inside a block.
    static void paintFocus(QPainter &painter, const QRect &block, const Colors &colors);
};
