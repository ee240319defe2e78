// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "modelsource.h"

#include <Zentrav/appointmentroles.h>

#include "daymodel.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QTimeZone>
#include <QVariantMap>

#include <algorithm>
#include <array>

namespace Zentrav {

namespace {

// The roles a row is read through, in the order read() takes them.
enum Slot {
    // These values index both slotRoles and the array in read(), so a new entry has to go into all
    // three at the same place.
    Start,
    End,
    Subject,
    Display,
    Note,
    Location,
    FullDay,
    Color,
    Identifier,
    Resource,
    // Not a role but the number of them, which sizes the arrays; it has to stay last.
    Slots
};

// A change that names only roles absent from here, such as EditRole, causes no row to be read
// again.
constexpr std::array<int, Slots> slotRoles { StartRole,       EndRole,   SubjectRole,
                                             Qt::DisplayRole, NoteRole,  LocationRole,
                                             FullDayRole,     ColorRole, IdentifierRole,
                                             ResourceRole };

bool readsAnyOf(const QList<int> &roles)
{
    // An empty list is Qt's way of saying that any role may have changed.
    return roles.isEmpty() || std::any_of(roles.begin(), roles.end(), [](int role) {
               return std::find(slotRoles.begin(), slotRoles.end(), role) != slotRoles.end();
           });
}

// A local wall-clock time as a value in the time zone of the one it replaces.
QDateTime inZoneOf(const QDateTime &local, const QDateTime &original)
{
    switch (original.timeSpec()) {
    case Qt::UTC:
        // The instant stays the same and only its expression changes: 09:00 local at two hours
        // ahead of UTC becomes 07:00 UTC.
        return local.toUTC();
    case Qt::OffsetFromUTC:
        return local.toOffsetFromUtc(original.offsetFromUtc());
    case Qt::TimeZone:
        return local.toTimeZone(original.timeZone());
    case Qt::LocalTime:
        break;
    }
    return local;
}

QDateTime localOf(DateTime value)
{
    // A QDateTime made from a date and a time alone is in local time, which is what inZoneOf()
    // expects.
    return QDateTime(value.date(), value.time());
}

// The last day a full-day appointment covers: its end is exclusive, as a timed one's is, so an
// end at midnight ends it on the day before.
QDate lastDayOf(QDate first, const QVariant &end)
{
    const QDateTime value = end.toDateTime();
    // Without a usable end the appointment covers its first day alone.
    if (!value.isValid())
        return first;
    // From 3 May, an end of 5 May 00:00 gives 4 May, while 5 May 10:00 still covers 5 May.
    const QDate last = value.time() == QTime(0, 0) ? value.date().addDays(-1) : value.date();
    // An end at or before the start cannot give a negative span: 3 May to 3 May 00:00 would yield
    // 2 May and is raised to 3 May.
    return std::max(first, last);
}

} // namespace

// Nothing is read until setModel() is called. The sink is what finish() calls with the gathered
// changes; the day model is held by reference and must outlive this object.
ModelSource::ModelSource(DayModel &model, ChangeSink changed, QObject *parent)
    : QObject(parent)
    , m_day(model)
    , m_changed(std::move(changed))
{ }

// Gives no value for a row without a usable start; such a row keeps the id 0 in m_ids. The value
// itself is made with id 0, and the day model gives the real one when it is added.
std::optional<Appointment> ModelSource::read(const QModelIndex &index)
{
    // The order has to be that of the Slot enumeration, as the results are taken out by those
    // indexes.
    std::array<QModelRoleData, Slots> data {
        QModelRoleData(slotRoles[Start]),      QModelRoleData(slotRoles[End]),
        QModelRoleData(slotRoles[Subject]),    QModelRoleData(slotRoles[Display]),
        QModelRoleData(slotRoles[Note]),       QModelRoleData(slotRoles[Location]),
        QModelRoleData(slotRoles[FullDay]),    QModelRoleData(slotRoles[Color]),
        QModelRoleData(slotRoles[Identifier]), QModelRoleData(slotRoles[Resource])
    };
    // One call for every role: a model that implements multiData answers them together.
    index.multiData(data);
    const QVariant &subject = data[Subject].data();
    const bool fullDay = data[FullDay].data().toBool();
    DateTime start;
    DateTime end;
    if (fullDay) {
        // The date as the value gives it, in its own zone: a day is not moved by a time zone.
        const QDate first = data[Start].data().toDate();
        // Checked before the conversion, so that only days between firstDate() and lastDate()
        // reach fromDateAndTime().
        if (!first.isValid() || first < DateTime::firstDate() || first > DateTime::lastDate())
            return std::nullopt;
        start = DateTime::fromDateAndTime(first, QTime(0, 0));
        // The end kept here is midnight of the last day covered, not the exclusive end of the
        // model: 3 May to 5 May 00:00 is held as 3 May to 4 May. An end past the last date is cut
        // to it.
        end = DateTime::fromDateAndTime(
                std::min(lastDayOf(first, data[End].data()), DateTime::lastDate()), QTime(0, 0));
    } else {
        const QDateTime startValue = data[Start].data().toDateTime();
        if (!startValue.isValid())
            return std::nullopt;
        // Timed values are converted to local time, unlike the full days above, since they stand
        // for an instant.
        start = DateTime::fromQDateTime(startValue.toLocalTime());
        if (!start.isValid())
            return std::nullopt;
        const QDateTime endValue = data[End].data().toDateTime();
        // A missing end, or one that cannot be represented, makes an appointment of no length
        // instead of losing the row.
        end = endValue.isValid() ? DateTime::fromQDateTime(endValue.toLocalTime()) : start;
        if (!end.isValid())
            end = start;
    }
    // The display role stands in only when the subject role gives no value at all; an empty
    // subject is kept empty.
    Appointment value(0, start, end,
                      (subject.isValid() ? subject : data[Display].data()).toString(),
                      data[Note].data().toString(), fullDay);
    value.setLocation(data[Location].data().toString());
    const QColor color = data[Color].data().value<QColor>();
    // 0 stands for no colour of its own.
    value.setColor(color.isValid() ? color.rgba() : 0);
    value.setIdentifier(data[Identifier].data());
    value.setResource(data[Resource].data().toString());
    return value;
}

void ModelSource::setModel(QAbstractItemModel *model)
{
    // The old model has to be silenced first, or its signals would change a table of rows that no
    // longer describes it. This also removes the lambdas, whose context is this object.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        using M = QAbstractItemModel;
        connect(model, &M::rowsInserted, this, &ModelSource::insertRows);
        connect(model, &M::rowsRemoved, this, &ModelSource::removeRows);
        connect(model, &M::rowsMoved, this, &ModelSource::moveRows);
        connect(model, &M::dataChanged, this, &ModelSource::changeRows);
        connect(model, &M::layoutAboutToBeChanged, this, &ModelSource::aboutToChangeLayout);
        connect(model, &M::layoutChanged, this, &ModelSource::changeLayout);
        connect(model, &M::modelReset, this, &ModelSource::reload);
        connect(model, &M::columnsInserted, this, &ModelSource::columnsChanged);
        connect(model, &M::columnsRemoved, this, &ModelSource::columnsChanged);
        connect(model, &M::columnsMoved, this,
                [this](const QModelIndex &parent, int first, int, const QModelIndex &, int column) {
                    // Matters only when column 0 itself moves away or another column is put in its
                    // place.
                    if (first == 0 || column == 0)
                        columnsChanged(parent, 0);
                });
        connect(model, &QObject::destroyed, this, [this] {
            // Nothing may be read from it any more.
            m_model = nullptr;
            // With no model left this empties the calendar and reports it.
            reload();
        });
    }
    // Runs for a null model too, which clears what the former one showed.
    reload();
}

