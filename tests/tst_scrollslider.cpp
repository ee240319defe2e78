// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "monkey/userinput.h"
#include "scrollslider.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>

// Checks when a slider raises Scroll: for steps that come from keys, the mouse or the
// accessibility interface, and not for values the program sets. Each test builds its own
// SliderFixture, which notes the slider's value at every Scroll. Comparing that list with an
// expected one checks the number, the order and the values of the signals at once. The functions
// ending in _data fill the tables from which the tests of the same name fetch one row per run.
class tst_ScrollSlider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userStepsRaiseScrollWithTheNewValue_data();
    void userStepsRaiseScrollWithTheNewValue();
    void programChangesRaiseNothing();
    void dragRaisesScrollAtEveryPosition();
    void trackClickRaisesScrollAfterAPageStep();
    void assistiveTechnologyValuesAreTheUsers_data();
    void assistiveTechnologyValuesAreTheUsers();
};

namespace {

// Gives each test a fresh slider at 40 in the range 10 to 255, with steps of 1 and pages of 5. The
// expected lists in this file are worked out from these numbers, so changing one here means
// recomputing them.
struct SliderFixture
{
    ScrollSlider slider { Qt::Horizontal };
    QList<int> scrolls; // the value seen at each Scroll
    SliderFixture()
    {
        slider.setRange(10, 255);
        slider.setSingleStep(1);
        slider.setPageStep(5);
        slider.setValue(40);
        slider.resize(400, 30);
        // Connected after the setup, so the list starts empty whatever the calls above raise.
        // Reading value() inside the slot also checks that the slider already holds the new value
        // when Scroll arrives. The lambda keeps this, so the fixture has to stay where it was
        // built.
        QObject::connect(&slider, &ScrollSlider::Scroll, &slider,
                         [this] { scrolls.append(slider.value()); });
    }
};

} // namespace

void tst_ScrollSlider::userStepsRaiseScrollWithTheNewValue_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("arrow steps") << QList<int> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Left }
                                 << QList<int> { 41, 42, 41 };
    // PageUp goes towards the larger values: 40 + 5 = 45, then back to 40 and on to 35.
    QTest::newRow("page steps") << QList<int> { Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_PageDown }
                                << QList<int> { 45, 40, 35 };
    QTest::newRow("to the ends") << QList<int> { Qt::Key_End, Qt::Key_Home }
                                 << QList<int> { 255, 10 };
    // A step that cannot move the thumb changes nothing and raises nothing.
    QTest::newRow("past the end") << QList<int> { Qt::Key_End, Qt::Key_Right, Qt::Key_PageUp }
                                  << QList<int> { 255 };
}

void tst_ScrollSlider::userStepsRaiseScrollWithTheNewValue()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, expected);
    SliderFixture f;
    // Keys go straight to the widget, so the slider need not be shown for this test.
    for (int key : keys)
        QTest::keyClick(&f.slider, Qt::Key(key));
    QCOMPARE(f.scrolls, expected);
}

void tst_ScrollSlider::programChangesRaiseNothing()
{
    SliderFixture f;
    f.slider.setValue(100);
    f.slider.setSliderPosition(120);
    // The value is above the new maximum, so it drops to 50: a change the slider makes itself,
    // which still counts as the program's.
    f.slider.setRange(10, 50); // clamps the value
    QCOMPARE(f.slider.value(), 50);
    QCOMPARE(f.scrolls, QList<int> {});
    // And the next user step after them still raises.
    QTest::keyClick(&f.slider, Qt::Key_Left);
    // One entry, 50 - 1 = 49, shows that the earlier changes were not merely held back until the
    // next user step.
    QCOMPARE(f.scrolls, QList<int> { 49 });
}

