// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentpainter.h"
#include "colormix.h"

#include <QFontMetrics>
#include <QGuiApplication>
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

QTEST_MAIN(tst_AppointmentPainter)
#include "tst_appointmentpainter.moc"