void ModelSource::reload()
{
    // The clearing and all additions go into one batch, so the sink hears of a reload once.
    Batch batch = m_day.clear();
    m_ids.clear();
    m_layoutRows.clear();
    m_rowsKnown = false;
    const int rows = m_model ? m_model->rowCount() : 0;
    if (rows > 0 && m_model->columnCount() > 0) {
        m_ids.reserve(size_t(rows));
        for (int row = 0; row < rows; ++row)
            m_ids.push_back(add(m_model->index(row, 0), batch));
    } else {
        // Rows without a column cannot be read but still count: m_ids keeps one entry for each
        // top-level row, so that row numbers in later signals fit.
        m_ids.assign(size_t(std::max(0, rows)), 0);
    }
    finish(batch);
}

void ModelSource::columnsChanged(const QModelIndex &parent, int first)
{
    // Only column 0 is read; a new or lost column 0 changes every row.
    if (!parent.isValid() && first == 0)
        reload();
}

// Returns 0 for a row that cannot be shown, which the callers store in m_ids as its placeholder.
AppointmentId ModelSource::add(const QModelIndex &index, Batch &batch)
{
    const std::optional<Appointment> value = read(index);
    return value ? add(*value, batch) : 0;
}

AppointmentId ModelSource::add(const Appointment &value, Batch &batch)
{
    const DayChange change = m_day.add(value);
    batch.merge(change);
    return change.id();
}

