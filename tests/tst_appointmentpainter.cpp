// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentpainter.h"
#include "colormix.h"
#include "elidedtextcache.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>

using namespace Zentrav;

class tst_AppointmentPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textKeepsItsContrast_data();
    void textKeepsItsContrast();
    void ownColourKeepsTheContrast_data();
    void ownColourKeepsTheContrast();
    void contrastRatioOfKnownPairs_data();
    void contrastRatioOfKnownPairs();
    void elisionInputShowsTheSame_data();
    void elisionInputShowsTheSame();
    void textsHangFromTheVisibleTop_data();
    void textsHangFromTheVisibleTop();
    void elidedLineShowsTheSame_data();
    void elidedLineShowsTheSame();
    void framesKeepTheirEdges_data();
    void framesKeepTheirEdges();
    void markerKeepsItsOutline_data();
    void markerKeepsItsOutline();
    void markerCountKeepsItsPadding_data();
    void markerCountKeepsItsPadding();
};

namespace {

QPalette palette(const char *base, const char *text, const char *highlight,
                 const char *highlightedText)
{
    QPalette p;
    p.setColor(QPalette::Base, QColor::fromString(QLatin1StringView(base)));
    p.setColor(QPalette::Text, QColor::fromString(QLatin1StringView(text)));
    p.setColor(QPalette::Highlight, QColor::fromString(QLatin1StringView(highlight)));
    p.setColor(QPalette::HighlightedText, QColor::fromString(QLatin1StringView(highlightedText)));
    return p;
}

} // namespace

void tst_AppointmentPainter::textKeepsItsContrast_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << palette("#ffffff", "#000000", "#308cc6", "#ffffff");
    QTest::newRow("dark") << palette("#2a2a2a", "#e0e0e0", "#2a82da", "#ffffff");
    QTest::newRow("high contrast") << palette("#000000", "#ffffff", "#ffff00", "#000000");
    // A palette whose own pairs read badly: the painter must still give readable text.
    QTest::newRow("poor highlight text") << palette("#ffffff", "#777777", "#6fa8dc", "#ffffff");
    QTest::newRow("mid grey base") << palette("#808080", "#7f7f7f", "#808080", "#818181");
}

void tst_AppointmentPainter::textKeepsItsContrast()
{
    QFETCH(QPalette, palette);
    for (bool selected : { false, true }) {
        const auto colors = AppointmentPainter::colors(palette, selected);
        const qreal ratio = contrastRatio(colors.fill, colors.text);
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3 (selected %4)")
                                    .arg(colors.text.name(), colors.fill.name())
                                    .arg(ratio)
                                    .arg(selected)));
    }
}

void tst_AppointmentPainter::ownColourKeepsTheContrast_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("color");
    const QPalette light = palette("#ffffff", "#000000", "#308cc6", "#ffffff");
    const QPalette dark = palette("#2a2a2a", "#e0e0e0", "#2a82da", "#ffffff");
    const struct
    {
        const char *name;
        QColor color;
    } colors[] = {
        { "white", QColor(Qt::white) },
        { "pale yellow", QColor(0xff, 0xf8, 0xc0) },
        { "mid grey", QColor(0x80, 0x80, 0x80) },
        { "saturated red", QColor(0xff, 0x00, 0x00) },
        { "saturated yellow", QColor(0xff, 0xff, 0x00) },
        { "saturated blue", QColor(0x00, 0x00, 0xff) },
        { "green", QColor(0x20, 0xa0, 0x40) },
        { "navy", QColor(0x10, 0x20, 0x50) },
        { "black", QColor(Qt::black) },
        { "half transparent orange", QColor(0xff, 0x80, 0x00, 0x80) },
    };
    for (const auto &c : colors) {
        QTest::addRow("%s, light palette", c.name) << light << c.color;
        QTest::addRow("%s, dark palette", c.name) << dark << c.color;
    }
}

