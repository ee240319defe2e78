// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "overflowpopups.h"

#include "alldayband.h"
#include "appointmentpopup.h"
#include "calendar_p.h"
#include "clicktracker.h"

#include <utility>

namespace Zentrav {

// Turns a count of hidden appointments into a popup that lists them. The two openers, one for an
// hour marker and one for the full-day rows, gather identifiers and an anchor in global
// coordinates, then hand both to open(), which makes the popup on first use, fills it and shows
// it. The keyboard comes in through openSelected(), which picks the opener; the pointer through
// press() and release(), with the pressed marker kept in between. Presses and clicks in the list
// go back to the calendar's selection and click tracker.
OverflowPopups::OverflowPopups(CalendarPrivate &calendar)
    : d(calendar)
{ }

void OverflowPopups::openMarker(qsizetype marker, AppointmentId current)
{
    const DayOverflow &hidden = d.overflow();
    if (marker < 0 || marker >= hidden.size())
        return;
    std::vector<AppointmentId> ids;
    ids.reserve(size_t(hidden.marker(marker).count));
    // The layout's indexes count timed entries alone, while open() works with day indexes, where
    // full-day ones come first; identifiers carry the list from one to the other.
    hidden.forEachHidden(d.model.layout(d.activeColumn), marker, [&](qint32 index) {
        ids.push_back(d.model.timedEntry(index, d.activeColumn).id());
    });
    QRect anchor = d.dayGeometry().markerRect(hidden.marker(marker));
    // Clipped while still in viewport coordinates, so that a marker partly scrolled out anchors
    // the list to the part in view.
    anchor = anchor.intersected(d.q->viewport()->rect());
    anchor.moveTopLeft(d.q->viewport()->mapToGlobal(anchor.topLeft()));
    open(ids, anchor, false, current);
}

void OverflowPopups::openMoreFullDay(AppointmentId current)
{
    std::vector<AppointmentId> ids;
    QRect row;
    if (d.band->showsBars()) {
        // Over several columns, what the active column's own count stands for.
        ids = d.band->hiddenIn(d.activeColumn);
        row = d.band->moreCellRect(d.activeColumn);
    } else {
        // The rows shown come first: with 5 full-day appointments and 2 rows shown, rows 2, 3 and
        // 4 are listed.
        for (qsizetype r = d.band->shownRowCount(); r < d.model.fullDayCount(d.activeColumn); ++r)
            ids.push_back(d.model.fullDayEntry(r, d.activeColumn).id());
        row = d.band->moreRowRect();
    }
    open(ids, QRect(d.band->mapToGlobal(row.topLeft()), row.size()), true, current);
}

void OverflowPopups::open(const std::vector<AppointmentId> &ids, const QRect &anchor, bool below,
                          AppointmentId current)
{
    if (ids.empty())
        return;
    // Made once and kept, so that the connections below are not doubled by a second opening.
    if (!m_popup) {
        m_popup = new AppointmentPopup(d.q);
        // Its entries are clicked through the calendar's tracker, as blocks are.
        QObject::connect(m_popup, &AppointmentPopup::pressed, d.q, [this](AppointmentId id) {
            // A press with identifier 0 leaves the selection alone, yet the tracker still gets it.
            if (id != 0)
                d.q->setSelectedAppointment(id);
            d.updateClickWaiting();
            d.clicks->press(id);
        });
        QObject::connect(m_popup, &AppointmentPopup::released, d.clicks, &ClickTracker::release);
        QObject::connect(m_popup, &AppointmentPopup::doublePressed, d.q, [this](AppointmentId id) {
            // Done with the list: a listener's box must not open under it.
            m_popup->close();
            d.updateClickWaiting();
            d.clicks->doublePress(id);
        });
        QObject::connect(m_popup, &AppointmentPopup::clickRequested, d.q, [this](AppointmentId id) {
            d.q->setSelectedAppointment(id);
            d.raiseClick(id);
        });
        QObject::connect(m_popup, &AppointmentPopup::doubleClickRequested, d.q,
                         [this](AppointmentId id) {
                             d.q->setSelectedAppointment(id);
                             m_popup->close();
                             d.raiseDoubleClick(id);
                         });
    }
    std::vector<AppointmentPopup::Entry> entries;
    entries.reserve(ids.size());
    for (const AppointmentId id : ids) {
        // Looked up in the active column, where both openers took their identifiers from.
        const qsizetype index = d.model.dayIndexOf(id, d.activeColumn);
        const Appointment appointment = d.dayAppointment(index);
        const QString when = appointment.isFullDay()
                ? Calendar::tr("All day")
                : d.clock.range(appointment.start().time(), appointment.end().time());
        entries.push_back(AppointmentPopup::Entry { id, appointment.Subject(), when,
                                                    d.dayAppointmentDescription(index) });
    }
    m_popup->setEntries(std::move(entries));
    m_popup->setCurrent(current);
    m_popup->setLayoutDirection(d.q->layoutDirection());
    m_popup->setFont(d.q->font());
    m_popup->popUp(anchor, below ? AppointmentPopup::Side::Below : AppointmentPopup::Side::Before);
}

void OverflowPopups::close()
{
    // Its entries belong to the day it was opened on.
    if (m_popup)
        m_popup->close();
}

bool OverflowPopups::openSelected()
{
    const qsizetype index = d.model.dayIndexOf(d.selected, d.activeColumn);
    if (index < 0)
        return false;
    // Full-day ones hold the lowest day indexes. With 3 of them and 2 rows shown, index 1 is in
    // view and returns false; index 2 opens the list.
    if (index < d.model.fullDayCount(d.activeColumn)) {
        // Enter opens the list that holds a full-day one hidden behind a count.
        if (d.band->showsBars() ? !d.band->isMoreRowSelected() : index < d.band->shownRowCount())
            return false;
        openMoreFullDay(d.selected);
        return true;
    }
    const qsizetype marker = d.selectedMarker();
    if (marker < 0)
        return false;
    // Scrolls first, because openMarker() clips its anchor to the viewport and a marker out of
    // view would leave it empty.
    d.ensureVisible(index);
    openMarker(marker, d.selected);
    return true;
}

void OverflowPopups::destroy()
{
    // Cleared as well, so that a later close() finds nothing to do.
    delete m_popup;
    m_popup = nullptr;
}

bool OverflowPopups::press(qsizetype marker)
{
    // A marker is clicked, never dragged: it opens on the release.
    m_pressedMarker = marker;
    return m_pressedMarker >= 0;
}

void OverflowPopups::release(QPoint viewportPos)
{
    // Taken and reset in one step: a press opens at most one list, and a release elsewhere forgets
    // it.
    const qsizetype marker = std::exchange(m_pressedMarker, -1);
    if (marker >= 0 && d.markerAt(viewportPos) == marker)
        openMarker(marker, 0);
}

} // namespace Zentrav
