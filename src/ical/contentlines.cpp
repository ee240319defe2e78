// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "contentlines.h"

#include <algorithm>

namespace Zentrav {

namespace {

// Splits an iCalendar text into unfolded lines once, in the constructor; both queries then walk
// that stored list without changing it. A line's name ends before its first ';' or ':' and is
// compared trimmed and in upper case, so find() and unbalanced() ignore its case. Fragments in
// find() are matched exactly as written.
QByteArrayView nameOf(QByteArrayView line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ';' && line[end] != ':')
        ++end;
    return line.first(end);
}

QByteArray upper(QByteArrayView text)
{
    return text.toByteArray().trimmed().toUpper();
}

} // namespace

ContentLines::ContentLines(QByteArrayView text)
{
    int number = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        QByteArrayView physical = text.sliced(at, end - at);
        if (physical.endsWith('\r'))
            physical.chop(1);
        // Blank and continuation lines count too, so numbers stay those of the file: after "A:1",
        // " 2" and an empty line, the next line is 4.
        ++number;
        at = end + 1;
        // A line that starts with a space or a tab continues the one before it.
        if (!physical.isEmpty() && (physical[0] == ' ' || physical[0] == '\t') && !m_lines.empty())
            m_lines.back().text += physical.sliced(1);
        else if (!physical.isEmpty())
            m_lines.push_back({ physical.toByteArray(), number });
    }
}

qsizetype ContentLines::find(QByteArrayView name, QByteArrayView fragment, qsizetype from) const
{
    const QByteArray wanted = upper(name);
    for (qsizetype i = qMax<qsizetype>(from, 0); i < qsizetype(m_lines.size()); ++i) {
        const QByteArray &text = m_lines[size_t(i)].text;
        if (!wanted.isEmpty() && upper(nameOf(text)) != wanted)
            continue;
        if (text.contains(fragment))
            return i;
    }
    return -1;
}

ContentLines::Mismatch ContentLines::unbalanced() const
{
    struct Open
    {
        QByteArray component;
        int line;
    };
    std::vector<Open> open;
    for (const Line &line : m_lines) {
        const QByteArray name = upper(nameOf(line.text));
        if (name != "BEGIN" && name != "END")
            continue;
        const qsizetype colon = line.text.indexOf(':');
        const QByteArray component = colon < 0 ? QByteArray() : upper(line.text.mid(colon + 1));
        if (name == "BEGIN") {
            open.push_back({ component, line.number });
        } else if (open.empty() || open.back().component != component) {
            // An END of something begun further out leaves the innermost one unended.
            const bool begun = std::any_of(open.begin(), open.end(), [&component](const Open &o) {
                return o.component == component;
            });
            if (begun)
                return { open.back().line, open.back().component, true };
            return { line.number, component, false };
        } else {
            open.pop_back();
        }
    }
    // When the text ends with several components open, the innermost is reported, not the
    // outermost.
    if (!open.empty())
        return { open.back().line, open.back().component, true };
    return {};
}

} // namespace Zentrav
