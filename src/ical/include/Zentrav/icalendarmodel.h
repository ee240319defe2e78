// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointmentroles.h>
#include <Zentrav/zentravicalendar_export.h>

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qdatetime.h>
#include <QtGui/qcolor.h>

#include <memory>

namespace Zentrav {

class ICalendarModelPrivate;

/// An item model of the events in iCalendar (RFC 5545) files, one row per occurrence on the
/// days it is told to show, with the roles of Zentrav::AppointmentRole.
///
/// Each file or text is a source of its own. Recurrences (RRULE, RDATE, EXDATE and
/// RECURRENCE-ID overrides) are expanded only for the dates of setDateRange(), so an event that
/// repeats forever costs what those days hold. Times with a TZID, of the file's own VTIMEZONEs
/// or of a zone known by name, are shown in local time; floating times are local times.
///
/// A full-day event is one row on each shown day it covers, with FullDayRole set. The colour of
/// a row is the event's own COLOR, else its calendar's COLOR, else the colour its source was
/// given. A source that cannot be read at all changes nothing: errorString() and errorLine() say
/// why. An event of a source that cannot be read is left out, the others shown: problems() says
/// which and why.
///
/// A cancelled event or instance (STATUS:CANCELLED) is shown with CancelledRole set, for the host
/// to mark it, unless setCancelledShown(false) leaves it out.
///
/// Rows of a file that can be written (the file and its folder) are editable: flags() has
/// Qt::ItemIsEditable, and setData() with EditRole (or StartRole, a move keeping the length, or
/// EndRole, a resize) and removeRows() or removeOccurrence() change the file at once. Rows of a
/// text given by loadData(), or of a file that cannot be written, are read-only. An occurrence of
/// a recurring event has SeriesRole and OccurrenceRole; its change names, with its scope, which
/// occurrences it is for, and becomes the RFC 5545 change of the series:
/// - ThisOccurrence: a RECURRENCE-ID override (or the override there is, changed); a removal an
///   EXDATE.
/// - ThisAndFollowing: the series ends before the occurrence (its UNTIL, or its COUNT cut), and a
///   new event with a new UID carries the rule on, changed, with the later overrides and
///   EXDATEs; a removal only ends the series.
/// - AllOccurrences: the series' DTSTART and DTEND move, and its overrides' RECURRENCE-IDs, its
///   EXDATEs, RDATEs and UNTIL with them. A move is the row's own, in the wall time of the
///   series' zone: one from 09:00 to 10:30 puts every occurrence at 10:30 across a change of
///   offset. An override keeps its own times, except the one
///   changed, which moves with its series. A rule that picks its days (BYMONTHDAY, a BYDAY with
///   positions…) refuses a move of its occurrences to other days: only ThisOccurrence can.
///
/// A change made with StartRole or EndRole, or by removeRows(), is for ThisOccurrence. Each
/// changed event has its SEQUENCE raised and DTSTAMP and LAST-MODIFIED set; its times keep their
/// TZID. Only the events changed are written again; every other byte of the file stays as it was,
/// and in the events changed, what this reader does not use (X- properties and parameters,
/// VALARMs) is kept.
///
/// The file is written at once and atomically (a file beside it, flushed and synced, renamed over
/// it, with the file's permissions), and never when nothing in it changed. Before writing, the
/// file is read again: when another program has changed it since, the change is applied to its
/// new contents by UID and RECURRENCE-ID, or refused when its event is no longer there; the other
/// program's change is never written over. A change refused or not written (a read-only file,
/// a full disk) leaves the file and the rows as they were and says why in errorString(). Each
/// change resets the model: occurrences may come and go with it.
///
/// Each change written is a step of undo() and redo(), which put the file back as it was before
/// (or after) it: byte for byte when nothing else changed the file, else its events of the UIDs
/// the change made or changed put back as they were, the other program's changes kept. A
/// QUndoCommand calls undo() and redo() in its own undo() and redo(); loading or removing a source
/// forgets its steps, but for loading again a file as it was last read or written.
///
/// The files read are watched. When another program changes one (in place, or by writing a new
/// file and renaming it over, or deleting it and renaming a new one to its name, as editors
/// save), it is read again a moment (a tenth of a second) after, its undo() steps kept; the model's
/// own saves are not read again. A file deleted or renamed away keeps its rows, read-only, with
/// StaleRole set, and sourceStale() says what happened; when a file of its name is back, it is
/// read again and its rows editable as before.
///
/// Rows can be dragged and dropped (Qt's model/view transfer): mimeData() gives the rows as
/// "text/calendar", one VEVENT each with a new UID (an occurrence of a series as a single event
/// at that occurrence's times, without RRULE, RDATE, EXDATE or RECURRENCE-ID) and the VTIMEZONEs
/// its TZIDs name, and as "text/plain", a line of each row's times and subject in the locale.
/// dropMimeData() adds the VEVENTs of a "text/calendar" to a writable file as one change,
/// written and undone as every other: a UID the file already has becomes a new one, SEQUENCE is
/// 0 and DTSTAMP now, and X- properties and VALARMs come with them. It adds to the source that
/// Zentrav::DropTimeMimeType's second line names, else to the source of the row that row (or
/// parent) points at, else to the first writable source. With Zentrav::DropTimeMimeType, every
/// event added moves by one amount, in the wall time of its zone, so that the earliest starts
/// at the time it gives. A drop refused (no writable source, a text that cannot be read) changes
/// no file and says why in errorString() and changeRefused().
class ZENTRAVICALENDAR_EXPORT ICalendarModel : public QAbstractListModel
{
    Q_OBJECT
    /// The first day shown; invalid until setDateRange().
    Q_PROPERTY(QDate firstDate READ firstDate NOTIFY dateRangeChanged)
    /// The last day shown; invalid until setDateRange().
    Q_PROPERTY(QDate lastDate READ lastDate NOTIFY dateRangeChanged)
    Q_PROPERTY(bool cancelledShown READ isCancelledShown WRITE setCancelledShown NOTIFY
                       cancelledShownChanged)

public:
    /// bool: the occurrence is of a cancelled event or instance (STATUS:CANCELLED).
    static constexpr int CancelledRole = Qt::UserRole + 64;
    /// bool: the occurrence is of a file that was deleted or renamed away on disk: shown as last
    /// read, read-only until the file is back.
    static constexpr int StaleRole = Qt::UserRole + 65;

