// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>

#include <QPoint>
#include <QRect>

#include <vector>

namespace Zentrav {

class AppointmentPopup;
class CalendarPrivate;

// The lists of what a crowded day hides: the appointments behind a "+N" marker of the hours, or
// the full-day ones behind the band's "+N more" row. It owns the popup (made when first opened)
// and the marker a press went down on, which opens on the release there.
class OverflowPopups
{
public:
    explicit OverflowPopups(CalendarPrivate &calendar);

    // Opens the list of a marker's hidden appointments, or of the full-day ones behind the
    // band's "+N more" row, with `current` as its current entry when listed.
    void openMarker(qsizetype marker, AppointmentId current);
    void openMoreFullDay(AppointmentId current);
    // Return on a selected appointment that is hidden behind a marker or the "+N more" row
    // opens its list; false when it is shown.
    bool openSelected();
    // Its entries belong to the day and the appointments it was opened with.
    void close();
    // Before the calendar's other children go: closing gives the focus back to the calendar.
    void destroy();

    // A press on a marker (or on none, -1): true, and the list opens on a release at the same
    // marker, when it is on one.
    bool press(qsizetype marker);
    void release(QPoint viewportPos);

private:
    void open(const std::vector<AppointmentId> &ids, const QRect &anchor, bool below,
              AppointmentId current);

    CalendarPrivate &d;
    AppointmentPopup *m_popup = nullptr;
    qsizetype m_pressedMarker = -1;
};

} // namespace Zentrav
