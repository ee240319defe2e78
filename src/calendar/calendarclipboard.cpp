// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// The calendar's side of the clipboard and of drag and drop: copy, cut and paste, a copy by
// Control-drag, a block dragged out to another program and data dropped in.

#include "calendar_p.h"

#include "appointmentmime.h"
#include "modelsource.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <memory>

namespace Zentrav {

// Turns appointments into clipboard or drag data, and such data back into appointments. Copy, cut
// and dragging out gather their data in mimeDataOf(); paste and a drop from outside both ask
// canPlace() and then go through place(), which shifts the whole group so that its earliest start
// lands on the target. Both directions split on whether the source has an item model: with one,
// the model encodes its rows and gets the data back through the history; without one, the
// calendar's own format is written and read. Additions and removals go through the history, each
// with a text that names the step.
void Calendar::copy()
{
    // With nothing to copy the data is null and the clipboard keeps what it had. The clipboard
    // takes ownership, hence release().
    if (std::unique_ptr<QMimeData> copied = d->mimeDataOf(d->selectionToCopy()))
        QGuiApplication::clipboard()->setMimeData(copied.release());
}

// Copies first and removes after, working on one list of ids, so that what is removed is what was
// offered to the clipboard.
void Calendar::cut()
{
    // A drag in progress still works on its appointment, so nothing is removed under it.
    if (d->edit.drag().state() != DragController::State::Idle)
        return;
    std::vector<AppointmentId> ids = d->selectionToCopy();
    // What may not be removed is not cut: the user sees it stay.
    std::erase_if(ids, [this](AppointmentId id) { return !d->isChangeable(id); });
    std::unique_ptr<QMimeData> copied = d->mimeDataOf(ids);
    // Also covers an empty list, as when nothing selected may be removed; past this point
    // ids.front() exists.
    if (!copied)
        return;
    const auto *first = d->model.find(ids.front());
    const QString text = ids.size() == 1 ? tr("Cut “%1”").arg(first ? first->subject() : QString())
                                         : tr("Cut %n appointments", nullptr, int(ids.size()));
    // The data holds its own values by now, so the removal below cannot empty it.
    QGuiApplication::clipboard()->setMimeData(copied.release());
    d->history.remove(ids, EditScope::ThisOccurrence, text);
}

// Places the clipboard's data in the active column, at the time that pasteTime() gives.
void Calendar::paste()
{
    if (d->edit.drag().state() != DragController::State::Idle)
        return;
    const QMimeData *held = QGuiApplication::clipboard()->mimeData();
    if (d->canPlace(held))
        d->place(held, d->activeColumn, d->pasteTime(), CalendarPrivate::Placing::Paste);
}

std::vector<AppointmentId> CalendarPrivate::selectionToCopy() const
{
    const QList<AppointmentId> ordered = selectionInOrder();
    return std::vector<AppointmentId>(ordered.begin(), ordered.end());
}

// Returns null when there is nothing to hand over: no id is known, or none has a row in the item
// model. Ids that are not found are skipped, so the rest still go.
std::unique_ptr<QMimeData> CalendarPrivate::mimeDataOf(const std::vector<AppointmentId> &ids) const
{
    std::vector<Appointment> values;
    for (AppointmentId id : ids) {
        if (const auto *entry = model.find(id))
            values.push_back(model.store().appointment(*entry));
    }
    if (values.empty())
        return nullptr;
    // Made before the identifiers are cleared below, and used with and without an item model.
    const QString text = AppointmentMime::plainText(values, q->locale());
    std::unique_ptr<QMimeData> data;
    if (QAbstractItemModel *itemModel = source->model()) {
        // The model decides what its rows are on the clipboard.
        QModelIndexList rows;
        for (AppointmentId id : ids) {
            const QModelIndex index = source->indexOf(id);
            if (index.isValid())
                rows.append(index);
        }
        if (rows.isEmpty())
            return nullptr;
        // mimeData() may return null, for instance when the model supports no formats. The text is
        // then still offered, in data made here.
        data.reset(itemModel->mimeData(rows));
        if (!data)
            data = std::make_unique<QMimeData>();
        // A text that the model wrote itself is kept.
        if (!data->hasText())
            data->setText(text);
        return data;
    }
    // A copy is another appointment: the host's identifier stays with the original.
    for (Appointment &value : values)
        value.setIdentifier(QVariant());
    data = std::make_unique<QMimeData>();
    // More than a reader takes goes as text only.
    if (const QByteArray own = AppointmentMime::write(values); !own.isEmpty())
        data->setData(QLatin1StringView(AppointmentMime::MimeType), own);
    // The text goes along in either case, for programs that do not read the calendar's format.
    data->setText(text);
    return data;
}

// Tells whether data could be placed at all, without regard to the column or time. It accepts
// null, so callers pass on what the clipboard or an event gives them.
bool CalendarPrivate::canPlace(const QMimeData *data) const
{
    if (!editable || !data)
        return false;
    // Row -1 with an invalid parent means the model as a whole and no particular row: the place in
    // time travels separately, in place().
    if (QAbstractItemModel *itemModel = source->model())
        return itemModel->canDropMimeData(data, Qt::CopyAction, -1, 0, QModelIndex());
    // Plain text alone is not read back: it is not known to be appointments.
    return data->hasFormat(QLatin1StringView(AppointmentMime::MimeType));
}

// The cursor's slot while the cursor is shown, else the first slot from the time at the top edge
// of the visible hours.
qint32 CalendarPrivate::pasteTime() const
{
    const SlotCursor &cursor = keyboard.cursor();
    if (keyboard.isShown())
        return cursor.slot();
    return cursor.firstSlotFrom(dayGeometry().scale().timeAt(0));
}

// Adds the data's appointments at `msecs` into the day of `column`. Returns true only if something
// was placed; a drop is accepted or ignored by that result.
bool CalendarPrivate::place(const QMimeData *data, qsizetype column, qint32 msecs, Placing placing)
{
    if (!canPlace(data) || column < 0 || column >= model.columnCount())
        return false;
    // Milliseconds on one line through all days: 09:00 on day number 3 is 3 * 86400000 + 32400000
    // = 291600000.
    const qint64 target = model.columnDayNumber(column) * DateTime::MSecsPerDay + msecs;
    const DayModel::ColumnKey key = model.columnKey(column);
    if (source->model()) {
        // A copy of the data, with where it goes; a model that does not read that places the
        // rows itself.
        QMimeData placed;
        // The incoming data is const and belongs to the clipboard or the drag, so the drop time
        // can only be added to a copy.
        for (const QString &format : data->formats())
            placed.setData(format, data->data(format));
        placed.setData(QLatin1StringView(DropTimeMimeType),
                       AppointmentMime::dropTime(DateTime::fromLinearMSecs(target),
                                                 key.filtered ? key.resource : QString()));
        // A copy even when the drag is a move: removing the original is left to the drag's source.
        return history.drop(&placed, Qt::CopyAction,
                            placing == Placing::Paste ? Calendar::tr("Paste")
                                                      : Calendar::tr("Drop"));
    }
    std::optional<std::vector<Appointment>> values
            = AppointmentMime::read(data->data(QLatin1StringView(AppointmentMime::MimeType)));
    if (!values)
        return false;
    // The earliest start is the group's anchor, and the others keep their distance from it.
    // Appointments at 09:00 and 11:00 on Monday, pasted at 14:00 on Wednesday, shift by two days
    // and five hours to 14:00 and 16:00.
    qint64 earliest = std::numeric_limits<qint64>::max();
    for (const Appointment &value : *values)
        earliest = std::min(earliest, value.start().toLinearMSecs());
    const qint64 shift = target - earliest;
    std::vector<Appointment> shifted;
    for (const Appointment &value : *values) {
        qint64 start = value.start().toLinearMSecs();
        qint64 end = value.end().toLinearMSecs();
        // A full-day one goes to the day its start is shifted into, and stays whole days.
        qint64 by = shift;
        if (value.isFullDay()) {
            const qint64 moved = start + shift;
            // Division truncates toward zero, so a negative remainder takes one off to round down:
            // moved = -1 gives 0 - 1 = day -1, the day before the epoch. A full-day start shifted
            // to 14:00 on day 12 gives day 12, and `by` then leads to its midnight.
            const qint64 day
                    = moved / DateTime::MSecsPerDay - (moved % DateTime::MSecsPerDay < 0 ? 1 : 0);
            by = day * DateTime::MSecsPerDay - start;
        }
        // Both ends move by the same amount, so the length stays.
        start += by;
        end += by;
        // What would leave the calendar's dates is not placed.
        if (start < FirstMSecs || end > LastMSecs)
            continue;
        // Built anew from the fields that a copy keeps; id 0 stands in until the history adds it.
        Appointment moved(0, DateTime::fromLinearMSecs(start), DateTime::fromLinearMSecs(end),
                          value.subject(), value.note(), value.isFullDay());
        moved.setLocation(value.location());
        moved.setColor(value.color());
        // A column filtered to one resource gives its own to what lands there; otherwise the
        // appointment keeps the one it came with.
        moved.setResource(key.filtered ? key.resource : value.resource());
        shifted.push_back(std::move(moved));
    }
    // Reached when every appointment was out of range; if only some were, the rest are placed.
    if (shifted.empty())
        return false;
    const bool paste = placing == Placing::Paste;
    const QString text = shifted.size() == 1
            ? (paste ? Calendar::tr("Paste “%1”") : Calendar::tr("Drop “%1”"))
                      .arg(shifted.front().subject())
            : (paste ? Calendar::tr("Paste %n appointments", nullptr, int(shifted.size()))
                     : Calendar::tr("Drop %n appointments", nullptr, int(shifted.size())));
    const std::vector<AppointmentId> ids = history.add(shifted, text);
    if (ids.empty())
        return false;
    // The copies are what is selected now, the first of them current and in view.
    q->setSelectedAppointments(QList<AppointmentId>(ids.begin(), ids.end()));
    if (selected != 0)
        q->ensureVisible(selected);
    return true;
}

// Ends a copying drag: `start` and `end` are milliseconds into the day of `column`. The originals
// stay where they are.
bool CalendarPrivate::copyTo(AppointmentId id, qint32 start, qint32 end, qsizetype column)
{
    const auto *entry = model.find(id);
    if (!entry || !editable || column < 0 || column >= model.columnCount())
        return false;
    // The one dragged, or all of a group dragged together, each where the drag takes it.
    std::optional<QString> resource;
    std::vector<AppointmentMove> moves;
    if (isGroupMove(id)) {
        moves = groupMoves(id, start, end, column, &resource);
    } else {
        const qint64 dayStart = model.columnDayNumber(column) * DateTime::MSecsPerDay;
        // The end is held to the last moment the calendar can show, and the start to that end, so
        // a copy never starts after it ends.
        const qint64 endMSecs = std::min(dayStart + end, LastMSecs);
        const qint64 startMSecs = std::min(dayStart + start, endMSecs);
        const DayModel::ColumnKey key = model.columnKey(column);
        if (key.filtered)
            resource = key.resource;
        moves.push_back(
                { id, DateTime::fromLinearMSecs(startMSecs), DateTime::fromLinearMSecs(endMSecs) });
    }
    if (moves.empty())
        return false;
    const QString text = moves.size() == 1
            ? Calendar::tr("Copy “%1”").arg(entry->subject())
            : Calendar::tr("Copy %n appointments", nullptr, int(moves.size()));
    if (source->model()) {
        std::vector<AppointmentId> ids;
        // The drop time carries one moment for the whole group, so it has to be the earliest
        // start, whatever the order of the moves.
        DateTime earliest = moves.front().start;
        for (const AppointmentMove &move : moves) {
            ids.push_back(move.id);
            if (move.start.toLinearMSecs() < earliest.toLinearMSecs())
                earliest = move.start;
        }
        const std::unique_ptr<QMimeData> data = mimeDataOf(ids);
        if (!data)
            return false;
        data->setData(QLatin1StringView(DropTimeMimeType),
                      AppointmentMime::dropTime(earliest, resource.value_or(QString())));
        return history.drop(data.get(), Qt::CopyAction, text);
    }
    std::vector<Appointment> copies;
    for (const AppointmentMove &move : moves) {
        const Appointment original = model.store().appointment(*model.find(move.id));
        Appointment copy(0, move.start, move.end, original.subject(), original.note());
        copy.setLocation(original.location());
        copy.setColor(original.color());
        // Without a resource from the drag's target, each copy keeps its original's.
        copy.setResource(resource.value_or(original.resource()));
        copies.push_back(copy);
    }
    const std::vector<AppointmentId> ids = history.add(copies, text);
    if (ids.empty())
        return false;
    // The copies are what is selected now, as after a paste.
    q->setSelectedAppointments(QList<AppointmentId>(ids.begin(), ids.end()));
    return true;
}

// Measured against the calendar's full width, not the viewport's, and only sideways: leaving over
// the top or bottom is not a drag out.
bool CalendarPrivate::isDragOut(QPoint viewportPos) const
{
    const int x = q->viewport()->mapTo(q, viewportPos).x();
    return x < -DragOutDistance || x >= q->width() + DragOutDistance;
}

void CalendarPrivate::dragOut(AppointmentId id)
{
    // From here the window system carries the drag: the calendar's own one ends.
    edit.cancel();
    // Taken while the appointment is sure to be unchanged by the drag's loop.
    std::unique_ptr<QMimeData> data = mimeDataOf({ id });
    if (!data)
        return;
    // A move ends in a removal here, so it is offered only for what may be removed.
    Qt::DropActions actions = Qt::CopyAction;
    if (isChangeable(id))
        actions |= Qt::MoveAction;
    const QPointer<Calendar> alive(q);
    Qt::DropAction action = Qt::IgnoreAction;
    // When set, this function stands in for the window system's drag and reports the resulting
    // action in its place.
    if (runDrag) {
        action = runDrag(std::move(data), actions);
    } else {
        auto *drag = new QDrag(q->viewport());
        drag->setMimeData(data.release());
        // Blocks until the drop or a cancel, while events go on being handled.
        action = drag->exec(actions, Qt::CopyAction);
    }
    // The drag's own loop may have closed the calendar, or changed what it holds.
    if (!alive || action != Qt::MoveAction || !actions.testFlag(Qt::MoveAction)
        || !isChangeable(id))
        return;
    // Looked up only now, since an entry found before the loop could be out of date.
    const auto *entry = model.find(id);
    history.remove({ id }, EditScope::ThisOccurrence,
                   Calendar::tr("Move “%1” away").arg(entry ? entry->subject() : QString()));
}

// A point beside the columns gives column -1, which callers refuse, except in a grid with a single
// column, where it counts as that column. The time is rounded to the cursor's slots.
std::pair<qsizetype, qint32> CalendarPrivate::dropPlace(QPoint viewportPos) const
{
    qsizetype column = columnAt(viewportPos);
    if (column < 0 && grid.isSingle())
        column = 0;
    const qint32 msecs = keyboard.cursor().slotOf(dayGeometry().scale().timeAt(viewportPos.y()));
    return { column, msecs };
}

// Returns true for each drag event it handles, a refused one included; acceptance is told through
// the event itself.
bool CalendarPrivate::dragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves them.
        auto *drag = static_cast<QDropEvent *>(event);
        const bool wanted = canPlace(drag->mimeData())
                && dropPlace(drag->position().toPoint()).first >= 0
                && (drag->possibleActions() & (Qt::CopyAction | Qt::MoveAction));
        if (!wanted) {
            drag->ignore();
            return true;
        }
        // A move where the source offers one (it then removes its own), else a copy.
        if (drag->proposedAction() == Qt::MoveAction
            || !drag->possibleActions().testFlag(Qt::CopyAction))
            drag->setDropAction(Qt::MoveAction);
        else
            drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        event->accept();
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const auto [column, msecs] = dropPlace(drop->position().toPoint());
        // The same choice as while dragging. The action set on the event is what the source gets
        // back, and a move tells it to remove its original, so it is set only once place() has
        // succeeded.
        const Qt::DropAction action = drop->proposedAction() == Qt::MoveAction
                        || !drop->possibleActions().testFlag(Qt::CopyAction)
                ? Qt::MoveAction
                : Qt::CopyAction;
        if (column >= 0 && place(drop->mimeData(), column, msecs, Placing::Drop)) {
            drop->setDropAction(action);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace Zentrav
