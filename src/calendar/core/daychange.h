// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>

#include <QVarLengthArray>

namespace Zentrav {

// What one change of a DayModel did, as its mutators report it: the appointments it added,
// removed, retimed or re-texted, and what that means for the day shown. Whoever shows the day
// applies a change in one place (repaint, the band, popups, the selection, accessibility,
// signals, kept texts), whichever way it came in; a batch of changes is merged into one first.
//
// Which clusters of the layout were touched follows from it without a layout at each change:
// unless blocks moved, only the clusters of its shown added and re-texted timed
// appointments changed (DayModel::clusterOf names them once the layout is asked for).
class DayChange
{
public:
    enum class Kind : quint8 {
        Added,
        Removed,
        Retimed, // new times, or timed became full-day or back
        Retexted, // subject, note, location, colour or identifier only
    };

    struct Item
    {
        AppointmentId id = 0;
        Kind kind = Kind::Added;
        bool shown = false; // on the day shown before or after the change
        bool fullDay = false; // full-day before or after the change
    };

    // A change of nothing.
    DayChange() = default;

    // True when anything changed.
    explicit operator bool() const { return m_cleared || !m_items.isEmpty(); }
    // The appointment a change of one names (the one added, for an addition); 0 otherwise.
    AppointmentId id() const { return m_items.size() == 1 ? m_items.front().id : 0; }

    const QVarLengthArray<Item, 1> &items() const { return m_items; }
    // Every appointment went (the items, if any, came after).
    bool isCleared() const { return m_cleared; }
    // Appointments were added or removed, of any day.
    bool countChanged() const { return m_countChanged; }
    // The day shown lost an appointment or one of it changed: the others' positions in the
    // day's order may have moved (additions are named by their items).
    bool orderChanged() const { return m_orderChanged; }
    // The day shown's timed blocks may all have moved (or its layout was behind already): the
    // whole day is drawn again.
    bool blocksMoved() const { return m_blocksMoved; }
    // The layout was up to date before the change: additions extend it and touch only their
    // clusters.
    bool layoutWasCurrent() const { return m_layoutWasCurrent; }
    // The columns its added appointments went into, as bits of the first 64; true past them,
    // when a front-end repaints every column in view.
    quint64 columnsAdded() const { return m_columnsAdded; }
    bool addedPastColumns() const { return m_addedPastColumns; }
    // A full-day appointment of the day shown came, went or changed.
    bool fullDayChanged() const
    {
        if (m_cleared)
            return true;
        for (const Item &item : m_items) {
            if (item.shown && item.fullDay)
                return true;
        }
        return false;
    }

    // For DayModel's mutators.
    void add(const Item &item)
    {
        m_items.append(item);
        if (item.kind == Kind::Added || item.kind == Kind::Removed)
            m_countChanged = true;
        if (item.shown && item.kind != Kind::Added)
            m_orderChanged = true;
    }
    void setCleared()
    {
        m_cleared = true;
        m_countChanged = true;
        m_blocksMoved = true;
        m_layoutWasCurrent = false; // there is nothing left to extend
    }
    void setBlocksMoved() { m_blocksMoved = true; }
    void addColumn(qint32 column)
    {
        if (column >= 0 && column < 64)
            m_columnsAdded |= quint64(1) << column;
        else
            m_addedPastColumns = true;
    }
    void setLayoutWasCurrent(bool current) { m_layoutWasCurrent = current; }

    // This change followed by a later one, as one change.
    void merge(const DayChange &later)
    {
        if (later.m_cleared) {
            // What came before is gone with it.
            const bool counted = m_countChanged;
            *this = later;
            m_countChanged = m_countChanged || counted;
            return;
        }
        if (!*this)
            m_layoutWasCurrent = later.m_layoutWasCurrent;
        m_items.append(later.m_items.constBegin(), later.m_items.size());
        m_countChanged = m_countChanged || later.m_countChanged;
        m_orderChanged = m_orderChanged || later.m_orderChanged;
        m_blocksMoved = m_blocksMoved || later.m_blocksMoved;
        m_columnsAdded |= later.m_columnsAdded;
        m_addedPastColumns = m_addedPastColumns || later.m_addedPastColumns;
    }

private:
    QVarLengthArray<Item, 1> m_items;
    bool m_cleared = false;
    bool m_countChanged = false;
    bool m_orderChanged = false;
    bool m_blocksMoved = false;
    bool m_layoutWasCurrent = true;
    quint64 m_columnsAdded = 0;
    bool m_addedPastColumns = false;
};

} // namespace Zentrav
