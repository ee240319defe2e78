// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentpainter.h"

#include "colormix.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVarLengthArray>

#include <cmath>
#include <vector>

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

AppointmentPainter::Colors AppointmentPainter::colors(const QPalette &palette, bool selected,
                                                      quint32 rgba)
{
    if (rgba == 0)
        return colors(palette, selected);
    const QColor own = QColor::fromRgb(rgba); // opaque: a see-through block would mix with lines
    if (selected)
        return { own, own.darker(150), readableOn(own, palette.color(QPalette::HighlightedText)) };
    const QColor base = palette.color(QPalette::Base);
    const QColor fill = mixColors(base, own, 0.18);
    // A colour too close to the base is taken towards black (on a light base) or white until
    // its bar stands out; a few steps reach 3:1 from any start.
    const QColor far = relativeLuminance(base) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    QColor accent = own;
    for (int step = 1; step <= 10 && contrastRatio(accent, base) < 3.0; ++step)
        accent = mixColors(own, far, step / 10.0);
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

AppointmentPainter::Fonts::Fonts(const QFont &font, Qt::LayoutDirection textDirection)
    : normal(font)
    , bold(font)
    , lineHeight(QFontMetrics(font).height())
    , direction(textDirection)
{
    bold.setBold(true);
}

namespace {

// The rounded corner's radius and the border's half pixel, and the size of the block the corners
// and edges are taken from: its middle row and column stretch to any size.
constexpr int Corner = 5;
constexpr int TileSize = 2 * Corner + 1;

// A block drawn as a path, antialiased: the look the copied corners are taken from, and what
// fractional device pixel ratios draw directly.
void paintPath(QPainter &painter, const QRect &block, const AppointmentPainter::Colors &colors,
               Qt::LayoutDirection direction)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal radius = std::min<qreal>(4.0, std::min(block.width(), block.height()) / 2.0);
    const QRectF frame = QRectF(block).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);
    painter.fillPath(path, colors.fill);
    painter.setClipPath(path);
    const qreal accentLeft = direction == Qt::RightToLeft
            ? frame.right() - AppointmentPainter::AccentWidth
            : frame.left();
    painter.fillRect(
            QRectF(accentLeft, frame.top(), AppointmentPainter::AccentWidth, frame.height()),
            colors.border);
    painter.setClipping(false);
    painter.setPen(QPen(colors.border, 1.0));
    painter.drawPath(path);
    painter.restore();
}

// A "+N" marker drawn as a path, antialiased: filled, and dashed so that it does not read as
// one more appointment. Without its outline, the fill its straight edges are taken from.
void paintMarkerPath(QPainter &painter, const QRect &area, const AppointmentPainter::Colors &colors,
                     bool outline = true)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal radius = std::min<qreal>(4.0, std::min(area.width(), area.height()) / 2.0);
    QPainterPath path;
    path.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(path, colors.fill);
    if (outline) {
        painter.setPen(QPen(colors.border, 1.0, Qt::DashLine));
        painter.drawPath(path);
    }
    painter.restore();
}

enum class Look { Block, Marker };

void paintLook(QPainter &painter, const QRect &rect, const AppointmentPainter::Colors &colors,
               Qt::LayoutDirection direction, Look look)
{
    if (look == Look::Marker)
        paintMarkerPath(painter, rect, colors);
    else
        paintPath(painter, rect, colors, direction);
}

// The device pixel ratio when it is whole, so that copied pixels stay whole pixels; else 0.
int wholeRatio(const QPainter &painter)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const int ratio = int(std::lround(dpr));
    return ratio >= 1 && std::abs(dpr - ratio) <= 1e-6 ? ratio : 0;
}

// The tile of one look at one device pixel ratio: its corners are copied, and its middle row and
// column, which stretch, are kept as the colours of their device pixels, to be filled: a
// stretched image costs many times a fill, and far more under the clip of a partial repaint.
struct Tile
{
    QImage image;
    std::vector<QColor> top, bottom, left, right; // by device pixel across each edge
};

// What a kept picture of a look depends on, besides its size.
struct LookKey
{
    QRgb fill;
    QRgb border;
    int ratio;
    Qt::LayoutDirection direction;
    Look look;
    bool operator==(const LookKey &) const = default;
};

LookKey lookKey(const AppointmentPainter::Colors &colors, int ratio, Qt::LayoutDirection direction,
                Look look)
{
    return LookKey { colors.fill.rgba(), colors.border.rgba(), ratio, direction, look };
}

