// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "edithistory.h"

#include "calendar_p.h"
#include "modelsource.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QMimeData>

#include <algorithm>

namespace Zentrav {

namespace {

// What every command of the calendar does around its own change: its first redo is the change
// already made, a failed step is told to the history, and a command whose calendar or source
// is gone is dropped when reached.
class CalendarCommand : public QUndoCommand
{
public:
    CalendarCommand(EditHistory &history, const QString &text)
        : QUndoCommand(text)
        , m_calendar(history.calendar().q)
        , m_generation(history.generation())
    { }

    void undo() final { run(false); }
    void redo() final
    {
        if (m_made) {
            m_made = false;
            return;
        }
        run(true);
    }

protected:
    // Makes the change (forward) or takes it back; false when nothing could be done.
    virtual bool apply(EditHistory &history, bool forward) = 0;

private:
    void run(bool forward)
    {
        if (m_skip) {
            // The stack is coming back over a step that failed: it was never made.
            m_skip = false;
            return;
        }
        if (!m_calendar) {
            setObsolete(true);
            return;
        }
        EditHistory &history = CalendarPrivate::get(m_calendar.data())->history;
        if (history.generation() != m_generation) {
            setObsolete(true);
            return;
        }
        const CalendarPrivate::Batch batch(history.calendar());
        if (!history.calendar().editable || !apply(history, forward)) {
            m_skip = true;
            history.failed(!forward);
        }
    }

    QPointer<Calendar> m_calendar;
    const quint64 m_generation;
    bool m_made = true;
    bool m_skip = false;
};

// A command standing for steps of a model's own history.
class ModelStepsCommand : public CalendarCommand
{
public:
    // The rows changed, as they are before and after the steps: selected again afterwards, as
    // the model's reset under a step forgets the selection.
    using Keys = std::vector<ModelSource::RowKey>;
    ModelStepsCommand(EditHistory &history, const QString &text, int steps, Keys before, Keys after)
        : CalendarCommand(history, text)
        , m_steps(steps)
        , m_before(std::move(before))
        , m_after(std::move(after))
    { }

protected:
    bool apply(EditHistory &history, bool forward) override
    {
        for (int step = 0; step < m_steps; ++step) {
            if (!history.modelStep(!forward)) {
                // Those taken are put back, so that the command stays whole either way.
                for (int back = 0; back < step; ++back)
                    history.modelStep(forward);
                return false;
            }
        }
        history.selectRows(forward ? m_after : m_before);
        return true;
    }

private:
    const int m_steps;
    const Keys m_before;
    const Keys m_after;
};

using TargetPtr = std::shared_ptr<EditHistory::Target>;

// The appointments a command's items name now.
template<typename Items>
std::vector<AppointmentId> idsOf(const Items &items)
{
    std::vector<AppointmentId> ids;
    ids.reserve(items.size());
    for (const auto &item : items)
        ids.push_back(item.target->id);
    return ids;
}

// Appointments of the direct API given other values (times, a resource).
class DirectChangeCommand : public CalendarCommand
{
public:
    struct Item
    {
        TargetPtr target;
        Appointment before;
        Appointment after;
    };
    DirectChangeCommand(EditHistory &history, const QString &text, std::vector<Item> items)
        : CalendarCommand(history, text)
        , m_items(std::move(items))
    { }

protected:
    bool apply(EditHistory &history, bool forward) override
    {
        CalendarPrivate &calendar = history.calendar();
        DayModel *model = calendar.directModel();
        if (!model || std::any_of(m_items.begin(), m_items.end(), [model](const Item &item) {
                return !model->find(item.target->id);
            }))
            return false;
        for (const Item &item : m_items) {
            calendar.apply(model->replace(item.target->id, forward ? item.after : item.before));
            calendar.raiseChanged(model->store().appointment(*model->find(item.target->id)));
        }
        calendar.showChanged(idsOf(m_items));
        return true;
    }

private:
    const std::vector<Item> m_items;
};

// Rows of an item model given other times (and a resource), each written back and forth.
class RowChangeCommand : public CalendarCommand
{
public:
    struct Item
    {
        TargetPtr target;
        ModelSource::RowTimes before;
        ModelSource::RowTimes after;
    };
    RowChangeCommand(EditHistory &history, const QString &text, std::vector<Item> items,
                     EditScope scope)
        : CalendarCommand(history, text)
        , m_items(std::move(items))
        , m_scope(scope)
    { }

protected:
    bool apply(EditHistory &history, bool forward) override
    {
        CalendarPrivate &calendar = history.calendar();
        std::vector<QPersistentModelIndex> rows;
        for (const Item &item : m_items) {
            rows.emplace_back(calendar.source->indexOf(item.target->id));
            if (!rows.back().isValid())
                return false;
        }
        bool taken = false;
        for (size_t i = 0; i < m_items.size(); ++i) {
            const Item &item = m_items[i];
            const ModelSource::RowTimes now = ModelSource::rowTimes(rows[i]);
            taken = calendar.source->writeRow(rows[i], now, forward ? item.after : item.before,
                                              m_scope)
                    || taken;
            if (const auto *entry = calendar.model.find(item.target->id))
                calendar.raiseChanged(calendar.model.store().appointment(*entry));
        }
        if (taken)
            calendar.showChanged(idsOf(m_items));
        return taken;
    }

private:
    const std::vector<Item> m_items;
    const EditScope m_scope;
};

// Appointments of the direct API removed (forward) or added (forward, for an addition).
class DirectAddRemoveCommand : public CalendarCommand
{
public:
    struct Item
    {
        TargetPtr target;
        Appointment value;
    };
    DirectAddRemoveCommand(EditHistory &history, const QString &text, std::vector<Item> items,
                           bool removal)
        : CalendarCommand(history, text)
        , m_items(std::move(items))
        , m_removal(removal)
    { }

protected:
    bool apply(EditHistory &history, bool forward) override
    {
        CalendarPrivate &calendar = history.calendar();
        DayModel *model = calendar.directModel();
        if (!model)
            return false;
        if (forward == m_removal)
            return calendar.removeDirect(targets());
        for (const Item &item : m_items) {
            const DayChange change = model->add(item.value);
            history.retarget(item.target, change.id());
            calendar.apply(change);
        }
        calendar.showChanged(idsOf(m_items));
        return true;
    }

private:
    std::vector<TargetPtr> targets() const
    {
        std::vector<TargetPtr> all;
        for (const Item &item : m_items)
            all.push_back(item.target);
        return all;
    }

