// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentpainter.h"

#include "colormix.h"
#include "keptpicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVarLengthArray>

#include <algorithm>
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

// What is kept: tiles and strips in device pixels, each for the look it was drawn in.
struct BlockPictures::Kept
{
    enum class Look { Block, Marker };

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

    // The tile of one look at one device pixel ratio: its corners are copied, and its middle row
    // and column, which stretch, are kept as the colours of their device pixels, to be filled: a
    // stretched image costs many times a fill, and far more under the clip of a partial repaint.
    struct Tile
    {
        QImage image;
        std::vector<QColor> top, bottom, left, right; // by device pixel across each edge
        // The top and bottom edges as a strip between its corners holds them: premultiplied,
        // as a fill of those colours leaves them.
        std::vector<QRgb> topRow, bottomRow;
    };

    // The top and bottom rows of a block of one width, corners and edge together: two copies in
    // place of four corners and the runs of two edges, for the many blocks of one width a
    // crowded day holds.
    struct Strips
    {
        QImage top;
        QImage bottom;
    };

    struct KeptTile
    {
        LookKey key;
        Tile tile;
    };
    struct KeptStrips
    {
        LookKey key;
        int width;
        Strips strips;
    };

    const Tile &tile(const LookKey &key, const AppointmentPainter::Colors &colors);
    const Strips &strips(const LookKey &key, const Tile &tile, int width);

    std::vector<KeptTile> tiles;
    std::vector<KeptStrips> stripsByWidth;
    size_t lastStrips = 0;
};

namespace {

using Look = BlockPictures::Kept::Look;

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
    // Within the caller's clip too: a printed page clips the blocks that run past its hours.
    painter.save();
    painter.setClipPath(path, Qt::IntersectClip);
    const qreal accentLeft = direction == Qt::RightToLeft
            ? frame.right() - AppointmentPainter::AccentWidth
            : frame.left();
    painter.fillRect(
            QRectF(accentLeft, frame.top(), AppointmentPainter::AccentWidth, frame.height()),
            colors.border);
    painter.restore();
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

void paintLook(QPainter &painter, const QRect &rect, const AppointmentPainter::Colors &colors,
               Qt::LayoutDirection direction, Look look)
{
    if (look == Look::Marker)
        paintMarkerPath(painter, rect, colors);
    else
        paintPath(painter, rect, colors, direction);
}

} // namespace

BlockPictures::BlockPictures(Keep keep)
    : m_kept(std::make_unique<Kept>())
    , m_keep(keep)
{ }

BlockPictures::~BlockPictures() = default;

void BlockPictures::drop()
{
    *m_kept = Kept();
}

size_t BlockPictures::tileCount() const
{
    return m_kept->tiles.size();
}

size_t BlockPictures::stripCount() const
{
    return m_kept->stripsByWidth.size();
}

namespace {

// Fills an edge device pixel by device pixel across it, a run of one colour at a time, from
// device pixel `first` up to `last`; `rect` gives the device rectangle of a run.
template<typename Rect>
void fillAcross(QPainter &painter, const std::vector<QColor> &colors, Rect rect, size_t first = 0,
                size_t last = size_t(-1))
{
    last = std::min(last, colors.size());
    for (size_t from = first; from < last;) {
        size_t to = from + 1;
        while (to < last && colors[to] == colors[from])
            ++to;
        if (colors[from].alpha() > 0)
            painter.fillRect(rect(int(from), int(to - from)), colors[from]);
        from = to;
    }
}

} // namespace