void tst_ScrollSlider::dragRaisesScrollAtEveryPosition()
{
    SliderFixture f;
    f.slider.show();
    // The handle's place is read from the widget on screen, so it has to be exposed before any
    // position is taken.
    QVERIFY(QTest::qWaitForWindowExposed(&f.slider));
    const QPoint from = UserInput::sliderHandle(&f.slider).center();
    QList<QPoint> through;
    // Five stops, 20 to 100 px right of the handle's centre. On a slider about 400 px wide with
    // 246 values, 20 px is worth about 12 values, so each stop yields a new one.
    for (int i = 1; i <= 5; ++i)
        through.append(from + QPoint(20 * i, 0));
    UserInput::drag(&f.slider, from, through);
    // One Scroll for each stop: the press and the release add none.
    QCOMPARE(f.scrolls.size(), 5);
    for (qsizetype i = 1; i < f.scrolls.size(); ++i)
        QVERIFY(f.scrolls.at(i) > f.scrolls.at(i - 1));
    QCOMPARE(f.scrolls.constLast(), f.slider.value());
}

void tst_ScrollSlider::trackClickRaisesScrollAfterAPageStep()
{
    SliderFixture f;
    f.slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.slider));
    const QRect handle = UserInput::sliderHandle(&f.slider);
    const QRect groove = UserInput::sliderGroove(&f.slider);
    // Beside the handle on the groove, towards the larger values and then back.
    const QPoint right((handle.right() + groove.right()) / 2, handle.center().y());
    // The click lands midway between handle and groove end. It must move one page, 40 to 45, and
    // not jump to the value under the pointer, which would be far larger.
    QTest::mouseClick(&f.slider, Qt::LeftButton, {}, right);
    QCOMPARE(f.scrolls, QList<int> { 45 });
    // The handle moved with the first click, so its left edge is asked for again. Its height is
    // unchanged on a horizontal slider, and the old y still fits.
    const QPoint left((groove.left() + UserInput::sliderHandle(&f.slider).left()) / 2,
                      handle.center().y());
    QTest::mouseClick(&f.slider, Qt::LeftButton, {}, left);
    QCOMPARE(f.scrolls, (QList<int> { 45, 40 }));
}

void tst_ScrollSlider::assistiveTechnologyValuesAreTheUsers_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("one value") << QList<int> { 100 } << QList<int> { 100 };
    QTest::newRow("one after another")
            << QList<int> { 100, 120, 11 } << QList<int> { 100, 120, 11 };
    // The value it already has moves nothing and raises nothing.
    QTest::newRow("the same value") << QList<int> { 40 } << QList<int> {};
    // 1000 is held at 255 and raises once. 1001 is held at 255 too, which changes nothing, and -5
    // becomes 10: three values, two Scrolls.
    QTest::newRow("beyond the ends") << QList<int> { 1000, 1001, -5 } << QList<int> { 255, 10 };
}

// A screen reader that sets the value acts for the person: Scroll follows, once a value, as it
// follows a drag or a key.
void tst_ScrollSlider::assistiveTechnologyValuesAreTheUsers()
{
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, expected);
    SliderFixture f;
    // The interface belongs to Qt's accessibility cache, so the test must not delete it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&f.slider);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Slider);
    QAccessibleValueInterface *value = accessible->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->minimumValue().toInt(), 10);
    QCOMPARE(value->maximumValue().toInt(), 255);
    QCOMPARE(value->minimumStepSize().toInt(), 1);
    for (int v : values)
        value->setCurrentValue(v);
    QCOMPARE(f.scrolls, expected);
    // An empty list means that nothing moved, so the slider is still at the fixture's 40.
    const int last = expected.isEmpty() ? 40 : expected.constLast();
    QCOMPARE(f.slider.value(), last);
    QCOMPARE(value->currentValue().toInt(), last);
    QCOMPARE(accessible->text(QAccessible::Value), QString::number(last));
    // The program's own change after it still raises nothing.
    f.slider.setValue(77);
    QCOMPARE(f.scrolls, expected);
}

QTEST_MAIN(tst_ScrollSlider)
#include "tst_scrollslider.moc"
