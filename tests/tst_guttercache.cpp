// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// The hour gutter is copied from a picture of the whole day. Each case changes one thing the
// gutter is drawn from after the picture was kept, and the next paint must match what
// DayPainter draws then: a picture that outlived its cause shows the old gutter.

#include "calendar_p.h"
#include "daypainter.h"
#include "guttercache.h"
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStaticText>
#include <QTest>

#include <functional>

using namespace Zentrav;

namespace {

// What the gutter is drawn from.
struct Scene
{
    QPalette palette = QApplication::palette();
    QFont font = QApplication::font();
    int viewportWidth = 400;
    int viewportHeight = 300;
    int gutterWidth = 50;
    int hourHeight = 40;
    int offset = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QRect exposed; // the whole view when empty
    qreal ratio = 1;
    std::vector<QStaticText> labels;
    quint64 generation = 0;

    Scene() { makeLabels(QStringLiteral("%1:00")); }

    void makeLabels(const QString &pattern)
    {
        labels.clear();
        for (int hour = 0; hour < 24; ++hour) {
            QStaticText label(pattern.arg(hour, 2, 10, QLatin1Char('0')));
            label.prepare(QTransform(), font);
            labels.push_back(label);
        }
        ++generation;
    }

    DayGeometry geometry() const
    {
        return DayGeometry(viewportWidth, gutterWidth, TimeScale { hourHeight, offset }, direction);
    }

    // The view painted through the cache, or by DayPainter alone when it is null.
    QImage paint(GutterCache *cache) const
    {
        QImage image(QSize(viewportWidth, viewportHeight) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::green);
        QPainter painter(&image);
        painter.setFont(font);
        const QRect area = exposed.isEmpty() ? QRect(0, 0, viewportWidth, viewportHeight) : exposed;
        painter.setClipRect(area);
        const DayGeometry geo = geometry();
        if (cache)
            cache->paint(painter, palette, geo, viewportHeight, area, labels, generation);
        else
            DayPainter(painter, palette, geo).paintGutter(area, labels);
        return image;
    }
};

using Change = std::function<void(Scene &)>;

} // namespace

class tst_GutterCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptPictureFollowsChanges_data();
    void keptPictureFollowsChanges();
    void scrollingKeepsThePicture();
    void calendarsGutterFollowsItsLabels_data();
    void calendarsGutterFollowsItsLabels();
};

void tst_GutterCache::keptPictureFollowsChanges_data()
{
    QTest::addColumn<Change>("change");
    const auto add = [](const char *name, Change change) {
        QTest::newRow(name) << change;
    };
    add("scroll", [](Scene &s) { s.offset = 333; });
    add("hour height", [](Scene &s) { s.hourHeight = 55; });
    add("palette", [](Scene &s) { s.palette = QPalette(Qt::darkBlue); });
    add("labels made again", [](Scene &s) { s.makeLabels(QStringLiteral("%1 h")); });
    add("font", [](Scene &s) {
        s.font.setPointSize(s.font.pointSize() * 2);
        s.makeLabels(QStringLiteral("%1:00"));
    });
    add("right to left", [](Scene &s) { s.direction = Qt::RightToLeft; });
    add("wider gutter", [](Scene &s) { s.gutterWidth = 80; });
    add("wider view, right to left", [](Scene &s) {
        s.direction = Qt::RightToLeft;
        s.viewportWidth = 500;
    });
    add("view taller than the day", [](Scene &s) { s.hourHeight = 10; });
    add("ratio 2", [](Scene &s) { s.ratio = 2; });
    add("ratio 2, scrolled", [](Scene &s) {
        s.ratio = 2;
        s.offset = 210;
    });
    add("part of the view, scrolled", [](Scene &s) {
        s.exposed = QRect(0, 37, 200, 90);
        s.offset = 120;
    });
    // At a fractional ratio the gutter is DayPainter's own.
    add("ratio 1.5", [](Scene &s) { s.ratio = 1.5; });
}

void tst_GutterCache::keptPictureFollowsChanges()
{
    QFETCH(Change, change);

    Scene scene;
    GutterCache cache;
    const QImage before = scene.paint(&cache); // kept from here on
    QCOMPARE(before, scene.paint(nullptr));
    change(scene);
    const QImage expected = scene.paint(nullptr);
    QCOMPARE(scene.paint(&cache), expected);
    // Each change shows, so the comparison above could have caught a stale picture.
    QVERIFY(expected.size() != before.size() || expected != before);
    // And what is kept now is right too.
    QCOMPARE(scene.paint(&cache), expected);
}

// The picture is of the whole day: scrolling copies another part of it, and draws nothing.
void tst_GutterCache::scrollingKeepsThePicture()
{
    Scene scene;
    GutterCache cache;
    scene.paint(&cache);
    QVERIFY(!cache.lastPaintWasCached());
    for (const int offset : { 40, 41, 500, 960 - 300 }) {
        scene.offset = offset;
        QCOMPARE(scene.paint(&cache), scene.paint(nullptr));
        QVERIFY(cache.lastPaintWasCached());
    }
}

void tst_GutterCache::calendarsGutterFollowsItsLabels_data()
{
    QTest::addColumn<std::function<void(Calendar &)>>("change");
    using F = std::function<void(Calendar &)>;
    QTest::newRow("12-hour clock") << F([](Calendar &c) { c.setMilitaryTime(false); });
    QTest::newRow("font") << F([](Calendar &c) {
        QFont font = c.font();
        font.setPointSize(font.pointSize() + 3);
        c.setFont(font);
    });
    // The same widths and height in most fonts: only the labels tell.
    QTest::newRow("italic") << F([](Calendar &c) {
        QFont font = c.font();
        font.setItalic(true);
        c.setFont(font);
    });
    QTest::newRow("locale") << F(
            [](Calendar &c) { c.setLocale(QLocale(QLocale::Arabic, QLocale::Egypt)); });
    QTest::newRow("palette") << F([](Calendar &c) { c.setPalette(QPalette(Qt::darkYellow)); });
    QTest::newRow("hour height") << F([](Calendar &c) { c.setHourHeight(61); });
}

// The calendar's own gutter, after what its labels are made from changed: the same as when
// nothing was kept.
void tst_GutterCache::calendarsGutterFollowsItsLabels()
{
    QFETCH(std::function<void(Calendar &)>, change);

    Calendar calendar;
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar.setMilitaryTime(true);
    calendar.resize(500, 400);
    calendar.scrollToTime(QTime(7, 0));
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QWidget *viewport = calendar.viewport();
    GutterCache &cache = CalendarPrivate::get(&calendar)->canvas.gutterCache();
    const auto gutter = [&] {
        const QImage view = viewport->grab().toImage();
        const qreal ratio = view.devicePixelRatio();
        // Both sides: a right-to-left locale puts the gutter on the right.
        return QPair(view.copy(QRect(QPoint(0, 0), QSize(100, viewport->height()) * ratio)),
                     view.copy(QRect(QPoint(int((viewport->width() - 100) * ratio), 0),
                                     QSize(100, viewport->height()) * ratio)));
    };
    const auto before = gutter();
    // The calendar paints its gutter through the cache: a second paint is a copy.
    QCOMPARE(gutter(), before);
    QVERIFY(cache.lastPaintWasCached());
    change(calendar);
    QCoreApplication::sendPostedEvents();
    const auto after = gutter();
    cache.clear();
    const auto expected = gutter();
    QVERIFY(!cache.lastPaintWasCached());
    QCOMPARE(after, expected);
    QVERIFY(expected != before);
}

QTEST_MAIN(tst_GutterCache)

#include "tst_guttercache.moc"
