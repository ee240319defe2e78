// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtCore/qbytearray.h>
#include <QtCore/qbytearrayview.h>

#include <vector>

namespace Zentrav {

// The unfolded content lines of an iCalendar text, each with the line of the file it starts on.
// libical reports what it could not read by the text it met, never by its place; these lines
// give that text back its line number, show an unbalanced BEGIN/END before libical, which only
// gives up on such a text, and are what libical is given to read: unfolded (a CRLF followed by a
// space or a TAB), without a byte-order mark, with the names in upper case, and with the
// leniencies other readers have (a bare date as a date, an empty RRULE as none).
class ContentLines
{
public:
    struct Line
    {
        QByteArray text; // unfolded, without the line break
        int number; // 1-based line of the file where it starts
    };

    // The longest unfolded line read, for the memory a text takes; a longer line is left out
    // of normalized() and said.
    static constexpr qsizetype maxLineLength = 128 * 1024 * 1024;

    explicit ContentLines(QByteArrayView text);

    const std::vector<Line> &lines() const { return m_lines; }

    // The lines joined by CRLF and folded, for libical: one line of it for each of lines().
    QByteArray normalized() const;

    // The first line, at or after index from and before index to (-1: the end), whose name
    // (before ';' or ':') is name, or any name when name is empty, and whose text holds fragment.
    // -1 when there is none.
    qsizetype find(QByteArrayView name, QByteArrayView fragment, qsizetype from = 0,
                   qsizetype to = -1) const;

    // The indexes of the BEGIN:VEVENT lines of events that are not inside another event, in
    // the text's order: the order libical keeps them in.
    const std::vector<qsizetype> &eventStarts() const { return m_eventStarts; }
    // The indexes of the lines longer than maxLineLength, in order.
    const std::vector<qsizetype> &tooLong() const { return m_tooLong; }

    struct Mismatch
    {
        int line = 0; // 0: the components are balanced
        QByteArray component; // the one left open or closed out of turn
        bool unclosed = false;
    };
    // The first BEGIN that no END closes, or the first END that closes nothing open.
    Mismatch unbalanced() const { return m_mismatch; }

private:
    void scanComponents();

    std::vector<Line> m_lines;
    std::vector<qsizetype> m_eventStarts;
    std::vector<qsizetype> m_tooLong;
    Mismatch m_mismatch;
};

} // namespace Zentrav
