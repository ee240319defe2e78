// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtCore/qnamespace.h>

namespace Zentrav {

/// The item roles through which a calendar reads appointments from a QAbstractItemModel: one row
/// per appointment, every role read from column 0.
///
/// Qt::DisplayRole is read when SubjectRole gives no value, so a plain list model of subjects
/// with start and end roles is enough to show something.
enum AppointmentRole : int {
    /// QDateTime: when it starts, in any time zone; shown in local time.
    StartRole = Qt::UserRole + 1,
    /// QDateTime: when it ends, not included (an end at midnight does not reach into the next
    /// day); none, or one before the start, gives a zero-length appointment. For a full-day
    /// appointment, a date (or a QDateTime) after the start makes it span the days up to it,
    /// not included, as iCalendar's DTEND does; none gives one day.
    EndRole,
    /// QString: the subject, the first line drawn.
    SubjectRole,
    /// QString: the note, drawn below the subject.
    NoteRole,
    /// QString: where it takes place, shown after the subject.
    LocationRole,
    /// bool: a full-day appointment on the date of StartRole (a QDate or a QDateTime, whose date
    /// is taken in its own time zone).
    FullDayRole,
    /// QColor (or a colour name): its colour, drawn as the accent and as a tint of the fill; the
    /// calendar's own accent when none is given.
    ColorRole,
    /// QVariant: the host's own identifier, handed back untouched.
    IdentifierRole,
    /// QString: the identifier of the resource it belongs to (Calendar::setResources); a drop
    /// on another resource's column writes the new one back.
    ResourceRole,

    /// QString: for an occurrence of a recurring event (or a changed occurrence of one), the
    /// identifier of its series (in iCalendar, its UID); empty for a single appointment. A
    /// change to such a row asks, through EditRole, which occurrences it is for.
    SeriesRole = IdentifierRole + 2,
    /// QDateTime: for an occurrence of a series, the start the series' rule gave it (in
    /// iCalendar, its RECURRENCE-ID), which stays the same when the occurrence is moved; invalid
    /// for a single appointment.
    OccurrenceRole,
    /// Written only, with setData(): one whole change of a row, as a QVariantMap of "start"
    /// (QDateTime), "end" (QDateTime) and "scope" (an int of Zentrav::EditScope; ThisOccurrence
    /// when missing). A missing start keeps the start, a missing end keeps the length. The
    /// calendar uses it for every move and resize, so that a model never sees the start of a
    /// change without its end.
    EditRole,
};

/// The MIME type of where a paste or a drop is to land, beside the appointments' own data (an
/// iCalendar model takes "text/calendar"): UTF-8 text, its first line the ISO 8601 date and time
/// with its offset (QDateTime::toString(Qt::ISODateWithMs)) at which the earliest appointment
/// added must start, the others keeping their lengths and their distances from it; an optional
/// second line the identifier of the resource to add them to (ResourceRole; for
/// Zentrav::ICalendarModel, the name of a source), which takes the place of the row dropped on.
/// The calendar adds it to the data of a paste, a drop and a copy by Control-drag; a model that
/// does not know it places the rows itself.
inline constexpr char DropTimeMimeType[] = "application/x-zentrav-drop-time";

/// Which occurrences of a series a change or a removal is for.
enum class EditScope : int {
    /// Only the occurrence of the row: the others stay as they were.
    ThisOccurrence,
    /// The occurrence of the row and every later one of its series; the earlier ones stay.
    ThisAndFollowing,
    /// Every occurrence of the series, moved or resized as the row is.
    AllOccurrences,
};

} // namespace Zentrav
