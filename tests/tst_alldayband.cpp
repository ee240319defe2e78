// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/calendar.h>

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Zentrav;

namespace {

// Counts the queued calls that the event loop delivers, to anything.
class QueuedCallCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class tst_AllDayBand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void burstOfAdditionsLeavesOneRefresh_data();
    void burstOfAdditionsLeavesOneRefresh();
};

void tst_AllDayBand::burstOfAdditionsLeavesOneRefresh_data()
{
    QTest::addColumn<int>("additions");
    QTest::newRow("one") << 1;
    QTest::newRow("past the visible rows") << 10;
    QTest::newRow("a thousand") << 1000;
}

// Each change of a scroll area's range queues work of its own; the band brings its range up to
// date once per burst, so a million additions do not leave a million calls behind.
void tst_AllDayBand::burstOfAdditionsLeavesOneRefresh()
{
    QFETCH(int, additions);
    Calendar calendar;
    calendar.resize(400, 300);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    auto *band = calendar.findChild<QAbstractScrollArea *>(QStringLiteral("fullDayBand"));
    QVERIFY(band);

    QueuedCallCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    for (int i = 0; i < additions; ++i)
        calendar.AddFullDayAppointment(QString::number(i), QString());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(); // what the first round queued
    QCoreApplication::instance()->removeEventFilter(&counter);
    // A handful, the same for one addition as for a thousand.
    QVERIFY2(counter.count <= 10, qPrintable(QString::number(counter.count)));

    // Once the loop has turned the band holds at most its visible rows, with nothing to scroll
    // to: past three, the last is behind "+N more", and the first is drawn.
    QCOMPARE(band->verticalScrollBar()->maximum(), 0);
    const AppointmentId last = calendar.dayAppointments().constLast();
    calendar.ensureVisible(last);
    QCOMPARE(calendar.appointmentRect(last).isEmpty(), additions > 3);
    QVERIFY(!calendar.appointmentRect(calendar.dayAppointments().constFirst()).isEmpty());
}

QTEST_MAIN(tst_AllDayBand)

#include "tst_alldayband.moc"
