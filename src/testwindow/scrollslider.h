// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QSlider>

// A slider that tells user movement from the program's: Scroll is emitted after every step the
// person makes (each position reached by a drag, each arrow-key, page or wheel step, each value
// an assistive technology sets on the person's behalf), with the value already in place, and
// never when the program calls setValue().
class ScrollSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ScrollSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Moves the thumb to value (kept within the range) as the person's own input, the way a drag
    // to there would: Scroll follows when the value changes. Assistive technologies set the
    // value through this.
    void moveByUser(int value);

Q_SIGNALS:
    void Scroll();

protected:
    bool event(QEvent *event) override;
    void sliderChange(SliderChange change) override;

private:
    bool m_inUserInput = false;
    bool m_userStep = false;
};
