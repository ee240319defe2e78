// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>

#include <QFrame>
#include <QString>

#include <vector>

class QListView;

namespace Zentrav {

class AppointmentListModel;

// The small list that a "+N" marker or the full-day band's "+N more" row opens: the
// appointments that the day view has no room to show there. A popup, so that a click outside
// closes it, as Escape does. Its entries answer the pointer as blocks do, through the same
// press, release and second-press signals that a click tracker reads; Space and Return raise
// the click and the double click of the current entry. Each entry is an item of a list view,
// which assistive technologies read by its subject.
class AppointmentPopup : public QFrame
{
    Q_OBJECT

public:
    using Id = AppointmentId;
    struct Entry
    {
        Id id;
        QString subject; // what an assistive technology names it by
        QString time; // shown before the subject
        QString description; // its time range and note, for the tooltip and the reader
    };

    // Rows shown before the list scrolls.
    static constexpr int MaximumVisibleRows = 8;

    explicit AppointmentPopup(QWidget *parent);
    ~AppointmentPopup() override;

    void setEntries(std::vector<Entry> entries);
    qsizetype count() const;
    Id idAt(qsizetype row) const;
    // The entry with the keyboard's focus; the first when the id is not listed.
    void setCurrent(Id id);
    Id current() const;
    // The rectangle of an entry in global coordinates (empty when scrolled out of view).
    QRect entryRect(qsizetype row) const;
    QListView *list() const { return m_list; }

    // Where it opens beside a rectangle: below it, or before it (on its left in a left-to-right
    // layout), so that the second press of a double click on a marker does not land on an entry.
    enum class Side { Below, Before };
    // Opens beside a rectangle given in global coordinates, kept on its screen.
    void popUp(const QRect &anchor, Side side);

Q_SIGNALS:
    void pressed(Id id);
    void released(Id id);
    void doublePressed(Id id);
    void clickRequested(Id id);
    void doubleClickRequested(Id id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Id idAtPoint(QPoint viewportPos) const;

    QListView *m_list = nullptr;
    AppointmentListModel *m_model = nullptr;
};

} // namespace Zentrav
