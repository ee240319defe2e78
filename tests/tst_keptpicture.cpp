// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Kept pictures: when one is kept, that a kept one shows what its renderer paints directly, and
// that a calendar whose look changes while it is shown shows what a calendar made in that look
// shows. Registered at scale factors 1, 1.5 and 2; the huge window runs in a child process at
// scale factor 3.

#include "keptpicture.h"
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QProcess>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace Zentrav;

namespace {

// A key for pictures in the helper's own tests: what the test renderer draws from.
struct ColorKey
{
    QRgb color = 0;
    bool operator==(const ColorKey &) const = default;
};

// An antialiased shape and a text on a background of their own, as the widgets' pictures are:
// they show any shift, scale or blur of a copy.
void paintScene(QPainter &painter, QSize size, QRgb color)
{
    painter.fillRect(QRect(QPoint(0, 0), size), QColor(0xfa, 0xf4, 0xe0));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor::fromRgb(color), 1.5));
    painter.setBrush(QColor(40, 160, 90, 140));
    painter.drawEllipse(QRectF(2.25, 3.5, size.width() - 5.0, size.height() - 7.0));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("Kept 09:30"));
}

QImage canvas(QSize size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(0xfff0f0f0);
    return image;
}

// A proxy of Fusion that draws frames in a colour of its own, so that two of them differ only in
// what they draw (a frame of the same width).
class FrameColorStyle : public QProxyStyle
{
public:
    explicit FrameColorStyle(QColor color)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
        , m_color(color)
    { }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element != CE_ShapedFrame) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), m_color);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), m_color);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), m_color);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), m_color);
    }

private:
    QColor m_color;
};

QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 10), QTime(hour, minute));
}

// A day with side-by-side blocks, a crowded cluster with its "+N" marker, a selection and
// full-day appointments.
void fill(Calendar &calendar)
{
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar.setMilitaryTime(true);
    calendar.setDate(QDate(2026, 3, 10));
    calendar.resize(520, 420);
    calendar.setHourHeight(44);
    const AppointmentId first
            = calendar.addAppointment(at(8, 0), at(9, 30), QStringLiteral("Stand-up"));
    calendar.addAppointment(at(8, 30), at(10, 0), QStringLiteral("Review"));
    for (int i = 0; i < 14; ++i)
        calendar.addAppointment(at(10, 0), at(11, 30), QStringLiteral("Crowded %1").arg(i));
    calendar.addAppointment(at(12, 0), at(13, 0), QStringLiteral("Lunch"));
    for (int i = 0; i < 4; ++i)
        calendar.addFullDayAppointment(QDate(2026, 3, 10), QStringLiteral("All day %1").arg(i));
    calendar.setSelectedAppointment(first);
    calendar.scrollToTime(QTime(7, 30));
}

using Look = std::function<void(Calendar &)>;

} // namespace

class tst_KeptPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ratioFor_data();
    void ratioFor();
    void keptShowsWhatIsPaintedDirectly_data();
    void keptShowsWhatIsPaintedDirectly();
    void keyAndDropDecideWhatIsKept();
    void calendarFollowsItsLook_data();
    void calendarFollowsItsLook();
    void hugeWindowPaints();

private:
    std::unique_ptr<QStyle> m_first; // the look a calendar is shown in first
    std::vector<std::unique_ptr<QStyle>> m_styles; // the looks it changes to
};

void tst_KeptPicture::ratioFor_data()
{
    QTest::addColumn<qreal>("deviceRatio");
    QTest::addColumn<QTransform>("world");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("ratio");
    const QSize small(40, 30);
    QTest::newRow("ratio 1") << 1.0 << QTransform() << small << 1;
    QTest::newRow("ratio 2") << 2.0 << QTransform() << small << 2;
    QTest::newRow("ratio 3, whole translation")
            << 3.0 << QTransform::fromTranslate(7, -4) << small << 3;
    QTest::newRow("ratio 2, half a logical pixel: a whole device pixel")
            << 2.0 << QTransform::fromTranslate(0.5, 0) << small << 2;
    QTest::newRow("ratio 2, a quarter: half a device pixel")
            << 2.0 << QTransform::fromTranslate(0.25, 0) << small << 0;
    QTest::newRow("fractional ratio") << 1.5 << QTransform() << small << 0;
    // Rendered into an image of another ratio than the widget's own.
    QTest::newRow("scaled by the painter") << 1.0 << QTransform::fromScale(2, 2) << small << 0;
    QTest::newRow("scaled unevenly") << 1.0 << QTransform::fromScale(1, 2) << small << 0;
    QTest::newRow("rotated") << 1.0 << QTransform().rotate(90) << small << 0;
    QTest::newRow("smaller than a device pixel")
            << 1.0 << QTransform::fromScale(0.5, 0.5) << small << 0;
    // The bound on a kept picture's pixels, at and past it.
    QTest::newRow("at the bound") << 1.0 << QTransform() << QSize(2048, 2048) << 1;
    QTest::newRow("past the bound") << 1.0 << QTransform() << QSize(2048, 2049) << 0;
    QTest::newRow("past the bound at ratio 2") << 2.0 << QTransform() << QSize(1024, 1025) << 0;
    QTest::newRow("a window's width at ratio 3") << 3.0 << QTransform() << QSize(10000, 3) << 3;
}

