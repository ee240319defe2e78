// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>
#include <Zentrav/appointmentroles.h>

#include "daychange.h"

#include <QHash>
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemModel;

namespace Zentrav {

class DayModel;

// Keeps a calendar's appointments in step with an item model: each top-level row is one
// appointment, read from column 0 through the roles of AppointmentRole. It changes the day model
// alone and hands what each batch of rows did, as one DayChange, to whoever shows the day.
//
// Each signal costs the rows it names: k inserted, removed or changed rows cost O(k log n) in
// the store, plus a move of the row table's identifiers (8 bytes a row) on insertion and
// removal. A move rotates the identifiers between its ends and reads nothing. A layout change
// reads no data either: it follows the rows through persistent indexes, O(n) for the
// permutation alone. Only a reset (or a column 0 that comes or goes) reads every row again.
class ModelSource : public QObject
{
    Q_OBJECT

public:
    using ChangeSink = std::function<void(const DayChange &)>;

    ModelSource(DayModel &model, ChangeSink changed, QObject *parent = nullptr);

    QAbstractItemModel *model() const { return m_model; }
    // Empties the calendar and shows the model's rows (none for null).
    void setModel(QAbstractItemModel *model);

    // The row an appointment was read from, or an invalid index. The table from identifiers
    // to rows is rebuilt on the first look-up after rows came, went or moved: O(n) once, then
    // O(1).
    QModelIndex indexOf(AppointmentId id) const;
    // The appointment of a row of the model; 0 for none.
    AppointmentId idOf(const QModelIndex &index) const;

    // The user moved or resized an appointment to these local times (and, dropped on another
    // resource's column, to that resource): writes them to the row when it is editable, each
    // changed role once, the resource first (refused, the times are not written), then shows
    // the row as the model now gives it. Returns the appointment as the user chose it.
    // An occurrence of a series (SeriesRole) takes its times as one EditRole write of start,
    // end and `scope`, which says which of the series' occurrences the change is for.
    Appointment writeTimes(AppointmentId id, DateTime start, DateTime end,
                           const std::optional<QString> &resource = std::nullopt,
                           EditScope scope = EditScope::ThisOccurrence);

    // A row as an appointment (identifier 0); none when it has no valid start.
    static std::optional<Appointment> read(const QModelIndex &index);

private:
    // What a batch of row changes did, told once at the end.
    using Batch = DayChange;

    void insertRows(const QModelIndex &parent, int first, int last);
    void removeRows(const QModelIndex &parent, int first, int last);
    void moveRows(const QModelIndex &source, int first, int last, const QModelIndex &destination,
                  int row);
    void changeRows(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                    const QList<int> &roles);
    void aboutToChangeLayout(const QList<QPersistentModelIndex> &parents);
    void changeLayout(const QList<QPersistentModelIndex> &parents);
    void columnsChanged(const QModelIndex &parent, int first);
    void reload();

    // Reads rows [first, last] again into the identifiers they have.
    void reread(int first, int last, Batch &batch);
    AppointmentId add(const QModelIndex &index, Batch &batch);
    AppointmentId add(const Appointment &value, Batch &batch);
    void remove(AppointmentId id, Batch &batch);
    void finish(const Batch &batch);
    int rowOf(AppointmentId id) const;
    void rowsMoved() { m_rowsKnown = false; }

    DayModel &m_day;
    const ChangeSink m_changed;
    QAbstractItemModel *m_model = nullptr;
    // The appointment of each top-level row; 0 for a row that shows none.
    std::vector<AppointmentId> m_ids;
    mutable QHash<AppointmentId, int> m_rows;
    mutable bool m_rowsKnown = false;
    // Held only from a layout's announced change to the change itself.
    std::vector<std::pair<QPersistentModelIndex, AppointmentId>> m_layoutRows;
    bool m_layoutFollowed = false;
    AppointmentId m_writing = 0; // being written back: its own data changes wait till the end
};

} // namespace Zentrav