// Id 0 marks a row without an appointment, so there is nothing to take out.
void ModelSource::remove(AppointmentId id, Batch &batch)
{
    if (id != 0)
        batch.merge(m_day.remove(id));
}

void ModelSource::insertRows(const QModelIndex &parent, int first, int last)
{
    // Only top-level rows are shown; children of a row are ignored.
    if (parent.isValid())
        return;
    // First may equal the size, which appends; a larger one would leave a gap in the table.
    if (first < 0 || size_t(first) > m_ids.size() || last < first) {
        reload(); // a model that skipped a signal: start again rather than go wrong
        return;
    }
    Batch batch;
    std::vector<AppointmentId> added;
    added.reserve(size_t(last - first + 1));
    const bool readable = m_model->columnCount() > 0;
    for (int row = first; row <= last; ++row)
        added.push_back(readable ? add(m_model->index(row, 0), batch) : 0);
    // The ids are gathered first and inserted in one go, so the later rows are shifted once.
    m_ids.insert(m_ids.begin() + first, added.begin(), added.end());
    rowsMoved();
    finish(batch);
}

void ModelSource::removeRows(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // Last has to be an existing row here, hence the stricter test than for an insertion.
    if (first < 0 || last < first || size_t(last) >= m_ids.size()) {
        reload();
        return;
    }
    Batch batch;
    // The appointments go while m_ids still maps these rows; the entries are erased afterwards.
    for (int row = first; row <= last; ++row)
        remove(m_ids[size_t(row)], batch);
    m_ids.erase(m_ids.begin() + first, m_ids.begin() + last + 1);
    rowsMoved();
    finish(batch);
}

void ModelSource::moveRows(const QModelIndex &source, int first, int last,
                           const QModelIndex &destination, int row)
{
    const bool fromTop = !source.isValid();
    const bool toTop = !destination.isValid();
    if (fromTop && toTop) {
        if (first < 0 || last < first || size_t(last) >= m_ids.size() || row < 0
            || size_t(row) > m_ids.size()) {
            reload();
            return;
        }
        // The rows' data are as they were: only the table of rows changes.
        const auto begin = m_ids.begin();
        // The destination is counted before the move. With A B C D E, moving row 1 to 4 gives A C
        // D B E; moving row 3 to 1 gives A D B C E. A destination from first to last + 1 changes
        // nothing.
        if (row > last + 1)
            std::rotate(begin + first, begin + last + 1, begin + row);
        else if (row < first)
            std::rotate(begin + row, begin + first, begin + last + 1);
        // No batch is finished, because no appointment has changed.
        rowsMoved();
    } else if (fromTop) {
        removeRows(source, first, last); // out of the top level: gone from the calendar
    } else if (toTop) {
        // The rows are read at their new place: rows 4 to 6 moved to 2 are inserted as 2 to 4.
        insertRows(destination, row, row + (last - first));
    }
}

void ModelSource::changeRows(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                             const QList<int> &roles)
{
    // Column 0 is the only one read, so a change that starts to the right of it is of no interest.
    if (topLeft.parent().isValid() || topLeft.column() > 0 || !readsAnyOf(roles))
        return;
    // Cut to the rows in the table, so that reread() can index it without a test.
    const int first = std::max(0, topLeft.row());
    const int last = std::min(bottomRight.row(), int(m_ids.size()) - 1);
    if (first > last)
        return;
    Batch batch;
    reread(first, last, batch);
    finish(batch);
}

void ModelSource::reread(int first, int last, Batch &batch)
{
    for (int row = first; row <= last; ++row) {
        // A reference, so that assigning the id below updates the table.
        AppointmentId &id = m_ids[size_t(row)];
        // The row that writeRow() is writing is passed over: its model may report each value as it
        // is set, and a half-written row would be shown. writeRow() reads it once at the end.
        if (id != 0 && id == m_writing)
            continue;
        const std::optional<Appointment> value = read(m_model->index(row, 0));
        // A row can start or stop being readable, so it may gain or lose its appointment here; one
        // that stays readable keeps its id.
        if (id == 0) {
            if (!value)
                continue;
            id = add(*value, batch);
            // The reverse table is patched only if it has been built; otherwise rowOf() will build
            // it from m_ids.
            if (m_rowsKnown)
                m_rows.insert(id, row);
        } else if (!value) {
            remove(id, batch);
            // Has to come before the id is set to 0, as the id is the key.
            m_rows.remove(id);
            id = 0;
        } else {
            batch.merge(m_day.replace(id, *value));
        }
    }
}

