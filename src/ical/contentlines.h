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
// give that text back its line number, and show an unbalanced BEGIN/END before libical, which
// only gives up on such a text.
class ContentLines
{
public:
    struct Line
    {
        QByteArray text; // unfolded, without the line break
        int number; // 1-based line of the file where it starts
    };

    explicit ContentLines(QByteArrayView text);

    const std::vector<Line> &lines() const { return m_lines; }

    // The first line, at or after index from, whose name (before ';' or ':') is name, or any name
    // when name is empty, and whose text holds fragment. -1 when there is none.
    qsizetype find(QByteArrayView name, QByteArrayView fragment, qsizetype from = 0) const;

    struct Mismatch
    {
        int line = 0; // 0: the components are balanced
        QByteArray component; // the one left open or closed out of turn
        bool unclosed = false;
    };
    // The first BEGIN that no END closes, or the first END that closes nothing open.
    Mismatch unbalanced() const;

private:
    std::vector<Line> m_lines;
};

} // namespace Zentrav
