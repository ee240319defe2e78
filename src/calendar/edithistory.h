// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>
#include <Zentrav/appointmentroles.h>
#include <Zentrav/datetime.h>

#include "modelsource.h"

#include <QPointer>
#include <QString>
#include <QUndoStack>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QAbstractItemModel;
class QMimeData;

namespace Zentrav {

class CalendarPrivate;

// The user's changes as commands on an undo stack: the calendar's own, or one a host hands it
// so that its Edit menu and the calendar share one history. Each change is made first, through
// the calendar's one change path (the day model, or the item model's setData, removeRows and
// dropMimeData), and only a change that something took is put on the stack; undo and redo go
// the same way back and forth and raise the same signals.
//
// An appointment keeps one handle across the commands that name it: a removal undone brings it
// back under a new identifier (or row), and the handle follows it there.
//
// An item model that keeps its own history of changes (ICalendarModel does: it has the
// invokable undo(), redo() and undoCount()), shown itself or through proxies, is asked to take back
// its own steps, which puts a file back byte for byte; the calendar's commands then stand for the
// model's last steps.
//
// An undo or redo that fails (the model refuses it, the appointment is gone) changes nothing:
// the stack is put back where it was once the failed step returns, so that the history and what
// is shown never drift apart. A command of a source that was replaced (setModel,
// RemoveAllAppointments) is dropped from the stack when reached.
class EditHistory
{
public:
    explicit EditHistory(CalendarPrivate &calendar);
    ~EditHistory();
    EditHistory(const EditHistory &) = delete;
    EditHistory &operator=(const EditHistory &) = delete;

    QUndoStack *stack() const { return m_stack; }
    // Null goes back to the calendar's own stack.
    void setStack(QUndoStack *stack);
    // The source was replaced: the commands of the old one will not find it.
    void sourceReplaced() { ++m_generation; }
    quint64 generation() const { return m_generation; }

    struct TimesChange
    {
        AppointmentId id = 0;
        DateTime start;
        DateTime end;
        std::optional<QString> resource; // dropped on another resource's column
    };
    // Moves or resizes appointments, as one command named text. True when any changed.
    bool changeTimes(const std::vector<TimesChange> &changes, EditScope scope, const QString &text);
    // Removes appointments as one command, named text (or "Delete …" when empty); true when any
    // went.
    bool remove(const std::vector<AppointmentId> &ids, EditScope scope,
                const QString &text = QString());
    // Adds appointments of the direct API as one command named text; their identifiers.
    std::vector<AppointmentId> add(const std::vector<Appointment> &values, const QString &text);
    // Drops data on the item model as one command; the rows it added, by identifier.
    bool drop(const QMimeData *data, Qt::DropAction action, const QString &text);

    // A handle on an appointment that commands share.
    struct Target
    {
        AppointmentId id = 0;
    };
    std::shared_ptr<Target> target(AppointmentId id);
    void retarget(const std::shared_ptr<Target> &target, AppointmentId id);

    CalendarPrivate &calendar() { return d; }
    // Whether the model keeps its own history, and how many of its steps it can take back.
    bool modelKeepsHistory() const;
    // The model that keeps it: the one shown, or the source of the proxies in between.
    QAbstractItemModel *historyModel() const;
    int modelUndoCount() const;
    bool modelStep(bool undo);

    // Selects the rows found of these, as a change or its undo left them.
    void selectRows(const std::vector<ModelSource::RowKey> &keys);

    // A command's undo or redo failed: the stack goes back over it once it returns.
    void failed(bool undo) { m_restore = undo ? Restore::Redo : Restore::Undo; }

private:
    enum class Restore { None, Undo, Redo };
    void push(QUndoCommand *command);
    void indexChanged();

    CalendarPrivate &d;
    QUndoStack *m_own = nullptr;
    QPointer<QUndoStack> m_stack;
    quint64 m_generation = 0;
    Restore m_restore = Restore::None;
    std::unordered_map<AppointmentId, std::weak_ptr<Target>> m_targets;
};

} // namespace Zentrav