const BlockPictures::Kept::Tile &BlockPictures::Kept::tile(const LookKey &key,
                                                           const AppointmentPainter::Colors &colors)
{
    // Few looks are in use at once (plain and selected, in the palettes of the moment), so a
    // short list searched in order does.
    for (const KeptTile &k : tiles) {
        if (k.key == key)
            return k.tile;
    }
    if (tiles.size() >= 16)
        tiles.erase(tiles.begin());
    const int ratio = key.ratio;
    const QRect rect(0, 0, TileSize, TileSize);
    Tile tile;
    // Drawn by the renderer that paints a block directly, in a fresh painter's state: the tile
    // is shared by every paint of the look.
    tile.image = KeptPictures::draw(rect.size(), ratio, nullptr, [&](QPainter &p, const QRect &) {
        paintLook(p, rect, colors, key.direction, key.look);
    });
    // A marker's dashes fall anywhere along its edges: the edges are its fill alone, and the
    // dashes are drawn over them.
    const QImage edges = key.look == Look::Marker
            ? KeptPictures::draw(
                    rect.size(), ratio, nullptr,
                    [&](QPainter &p, const QRect &) { paintMarkerPath(p, rect, colors, false); })
            : tile.image;
    const int middle = Corner * ratio;
    const int far = (TileSize - Corner) * ratio;
    for (int i = 0; i < Corner * ratio; ++i) {
        tile.top.push_back(QColor::fromRgba(edges.pixel(middle, i)));
        tile.bottom.push_back(QColor::fromRgba(edges.pixel(middle, far + i)));
        tile.left.push_back(QColor::fromRgba(edges.pixel(i, middle)));
        tile.right.push_back(QColor::fromRgba(edges.pixel(far + i, middle)));
    }
    // Filled once per tile, so that a strip of any width is made of copies alone: a painter
    // per strip would cost more than the strip.
    const int corner = Corner * ratio;
    QImage rows(1, 2 * corner, QImage::Format_ARGB32_Premultiplied);
    rows.fill(Qt::transparent);
    {
        QPainter painter(&rows);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        fillAcross(painter, tile.top, [](int y, int h) { return QRect(0, y, 1, h); });
        fillAcross(painter, tile.bottom, [&](int y, int h) { return QRect(0, corner + y, 1, h); });
    }
    for (int y = 0; y < corner; ++y) {
        tile.topRow.push_back(reinterpret_cast<const QRgb *>(rows.constScanLine(y))[0]);
        tile.bottomRow.push_back(reinterpret_cast<const QRgb *>(rows.constScanLine(corner + y))[0]);
    }
    tiles.push_back(KeptTile { key, std::move(tile) });
    return tiles.back().tile;
}

