// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <memory>

class QPainter;
class QPalette;

namespace Zentrav {

// The kept pictures one widget's blocks and markers are copied from: for each look (colours,
// direction) and device pixel ratio a small tile, and the top and bottom rows of the widths in
// use. Each widget that paints blocks owns one, and drops it when its look changes. One made
// with Keep::None keeps nothing: every block is drawn as paths, fills and text, which a vector
// device (a printer, a PDF) keeps as such.
class BlockPictures
{
public:
    enum class Keep { Pictures, None };

    explicit BlockPictures(Keep keep = Keep::Pictures);
    ~BlockPictures();
    BlockPictures(const BlockPictures &) = delete;
    BlockPictures &operator=(const BlockPictures &) = delete;

    void drop();
    // How many tiles and strips are kept.
    size_t tileCount() const;
    size_t stripCount() const;

    bool keepsPictures() const { return m_keep == Keep::Pictures; }

    struct Kept; // known to the painter alone
    Kept &kept() { return *m_kept; }

private:
    std::unique_ptr<Kept> m_kept;
    Keep m_keep;
};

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

    // The fonts of a block's two lines, made once per paint rather than once per block, and
    // the direction its texts run in: right to left puts the accent bar on the right.
    struct Fonts
    {
        explicit Fonts(const QFont &font, Qt::LayoutDirection direction = Qt::LeftToRight);
        QFont normal;
        QFont bold;
        int lineHeight;
        Qt::LayoutDirection direction;
    };

    static constexpr int Padding = 4;
    static constexpr int AccentWidth = 3;

    static Colors colors(const QPalette &palette, bool selected);
    // The colours of an appointment with a colour of its own (0xAARRGGBB, its alpha ignored; 0
    // for none, which gives the palette's). Unselected: a tint of it on the base as the fill
    // and the colour itself as the accent, kept at 3:1 against the base so that a pale one
    // still shows. Selected: filled with the colour. The text always keeps 4.5:1 on the fill.
    static Colors colors(const QPalette &palette, bool selected, quint32 rgba);
    // The same width in either direction.
    static QRect textArea(const QRect &block, Qt::LayoutDirection direction = Qt::LeftToRight);
    // The part of a text that eliding to `width` pixels can show, so that eliding costs what is
    // shown and not what is held: no character is narrower than a pixel, so one more than the
    // width suffices, with an ellipsis marking what was cut.
    static QString elisionInput(const QString &text, int width);
    // How many lines of text fit: 0, 1 (subject and time on one line) or 2.
    static int lineCount(const QRect &block, int lineHeight);
    // The part of a block the texts are placed in: the block, or where its top is above the
    // view's, the part in view, so that its subject and times stay readable while it is
    // scrolled up. Only the top follows the view: the texts never slide below the block.
    static QRect textBlock(const QRect &block, const QRect &view);

    // Texts for a one-line block are joined by the caller; `time` is then empty. They are
    // placed in `textBlock` (from textBlock()) when it is given, else in the block.
    static void paint(QPainter &painter, BlockPictures &pictures, const QRect &block,
                      const Colors &colors, const Fonts &fonts, const QString &subject,
                      const QString &time, const QRect &textBlock = QRect());
    // The same with texts laid out beforehand (prepared for the fonts' bold and normal font):
    // what a frame of the day view draws, since laying the texts out again each frame would
    // cost more than the rest of the block.
    static void paint(QPainter &painter, BlockPictures &pictures, const QRect &block,
                      const Colors &colors, const Fonts &fonts, const QStaticText &subject,
                      const QStaticText &time, const QRect &textBlock = QRect());
    // The block without its texts. At whole device pixel ratios its rounded corners are copied
    // from a small block drawn once per look and ratio (kept in `pictures`), and its edges
    // filled in that block's colours, so that a frame strokes no antialiased path per block;
    // blocks too small to round are plain rectangles.
    static void paintFrame(QPainter &painter, BlockPictures &pictures, const QRect &block,
                           const Colors &colors, Qt::LayoutDirection direction);
    // Where a "+N" marker's count goes: centred at the top of the marker's visible part, at
    // least Padding from its sides. A count too wide for that is drawn in a smaller bold font,
    // down to MinimumMarkerFontScale of it, and only then elided: it never touches the border.
    struct MarkerLabel
    {
        QFont font;
        QString text; // empty: nothing drawn
        QRect row; // the text is centred in it
        QRect clip;
        QRect rect; // the text's own box: its advance across, the row's height
    };
    static constexpr qreal MinimumMarkerFontScale = 0.6;
    static MarkerLabel markerLabel(const QRect &area, const QRect &visible, const Fonts &fonts,
                                   const QString &text);
    // A "+N" marker for appointments there is no room to show: a dashed block with the text
    // centred at the top of `label` (its visible part), so that it reads the same in either
    // direction.
    static void paintMarker(QPainter &painter, BlockPictures &pictures, const QRect &area,
                            const QRect &label, const Colors &colors, const Fonts &fonts,
                            const QString &text);
    // The keyboard focus frame inside a block.
    static void paintFocus(QPainter &painter, const QRect &block, const Colors &colors);
    // A block that runs on from the day before, or into the next day: a small notch in its
    // border's colour at the edge it continues past, at the trailing corner.
    static void paintContinuation(QPainter &painter, const QRect &block, const Colors &colors,
                                  bool fromBefore, bool intoNext, Qt::LayoutDirection direction);

private:
    // Both paint() overloads start here: the block's frame, then where its texts go (from
    // `textBlock` when it is given), or an empty rectangle when there is no room for them.
    static QRect paintFrameForTexts(QPainter &painter, BlockPictures &pictures, const QRect &block,
                                    const Colors &colors, const Fonts &fonts,
                                    const QRect &textBlock);
};

} // namespace Zentrav