const Tile &tileFor(const AppointmentPainter::Colors &colors, int ratio,
                    Qt::LayoutDirection direction, Look look)
{
    struct Kept
    {
        LookKey key;
        Tile tile;
    };
    const LookKey key = lookKey(colors, ratio, direction, look);
    // Few looks are in use at once (plain and selected, in the palettes of the moment), so a
    // short list searched in order does.
    static std::vector<Kept> kept;
    for (const Kept &k : kept) {
        if (k.key == key)
            return k.tile;
    }
    if (kept.size() >= 16)
        kept.erase(kept.begin());
    Tile tile;
    tile.image = QImage(TileSize * ratio, TileSize * ratio, QImage::Format_ARGB32_Premultiplied);
    tile.image.setDevicePixelRatio(ratio);
    tile.image.fill(Qt::transparent);
    QPainter painter(&tile.image);
    paintLook(painter, QRect(0, 0, TileSize, TileSize), colors, direction, look);
    painter.end();
    // A marker's dashes fall anywhere along its edges: the edges are its fill alone, and the
    // dashes are drawn over them.
    QImage edges = tile.image;
    if (look == Look::Marker) {
        edges.fill(Qt::transparent);
        QPainter fill(&edges);
        paintMarkerPath(fill, QRect(0, 0, TileSize, TileSize), colors, false);
    }
    const int middle = Corner * ratio;
    const int far = (TileSize - Corner) * ratio;
    for (int i = 0; i < Corner * ratio; ++i) {
        tile.top.push_back(QColor::fromRgba(edges.pixel(middle, i)));
        tile.bottom.push_back(QColor::fromRgba(edges.pixel(middle, far + i)));
        tile.left.push_back(QColor::fromRgba(edges.pixel(i, middle)));
        tile.right.push_back(QColor::fromRgba(edges.pixel(far + i, middle)));
    }
    kept.push_back(Kept { key, std::move(tile) });
    return kept.back().tile;
}

// Fills an edge device pixel by device pixel across it, a run of one colour at a time, from
// device pixel `from` up to `to`.
template<typename Rect>
void fillAcross(QPainter &painter, const std::vector<QColor> &colors, int ratio, Rect rect,
                size_t first = 0, size_t last = size_t(-1))
{
    last = std::min(last, colors.size());
    for (size_t from = first; from < last;) {
        size_t to = from + 1;
        while (to < last && colors[to] == colors[from])
            ++to;
        if (colors[from].alpha() > 0)
            painter.fillRect(rect(qreal(from) / ratio, qreal(to - from) / ratio), colors[from]);
        from = to;
    }
}

// The top and bottom rows of a block of one width, corners and edge together: two blits in
// place of four corners and the runs of two edges, for the many blocks of one width a crowded
// day holds.
struct Strips
{
    QImage top;
    QImage bottom;
};

const Strips &stripsFor(const AppointmentPainter::Colors &colors, const Tile &tile, int ratio,
                        Qt::LayoutDirection direction, Look look, int width)
{
    struct Kept
    {
        LookKey key;
        int width;
        Strips strips;
    };
    static std::vector<Kept> kept;
    static size_t last = 0;
    const LookKey key = lookKey(colors, ratio, direction, look);
    const auto matches = [&](const Kept &k) {
        return k.width == width && k.key == key;
    };
    // Blocks side by side mostly share a width: the last one found is asked for first.
    if (last < kept.size() && matches(kept[last]))
        return kept[last].strips;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (matches(kept[i])) {
            last = i;
            return kept[i].strips;
        }
    }
    // A day has few widths; a strip of a wide block at scale 2 is tens of kilobytes, so the
    // oldest go first past a few of them, or a megabyte.
    const auto bytes = [](const Kept &k) {
        return 2 * k.strips.top.sizeInBytes();
    };
    qsizetype held = 0;
    for (const Kept &k : kept)
        held += bytes(k);
    while (!kept.empty() && (kept.size() >= 32 || held > (qsizetype(1) << 20))) {
        held -= bytes(kept.front());
        kept.erase(kept.begin());
    }
    constexpr int far = TileSize - Corner;
    const int middle = width - 2 * Corner;
    const auto strip = [&](int tileTop, const std::vector<QColor> &edge) {
        QImage image(width * ratio, Corner * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QRect corner(0, tileTop * ratio, Corner * ratio, Corner * ratio);
        painter.drawImage(QRect(0, 0, Corner, Corner), tile.image, corner);
        painter.drawImage(QRect(width - Corner, 0, Corner, Corner), tile.image,
                          corner.translated(far * ratio, 0));
        if (middle > 0)
            fillAcross(painter, edge, ratio,
                       [&](qreal y, qreal h) { return QRectF(Corner, y, middle, h); });
        return image;
    };
    kept.push_back(Kept { key, width, Strips { strip(0, tile.top), strip(far, tile.bottom) } });
    last = kept.size() - 1;
    return kept.back().strips;
}