    const std::vector<Item> m_items;
    const bool m_removal;
};

// Rows of an item model removed (forward, for a removal) and inserted again with their data to
// take the removal back; or, for rows a drop added, the other way round.
class RowAddRemoveCommand : public CalendarCommand
{
public:
    struct Item
    {
        TargetPtr target;
        int row = 0;
        QMap<int, QVariant> data;
    };
    RowAddRemoveCommand(EditHistory &history, const QString &text, std::vector<Item> items,
                        EditScope scope, bool removal)
        : CalendarCommand(history, text)
        , m_items(std::move(items))
        , m_scope(scope)
        , m_removal(removal)
    { }

protected:
    bool apply(EditHistory &history, bool forward) override
    {
        CalendarPrivate &calendar = history.calendar();
        QAbstractItemModel *model = calendar.source->model();
        if (!model)
            return false;
        if (forward == m_removal) {
            std::vector<TargetPtr> targets;
            for (const Item &item : m_items)
                targets.push_back(item.target);
            return calendar.removeRows(targets, m_scope);
        }
        // Back into the rows they were removed from, the first first, so that each lands where
        // it was.
        for (const Item &item : m_items) {
            const int row = std::min(item.row, model->rowCount());
            if (!model->insertRows(row, 1))
                return false;
            const QModelIndex index = model->index(row, 0);
            model->setItemData(index, item.data);
            history.retarget(item.target, calendar.source->idOf(index));
        }
        calendar.showChanged(idsOf(m_items));
        return true;
    }

private:
    const std::vector<Item> m_items; // by row, the first first
    const EditScope m_scope;
    const bool m_removal;
};

// The roles a row's removal keeps to insert it again: the calendar's and the display roles
// (QAbstractItemModel::itemData leaves out the user roles).
QMap<int, QVariant> rowData(const QModelIndex &index)
{
    QMap<int, QVariant> data = index.model()->itemData(index);
    for (int role : { int(StartRole), int(EndRole), int(SubjectRole), int(NoteRole),
                      int(LocationRole), int(FullDayRole), int(ColorRole), int(IdentifierRole),
                      int(ResourceRole), int(SeriesRole), int(OccurrenceRole) }) {
        const QVariant value = index.data(role);
        if (value.isValid())
            data.insert(role, value);
    }
    return data;
}

} // namespace

EditHistory::EditHistory(CalendarPrivate &calendar)
    : d(calendar)
{ }

EditHistory::~EditHistory()
{
    // The calendar's inside goes before its children: its own stack, clearing itself as it goes,
    // must not call back into it.
    if (m_stack)
        QObject::disconnect(m_stack, nullptr, d.q, nullptr);
    delete m_own;
}

void EditHistory::setStack(QUndoStack *stack)
{
    if (!m_own) {
        m_own = new QUndoStack(d.q);
        m_own->setObjectName(QStringLiteral("calendarUndoStack"));
    }
    if (!stack)
        stack = m_own;
    if (stack == m_stack)
        return;
    if (m_stack) {
        QObject::disconnect(m_stack, nullptr, d.q, nullptr);
        // The commands left on the stack given up are not the calendar's to follow any more:
        // they are dropped when reached there.
        ++m_generation;
        m_restore = Restore::None;
        if (m_stack == m_own)
            m_own->clear();
    }
    m_stack = stack;
    QObject::connect(m_stack, &QUndoStack::indexChanged, d.q, [this] { indexChanged(); });
    // A host's stack that goes leaves the calendar its own again.
    if (stack != m_own)
        QObject::connect(stack, &QObject::destroyed, d.q, [this] { setStack(nullptr); });
}

void EditHistory::push(QUndoCommand *command)
{
    if (!m_stack)
        setStack(nullptr);
    m_stack->push(command);
}

void EditHistory::indexChanged()
{
    // Back over the step that failed; its command makes nothing of it.
    const Restore restore = std::exchange(m_restore, Restore::None);
    if (restore == Restore::Undo)
        m_stack->undo();
    else if (restore == Restore::Redo)
        m_stack->redo();
}

std::shared_ptr<EditHistory::Target> EditHistory::target(AppointmentId id)
{
    auto found = m_targets.find(id);
    if (found != m_targets.end()) {
        if (auto held = found->second.lock())
            return held;
    }
    auto made = std::make_shared<Target>(Target { id });
    m_targets[id] = made;
    // Handles of appointments no command names any more are let go of now and then.
    if (m_targets.size() > 64 && m_targets.size() % 64 == 0)
        std::erase_if(m_targets, [](const auto &entry) { return entry.second.expired(); });
    return made;
}

void EditHistory::retarget(const std::shared_ptr<Target> &target, AppointmentId id)
{
    m_targets.erase(target->id);
    target->id = id;
    if (id != 0)
        m_targets[id] = target;
}

QAbstractItemModel *EditHistory::historyModel() const
{
    // Through proxies: what the proxy shows is what its source holds.
    for (QAbstractItemModel *model = d.source->model(); model;) {
        const QMetaObject *meta = model->metaObject();
        if (meta->indexOfMethod("undo()") >= 0 && meta->indexOfMethod("redo()") >= 0
            && meta->indexOfMethod("undoCount()") >= 0)
            return model;
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model);
        model = proxy ? proxy->sourceModel() : nullptr;
    }
    return nullptr;
}

