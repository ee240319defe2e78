// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Run with QT_SCALE_FACTOR=1.5 (set by CTest): a logical pixel is a device pixel and a half, so
// lines fall between device pixels and widgets start part-way into one.

#include <Zentrav/calendar.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <cmath>

using namespace Zentrav;

class tst_FractionalScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void linesStayWhole_data();
    void linesStayWhole();
};

void tst_FractionalScale::initTestCase()
{
    QVERIFY(qAbs(qApp->devicePixelRatio() - 1.5) < 1e-9);
}

void tst_FractionalScale::linesStayWhole_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");
    // Even and odd logical positions and sizes put the frame's edges on and between device
    // pixels.
    QTest::newRow("even") << QPoint(10, 10) << QSize(400, 300);
    QTest::newRow("odd") << QPoint(11, 13) << QSize(401, 299);
    QTest::newRow("mixed") << QPoint(10, 11) << QSize(397, 302);
}

// Each line of the frame and an hour line of the day, at three points along it: among the
// device pixels its logical pixel touches, one at least has the line's colour exactly (present,
// and not blurred into its neighbours).
void tst_FractionalScale::linesStayWhole()
{
    QFETCH(QPoint, position);
    QFETCH(QSize, size);

    QWidget window;
    window.resize(size + QSize(2 * position.x(), 2 * position.y()));
    Calendar calendar(&window);
    calendar.setGeometry(QRect(position, size));
    calendar.setHourHeight(40);
    calendar.scrollToTime(QTime(8, 0));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(ratio, 1.5);
    const QRgb line = calendar.palette().color(QPalette::Mid).rgb();

    // Whether any device pixel of the logical pixel (x, y) of the window has the line's colour.
    const auto lineAt = [&](int x, int y) {
        for (int dx = int(std::floor(x * ratio)); dx < int(std::ceil((x + 1) * ratio)); ++dx) {
            for (int dy = int(std::floor(y * ratio)); dy < int(std::ceil((y + 1) * ratio)); ++dy) {
                if (image.pixel(dx, dy) == line)
                    return true;
            }
        }
        return false;
    };
    const QRect frame(position, size);
    for (const double along : { 0.25, 0.5, 0.75 }) {
        const int x = frame.left() + int(frame.width() * along);
        const int y = frame.top() + int(frame.height() * along);
        QVERIFY2(lineAt(frame.left(), y), "left");
        QVERIFY2(lineAt(frame.right(), y), "right");
        QVERIFY2(lineAt(x, frame.top()), "top");
        QVERIFY2(lineAt(x, frame.bottom()), "bottom");
    }
    // The hour line at 10:00, two hours below the top of the view.
    QWidget *viewport = calendar.viewport();
    const QPoint hour = viewport->mapTo(&window, QPoint(0, 2 * calendar.HourHeight()));
    for (const double along : { 0.25, 0.5, 0.75 })
        QVERIFY2(lineAt(hour.x() + int(viewport->width() * along), hour.y()), "hour line");
}

QTEST_MAIN(tst_FractionalScale)
#include "tst_fractionalscale.moc"
