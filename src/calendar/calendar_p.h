#pragma once

#include <Zentrav/calendar.h>

#include "clockformat.h"
#include "daygeometry.h"
#include "daymodel.h"
#include "elidedtextcache.h"
#include "toptime.h"
#include "workday.h"

#include <QStaticText>

#include <vector>

namespace Zentrav {

class AllDayBand;
class ClickTracker;

// The inside of Calendar. Beside the state, it offers the shown day by day index (the order in
// which the view lists it), which the accessibility interface and the project's own tests use;
// the public API names appointments by identifier only.
class CalendarPrivate
{
public:
    // Pixels between the widest hour label and the day area.
    static constexpr int GutterPadding = 14;

    explicit CalendarPrivate(Calendar *calendar);

    static CalendarPrivate *get(Calendar *calendar) { return calendar->d.get(); }
    static const CalendarPrivate *get(const Calendar *calendar) { return calendar->d.get(); }

    // The shown day by day index: full-day ones first, then the timed ones by start.
    qsizetype dayAppointmentCount() const { return model.count(); }
    AppointmentId dayAppointmentId(qsizetype index) const { return model.idAt(index); }
    qsizetype dayIndexOf(AppointmentId id) const { return model.dayIndexOf(id); }
    Appointment dayAppointment(qsizetype index) const;
    // Its rectangle in the calendar's coordinates (empty when it is not in view).
    QRect dayAppointmentRect(qsizetype index) const;
    // The day index under a point of the calendar, or -1.
    qsizetype dayAppointmentAt(QPoint pos) const;
    // Its time range on the current clock (or "All day") and its note, one per line.
    QString dayAppointmentDescription(qsizetype index) const;
    qsizetype selectedIndex() const { return model.dayIndexOf(selected); }
    void setSelectedIndex(qsizetype index) { q->setSelectedAppointment(model.idAt(index)); }
    void ensureVisible(qsizetype index);
    void raiseClickAt(qsizetype index) { q->clickAppointment(model.idAt(index)); }
    void raiseDoubleClickAt(qsizetype index) { q->activateAppointment(model.idAt(index)); }

    WorkDay workDay() const { return m_workDay; }
    qint32 topTimeMSecs() const { return topTime.msecs(); }
    int lineHeight() const { return texts.lineHeight(); }

    // Used by Calendar itself.
    void init();
    void setWorkDay(WorkDay workDay);
    DayGeometry dayGeometry() const;
    void updateFormats();
    void updateMinimumLength();
    void updateScrollRange();
    void applyTopTime();
    void updateBand();
    void dayChanged();
    AppointmentId timedIdAt(QPoint viewportPos) const;
    void raiseClick(AppointmentId id);
    void raiseDoubleClick(AppointmentId id);
    void notifyAccessibleAdded(AppointmentId id);
    void flushAccessibleAdded();
    void notifyAccessibleSelection();
    QString toolTipText(AppointmentId id) const;
    void paintDay(QPainter &painter, const QRect &exposed);

    Calendar *const q;
    DayModel model;
    ElidedTextCache texts;
    ClockFormat clock;
    WorkDay m_workDay;
    TopTime topTime;
    int hourHeight = Calendar::DefaultHourHeight;
    bool settingScroll = false;
    AppointmentId selected = 0;
    std::vector<AppointmentId> accessibleAdded; // additions not yet told to assistive technologies
    int gutterWidth = 0;
    std::vector<QStaticText> hourLabels;

    AllDayBand *band = nullptr;
    ClickTracker *clicks = nullptr;
};

} // namespace Zentrav