void tst_AppointmentPainter::ownColourKeepsTheContrast()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, color);
    const QColor base = palette.color(QPalette::Base);
    const QColor opaque = QColor::fromRgb(color.rgb());
    for (bool selected : { false, true }) {
        const auto colors = AppointmentPainter::colors(palette, selected, color.rgba());
        const qreal ratio = contrastRatio(colors.fill, colors.text);
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3 (selected %4)")
                                    .arg(colors.text.name(), colors.fill.name())
                                    .arg(ratio)
                                    .arg(selected)));
        if (selected) {
            QCOMPARE(colors.fill, opaque);
            continue;
        }
        // A tint: between the base and the colour, much nearer the base.
        QCOMPARE(colors.fill, mixColors(base, opaque, 0.18));
        // The accent stands out from the base, and is the colour itself wherever it can be.
        QVERIFY(contrastRatio(colors.border, base) >= 3.0);
        if (contrastRatio(opaque, base) >= 3.0)
            QCOMPARE(colors.border, opaque);
    }
    // No colour of its own: the palette's colours.
    QCOMPARE(AppointmentPainter::colors(palette, false, 0).fill,
             AppointmentPainter::colors(palette, false).fill);
}

void tst_AppointmentPainter::contrastRatioOfKnownPairs_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x33, 0x66, 0x99) << QColor(0x33, 0x66, 0x99) << 1.0;
    QTest::newRow("grey 767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
}

void tst_AppointmentPainter::contrastRatioOfKnownPairs()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY(qAbs(contrastRatio(a, b) - ratio) < 0.01);
    QVERIFY(qAbs(contrastRatio(b, a) - ratio) < 0.01);
}

// Eliding only the part that can be shown gives what eliding the whole text gives, whose cost
// grows with the text (a subject of megabytes made every repaint take seconds).
void tst_AppointmentPainter::elisionInputShowsTheSame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    const QString words
            = QStringLiteral("Quarterly planning with the whole department ").repeated(40);
    QTest::newRow("fits") << QStringLiteral("Lunch") << 200;
    QTest::newRow("long, narrow") << words << 40;
    QTest::newRow("long, wide") << words << 600;
    QTest::newRow("narrow letters") << QStringLiteral("i").repeated(5000) << 300;
    QTest::newRow("no room") << words << 0;
    QTest::newRow("one line of a megabyte") << QStringLiteral("x").repeated(1 << 20) << 120;
}

void tst_AppointmentPainter::elisionInputShowsTheSame()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    const QString input = AppointmentPainter::elisionInput(text, width);
    QVERIFY(input.size() <= qsizetype(width) + 2);
    QVERIFY(input.size() <= text.size() + 1);
    QFont bold = QGuiApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    QCOMPARE(metrics.elidedText(input, Qt::ElideRight, width),
             metrics.elidedText(text, Qt::ElideRight, width));
}

void tst_AppointmentPainter::textsHangFromTheVisibleTop_data()
{
    QTest::addColumn<QRect>("block");
    QTest::addColumn<QRect>("textBlock"); // in a view of (0, 0) 400 x 300
    QTest::newRow("in view") << QRect(50, 20, 100, 80) << QRect(50, 20, 100, 80);
    QTest::newRow("top at the view's") << QRect(50, 0, 100, 80) << QRect(50, 0, 100, 80);
    QTest::newRow("top above the view") << QRect(50, -30, 100, 80) << QRect(50, 0, 100, 50);
    QTest::newRow("only its last row in view") << QRect(50, -79, 100, 80) << QRect(50, 0, 100, 1);
    QTest::newRow("taller than the view") << QRect(50, -500, 100, 2000) << QRect(50, 0, 100, 1500);
    QTest::newRow("wholly above: unchanged") << QRect(50, -90, 100, 80) << QRect(50, -90, 100, 80);
    QTest::newRow("below the view's bottom") << QRect(50, 250, 100, 80) << QRect(50, 250, 100, 80);
}

