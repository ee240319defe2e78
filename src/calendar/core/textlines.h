// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace Zentrav {

// The first lines of texts, each cut to a length, for a window of fixed size such as a tooltip.
// The work is bounded by what is kept, however long the texts are: a subject of megabytes costs
// one scan for line breaks, never a copy or a split of the whole. A line break is CR LF, LF or CR.
class TextLines
{
public:
    TextLines(qsizetype maximumLines, qsizetype maximumLength)
        : m_maximumLines(maximumLines)
        , m_maximumLength(maximumLength)
    { }

    // Adds the lines of a text, after those added before.
    void add(QStringView text)
    {
        qsizetype start = 0;
        while (!full()) {
            qsizetype end = start;
            while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            m_lines.append(text.mid(start, std::min(end - start, m_maximumLength)).toString());
            if (end >= text.size())
                return;
            start = end
                    + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2
                                                                                             : 1);
        }
        m_cut = true;
    }

    const QStringList &lines() const { return m_lines; }
    // True when lines were left out for want of room.
    bool isCut() const { return m_cut; }

private:
    bool full() const { return m_lines.size() >= m_maximumLines; }

    qsizetype m_maximumLines;
    qsizetype m_maximumLength;
    QStringList m_lines;
    bool m_cut = false;
};

} // namespace Zentrav
