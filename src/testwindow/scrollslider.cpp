#include "scrollslider.h"

#include <QEvent>
#include <QScopedValueRollback>

ScrollSlider::ScrollSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    // Every step goes through triggerAction(): it moves the position, emits actionTriggered and
    // then sets the value. A step taken while user input is handled (or while the track is held
    // down, which repeats from a timer) is the user's, and so is the value change after it.
    connect(this, &QAbstractSlider::actionTriggered, this, [this] {
        const bool byUser = m_inUserInput || repeatAction() != SliderNoAction;
        m_userStep = byUser && sliderPosition() != value();
    });
}

bool ScrollSlider::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel: {
        const QScopedValueRollback<bool> input(m_inUserInput, true);
        return QSlider::event(event);
    }
    default:
        return QSlider::event(event);
    }
}

void ScrollSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change == SliderValueChange && m_userStep) {
        m_userStep = false;
        Q_EMIT Scroll();
    }
}