void tst_AppointmentPainter::textsHangFromTheVisibleTop()
{
    QFETCH(QRect, block);
    QFETCH(QRect, textBlock);
    const QRect view(0, 0, 400, 300);
    QCOMPARE(AppointmentPainter::textBlock(block, view), textBlock);
    // The texts get the rows that are seen, so a sliver of a block gets none.
    QVERIFY(block.contains(AppointmentPainter::textBlock(block, view)));
}

// The cache's own elision (shared between blocks, shaping only about what fits) gives what
// eliding the whole text gives, at every width: texts that kern, join, carry marks that take no
// room or bidirectional marks past the cut, scripts it has no advances for, and a spaced font.
void tst_AppointmentPainter::elidedLineShowsTheSame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("spaced");
    const QString subject
            = QStringLiteral("1234 budget review planning with Farah and the whole board");
    QTest::newRow("fits") << QStringLiteral("Lunch") << false;
    QTest::newRow("subject") << subject << false;
    QTest::newRow("kerning pairs")
            << QStringLiteral("AVAWAYAVATo Ty Te LT VA").repeated(4) << false;
    QTest::newRow("ligatures") << QStringLiteral("official affluent efficient ").repeated(4)
                               << false;
    QTest::newRow("combining marks")
            << QStringLiteral("e\u0301a\u0300o\u0308 ").repeated(20) << false;
    QTest::newRow("zero-width spaces") << QStringLiteral("ab\u200b").repeated(30) << false;
    QTest::newRow("bidirectional mark past the cut")
            << subject + QStringLiteral(" \u200f\u05e9\u05dc\u05d5\u05dd \u202bx\u202c") << false;
    QTest::newRow("marks past where the width reaches")
            << QStringLiteral("ab\u202b").repeated(200) + QStringLiteral("\u2066c\u2069") << false;
    QTest::newRow("right to left")
            << QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ").repeated(8)
            << false;
    QTest::newRow("no advances kept")
            << QStringLiteral("\u4f1a\u8bae\u5ba4 ").repeated(10) << false;
    QTest::newRow("only spaces and dashes") << QStringLiteral(" - ").repeated(40) << false;
    QTest::newRow("time range") << QStringLiteral("10:15 \u2013 11:45") << false;
    // Where they stop fitting, within the widths tried.
    QTest::newRow("kerning, short") << QStringLiteral("AVATAR To Ty Yo WAVE") << false;
    QTest::newRow("subject, short") << QStringLiteral("57 budget review with Ada") << false;
    QTest::newRow("spaces at the ends") << QStringLiteral("  Lunch with Boris  ") << false;
    QTest::newRow("line break") << QStringLiteral("Lunch\nwith Boris") << false;
    QTest::newRow("letter spacing") << subject << true;
}

void tst_AppointmentPainter::elidedLineShowsTheSame()
{
    QFETCH(QString, text);
    QFETCH(bool, spaced);
    QFont font = QGuiApplication::font();
    if (spaced)
        font.setLetterSpacing(QFont::AbsoluteSpacing, -1.5);
    const ElidedTextCache cache(font);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics normalMetrics(font);
    const QFontMetrics boldMetrics(bold);
    // Twice: the second round reads what the first one kept.
    for (int round = 0; round < 2; ++round) {
        for (int width = 0; width <= 260; ++width) {
            for (bool isBold : { false, true }) {
                const QFontMetrics &metrics = isBold ? boldMetrics : normalMetrics;
                QCOMPARE(cache.elidedLine(text, width, isBold),
                         metrics.elidedText(text, Qt::ElideRight, width));
            }
        }
    }
}

namespace {

constexpr QRgb Background = 0xfff0f0f0;

QImage canvas(QSize size, int ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Background);
    return image;
}

// The device pixels of a logical rectangle, to compare two images at one place.
QImage part(const QImage &image, const QRect &logical)
{
    const int ratio = int(image.devicePixelRatio());
    return image.copy(QRect(logical.topLeft() * ratio, logical.size() * ratio));
}

} // namespace

