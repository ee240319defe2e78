// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "scrollslider.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QEvent>
#include <QScopedValueRollback>

namespace {

// What Qt offers assistive technologies for a slider, except that a value set through it is the
// person's input and goes the way of a drag. The bridge's Increase and Decrease actions set the
// value through it as well.
class ScrollSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ScrollSliderAccessible(ScrollSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
        addControllingSignal(QStringLiteral("valueChanged(int)"));
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return QString::number(slider()->value());
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &value) override { slider()->moveByUser(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    ScrollSlider *slider() const { return static_cast<ScrollSlider *>(object()); }
};

QAccessibleInterface *scrollSliderAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1StringView("ScrollSlider"))
        if (auto *slider = qobject_cast<ScrollSlider *>(object))
            return new ScrollSliderAccessible(slider);
    return nullptr;
}

} // namespace

ScrollSlider::ScrollSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(scrollSliderAccessible);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    // Every step goes through triggerAction(): it moves the position, emits actionTriggered and
    // then sets the value. A step taken while user input is handled (or while the track is held
    // down, which repeats from a timer) is the user's, and so is the value change after it.
    connect(this, &QAbstractSlider::actionTriggered, this, [this] {
        const bool byUser = m_inUserInput || repeatAction() != SliderNoAction;
        m_userStep = byUser && sliderPosition() != value();
    });
}

void ScrollSlider::moveByUser(int value)
{
    const QScopedValueRollback<bool> input(m_inUserInput, true);
    setSliderPosition(value);
    // Without tracking a drag sets the value only on release; here there is no release to wait
    // for.
    if (!hasTracking())
        triggerAction(SliderMove);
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
