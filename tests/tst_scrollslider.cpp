#include "monkey/userinput.h"
#include "scrollslider.h"

#include <QSignalSpy>
#include <QTest>

class tst_ScrollSlider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userStepsRaiseScrollWithTheNewValue_data();
    void userStepsRaiseScrollWithTheNewValue();
    void programChangesRaiseNothing();
    void dragRaisesScrollAtEveryPosition();
    void trackClickRaisesScrollAfterAPageStep();
};

namespace {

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
    for (int key : keys)
        QTest::keyClick(&f.slider, Qt::Key(key));
    QCOMPARE(f.scrolls, expected);
}

void tst_ScrollSlider::programChangesRaiseNothing()
{
    SliderFixture f;
    f.slider.setValue(100);
    f.slider.setSliderPosition(120);
    f.slider.setRange(10, 50); // clamps the value
    QCOMPARE(f.slider.value(), 50);
    QCOMPARE(f.scrolls, QList<int> {});
    // And the next user step after them still raises.
    QTest::keyClick(&f.slider, Qt::Key_Left);
    QCOMPARE(f.scrolls, QList<int> { 49 });
}

void tst_ScrollSlider::dragRaisesScrollAtEveryPosition()
{
    SliderFixture f;
    f.slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.slider));
    const QPoint from = UserInput::sliderHandle(&f.slider).center();
    QList<QPoint> through;
    for (int i = 1; i <= 5; ++i)
        through.append(from + QPoint(20 * i, 0));
    UserInput::drag(&f.slider, from, through);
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
    QTest::mouseClick(&f.slider, Qt::LeftButton, {}, right);
    QCOMPARE(f.scrolls, QList<int> { 45 });
    const QPoint left((groove.left() + UserInput::sliderHandle(&f.slider).left()) / 2,
                      handle.center().y());
    QTest::mouseClick(&f.slider, Qt::LeftButton, {}, left);
    QCOMPARE(f.scrolls, (QList<int> { 45, 40 }));
}

QTEST_MAIN(tst_ScrollSlider)
#include "tst_scrollslider.moc"