// A block's frame is copied together from kept corners, strips and runs: it shows the same
// pixels wherever it is drawn and whatever was drawn before it (a kept strip of the same width
// but another look, direction or ratio must not be taken), with a border all round, the accent
// bar on its side, the fill inside, uniform rows between the rounded ends, and nothing outside.
void tst_AppointmentPainter::framesKeepTheirEdges_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<bool>("rightToLeft");
    for (int ratio : { 1, 2 }) {
        for (bool rtl : { false, true }) {
            const char *how = rtl ? "x, right to left" : "x";
            QTest::addRow("wide, %d%s", ratio, how) << QSize(180, 64) << ratio << rtl;
            QTest::addRow("column of a crowded day, %d%s", ratio, how)
                    << QSize(45, 33) << ratio << rtl;
            QTest::addRow("just a tile, %d%s", ratio, how) << QSize(11, 11) << ratio << rtl;
            QTest::addRow("low, %d%s", ratio, how) << QSize(60, 12) << ratio << rtl;
        }
    }
}

namespace {

// The device pixels of one block drawn in `image`: a border all round, the accent bar on its
// side down to its rounded ends, the fill inside, every row between the ends alike, the outermost
// corner pixels left rounded, and nothing drawn around it.
void checkFrame(const QImage &image, const QRect &logical, const AppointmentPainter::Colors &colors,
                Qt::LayoutDirection direction)
{
    const int ratio = int(image.devicePixelRatio());
    const QImage block = part(image, logical);
    const bool rtl = direction == Qt::RightToLeft;
    const int w = block.width();
    const int h = block.height();
    const QRgb border = colors.border.rgb();
    const int midY = h / 2;
    const auto x = [&](int fromAccent) {
        return rtl ? w - 1 - fromAccent : fromAccent;
    };
    QCOMPARE(QColor(block.pixel(w / 2, 0)), QColor(border));
    QCOMPARE(QColor(block.pixel(w / 2, h - 1)), QColor(border));
    QCOMPARE(QColor(block.pixel(w / 2, midY)), QColor(colors.fill.rgb()));
    // The accent bar and the plain side's edge one pixel wide, in the middle rows; in the last
    // rows of the rounded ends, the bar's inner part and the fill beside the plain edge.
    const int ends = 5 * ratio;
    const int accent = (AppointmentPainter::AccentWidth - 1) * ratio;
    for (int i = 0; i < accent; ++i)
        QCOMPARE(QColor(block.pixel(x(i), midY)), QColor(border));
    QCOMPARE(QColor(block.pixel(x(w - 1), midY)), QColor(border));
    for (int y : { midY, std::min(ends - 1, midY), std::max(h - ends, midY) }) {
        QCOMPARE(QColor(block.pixel(x(accent - 1), y)), QColor(border));
        QCOMPARE(QColor(block.pixel(x(w - 1 - 2 * ratio), y)), QColor(colors.fill.rgb()));
    }
    QVERIFY(block.pixel(0, 0) != border && block.pixel(w - 1, h - 1) != border);
    for (int y = ends; y < h - ends; ++y) {
        for (int i = 0; i < w; ++i)
            QCOMPARE(block.pixel(i, y), block.pixel(i, midY));
    }
    const QImage around = part(image, logical.adjusted(-1, -1, 1, 1));
    for (int i = 0; i < around.width(); ++i) {
        QCOMPARE(around.pixel(i, 0), Background);
        QCOMPARE(around.pixel(i, around.height() - 1), Background);
    }
    for (int y = 0; y < around.height(); ++y) {
        QCOMPARE(around.pixel(0, y), Background);
        QCOMPARE(around.pixel(around.width() - 1, y), Background);
    }
}

} // namespace

