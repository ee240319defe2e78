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
    /// "identifier", "resource" and "cancelled".
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    /// The date range changed.
    void dateRangeChanged();
    /// A source was loaded, reloaded or removed.
    void sourcesChanged();
    /// Cancelled events were shown or left out.
    void cancelledShownChanged(bool shown);

private:
    std::unique_ptr<ICalendarModelPrivate> d;
};

} // namespace Zentrav
