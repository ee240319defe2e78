// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "form1.h"
#include "model.h"
#include "support/modalcloser.h"
#include <Zentrav/appointment.h>
#include <Zentrav/bool16.h>

#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QRegion>
#include <QStringList>

#include <optional>

class DateTimePicker;
class QAbstractButton;
class QAbstractScrollArea;
class QCheckBox;
class QLabel;
class QSlider;

namespace Zentrav {
class Calendar;
class CalendarDialog;
} // namespace Zentrav

namespace MonkeyTest {

// A person at the test window, acting at random from a seed, and the checks that the window
// did what the person's actions must do. The window is seen only from outside: its children by
// object name, the calendars by their public interface.
class Monkey
{
public:
    explicit Monkey(quint32 seed);
    Monkey(const Monkey &) = delete;
    Monkey &operator=(const Monkey &) = delete;

    // Shows the window and checks what start-up must leave.
    void start();
    // One action drawn from the action table, then a chance for the window to take in what it
    // posted.
    void step(int index);
    void checkInvariants();

    // The seed, the step and the last actions, for a replay.
    void printTrail(const char *what) const;
    QString summary() const;

    // The actions of the action table. One that cannot be done in the window's present state
    // calls skip() and leaves everything as it was; the step then draws another.
    void pressButton(const char *name);
    void toggleMilitary();
    void toggleDatePicker();
    void sliderKey();
    void sliderDrag();
    void sliderTrackClick();
    void setPicker();
    void pickerKey();
    void resizeWindow();
    void minimize();
    void restore();
    void clickCalendar(bool inBand, bool doubleClick);
    void calendarKey();
    void dragCalendar();
    void editKey();
    // Columns: the days and resources shown, a sideways scroll, Control with Left or Right.
    void setColumns();
    void scrollSideways();
    void columnKey();
    // The history of the user's changes: undo and redo, by the keys or as a host's Edit menu
    // does; Delete or Backspace on the selected appointment.
    void undo();
    void redo();
    void deleteSelected();
    // The clipboard: Control with C, X or V on Calendar1, or a host's Edit menu calling copy(),
    // cut() and paste().
    void copy();
    void cut();
    void paste();

private:
    void skip() { m_done = false; }
    // The action leaves the slot cursor and the active column where they were: what the
    // monkey knows of them stays known. Any other action makes it forget.
    void keepPlace() { m_keepsPlace = true; }

    // The effect of a button's click on the model, and the modals it must raise.
    void buttonClicked(const QString &name);
    bool userClick(QAbstractButton *button, const QRect &hitRect);
    std::optional<QPoint> randomPoint(const QRegion &region);
    QDate randomDate(QDate from, QDate to);
    void drawDialogPlan();

    void inspect(QWidget *modal);
    void pick(Zentrav::CalendarDialog *dialog);

    void expectBoxes(const QStringList &texts);
    void expectOneOpening();
    void checkBoxes();
    void closePopup();
    void log(const QString &what);
    // Where Calendar1's appointment stands in the order of adding, which the model keeps; -1.
    qsizetype modelIndex(Zentrav::AppointmentId id) const;
    Model::Times timesOf(const Zentrav::Appointment &appointment) const;
    // What the calendar told of the step's changes: none, or the one appointment with `times`.
    void expectTold(Zentrav::AppointmentId id, std::optional<Model::Times> times);
    // Each of these appointments told once, in this order, with these times.
    void expectTold(const QList<std::pair<Zentrav::AppointmentId, Model::Times>> &changes);
    // What the calendar must have done and told for an undo (or a redo) of the model's step,
    // which the model has just taken back (or made); null for none to take.
    void expectHistoryStep(const Model::Step *step, bool undone);
    // What appointmentsRemoved told in this step: none, or exactly this one.
    void expectRemovalTold(std::optional<Model::Removal> removed);
    // Exactly these, in this order, in one signal; none for an empty list.
    void expectRemovalTold(const QList<Model::Removal> &removed);
    // Where a paste puts the earliest of what it adds, from the day Calendar1 shows: the slot
    // cursor's time while it is shown (the calendar `focused`, nothing selected), else the
    // first slot in view, on the active column's day. Empty where the monkey's own actions do
    // not tell it.
    // `atCursor` tells which of the two it is.
    std::optional<qint32> pasteTarget(bool focused, bool *atCursor = nullptr) const;
    // Which way a clipboard action goes, by a roll: Control with `key` (true), or the slot `call`
    // of Calendar1 as a host's Edit menu calls it. Logged; the slot cursor's place is kept.
    bool clipboardWay(Qt::Key key, const char *call);
    // What a removal of the selected appointment (model row `index`, -1 for none) told: the
    // removal once, of the appointment as it was, and the appointments counted as changed; or
    // nothing at all for none.
    void expectSelectedRemoved(qsizetype index, Zentrav::AppointmentId selected);
    // Gives the action that way and checks what every clipboard action leaves as it was; false
    // when the key could not be given (the step is skipped).
    bool giveClipboard(bool byKey, Qt::Key key, void (Zentrav::Calendar::*call)());
    int bounded(int n) { return int(m_rng.bounded(quint32(n))); }
    // The column that shows an appointment of Calendar1 on its day, by the monkey's model of
    // the columns; -1 for none.
    qsizetype columnOf(const Model::Times &times) const;
    // The day (from the one Calendar1 shows) that times lie on, and the times within it.
    static int dayOf(const Model::Times &times) { return times.start / Model::dayLength; }
    static Model::Times withinDay(const Model::Times &times, int day);