void tst_AppointmentPainter::framesKeepTheirEdges()
{
    QFETCH(QSize, size);
    QFETCH(int, ratio);
    QFETCH(bool, rightToLeft);
    const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::LayoutDirection other = rightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
    const QPalette palette = ::palette("#ffffff", "#000000", "#308cc6", "#ffffff");
    const auto plain = AppointmentPainter::colors(palette, false);
    const auto selected = AppointmentPainter::colors(palette, true);
    const auto own = AppointmentPainter::colors(palette, false, 0xff2e8b57);

    // Blocks of one width in the looks and directions a day mixes, side by side.
    struct Drawn
    {
        QRect rect;
        const AppointmentPainter::Colors *colors;
        Qt::LayoutDirection direction;
    };
    std::vector<Drawn> drawn;
    const AppointmentPainter::Colors *looks[] = { &plain, &selected, &own, &selected };
    const Qt::LayoutDirection directions[] = { direction, other, direction, direction };
    for (int i = 0; i < 4; ++i)
        drawn.push_back({ QRect(QPoint(3 + i * (size.width() + 7), 2 + 3 * i), size), looks[i],
                          directions[i] });
    QImage crowded = canvas(QSize(4 * size.width() + 40, size.height() + 20), ratio);
    BlockPictures pictures;
    {
        QPainter painter(&crowded);
        for (const Drawn &d : drawn)
            AppointmentPainter::paintFrame(painter, pictures, d.rect, *d.colors, d.direction);
    }
    for (const Drawn &d : drawn)
        checkFrame(crowded, d.rect, *d.colors, d.direction);

    // The same block alone, from pictures of its own, shows the same pixels as among the others.
    const QRect alone(QPoint(5, 7), size);
    QImage reference = canvas(QSize(size.width() + 10, size.height() + 14), ratio);
    {
        BlockPictures fresh;
        QPainter painter(&reference);
        AppointmentPainter::paintFrame(painter, fresh, alone, selected, other);
    }
    QCOMPARE(part(crowded, drawn[1].rect), part(reference, alone));
}

// A "+N" marker: filled, with a dashed border on each side (about two thirds of each straight
// edge drawn), the fill showing between the dashes, its count at the top, nothing outside; the
// same at both ratios and for the small marker that is still drawn as a path.
void tst_AppointmentPainter::markerKeepsItsOutline_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("ratio");
    for (int ratio : { 1, 2 }) {
        QTest::addRow("tall, %dx", ratio) << QSize(60, 300) << ratio;
        QTest::addRow("short, %dx", ratio) << QSize(40, 24) << ratio;
        QTest::addRow("smaller than a tile, %dx", ratio) << QSize(10, 40) << ratio;
    }
}

void tst_AppointmentPainter::markerKeepsItsOutline()
{
    QFETCH(QSize, size);
    QFETCH(int, ratio);
    const QPalette palette = ::palette("#ffffff", "#000000", "#308cc6", "#ffffff");
    const auto colors = AppointmentPainter::colors(palette, false);
    const AppointmentPainter::Fonts fonts(QGuiApplication::font());
    const QRect area(QPoint(4, 4), size);
    QImage image = canvas(size + QSize(8, 8), ratio);
    {
        BlockPictures pictures;
        QPainter painter(&image);
        AppointmentPainter::paintMarker(painter, pictures, area, area, colors, fonts,
                                        QStringLiteral("+12"));
    }
    const QImage marker = part(image, area);
    const int w = marker.width();
    const int h = marker.height();
    const QRgb border = colors.border.rgb();
    // Filled: the count takes at most half of it.
    int filled = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            filled += marker.pixel(x, y) == colors.fill.rgb() ? 1 : 0;
    }
    QVERIFY2(filled > w * h / 2, qPrintable(QString::number(filled)));
    // The dashes: each straight edge mostly drawn, never wholly.
    const int ends = 5 * ratio;
    const auto share = [&](auto pixelAt, int from, int to) {
        int drawn = 0;
        for (int i = from; i < to; ++i)
            drawn += pixelAt(i) == border ? 1 : 0;
        return to > from ? double(drawn) / (to - from) : -1.0; // -1: no straight part
    };
    const double sides[] = {
        share([&](int x) { return marker.pixel(x, 0); }, ends, w - ends),
        share([&](int x) { return marker.pixel(x, h - 1); }, ends, w - ends),
        share([&](int y) { return marker.pixel(0, y); }, ends, h - ends),
        share([&](int y) { return marker.pixel(w - 1, y); }, ends, h - ends),
    };
    for (double drawn : sides) {
        if (drawn < 0)
            continue;
        QVERIFY2(drawn > 0.4 && drawn < 0.9, qPrintable(QString::number(drawn)));
    }
    // The count, in the text colour, where there is room for it.
    if (size.width() >= 30 && size.height() >= fonts.lineHeight) {
        bool text = false;
        for (int y = 0; y < std::min(h, (fonts.lineHeight + 4) * ratio) && !text; ++y) {
            for (int x = 0; x < w && !text; ++x)
                text = qGray(marker.pixel(x, y)) < 60;
        }
        QVERIFY(text);
    }
    // Nothing outside but the faintest antialiasing of a stroked path.
    const QImage around = part(image, area.adjusted(-1, -1, 1, 1));
    for (int x = 0; x < around.width(); ++x) {
        for (int y : { 0, around.height() - 1 })
            QVERIFY(qAbs(qGray(around.pixel(x, y)) - qGray(Background)) <= 2);
    }
}

