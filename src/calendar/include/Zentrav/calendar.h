#pragma once

#include <Zentrav/appointment.h>
#include <Zentrav/bool16.h>
#include <Zentrav/datetime.h>
#include <Zentrav/zentravcalendar_export.h>

#include <QAbstractScrollArea>
#include <QDate>
#include <QList>
#include <QTime>

#include <memory>

namespace Zentrav {

class CalendarPrivate;

// A day view of appointments: an hour gutter, the working day shaded apart from the rest of the
// day, timed appointments as blocks side by side where they overlap, and a band above the hours
// for full-day appointments that stays in view while the hours scroll.
//
// Two faces of one control: the capitalised members (HourHeight, AddAppointment,
// OnAppointmentClick, ...) are the component's fixed interface, in DateTime and Bool16; the
// lower-case properties, slots and signals are the same control in Qt's own types. Every
// appointment is named by its AppointmentId, which stays valid until the appointment is removed.
//
// Times without a date (day part 0) are placed on the day that the calendar shows when they are
// added. AddFullDayAppointment adds to the day shown. Calls that receive an invalid DateTime (not
// finite, or outside 1601-01-01 to 9999-12-31) throw InvalidArgumentFailure and change nothing.
//
// Notify signals are emitted on every change, whether the user or the program makes it.
class ZENTRAVCALENDAR_EXPORT Calendar : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(int hourHeight READ HourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(
            bool militaryTime READ isMilitaryTime WRITE setMilitaryTime NOTIFY militaryTimeChanged)
    Q_PROPERTY(QTime workDayStart READ workDayStart WRITE setWorkDayStart NOTIFY workDayChanged)
    Q_PROPERTY(QTime workDayEnd READ workDayEnd WRITE setWorkDayEnd NOTIFY workDayChanged)
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(Zentrav::AppointmentId selectedAppointment READ selectedAppointment WRITE
                       setSelectedAppointment NOTIFY selectionChanged)

public:
    // HourHeight is clamped to this range of pixels per hour.
    static constexpr int MinimumHourHeight = 10;
    static constexpr int MaximumHourHeight = 600;
    static constexpr int DefaultHourHeight = 40;

    explicit Calendar(QWidget *parent = nullptr);
    ~Calendar() override;

    int HourHeight() const;

    void AddAppointment(DateTime start, DateTime end, const QString &subject, const QString &note);
    void AddFullDayAppointment(const QString &subject, const QString &note);
    void RemoveAllAppointments();
    // Puts the time of day at the top of the view, or as near as the end of the day allows.
    void ScrollToTime(DateTime time);

    // Starts from the locale: true where it writes times on the 24-hour clock.
    Bool16 MilitaryTime() const { return Bool16::fromBool(isMilitaryTime()); }
    void setMilitaryTime(Bool16 value) { setMilitaryTime(value.isTrue()); }
    bool isMilitaryTime() const;

    // Only the time of day of each value counts. When the end is not after the start the working
    // day passes midnight; equal times make the whole day a working day.
    void SetWorkDay(DateTime start, DateTime end);
    QTime workDayStart() const;
    QTime workDayEnd() const;

    // The shown day; a date outside firstDate() to lastDate() is ignored.
    QDate date() const;
    static QDate firstDate() { return DateTime::firstDate(); }
    static QDate lastDate() { return DateTime::lastDate(); }

    // The time of day the view keeps at its top: set by scrollToTime and by scrolling, kept
    // across resizes and hour heights. Near the end of the day the view stops short of it.
    QTime topTime() const;

    // Every appointment held, in the order of adding.
    qsizetype appointmentCount() const;
    QList<Appointment> appointments() const;
    // The appointment with this identifier; a null Appointment (id 0) when there is none.
    Appointment appointment(AppointmentId id) const;
    // The shown day's appointments as the view orders them: full-day ones first, then the timed
    // ones by start.
    QList<AppointmentId> dayAppointments() const;
    // The appointment drawn under a point of this widget, or 0.
    AppointmentId appointmentAt(QPoint pos) const;
    // Where it is drawn, in this widget's coordinates; empty when it is not in view.
    QRect appointmentRect(AppointmentId id) const;

    // The selected appointment of the shown day, or 0. The keyboard moves the selection with Left
    // and Right in the order of the day; a mouse press selects too.
    AppointmentId selectedAppointment() const;
    // Scrolls the hours (or the full-day band) so that the appointment is in view.
    void ensureVisible(AppointmentId id);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void setHourHeight(int pixels);
    void setMilitaryTime(bool military);
    void setWorkDayStart(QTime start);
    void setWorkDayEnd(QTime end);
    void setDate(QDate date);
    void scrollToTime(QTime time);

    // The Qt-typed additions: wall-clock times as the QDateTime values give them (their time
    // zone is not converted). They return the new appointment's identifier. Throw
    // InvalidArgumentFailure, and change nothing, for invalid values or dates outside the range.
    Zentrav::AppointmentId addAppointment(const QDateTime &start, const QDateTime &end,
                                          const QString &subject, const QString &note = QString());
    Zentrav::AppointmentId addFullDayAppointment(QDate date, const QString &subject,
                                                 const QString &note = QString());
    void removeAllAppointments() { RemoveAllAppointments(); }

    // Selects an appointment of the shown day; 0 (or one not on the day) clears the selection.
    void setSelectedAppointment(Zentrav::AppointmentId id);
    // Raise the events of an appointment of the shown day at once, as the keyboard (Space,
    // Enter) and assistive technologies do: clicked and OnAppointmentClick, activated and
    // OnAppointmentDblClick. Nothing happens for an identifier not on the day.
    void clickAppointment(Zentrav::AppointmentId id);
    void activateAppointment(Zentrav::AppointmentId id);

Q_SIGNALS:
    // The appointment is only lent for the length of the call. Each OnAppointmentClick comes
    // right after clicked, each OnAppointmentDblClick right after activated.
    void OnAppointmentClick(const Zentrav::Appointment &appointment);
    void OnAppointmentDblClick(const Zentrav::Appointment &appointment);
    void clicked(const Zentrav::Appointment &appointment);
    void activated(const Zentrav::Appointment &appointment);

    void hourHeightChanged(int pixels);
    void militaryTimeChanged(bool military);
    void workDayChanged();
    void dateChanged(QDate date);
    void appointmentsChanged();
    void selectionChanged(Zentrav::AppointmentId id);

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
    friend class CalendarPrivate;
    // A d-pointer keeps the class's size and layout fixed while its insides change, as a
    // library that ships as a shared object must.
    const std::unique_ptr<CalendarPrivate> d;
};

} // namespace Zentrav
