// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentpainter.h"

#include "colormix.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace Zentrav {

AppointmentPainter::Colors AppointmentPainter::colors(const QPalette &palette, bool selected)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor accent = palette.color(QPalette::Highlight);
    // The text keeps the palette's colour where it reads well enough on the fill.
    if (selected)
        return { accent, accent.darker(150),
                 readableOn(accent, palette.color(QPalette::HighlightedText)) };
    const QColor fill = mixColors(base, accent, 0.18);
    return { fill, accent, readableOn(fill, palette.color(QPalette::Text)) };
}

QRect AppointmentPainter::textArea(const QRect &block, Qt::LayoutDirection direction)
{
    return direction == Qt::RightToLeft ? block.adjusted(Padding, 1, -(AccentWidth + Padding), -1)
                                        : block.adjusted(AccentWidth + Padding, 1, -Padding, -1);
}

QString AppointmentPainter::elisionInput(const QString &text, int width)
{
    const qsizetype limit = qsizetype(std::max(0, width)) + 1;
    return text.size() > limit ? text.left(limit) + QChar(0x2026) : text;
}

int AppointmentPainter::lineCount(const QRect &block, int lineHeight)
{
    const int height = textArea(block).height();
    if (height >= 2 * lineHeight)
        return 2;
    return height >= lineHeight - 4 ? 1 : 0;
}

QRect AppointmentPainter::textBlock(const QRect &block, const QRect &view)
{
    if (block.top() >= view.top() || block.bottom() < view.top())
        return block;
    return QRect(QPoint(block.left(), view.top()), block.bottomRight());
}

AppointmentPainter::Fonts::Fonts(const QFont &font, Qt::LayoutDirection textDirection)
    : normal(font)
    , bold(font)
    , lineHeight(QFontMetrics(font).height())
    , direction(textDirection)
{
    bold.setBold(true);
}

void AppointmentPainter::paint(QPainter &painter, const QRect &block, const Colors &colors,
                               const Fonts &fonts, const QString &subject, const QString &time,
                               const QRect &textBlock)
{
    if (block.isEmpty())
        return;
    // Slivers of a crowded day: a plain bar is all that can be seen, and cheap.
    if (block.width() < 2 * AccentWidth || block.height() < 2 * AccentWidth) {
        painter.fillRect(block, colors.border);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal radius = std::min<qreal>(4.0, std::min(block.width(), block.height()) / 2.0);
    const QRectF frame = QRectF(block).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);
    painter.fillPath(path, colors.fill);
    painter.setClipPath(path);
    const bool rightToLeft = fonts.direction == Qt::RightToLeft;
    const qreal accentLeft = rightToLeft ? frame.right() - AccentWidth : frame.left();
    painter.fillRect(QRectF(accentLeft, frame.top(), AccentWidth, frame.height()), colors.border);
    painter.setClipping(false);
    painter.setPen(QPen(colors.border, 1.0));
    painter.drawPath(path);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QRect area = textArea(textBlock.isNull() ? block : textBlock, fonts.direction);
    if (!area.isEmpty() && !(subject.isEmpty() && time.isEmpty())) {
        const int lineHeight = fonts.lineHeight;
        const Qt::Alignment align
                = (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter.setClipRect(area);
        painter.setPen(colors.text);
        painter.setFont(fonts.bold);
        painter.drawText(QRect(area.left(), area.top(), area.width(), lineHeight), align, subject);
        if (!time.isEmpty()) {
            painter.setFont(fonts.normal);
            painter.drawText(QRect(area.left(), area.top() + lineHeight, area.width(), lineHeight),
                             align, time);
        }
    }
    painter.restore();
}

void AppointmentPainter::paintCrowded(QPainter &painter, const QRect &area, const Colors &colors,
                                      const Fonts &fonts, const QString &text)
{
    if (area.isEmpty())
        return;
    painter.save();
    painter.fillRect(area, colors.fill);
    painter.fillRect(area, QBrush(colors.border, Qt::BDiagPattern));
    painter.setPen(colors.border);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(fonts.bold);
    const QRect label = QRect(QPoint(0, 0), metrics.size(Qt::TextSingleLine, text) + QSize(12, 4))
                                .intersected(QRect(QPoint(0, 0), area.size()));
    if (label.height() >= fonts.lineHeight) {
        // On a plain plate of its own, so the hatching never lowers the text's contrast.
        QRect plate = label;
        plate.moveCenter(area.center());
        painter.fillRect(plate, colors.fill);
        painter.setFont(fonts.bold);
        painter.setPen(colors.text);
        painter.drawText(plate, Qt::AlignCenter,
                         metrics.elidedText(text, Qt::ElideRight, plate.width() - 8));
    }
    painter.restore();
}

void AppointmentPainter::paintFocus(QPainter &painter, const QRect &block, const Colors &colors)
{
    painter.save();
    painter.setPen(QPen(colors.text, 1.0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Clear of the accent bar on either side, so it reads the same in both directions.
    painter.drawRect(block.adjusted(AccentWidth + 1, 1, -(AccentWidth + 2), -2));
    painter.restore();
}

} // namespace Zentrav