// How many device pixels at the inner end of an edge are the fill's colour.
size_t fillRun(const std::vector<QColor> &edge, const QColor &fill, bool fromEnd)
{
    size_t n = 0;
    while (n < edge.size() && edge[fromEnd ? edge.size() - 1 - n : n].rgba() == fill.rgba())
        ++n;
    return n;
}

// A block or marker at least a tile in size, at a whole device pixel ratio: the kept strips at
// its top and bottom, and the rows between them filled run by run.
void paintTiled(QPainter &painter, const QRect &block, const AppointmentPainter::Colors &colors,
                Qt::LayoutDirection direction, Look look, int ratio)
{
    const int w = block.width();
    const int h = block.height();
    const Tile &tile = tileFor(colors, ratio, direction, look);
    const Strips &strips = stripsFor(colors, tile, ratio, direction, look, w);
    const int l = block.left();
    const int t = block.top();
    const int r = l + w - Corner; // where the right corners start
    const int b = t + h - Corner;
    const int mh = h - 2 * Corner;
    painter.drawImage(QPoint(l, t), strips.top);
    painter.drawImage(QPoint(l, b), strips.bottom);
    if (mh <= 0)
        return;
    // Between the strips each device row is the same: the edges' runs, and between them the
    // fill, which takes in the runs of the fill's colour at the edges' inner ends.
    const size_t leftFill = fillRun(tile.left, colors.fill, true);
    const size_t rightFill = fillRun(tile.right, colors.fill, false);
    fillAcross(
            painter, tile.left, ratio,
            [&](qreal x, qreal width) { return QRectF(l + x, t + Corner, width, mh); }, 0,
            tile.left.size() - leftFill);
    fillAcross(
            painter, tile.right, ratio,
            [&](qreal x, qreal width) { return QRectF(r + x, t + Corner, width, mh); }, rightFill);
    const qreal from = l + qreal(tile.left.size() - leftFill) / ratio;
    const qreal to = r + qreal(rightFill) / ratio;
    if (to > from)
        painter.fillRect(QRectF(from, t + Corner, to - from, mh), colors.fill);
}

// A marker's dashes along its straight edges, four pixels on and two off as its outline's
// pattern has them, filled: stroking a dashed pen wider than a device pixel (scale 2) costs
// more than the rest of a crowded day's paint.
void paintDashes(QPainter &painter, const QRect &area, const QColor &color)
{
    constexpr int on = 4;
    constexpr int period = 6;
    QVarLengthArray<QRect, 512> dashes;
    const auto along = [&](int from, int to, auto rect) {
        for (int at = from; at < to; at += period)
            dashes.append(rect(at, std::min(on, to - at)));
    };
    const int l = area.left();
    const int t = area.top();
    const int r = l + area.width();
    const int b = t + area.height();
    along(l + Corner, r - Corner, [&](int x, int n) { return QRect(x, t, n, 1); });
    along(l + Corner, r - Corner, [&](int x, int n) { return QRect(x, b - 1, n, 1); });
    along(t + Corner, b - Corner, [&](int y, int n) { return QRect(l, y, 1, n); });
    along(t + Corner, b - Corner, [&](int y, int n) { return QRect(r - 1, y, 1, n); });
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRects(dashes.constData(), int(dashes.size()));
    painter.restore();
}

} // namespace

void AppointmentPainter::paintFrame(QPainter &painter, const QRect &block, const Colors &colors,
                                    Qt::LayoutDirection direction)
{
    if (block.isEmpty())
        return;
    const int w = block.width();
    const int h = block.height();
    // Slivers of a crowded day: a plain bar is all that can be seen, and cheap.
    if (w < 2 * AccentWidth || h < 2 * AccentWidth) {
        painter.fillRect(block, colors.border);
        return;
    }
    if (w < TileSize || h < TileSize) {
        // Too small to show a rounding: a bordered rectangle with its accent bar.
        painter.fillRect(block, colors.border);
        const QRect inside = direction == Qt::RightToLeft ? block.adjusted(1, 1, -AccentWidth, -1)
                                                          : block.adjusted(AccentWidth, 1, -1, -1);
        painter.fillRect(inside, colors.fill);
        return;
    }
    const int ratio = wholeRatio(painter);
    if (ratio == 0) {
        paintPath(painter, block, colors, direction);
        return;
    }
    paintTiled(painter, block, colors, direction, Look::Block, ratio);
}