void EditHistory::selectRows(const std::vector<ModelSource::RowKey> &keys)
{
    std::vector<AppointmentId> ids;
    for (const ModelSource::RowKey &key : keys) {
        if (const AppointmentId id = d.source->idOf(d.source->find(key)))
            ids.push_back(id);
    }
    d.showChanged(ids);
}

bool EditHistory::modelKeepsHistory() const
{
    return historyModel() != nullptr;
}

int EditHistory::modelUndoCount() const
{
    int count = 0;
    QMetaObject::invokeMethod(historyModel(), "undoCount", Qt::DirectConnection,
                              Q_RETURN_ARG(int, count));
    return count;
}

bool EditHistory::modelStep(bool undo)
{
    bool done = false;
    QAbstractItemModel *model = historyModel();
    if (!model)
        return false;
    QMetaObject::invokeMethod(model, undo ? "undo" : "redo", Qt::DirectConnection,
                              Q_RETURN_ARG(bool, done));
    return done;
}

bool EditHistory::changeTimes(const std::vector<TimesChange> &changes, EditScope scope,
                              const QString &text)
{
    const CalendarPrivate::Batch batch(d);
    if (changes.empty())
        return false;
    if (DayModel *model = d.directModel()) {
        std::vector<DirectChangeCommand::Item> items;
        for (const TimesChange &change : changes) {
            const auto *entry = model->find(change.id);
            if (!entry)
                continue;
            const Appointment before = model->store().appointment(*entry);
            Appointment after(change.id, change.start, change.end, before.Subject(), before.Note());
            after.setLocation(before.location());
            after.setColor(before.color());
            after.setIdentifier(before.identifier());
            after.setResource(change.resource.value_or(before.resource()));
            if (after.start() == before.start() && after.end() == before.end()
                && after.resource() == before.resource())
                continue;
            d.apply(model->replace(change.id, after));
            d.raiseChanged(model->store().appointment(*model->find(change.id)));
            items.push_back({ target(change.id), before, after });
        }
        if (items.empty())
            return false;
        push(new DirectChangeCommand(*this, text, std::move(items)));
        return true;
    }
    const bool kept = modelKeepsHistory();
    const int stepsBefore = kept ? modelUndoCount() : 0;
    std::vector<ModelSource::RowKey> keys;
    for (const TimesChange &change : changes)
        keys.push_back(ModelSource::keyOf(d.source->indexOf(change.id)));
    std::vector<RowChangeCommand::Item> items;
    std::vector<ModelSource::RowKey> after;
    for (size_t i = 0; i < changes.size(); ++i) {
        const TimesChange &change = changes[i];
        // A model that answers a change by a reset gives its rows new identifiers: the later
        // ones of a group are found again by what they hold.
        const AppointmentId id
                = d.model.find(change.id) ? change.id : d.source->idOf(d.source->find(keys[i]));
        ModelSource::Written written
                = d.source->writeTimes(id, change.start, change.end, change.resource, scope);
        d.raiseChanged(written.chosen);
        if (written.taken && !kept && written.row.isValid())
            items.push_back({ target(d.source->idOf(written.row)), written.from, written.to });
        if (written.taken) {
            ModelSource::RowKey moved = keys[i];
            moved.start = written.to.start;
            after.push_back(moved);
        }
    }
    if (kept) {
        const int steps = modelUndoCount() - stepsBefore;
        if (steps <= 0)
            return true;
        // What a reset under the change forgot: the selection of what was changed.
        selectRows(after);
        push(new ModelStepsCommand(*this, text, steps, keys, after));
        return true;
    }
    if (!items.empty())
        push(new RowChangeCommand(*this, text, std::move(items), scope));
    return true;
}