void tst_KeptPicture::ratioFor()
{
    QFETCH(qreal, deviceRatio);
    QFETCH(QTransform, world);
    QFETCH(QSize, size);
    QFETCH(int, ratio);
    QImage image = canvas(QSize(8, 8), deviceRatio);
    QPainter painter(&image);
    painter.setWorldTransform(world);
    QCOMPARE(KeptPictures::ratioFor(painter, size), ratio);
}

// A part of a picture, copied from what was kept, shows the pixels its renderer paints there
// directly; where no picture may be kept, the renderer paints directly.
void tst_KeptPicture::keptShowsWhatIsPaintedDirectly_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QRect>("part");
    QTest::addColumn<bool>("kept");
    const QRect whole(0, 0, 120, 60);
    QTest::newRow("whole, ratio 1") << 1.0 << QPoint(0, 0) << whole << true;
    QTest::newRow("whole, ratio 2, moved") << 2.0 << QPoint(13, 7) << whole << true;
    QTest::newRow("part, ratio 2") << 2.0 << QPoint(5, -20) << QRect(30, 25, 50, 30) << true;
    QTest::newRow("part, ratio 3") << 3.0 << QPoint(0, 3) << QRect(1, 1, 117, 9) << true;
    QTest::newRow("ratio 1.5: painted directly") << 1.5 << QPoint(3, 3) << whole << false;
    QTest::newRow("part past the picture: painted directly")
            << 1.0 << QPoint(0, 0) << QRect(100, 0, 40, 20) << false;
}

void tst_KeptPicture::keptShowsWhatIsPaintedDirectly()
{
    QFETCH(qreal, ratio);
    QFETCH(QPoint, origin);
    QFETCH(QRect, part);
    QFETCH(bool, kept);
    const QSize size(120, 60);
    const QRgb color = 0xff2040c0;
    const auto render = [&](QPainter &p, const QRect &) {
        paintScene(p, size, color);
    };
    // Direct: the renderer at the origin, under a clip to the part.
    QImage expected = canvas(QSize(150, 100), ratio);
    {
        QPainter painter(&expected);
        painter.setClipRect(part.translated(origin));
        painter.translate(origin);
        render(painter, part);
    }
    KeptPicture<ColorKey> picture;
    for (int round = 0; round < 2; ++round) {
        QImage image = canvas(QSize(150, 100), ratio);
        {
            QPainter painter(&image);
            painter.setClipRect(part.translated(origin));
            picture.paint(painter, ColorKey { color }, size, origin, part, render);
        }
        QCOMPARE(image, expected);
        QCOMPARE(picture.isKept(), kept);
        // The second round is a copy of the first.
        QCOMPARE(picture.lastPaintWasCached(), kept && round == 1);
    }
}

void tst_KeptPicture::keyAndDropDecideWhatIsKept()
{
    const QSize size(60, 40);
    QRgb color = 0xffc02020;
    int renders = 0;
    const auto render = [&](QPainter &p, const QRect &) {
        ++renders;
        paintScene(p, size, color);
    };
    KeptPicture<ColorKey> picture;
    const auto paint = [&] {
        QImage image = canvas(size, 2);
        QPainter painter(&image);
        picture.paint(painter, ColorKey { color }, size, QPoint(0, 0), QRect(QPoint(0, 0), size),
                      render);
        painter.end();
        return image;
    };
    const QImage red = paint();
    QCOMPARE(paint(), red);
    QCOMPARE(renders, 1);
    color = 0xff20c020; // a new key: drawn again
    const QImage green = paint();
    QCOMPARE(renders, 2);
    QVERIFY(green != red);
    picture.drop();
    QVERIFY(!picture.isKept());
    QCOMPARE(paint(), green);
    QCOMPARE(renders, 3);
}

