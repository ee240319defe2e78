#pragma once

#include "appointmentstore.h"
#include "bool16.h"
#include "clockformat.h"
#include "daygeometry.h"
#include "daylayout.h"
#include "workday.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QFont>
#include <QHash>
#include <QStaticText>

#include <optional>
#include <vector>

class AllDayBand;
class ClickTracker;

// A day view of appointments: an hour gutter, the working day shaded apart from the rest of the
// day, timed appointments as blocks side by side where they overlap, and a band above the hours
// for full-day appointments that stays in view while the hours scroll.
//
// Times without a date (day part 0) are placed on the day that the calendar shows when they are
// added. Full-day appointments belong to the day shown when they are added. Calls that receive
// an invalid DateTime (not finite, or outside 1601-01-01 to 9999-12-31) throw
// InvalidArgumentFailure and change nothing.
//
// Notify signals are emitted on every change, whether the user or the program makes it.
class Calendar : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(int HourHeight READ HourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)

public:
    // HourHeight is clamped to this range of pixels per hour.
    static constexpr int MinimumHourHeight = 10;
    static constexpr int MaximumHourHeight = 600;
    static constexpr int DefaultHourHeight = 40;

    using Id = AppointmentStore::Id;

    explicit Calendar(QWidget *parent = nullptr);
    ~Calendar() override;

    int HourHeight() const { return m_hourHeight; }
    void setHourHeight(int pixels);

    void AddAppointment(DateTime start, DateTime end, const QString &subject, const QString &note);
    void AddFullDayAppointment(const QString &subject, const QString &note);
    void RemoveAllAppointments();
    // Puts the time of day at the top of the view, or as near as the end of the day allows.
    void ScrollToTime(DateTime time);

    // Starts from the locale: true where it writes times on the 24-hour clock.
    Bool16 MilitaryTime() const { return Bool16::fromBool(m_clock.isMilitary()); }
    void setMilitaryTime(Bool16 value);

    // Only the time of day of each value counts; see WorkDay for an end before the start.
    void SetWorkDay(DateTime start, DateTime end);
    WorkDay workDay() const { return m_workDay; }

    // The shown day; a date outside firstDate() to lastDate() is ignored.
    QDate date() const { return m_date; }
    void setDate(QDate date);
    static QDate firstDate() { return QDate(1601, 1, 1); }
    static QDate lastDate() { return QDate(9999, 12, 31); }

    // Every appointment held, in the order of adding.
    qsizetype appointmentCount() const { return m_store.size(); }
    QList<Appointment> appointments() const;

    // The appointments of the shown day as the view orders them: full-day ones first, then the
    // timed ones by start.
    qsizetype dayAppointmentCount() const;
    Appointment dayAppointment(qsizetype index) const;
    Id dayAppointmentId(qsizetype index) const;
    // Its rectangle in this widget's coordinates (empty when it has no room).
    QRect dayAppointmentRect(qsizetype index) const;
    // The index among the day's appointments under a point of this widget, or -1.
    qsizetype dayAppointmentAt(QPoint pos) const;
    // The index of the appointment with this identifier among the day's, or -1. O(log n).
    qsizetype dayIndexOf(Id id) const;
    // Its time range on the current clock (or "All day") and its note, one per line.
    QString dayAppointmentDescription(qsizetype index) const;

    // The selected appointment of the day, or -1. The keyboard moves the selection with Left and
    // Right in the order of the day (full-day ones first); a mouse press selects too.
    qsizetype selectedIndex() const;
    void setSelectedIndex(qsizetype index);
    // Raises the events for an appointment of the day at once, as the keyboard (Space, Enter)
    // and assistive technologies do.
    void raiseClickAt(qsizetype index);
    void raiseDoubleClickAt(qsizetype index);
    // Scrolls the hours (or the full-day band) so that the appointment is in view.
    void ensureVisible(qsizetype index);

    // The time of day the view keeps at its top, in milliseconds: set by ScrollToTime and by
    // scrolling, and kept across resizes and hour heights. Near the end of the day the view
    // stops short of it.
    qint32 topTime() const { return m_topTime; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The appointment is only lent for the length of the call.
    void OnAppointmentClick(const Appointment &appointment);
    void OnAppointmentDblClick(const Appointment &appointment);

    void hourHeightChanged(int pixels);
    void militaryTimeChanged(bool military);
    void workDayChanged(WorkDay workDay);
    void dateChanged(QDate date);
    void appointmentsChanged();
    void selectionChanged(qsizetype index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class CalendarAccessible;

    struct ElidedTexts
    {
        int width = -1;
        int height = -1;
        QString subject;
        QString time;
    };

    qint64 shownDay() const;
    DateTime anchored(DateTime value) const;
    void collectDay();
    void invalidateLayout();
    void ensureLayout() const;
    DayGeometry dayGeometry() const;
    int lineHeight() const;
    void updateFormats();
    void updateScrollRange();
    void applyTopTime();
    void updateBand();
    const AppointmentStore::Entry *entry(Id id) const;
    Id timedIdAt(QPoint viewportPos) const;
    const ElidedTexts &elidedTexts(const AppointmentStore::Entry &entry, QSize size) const;
    void raiseClick(Id id);
    void raiseDoubleClick(Id id);
    void notifyAccessibility();
    void notifyAccessibleAdded(Id id);
    void flushAccessibleAdded();
    void notifyAccessibleSelection();
    QString toolTipText(Id id) const;

    AppointmentStore m_store;
    QDate m_date;
    std::vector<qsizetype> m_dayTimed; // store indices of the shown day's timed appointments
    std::vector<qsizetype> m_dayFullDay; // and of its full-day ones

    mutable DayLayout m_layout; // over m_dayTimed, built lazily before the next paint or hit
    mutable bool m_layoutDirty = true; // to be brought up to date before use
    mutable bool m_layoutStale = true; // and more than appended to since it was built
    QFont m_boldFont;
    int m_lineHeight = 0;
    int m_averageCharWidth = 0;
    mutable QHash<Id, ElidedTexts> m_elided;

    int m_hourHeight = DefaultHourHeight;
    ClockFormat m_clock;
    WorkDay m_workDay;
    qint32 m_topTime = 8 * 3'600'000;
    bool m_settingScroll = false;
    Id m_selected = 0;
    std::vector<Id> m_accessibleAdded; // additions not yet told to assistive technologies
    int m_gutterWidth = 0;
    std::vector<QStaticText> m_hourLabels;

    AllDayBand *m_band = nullptr;
    ClickTracker *m_clicks = nullptr;
};