    struct Box
    {
        QString text;
        QString title;
        int buttons;
    };

    struct Opening
    {
        QString title;
        QString caption;
        bool captionVisible;
        QString closeText;
        bool pickerVisible;
        Zentrav::Bool16 setting;
    };

    // How a dialog opened by the coming step is handled: dates picked first, then how it is
    // closed.
    struct DialogPlan
    {
        int picks = 0;
        int closeBy = 0; // 0: the closer rejects it, 1: its button, 2: Escape
    };

    quint32 m_seed;
    QRandomGenerator m_rng;
    ModalCloser m_closer;
    Form1 m_form;
    Zentrav::Calendar *m_calendar;
    Zentrav::CalendarDialog *m_dialog = nullptr; // made by the window's first show
    QSlider *m_slider;
    QLabel *m_label;
    DateTimePicker *m_pickers[2];
    QCheckBox *m_military;
    QCheckBox *m_datePicker;
    QObject *m_clicks; // the calendar's click tracker
    QAbstractScrollArea *m_band; // the calendar's full-day band

    Model m_model;
    QDate m_day; // the day Calendar1 shows, which the monkey never changes
    bool m_started = false;
    bool m_minimized = false;
    int m_step = -1;
    bool m_done = true;
    QStringList m_trail;

    // What the current step raised.
    QList<Box> m_boxes;
    QList<Opening> m_openings;
    QStringList m_expectedDateBoxes; // one "Date changed" per pick that changed the day
    DialogPlan m_plan;
    QList<Zentrav::Appointment> m_told; // OnAppointmentChanged
    QStringList m_toldOrder; // both change signals, in the order they came
    QList<std::pair<QDateTime, QDateTime>> m_ranges; // timeRangeSelected
    QList<QList<Zentrav::Appointment>> m_removed; // appointmentsRemoved
    // The identifiers removed appointments had, by the model's key, until their removal is
    // taken back: they come back under new ones.
    QHash<quint64, Zentrav::AppointmentId> m_removedIds;
    int m_changesTold = 0; // over the whole run
    int m_aliasTold = 0;
    int m_removalsTold = 0; // appointments, over the whole run
    int m_countsTold = 0; // appointmentsChanged in this step
    // The active column and the slot of the slot cursor, as a click on empty time in the hours
    // put them; forgotten by any action that may move either.
    struct Place
    {
        int column;
        qint32 slot;
    };
    std::optional<Place> m_place;
    bool m_keepsPlace = false;
    bool m_dialogOpen = false;
    bool m_pickPending = false;
    int m_picksLeft = 0;

    // Counts for the summary.
    QList<int> m_actionsRun; // by row of the action table
    int m_clickBoxes = 0;
    int m_doubleClickBoxes = 0;
    int m_dateBoxes = 0;
    int m_dialogs = 0;
    int m_movedByDrag = 0;
    int m_movedByKey = 0;
    int m_rangesSelected = 0;
    int m_movedAcross = 0; // to another column, by a drag or a key
    int m_columnSets = 0;
    int m_deleted = 0;
    int m_undone = 0; // undos and redos that had a step to take
    int m_redone = 0;
    int m_copied = 0; // copies and cuts that put an appointment on the clipboard
    int m_cut = 0;
    int m_pasted = 0; // pastes that added appointments
    int m_pastedAtCursor = 0; // of them, at the slot cursor's time
};

} // namespace MonkeyTest
