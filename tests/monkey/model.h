// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDate>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

namespace MonkeyTest {

// The texts the window must show, as the test program is specified to write them.
inline const QString applicationName = QStringLiteral("Zentrav 1.0 Control Test Program");
inline const QString sampleNote = QStringLiteral("Note:\r\nRemember to bring cigars and whiskey");
inline const QString doubleClickText = QStringLiteral("Dobbel click");
inline const QString dateChangedText = QStringLiteral("Date changed");
inline const QString dialogTitle = QStringLiteral("Schedule for Quendrik");
inline const QString dialogCaption = QStringLiteral("Calendar");
inline const QString dialogCloseText = QStringLiteral("&Done");
inline const QString startupCloseText = QStringLiteral("&Close");

// The message a click on an appointment raises.
QString clickText(const QString &subject);

// What the window must hold, kept from the monkey's own actions alone: it is never read back
// from the window, so comparing the two can fail.
struct Model
{
    // The slider's range, in pixels per hour.
    static constexpr int minimumHourHeight = 10;
    static constexpr int maximumHourHeight = 255;

    // When an appointment of Calendar1 lies on the day it shows, in milliseconds of the day.
    struct Times
    {
        qint32 start;
        qint32 end;
        bool fullDay;
        friend bool operator==(const Times &, const Times &) = default;
    };
    // Where the keys, and the quarter hours of a drag, move appointments; with Shift a drag lands
    // on five minutes.
    static constexpr qint32 editStep = 15 * 60'000;
    static constexpr qint32 fineEditStep = 5 * 60'000;
    static constexpr qint32 dayLength = 24 * 3'600'000;

    QStringList main; // Calendar1's subjects in the order of adding
    QList<Times> mainTimes; // and their times, in the same order
    // and a key of the monkey's own for each: the calendar gives an appointment whose removal is
    // undone a new identifier, and the same subject may be held many times
    QList<quint64> mainKeys;
    quint64 nextKey = 0;
    int changes = 0; // the edits that changed an appointment: each must be told once
    int removals = 0; // the appointments removed, by hand or by a redo: each must be told once

    // The monkey's own record of its changes by hand, which the calendar's history must match:
    // new times for appointments, or one appointment removed.
    struct Change
    {
        quint64 key;
        Times before;
        Times after;
    };
    struct Removal
    {
        quint64 key;
        QString subject;
        Times times;
    };
    // Appointments a paste added, at the end of the order of adding: each as a removal keeps
    // it, which taking the paste back is.
    struct Addition
    {
        QList<Removal> added;
    };
    using Step = std::variant<QList<Change>, Removal, Addition>;
    QList<Step> history;
    qsizetype done = 0; // the steps before it are made, those from it taken back
    // What Calendar1 last put on the clipboard: the appointments copied, as they were then.
    struct Copied
    {
        QString subject;
        Times times;
    };
    QList<Copied> clipboard;
    QStringList dialog; // the dialog calendar's
    qint32 fullDayCounter = 0;
    bool military = false;
    bool datePicker = false;
    int hourHeight = 0; // where the user's last slider move left it
    QDate dialogDate; // the day the dialog's calendar shows
    QDateTime pickers[2];
    std::optional<std::pair<int, int>> workDay; // milliseconds of day, once Set WorkDay ran
    // The columns Calendar1 shows: the days from the day it shows, the weekdays hidden among
    // them, the resources and whether the days are grouped under them.
    int dayCount = 1;
    QList<Qt::DayOfWeek> hiddenDays;
    QStringList resources;
    bool resourcesAboveDays = false;
    // The date and resource of each column, in order.
    QList<std::pair<QDate, QString>> columns(QDate first) const;

    // What the buttons do, named by their object names.
    // `day`: the first day shown, counted from the day the calendar shows (a later one when that
    // weekday is hidden).
    void insertMeetings(int day); // btnInsert
    void insertFullDayAppointment(int day); // InsertFullDayAppt
    void removeAll(); // btnRemoveAll: it also forgets the history
    void setWorkDay(); // btnSetWorkDay

    // Where the appointment of that key stands in the order of adding; -1 for one not held.
    qsizetype indexOf(quint64 key) const;
    // A change by hand, made and put on the history in place of the steps taken back: new times
    // for appointment `index`, or its removal.
    void changeTimes(qsizetype index, Times after);
    void remove(qsizetype index);
    // Copy and cut of appointment `index`: the clipboard holds it, and a cut removes it as a
    // removal does.
    void copy(qsizetype index);
    void cut(qsizetype index);
    // Where a paste puts what the clipboard holds, its earliest start at `target`: the others
    // keep their lengths and their distances from it, and a full-day one goes whole to the day
    // its start is moved into.
    QList<Times> pastedTimes(qint32 target) const;
    // Adds those copies at the end of the order of adding, under new keys, as one step.
    void paste(qint32 target);
    // Takes back the last step made, or makes the last one taken back again: the step, or null
    // when there is none. A removal taken back brings the appointment back at the end; an
    // addition made again adds its appointments at the end again.
    const Step *undo();
    const Step *redo();

    // What Control+Up/Down (with Shift: the end) does to the times of an appointment: a step
    // earlier or later, within the day, never shorter than a step nor shorter still.
    static Times keyEdit(Times times, bool later, bool end);

    // Where a key on the slider leaves the hour height.
    void sliderKey(Qt::Key key);
    // What an arrow key does to picker `which` with its cursor in `section`: a step of the field
    // by one that stops at the field's ends, never carrying into the next field or another day.
    // False for a field that the window must not have.
    [[nodiscard]] bool pickerKey(int which, QDateTimeEdit::Section section, Qt::Key key);
};

} // namespace MonkeyTest