bool EditHistory::remove(const std::vector<AppointmentId> &ids, EditScope scope,
                         const QString &named)
{
    const CalendarPrivate::Batch batch(d);
    if (ids.empty())
        return false;
    if (DayModel *model = d.directModel()) {
        std::vector<DirectAddRemoveCommand::Item> items;
        std::vector<TargetPtr> targets;
        for (AppointmentId id : ids) {
            if (const auto *entry = model->find(id)) {
                items.push_back({ target(id), model->store().appointment(*entry) });
                targets.push_back(items.back().target);
            }
        }
        if (items.empty() || !d.removeDirect(targets))
            return false;
        const QString text = !named.isEmpty() ? named
                : items.size() == 1
                ? Calendar::tr("Delete “%1”").arg(items.front().value.Subject())
                : Calendar::tr("Delete %n appointments", nullptr, int(items.size()));
        push(new DirectAddRemoveCommand(*this, text, std::move(items), true));
        return true;
    }
    std::vector<RowAddRemoveCommand::Item> items;
    for (AppointmentId id : ids) {
        const QModelIndex index = d.source->indexOf(id);
        if (index.isValid())
            items.push_back({ target(id), index.row(), rowData(index) });
    }
    if (items.empty())
        return false;
    std::sort(items.begin(), items.end(),
              [](const auto &a, const auto &b) { return a.row < b.row; });
    const QString subject = items.front().data.value(SubjectRole).toString();
    const QString text = !named.isEmpty() ? named
            : items.size() == 1
            ? Calendar::tr("Delete “%1”")
                      .arg(subject.isEmpty() ? items.front().data.value(Qt::DisplayRole).toString()
                                             : subject)
            : Calendar::tr("Delete %n appointments", nullptr, int(items.size()));
    const bool kept = modelKeepsHistory();
    const int stepsBefore = kept ? modelUndoCount() : 0;
    std::vector<TargetPtr> targets;
    for (const auto &item : items)
        targets.push_back(item.target);
    ModelStepsCommand::Keys keys;
    for (const auto &item : items)
        keys.push_back(ModelSource::keyOf(d.source->indexOf(item.target->id)));
    const bool removed = d.removeRows(targets, scope);
    if (kept) {
        const int steps = modelUndoCount() - stepsBefore;
        if (steps > 0)
            push(new ModelStepsCommand(*this, text, steps, keys, {}));
        return steps > 0;
    }
    if (!removed)
        return false;
    push(new RowAddRemoveCommand(*this, text, std::move(items), scope, true));
    return true;
}