// A marker's count stays Padding from its sides: a count too wide for that is drawn smaller,
// and elided only once it is as small as it may be; one that fits is drawn as it is.
void tst_AppointmentPainter::markerCountKeepsItsPadding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("pixelSized");
    QFont bold = QGuiApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // As narrow as the calendar makes a column: three characters and an ellipsis.
    const int narrowest
            = 3 * metrics.averageCharWidth() + metrics.horizontalAdvance(QChar(0x2026)) + 1;
    const QString counts[]
            = { QStringLiteral("+3"), QStringLiteral("+2,484"), QStringLiteral("+123,456 more") };
    for (const QString &count : counts) {
        for (int width : { 6, 14, narrowest, 36, 48, 64, 200 }) {
            QTest::addRow("%s in %d px", qPrintable(count), width) << count << width << false;
            QTest::addRow("%s in %d px, pixel-sized font", qPrintable(count), width)
                    << count << width << true;
        }
    }
}

void tst_AppointmentPainter::markerCountKeepsItsPadding()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, pixelSized);
    QFont font = QGuiApplication::font();
    if (pixelSized)
        font.setPixelSize(13);
    const AppointmentPainter::Fonts fonts(font);
    const QRect area(20, 30, width, 60);
    const auto label = AppointmentPainter::markerLabel(area, area, fonts, text);
    const int padding = AppointmentPainter::Padding;
    const QRect room = area.adjusted(padding, 1, -padding, -1);
    if (room.width() <= 0) {
        QVERIFY(label.text.isEmpty());
        return;
    }
    const bool fits = QFontMetrics(fonts.bold).horizontalAdvance(text) <= room.width();
    if (fits) {
        QCOMPARE(label.text, text);
        QCOMPARE(label.font, fonts.bold);
    }
    if (label.text.isEmpty())
        return;
    QVERIFY(label.font.bold());
    const QFontMetrics metrics(label.font);
    QCOMPARE(label.rect.width(), metrics.horizontalAdvance(label.text));
    const auto show = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(room.contains(label.rect),
             qPrintable(show(label.rect) + QStringLiteral(" in ") + show(room)));
    // Centred, in the marker's top row, and drawn where it was measured.
    QVERIFY(qAbs((label.rect.left() - room.left()) - (room.right() - label.rect.right())) <= 1);
    QVERIFY(label.row.contains(label.rect));
    QCOMPARE(label.row.top(), area.top() + 1);
    const auto size = [&](const QFont &f) {
        return pixelSized ? qreal(f.pixelSize()) : f.pointSizeF();
    };
    QVERIFY(size(label.font) >= size(fonts.bold) * AppointmentPainter::MinimumMarkerFontScale - 1);
    // Elided only once as small as it may be.
    if (label.text != text)
        QVERIFY(size(label.font)
                <= size(fonts.bold) * AppointmentPainter::MinimumMarkerFontScale + 1);
}

QTEST_MAIN(tst_AppointmentPainter)
#include "tst_appointmentpainter.moc"