void ModelSource::aboutToChangeLayout(const QList<QPersistentModelIndex> &parents)
{
    // An empty list means that the whole model changes, and an invalid parent is the top level; a
    // change below some row alone is not followed.
    m_layoutFollowed = parents.isEmpty()
            || std::any_of(parents.begin(), parents.end(),
                           [](const QPersistentModelIndex &p) { return !p.isValid(); });
    m_layoutRows.clear();
    if (!m_layoutFollowed || !m_model)
        return;
    // Only the rows that show an appointment need following; the others fill the gaps.
    m_layoutRows.reserve(m_ids.size());
    for (size_t row = 0; row < m_ids.size(); ++row) {
        // The persistent index is moved by the model to the row's new place, where changeLayout()
        // finds it together with its id.
        if (m_ids[row] != 0)
            m_layoutRows.emplace_back(m_model->index(int(row), 0), m_ids[row]);
    }
}

void ModelSource::changeLayout(const QList<QPersistentModelIndex> &parents)
{
    Q_UNUSED(parents);
    if (!m_layoutFollowed)
        return;
    // Cleared before anything can return, so that a second layoutChanged without its announcement
    // is ignored.
    m_layoutFollowed = false;
    std::vector<std::pair<QPersistentModelIndex, AppointmentId>> rows;
    rows.swap(m_layoutRows);
    const int count = m_model ? m_model->rowCount() : 0;
    // Filled with 0, so rows that no followed index lands on stay without an appointment, and a
    // second id for the same row is noticed.
    std::vector<AppointmentId> ids(size_t(std::max(0, count)), 0);
    for (const auto &[index, id] : rows) {
        // A row lost in the change, or a row count that changed with it, is more than a new
        // order: read everything again.
        if (!index.isValid() || index.parent().isValid() || index.row() >= count
            || ids[size_t(index.row())] != 0) {
            reload();
            return;
        }
        ids[size_t(index.row())] = id;
    }
    // A different number of rows cannot be a mere reordering.
    if (ids.size() != m_ids.size()) {
        reload();
        return;
    }
    m_ids.swap(ids);
    rowsMoved();
}

void ModelSource::finish(const Batch &batch)
{
    // A batch that tests false is not passed on.
    if (batch)
        m_changed(batch);
}

int ModelSource::rowOf(AppointmentId id) const
{
    if (id == 0)
        return -1;
    // The reverse table is built on the first question and kept until the rows shift, so a run of
    // lookups walks m_ids once.
    if (!m_rowsKnown) {
        m_rows.clear();
        m_rows.reserve(qsizetype(m_ids.size()));
        for (size_t row = 0; row < m_ids.size(); ++row) {
            if (m_ids[row] != 0)
                m_rows.insert(m_ids[row], int(row));
        }
        m_rowsKnown = true;
    }
    return m_rows.value(id, -1);
}

QModelIndex ModelSource::indexOf(AppointmentId id) const
{
    const int row = m_model ? rowOf(id) : -1;
    return row < 0 ? QModelIndex() : m_model->index(row, 0);
}

AppointmentId ModelSource::idOf(const QModelIndex &index) const
{
    // An index of another model, such as a proxy over this one, gives 0, as do child rows and rows
    // beyond the table.
    if (!m_model || index.model() != m_model || index.parent().isValid() || index.row() < 0
        || size_t(index.row()) >= m_ids.size())
        return 0;
    return m_ids[size_t(index.row())];
}

ModelSource::RowTimes ModelSource::rowTimes(const QModelIndex &index)
{
    // The values stay as the model gives them, zone included, because writeRow() compares with
    // them and writeTimes() takes the zone from them.
    RowTimes times { index.data(StartRole).toDateTime(), index.data(EndRole).toDateTime(),
                     index.data(ResourceRole).toString() };
    // The same rule as in read(): a row without an end ends where it starts.
    if (!times.end.isValid())
        times.end = times.start;
    return times;
}

// Describes a row by its content, so that find() can look it up again without an index or an id.
ModelSource::RowKey ModelSource::keyOf(const QModelIndex &index)
{
    return { index.data(IdentifierRole), index.data(OccurrenceRole).toDateTime(),
             index.data(StartRole).toDateTime(), index.data(SubjectRole).toString() };
}

