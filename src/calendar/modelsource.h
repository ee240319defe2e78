// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>
#include <Zentrav/appointmentroles.h>

#include "daychange.h"

#include <QDateTime>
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

    // A row's values that a change of times writes; a missing end is the start.
    struct RowTimes
    {
        QDateTime start;
        QDateTime end;
        QString resource;
    };
    static RowTimes rowTimes(const QModelIndex &index);
    // Whether the model takes a whole change as one EditRole request: it names the role.
    bool takesEdits() const;
    // Writes a change of a row from one set of values to another, when the row is editable:
    // the resource first (refused, nothing more is written), then the times as one EditRole
    // request with its scope where the model takes it, else StartRole and EndRole, each changed
    // role once. The calendar then shows the row as the model gives it. True when the model
    // took every value written.
    bool writeRow(const QPersistentModelIndex &row, const RowTimes &from, const RowTimes &to,
                  EditScope scope);

    // What finds a row again after the model was reset under a change: the host's identifier,
    // the occurrence, the start and the subject.
    struct RowKey
    {
        QVariant identifier;
        QDateTime occurrence;
        QDateTime start;
        QString subject;
        friend bool operator==(const RowKey &, const RowKey &) = default;
    };
    static RowKey keyOf(const QModelIndex &index);
    // The first row with the key, looked for through every row; an invalid index for none.
    QModelIndex find(const RowKey &key) const;

    // What writeTimes did: the appointment as the user chose it, the row and its values before
    // and after, and whether the model took them.
    struct Written
    {
        Appointment chosen;
        QPersistentModelIndex row;
        RowTimes from;
        RowTimes to;
        bool taken = false;
    };
    // The user moved or resized an appointment to these local times (and, dropped on another
    // resource's column, to that resource): writes them to its row (writeRow), each time in the
    // time zone of the value it replaces.
    Written writeTimes(AppointmentId id, DateTime start, DateTime end,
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
    // Reads a row again when it still shows the appointment.
    void refresh(const QPersistentModelIndex &row, AppointmentId id);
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
