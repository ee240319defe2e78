// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "contentlines.h"

#include <algorithm>

namespace Zentrav {

namespace {

qsizetype nameLength(QByteArrayView line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ';' && line[end] != ':')
        ++end;
    return end;
}

QByteArrayView nameOf(QByteArrayView line)
{
    return line.first(nameLength(line));
}

QByteArray upper(QByteArrayView text)
{
    return text.toByteArray().trimmed().toUpper();
}

bool isDigits(QByteArrayView text)
{
    return !text.isEmpty()
            && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where a line's value starts: after the first colon outside a quoted parameter value.
qsizetype valueStart(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i + 1;
    }
    return -1;
}

// The leniencies of other readers, where libical would give up on the event: a date value
// written without VALUE=DATE ("DTSTART:20260312", as some holiday feeds do) is a date, and an
// empty RRULE is no rule.
void makeLenient(QByteArray &line)
{
    const qsizetype length = nameLength(line);
    const QByteArrayView name = QByteArrayView(line).first(length);
    static const QByteArrayView dated[]
            = { "DTSTART", "DTEND", "DUE", "RECURRENCE-ID", "EXDATE", "RDATE" };
    const qsizetype value = valueStart(line);
    if (value < 0)
        return;
    if (name == "RRULE" && QByteArrayView(line).sliced(value).trimmed().isEmpty()) {
        line.clear();
        return;
    }
    if (std::find(std::begin(dated), std::end(dated), name) == std::end(dated))
        return;
    const QByteArrayView parameters = QByteArrayView(line).sliced(length, value - 1 - length);
    if (parameters.toByteArray().toUpper().contains("VALUE="))
        return;
    const QByteArrayView values = QByteArrayView(line).sliced(value);
    qsizetype at = 0;
    while (at <= values.size()) {
        qsizetype comma = values.indexOf(',', at);
        if (comma < 0)
            comma = values.size();
        if (comma - at != 8 || !isDigits(values.sliced(at, 8)))
            return;
        at = comma + 1;
    }
    line.insert(length, ";VALUE=DATE");
}

} // namespace

ContentLines::ContentLines(QByteArrayView text)
{
    // A byte-order mark is no part of the text (RFC 5545 asks for none, but editors write one).
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    int number = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        QByteArrayView physical = text.sliced(at, end - at);
        if (physical.endsWith('\r'))
            physical.chop(1);
        ++number;
        at = end + 1;
        // A line that starts with a space or a tab continues the one before it; the appends
        // grow the line geometrically, so a long folded line costs its length.
        if (!physical.isEmpty() && (physical[0] == ' ' || physical[0] == '\t') && !m_lines.empty())
            m_lines.back().text += physical.sliced(1);
        else if (!physical.isEmpty())
            m_lines.push_back({ physical.toByteArray(), number });
    }
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        Line &line = m_lines[size_t(i)];
        if (line.text.size() > maxLineLength) {
            m_tooLong.push_back(i);
            line.text.truncate(nameLength(line.text)); // its name, for the message
            line.text.append(":");
            continue;
        }
        // Names are case-insensitive; libical knows them in upper case only.
        const qsizetype length = nameLength(line.text);
        for (qsizetype index = 0; index < length; ++index) {
            const char c = line.text[index];
            if (c >= 'a' && c <= 'z')
                line.text[index] = char(c - 'a' + 'A');
        }
        if (line.text.startsWith("BEGIN:") || line.text.startsWith("END:")) {
            const qsizetype colon = line.text.indexOf(':');
            const QByteArray component = upper(QByteArrayView(line.text).sliced(colon + 1));
            line.text.truncate(colon + 1);
            line.text.append(component);
        }
        makeLenient(line.text);
    }
    scanComponents();
}

QByteArray ContentLines::normalized() const
{
    qsizetype size = 0;
    for (const Line &line : m_lines)
        size += line.text.size() + line.text.size() / 74 * 3 + 2;
    QByteArray text;
    text.reserve(size);
    auto tooLong = m_tooLong.begin();
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        if (tooLong != m_tooLong.end() && *tooLong == i) {
            ++tooLong;
            continue;
        }
        const Line &line = m_lines[size_t(i)];
        if (line.text.isEmpty()) // a line left out for leniency
            continue;
        // Folded again: libical reads a folded line in linear time, an unfolded one in
        // quadratic time.
        constexpr qsizetype fold = 74;
        text += QByteArrayView(line.text).first(qMin(fold, line.text.size()));
        for (qsizetype at = fold; at < line.text.size(); at += fold) {
            text += "\r\n ";
            text += QByteArrayView(line.text).sliced(at, qMin(fold, line.text.size() - at));
        }
        text += "\r\n";
    }
    return text;
}

qsizetype ContentLines::find(QByteArrayView name, QByteArrayView fragment, qsizetype from,
                             qsizetype to) const
{
    const QByteArray wanted = upper(name);
    const qsizetype end = to < 0 ? qsizetype(m_lines.size()) : qMin(to, qsizetype(m_lines.size()));
    for (qsizetype i = qMax<qsizetype>(from, 0); i < end; ++i) {
        const QByteArray &text = m_lines[size_t(i)].text;
        if (!wanted.isEmpty() && nameOf(text) != wanted)
            continue;
        if (text.contains(fragment))
            return i;
    }
    return -1;
}

void ContentLines::scanComponents()
{
    struct Open
    {
        QByteArray component;
        int line;
    };
    std::vector<Open> open;
    qsizetype eventsOpen = 0;
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const Line &line = m_lines[size_t(i)];
        const QByteArrayView name = nameOf(line.text);
        if (name != "BEGIN" && name != "END")
            continue;
        const qsizetype colon = line.text.indexOf(':');
        const QByteArray component = colon < 0 ? QByteArray() : upper(line.text.mid(colon + 1));
        if (name == "BEGIN") {
            if (component == "VEVENT" && eventsOpen++ == 0)
                m_eventStarts.push_back(i);
            open.push_back({ component, line.number });
        } else if (open.empty() || open.back().component != component) {
            // An END of something begun further out leaves the innermost one unended.
            const bool begun = std::any_of(open.begin(), open.end(), [&component](const Open &o) {
                return o.component == component;
            });
            m_mismatch = begun ? Mismatch { open.back().line, open.back().component, true }
                               : Mismatch { line.number, component, false };
            return;
        } else {
            if (component == "VEVENT")
                --eventsOpen;
            open.pop_back();
        }
    }
    if (!open.empty())
        m_mismatch = { open.back().line, open.back().component, true };
}

} // namespace Zentrav
