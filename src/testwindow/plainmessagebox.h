// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QMessageBox>
#include <QPointer>

class QSpacerItem;

// The platform's modal message box as the window shows it: no icon, one OK button that carries
// no icon either (whatever the style puts on dialog buttons), and wide enough that the window
// manager can show its whole caption where the screen is wide enough for it.
class PlainMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    PlainMessageBox(const QString &title, const QString &text, QWidget *parent = nullptr);

    // The width the caption needs in a title bar: its text and the frame's buttons beside it.
    int captionWidth() const;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void makeRoomForCaption();
    void clearButtonIcons();

    // An empty item as wide as the caption needs, across the box's first row: the box sizes
    // itself to its layout, and so to the caption too.
    QSpacerItem *m_captionRoom = nullptr;
    QPointer<QLayout> m_captionRoomLayout; // the layout that holds it, which owns it
};