void tst_KeptPicture::calendarFollowsItsLook_data()
{
    QTest::addColumn<Look>("look");
    // Whether the change shows at a fractional scale too, where the frame's lines are drawn
    // over in the palette's colour.
    QTest::addColumn<bool>("showsAtEveryScale");
    QTest::newRow("style") << Look([this](Calendar &c) {
        m_styles.emplace_back(QStyleFactory::create(QStringLiteral("Windows")));
        c.setStyle(m_styles.back().get());
    }) << true;
    // Another style of the same frame width, made where the calendar's first style was: only
    // dropping what the first drew shows the second's frame.
    QTest::newRow("style at the address of the last") << Look([this](Calendar &c) {
        c.setStyle(nullptr);
        m_first.reset();
        m_styles.push_back(std::make_unique<FrameColorStyle>(Qt::blue));
        c.setStyle(m_styles.back().get());
    }) << false;
    QTest::newRow("palette") << Look([](Calendar &c) {
        QPalette dark(QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
        dark.setColor(QPalette::Mid, QColor(0x90, 0x60, 0x60));
        c.setPalette(dark);
    }) << true;
    QTest::newRow("font") << Look([](Calendar &c) {
        QFont font = c.font();
        font.setPointSize(font.pointSize() + 3);
        font.setItalic(true);
        c.setFont(font);
    }) << true;
    QTest::newRow("style, palette and font") << Look([this](Calendar &c) {
        m_styles.emplace_back(QStyleFactory::create(QStringLiteral("Windows")));
        c.setStyle(m_styles.back().get());
        c.setPalette(QPalette(QColor(0x80, 0x40, 0x20)));
        QFont font = c.font();
        font.setPointSize(font.pointSize() - 1);
        c.setFont(font);
    }) << true;
}

// A shown calendar whose look changes shows what a calendar made in that look shows: no kept
// picture outlives the look it was drawn in.
void tst_KeptPicture::calendarFollowsItsLook()
{
    QFETCH(Look, look);
    QFETCH(bool, showsAtEveryScale);
    m_first = std::make_unique<FrameColorStyle>(Qt::red);
    QImage before;
    QImage after;
    {
        Calendar calendar;
        calendar.setStyle(m_first.get());
        fill(calendar);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        before = calendar.grab().toImage(); // its pictures are kept from here on
        QCOMPARE(calendar.grab().toImage(), before);
        look(calendar);
        QCoreApplication::sendPostedEvents();
        after = calendar.grab().toImage();
    }
    QImage expected;
    {
        Calendar fresh;
        if (m_first)
            fresh.setStyle(m_first.get());
        look(fresh);
        fill(fresh);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        expected = fresh.grab().toImage();
    }
    QCOMPARE(after.devicePixelRatio(), qApp->devicePixelRatio());
    QCOMPARE(after, expected);
    // The change shows, so the comparison could have caught a picture that outlived it.
    const qreal ratio = after.devicePixelRatio();
    if (showsAtEveryScale || ratio == std::round(ratio))
        QVERIFY(expected != before);
    m_first.reset();
    m_styles.clear();
}

// A window whose backing store passes 2 GiB (10,000 x 10,000 at scale factor 3) paints: its
// bottom rows, frame, blocks and scroll bar there included, the same as into a small image. The
// large image is only touched where it is painted.
void tst_KeptPicture::hugeWindowPaints()
{
    if (!qEnvironmentVariableIsSet("ZENTRAV_HUGE_WINDOW")) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZENTRAV_HUGE_WINDOW"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("3"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    { QStringLiteral("hugeWindowPaints") });
        QVERIFY(child.waitForFinished(240000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        return;
    }
    QCOMPARE(qApp->devicePixelRatio(), 3.0);
    Calendar calendar;
    const QSize size(10000, 10000);
    calendar.resize(size);
    calendar.setDate(QDate(2026, 3, 10));
    calendar.setHourHeight(400);
    for (int i = 0; i < 3; ++i)
        calendar.addAppointment(at(22, 0), at(23, 59), QStringLiteral("Late %1").arg(i));
    calendar.scrollToTime(QTime(0, 0));
    // The left and bottom sides of the frame with the late blocks, and the scroll bar's end
    // with the right side.
    const QList<QRect> parts { QRect(0, 9000, 400, 1000), QRect(9900, 9000, 100, 1000) };
    QImage huge(size * 3, QImage::Format_RGB32);
    if (huge.isNull())
        QSKIP("No address space for a backing store of 2 GiB");
    huge.setDevicePixelRatio(3);
    QRegion region;
    for (const QRect &part : parts)
        region += part;
    calendar.render(&huge, parts.front().topLeft(), region);
    for (const QRect &part : parts) {
        QImage small(part.size() * 3, QImage::Format_RGB32);
        small.setDevicePixelRatio(3);
        calendar.render(&small, QPoint(0, 0), QRegion(part));
        QImage copied = huge.copy(QRect(part.topLeft() * 3, part.size() * 3));
        copied.setDevicePixelRatio(3);
        QCOMPARE(copied, small);
    }
}

QTEST_MAIN(tst_KeptPicture)
#include "tst_keptpicture.moc"