    /// Makes an empty model: no source, no date range, no rows.
    explicit ICalendarModel(QObject *parent = nullptr);
    /// Frees the sources read.
    ~ICalendarModel() override;

    /// Reads the file at path as a source named by the path, replacing the source of that name
    /// if there is one. False, and nothing changed, when it cannot be read.
    bool loadFile(const QString &path, const QColor &color = QColor());
    /// Reads text as the source name, replacing the source of that name if there is one. False,
    /// and nothing changed, when it cannot be read.
    bool loadData(const QString &name, const QByteArray &text, const QColor &color = QColor());
    /// Removes the source name and its rows. False if there is none.
    bool removeSource(const QString &name);
    /// Removes every source.
    void clear();
    /// The names of the sources, in the order they were first loaded.
    QStringList sources() const;
    /// The number of events read from the source name, recurring ones counted once.
    qsizetype eventCount(const QString &name) const;
    /// The colour a source's events are shown in when they have none of their own: its
    /// calendar's COLOR, else the colour it was loaded with.
    QColor sourceColor(const QString &name) const;
    /// Why the last loadFile() or loadData() that failed did; after one that succeeded, the first
    /// event it left out, or empty when it left out none. Starts with the source's name and,
    /// when known, the line: "name:12: ...".
    QString errorString() const;
    /// The line (1-based) of that error in its text, or 0 when none is known.
    int errorLine() const;
    /// The events of the source name that were left out (one with a line longer than 128 MiB
    /// among them), in the order of their lines, then the limits met while showing its days (an
    /// event with more instances on a day than are shown, a COUNT too long to count to a day), each
    /// as errorString() says it.
    QStringList problems(const QString &name) const;
    /// The number of events of the source name that could not be read and were left out.
    qsizetype skippedEventCount(const QString &name) const;

    /// Whether cancelled events are shown (with CancelledRole set) or left out. True at first.
    bool isCancelledShown() const;
    /// Shows or leaves out cancelled events; emits cancelledShownChanged() on a change.
    void setCancelledShown(bool shown);

    /// Shows the occurrences on the local days first to last, both included. Nothing is shown
    /// until a range is set. Resets the model when the range changes.
    void setDateRange(QDate first, QDate last);
    /// The first day shown; invalid until setDateRange().
    QDate firstDate() const;
    /// The last day shown; invalid until setDateRange().
    QDate lastDate() const;

