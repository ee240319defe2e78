// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>
#include <Zentrav/appointmentroles.h>
#include <Zentrav/bool16.h>
#include <Zentrav/datetime.h>
#include <Zentrav/zentravcalendar_export.h>

#include <QAbstractScrollArea>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QModelIndex>
#include <QTime>
#include <QTimeZone>

#include <memory>
#include <utility>

/// The Zentrav calendar component: a day-view control, its dialog and their values.
class QUndoStack;

namespace Zentrav {

class CalendarPrivate;

/// A resource shown as columns of its own (a room, a person): an identifier that appointments
/// name (Appointment::resource(), ResourceRole), the name its header shows, and a colour for the
/// header's mark (none when invalid).
struct CalendarResource
{
    /// What appointments name it by.
    QString id;
    /// What its column's header says.
    QString name;
    /// The mark under its name; none when invalid.
    QColor color;
    /// Equal in every member.
    friend bool operator==(const CalendarResource &, const CalendarResource &) = default;
};

/// A day view of appointments, of one day or of several side by side.
///
/// An hour gutter, the working day shaded apart from the rest of the day, timed appointments as
/// blocks side by side where they overlap, and a band above the hours for full-day appointments
/// that stays in view while the hours scroll.
///
/// By default it shows one day, date(). setDayCount() shows that many days from date() as
/// columns side by side, less the weekdays of setHiddenDays(); showWeek() and showWorkWeek()
/// show the locale's week, or its working days, that holds date(). setResources() splits each
/// day into one column per resource (a room, a person), or, with ResourcesAboveDays, each
/// resource into the days; an appointment is shown in the columns of its resource
/// (Appointment::resource(), ResourceRole). With more than one column a header row above them
/// names each column's date (today marked) and resource, and a click on a date raises
/// dateActivated(); full-day appointments are bars across the columns of their days; when the
/// columns do not fit at a readable width, they scroll sideways under a fixed gutter. Stepping
/// to the previous or next days is the host's: setDate() with date() and dayCount().
///
/// \code
/// calendar->showWorkWeek(); // Monday to Friday in most locales
/// calendar->setResources({ { QStringLiteral("a"), QStringLiteral("Room A"), Qt::darkCyan },
///                          { QStringLiteral("b"), QStringLiteral("Room B"), Qt::darkYellow } });
/// calendar->addResourceAppointment(QDateTime(calendar->date(), QTime(9, 0)),
///                                  QDateTime(calendar->date(), QTime(10, 0)),
///                                  QStringLiteral("Planning"), QStringLiteral("a"));
/// QObject::connect(calendar, &Zentrav::Calendar::dateActivated, calendar, [calendar](QDate day) {
///     calendar->setHiddenDays({});
///     calendar->setDayCount(1);
///     calendar->setDate(day);
/// });
/// \endcode
///
/// With several columns, one of them is the active column: the one the keys, the slot cursor
/// and the selection are about, and the one whose appointments dayAppointments() lists. A press
/// makes its column active; selecting an appointment makes its column active.
///
/// Two faces of one control: the lower-case properties, slots and signals (hourHeight,
/// addAppointment, clicked, ...) are the control in Qt's own types, for new code; the
/// capitalised members (HourHeight, AddAppointment, OnAppointmentClick, ...) are the component's
/// fixed interface, in DateTime and Bool16, for code written against it. Each signal of one face
/// is raised right beside its twin of the other (clicked, then OnAppointmentClick): connect a
/// handler to one of them only, or it runs twice. Every appointment is named by its
/// AppointmentId, which stays valid until the appointment is removed.
///
/// Times without a date (day part 0) are placed on the day that the calendar shows when they
/// are added. AddFullDayAppointment adds to the day shown. Calls that receive an invalid
/// DateTime (not finite, or outside 1601-01-01 to 9999-12-31) throw InvalidArgumentFailure and
/// change nothing. The slots never throw, since Qt may call them where no failure can pass: a
/// value they cannot take is ignored, or clamped where a range says so.
///
/// While editing is on (Editable), the user moves a timed appointment that lies within the day
/// shown by dragging it, and resizes it by dragging its top or bottom edge, to the snap step (a
/// quarter hour at first; five minutes with Shift held); Control with Up or Down moves the
/// selected one a step, and with Shift too its end. With several columns a drag may carry it
/// into another column: it takes that column's date, keeping its time of day, and, in another
/// resource's column, that resource. Each completed change raises OnAppointmentChanged once. A
/// drag over empty time selects a range of time and raises timeRangeSelected.
///
/// The keyboard, with the focus on the calendar:
/// - While no appointment is selected, Up and Down move a slot cursor through the hours shown a
///   snap step at a time (the step drags snap to; a collapsed range is one stop, which Enter
///   opens) and the view follows it; with Shift they extend a
///   range of time from it. Enter raises timeRangeSelected for the cursor's slot, or for the
///   range drawn. Focusing the calendar puts the cursor on the first slot in view.
/// - While an appointment is selected, Up and Down scroll by half an hour, Space raises its
///   click and Enter its double click; Control with Up or Down moves it (see above).
/// - Left and Right select the previous and next appointment in the order of the day; Page Up,
///   Page Down, Home and End scroll. With Shift, Left and Right extend the selection from the
///   anchor; Control with Space adds the current appointment to the selection or takes it out
///   (see selectedAppointments()).
/// - The copy, cut and paste keys (Ctrl+C, Ctrl+X, Ctrl+V) copy, cut and paste appointments
///   (see paste()).
/// - Escape cancels a drag, else clears a selected range, else drops the selection back to the
///   slot cursor; with none of these to do, it goes on to the window.
///
/// With several columns, Left and Right work in the active column, and past its first or last
/// appointment they go on into the previous or next column that has any. Control with Left or
/// Right moves the selected timed appointment a column while editing is on, keeping its times
/// (into another resource's column it takes that resource), or, with nothing selected, the slot
/// cursor; the view scrolls sideways to follow. With one column Control with Left or Right is
/// Left or Right. In a right-to-left layout the columns are mirrored, the first day nearest the
/// gutter on the right, and Control with Left moves into the column drawn on the left. The
/// calendar stays one stop in the tab order; the header takes no focus.
///
/// For assistive technologies the calendar is a list of the day's appointments (the active
/// column's), followed by the day's slots, each named by its time on the current clock
/// ("9:30 AM" or "09:30"); moving the slot cursor moves the accessible focus to its slot.
///
/// A block whose top is scrolled out of view keeps its subject and times at the top of what is
/// seen of it.
///
/// When the day shown is today, a line marks the current time across it, with the time in the
/// hour gutter.
///
/// A host may fill the calendar from a QAbstractItemModel instead (setModel): one row per
/// appointment, read through the roles of AppointmentRole. The calendar follows the model's
/// changes row by row, and writes a change the user makes back into the model: start, end and,
/// for a drop on another resource's column, ResourceRole; a row that refuses goes back to where
/// it was.
///
/// A change the user makes to an occurrence of a recurring event (a row whose SeriesRole is not
/// empty) is for one occurrence, for it and the following ones, or for all of them: before
/// anything is written, the calendar asks which, as scopeQuestion says, and writes the change
/// as one setData() of EditRole with that scope. By default a small menu asks the user at the
/// drop point (after a key, at the block): "Only this occurrence", "This and following
/// occurrences" and "All occurrences", the first one active, so that Enter takes it; Escape or a
/// click outside cancels the change, and the block goes back where it was.
///
/// Notify signals are emitted on every change, whether the user or the program makes it.
class ZENTRAVCALENDAR_EXPORT Calendar : public QAbstractScrollArea
{
    Q_OBJECT
    /// Pixels per hour, MinimumHourHeight to MaximumHourHeight.
    Q_PROPERTY(int hourHeight READ hourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    /// True for the 24-hour clock.
    Q_PROPERTY(
            bool militaryTime READ isMilitaryTime WRITE setMilitaryTime NOTIFY militaryTimeChanged)
    /// The time of day the working day starts.
    Q_PROPERTY(QTime workDayStart READ workDayStart WRITE setWorkDayStart NOTIFY workDayChanged)
    /// The time of day the working day ends.
    Q_PROPERTY(QTime workDayEnd READ workDayEnd WRITE setWorkDayEnd NOTIFY workDayChanged)
    /// The day shown; with several days, the first of them.
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    /// Whether the user may move and resize timed appointments.
    Q_PROPERTY(bool editable READ isEditable WRITE setEditable NOTIFY editableChanged)
    /// Time zones whose hours are shown beside the hour gutter, one column each.
    Q_PROPERTY(QList<QTimeZone> timeZones READ timeZones WRITE setTimeZones NOTIFY timeZonesChanged
                       DESIGNABLE false)
    /// The selected appointment of the days shown, or 0.
    Q_PROPERTY(Zentrav::AppointmentId selectedAppointment READ selectedAppointment WRITE
                       setSelectedAppointment NOTIFY selectionChanged DESIGNABLE false)
    /// How many days are shown from date, 1 to MaximumDays.
    Q_PROPERTY(int dayCount READ dayCount WRITE setDayCount NOTIFY columnsChanged)
    /// The weekdays left out of the days shown (e.g. the weekend). Set in code: Qt Designer has no
    /// editor for a list of weekdays.
    Q_PROPERTY(QList<Qt::DayOfWeek> hiddenDays READ hiddenDays WRITE setHiddenDays NOTIFY
                       columnsChanged)
    /// Whether each day is split into its resources, or each resource into the days.
    Q_PROPERTY(Zentrav::Calendar::ResourceGrouping resourceGrouping READ resourceGrouping WRITE
                       setResourceGrouping NOTIFY columnsChanged)
    /// The first hour on the time axis, 0 to 23 (0 at first).
    Q_PROPERTY(int hoursShownStart READ hoursShownStart WRITE setHoursShownStart NOTIFY
                       hoursShownChanged)
    /// The hour the time axis ends at, 1 to 24 (24 at first).
    Q_PROPERTY(int hoursShownEnd READ hoursShownEnd WRITE setHoursShownEnd NOTIFY hoursShownChanged)
    /// Minutes between the lines across the hours: 5, 10, 15, 20, 30 or 60 (30 at first).
    Q_PROPERTY(int slotLength READ slotLength WRITE setSlotLength NOTIFY slotLengthChanged)
    /// Minutes that drags and the slot cursor step by: 5, 10, 15, 20, 30 or 60 (15 at first).
    Q_PROPERTY(int snapStep READ snapStep WRITE setSnapStep NOTIFY snapStepChanged)
    /// How a change of an occurrence of a series learns which occurrences it is for (AskUser
    /// at first).
    Q_PROPERTY(Zentrav::Calendar::ScopeQuestion scopeQuestion READ scopeQuestion WRITE
                       setScopeQuestion NOTIFY scopeQuestionChanged)

public:
    /// How resource columns are grouped under the days.
    enum class ResourceGrouping {
        /// Each day, split into the resources: the dates above, the resources below.
        DaysAboveResources,
        /// Each resource, split into the days: the resources above, the dates below.
        ResourcesAboveDays,
    };
    Q_ENUM(ResourceGrouping)
    /// Who answers which occurrences of a series a change of one of them is for.
    enum class ScopeQuestion {
        /// The user, in a menu at the drop point or at the block; cancelling it cancels the
        /// change.
        AskUser,
        /// Nobody: every such change is for its occurrence alone.
        AlwaysThisOccurrence,
        /// Nobody: every such change is for its occurrence and the following ones.
        AlwaysThisAndFollowing,
        /// Nobody: every such change is for every occurrence of the series.
        AlwaysAllOccurrences,
        /// The host: scopeRequested() is raised, and the host answers inside it with
        /// answerScopeRequest() or cancelScopeRequest(). A request left unanswered cancels
        /// the change.
        AskHost,
    };
    Q_ENUM(ScopeQuestion)
    /// The most days shown at once.
    static constexpr int MaximumDays = 31;

    /// The smallest hour height in pixels; smaller values are raised to it.
    static constexpr int MinimumHourHeight = 10;
    /// The largest hour height in pixels; larger values are lowered to it.
    static constexpr int MaximumHourHeight = 600;
    /// The hour height a new calendar starts with.
    static constexpr int DefaultHourHeight = 40;
    /// The slot length a new calendar starts with: an hour line and a half-hour line.
    static constexpr int DefaultSlotLength = 30;
    /// The snap step a new calendar starts with.
    static constexpr int DefaultSnapStep = 15;

    /// Makes an empty calendar that shows today, scrolled to the start of the working day.
    explicit Calendar(QWidget *parent = nullptr);
    ~Calendar() override;

    /// The height of one hour in pixels.
    int hourHeight() const { return HourHeight(); }
    /// The height of one hour in pixels, as hourHeight() gives it.
    int HourHeight() const;

    /// Adds a timed appointment. An end before the start is read as a zero-length appointment.
    /// While a model is set it adds nothing (see setModel).
    void AddAppointment(DateTime start, DateTime end, const QString &subject, const QString &note);
    /// Adds a full-day appointment to the day shown; nothing while a model is set.
    void AddFullDayAppointment(const QString &subject, const QString &note);
    /// Removes every appointment, of every day. Never fails, also on an empty calendar. While a
    /// model is set it removes nothing: the model is the only source then.
    void RemoveAllAppointments();
    /// Puts the time of day at the top of the view, or as near as the end of the day allows.
    void ScrollToTime(DateTime time);

    /// Whether times show on the 24-hour clock: True16 or False16. It starts from the locale.
    Bool16 MilitaryTime() const { return Bool16::fromBool(isMilitaryTime()); }
    /// Switches the 24-hour clock on for exactly True16 (-1), off for any other value.
    void setMilitaryTime(Bool16 value) { setMilitaryTime(value.isTrue()); }
    /// Whether times show on the 24-hour clock.
    bool isMilitaryTime() const;

    /// Whether the user may move and resize timed appointments, by dragging them or with
    /// Control and the arrow keys: True16 or False16. True16 at first.
    Bool16 Editable() const { return Bool16::fromBool(isEditable()); }
    /// Lets the user move and resize appointments for exactly True16 (-1); any other value
    /// switches editing off.
    void setEditable(Bool16 value) { setEditable(value.isTrue()); }
    /// Whether the user may move and resize timed appointments.
    bool isEditable() const;

    /// Sets the working day from the time of day of each value. When the end is not after the
    /// start the working day passes midnight; equal times make the whole day a working day.
    void SetWorkDay(DateTime start, DateTime end);
    /// The time of day the working day starts (08:00 at first).
    QTime workDayStart() const;
    /// The time of day the working day ends (17:00 at first).
    QTime workDayEnd() const;

    /// Gives one weekday its own working hours; the rules of SetWorkDay hold for the times.
    /// SetWorkDay, setWorkDayStart and setWorkDayEnd set every weekday at once again. Invalid
    /// times or weekdays are ignored; a change raises workDayChanged.
    void setWorkingHours(Qt::DayOfWeek day, QTime start, QTime end);
    /// Makes a weekday a day off: the whole day is shaded as outside the working day.
    void setDayOff(Qt::DayOfWeek day);
    /// Gives a resource its own working hours on a weekday; its other weekdays keep the
    /// calendar's. A resource's own hours outlast SetWorkDay. An empty id is the calendar.
    void setResourceWorkingHours(const QString &resourceId, Qt::DayOfWeek day, QTime start,
                                 QTime end);
    /// Makes a weekday a day off for a resource.
    void setResourceDayOff(const QString &resourceId, Qt::DayOfWeek day);
    /// The resource follows the calendar's working hours again on every weekday.
    void clearResourceWorkingHours(const QString &resourceId);
    /// Whether a weekday is a day off, for a resource or (empty id) the calendar.
    bool isDayOff(Qt::DayOfWeek day, const QString &resourceId = QString()) const;
    /// When the working hours of a weekday start, for a resource or (empty id) the calendar;
    /// an invalid time on a day off.
    QTime workingHoursStart(Qt::DayOfWeek day, const QString &resourceId = QString()) const;
    /// When they end; an invalid time on a day off.
    QTime workingHoursEnd(Qt::DayOfWeek day, const QString &resourceId = QString()) const;

    /// The time zones shown beside the hour gutter; none at first.
    QList<QTimeZone> timeZones() const;
    /// Shows the hours of other time zones beside the hour gutter, one column each, in the
    /// order given, the first farthest from the day; invalid zones are left out. Each column
    /// is headed with the zone's short name and gives its time at each hour of the local one
    /// on the day shown, marked where the clocks of either zone change that day. While any is
    /// set, the hour gutter is headed with the local zone's name.
    void setTimeZones(const QList<QTimeZone> &zones);

    /// The day shown; with several days, the first of them (which may be a hidden weekday).
    QDate date() const;
    /// The first day a calendar can show.
    static QDate firstDate() { return DateTime::firstDate(); }
    /// The last day a calendar can show.
    static QDate lastDate() { return DateTime::lastDate(); }

    /// The time of day the view keeps at its top: set by scrollToTime and by scrolling, kept
    /// across resizes and hour heights. Near the end of the day the view stops short of it.
    QTime topTime() const;

    /// Shows the rows of an item model, or, for null, goes back to appointments added one by
    /// one, starting empty. Every appointment held before is removed. The calendar does not
    /// own the model, and forgets it when it is destroyed.
    ///
    /// Each row of the model's top level is one appointment, every role read from column 0
    /// (see AppointmentRole). Start and end may be in any time zone and are shown in local
    /// time. A row without a valid start (or, for a full-day one, a valid date) is not shown
    /// until its data change.
    ///
    /// The calendar follows the model's signals: inserted, removed and moved rows, changed
    /// data and layout changes cost what the rows they name cost, and only a reset reads the
    /// whole model again. Full-day appointments, and timed ones with equal times, keep the order
    /// in which the calendar took their rows in, which inserted and moved rows may make differ
    /// from the order of the rows.
    ///
    /// While a model is set it is the calendar's only source: AddAppointment and its kin add
    /// nothing (those that return an identifier return 0) and RemoveAllAppointments removes
    /// nothing. A move or resize by the user (OnAppointmentChanged) is written back with
    /// setData to StartRole and EndRole, each in the time zone of the value it replaces, when
    /// the row's flags include Qt::ItemIsEditable; each changed role is written once per
    /// completed change. Either way the calendar then shows the row as the model gives it, so
    /// a refused or read-only change goes back to where it was. OnAppointmentChanged still
    /// carries the times the user chose.
    void setModel(QAbstractItemModel *model);
    /// The model shown, or null when appointments are added one by one.
    QAbstractItemModel *model() const;
    /// The model index (column 0) of the row an appointment was read from; an invalid index
    /// when it came from no model or is no longer held.
    QModelIndex modelIndex(AppointmentId id) const;
    /// The appointment read from a row of the model shown (any column of it); 0 when the row
    /// shows none.
    AppointmentId appointmentId(const QModelIndex &index) const;

    /// How many appointments the calendar holds, of every day.
    qsizetype appointmentCount() const;
    /// Every appointment held, in the order of adding (of reading, for a model's rows).
    QList<Appointment> appointments() const;
    /// The appointment with this identifier; a null Appointment (id 0) when there is none.
    Appointment appointment(AppointmentId id) const;
    /// The day shown's appointments (the active column's, with several columns) as the view
    /// orders them: full-day ones first, then the timed ones by start.
    QList<AppointmentId> dayAppointments() const;
    /// The appointment drawn under a point of this widget, or 0.
    AppointmentId appointmentAt(QPoint pos) const;
    /// Where the appointment is drawn, in this widget's coordinates; empty when it is not in
    /// view.
    QRect appointmentRect(AppointmentId id) const;

    /// The selected appointment of the days shown, or 0. The keyboard moves the selection with
    /// Left and Right in the order of the day, and on into the next column; a mouse press selects
    /// too.
    AppointmentId selectedAppointment() const;
    /// Every selected appointment, in the view's order: by column, then in the order of the day.
    /// One is current, selectedAppointment(): the one the keys are about. Control with a click
    /// adds an appointment to the selection or takes it out, and makes it current (taken out while
    /// others stay selected, it stays current but not selected, and the Control keys that move
    /// appointments leave it be); Shift with a click selects from the current one (the
    /// anchor) to the clicked one in the view's order, and Shift with Left or Right extends the
    /// selection so; Control with Space adds or takes out the current one. A plain click selects
    /// one alone, but a press on one of several selected keeps them all for a drag of the group
    /// and selects it alone on a release without one. A drag or a Control key that moves one of
    /// several selected moves every selected one that can be moved (timed, within its day, while
    /// editing is on) by the same time, to the same resource; when one would leave the dates
    /// the calendar holds, none moves.
    QList<AppointmentId> selectedAppointments() const;
    /// Scrolls the hours (or the full-day band), and sideways to its column, so that the
    /// appointment is in view; its column becomes the active one.
    void ensureVisible(AppointmentId id);

    /// How many days are shown from date(), hidden days included in the count.
    int dayCount() const;
    /// The weekdays left out of the days shown.
    QList<Qt::DayOfWeek> hiddenDays() const;
    /// The resources shown as columns, in order; none shows one column per day.
    QList<CalendarResource> resources() const;
    /// How resource columns are grouped.
    ResourceGrouping resourceGrouping() const;
    /// The columns shown: the days shown (without the hidden ones), times the resources.
    int columnCount() const;
    /// The date of a column, counted from 0 nearest the gutter; an invalid date for a column
    /// that is not shown.
    QDate columnDate(int column) const;
    /// The resource of a column; empty without resources.
    QString columnResource(int column) const;
    /// The column under a point of the calendar, or -1.
    int columnAt(QPoint pos) const;
    /// The first hour shown on the time axis.
    int hoursShownStart() const;
    /// The hour the time axis ends at; 24 for the end of the day.
    int hoursShownEnd() const;
    /// The ranges of the day collapsed to a band, sorted and apart from each other. An end of
    /// 00:00 stands for the midnight that ends the day.
    QList<std::pair<QTime, QTime>> collapsedRanges() const;
    /// Minutes between the lines across the hours.
    int slotLength() const;
    /// Minutes that drags and the slot cursor step by.
    int snapStep() const;
    /// Who answers which occurrences a change of an occurrence is for.
    ScopeQuestion scopeQuestion() const;

    /// The undo history the user's changes go on: the calendar's own, or the one set by
    /// setUndoStack(). Each change by the user (a move, a resize, a drop on another column, a
    /// move by the keys, a group moved together, a removal, a cut, a paste, a copy by
    /// Control-drag, a drop) is one command, made through the same path as without a history
    /// (the appointments added one by one, or the model's setData(), removeRows(),
    /// insertRows() and dropMimeData()),
    /// and only a change that was taken is put on it; undo and redo go that path back and forth
    /// and raise the same signals. While editing is off nothing is put on it, and undo and
    /// redo change nothing. Its createUndoAction() and createRedoAction() give a host's Edit
    /// menu its actions.
    ///
    /// A model that keeps a history of its own (it has the invokable methods bool undo(),
    /// bool redo() and int undoCount(), as ICalendarModel has) is asked to take back and make
    /// again its own steps instead, so that its file comes back exactly as it was; the
    /// calendar's commands stand for the model's latest steps.
    ///
    /// An undo or redo that cannot be made (the model refuses it, its appointment is no longer
    /// there) changes nothing, and the stack stays where it was. setModel() and
    /// RemoveAllAppointments() clear the calendar's own stack; the commands they leave on a
    /// host's stack are dropped when reached.
    QUndoStack *undoStack() const;
    /// Puts the user's changes on a host's stack (not taken over), so that the host's Edit menu
    /// and the calendar share one history; null goes back to the calendar's own. The commands
    /// left on the stack given up change nothing any more: they are dropped when reached.
    void setUndoStack(QUndoStack *stack);

    /// \reimp
    QSize sizeHint() const override;
    /// \reimp
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    /// Sets the height of one hour in pixels, kept within MinimumHourHeight and
    /// MaximumHourHeight.
    void setHourHeight(int pixels);
    /// Switches the 24-hour clock on or off.
    void setMilitaryTime(bool military);
    /// Lets the user move and resize appointments, or not. Switching editing off cancels a drag
    /// under way.
    void setEditable(bool editable);
    /// Sets when the working day starts; an invalid time is ignored.
    void setWorkDayStart(QTime start);
    /// Sets when the working day ends; an invalid time is ignored.
    void setWorkDayEnd(QTime end);
    /// Shows another day; a date outside firstDate() to lastDate() is ignored.
    void setDate(QDate date);
    /// Shows this many days from date() (clamped to 1..MaximumDays); Previous and Next are the
    /// host's, which steps date() by as many days.
    void setDayCount(int days);
    /// Leaves these weekdays out of the days shown; when every day shown would be hidden, the
    /// first is shown anyway.
    void setHiddenDays(const QList<Qt::DayOfWeek> &days);
    /// Shows the week that holds date(), from the locale's first day of the week: seven days,
    /// none hidden.
    void showWeek();
    /// Shows the locale's working days of the week that holds date(): seven days from the
    /// locale's first day of the week, the others hidden.
    void showWorkWeek();
    /// Shows these resources as columns. An appointment is in the columns of its resource
    /// (Appointment::resource(), ResourceRole); while resources are shown, one without a known
    /// resource is shown in none.
    void setResources(const QList<Zentrav::CalendarResource> &resources);
    /// Groups the resource columns under the days, or the days under the resources.
    void setResourceGrouping(Zentrav::Calendar::ResourceGrouping grouping);
    /// Adds an appointment of a resource's column; as addAppointment, 0 for an invalid time.
    Zentrav::AppointmentId addResourceAppointment(const QDateTime &start, const QDateTime &end,
                                                  const QString &subject, const QString &resource,
                                                  const QString &note = QString());
    /// Puts the time at the top of the view, as ScrollToTime does; an invalid time is ignored.
    void scrollToTime(QTime time);

    /// Adds a timed appointment from wall-clock times as the values give them (their time zone
    /// is not converted) and returns its identifier. Returns 0, adding nothing, for invalid
    /// values or dates outside the range, and while a model is set.
    Zentrav::AppointmentId addAppointment(const QDateTime &start, const QDateTime &end,
                                          const QString &subject, const QString &note = QString());
    /// Adds a full-day appointment on a day and returns its identifier. Returns 0, adding
    /// nothing, for a date outside the range, and while a model is set.
    Zentrav::AppointmentId addFullDayAppointment(QDate date, const QString &subject,
                                                 const QString &note = QString());
    /// Removes every appointment, as RemoveAllAppointments does.
    void removeAllAppointments() { RemoveAllAppointments(); }

    /// Shows only the hours from \p startHour up to \p endHour on the time axis; the scroll
    /// range shrinks to them. Blocks reaching beyond them are cut at the axis's ends and marked
    /// with an arrow there; appointments wholly outside are not drawn. False, changing
    /// nothing, unless 0 <= startHour < endHour <= 24.
    bool setHoursShown(int startHour, int endHour);
    /// Sets the first hour shown; false, changing nothing, unless it is before the end.
    bool setHoursShownStart(int hour);
    /// Sets the hour the axis ends at; false, changing nothing, unless it is after the start.
    bool setHoursShownEnd(int hour);
    /// Collapses the time from \p start to \p end (00:00 for the end of the day) to a thin
    /// band that counts the appointments with any of their time in it. A block that starts
    /// inside it starts at the band's bottom, one that ends inside it ends at the band's top,
    /// and one wholly inside is not drawn. Ranges that overlap or touch become one. A click on
    /// the band, or Enter with the slot cursor on it, opens it again (rangeExpanded). False,
    /// changing nothing, for invalid times, an empty range, or one collapsed already.
    bool collapseRange(QTime start, QTime end);
    /// Opens the collapsed range that holds \p time; false when none does.
    bool expandRange(QTime time);
    /// Opens every collapsed range.
    void expandAllRanges();
    /// Sets the minutes between the lines across the hours: 5, 10, 15, 20, 30 or 60. Sub-hour
    /// lines are drawn where they are at least 8 pixels apart; under 30 minutes, their minutes
    /// label them in the gutter where a line of text fits. False, changing nothing, for any
    /// other value.
    bool setSlotLength(int minutes);
    /// Sets the minutes that drags land on and the slot cursor steps by: 5, 10, 15, 20, 30 or
    /// 60. Shift during a drag still gives five minutes. The slot cursor has as many slots as
    /// the day has steps. False, changing nothing, for any other value.
    bool setSnapStep(int minutes);
    /// Sets who answers which occurrences a change of an occurrence of a series is for.
    void setScopeQuestion(Zentrav::Calendar::ScopeQuestion question);
    /// Answers the scopeRequested() being raised: the change is for \p scope. Ignored outside
    /// scopeRequested() and for a value that is no EditScope; the last answer counts.
    void answerScopeRequest(Zentrav::EditScope scope);
    /// Answers the scopeRequested() being raised with a cancel: nothing changes. Ignored
    /// outside scopeRequested().
    void cancelScopeRequest();
    /// Raises the hour height by a step, keeping the time under the slot cursor (or, without
    /// one in view, under the view's centre) where it is, as Ctrl++ does. Ctrl with the wheel
    /// zooms about the pointer.
    void zoomIn();
    /// Lowers the hour height by a step, as Ctrl+- does.
    void zoomOut();

    /// Selects an appointment of the days shown, and makes its column the active one unless the
    /// active one shows it too; 0 (or one not shown) clears the selection.
    void setSelectedAppointment(Zentrav::AppointmentId id);
    /// Takes back the last change on undoStack() (the undo keys, Ctrl+Z, do the same).
    void undo();
    /// Makes the last change taken back again (the redo keys: Ctrl+Shift+Z, Ctrl+Y).
    void redo();
    /// Removes the selected appointments, as Delete and Backspace do: one command of
    /// undoStack(), raising appointmentsRemoved(). A model's row goes only where the model
    /// takes removeRows() (or, for occurrences of a series, the model's invokable
    /// removeOccurrence(int row, Zentrav::EditScope), as ICalendarModel has); otherwise nothing
    /// changes. An occurrence of a series first asks which occurrences go (scopeQuestion).
    void removeSelected();
    /// Selects these appointments of the days shown (those not shown are left out). The current
    /// one stays current when it is among them; otherwise the first of them shown becomes it.
    void setSelectedAppointments(const QList<Zentrav::AppointmentId> &ids);
    /// Puts the selected appointments on the clipboard, as the copy keys (Ctrl+C) do. With a
    /// model set, the data is the model's own mimeData() of their rows, with text/plain added when
    /// the model gives none; otherwise it is the calendar's own format,
    /// application/x-zentrav-appointments (the times with their UTC offset, the subject, note,
    /// location, colour and resource, not the host's identifier), and text/plain with a line
    /// for each: its date, its times and its subject, in the calendar's locale. With nothing
    /// selected the clipboard is left as it was.
    void copy();
    /// Copies the selected appointments and removes them as one command of undoStack(), named
    /// "Cut …", as the cut keys (Ctrl+X) do. One that the user may not change is not cut.
    void cut();
    /// Adds what the clipboard holds as one command of undoStack() ("Paste …"), as the paste
    /// keys (Ctrl+V) do. The earliest pasted appointment starts at the slot cursor's time (a
    /// click on empty time or the Up and Down keys put it there) while it is shown, else (an
    /// appointment is selected, the calendar has no focus) at the first slot in view, in the
    /// active column's day; the others keep their lengths and
    /// their distances from it, and in a resource's column they all take that resource. The
    /// pasted ones are selected, the first of them current.
    ///
    /// Without a model the calendar's own format is read; plain text alone (from another
    /// program) pastes nothing, and data that is not sound (a wrong version, too much of it,
    /// malformed) is refused whole. With a model, the clipboard's data goes to the model's
    /// dropMimeData() as a copy, with DropTimeMimeType added to say where it goes; a model
    /// that does not know that format places its rows itself. Nothing is pasted while editing
    /// is off.
    ///
    /// Dragging a block with Control held at the drop leaves it where it was and adds a copy
    /// where it is dropped, as one command "Copy …"; the cursor shows a copy while Control is
    /// held. A block dragged more than a few pixels past the calendar's left or right side
    /// goes on as a drag to other programs (and other calendars), carrying what copy() puts on
    /// the clipboard; when the target takes it as a move (Shift, or a target that only moves),
    /// the appointment is removed here as one command. The calendar takes drops of its own
    /// format (or, with a model, of what the model's canDropMimeData() takes) as a paste at
    /// the time and column under the drop.
    void paste();
    /// Raises clicked and OnAppointmentClick for an appointment of the days shown at once, as
    /// Space and assistive technologies do. Nothing happens for one not shown.
    void clickAppointment(Zentrav::AppointmentId id);
    /// Raises activated and OnAppointmentDblClick for an appointment of the days shown at once,
    /// as Enter and assistive technologies do. Nothing happens for one not shown.
    void activateAppointment(Zentrav::AppointmentId id);

Q_SIGNALS:
    /// A click on an appointment, raised once the double-click interval has passed without a
    /// second click. The appointment is only lent for the length of the call.
    void OnAppointmentClick(const Zentrav::Appointment &appointment);
    /// A double click on an appointment. The appointment is only lent for the length of the
    /// call.
    void OnAppointmentDblClick(const Zentrav::Appointment &appointment);
    /// Raised right before each OnAppointmentClick.
    void clicked(const Zentrav::Appointment &appointment);
    /// Raised right before each OnAppointmentDblClick.
    void activated(const Zentrav::Appointment &appointment);
    /// The user moved or resized an appointment: raised once for each completed change, at the
    /// drop or the key press, never while a drag goes on and never for a drag that was
    /// cancelled or left the times as they were. The appointment carries its new start and end
    /// and its identifier, which a move leaves as it was; it is only lent for the length of the
    /// call.
    void OnAppointmentChanged(const Zentrav::Appointment &appointment);
    /// Raised right before each OnAppointmentChanged.
    void appointmentChanged(const Zentrav::Appointment &appointment);
    /// With scopeQuestion AskHost, the user changed (or, with \p removal, removed) an
    /// occurrence of a series (\p appointment, as it was before the change): the host must
    /// answer before it returns, with answerScopeRequest() or cancelScopeRequest(); nothing is
    /// written until then, and nothing at all without an answer. Raised again for each change;
    /// the appointment is only lent for the length of the call.
    void scopeRequested(const Zentrav::Appointment &appointment, bool removal);
    /// Another ScopeQuestion is in force.
    void scopeQuestionChanged(Zentrav::Calendar::ScopeQuestion question);

    /// The user selected a range of time on the day shown (the active column's), by dragging over
    /// empty time or with Enter on the slot cursor (its slot, or the range made with Shift and Up
    /// or Down): from \p start to \p end, local times on the snap step (on five minutes with
    /// Shift held during a drag), at least one step apart. A drag carried on into another day's
    /// column of the same resource selects one range from its first moment to its last, over the
    /// days between. A range stays drawn until the next click; Escape clears it.
    void timeRangeSelected(const QDateTime &start, const QDateTime &end);

    /// The hour height changed.
    void hourHeightChanged(int pixels);
    /// The hours shown changed.
    void hoursShownChanged(int startHour, int endHour);
    /// A range was collapsed or opened, by the program or the user.
    void collapsedRangesChanged();
    /// The user opened a collapsed range, from \p start to \p end (00:00 for the end of the
    /// day), with a click on its band or Enter; raised after collapsedRangesChanged.
    void rangeExpanded(QTime start, QTime end);
    /// The slot length changed.
    void slotLengthChanged(int minutes);
    /// The snap step changed.
    void snapStepChanged(int minutes);
    /// The 24-hour clock was switched on or off.
    void militaryTimeChanged(bool military);
    /// Editing was switched on or off.
    void editableChanged(bool editable);
    /// The working day's start or end changed, or the working hours of a weekday or resource.
    void workDayChanged();
    /// Other time zones are shown beside the hour gutter.
    void timeZonesChanged(const QList<QTimeZone> &zones);
    /// Another day is shown.
    void dateChanged(QDate date);
    /// The days or resources shown changed.
    void columnsChanged();
    /// The user clicked a date in the header (shown with several columns): a host can open that
    /// day.
    void dateActivated(QDate date);
    /// Appointments were added or removed.
    void appointmentsChanged();
    /// The user removed appointments (or undo took back their addition): as they were.
    void appointmentsRemoved(const QList<Zentrav::Appointment> &appointments);
    /// The selection changed: another appointment is current (`id`, 0 for none), or the set of
    /// selected appointments (selectedAppointments()) changed, by the user or the program. An
    /// appointment removed, or no longer shown, leaves the selection and emits it too.
    void selectionChanged(Zentrav::AppointmentId id);

protected:
    /// \reimp
    bool event(QEvent *event) override;
    /// \reimp
    void paintEvent(QPaintEvent *event) override;
    /// \reimp
    void resizeEvent(QResizeEvent *event) override;
    /// \reimp
    void mousePressEvent(QMouseEvent *event) override;
    /// \reimp
    void mouseMoveEvent(QMouseEvent *event) override;
    /// \reimp
    void mouseReleaseEvent(QMouseEvent *event) override;
    /// \reimp
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    /// \reimp
    void keyPressEvent(QKeyEvent *event) override;
    /// \reimp
    void keyReleaseEvent(QKeyEvent *event) override;
    /// \reimp
    void focusInEvent(QFocusEvent *event) override;
    /// \reimp
    void focusOutEvent(QFocusEvent *event) override;
    /// \reimp
    void showEvent(QShowEvent *event) override;
    /// \reimp
    void hideEvent(QHideEvent *event) override;
    /// \reimp
    bool viewportEvent(QEvent *event) override;
    /// \reimp
    void scrollContentsBy(int dx, int dy) override;
    /// \reimp
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class CalendarPrivate;
    // A d-pointer keeps the class's size and layout fixed while its insides change, as a
    // library that ships as a shared object must.
    const std::unique_ptr<CalendarPrivate> d;
};

} // namespace Zentrav