QRect AppointmentPainter::textBlock(const QRect &block, const QRect &view)
{
    if (block.top() >= view.top() || block.bottom() < view.top())
        return block;
    return QRect(QPoint(block.left(), view.top()), block.bottomRight());
}

QRect AppointmentPainter::paintFrameForTexts(QPainter &painter, const QRect &block,
                                             const Colors &colors, const Fonts &fonts,
                                             const QRect &textBlock)
{
    if (block.isEmpty())
        return QRect();
    paintFrame(painter, block, colors, fonts.direction);
    if (block.width() < 2 * AccentWidth || block.height() < 2 * AccentWidth)
        return QRect();
    return textArea(textBlock.isNull() ? block : textBlock, fonts.direction);
}

void AppointmentPainter::paint(QPainter &painter, const QRect &block, const Colors &colors,
                               const Fonts &fonts, const QString &subject, const QString &time,
                               const QRect &textBlock)
{
    const QRect area = paintFrameForTexts(painter, block, colors, fonts, textBlock);
    if (area.isEmpty() || (subject.isEmpty() && time.isEmpty()))
        return;
    const int lineHeight = fonts.lineHeight;
    const Qt::Alignment align
            = (fonts.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
            | Qt::AlignVCenter;
    painter.save();
    painter.setClipRect(area);
    painter.setPen(colors.text);
    painter.setFont(fonts.bold);
    painter.drawText(QRect(area.left(), area.top(), area.width(), lineHeight), align, subject);
    if (!time.isEmpty()) {
        painter.setFont(fonts.normal);
        painter.drawText(QRect(area.left(), area.top() + lineHeight, area.width(), lineHeight),
                         align, time);
    }
    painter.restore();
}

void AppointmentPainter::paint(QPainter &painter, const QRect &block, const Colors &colors,
                               const Fonts &fonts, const QStaticText &subject,
                               const QStaticText &time, const QRect &textBlock)
{
    const QRect area = paintFrameForTexts(painter, block, colors, fonts, textBlock);
    const bool hasTime = !time.text().isEmpty();
    if (area.isEmpty() || (subject.text().isEmpty() && !hasTime))
        return;
    const int lineHeight = fonts.lineHeight;
    const bool rightToLeft = fonts.direction == Qt::RightToLeft;
    // Each line centred in its row, against the accent bar's side.
    auto at = [&](const QStaticText &text, int row) {
        const QSizeF size = text.size();
        const qreal x = rightToLeft ? area.right() + 1 - size.width() : area.left();
        return QPointF(x, row + (lineHeight - size.height()) / 2);
    };
    // Texts are elided to the width, so only a block lower than its lines needs a clip.
    const bool clip = area.height() < (hasTime ? 2 : 1) * lineHeight;
    if (clip) {
        painter.save();
        painter.setClipRect(area);
    }
    painter.setPen(colors.text);
    painter.setFont(fonts.bold);
    painter.drawStaticText(at(subject, area.top()), subject);
    if (hasTime) {
        painter.setFont(fonts.normal);
        painter.drawStaticText(at(time, area.top() + lineHeight), time);
    }
    if (clip)
        painter.restore();
}

void AppointmentPainter::paintMarker(QPainter &painter, const QRect &area, const QRect &visible,
                                     const Colors &colors, const Fonts &fonts, const QString &text)
{
    if (area.isEmpty())
        return;
    const int ratio = wholeRatio(painter);
    if (ratio != 0 && area.width() >= TileSize && area.height() >= TileSize) {
        paintTiled(painter, area, colors, Qt::LeftToRight, Look::Marker, ratio);
        paintDashes(painter, area, colors.border);
    } else {
        paintMarkerPath(painter, area, colors);
    }
    painter.save();
    const QRect label = visible.intersected(area).adjusted(1, 1, -1, -1);
    if (label.height() >= fonts.lineHeight / 2) {
        const QFontMetrics metrics(fonts.bold);
        painter.setClipRect(label);
        painter.setFont(fonts.bold);
        painter.setPen(colors.text);
        painter.drawText(QRect(label.left(), label.top(), label.width(),
                               std::min(label.height(), fonts.lineHeight + Padding)),
                         Qt::AlignCenter | Qt::TextSingleLine,
                         metrics.elidedText(text, Qt::ElideRight, label.width()));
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
