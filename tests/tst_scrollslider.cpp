#include "scrollslider.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

class tst_ScrollSlider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userStepsRaiseScrollWithTheNewValue_data();
    void userStepsRaiseScrollWithTheNewValue();
    void programChangesRaiseNothing();
    void dragRaisesScrollAtEveryPosition();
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
    QStyleOptionSlider option;
    option.initFrom(&f.slider);
    option.orientation = Qt::Horizontal;
    option.minimum = f.slider.minimum();
    option.maximum = f.slider.maximum();
    option.sliderPosition = f.slider.sliderPosition();
    option.sliderValue = f.slider.value();
    const QRect handle = f.slider.style()->subControlRect(QStyle::CC_Slider, &option,
                                                          QStyle::SC_SliderHandle, &f.slider);
    QPoint p = handle.center();
    QTest::mousePress(&f.slider, Qt::LeftButton, {}, p);
    for (int i = 0; i < 5; ++i) {
        p += QPoint(20, 0);
        QTest::mouseMove(&f.slider, p);
    }
    QTest::mouseRelease(&f.slider, Qt::LeftButton, {}, p);
    QCOMPARE(f.scrolls.size(), 5);
    for (qsizetype i = 1; i < f.scrolls.size(); ++i)
        QVERIFY(f.scrolls.at(i) > f.scrolls.at(i - 1));
    QCOMPARE(f.scrolls.constLast(), f.slider.value());
}

QTEST_MAIN(tst_ScrollSlider)
#include "tst_scrollslider.moc"