    /// The number of occurrences shown (none under a valid parent).
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    /// The roles of Zentrav::AppointmentRole (ResourceRole: the name of the source it was read
    /// from, so that each file can be a resource's columns), CancelledRole, Qt::DisplayRole (the
    /// subject) and Qt::ToolTipRole (the subject and the location).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    /// The role names: "start", "end", "subject", "note", "location", "fullDay", "color",
    /// "identifier", "resource", "series", "occurrence", "edit", "cancelled" and "stale".
    QHash<int, QByteArray> roleNames() const override;

    /// Whether the source name is a file that can be written, its rows editable; false while it
    /// is stale.
    bool isWritable(const QString &name) const;
    /// Whether the file of the source name was deleted or renamed away on disk and is not back.
    bool isStale(const QString &name) const;
    /// Qt::ItemIsDragEnabled with the default flags for every row, and Qt::ItemIsEditable for the
    /// rows of a writable source; Qt::ItemIsDropEnabled for the model itself (an invalid index)
    /// while some source is writable.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Changes the row's event in its file: EditRole (one change of start, end and scope, see
    /// Zentrav::EditRole), StartRole (a move keeping the length) or EndRole (a resize), the last
    /// two for the row's occurrence only. True when the file holds the change (or needed none);
    /// false, the file and the rows unchanged, with errorString() saying why.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    /// Removes the events of the rows from their file, as one change: a single event whole, an
    /// occurrence of a series only (an EXDATE). The rows must be of one source. False, nothing
    /// changed, with errorString() saying why.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    /// Removes the occurrences scope says of the row's series (the whole event for a single
    /// one). False, nothing changed, with errorString() saying why.
    Q_INVOKABLE bool removeOccurrence(int row, Zentrav::EditScope scope);

    /// "text/calendar" and "text/plain".
    QStringList mimeTypes() const override;
    /// The rows of indexes, each once, as "text/calendar" and "text/plain"; an occurrence shown
    /// on several days (a full-day one) is one VEVENT. Null, with errorString() saying why, when
    /// an event can no longer be read from its text.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    /// Whether data has "text/calendar" for a copy or a move, and a writable source to add it to.
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    /// Adds the events of data's "text/calendar" to a source, as one change; see the class's
    /// description. True when the file holds them; false, no file changed, with errorString()
    /// saying why.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    /// Qt::CopyAction and Qt::MoveAction.
    Qt::DropActions supportedDropActions() const override;
    /// Qt::CopyAction and Qt::MoveAction (a move removes the rows dragged when they can be).
    Qt::DropActions supportedDragActions() const override;

    /// Whether there is a change to undo.
    bool canUndo() const;
    /// Whether there is a change undone to make again.
    bool canRedo() const;
    /// Puts the file of the last change back as it was before it. False, nothing changed, with
    /// errorString() saying why (the file cannot be written).
    Q_INVOKABLE bool undo();
    /// Makes the last change undone again. False, nothing changed, with errorString() saying why.
    Q_INVOKABLE bool redo();
    /// How many changes undo() can take back, one by one.
    Q_INVOKABLE int undoCount() const;

Q_SIGNALS:
    /// The date range changed.
    void dateRangeChanged();
    /// A source was loaded, reloaded or removed.
    void sourcesChanged();
    /// Cancelled events were shown or left out.
    void cancelledShownChanged(bool shown);
    /// The file of the source name was written with a change, its undo or its redo.
    void saved(const QString &name);
    /// canUndo() or canRedo() may have changed.
    void undoStateChanged();
    /// A change, an undo, a redo or a drop was refused or could not be written: message is what
    /// errorString() says. For a host whose calendar makes the changes.
    void changeRefused(const QString &message);
    /// The file of the source name was deleted or renamed away on disk; message says so in full:
    /// "/home/me/work.ics was deleted from disk …" or "… was renamed to work-old.ics …". Its rows
    /// stay, read-only, with StaleRole set.
    void sourceStale(const QString &name, const QString &message);
    /// The file of the source name was changed by another program (or came back) and was read
    /// again; its undo steps are kept.
    void sourceReloaded(const QString &name);

private:
    friend class ICalendarModelPrivate;
    std::unique_ptr<ICalendarModelPrivate> d;
};

} // namespace Zentrav
