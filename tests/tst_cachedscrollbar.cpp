// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// The scroll bar keeps the style's picture of itself between paints. Each case changes one
// thing the picture depends on after it was kept, and the next paint must show what the style
// draws then: a kept picture that outlived its cause shows the old one.

#include "cachedscrollbar.h"
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QBackingStore>
#include <QHoverEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>

#include <functional>
#include <memory>

using namespace Zentrav;

class tst_CachedScrollBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void keptPictureFollowsChanges_data();
    void keptPictureFollowsChanges();
    void unchangedBarIsCopied();
    void calendarsBarFollowsScrollAndPalette_data();
    void calendarsBarFollowsScrollAndPalette();

private:
    std::unique_ptr<QStyle> m_marking;
    std::unique_ptr<QStyle> m_windows;
};

namespace {

// QScrollBar::initStyleOption is protected; a pointer to it through a subclass names the same
// member.
struct OptionAccess : QScrollBar
{
    using QScrollBar::initStyleOption;
};

// Fusion, with the hovered part and a pressed look drawn over it in colours of their own, so
// that a picture kept across a change of either cannot pass for the new one.
class MarkingStyle : public QProxyStyle
{
public:
    MarkingStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    { }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ScrollBar || option->activeSubControls == SC_None)
            return;
        const QRect part = subControlRect(control, option,
                                          SubControl(option->activeSubControls.toInt()), widget);
        painter->fillRect(part.adjusted(2, 2, -2, -2),
                          option->state & State_Sunken ? Qt::blue : Qt::magenta);
    }
};

// Made and deleted by the test object, while the application exists.
QStyle *g_marking = nullptr;
QStyle *g_windows = nullptr;

QRect partRect(const CachedScrollBar &bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    (bar.*(&OptionAccess::initStyleOption))(&option);
    option.subControls = QStyle::SC_All;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

void hover(CachedScrollBar &bar, QEvent::Type type, QPoint at)
{
    const QPointF global = bar.mapToGlobal(QPointF(at));
    QHoverEvent event(type, QPointF(at), global, QPointF(-1, -1));
    QApplication::sendEvent(&bar, &event);
}

// The bar painted into an image of the given device pixel ratio.
QImage paint(CachedScrollBar &bar, qreal ratio)
{
    QImage image(bar.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::green);
    bar.render(&image);
    return image;
}

// What the style draws for the bar as it is now, nothing kept.
QImage uncached(CachedScrollBar &bar, qreal ratio)
{
    bar.setCaching(false);
    QImage image = paint(bar, ratio);
    bar.setCaching(true);
    return image;
}

using Change = std::function<void(CachedScrollBar &)>;

} // namespace

void tst_CachedScrollBar::initTestCase()
{
    m_marking = std::make_unique<MarkingStyle>();
    m_windows.reset(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(m_windows);
    g_marking = m_marking.get();
    g_windows = m_windows.get();
}

void tst_CachedScrollBar::cleanupTestCase()
{
    g_marking = nullptr;
    g_windows = nullptr;
}

void tst_CachedScrollBar::keptPictureFollowsChanges_data()
{
    QTest::addColumn<QStyle *>("style");
    // What the bar goes through before its picture is kept (painted), and the change after.
    QTest::addColumn<Change>("setUp");
    QTest::addColumn<Change>("change");
    // The paint after the change is at this multiple of the bar's device pixel ratio.
    QTest::addColumn<qreal>("scale");

    const Change nothing = [](CachedScrollBar &) {
    };
    const auto add = [&](const char *name, Change change) {
        QTest::newRow(name) << static_cast<QStyle *>(nullptr) << nothing << change << 1.0;
    };
    add("scroll", [](CachedScrollBar &bar) { bar.setValue(60); });
    add("range", [](CachedScrollBar &bar) { bar.setRange(0, 400); });
    add("page step", [](CachedScrollBar &bar) { bar.setPageStep(80); });
    add("taller", [](CachedScrollBar &bar) { bar.resize(bar.width(), bar.height() + 90); });
    add("palette", [](CachedScrollBar &bar) { bar.setPalette(QPalette(Qt::darkRed)); });
    add("disabled", [](CachedScrollBar &bar) { bar.setEnabled(false); });
    add("other style", [](CachedScrollBar &bar) { bar.setStyle(g_windows); });
    add("upside down", [](CachedScrollBar &bar) { bar.setInvertedAppearance(true); });

    // Rendered into an image of twice the widget's ratio (a screenshot for print, say).
    QTest::newRow("ratio 1 to 2") << static_cast<QStyle *>(nullptr) << nothing << nothing << 2.0;
    QTest::newRow("scroll at ratio 2")
            << static_cast<QStyle *>(nullptr) << nothing
            << Change([](CachedScrollBar &bar) { bar.setValue(60); }) << 2.0;

    // The hovered and pressed parts, made visible by the marking style.
    const auto at = [](QStyle::SubControl part) {
        return [part](CachedScrollBar &bar) {
            return partRect(bar, part).center();
        };
    };
    const auto slider = at(QStyle::SC_ScrollBarSlider);
    const auto arrow = at(QStyle::SC_ScrollBarAddLine);
    const Change enterSlider = [=](CachedScrollBar &bar) {
        hover(bar, QEvent::HoverEnter, slider(bar));
    };
    const Change press = [=](CachedScrollBar &bar) {
        QTest::mousePress(&bar, Qt::LeftButton, {}, slider(bar));
    };
    const auto marked = [&](const char *name, Change setUp, Change change) {
        QTest::newRow(name) << g_marking << setUp << change << 1.0;
    };
    marked("hover the slider", nothing, enterSlider);
    marked("hover from slider to arrow", enterSlider,
           [=](CachedScrollBar &bar) { hover(bar, QEvent::HoverMove, arrow(bar)); });
    marked("leave", enterSlider,
           [](CachedScrollBar &bar) { hover(bar, QEvent::HoverLeave, QPoint(-1, -1)); });
    marked("press on the slider", nothing, press);
    marked("release", press, [=](CachedScrollBar &bar) {
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, slider(bar));
    });
    marked("scroll while hovered", enterSlider, [](CachedScrollBar &bar) { bar.setValue(70); });
}