std::vector<AppointmentId> EditHistory::add(const std::vector<Appointment> &values,
                                            const QString &text)
{
    const CalendarPrivate::Batch batch(d);
    std::vector<AppointmentId> ids;
    DayModel *model = d.directModel();
    if (!model)
        return ids;
    std::vector<DirectAddRemoveCommand::Item> items;
    for (const Appointment &value : values) {
        const DayChange change = model->add(value);
        if (change.id() == 0)
            continue;
        d.apply(change);
        ids.push_back(change.id());
        items.push_back({ target(change.id()), value });
    }
    if (!items.empty())
        push(new DirectAddRemoveCommand(*this, text, std::move(items), false));
    return ids;
}

bool EditHistory::drop(const QMimeData *data, Qt::DropAction action, const QString &text)
{
    QAbstractItemModel *model = d.source->model();
    if (!model || !data)
        return false;
    if (!model->canDropMimeData(data, action, -1, 0, QModelIndex()))
        return false;
    const bool kept = modelKeepsHistory();
    const int stepsBefore = kept ? modelUndoCount() : 0;
    // The rows a model without a history of its own inserts, to remove them on undo; held as
    // they are inserted, since a later insertion of the same drop may move them down.
    std::vector<QPersistentModelIndex> inserted;
    const QMetaObject::Connection watch
            = QObject::connect(model, &QAbstractItemModel::rowsInserted, d.q,
                               [model, &inserted](const QModelIndex &parent, int first, int last) {
                                   if (parent.isValid())
                                       return;
                                   for (int row = first; row <= last; ++row)
                                       inserted.emplace_back(model->index(row, 0));
                               });
    const bool dropped = model->dropMimeData(data, action, -1, 0, QModelIndex());
    QObject::disconnect(watch);
    if (kept) {
        const int steps = modelUndoCount() - stepsBefore;
        if (steps > 0)
            push(new ModelStepsCommand(*this, text, steps, {}, {}));
        return steps > 0;
    }
    // Its undo is a removal of the rows it added, its redo their insertion again.
    std::vector<RowAddRemoveCommand::Item> items;
    for (const QPersistentModelIndex &row : inserted) {
        if (row.isValid() && d.source->idOf(row) != 0)
            items.push_back({ target(d.source->idOf(row)), row.row(), rowData(row) });
    }
    if (!dropped || items.empty())
        return dropped;
    std::sort(items.begin(), items.end(),
              [](const auto &a, const auto &b) { return a.row < b.row; });
    push(new RowAddRemoveCommand(*this, text, std::move(items), EditScope::ThisOccurrence, false));
    return true;
}

} // namespace Zentrav
