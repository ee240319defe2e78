// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointmentroles.h>

#include <QtCore/qbytearray.h>
#include <QtCore/qbytearrayview.h>
#include <QtCore/qdatetime.h>
#include <QtCore/qstringlist.h>

#include <utility>
#include <vector>

namespace Zentrav {

// One change of one shown occurrence, told by what finds its event in any version of the text
// (its UID and RECURRENCE-ID), so that it applies as well to a text another program has saved
// since the occurrence was read.
struct EditRequest
{
    enum Kind { Change, Remove };
    Kind kind = Change;
    EditScope scope = EditScope::ThisOccurrence;
    QString uid;
    bool recurring = false; // an occurrence of a series, or an override of one
    bool allDay = false;
    qint64 instance = 0; // its RECURRENCE-ID: seconds since the epoch, or a Julian day
    QDateTime shownStart; // the row as it was shown
    QDateTime shownEnd;
    QDateTime start; // Change: the row's new times
    QDateTime end;
};

// Edits of the text of an iCalendar file as RFC 5545 changes of its events. Only the events of
// the UIDs an edit is for are read (with the file's VTIMEZONEs); every other byte of the text is
// kept, and of those events only the ones changed are written again, by libical (CRLF, folded at
// 75 octets). What the reader does not understand in a changed event (X- properties and
// parameters, VALARMs, other properties) goes through libical unchanged.
class CalendarEdit
{
public:
    struct Result
    {
        QByteArray text; // the text after the edits; the text given when nothing changed
        QString error; // why the edits were refused; then text is empty
        QStringList uids; // the events changed, created or removed
    };

    // The text with each request applied in turn, DTSTAMP and LAST-MODIFIED set to now. All
    // or nothing: the first request refused refuses them all.
    static Result apply(QByteArrayView text, const std::vector<EditRequest> &requests,
                        const QDateTime &now);

    // A calendar of the events of uids in text, with text's VTIMEZONEs: what the reader reads
    // again after a change of those events, instead of the whole text.
    static QByteArray eventsOf(QByteArrayView text, const QStringList &uids);

    // The text current with the events of uids made as they are in snapshot: the components
    // of those UIDs in current are replaced by snapshot's (and removed when it has none), the
    // rest of current kept byte for byte. How an undo puts back its events over what another
    // program has changed in the other events since.
    static QByteArray restore(QByteArrayView current, QByteArrayView snapshot,
                              const QStringList &uids);

    // Copies of the occurrences rows (their uid, recurring, instance and allDay) of text, each
    // a single event at its occurrence's times with a new UID, and the VTIMEZONEs their TZIDs
    // name, by TZID. An occurrence asked for twice is copied once.
    struct Copies
    {
        QByteArray events;
        std::vector<std::pair<QString, QByteArray>> zones;
        QString error;
    };
    static Copies copy(QByteArrayView text, const std::vector<EditRequest> &rows,
                       const QDateTime &now);
    // A calendar of copies' events and zones, the zones of one TZID once.
    static QByteArray calendarOf(const std::vector<Copies> &copies);

    // The text with the VEVENTs of dropped added before its calendar's end (and the VTIMEZONEs
    // they use that text has not): a UID that text already has, or none, becomes a new one,
    // each SEQUENCE 0 and DTSTAMP now. With placeAt valid, every event moves by one amount so
    // that the earliest starts at placeAt, in the wall time of each event's zone.
    static Result add(QByteArrayView text, QByteArrayView dropped, const QDateTime &placeAt,
                      const QDateTime &now);
};

} // namespace Zentrav