void tst_CachedScrollBar::keptPictureFollowsChanges()
{
    QFETCH(QStyle *, style);
    QFETCH(Change, setUp);
    QFETCH(Change, change);
    QFETCH(qreal, scale);

    CachedScrollBar bar(Qt::Vertical);
    if (style)
        bar.setStyle(style);
    bar.setRange(0, 100);
    bar.setPageStep(20);
    bar.setValue(10);
    bar.resize(bar.sizeHint().width(), 300);
    setUp(bar);
    const qreal own = bar.devicePixelRatioF();
    const qreal ratio = own * scale;

    const QImage before = paint(bar, own); // kept from here on
    QCOMPARE(before, uncached(bar, own));
    change(bar);
    const QImage after = paint(bar, ratio);
    const QImage expected = uncached(bar, ratio);
    QCOMPARE(after, expected);
    // Each change shows, so the comparison above could have caught a stale picture.
    QVERIFY(expected.size() != before.size() || expected != before);
    // And what is kept now is right too.
    QCOMPARE(paint(bar, ratio), expected);
}

// Painting again with nothing changed is a copy of the kept picture, the style's own.
void tst_CachedScrollBar::unchangedBarIsCopied()
{
    CachedScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.setValue(30);
    bar.resize(bar.sizeHint().width(), 300);
    const qreal own = bar.devicePixelRatioF();
    const QImage first = paint(bar, own);
    QVERIFY(!bar.lastPaintWasCached());
    QCOMPARE(paint(bar, own), first);
    QVERIFY(bar.lastPaintWasCached());
    QCOMPARE(first, uncached(bar, own));
}

void tst_CachedScrollBar::calendarsBarFollowsScrollAndPalette_data()
{
    QTest::addColumn<std::function<void(Calendar &)>>("change");
    QTest::newRow("scroll") << std::function<void(Calendar &)>(
            [](Calendar &calendar) { calendar.scrollToTime(QTime(15, 0)); });
    QTest::newRow("palette") << std::function<void(Calendar &)>(
            [](Calendar &calendar) { calendar.setPalette(QPalette(Qt::darkCyan)); });
    QTest::newRow("shorter") << std::function<void(Calendar &)>(
            [](Calendar &calendar) { calendar.resize(calendar.width(), 250); });
}

// The calendar's own bar, in a shown window: what the window shows of it after the change is
// what the style draws.
void tst_CachedScrollBar::calendarsBarFollowsScrollAndPalette()
{
    QFETCH(std::function<void(Calendar &)>, change);

    QWidget window;
    window.resize(420, 420);
    Calendar calendar(&window);
    calendar.setGeometry(10, 10, 400, 400);
    calendar.setHourHeight(40);
    calendar.scrollToTime(QTime(8, 0));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *bar = qobject_cast<CachedScrollBar *>(calendar.verticalScrollBar());
    QVERIFY(bar);
    QVERIFY(bar->isVisible());

    // The window's backing store after a repaint through it: what the screen would get.
    const auto shown = [&] {
        window.repaint();
        QPaintDevice *device = window.backingStore()->paintDevice();
        if (device->devType() != QInternal::Image)
            return QImage();
        const QImage &store = *static_cast<QImage *>(device);
        const qreal ratio = store.devicePixelRatio();
        return store.copy(QRect(bar->mapTo(&window, QPoint(0, 0)) * ratio, bar->size() * ratio));
    };
    const QImage before = shown();
    if (before.isNull())
        QSKIP("the platform's backing store is not an image");
    change(calendar);
    QCoreApplication::sendPostedEvents();
    const QImage after = shown();
    bar->setCaching(false);
    const QImage expected = shown();
    QCOMPARE(after, expected);
    QVERIFY(expected != before);
}

QTEST_MAIN(tst_CachedScrollBar)

#include "tst_cachedscrollbar.moc"