const BlockPictures::Kept::Strips &BlockPictures::Kept::strips(const LookKey &key, const Tile &tile,
                                                               int width)
{
    const auto matches = [&](const KeptStrips &k) {
        return k.width == width && k.key == key;
    };
    // Blocks side by side mostly share a width: the last one found is asked for first.
    if (lastStrips < stripsByWidth.size() && matches(stripsByWidth[lastStrips]))
        return stripsByWidth[lastStrips].strips;
    for (size_t i = 0; i < stripsByWidth.size(); ++i) {
        if (matches(stripsByWidth[i])) {
            lastStrips = i;
            return stripsByWidth[i].strips;
        }
    }
    // A day has few widths; a strip of a wide block at scale 2 is tens of kilobytes, so the
    // oldest go first past a few of them, or a megabyte.
    const auto bytes = [](const KeptStrips &k) {
        return 2 * k.strips.top.sizeInBytes();
    };
    qsizetype held = 0;
    for (const KeptStrips &k : stripsByWidth)
        held += bytes(k);
    while (!stripsByWidth.empty() && (stripsByWidth.size() >= 32 || held > (qsizetype(1) << 20))) {
        held -= bytes(stripsByWidth.front());
        stripsByWidth.erase(stripsByWidth.begin());
    }
    // In device pixels: the tile's corners copied, the edge between them filled.
    const int ratio = key.ratio;
    const int corner = Corner * ratio;
    const int far = (TileSize - Corner) * ratio;
    const int w = width * ratio;
    const int middle = w - 2 * corner;
    const auto strip = [&](int tileTop, const std::vector<QRgb> &edge) {
        QImage image(w, corner, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return image;
        for (int y = 0; y < corner; ++y) {
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            const auto *in
                    = reinterpret_cast<const QRgb *>(tile.image.constScanLine(tileTop * ratio + y));
            std::copy(in, in + corner, out);
            std::fill(out + corner, out + corner + std::max(0, middle), edge[size_t(y)]);
            std::copy(in + far, in + far + corner, out + w - corner);
        }
        return image;
    };
    stripsByWidth.push_back(KeptStrips {
            key, width,
            Strips { strip(0, tile.topRow), strip(TileSize - Corner, tile.bottomRow) } });
    lastStrips = stripsByWidth.size() - 1;
    return stripsByWidth.back().strips;
}

namespace {

// How many device pixels at the inner end of an edge are the fill's colour.
size_t fillRun(const std::vector<QColor> &edge, const QColor &fill, bool fromEnd)
{
    size_t n = 0;
    while (n < edge.size() && edge[fromEnd ? edge.size() - 1 - n : n].rgba() == fill.rgba())
        ++n;
    return n;
}

// The ratio a block or marker of this width is copied together at: the kept strips are its
// pictures; 0 where it is drawn as a path, as it always is where no pictures are kept.
int tiledRatio(const QPainter &painter, const BlockPictures &pictures, const QRect &block)
{
    if (!pictures.keepsPictures())
        return 0;
    return KeptPictures::ratioFor(painter, QSize(block.width(), Corner));
}

// A block or marker at least a tile in size, at a whole device pixel ratio: the kept strips at
// its top and bottom, and the rows between them filled run by run, all in device pixels.
void paintTiled(QPainter &painter, BlockPictures &pictures, const QRect &block,
                const AppointmentPainter::Colors &colors, Qt::LayoutDirection direction, Look look,
                int ratio)
{
    BlockPictures::Kept &kept = pictures.kept();
    const BlockPictures::Kept::LookKey key { colors.fill.rgba(), colors.border.rgba(), ratio,
                                             direction, look };
    const BlockPictures::Kept::Tile &tile = kept.tile(key, colors);
    const BlockPictures::Kept::Strips &strips = kept.strips(key, tile, block.width());
    // The strips and runs at `at`, in the painter's coordinates as they are then.
    const auto draw = [&](QPoint at) {
        const int corner = Corner * ratio;
        const int l = at.x();
        const int t = at.y();
        const int r = l + block.width() * ratio - corner; // where the right corners start
        const int mh = (block.height() - 2 * Corner) * ratio;
        painter.drawImage(QPoint(l, t), strips.top);
        painter.drawImage(QPoint(l, t + mh + corner), strips.bottom);
        if (mh <= 0)
            return;
        // Between the strips each device row is the same: the edges' runs, and between them
        // the fill, which takes in the runs of the fill's colour at the edges' inner ends.
        const size_t leftFill = fillRun(tile.left, colors.fill, true);
        const size_t rightFill = fillRun(tile.right, colors.fill, false);
        fillAcross(
                painter, tile.left,
                [&](int x, int width) { return QRect(l + x, t + corner, width, mh); }, 0,
                tile.left.size() - leftFill);
        fillAcross(
                painter, tile.right,
                [&](int x, int width) { return QRect(r + x, t + corner, width, mh); }, rightFill);
        const int from = l + int(tile.left.size() - leftFill);
        const int to = r + int(rightFill);
        if (to > from)
            painter.fillRect(QRect(from, t + corner, to - from, mh), colors.fill);
    };
    // At ratio 1 the painter moves by whole device pixels only, and copies already are copies
    // pixel for pixel: switching its transform for each block would cost more than the block.
    if (ratio == 1) {
        draw(block.topLeft());
        return;
    }
    const KeptPictures::InDevicePixels device(painter);
    draw(device.map(block.topLeft()));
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

void AppointmentPainter::paintFrame(QPainter &painter, BlockPictures &pictures, const QRect &block,
                                    const Colors &colors, Qt::LayoutDirection direction)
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
    const int ratio = tiledRatio(painter, pictures, block);
    if (ratio == 0) {
        paintPath(painter, block, colors, direction);
        return;
    }
    paintTiled(painter, pictures, block, colors, direction, Look::Block, ratio);
}

QRect AppointmentPainter::textBlock(const QRect &block, const QRect &view)
{
    if (block.top() >= view.top() || block.bottom() < view.top())
        return block;
    return QRect(QPoint(block.left(), view.top()), block.bottomRight());
}

QRect AppointmentPainter::paintFrameForTexts(QPainter &painter, BlockPictures &pictures,
                                             const QRect &block, const Colors &colors,
                                             const Fonts &fonts, const QRect &textBlock)
{
    if (block.isEmpty())
        return QRect();
    paintFrame(painter, pictures, block, colors, fonts.direction);
    if (block.width() < 2 * AccentWidth || block.height() < 2 * AccentWidth)
        return QRect();
    return textArea(textBlock.isNull() ? block : textBlock, fonts.direction);
}

void AppointmentPainter::paint(QPainter &painter, BlockPictures &pictures, const QRect &block,
                               const Colors &colors, const Fonts &fonts, const QString &subject,
                               const QString &time, const QRect &textBlock)
{
    const QRect area = paintFrameForTexts(painter, pictures, block, colors, fonts, textBlock);
    if (area.isEmpty() || (subject.isEmpty() && time.isEmpty()))
        return;
    const int lineHeight = fonts.lineHeight;
    const Qt::Alignment align
            = (fonts.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
            | Qt::AlignVCenter;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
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

void AppointmentPainter::paint(QPainter &painter, BlockPictures &pictures, const QRect &block,
                               const Colors &colors, const Fonts &fonts, const QStaticText &subject,
                               const QStaticText &time, const QRect &textBlock)
{
    const QRect area = paintFrameForTexts(painter, pictures, block, colors, fonts, textBlock);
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
        painter.setClipRect(area, Qt::IntersectClip);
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

void AppointmentPainter::paintMarker(QPainter &painter, BlockPictures &pictures, const QRect &area,
                                     const QRect &visible, const Colors &colors, const Fonts &fonts,
                                     const QString &text)
{
    if (area.isEmpty())
        return;
    const int ratio = tiledRatio(painter, pictures, area);
    if (ratio != 0 && area.width() >= TileSize && area.height() >= TileSize) {
        paintTiled(painter, pictures, area, colors, Qt::LeftToRight, Look::Marker, ratio);
        paintDashes(painter, area, colors.border);
    } else {
        paintMarkerPath(painter, area, colors);
    }
    const MarkerLabel label = markerLabel(area, visible, fonts, text);
    if (label.text.isEmpty())
        return;
    painter.save();
    painter.setClipRect(label.clip, Qt::IntersectClip);
    painter.setFont(label.font);
    painter.setPen(colors.text);
    painter.drawText(label.row, Qt::AlignCenter | Qt::TextSingleLine, label.text);
    painter.restore();
}

AppointmentPainter::MarkerLabel AppointmentPainter::markerLabel(const QRect &area,
                                                                const QRect &visible,
                                                                const Fonts &fonts,
                                                                const QString &text)
{
    MarkerLabel label;
    // Inside the border, and Padding from the marker's sides as a block's texts are.
    const QRect inside = visible.intersected(area).adjusted(1, 1, -1, -1);
    if (inside.height() < fonts.lineHeight / 2 || text.isEmpty())
        return label;
    label.clip = inside;
    label.row = QRect(inside.left(), inside.top(), inside.width(),
                      std::min(inside.height(), fonts.lineHeight + Padding));
    const QRect room = label.row.adjusted(Padding - 1, 0, -(Padding - 1), 0);
    if (room.width() <= 0)
        return label;
    label.font = fonts.bold;
    label.text = text;
    int advance = QFontMetrics(label.font).horizontalAdvance(text);
    if (advance > room.width()) {
        // Smaller, a few steps at most: the width does not follow the size exactly (hinting).
        const bool points = fonts.bold.pointSizeF() > 0;
        const qreal size = points ? fonts.bold.pointSizeF() : qreal(fonts.bold.pixelSize());
        const qreal smallest = size * MinimumMarkerFontScale;
        qreal now = size;
        while (advance > room.width() && now > smallest) {
            now = std::max(smallest, std::min(now * 0.95, now * room.width() / advance));
            if (points)
                label.font.setPointSizeF(now);
            else
                label.font.setPixelSize(std::max(1, int(now)));
            advance = QFontMetrics(label.font).horizontalAdvance(text);
        }
        if (advance > room.width()) {
            const QFontMetrics metrics(label.font);
            label.text = metrics.elidedText(text, Qt::ElideRight, room.width());
            advance = metrics.horizontalAdvance(label.text);
        }
    }
    label.rect = QRect(room.left() + (room.width() - advance) / 2, label.row.top(), advance,
                       label.row.height());
    return label;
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

void AppointmentPainter::paintContinuation(QPainter &painter, const QRect &block,
                                           const Colors &colors, bool fromBefore, bool intoNext,
                                           Qt::LayoutDirection direction)
{
    // A triangle pointing out of the block, the way the appointment goes on.
    const int size = std::min({ 8, block.width() / 3, block.height() / 3 });
    if (size < 3 || (!fromBefore && !intoNext))
        return;
    const bool rightToLeft = direction == Qt::RightToLeft;
    const int x = rightToLeft ? block.left() + Padding : block.right() - Padding - size;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.border);
    if (fromBefore) {
        const int y = block.top() + 2;
        const QPointF up[] = { { x + size / 2.0, qreal(y) },
                               { qreal(x), qreal(y + size / 2) },
                               { qreal(x + size), qreal(y + size / 2) } };
        painter.drawPolygon(up, 3);
    }
    if (intoNext) {
        const int y = block.bottom() - 2;
        const QPointF down[] = { { x + size / 2.0, qreal(y) },
                                 { qreal(x), qreal(y - size / 2) },
                                 { qreal(x + size), qreal(y - size / 2) } };
        painter.drawPolygon(down, 3);
    }
    painter.restore();
}

} // namespace Zentrav