QModelIndex ModelSource::find(const RowKey &key) const
{
    if (!m_model)
        return QModelIndex();
    // Walks the rows from the top and takes the first match, so of several rows with equal keys
    // the uppermost is found. Each row costs four data() calls.
    for (int row = 0, rows = m_model->rowCount(); row < rows; ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (keyOf(index) == key)
            return index;
    }
    return QModelIndex();
}

bool ModelSource::takesEdits() const
{
    // A model shows that it takes start, end and scope as one value by listing EditRole among its
    // role names.
    return m_model && m_model->roleNames().contains(EditRole);
}

// Writes only what differs between the two sets of values and returns whether the model took it.
// The persistent index is tested again after each write, as the model may remove the row while
// handling one.
bool ModelSource::writeRow(const QPersistentModelIndex &row, const RowTimes &from,
                           const RowTimes &to, EditScope scope)
{
    if (!m_model || !row.isValid())
        return false;
    const AppointmentId id = row.parent().isValid() ? 0 : idOf(row);
    if (!m_model->flags(row).testFlag(Qt::ItemIsEditable)) {
        // The write is refused, but the row is read again so that the calendar shows the model's
        // values.
        refresh(row, id);
        return false;
    }
    // From here until it is reset, reread() leaves this row alone.
    m_writing = id;
    bool taken = true;
    // A move to another resource's column goes first: refused, nothing of it is written.
    if (to.resource != from.resource)
        taken = m_model->setData(row, to.resource, ResourceRole);
    if (taken && row.isValid() && (to.start != from.start || to.end != from.end)) {
        if (takesEdits()) {
            // One request, so that the model never sees the start of a change without its end.
            QVariantMap edit { { QStringLiteral("start"), to.start },
                               { QStringLiteral("end"), to.end },
                               { QStringLiteral("scope"), int(scope) } };
            taken = m_model->setData(row, edit, EditRole);
        } else {
            // In the order that never leaves the row ending before it starts, for a model that
            // checks each value as it comes.
            const bool endFirst = to.start >= from.end;
            auto write
                    = [this, &row, &taken](const QDateTime &value, const QDateTime &old, int role) {
                          // Unchanged values are not written, and after a refusal nothing more is.
                          if (taken && row.isValid() && value != old)
                              taken = m_model->setData(row, value, role);
                      };
            if (endFirst)
                write(to.end, from.end, EndRole);
            write(to.start, from.start, StartRole);
            if (!endFirst)
                write(to.end, from.end, EndRole);
        }
    }
    // Reset before the refresh, which would otherwise skip the very row it is meant to read.
    m_writing = 0;
    // Whatever the model made of it, the calendar shows the row as the model now has it.
    if (id != 0)
        refresh(row, id);
    return taken;
}

void ModelSource::refresh(const QPersistentModelIndex &row, AppointmentId id)
{
    // The write may have moved or removed the row, so it is read only if the table still has the
    // same id at its present place.
    if (row.isValid() && !row.parent().isValid() && size_t(row.row()) < m_ids.size()
        && m_ids[size_t(row.row())] == id) {
        Batch batch;
        reread(row.row(), row.row(), batch);
        finish(batch);
    }
}

// Carries a change made in the calendar to the model. The result holds the appointment as it was
// asked for, the values before and after, and whether the model took them; an unknown id returns
// it as it was created.
ModelSource::Written ModelSource::writeTimes(AppointmentId id, DateTime start, DateTime end,
                                             const std::optional<QString> &resource,
                                             EditScope scope)
{
    Written written;
    const auto *entry = m_day.find(id);
    if (!entry)
        return written;
    const Appointment held = m_day.store().appointment(*entry);
    // Built from the requested times and the held texts before any write, so it does not depend on
    // what the model makes of the request.
    written.chosen = Appointment(id, start, end, held.Subject(), held.Note());
    written.chosen.setLocation(held.location());
    written.chosen.setColor(held.color());
    written.chosen.setIdentifier(held.identifier());
    written.chosen.setResource(resource.value_or(held.resource()));
    const QModelIndex index = indexOf(id);
    if (!index.isValid())
        return written;
    // Held across the writes: a model may move or drop the row as it takes the new times.
    written.row = QPersistentModelIndex(index);
    written.from = rowTimes(index);
    // The calendar works in local time, so each end goes back in the zone of the value it
    // replaces. Without a resource given, the row's own is used and writeRow() sees no change in
    // it.
    written.to = { inZoneOf(localOf(start), written.from.start),
                   inZoneOf(localOf(end), written.from.end),
                   resource.value_or(written.from.resource) };
    written.taken = writeRow(written.row, written.from, written.to, scope);
    return written;
}

} // namespace Zentrav
