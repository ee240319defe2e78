// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QList>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegion>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>

#include <optional>

// What a person does with the mouse and the keyboard, for the tests that act as one: where a
// control can be hit, and input sent the way the window system sends it.
namespace UserInput {

// The option the style paints the slider from, so that its parts are found where they are drawn.
inline QStyleOptionSlider sliderOption(const QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider->orientation();
    option.maximum = slider->maximum();
    option.minimum = slider->minimum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.upsideDown = slider->orientation() == Qt::Horizontal
            ? slider->invertedAppearance() != (option.direction == Qt::RightToLeft)
            : !slider->invertedAppearance();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    if (slider->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

inline QRect sliderPart(const QSlider *slider, QStyle::SubControl part)
{
    const QStyleOptionSlider option = sliderOption(slider);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

inline QRect sliderHandle(const QSlider *slider)
{
    return sliderPart(slider, QStyle::SC_SliderHandle);
}

inline QRect sliderGroove(const QSlider *slider)
{
    return sliderPart(slider, QStyle::SC_SliderGroove);
}

// Where a click reaches the button: its bevel, not the margin around it.
inline QRect clickArea(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.iconSize = button->iconSize();
    return button->style()->subElementRect(QStyle::SE_PushButtonBevel, &option, button);
}

// Where a click toggles the box: the indicator and its label.
inline QRect clickArea(const QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    option.iconSize = box->iconSize();
    return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
}

// Pressed at `from`, moved through each point while held, let go at the last one.
inline void drag(QWidget *widget, QPoint from, const QList<QPoint> &through)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (const QPoint &p : through)
        QTest::mouseMove(widget, p);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, through.isEmpty() ? from : through.constLast());
}

// The pointer moved with the left button held, as the window system sends it; QTest's own moves
// carry no button, which is all a slider needs but not what a drag on a view is.
inline void moveHeld(QWidget *widget, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &move);
}

// The pointer passing over with no button down.
inline void hover(QWidget *widget, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A press, release or double click of the left button at a point of the widget. QTest reads a
// null point as the widget's middle, so one at the top left corner is sent here as QTest sends
// the others: straight to the widget, as if from the window system.
inline void mouseAt(QTest::MouseAction action, QWidget *widget, QPoint at,
                    Qt::KeyboardModifiers modifiers = {})
{
    if (!at.isNull() || action == QTest::MouseMove) {
        QTest::mouseEvent(action, widget, Qt::LeftButton, modifiers, at);
        return;
    }
    if (action == QTest::MouseClick) {
        mouseAt(QTest::MousePress, widget, at, modifiers);
        mouseAt(QTest::MouseRelease, widget, at, modifiers);
        return;
    }
    const QEvent::Type type = action == QTest::MousePress ? QEvent::MouseButtonPress
            : action == QTest::MouseRelease               ? QEvent::MouseButtonRelease
                                                          : QEvent::MouseButtonDblClick;
    const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      modifiers);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(widget, &event);
}

inline void press(QWidget *widget, QPoint at, Qt::KeyboardModifiers modifiers = {})
{
    mouseAt(QTest::MousePress, widget, at, modifiers);
}

inline void release(QWidget *widget, QPoint at, Qt::KeyboardModifiers modifiers = {})
{
    mouseAt(QTest::MouseRelease, widget, at, modifiers);
}

inline void click(QWidget *widget, QPoint at)
{
    mouseAt(QTest::MouseClick, widget, at);
}

// A double click as the window system delivers it: press, release, double click, release.
inline void doubleClick(QWidget *widget, QPoint at)
{
    press(widget, at);
    release(widget, at);
    mouseAt(QTest::MouseDClick, widget, at);
    release(widget, at);
}

// A point of the region, drawn from the generator: one of the region's rectangles, then a
// point in it, its y before its x (the order that the seeds of earlier runs were drawn in).
inline std::optional<QPoint> randomPoint(const QRegion &region, QRandomGenerator &rng)
{
    if (region.isEmpty())
        return std::nullopt;
    QList<QRect> rects;
    for (const QRect &r : region)
        rects.append(r);
    const QRect r = rects.at(qsizetype(rng.bounded(quint32(rects.size()))));
    const int y = r.top() + int(rng.bounded(quint32(r.height())));
    return QPoint(r.left() + int(rng.bounded(quint32(r.width()))), y);
}

// The window active and the widget focused, as a person's click into the window leaves them.
// False, with the test failed, when the window system does not get there.
[[nodiscard]] inline bool giveFocus(QWidget *widget)
{
    QWidget *window = widget->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(window));
        }();
        if (QTest::currentTestFailed())
            return false;
    }
    widget->setFocus(Qt::TabFocusReason);
    [&] {
        QTRY_VERIFY(widget->hasFocus());
    }();
    return !QTest::currentTestFailed();
}

inline QString keyName(Qt::Key key)
{
    return QKeySequence(key).toString();
}

} // namespace UserInput
