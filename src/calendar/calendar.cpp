// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/calendar.h>

#include <Zentrav/failure.h>

#include "alldayband.h"
#include "appointmentmime.h"
#include "appointmentpainter.h"
#include "cachedscrollbar.h"
#include "calendar_p.h"
#include "calendaraccessibility.h"
#include "clicktracker.h"
#include "colormix.h"
#include "columnheader.h"
#include "daypainter.h"
#include "modelsource.h"
#include "scopemenu.h"
#include "textlines.h"
#include "zonelabels.h"

#include <QAbstractProxyModel>
#include <QClipboard>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimeZone>
#include <QToolTip>
#include <QUndoStack>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace Zentrav {

// Ties a day view of one or several columns to its model, full-day band, header, painters, drag
// handling and undo history. A change to the data arrives as a DayChange, from a direct addition
// or from the item model's source, and apply() turns it into repaints, band updates, selection
// upkeep and signals. Mouse and key events first settle the active column, which many of the
// helpers read without being given it. Positions come from a geometry made anew from the hour
// height, scroll values and gutter width, so a change of these must be followed by the scroll
// range, band and viewport updates. init() must run before other use, as it makes the band, header
// and click tracker that the rest relies on.
CalendarPrivate::CalendarPrivate(Calendar *calendar)
    : q(calendar)
    , texts(calendar->font())
    , clock(calendar->locale(), ClockFormat::localeUses24HourClock(calendar->locale()))
    , topTime(m_workWeek.everyDay().start())
{ }

// Builds the parts in the order in which they need each other. The connections made early name the
// band before it exists; that holds because their lambdas run only on a later scroll or press. The
// calls that measure text and set widths come last, as they use the band and the header directly.
void CalendarPrivate::init()
{
    CalendarAccessibility::install();
    q->setFocusPolicy(Qt::StrongFocus);
    q->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    q->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area takes ownership of the bar and deletes the one it had, so connections to the
    // vertical bar must be made after this line, as the one at the end of init() is.
    q->setVerticalScrollBar(new CachedScrollBar(Qt::Vertical, q));
    q->setFrameShape(QFrame::StyledPanel);
    q->viewport()->setAutoFillBackground(false);
    // Qt no longer erases the viewport before a paint event, which spares a fill under the
    // calendar's own background. In return, painting has to cover each exposed pixel, or what was
    // there before stays.
    q->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The cursor says what a press will do before the press.
    q->viewport()->setMouseTracking(true);
    // Appointments dragged from another calendar or program.
    q->viewport()->setAcceptDrops(true);
    edit.init();
    history.setStack(nullptr);
    nowLine.init();
    keyboard.setStep(DragController::SnapStep, &axis);

    header = new ColumnHeader(*this, q);
    header->hide();
    QObject::connect(header, &ColumnHeader::dateClicked, q, &Calendar::dateActivated);
    // The columns' pixels are scrolled in scrollContentsBy; only what comes into view is
    // painted.
    QObject::connect(q->horizontalScrollBar(), &QScrollBar::valueChanged, q, [this](int value) {
        // A copy of the bar's value, which the geometry and hit testing read. The header and the
        // band lie outside the viewport, so scrolling the viewport's pixels does not move them and
        // they are told here.
        scrollX = value;
        header->update();
        band->setScrollX(value);
        CalendarAccessibility::childrenMoved(q);
    });
    grid.setDays(model.date(), 1, 0);

    band = new AllDayBand(q);
    band->setModel(&model);
    // With an item model set, changes to its rows come in through this callback, so they take the
    // same path through apply() as appointments added directly.
    source = new ModelSource(
            model, [this](const DayChange &change) { apply(change); }, q);
    clicks = new ClickTracker(q);
    clicks->setObjectName(QStringLiteral("clickTracker"));
    // The tracker has to know whether anyone wants double clicks before it gets the press, so the
    // question is asked first. Selecting is left to a second connection to the same signal, which
    // Qt calls after this one.
    QObject::connect(band, &AllDayBand::pressed, q, [this](AppointmentId id) {
        updateClickWaiting();
        clicks->press(id);
    });
    QObject::connect(band, &AllDayBand::released, clicks, &ClickTracker::release);
    QObject::connect(band, &AllDayBand::doublePressed, clicks, &ClickTracker::doublePress);
    // A press in the band selects, as one in the hours does.
    QObject::connect(band, &AllDayBand::pressed, q, [this](AppointmentId id) {
        // A press with id 0 hit no appointment: it ends the drawn range but leaves the selection
        // as it is. With Control or Shift the press edits the selection, and without them it
        // selects that one appointment alone.
        clearRange();
        const Qt::KeyboardModifiers modifiers = band->pressModifiers();
        if (id != 0 && (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
            modifiedSelect(id, modifiers);
        else if (id != 0)
            q->setSelectedAppointment(id);
    });
    QObject::connect(band, &AllDayBand::moreClicked, q, [this] { popups.openMoreFullDay(0); });
    QObject::connect(band, &AllDayBand::moreClickedIn, q, [this](qsizetype column) {
        // A press in another day's column, as one on its empty time: the keys are about that
        // column now, and a selection it does not show would be out of their reach.
        setActiveColumn(column);
        // An appointment that runs over several days may be shown in this column too and then
        // stays selected.
        if (selected != 0 && !model.isShownIn(selected, column))
            q->setSelectedAppointment(0);
        popups.openMoreFullDay(0);
    });
    band->setToolTipSource([this](AppointmentId id) { return toolTipText(id); });
    QObject::connect(clicks, &ClickTracker::clicked, q,
                     [this](AppointmentId id) { raiseClick(id); });
    QObject::connect(clicks, &ClickTracker::doubleClicked, q,
                     [this](AppointmentId id) { raiseDoubleClick(id); });
    QObject::connect(q->verticalScrollBar(), &QScrollBar::valueChanged, q, [this](int value) {
        // Only scrolling from outside moves the remembered top time. When the calendar sets the
        // bar itself, the value may have been clamped to a new range; following that would lose
        // the time asked for. In a window tall enough for the whole day, for example, the bar goes
        // to 0, and the old top time must still be there when the window shrinks again.
        if (!settingScroll)
            topTime.followScroll(value, unscrolledScale());
    });

    // Sets the gutter, column widths and minimum block sizes from the font, which the band's
    // placing then builds on, so it runs before updateBand().
    updateFormats();
    updateBand();
}

Calendar::Calendar(QWidget *parent)
    : QAbstractScrollArea(parent)
    , d(std::make_unique<CalendarPrivate>(this))
{
    d->init();
}

Calendar::~Calendar()
{
    // The band, the click tracker and the model source would otherwise outlive the model they
    // read, until QWidget's destructor deletes the children. The list of hidden appointments goes
    // first: closing it gives the focus back to the calendar, whose focus-in event reads the band.
    d->popups.destroy();
    // The source goes before the band and the tracker because its callback runs apply(), which
    // uses both.
    delete d->source;
    delete d->band;
    delete d->clicks;
}

int Calendar::HourHeight() const
{
    return d->hourHeight;
}

void Calendar::setHourHeight(int pixels)
{
    d->setHourHeight(pixels, std::nullopt);
}

// Changes the scale and keeps one point of the view in place. With an anchor, the time under that
// viewport y is read on the old scale and scrolled back under it on the new one. Without an
// anchor, updateScrollRange() restores the remembered top time. A height that clamps to the
// present one does nothing and raises no signal.
void CalendarPrivate::setHourHeight(int pixels, std::optional<int> anchorY)
{
    const int clamped
            = std::clamp(pixels, Calendar::MinimumHourHeight, Calendar::MaximumHourHeight);
    if (clamped == hourHeight)
        return;
    // The time at the anchor, read before the scale changes.
    const TimeScale before = dayGeometry().scale();
    const qint32 anchored = anchorY ? before.timeAt(*anchorY) : 0;
    hourHeight = clamped;
    updateMinimumLength();
    updateScrollRange();
    if (anchorY) {
        // At 40 pixels an hour, scrolled by 100, y 60 shows 4:00 when the whole day is shown. At
        // 80 pixels an hour 4:00 lies at 320, so the bar goes to 260. The range has to be updated
        // first, or the bar would clamp the value to the old maximum. The value is set outside
        // settingScroll, so the top time follows it.
        const double y = unscrolledScale().y(anchored);
        q->verticalScrollBar()->setValue(int(std::lround(y - *anchorY)));
    }
    // A drag may be under way while the scale changes, so its times are worked out again for the
    // new height.
    edit.rescale();
    q->viewport()->update();
    nowLine.update();
    CalendarAccessibility::childrenMoved(q);
    Q_EMIT q->hourHeightChanged(hourHeight);
}

// Passes the values to the model unchecked, so a refusal there reaches the caller;
// addAppointment() is the form that answers bad input with 0. While an item model is set,
// directModel() is null and nothing is added.
void Calendar::AddAppointment(DateTime start, DateTime end, const QString &subject,
                              const QString &note)
{
    if (DayModel *model = d->directModel())
        d->apply(model->addTimed(start, end, subject, note));
}

void Calendar::AddFullDayAppointment(const QString &subject, const QString &note)
{
    addFullDayAppointment(d->model.date(), subject, note);
}

AppointmentId Calendar::addAppointment(const QDateTime &start, const QDateTime &end,
                                       const QString &subject, const QString &note)
{
    // An invalid QDateTime is turned into a not-a-number DateTime, so that the one validity test
    // below answers for missing input and for values that do not convert.
    auto value = [](const QDateTime &dateTime) {
        return dateTime.isValid() ? DateTime::fromQDateTime(dateTime) : DateTime(qQNaN());
    };
    const DateTime startValue = value(start);
    const DateTime endValue = value(end);
    // A slot may be called by Qt, where a failure must not go: what AddAppointment refuses
    // adds nothing here.
    DayModel *model = d->directModel();
    if (!model || !startValue.isValid() || !endValue.isValid())
        return 0;
    const DayChange change = model->addTimed(startValue, endValue, subject, note);
    d->apply(change);
    return change.id();
}

// Returns 0 and adds nothing when an item model is set, when the date is invalid or when it lies
// outside firstDate() to lastDate().
AppointmentId Calendar::addFullDayAppointment(QDate date, const QString &subject,
                                              const QString &note)
{
    DayModel *model = d->directModel();
    if (!model || !date.isValid() || date < firstDate() || date > lastDate())
        return 0;
    // The day model counts full days as whole days from DateTime::epoch(), so the date is given as
    // that distance.
    const DayChange change = model->addFullDay(DateTime::epoch().daysTo(date), subject, note);
    d->apply(change);
    return change.id();
}

void Calendar::RemoveAllAppointments()
{
    // Clearing cannot be undone: the history lets go of its commands first, so that listeners
    // called from apply() do not find steps for appointments that are gone.
    if (DayModel *model = d->directModel()) {
        d->sourceReplaced();
        d->apply(model->clear());
    }
}

// The model to write to directly, or null while an item model is set: the appointments then come
// from its rows, and an addition made past it would be in the view alone. Callers have to test the
// result.
DayModel *CalendarPrivate::directModel()
{
    return source->model() ? nullptr : &model;
}

// Brings the view in line with a change that the model has already taken in. It drops what belongs
// to the old state, asks for the smallest repaint that covers the change, and then tells of order
// and count. The repaints are requests to the event loop, so nothing is painted in the midst of a
// change.
void CalendarPrivate::apply(const DayChange &change)
{
    // Pending clicks, a drag and the queued lists of additions name appointments that no longer
    // exist after a clear, so they are dropped before anything can act on them.
    if (change.isCleared()) {
        clicks->cancel();
        cancelDrag();
        accessibleAdded.clear();
        addedUnpainted = {};
        texts.clear();
    }
    // Gathers whether a shown, timed appointment changed only its text or colour. Full-day ones
    // are left out because the band's own update covers them.
    bool retexted = false;
    for (const DayChange::Item &item : change.items()) {
        if (item.kind == DayChange::Kind::Added) {
            if (!item.shown)
                continue;
            // Over the cluster it went into; the band is told below. Over several columns, the
            // columns it went into, once per burst.
            if (!item.fullDay && !grid.isSingle())
                updateAddedColumns(change);
            else if (!item.fullDay)
                updateAdded(item.id, change.layoutWasCurrent());
            notifyAccessibleAdded(item.id);
            continue;
        }
        // What was drawn of it, and a drag of it, belong to what it was.
        if (edit.drag().state() != DragController::State::Idle && edit.drag().id() == item.id)
            cancelDrag();
        // The cached text was cut for the old subject, so the next paint has to make it again.
        texts.forget(item.id);
        retexted = retexted
                || (item.shown && !item.fullDay && item.kind == DayChange::Kind::Retexted);
    }
    if (change.fullDayChanged()) {
        // Over several columns the bars are packed again from every column's list: once per
        // burst, not once per addition.
        if (grid.isSingle())
            updateBand();
        else
            scheduleBand();
    }
    // Over several columns an appointment may be drawn in more than one, while updateAppointment()
    // looks at the active column alone, so a changed text repaints the whole viewport there.
    if (change.blocksMoved() || (retexted && !grid.isSingle())) {
        q->viewport()->update();
    } else if (retexted) {
        // Texts and colours alone leave the layout as it was: only their blocks change.
        for (const DayChange::Item &item : change.items()) {
            if (item.shown && item.kind == DayChange::Kind::Retexted)
                updateAppointment(item.id);
        }
    }
    if (change.isCleared() || change.orderChanged()) {
        // The list of hidden appointments shows them as they were.
        popups.close();
        // Inside a Batch the order change is only noted, and the end of the batch acts on it once.
        if (batching > 0)
            orderChangedInBatch = true;
        else
            orderChanged();
    }
    // Comes last, so that a listener that reads the calendar or changes it again finds the band,
    // selection and caches already up to date.
    if (change.countChanged())
        Q_EMIT q->appointmentsChanged();
}

// The indexes that assistive technologies hold may be stale now, and a selected appointment may no
// longer be shown.
void CalendarPrivate::orderChanged()
{
    CalendarAccessibility::childrenChanged(q);
    if (!selection.isEmpty() || selected != 0)
        pruneSelection();
}

// Holds back orderChanged() for as long as the object lives. Batches may be nested: the counter
// makes the outermost one decide.
CalendarPrivate::Batch::Batch(CalendarPrivate &calendar)
    : d(calendar)
{
    ++d.batching;
}

CalendarPrivate::Batch::~Batch()
{
    // Runs the held call at most once, and only if an order change came in between: ten removals
    // in one batch prune the selection once instead of ten times. The exchange resets the note, so
    // the next batch starts clear.
    if (--d.batching == 0 && std::exchange(d.orderChangedInBatch, false))
        d.orderChanged();
}

void Calendar::setModel(QAbstractItemModel *model)
{
    // Setting the model that is already shown keeps the undo history. For another one, the history
    // lets go before the new rows come in, as its commands are of the old ones.
    if (model != d->source->model()) {
        d->sourceReplaced();
        d->source->setModel(model);
    }
}

void CalendarPrivate::sourceReplaced()
{
    // The history's commands are of appointments that are no longer held; the calendar's own
    // stack forgets them, a host's drops them as it reaches them.
    history.sourceReplaced();
    if (history.stack() && history.stack()->parent() == q)
        history.stack()->clear();
}

QUndoStack *Calendar::undoStack() const
{
    return d->history.stack();
}

void Calendar::setUndoStack(QUndoStack *stack)
{
    d->history.setStack(stack);
}

void Calendar::undo()
{
    // Undo waits while a drag is under way, because a step could remove or move the very
    // appointment that is held.
    if (d->editable && !d->edit.drag().isDragging() && d->history.stack())
        d->history.stack()->undo();
}

void Calendar::redo()
{
    if (d->editable && !d->edit.drag().isDragging() && d->history.stack())
        d->history.stack()->redo();
}

void Calendar::removeSelected()
{
    std::vector<AppointmentId> ids;
    // Appointments that may not be changed are left out without stopping the rest: of three
    // selected with one read-only, two are removed.
    for (AppointmentId id : d->selectionInOrder()) {
        if (d->isChangeable(id))
            ids.push_back(id);
    }
    if (ids.empty())
        return;
    // An occurrence of a series asks which occurrences go (the current one's question stands for
    // all); cancelled, none does.
    const AppointmentId asked
            = std::find(ids.begin(), ids.end(), d->selected) != ids.end() ? d->selected : ids[0];
    const std::optional<EditScope> scope = d->askScope(asked, d->blockAnchor(asked), true);
    if (scope)
        d->history.remove(ids, *scope);
}

QAbstractItemModel *Calendar::model() const
{
    return d->source->model();
}

QModelIndex Calendar::modelIndex(AppointmentId id) const
{
    return d->source->indexOf(id);
}

AppointmentId Calendar::appointmentId(const QModelIndex &index) const
{
    return d->source->idOf(index);
}

void Calendar::ScrollToTime(DateTime time)
{
    requireValid(time, "ScrollToTime");
    // Only the time of day counts, and the date shown stays as it is. The time is remembered even
    // when the view cannot scroll that far, and is tried again when the range changes.
    d->topTime.set(qint32(time.msecsOfDay()));
    d->applyTopTime();
}

void Calendar::scrollToTime(QTime time)
{
    if (!time.isValid())
        return;
    d->topTime.set(time.msecsSinceStartOfDay());
    d->applyTopTime();
}

QTime Calendar::topTime() const
{
    return QTime::fromMSecsSinceStartOfDay(d->topTime.msecs());
}

bool Calendar::isMilitaryTime() const
{
    return d->clock.isMilitary();
}

void Calendar::setMilitaryTime(bool military)
{
    if (military == d->clock.isMilitary())
        return;
    // The clock labels differ in width between the two forms, and with them the gutter, the
    // columns and the minimum size, so all the formats are worked out again.
    d->clock = ClockFormat(locale(), military);
    d->updateFormats();
    Q_EMIT militaryTimeChanged(military);
}

bool Calendar::isEditable() const
{
    return d->editable;
}

Calendar::ScopeQuestion Calendar::scopeQuestion() const
{
    return d->scopeQuestion;
}

void Calendar::setScopeQuestion(ScopeQuestion question)
{
    // The range test turns away numbers cast to the enum. It relies on AskUser being the first
    // enumerator and AskHost the last, so a new one belongs between them.
    if (question == d->scopeQuestion || question < ScopeQuestion::AskUser
        || question > ScopeQuestion::AskHost)
        return;
    d->scopeQuestion = question;
    Q_EMIT scopeQuestionChanged(question);
}

// Counts only while scopeRequested() is being emitted, since askScope() reads the answer as soon
// as the signal returns. A host therefore answers from within its slot; a later call does nothing.
// Of several answers the last one stands.
void Calendar::answerScopeRequest(EditScope scope)
{
    if (d->scopeRequestOpen && scope >= EditScope::ThisOccurrence
        && scope <= EditScope::AllOccurrences)
        d->hostScope = scope;
}

// Takes back an answer already given to the open request. A request left without an answer is
// treated as cancelled, so the edit does not happen.
void Calendar::cancelScopeRequest()
{
    if (d->scopeRequestOpen)
        d->hostScope.reset();
}

void Calendar::setEditable(bool editable)
{
    if (editable == d->editable)
        return;
    // The flag is set before the drag is cancelled and the cursor chosen, because the cursor is
    // chosen by what a press would do from now on.
    d->editable = editable;
    d->cancelDrag();
    // The cursor under a still pointer no longer promises what a press will do.
    d->edit.updateCursor(viewport()->mapFromGlobal(QCursor::pos()));
    Q_EMIT editableChanged(editable);
}

void Calendar::SetWorkDay(DateTime start, DateTime end)
{
    d->setWorkDay(WorkDay::fromDateTimes(start, end));
}

QTime Calendar::workDayStart() const
{
    return QTime::fromMSecsSinceStartOfDay(d->workDay().start());
}

QTime Calendar::workDayEnd() const
{
    return QTime::fromMSecsSinceStartOfDay(d->workDay().end());
}

void Calendar::setWorkDayStart(QTime start)
{
    if (!start.isValid())
        return;
    d->setWorkDay(WorkDay(start.msecsSinceStartOfDay(), d->workDay().end()));
}

void Calendar::setWorkDayEnd(QTime end)
{
    if (!end.isValid())
        return;
    d->setWorkDay(WorkDay(d->workDay().start(), end.msecsSinceStartOfDay()));
}

void CalendarPrivate::setWorkDay(WorkDay workDay)
{
    WorkWeek week = m_workWeek;
    week.setEveryDay(workDay);
    setWorkWeek(week);
}

// The one place where working hours change. Callers edit a copy of the week and hand it over, so
// that the comparison can see that nothing differs and stay silent.
void CalendarPrivate::setWorkWeek(const WorkWeek &week)
{
    if (week == m_workWeek)
        return;
    m_workWeek = week;
    q->viewport()->update();
    Q_EMIT q->workDayChanged();
}

void Calendar::setWorkingHours(Qt::DayOfWeek day, QTime start, QTime end)
{
    // An empty resource id stands for the hours that belong to no particular resource.
    setResourceWorkingHours(QString(), day, start, end);
}

void Calendar::setDayOff(Qt::DayOfWeek day)
{
    setResourceDayOff(QString(), day);
}

void Calendar::setResourceWorkingHours(const QString &resourceId, Qt::DayOfWeek day, QTime start,
                                       QTime end)
{
    if (!start.isValid() || !end.isValid() || !WorkWeek::isWeekday(day))
        return;
    WorkWeek week = d->m_workWeek;
    week.setResourceDay(resourceId, day,
                        WorkDay(start.msecsSinceStartOfDay(), end.msecsSinceStartOfDay()));
    d->setWorkWeek(week);
}

void Calendar::setResourceDayOff(const QString &resourceId, Qt::DayOfWeek day)
{
    if (!WorkWeek::isWeekday(day))
        return;
    WorkWeek week = d->m_workWeek;
    // A day off is stored as a day without hours, not as hours of zero length. isDayOff() and the
    // two functions that read the hours test for that.
    week.setResourceDay(resourceId, day, std::nullopt);
    d->setWorkWeek(week);
}

void Calendar::clearResourceWorkingHours(const QString &resourceId)
{
    WorkWeek week = d->m_workWeek;
    if (week.clearResource(resourceId))
        d->setWorkWeek(week);
}

// A number that is no weekday gives false, not a day off.
bool Calendar::isDayOff(Qt::DayOfWeek day, const QString &resourceId) const
{
    return WorkWeek::isWeekday(day) && !d->m_workWeek.resourceDay(resourceId, day);
}

QTime Calendar::workingHoursStart(Qt::DayOfWeek day, const QString &resourceId) const
{
    const WorkWeek::Hours hours = d->m_workWeek.resourceDay(resourceId, day);
    // A day off has no start, which the caller sees as a null QTime.
    return hours ? QTime::fromMSecsSinceStartOfDay(hours->start()) : QTime();
}

QTime Calendar::workingHoursEnd(Qt::DayOfWeek day, const QString &resourceId) const
{
    const WorkWeek::Hours hours = d->m_workWeek.resourceDay(resourceId, day);
    return hours ? QTime::fromMSecsSinceStartOfDay(hours->end()) : QTime();
}

QDate Calendar::date() const
{
    // The first day of the span, shown or hidden: what Previous and Next step from.
    return d->grid.firstDate();
}

// Invalid dates, dates outside the range and the date already shown are ignored without a signal.
// A single column with no resources takes the shorter way through the model's own setDate(); other
// layouts rebuild their columns from the grid.
void Calendar::setDate(QDate date)
{
    if (!date.isValid() || date < firstDate() || date > lastDate() || date == d->grid.firstDate())
        return;
    // The grid changes first, since columnsChanged() reads the new columns from it.
    d->grid.setDays(date, d->grid.dayCount(), d->grid.hiddenWeekdays());
    // One day of every resource goes the way it always has; other columns are shown anew.
    if (!d->grid.isSingle() || !d->resources.isEmpty() || d->model.columnCount() != 1) {
        d->columnsChanged();
        Q_EMIT dateChanged(date);
        return;
    }
    if (!d->model.setDate(date))
        return;
    d->clicks->cancel();
    d->cancelDrag();
    d->clearRange();
    d->dayChanged();
    // Comes after the new day is in place, because being shown is judged by the model's present
    // columns.
    d->pruneSelection();
    Q_EMIT dateChanged(date);
}

int Calendar::dayCount() const
{
    return d->grid.dayCount();
}

void Calendar::setDayCount(int days)
{
    // Out-of-range counts are brought to the nearest allowed one instead of being refused: 0 shows
    // one day.
    days = std::clamp(days, 1, MaximumDays);
    if (days == d->grid.dayCount())
        return;
    d->grid.setDays(d->grid.firstDate(), days, d->grid.hiddenWeekdays());
    d->columnsChanged();
}

QList<Qt::DayOfWeek> Calendar::hiddenDays() const
{
    QList<Qt::DayOfWeek> days;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        if ((d->grid.hiddenWeekdays() >> (day - 1)) & 1)
            days.append(Qt::DayOfWeek(day));
    }
    return days;
}

void Calendar::setHiddenDays(const QList<Qt::DayOfWeek> &days)
{
    // One bit for a weekday, from Monday in bit 0 to Sunday in bit 6. Saturday and Sunday hidden
    // give 32 + 64 = 96. Order and repeats in the list make no difference, so the comparison below
    // finds equal sets equal.
    quint8 bits = 0;
    for (const Qt::DayOfWeek day : days) {
        if (day >= Qt::Monday && day <= Qt::Sunday)
            bits |= quint8(1 << (day - 1));
    }
    if (bits == d->grid.hiddenWeekdays())
        return;
    d->grid.setDays(d->grid.firstDate(), d->grid.dayCount(), bits);
    d->columnsChanged();
}

namespace {

// The first day of the locale's week that holds a date.
QDate weekStart(QDate date, const QLocale &locale)
{
    // Adding 7 keeps the remainder from going negative. For a Wednesday (3) in a week that starts
    // on Sunday (7): (3 - 7 + 7) % 7 = 3 days back, which is that Sunday.
    const int back = (date.dayOfWeek() - locale.firstDayOfWeek() + 7) % 7;
    return date.addDays(-back);
}

} // namespace

// Goes through the three setters, each of which returns at once when its part is already so and
// otherwise rebuilds the columns, so one call may raise columnsChanged() more than once.
void Calendar::showWeek()
{
    const QDate first = weekStart(date(), locale());
    setHiddenDays({});
    setDayCount(7);
    setDate(first);
}

// The span stays seven days with the locale's days off hidden, instead of becoming shorter. Where
// the week starts on a Sunday that is no working day, date() is that Sunday although no column
// shows it.
void Calendar::showWorkWeek()
{
    const QList<Qt::DayOfWeek> working = locale().weekdays();
    QList<Qt::DayOfWeek> hidden;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        if (!working.contains(Qt::DayOfWeek(day)))
            hidden.append(Qt::DayOfWeek(day));
    }
    const QDate first = weekStart(date(), locale());
    setHiddenDays(hidden);
    setDayCount(7);
    setDate(first);
}

QList<CalendarResource> Calendar::resources() const
{
    return d->resources;
}

void Calendar::setResources(const QList<CalendarResource> &resources)
{
    if (resources == d->resources)
        return;
    // The grid's columns refer to a resource by its position in this list, so the list and the
    // grid's ids have to change together, before columnsChanged() looks resources up.
    d->resources = resources;
    QStringList ids;
    for (const CalendarResource &resource : resources)
        ids.append(resource.id);
    d->grid.setResources(ids);
    d->columnsChanged();
}

Calendar::ResourceGrouping Calendar::resourceGrouping() const
{
    return d->grid.grouping() == ColumnGrid::Grouping::DaysAboveResources
            ? ResourceGrouping::DaysAboveResources
            : ResourceGrouping::ResourcesAboveDays;
}

void Calendar::setResourceGrouping(ResourceGrouping grouping)
{
    if (grouping == resourceGrouping())
        return;
    d->grid.setGrouping(grouping == ResourceGrouping::DaysAboveResources
                                ? ColumnGrid::Grouping::DaysAboveResources
                                : ColumnGrid::Grouping::ResourcesAboveDays);
    d->columnsChanged();
}

int Calendar::columnCount() const
{
    return int(d->grid.count());
}

QDate Calendar::columnDate(int column) const
{
    return column >= 0 && column < columnCount() ? d->grid.column(column).date : QDate();
}

QString Calendar::columnResource(int column) const
{
    // A column whose resource number is negative is bound to no resource, and gives the same empty
    // string as a column that does not exist.
    if (column < 0 || column >= columnCount() || d->grid.column(column).resource < 0)
        return QString();
    return d->resources.value(d->grid.column(column).resource).id;
}

// Takes a position in the calendar's own coordinates and gives -1 above or beside the viewport and
// on the gutter. In a right-to-left layout x is mirrored first: in a viewport 500 wide with a
// gutter of 60, x 470 becomes 29 and is on the gutter.
int Calendar::columnAt(QPoint pos) const
{
    const QPoint inViewport = pos - viewport()->pos();
    if (!viewport()->rect().contains(inViewport))
        return -1;
    // The gutter is in no column, with one column as with several.
    const int logicalX = layoutDirection() == Qt::RightToLeft
            ? viewport()->width() - 1 - inViewport.x()
            : inViewport.x();
    if (logicalX < d->gutterWidth)
        return -1;
    return int(d->columnAt(inViewport));
}

AppointmentId Calendar::addResourceAppointment(const QDateTime &start, const QDateTime &end,
                                               const QString &subject, const QString &resource,
                                               const QString &note)
{
    DayModel *model = d->directModel();
    if (!model || !start.isValid() || !end.isValid())
        return 0;
    // Made with id 0; the id it is held under comes back with the change.
    Appointment value(0, DateTime::fromQDateTime(start), DateTime::fromQDateTime(end), subject,
                      note);
    value.setResource(resource);
    const DayChange change = model->add(value);
    d->apply(change);
    return change.id();
}

// Brings the view in line after the date or the columns changed in the model. The popup and the
// cached texts are of the old day and go first. The gutters are measured before the band is
// placed, since the band takes its gutter width from them.
void CalendarPrivate::dayChanged()
{
    popups.close();
    texts.clear();
    // Another zone's times and changes of offset differ by date; without zones nothing does.
    if (!zoneGutters.isEmpty()) {
        updateGutters();
        q->updateGeometry();
        CalendarAccessibility::childrenMoved(q);
    }
    updateBand();
    q->viewport()->update();
    nowLine.update();
    CalendarAccessibility::childrenChanged(q);
}

qsizetype Calendar::appointmentCount() const
{
    return d->model.store().count();
}

QList<Appointment> Calendar::appointments() const
{
    QList<Appointment> result;
    result.reserve(d->model.store().count());
    for (const auto &entry : d->model.store().entries()) {
        // The store keeps the entries of removed appointments in its list, so they have to be
        // skipped here.
        if (!entry.isRemoved())
            result.append(d->model.store().appointment(entry));
    }
    return result;
}

Appointment Calendar::appointment(AppointmentId id) const
{
    const auto *found = d->model.find(id);
    return found ? d->model.store().appointment(*found) : Appointment();
}

QList<AppointmentId> Calendar::dayAppointments() const
{
    QList<AppointmentId> result;
    result.reserve(d->model.count(d->activeColumn));
    for (qsizetype i = 0; i < d->model.count(d->activeColumn); ++i)
        result.append(d->model.idAt(i, d->activeColumn));
    return result;
}

AppointmentId Calendar::appointmentAt(QPoint pos) const
{
    // The column is looked up by viewport position, but the hit test inside takes the calendar's
    // coordinates, because it also covers the band above the viewport.
    return d->atColumnOf(pos - viewport()->pos(),
                         [&] { return d->model.idAt(d->dayAppointmentAt(pos), d->activeColumn); });
}

QRect Calendar::appointmentRect(AppointmentId id) const
{
    // In the active column when it is there, else in the first that shows it.
    const qsizetype column = d->columnShowing(id);
    if (column < 0)
        return QRect();
    return d->atColumn(column,
                       [&] { return d->dayAppointmentRect(d->model.dayIndexOf(id, column)); });
}

AppointmentId Calendar::selectedAppointment() const
{
    return d->selected;
}

// An id that is not shown, 0 among them, clears the whole selection.
void Calendar::setSelectedAppointment(AppointmentId id)
{
    if (!d->model.isShown(id))
        id = 0;
    d->select(id == 0 ? QSet<AppointmentId>() : QSet<AppointmentId> { id }, id);
}

QList<AppointmentId> Calendar::selectedAppointments() const
{
    return d->selectionInOrder();
}

void Calendar::setSelectedAppointments(const QList<AppointmentId> &ids)
{
    const QSet<AppointmentId> set(ids.begin(), ids.end());
    // The current appointment stays current when it is in the new set, so that the focus frame
    // does not jump. Otherwise the first of the given ids that is shown takes its place.
    AppointmentId current = set.contains(d->selected) ? d->selected : 0;
    for (AppointmentId id : ids) {
        if (current != 0)
            break;
        if (d->model.isShown(id))
            current = id;
    }
    d->select(set, current);
}

// Changes of the selection end here. It drops ids that are not shown, settles which one is
// current, moves the active column and the anchor, repaints what looks different and tells
// listeners. The current one need not be in the set: Control may take it out and leave it current.
void CalendarPrivate::select(QSet<AppointmentId> ids, AppointmentId current, bool moveAnchor)
{
    for (auto it = ids.begin(); it != ids.end();) {
        if (model.isShown(*it))
            ++it;
        else
            it = ids.erase(it);
    }
    if (!model.isShown(current))
        current = 0;
    if (current == 0 && !ids.isEmpty()) {
        // With no current one given, the first in the view's order is taken. Pairs compare by
        // column first, so entry 5 of column 0 comes before entry 0 of column 1. The starting
        // value is larger than any real position.
        std::pair<qsizetype, qsizetype> first { PTRDIFF_MAX, PTRDIFF_MAX };
        for (AppointmentId id : std::as_const(ids)) {
            if (const auto at = positionOf(id); at < first) {
                first = at;
                current = id;
            }
        }
    }
    // Its column becomes the one the keys are about, unless it is in the active one already.
    if (current != 0 && !model.isShownIn(current, activeColumn))
        activeColumn = model.columnOf(current);
    // The anchor is where a Shift selection starts. Extending keeps it, so that the next Shift
    // press measures from the same place; if it is no longer shown it has to move all the same.
    if (moveAnchor || !model.isShown(anchor)) {
        anchor = current;
        anchorColumn = activeColumn;
    }
    // The anchor and the active column may have moved by now; that alone is no change of selection
    // and raises no signal.
    if (current == selected && ids == selection)
        return;
    const AppointmentId previous = selected;
    // The new state is in place before anything is told, so a listener that reads the selection
    // gets the new one.
    const QSet<AppointmentId> before = std::exchange(selection, std::move(ids));
    selected = current;
    // What changed its look: those that came or went, and the focus frame's old and new block.
    for (AppointmentId id : before) {
        if (!selection.contains(id) && id != current)
            updateEverywhere(id);
    }
    for (AppointmentId id : std::as_const(selection)) {
        if (!before.contains(id) && id != previous)
            updateEverywhere(id);
    }
    // The previous and the current one were left out of the loops above and are repainted here,
    // once. The second test covers Control taking the current one out of the set: the current id
    // stays the same, but its look changes. Id 0 is harmless here, as updateEverywhere() ignores
    // it.
    if (previous != current || before.contains(previous) != selection.contains(previous)) {
        updateEverywhere(previous);
        updateEverywhere(current);
    }
    // The slot cursor is drawn only while nothing is selected.
    if ((previous == 0) != (current == 0))
        keyboard.update();
    notifyAccessibleSelection(&before, previous);
    Q_EMIT q->selectionChanged(current);
}

// Drops selected appointments that are no longer shown. It returns early when all still are, so an
// unrelated change in the order of the day raises no selection signal.
void CalendarPrivate::pruneSelection()
{
    if (selected == 0 && selection.isEmpty())
        return;
    bool gone = selected != 0 && !model.isShown(selected);
    for (AppointmentId id : std::as_const(selection))
        gone = gone || !model.isShown(id);
    if (!gone)
        return;
    // The current one gone, the first left in the view's order takes its place.
    select(selection, model.isShown(selected) ? selected : 0, false);
}

// The column and index of an appointment, comparable in the view's order. The active column is
// preferred when it shows the appointment. An id of 0, or one that is not shown, gives -1 for
// both, and callers test the column.
std::pair<qsizetype, qsizetype> CalendarPrivate::positionOf(AppointmentId id) const
{
    const qsizetype column = id == 0 ? -1 : columnShowing(id);
    if (column < 0)
        return { -1, -1 };
    return { column, model.dayIndexOf(id, column) };
}

QList<AppointmentId> CalendarPrivate::selectionInOrder() const
{
    std::vector<std::pair<std::pair<qsizetype, qsizetype>, AppointmentId>> ordered;
    ordered.reserve(size_t(selection.size()));
    for (AppointmentId id : selection) {
        // Not the active column's but the first one's: the order stays as the view lists them
        // whichever column the keys are in.
        const qsizetype column = model.columnOf(id);
        ordered.push_back({ { column, model.dayIndexOf(id, column) }, id });
    }
    std::sort(ordered.begin(), ordered.end());
    QList<AppointmentId> ids;
    ids.reserve(qsizetype(ordered.size()));
    for (const auto &entry : ordered)
        ids.append(entry.second);
    return ids;
}

// The appointments from one position to another, both included, in whichever order they are given.
// From entry 3 of column 0 to entry 1 of column 2, with 5 and 4 entries in the first two columns,
// it takes 2 + 4 + 2 = 8 entries. One that is shown in several columns is in the set once.
QSet<AppointmentId> CalendarPrivate::span(std::pair<qsizetype, qsizetype> from,
                                          std::pair<qsizetype, qsizetype> to) const
{
    if (to < from)
        std::swap(from, to);
    QSet<AppointmentId> ids;
    for (qsizetype column = from.first; column <= to.first && column < model.columnCount();
         ++column) {
        const qsizetype first = column == from.first ? from.second : 0;
        const qsizetype last = column == to.first ? to.second : model.count(column) - 1;
        for (qsizetype index = std::max<qsizetype>(0, first); index <= last; ++index)
            ids.insert(model.idAt(index, column));
    }
    return ids;
}

// Shift selects from the anchor to the appointment, Shift with Control adds that stretch to the
// selection, and Control alone puts the appointment in or takes it out. Shift without an anchor
// that is still shown falls through and acts as if it were not held.
void CalendarPrivate::modifiedSelect(AppointmentId id, Qt::KeyboardModifiers modifiers)
{
    if (!model.isShown(id))
        return;
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    if (modifiers.testFlag(Qt::ShiftModifier) && anchor != 0 && model.isShown(anchor)) {
        // From the anchor to this one; with Control too, added to what was selected.
        const std::pair<qsizetype, qsizetype> from {
            model.isShownIn(anchor, anchorColumn) ? anchorColumn : model.columnOf(anchor), 0
        };
        const std::pair<qsizetype, qsizetype> start { from.first,
                                                      model.dayIndexOf(anchor, from.first) };
        QSet<AppointmentId> ids = span(start, positionOf(id));
        if (control)
            ids.unite(selection);
        // The anchor stays, so a further Shift press grows or shrinks the same stretch.
        select(ids, id, false);
        return;
    }
    if (!control) {
        q->setSelectedAppointment(id);
        return;
    }
    QSet<AppointmentId> ids = selection;
    if (ids.contains(id))
        ids.remove(id);
    else
        ids.insert(id);
    // Taken out, it stays current: Control with Space puts it back.
    select(ids, ids.isEmpty() ? 0 : id);
}

// Handles Control with Space and Shift with Left or Right. True means the key is used up, even if
// nothing moved; false offers it to the next handler.
bool CalendarPrivate::extendKey(QKeyEvent *event)
{
    // Other modifiers, such as the keypad's, are masked out so that they do not make the key look
    // like a different one.
    const Qt::KeyboardModifiers modifiers
            = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Space && modifiers == Qt::ControlModifier) {
        if (selected == 0)
            return false;
        modifiedSelect(selected, Qt::ControlModifier);
        return true;
    }
    if ((event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)
        || modifiers != Qt::ShiftModifier || selected == 0)
        return false;
    // In the day's order, on into the next column that has any, as Left and Right go.
    const bool later = event->key() == Qt::Key_Right;
    auto [column, index] = positionOf(selected);
    if (column < 0)
        return false;
    index += later ? 1 : -1;
    // Leaves a column at either end and goes on past empty ones: entering an empty column
    // backwards gives index -1, which fails the test again and moves on. Past the outermost column
    // the key is used up and the selection stays.
    while (index < 0 || index >= model.count(column)) {
        column += later ? 1 : -1;
        if (column < 0 || column >= model.columnCount())
            return true;
        index = later ? 0 : model.count(column) - 1;
    }
    const AppointmentId next = model.idAt(index, column);
    // Made active before selecting, so that an appointment shown in several columns is measured in
    // the column just reached and not in its first one.
    setActiveColumn(column);
    modifiedSelect(next, Qt::ShiftModifier);
    ensureColumnVisible(column);
    ensureVisible(index);
    return true;
}

void CalendarPrivate::updateEverywhere(AppointmentId id)
{
    if (id == 0)
        return;
    if (grid.isSingle()) {
        updateAppointment(id);
        return;
    }
    // Begins at the first column that shows the appointment, as none before it can. If none does,
    // columnOf() is negative and the loop does not run.
    for (qsizetype column = model.columnOf(id); column >= 0 && column < model.columnCount();
         ++column) {
        if (model.isShownIn(id, column))
            atColumn(column, [&] { updateAppointment(id); });
    }
}

void Calendar::clickAppointment(AppointmentId id)
{
    if (d->model.isShown(id))
        d->raiseClick(id);
}

void Calendar::activateAppointment(AppointmentId id)
{
    if (d->model.isShown(id))
        d->raiseDoubleClick(id);
}

void Calendar::ensureVisible(AppointmentId id)
{
    const qsizetype column = d->columnShowing(id);
    if (column < 0)
        return;
    // The column has to be active first, because the index that the overload below takes is one
    // within the active column.
    d->setActiveColumn(column);
    d->ensureColumnVisible(column);
    d->ensureVisible(d->model.dayIndexOf(id, column));
}

Appointment CalendarPrivate::dayAppointment(qsizetype index) const
{
    const auto *found = model.find(model.idAt(index, activeColumn));
    return found ? model.store().appointment(*found) : Appointment();
}

// Gives the visible part of an appointment in the calendar's coordinates, empty when it is out of
// view. In a column's order the full-day appointments come first and the timed ones after, so an
// index below the full-day count belongs to the band.
QRect CalendarPrivate::dayAppointmentRect(qsizetype index) const
{
    if (index < 0 || index >= model.count(activeColumn))
        return QRect();
    if (index < model.fullDayCount(activeColumn)) {
        if (!band->isVisible())
            return QRect();
        const QRect row = band->showsBars() ? band->rectOf(model.idAt(index, activeColumn))
                                            : band->rowRect(index);
        return row.translated(band->pos());
    }
    // Over several columns, never over the gutter that a column scrolled sideways runs under.
    const QRect shown = grid.isSingle() ? q->viewport()->rect() : columnsArea();
    const QRect visible = view().blockRect(index).intersected(shown);
    return visible.isEmpty() ? QRect() : visible.translated(q->viewport()->pos());
}

// The reverse of dayAppointmentRect(): a position in the calendar to an index in the active
// column, or -1. The band is asked first. Where it shows bars its rows do not match the column's
// entries, so the hit is translated by id.
qsizetype CalendarPrivate::dayAppointmentAt(QPoint pos) const
{
    if (band->isVisible() && band->geometry().contains(pos)) {
        const QPoint inBand = band->viewport()->mapFrom(q, pos);
        return band->showsBars() ? model.dayIndexOf(band->idAt(inBand), activeColumn)
                                 : band->rowAt(inBand);
    }
    const QPoint viewportPos = q->viewport()->mapFrom(q, pos);
    if (!q->viewport()->rect().contains(viewportPos))
        return -1;
    // The geometry alone: the hot path of hit testing makes no whole view.
    return model.dayIndexOfLayoutIndex(
            qint32(dayGeometry().blockAt(model.layout(activeColumn), viewportPos)), activeColumn);
}

QString CalendarPrivate::dayAppointmentDescription(qsizetype index) const
{
    const auto *e = model.find(model.idAt(index, activeColumn));
    if (!e)
        return QString();
    const Appointment a = model.store().appointment(*e);
    const QString when = a.isFullDay() ? Calendar::tr("All day")
                                       : clock.range(a.start().time(), a.end().time());
    return a.Note().isEmpty() ? when : when + QLatin1Char('\n') + a.Note();
}

// Made of the title, the time and the note, in the active column: callers with a position wrap it
// so that the pointed column is active. An appointment the column does not show gives an empty
// text.
QString CalendarPrivate::toolTipText(AppointmentId id) const
{
    const qsizetype index = model.dayIndexOf(id, activeColumn);
    if (index < 0)
        return QString();
    // A tooltip is a window of its own: keep it to what a screen can show, whatever the texts,
    // and spend on the texts only what is kept.
    const int maximumWidth = ToolTipLineWidth * std::max(1, texts.averageCharWidth());
    TextLines kept(ToolTipLines, ToolTipCharacters);
    kept.add(ElidedTextCache::title(dayAppointment(index)));
    kept.add(dayAppointmentDescription(index));
    QStringList lines = kept.lines();
    const QFontMetrics metrics = q->fontMetrics();
    // The limits above count lines and characters; what is still too wide in this font is cut by
    // pixels here.
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, maximumWidth);
    if (kept.isCut())
        lines.append(QStringLiteral("\u2026"));
    return lines.join(QLatin1Char('\n'));
}

// Scrolls as little as possible to show an entry of the active column. Positions come from the
// unscrolled scale, so they compare directly with the bar's value. In a view 400 high scrolled to
// 200, a block from 580 to 660 ends 60 below the edge, and the bar goes to 660 - 400 = 260.
void CalendarPrivate::ensureVisible(qsizetype index)
{
    if (index < 0 || index >= model.count(activeColumn))
        return;
    if (index < model.fullDayCount(activeColumn)) {
        // Over several columns every bar shown is in view; the rest are behind the counts.
        band->ensureRowVisible(index);
        return;
    }
    const auto &p = model.layout(activeColumn).placement(model.layoutIndexAt(index, activeColumn));
    const TimeScale scale = unscrolledScale();
    const int top = int(scale.startY(p.top));
    const int bottom = int(scale.endY(p.bottom));
    QScrollBar *bar = q->verticalScrollBar();
    const int height = q->viewport()->height();
    // Blocks taller than the view show their top.
    if (top < bar->value() || bottom - top > height)
        bar->setValue(top);
    else if (bottom > bar->value() + height)
        bar->setValue(bottom - height);
}

DayGeometry CalendarPrivate::dayGeometry() const
{
    return geometryOf(q->viewport()->width());
}

DayGeometry CalendarPrivate::geometryOf(int viewportWidth) const
{
    return geometryOf(viewportWidth, activeColumn);
}

// The geometry of one column, at the present scroll position and hour height. With one column it
// is the whole day's. It is a snapshot: after a scroll, a zoom or a change of widths a new one has
// to be asked for.
DayGeometry CalendarPrivate::geometryOf(int viewportWidth, qsizetype column) const
{
    const DayGeometry whole(viewportWidth, gutterWidth,
                            TimeScale { hourHeight, q->verticalScrollBar()->value(), shownAxis() },
                            q->layoutDirection(), minimumBlockWidth);
    if (grid.isSingle())
        return whole;
    // With a gutter of 60, a column that begins at 300 and a scroll of 100, the column's left edge
    // is at 260. It may be less than the gutter's width: the column then runs under the gutter,
    // and callers clip it.
    const int left = gutterWidth + grid.left(column) - scrollX;
    return whole.column(left, grid.right(column) - grid.left(column));
}

DayView CalendarPrivate::view() const
{
    // The viewport asked once: a view is made for every hit test.
    const QSize size = q->viewport()->size();
    return DayView(model, geometryOf(size.width()), size.height(), activeColumn);
}

// The layout works in time, while a readable line needs a number of pixels. The length that a
// block must at least take up therefore depends on the hour height and the font, and is set again
// when either changes.
void CalendarPrivate::updateMinimumLength()
{
    model.setMinimumLength(DayGeometry::minimumBlockLength(hourHeight, lineHeight()));
}

// Measures again what depends on the font, the locale or the clock form. The steps build on each
// other: the labels give the gutter, the gutter leaves the width for the columns, and the font
// gives the least block width that the columns' minimum is made from.
void CalendarPrivate::updateFormats()
{
    texts.reset(q->font());
    DayPainter::HourLabels labels = DayPainter::makeHourLabels(clock, q->font());
    hourLabels = std::move(labels.labels);
    ++hourLabelsGeneration;
    mainLabelsWidth = labels.widest;
    updateGutters();
    minimumBlockWidth = minimumBlockWidthFor(q->font());
    band->setGutterWidth(gutterWidth);
    updateColumnWidths();
    const int bandHeight = CollapsedBands::bandHeight(lineHeight());
    // Collapsed ranges are drawn as bands a text line or so high, which count towards the height
    // of the day. The scroll range changes with them only if there are any.
    if (bandHeight != axis.bandHeight()) {
        axis.setBandHeight(bandHeight);
        if (axis.bandCount() > 0)
            updateScrollRange();
    }
    updateMinimumLength();
    q->updateGeometry(); // the minimum size follows the gutter and the blocks' minimum width
    q->viewport()->update();
    band->viewport()->update();
}

// Gives the band its bars over several columns, and none with one column, where it lists rows
// instead. The edges it hands over depend on the column widths, so it runs again when those
// change.
void CalendarPrivate::updateBars()
{
    std::vector<BandLanes::Bar> bars;
    std::vector<int> edges;
    if (!grid.isSingle()) {
        // One bar for an appointment of several days, from its first column to its last.
        QHash<AppointmentId, size_t> barOf;
        for (qsizetype column = 0; column < grid.count(); ++column) {
            // Columns are visited from first to last, so the first sighting of an id opens its bar
            // and each later one extends it: an appointment seen in columns 1, 2 and 3 ends as one
            // bar from 1 to 3.
            for (qsizetype row = 0; row < model.fullDayCount(column); ++row) {
                const AppointmentId id = model.fullDayEntry(row, column).id();
                const auto found = barOf.constFind(id);
                if (found == barOf.constEnd()) {
                    barOf.insert(id, bars.size());
                    bars.push_back({ id, qint32(column), qint32(column), 0 });
                } else {
                    bars[*found].last = qint32(column);
                }
            }
        }
        // One more edge than there are columns: neighbours share one, and the last closes the last
        // column.
        edges.reserve(size_t(grid.count()) + 1);
        for (qsizetype column = 0; column <= grid.count(); ++column)
            edges.push_back(grid.left(column));
    }
    band->setBars(std::move(bars), std::move(edges));
    band->setScrollX(scrollX);
}

// Asks for one updateBand() from the event loop, however many changes come before it. The call is
// bound to the calendar, so Qt drops it if the calendar is deleted first.
void CalendarPrivate::scheduleBand()
{
    if (bandQueued)
        return;
    bandQueued = true;
    QMetaObject::invokeMethod(
            q,
            [this] {
                // updateBand() clears the flag too. If it ran directly in the meantime, the queued
                // call finds the flag down and does not do the work twice.
                if (std::exchange(bandQueued, false))
                    updateBand();
            },
            Qt::QueuedConnection);
}

int CalendarPrivate::minimumBlockWidthFor(const QFont &font)
{
    // Three characters of a subject and the ellipsis that cuts it.
    const QFontMetrics bold(AppointmentPainter::Fonts(font).bold);
    // With an average character of 7 pixels and an ellipsis of 10 this asks for 3 * 7 + 10 + 1 =
    // 32 pixels of text. The bold font is measured because it is the wider one that subjects may
    // need.
    return DayGeometry::minimumBlockWidth(3 * bold.averageCharWidth()
                                          + bold.horizontalAdvance(QChar(0x2026)) + 1);
}

// Places the header and the band above the viewport and gives the rest to the hours. Both heights
// are limited by the contents rectangle, the header first, so in a very low window the band may
// get nothing and is hidden.
void CalendarPrivate::updateBand()
{
    bandQueued = false;
    updateBars();
    const QRect contents = q->contentsRect();
    // The header row only over several columns: one day looks as it always has.
    const int headerHeight
            = grid.isSingle() ? 0 : std::min(header->preferredHeight(), contents.height());
    const QRect headerGeometry(contents.left(), contents.top(), contents.width(), headerHeight);
    // Never taller than the calendar itself.
    const int height
            = std::min(band->preferredHeight(), std::max(0, contents.height() - headerHeight));
    const QRect bandGeometry(contents.left(), contents.top() + headerHeight, contents.width(),
                             height);
    // Most additions leave the band's size alone; then only its scroll range changes.
    if (q->viewportMargins().top() != height + headerHeight || band->geometry() != bandGeometry
        || header->geometry() != headerGeometry) {
        // The margin keeps the viewport below both: a header of 30 and a band of 50 reserve 80.
        // The viewport's height changes with it, so the vertical range is worked out again, or the
        // end of the day would be out of reach.
        q->setViewportMargins(0, height + headerHeight, 0, 0);
        header->setGeometry(headerGeometry);
        header->setVisible(headerHeight > 0);
        band->setGeometry(bandGeometry);
        band->setVisible(height > 0);
        updateScrollRange();
    }
    band->refresh();
}

int CalendarPrivate::minimumColumnWidth() const
{
    // Room for a few readable blocks side by side.
    return DayGeometry::viewportWidthFor(MinimumColumns, 0, minimumBlockWidth);
}

QDate CalendarPrivate::today() const
{
    return QDate::currentDate();
}

// Shares the width beside the gutter among the columns. When their least widths do not fit, the
// rest is reached by scrolling: columns 1000 wide in total in an area of 700 give a range of 300.
// The bars are renewed on both paths, since their edges have moved.
void CalendarPrivate::updateColumnWidths()
{
    const int area = std::max(0, q->viewport()->width() - gutterWidth);
    grid.setWidth(area, minimumColumnWidth());
    QScrollBar *bar = q->horizontalScrollBar();
    const int range = std::max(0, grid.contentWidth() - area);
    if (grid.isSingle() || range == 0) {
        q->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        bar->setRange(0, 0);
        scrollX = 0;
        updateBars();
        return;
    }
    q->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    bar->setRange(0, range);
    bar->setPageStep(std::max(1, area));
    bar->setSingleStep(std::max(1, grid.right(0) - grid.left(0)));
    // Read back from the bar, as a smaller range may have clamped its value.
    scrollX = bar->value();
    updateBars();
}

// Rebuilds what depends on the set of columns after the grid has changed. The grid says which days
// and resources there are; the model is given the same list as keys. What hangs on old column
// numbers is then dropped before the view is laid out and the change is told.
void CalendarPrivate::columnsChanged()
{
    std::vector<DayModel::ColumnKey> keys;
    keys.reserve(size_t(grid.count()));
    for (const ColumnGrid::Column &column : grid.columns()) {
        // An unfiltered column shows its day for all resources; a filtered one shows a single
        // resource's appointments. The two differ even when the resource id is empty.
        const bool filtered = column.resource >= 0;
        keys.push_back(DayModel::ColumnKey {
                column.date, filtered ? resources.at(column.resource).id : QString(), filtered });
    }
    const bool same = [&] {
        if (qsizetype(keys.size()) != model.columnCount())
            return false;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!(model.columnKey(qsizetype(i)) == keys[i]))
                return false;
        }
        return true;
    }();
    // Changes such as a new name for a resource leave the keys alone, and then the model keeps its
    // columns and their layout.
    if (!same)
        model.setColumns(keys);
    // What was under way belongs to the columns that were.
    clicks->cancel();
    cancelDrag();
    clearRange();
    rangeFirstColumn = rangeLastColumn = 0;
    pruneSelection();
    // The column numbers mean other days now, so the active one is found again from the selection
    // that is left. Without a selection the keys begin in the first column.
    activeColumn = selected != 0 ? std::max<qsizetype>(0, model.columnOf(selected)) : 0;
    updateColumnWidths();
    dayChanged();
    header->update();
    Q_EMIT q->columnsChanged();
}

QRect CalendarPrivate::columnsArea() const
{
    const QSize size = q->viewport()->size();
    return DayGeometry(size.width(), gutterWidth, TimeScale { hourHeight, 0 }, q->layoutDirection())
            .dayArea(size.height());
}

DayGeometry CalendarPrivate::columnGeometry(qsizetype column) const
{
    return geometryOf(q->viewport()->width(), column);
}

DayView CalendarPrivate::viewOf(qsizetype column) const
{
    return DayView(model, columnGeometry(column), q->viewport()->height(), column);
}

// With one column the answer is 0 wherever the pointer is, the gutter included. With several, the
// gutter gives -1 even where a scrolled column lies under it. With a gutter of 60 and a scroll of
// 100, x 200 is looked up at 240 in the columns' own width.
qsizetype CalendarPrivate::columnAt(QPoint viewportPos) const
{
    if (grid.isSingle())
        return 0;
    const int width = q->viewport()->width();
    const int logicalX = q->layoutDirection() == Qt::RightToLeft ? width - 1 - viewportPos.x()
                                                                 : viewportPos.x();
    if (logicalX < gutterWidth)
        return -1;
    return grid.columnAt(logicalX - gutterWidth + scrollX);
}

// Returns false beside the columns and leaves the active column as it was, so the caller decides
// what a press there means.
bool CalendarPrivate::activateColumnAt(QPoint viewportPos)
{
    const qsizetype column = columnAt(viewportPos);
    if (column < 0)
        return false;
    setActiveColumn(column);
    return true;
}

// Prefers the active column for an appointment shown in several, so that the keys and rectangles
// stay where the user is. Negative when no column shows it.
qsizetype CalendarPrivate::columnShowing(AppointmentId id) const
{
    return model.isShownIn(id, activeColumn) ? activeColumn : model.columnOf(id);
}

void CalendarPrivate::setActiveColumn(qsizetype column)
{
    if (column == activeColumn || column < 0 || column >= grid.count())
        return;
    // The slot cursor, and the "+N" marker that stands for the selection, go with it: only
    // where they were and where they are now is painted again.
    auto markActive = [this] {
        keyboard.update();
        if (const qsizetype marker = selectedMarker(); marker >= 0)
            q->viewport()->update(dayGeometry().markerRect(overflow().marker(marker)));
    };
    markActive();
    activeColumn = column;
    markActive();
}

// Gathers the columns that a burst of additions went into and repaints them once from the event
// loop. Columns 0 and 3 set bits 1 and 8, together 9. The mask has 64 bits; an addition past them
// repaints the whole viewport instead.
void CalendarPrivate::updateAddedColumns(const DayChange &change)
{
    addedColumns |= change.columnsAdded();
    addedPastColumns = addedPastColumns || change.addedPastColumns();
    if (addedColumnsQueued)
        return;
    addedColumnsQueued = true;
    QMetaObject::invokeMethod(
            q,
            [this] {
                // The notes are taken and reset before any work, so that an addition arriving
                // later starts a new round.
                addedColumnsQueued = false;
                const quint64 columns = std::exchange(addedColumns, 0);
                if (std::exchange(addedPastColumns, false)) {
                    q->viewport()->update();
                    return;
                }
                const auto [first, last] = grid.columnsIn(
                        scrollX, std::max(0, q->viewport()->width() - gutterWidth));
                for (qsizetype c = first; c < last && c < 64; ++c) {
                    if ((columns >> c) & 1)
                        q->viewport()->update(viewOf(c).area().intersected(q->viewport()->rect()));
                }
            },
            Qt::QueuedConnection);
}

// Moves the horizontal bar only as far as needed to bring the column's nearer edge into view. A
// column that is already whole in view stays where it is.
void CalendarPrivate::ensureColumnVisible(qsizetype column)
{
    if (grid.isSingle())
        return;
    QScrollBar *bar = q->horizontalScrollBar();
    const int area = std::max(0, q->viewport()->width() - gutterWidth);
    if (grid.left(column) < bar->value())
        bar->setValue(grid.left(column));
    else if (grid.right(column) > bar->value() + area)
        bar->setValue(grid.right(column) - area);
}

// Handles the keys that go from column to column. False hands the key on to the keyboard cursor
// and the selection; true uses it up, also at the outermost column where nothing moves.
bool CalendarPrivate::columnKey(QKeyEvent *event)
{
    if (grid.isSingle())
        return false;
    // Control with Enter opens the active column's day, as a click on its date does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers().testFlag(Qt::ControlModifier)) {
        Q_EMIT q->dateActivated(model.columnDate(activeColumn));
        return true;
    }
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)
        return false;
    // Left is the column before in a left-to-right view, the one after in a right-to-left one.
    const bool forward
            = (event->key() == Qt::Key_Right) != (q->layoutDirection() == Qt::RightToLeft);
    const qsizetype step = forward ? 1 : -1;
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        const qsizetype target = std::clamp(activeColumn + step, qsizetype(0), grid.count() - 1);
        if (target == activeColumn)
            return true;
        if (selected != 0 && isDraggable(selected) && isSelected(selected)) {
            // The selected appointment moves a column, keeping its times.
            const AppointmentId id = selected;
            // Read before the question is asked, as the move keeps these times and changes only
            // the column. Without an answer nothing moves.
            const auto [start, end] = timesInDay(id);
            if (const std::optional<EditScope> scope = askScope(id, blockAnchor(id), false))
                moveSelected(id, start, end, target, *scope);
        } else if (selected == 0) {
            setActiveColumn(target);
            keyboard.show(-1);
        } else {
            // Something is selected but may not be moved: the key is used up, so that it does not
            // fall through and change the selection instead.
            return true;
        }
        ensureColumnVisible(activeColumn);
        return true;
    }
    // Past the ends of a column's appointments, the selection goes on into the next column
    // that has any. Left and Right select in the day's order, as they do in one column, so
    // this step is not mirrored; Control with them moves the way the columns are drawn.
    const bool later = event->key() == Qt::Key_Right;
    const qsizetype order = later ? 1 : -1;
    const qsizetype current = selectedIndex();
    // While there is a neighbour in the same column, or nothing is selected, selectionKey() does
    // the step. This handler takes over only at the end of the column.
    if (current < 0 || (later ? current + 1 < model.count(activeColumn) : current > 0))
        return false;
    for (qsizetype column = activeColumn + order; column >= 0 && column < grid.count();
         column += order) {
        const qsizetype count = model.count(column);
        if (count == 0)
            continue;
        setActiveColumn(column);
        const qsizetype index = later ? 0 : count - 1;
        setSelectedIndex(index);
        ensureColumnVisible(column);
        ensureVisible(index);
        return true;
    }
    return true;
}

// Sets the range from the height of the day and puts the remembered top time back. A day 960 high
// in a view of 400 scrolls from 0 to 560. setRange() may clamp the bar on the way, which is why
// the flag keeps that value from being taken as the user's.
void CalendarPrivate::updateScrollRange()
{
    QScrollBar *bar = q->verticalScrollBar();
    const int viewportHeight = q->viewport()->height();
    settingScroll = true;
    bar->setRange(0, std::max(0, unscrolledScale().dayHeight() - viewportHeight));
    bar->setPageStep(std::max(1, viewportHeight));
    bar->setSingleStep(std::max(1, hourHeight / 2));
    settingScroll = false;
    applyTopTime();
}

// Scrolls to the remembered time, as near as the range allows, without letting the result
// overwrite what was asked for.
void CalendarPrivate::applyTopTime()
{
    QScrollBar *bar = q->verticalScrollBar();
    settingScroll = true;
    bar->setValue(topTime.scrollValue(unscrolledScale(), bar->maximum()));
    settingScroll = false;
}

bool Calendar::event(QEvent *event)
{
    if (KeptPictures::changesLook(event)) {
        d->canvas.dropPictures();
    }
    switch (event->type()) {
    // Accepting this event makes Qt deliver the key to the calendar as a key press. Otherwise a
    // window shortcut such as the application's own Undo would take it first.
    case QEvent::ShortcutOverride:
        // The calendar's edit keys are its own while it has the focus, as a text field's are.
        if (CalendarPrivate::isEditKey(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::LayoutDirectionChange:
        viewport()->update();
        d->band->viewport()->update();
        CalendarAccessibility::childrenMoved(this);
        break;
    case QEvent::FontChange:
    case QEvent::LocaleChange:
        if (event->type() == QEvent::LocaleChange)
            d->clock = ClockFormat(locale(), d->clock.isMilitary());
        // The clock has to be renewed before this, as the labels are made from it. The layout
        // depends on the line height, so it is dropped before the band is measured again.
        d->updateFormats();
        d->model.invalidateLayout();
        d->updateBand();
        break;
    case QEvent::Paint:
        // The calendar itself shows only its frame (and no scroll bar corner: it has no
        // horizontal bar).
        if (!horizontalScrollBar()->isVisible() && d->canvas.paintFrame(this))
            return true;
        {
            const bool handled = QAbstractScrollArea::event(event);
            FrameStrips::paintLines(this);
            return handled;
        }
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

// The cached texts were cut for the old widths. Columns come before the band, which is given their
// edges, and the scroll range comes last, when the viewport's height is settled.
void Calendar::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    d->texts.clear();
    d->updateColumnWidths();
    d->updateBand();
    d->updateScrollRange(); // the view's height may have changed alone
    CalendarAccessibility::childrenMoved(this);
}

// With no receiver for double clicks a click cannot be the first half of one: it is raised on
// the release instead of after the double-click interval. Asked at each press, the moment it
// matters (asking from connectNotify could deadlock on the connection lock).
void CalendarPrivate::updateClickWaiting()
{
    // The signal's meta-method does not change, so it is looked up once for all calendars.
    static const QMetaMethod doubleClick
            = QMetaMethod::fromSignal(&Calendar::OnAppointmentDblClick);
    static const QMetaMethod activated = QMetaMethod::fromSignal(&Calendar::activated);
    if (clicks)
        clicks->setDoubleClicksWanted(q->isSignalConnected(doubleClick)
                                      || q->isSignalConnected(activated));
}

void Calendar::scrollContentsBy(int dx, int dy)
{
    if (dx != 0) {
        // Sideways: the columns move beside the gutter, which stays; the ones that come into
        // view are painted. A drag's preview follows the columns under the pointer.
        if (d->edit.drag().isDragging())
            viewport()->update();
        else
            viewport()->scroll(dx, 0, d->columnsArea());
        if (dy == 0)
            return;
    }
    // Moving pixels would carry the preview along with the hours. During a drag the whole viewport
    // is painted again with the preview's times worked out anew.
    if (d->edit.drag().isDragging()) {
        // The preview stays under the pointer, at the times it now points at.
        d->edit.rescale();
        viewport()->update();
    } else {
        // Copies the pixels that stay in view and leaves only the uncovered strip to be painted.
        viewport()->scroll(0, dy);
        // The texts of blocks scrolled over the top stay at the top: the strip they are drawn
        // in, and where the moved pixels took them, is painted again.
        const int strip = 2 * d->lineHeight() + 2 + std::abs(dy);
        viewport()->update(0, 0, viewport()->width(), strip);
    }
    CalendarAccessibility::childrenMoved(this);
}

void Calendar::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    d->paintDay(painter, event->rect());
}

QSize CalendarPrivate::textSize(const QRect &block, const QRect &textBlock) const
{
    return DayCanvas::textSize(block, textBlock, lineHeight());
}

// Paints the columns one after the other by making each active in turn, because the painters below
// read the active column. It is put back after the loop, so nothing in the loop may return early,
// and an empty part is skipped with continue. The gutter is painted last, over the columns that
// have scrolled under it.
void CalendarPrivate::paintDay(QPainter &painter, const QRect &exposed)
{
    if (grid.isSingle()) {
        paintColumn(painter, exposed);
        return;
    }
    // Each column in view is painted as a day of its own, clipped to its area; only those in
    // view are laid out. The gutter stays in place over the scrolled columns.
    const qsizetype kept = activeColumn;
    const auto [first, last]
            = grid.columnsIn(scrollX, std::max(0, q->viewport()->width() - gutterWidth));
    for (qsizetype column = first; column < last; ++column) {
        activeColumn = column;
        // Tells the painters that this column is active for painting only and is not the one the
        // keys are about.
        paintingOtherColumn = column != kept;
        const QRect area = dayGeometry().dayArea(q->viewport()->height());
        const QRect part = exposed.intersected(area);
        if (part.isEmpty())
            continue;
        painter.save();
        painter.setClipRect(part);
        paintColumn(painter, part);
        // The line between columns.
        const QRect edge = q->layoutDirection() == Qt::RightToLeft
                ? QRect(area.left(), part.top(), 1, part.height())
                : QRect(area.right(), part.top(), 1, part.height());
        DayPainter::fillLine(painter, edge, q->palette().color(QPalette::Mid));
        painter.restore();
    }
    activeColumn = kept;
    paintingOtherColumn = false;
    const QRect gutter = geometryOf(q->viewport()->width()).gutterRect(0, q->viewport()->height());
    if (exposed.intersects(gutter)) {
        painter.save();
        painter.setClipRect(exposed.intersected(gutter));
        canvas.paintBackground(painter, exposed.intersected(gutter));
        nowLine.paint(painter, exposed.intersected(gutter));
        painter.restore();
    }
}

// Each layer may cover the ones before it: blocks hide the range and the slot cursor, the bands of
// collapsed hours lie over the blocks, and a drag's preview and the line of the present time stay
// visible over both.
void CalendarPrivate::paintColumn(QPainter &painter, const QRect &exposed)
{
    // The layers, bottom to top.
    canvas.paintBackground(painter, exposed);
    canvas.paintRange(painter, exposed);
    keyboard.paint(painter, exposed);
    canvas.paintBlocks(painter, exposed);
    bands.paint(painter, exposed);
    keyboard.paintFrame(painter, exposed);
    edit.paintPreview(painter);
    nowLine.paint(painter, exposed);
}

// Gives an index into the layout of the active column, which counts timed blocks only, and not an
// index of the day, which counts the full-day ones first. Negative when no block is there.
qsizetype CalendarPrivate::timedIndexAt(QPoint viewportPos) const
{
    return dayGeometry().blockAt(model.layout(activeColumn), viewportPos);
}

const DayOverflow &CalendarPrivate::overflow() const
{
    return view().overflow();
}

qsizetype CalendarPrivate::markerAt(QPoint viewportPos) const
{
    return view().markerAt(viewportPos);
}

qsizetype CalendarPrivate::selectedMarker() const
{
    return view().markerOf(selected);
}

AppointmentId CalendarPrivate::timedIdAt(QPoint viewportPos) const
{
    const qsizetype index = timedIndexAt(viewportPos);
    return index < 0 ? 0 : model.timedEntry(qint32(index), activeColumn).id();
}

bool CalendarPrivate::isDraggable(AppointmentId id) const
{
    return view().isDraggable(id, editable) && isChangeable(id);
}

std::pair<qint32, qint32> CalendarPrivate::timesInDay(AppointmentId id) const
{
    return view().timesInDay(id);
}

DragController::Kind CalendarPrivate::pressKindAt(QPoint viewportPos, AppointmentId *id) const
{
    return pressKindIn(view(), viewportPos, id);
}

// What a press at a position would do. When a row of the item model may not be edited, the view is
// asked again as if the calendar were read-only. The id is read back in between, so it must point
// to a place to write to.
DragController::Kind CalendarPrivate::pressKindIn(const DayView &view, QPoint viewportPos,
                                                  AppointmentId *id) const
{
    const DragController::Kind kind = view.pressKindAt(viewportPos, editable, id);
    // A row the model does not let be edited is only selected: the cursor promises nothing.
    if (kind != DragController::Kind::None && kind != DragController::Kind::Range && source->model()
        && !isChangeable(*id))
        return view.pressKindAt(viewportPos, false, id);
    return kind;
}

// Raises a range as two points in time. An end at the full length of a day becomes midnight of the
// day after: the division gives 1 day and the remainder 0:00. Negative column numbers stand for
// the active column.
void CalendarPrivate::raiseRange(qint32 start, qint32 end, qsizetype first, qsizetype last)
{
    auto at = [](QDate date, qint32 msecs) {
        return QDateTime(date.addDays(msecs / TimeScale::DayLength),
                         QTime::fromMSecsSinceStartOfDay(msecs % TimeScale::DayLength));
    };
    Q_EMIT q->timeRangeSelected(at(model.columnDate(first < 0 ? activeColumn : first), start),
                                at(model.columnDate(last < 0 ? activeColumn : last), end));
}

std::optional<ColumnRange> CalendarPrivate::shownRange() const
{
    // A range that is being drawn with the pointer is shown in place of one selected earlier.
    if (edit.drag().isDragging() && edit.drag().kind() == DragController::Kind::Range)
        return edit.rangeNow();
    if (!selectedRange)
        return std::nullopt;
    return ColumnRange { rangeFirstColumn, selectedRange->first, rangeLastColumn,
                         selectedRange->second };
}

// The part of a range that falls in one column. From 14:00 in column 1 to 10:00 in column 3,
// column 1 has 14:00 to midnight, column 2 the whole day and column 3 midnight to 10:00. Columns
// of another resource that lie between have no part in it.
std::optional<std::pair<qint32, qint32>> CalendarPrivate::rangeIn(const ColumnRange &range,
                                                                  qsizetype column) const
{
    if (column < range.first || column > range.last
        || (column != range.first
            && grid.column(column).resource != grid.column(range.first).resource))
        return std::nullopt;
    return std::pair(column == range.first ? range.start : 0,
                     column == range.last ? range.end : TimeScale::DayLength);
}

bool CalendarPrivate::clearRange()
{
    // A range made with Shift ends with the range drawn.
    keyboard.dropRange();
    if (!selectedRange)
        return false;
    // Asked for before the range is reset, since the rectangle is worked out from it.
    if (grid.isSingle())
        q->viewport()->update(rangeRect(selectedRange->first, selectedRange->second));
    else
        q->viewport()->update();
    selectedRange.reset();
    return true;
}

QRect CalendarPrivate::rangeRect(qint32 start, qint32 end) const
{
    return view().rangeRect(start, end);
}

QRect CalendarPrivate::previewRect() const
{
    // Asked at every press and release: no view is made while no drag goes on.
    if (!edit.drag().isDragging())
        return QRect();
    return grid.isSingle() ? view().previewRect(edit.drag())
                           : viewOf(edit.dropColumn()).previewRect(edit.drag());
}

bool CalendarPrivate::cancelDrag()
{
    return edit.cancel();
}

// Turns times within a column into points in time and hands them to the history as one step.
// Returns false when the appointment is gone or nothing would change, so that a drag back to its
// place leaves no empty step to undo.
bool CalendarPrivate::applyTimes(AppointmentId id, qint32 start, qint32 end, qsizetype column,
                                 EditScope scope)
{
    if (column < 0)
        column = activeColumn;
    const qint64 dayStart = model.columnDayNumber(column) * DateTime::MSecsPerDay;
    // The last day a calendar holds has no midnight after it: end a moment before.
    const qint64 endMSecs = std::min(dayStart + end, LastMSecs);
    // The start is kept from passing an end that was cut short at the last moment of the calendar.
    const qint64 startMSecs = std::min(dayStart + start, endMSecs);
    const auto *entry = model.find(id);
    if (!entry)
        return false;
    // Dropped on another resource's column, it goes to that resource.
    const DayModel::ColumnKey key = model.columnKey(column);
    const QString heldResource = model.store().resource(*entry);
    const bool otherResource = key.filtered && key.resource != heldResource;
    if (!otherResource && entry->startMSecs() == startMSecs && entry->endMSecs() == endMSecs)
        return false;
    const bool resized = endMSecs - startMSecs != entry->endMSecs() - entry->startMSecs();
    const QString subject = entry->subject();
    const QString text = resized ? Calendar::tr("Resize “%1”").arg(subject)
                                 : Calendar::tr("Move “%1”").arg(subject);
    // With a model, the model takes the times, or not, and the row is shown as it then is.
    history.changeTimes(
            { { id, DateTime::fromLinearMSecs(startMSecs), DateTime::fromLinearMSecs(endMSecs),
                otherResource ? std::optional(key.resource) : std::nullopt } },
            scope, text);
    // Changes made directly are visible at once, so the active column can follow the appointment.
    // With an item model the row is shown as the model decides, and the column is left alone.
    if (!source->model() && !model.isShownIn(id, activeColumn) && model.isShownIn(id, column))
        activeColumn = column;
    return true;
}

// Moves several appointments in one step. Those that are gone or already in place are left out,
// and false is returned when none is left to move. Without a resource each keeps its own.
bool CalendarPrivate::moveAppointments(const std::vector<AppointmentMove> &moves,
                                       const std::optional<QString> &resource, EditScope scope)
{
    // All or none: checked before the first is written.
    for (const AppointmentMove &move : moves) {
        if (!move.start.isValid() || !move.end.isValid() || move.start.isTimeOnly()
            || move.end.isTimeOnly() || move.start.toLinearMSecs() < FirstMSecs
            || move.end.toLinearMSecs() > LastMSecs
            || move.start.toLinearMSecs() > move.end.toLinearMSecs())
            return false;
    }
    std::vector<EditHistory::TimesChange> changes;
    for (const AppointmentMove &move : moves) {
        const auto *entry = model.find(move.id);
        if (!entry)
            continue;
        const bool otherResource = resource && *resource != model.store().resource(*entry);
        if (!otherResource && entry->startMSecs() == move.start.toLinearMSecs()
            && entry->endMSecs() == move.end.toLinearMSecs())
            continue;
        changes.push_back(
                { move.id, move.start, move.end, otherResource ? resource : std::nullopt });
    }
    if (changes.empty())
        return false;
    // One command for the group: undo puts them all back at once.
    history.changeTimes(changes, scope,
                        Calendar::tr("Move %n appointments", nullptr, int(changes.size())));
    // The keys stay with the current one, in the column it went to.
    if (selected != 0 && model.isShown(selected) && !model.isShownIn(selected, activeColumn))
        activeColumn = model.columnOf(selected);
    return true;
}

// Works out where a group goes when one of it, the lead, is dropped. The lead takes the new times
// exactly and the others shift by as much as its start did. If the lead goes from Monday 9:00 to
// Tuesday 11:00, the shift is 26 hours, and one at Monday 13:00 goes to Tuesday 15:00.
std::vector<CalendarPrivate::AppointmentMove>
CalendarPrivate::groupMoves(AppointmentId lead, qint32 newStart, qint32 newEnd, qsizetype to,
                            std::optional<QString> *resource) const
{
    const auto *leadEntry = model.find(lead);
    if (!leadEntry || to < 0 || to >= model.columnCount())
        return {};
    const qint64 dayStart = model.columnDayNumber(to) * DateTime::MSecsPerDay;
    const qint64 leadEnd = std::min(dayStart + newEnd, LastMSecs);
    const qint64 leadStart = std::min(dayStart + newStart, leadEnd);
    const qint64 delta = leadStart - leadEntry->startMSecs();
    // Dropped on another resource's column, each goes to that resource.
    const DayModel::ColumnKey key = model.columnKey(to);
    *resource = key.filtered && key.resource != model.store().resource(*leadEntry)
            ? std::optional(key.resource)
            : std::nullopt;
    std::vector<AppointmentMove> moves;
    for (AppointmentId id : selectionInOrder()) {
        const qsizetype column = model.columnOf(id);
        // Whether it may be dragged is judged in its own first column, not in the active one.
        // Those that may not be moved stay where they are, while the lead goes in any case.
        if (id != lead && !atColumn(column, [&] { return isDraggable(id); }))
            continue;
        const auto *entry = model.find(id);
        const qint64 start = id == lead ? leadStart : entry->startMSecs() + delta;
        const qint64 end = id == lead ? leadEnd : entry->endMSecs() + delta;
        // One member past the ends of the calendar gives up the whole move, as the group would
        // otherwise lose its spacing. The caller takes an empty list as no move.
        if (start < FirstMSecs || end > LastMSecs)
            return {};
        moves.push_back(AppointmentMove { id, DateTime::fromLinearMSecs(start),
                                          DateTime::fromLinearMSecs(end) });
    }
    return moves;
}

bool CalendarPrivate::isGroupMove(AppointmentId lead) const
{
    return selection.size() > 1 && selection.contains(lead);
}

// The common way to move by drag or key: a lead that belongs to a selection of several takes the
// group with it, and any other moves alone.
bool CalendarPrivate::moveSelected(AppointmentId lead, qint32 newStart, qint32 newEnd, qsizetype to,
                                   EditScope scope)
{
    if (!isGroupMove(lead))
        return applyTimes(lead, newStart, newEnd, to, scope);
    std::optional<QString> resource;
    const std::vector<AppointmentMove> moves = groupMoves(lead, newStart, newEnd, to, &resource);
    return !moves.empty() && moveAppointments(moves, resource, scope);
}

// Finds the column of a day that shows the same resource as the given one, or is likewise
// unfiltered. -1 when that day has no such column.
qsizetype CalendarPrivate::columnFor(qint64 dayNumber, const DayModel::ColumnKey &like) const
{
    for (qsizetype column = 0; column < model.columnCount(); ++column) {
        if (model.columnDayNumber(column) != dayNumber)
            continue;
        const DayModel::ColumnKey key = model.columnKey(column);
        if (key.filtered == like.filtered && (!key.filtered || key.resource == like.resource))
            return column;
    }
    return -1;
}

// A read-only calendar changes nothing. Otherwise appointments held directly may be changed, while
// a row of an item model needs a valid index with the editable flag.
bool CalendarPrivate::isChangeable(AppointmentId id) const
{
    if (!editable)
        return false;
    if (!source->model())
        return true;
    const QModelIndex index = source->indexOf(id);
    return index.isValid() && index.flags().testFlag(Qt::ItemIsEditable);
}

void CalendarPrivate::showChanged(const std::vector<AppointmentId> &ids)
{
    QList<AppointmentId> shown;
    for (AppointmentId id : ids) {
        if (id != 0 && model.isShown(id))
            shown.append(id);
    }
    if (shown.isEmpty())
        return;
    // Selects what is still shown and scrolls to the last of them. Nothing shown leaves the
    // selection and the scroll position alone.
    q->setSelectedAppointments(shown);
    q->ensureVisible(shown.back());
}

bool CalendarPrivate::removeDirect(const std::vector<std::shared_ptr<EditHistory::Target>> &targets)
{
    QList<Appointment> removed;
    for (const auto &target : targets) {
        const auto *entry = model.find(target->id);
        if (!entry)
            continue;
        // The value is copied before the removal, since the signal tells of appointments that are
        // then no longer held. It is raised once, after the last one is gone.
        removed.append(model.store().appointment(*entry));
        apply(model.remove(target->id));
    }
    if (removed.isEmpty())
        return false;
    Q_EMIT q->appointmentsRemoved(removed);
    return true;
}

// Removes rows from the item model, each either alone or by the scope chosen for its series. All
// targets are looked up before the first removal, so a missing one returns false with nothing
// removed. After that each row is tried by itself, and the signal lists those that went even if
// the result is false.
bool CalendarPrivate::removeRows(const std::vector<std::shared_ptr<EditHistory::Target>> &targets,
                                 EditScope scope)
{
    QAbstractItemModel *itemModel = source->model();
    if (!itemModel)
        return false;
    struct Row
    {
        QPersistentModelIndex index;
        ModelSource::RowKey key;
        Appointment value;
    };
    std::vector<Row> rows;
    for (const auto &target : targets) {
        const QModelIndex index = source->indexOf(target->id);
        const auto *entry = model.find(target->id);
        if (!index.isValid() || !entry)
            return false;
        // A persistent index follows its row through ordinary removals, but a reset makes it
        // invalid. The key is kept beside it so that the row can be found again then.
        rows.push_back({ QPersistentModelIndex(index), ModelSource::keyOf(index),
                         model.store().appointment(*entry) });
    }
    // The last row first, so that a removal leaves the rows before it where they are.
    std::sort(rows.begin(), rows.end(),
              [](const Row &a, const Row &b) { return a.index.row() > b.index.row(); });
    // The model that removes occurrences by scope: the one shown, or a proxy's source.
    auto occurrenceRow = [itemModel](QModelIndex index) -> std::pair<QAbstractItemModel *, int> {
        for (QAbstractItemModel *at = itemModel; at && index.isValid();) {
            // The method is looked up by its signature at run time, so a model needs no common
            // base class to offer it, but the spelling and the types have to match exactly. At
            // each proxy on the way the index is mapped to the source, as the row number may
            // differ there.
            if (at->metaObject()->indexOfMethod("removeOccurrence(int,Zentrav::EditScope)") >= 0)
                return { at, index.row() };
            const auto *proxy = qobject_cast<const QAbstractProxyModel *>(at);
            if (!proxy)
                break;
            index = proxy->mapToSource(index);
            at = proxy->sourceModel();
        }
        return { nullptr, -1 };
    };
    QList<Appointment> removed;
    bool all = true;
    for (const Row &row : rows) {
        // A model that answers a removal by a reset has the others' rows elsewhere now.
        const QModelIndex index
                = row.index.isValid() ? QModelIndex(row.index) : source->find(row.key);
        if (!index.isValid()) {
            all = false;
            continue;
        }
        bool done = false;
        // Only a wider scope on a row that names a series goes through the model's own method.
        // With this occurrence alone, or no such method in the chain, the one row is removed in
        // the ordinary way.
        const auto [occurrences, sourceRow]
                = scope != EditScope::ThisOccurrence && !index.data(SeriesRole).toString().isEmpty()
                ? occurrenceRow(index)
                : std::pair<QAbstractItemModel *, int>(nullptr, -1);
        if (occurrences) {
            // If the call cannot be made, the result stays false and the row counts as not
            // removed.
            QMetaObject::invokeMethod(occurrences, "removeOccurrence", Qt::DirectConnection,
                                      Q_RETURN_ARG(bool, done), Q_ARG(int, sourceRow),
                                      Q_ARG(Zentrav::EditScope, scope));
        } else {
            done = itemModel->removeRows(index.row(), 1);
        }
        if (done)
            removed.append(row.value);
        all = all && done;
    }
    if (!removed.isEmpty())
        Q_EMIT q->appointmentsRemoved(removed);
    return all && !removed.isEmpty();
}

// Control with Y is named besides the platform's Redo keys, which do not include it everywhere.
// Backspace counts only without modifiers.
bool CalendarPrivate::isEditKey(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)
            || event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
            || event->matches(QKeySequence::Delete)
            || event->keyCombination() == QKeyCombination(Qt::Key_Backspace)
            || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)
            || event->matches(QKeySequence::Paste);
}

// Runs the command of an edit key. The last branch takes what the tests before it leave, so a key
// added to isEditKey() needs a branch of its own here, or it would redo.
bool CalendarPrivate::editKey(QKeyEvent *event)
{
    if (!isEditKey(event))
        return false;
    // While a drag goes on, its own keys (Escape) are the ones that count.
    if (edit.drag().state() != DragController::State::Idle)
        return true;
    if (event->matches(QKeySequence::Undo))
        q->undo();
    else if (event->matches(QKeySequence::Copy))
        q->copy();
    else if (event->matches(QKeySequence::Cut))
        q->cut();
    else if (event->matches(QKeySequence::Paste))
        q->paste();
    else if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace)
        q->removeSelected();
    else
        q->redo();
    return true;
}

bool CalendarPrivate::isOccurrence(AppointmentId id) const
{
    if (!source->model())
        return false;
    const QModelIndex index = source->indexOf(id);
    return index.isValid() && !index.data(SeriesRole).toString().isEmpty();
}

// A viewport position for the question about a series. For a block at left 100, 200 wide, with its
// top at 300 and lines of 16, it is (150, 332); a lower block gives its bottom edge instead. An
// appointment out of view gives the middle of the viewport.
QPoint CalendarPrivate::blockAnchor(AppointmentId id) const
{
    const QRect block = dayAppointmentRect(dayIndexOf(id));
    if (block.isEmpty())
        return q->viewport()->rect().center();
    // Below the block's top line, where its subject is drawn, so the menu does not hide it.
    const QRect inViewport = block.translated(-q->viewport()->pos());
    return QPoint(inViewport.left() + inViewport.width() / 4,
                  std::min(inViewport.bottom(), inViewport.top() + lineHeight() * 2));
}

// Decides which occurrences an edit is for. No value means that the edit must not happen:
// cancelled, gone, or changed while the question was open. An appointment outside a series is
// answered without asking.
std::optional<EditScope> CalendarPrivate::askScope(AppointmentId id, QPoint viewportPos,
                                                   bool removal)
{
    const auto *entry = model.find(id);
    if (!entry)
        return std::nullopt;
    if (!isOccurrence(id))
        return EditScope::ThisOccurrence;
    std::optional<EditScope> answer;
    switch (scopeQuestion) {
    case Calendar::ScopeQuestion::AlwaysThisOccurrence:
        return EditScope::ThisOccurrence;
    case Calendar::ScopeQuestion::AlwaysThisAndFollowing:
        return EditScope::ThisAndFollowing;
    case Calendar::ScopeQuestion::AlwaysAllOccurrences:
        return EditScope::AllOccurrences;
    case Calendar::ScopeQuestion::AskHost:
    case Calendar::ScopeQuestion::AskUser:
        break;
    }
    // Kept as plain numbers, because the entry pointer may not outlive what runs while the
    // question is open.
    const qint64 start = entry->startMSecs();
    const qint64 end = entry->endMSecs();
    if (scopeQuestion == Calendar::ScopeQuestion::AskHost) {
        // A host that changes an occurrence while it is asked gets no second question.
        if (scopeRequestOpen)
            return std::nullopt;
        const Appointment appointment = model.store().appointment(*entry);
        // A leftover answer is cleared before the request opens, and the request is closed before
        // the answer is read, so only a call made during the signal counts.
        hostScope.reset();
        scopeRequestOpen = true;
        Q_EMIT q->scopeRequested(appointment, removal);
        scopeRequestOpen = false;
        answer = std::exchange(hostScope, std::nullopt);
    } else {
        // The menu waits for the user with events running, in which the calendar itself may be
        // deleted. The menu is its child and would go with it; the guarded pointer is then null,
        // and deleting null does nothing. No member may be touched before the test below.
        const QPointer<Calendar> calendar(q);
        const QPointer<ScopeMenu> menu(new ScopeMenu(removal, q));
        answer = menu->ask(q->viewport()->mapToGlobal(viewportPos));
        delete menu.data();
        if (!calendar)
            return std::nullopt;
    }
    // What was asked about may have gone or changed while the question was open: the answer
    // was for what it was then.
    entry = model.find(id);
    if (!answer || !entry || entry->startMSecs() != start || entry->endMSecs() != end || !editable)
        return std::nullopt;
    return answer;
}

void CalendarPrivate::setSlotCursor(int slot)
{
    keyboard.set(slot);
}

QRect CalendarPrivate::slotRect(int slot) const
{
    // A slot is a stretch of one snap step, so the rectangle and slotAt() have to be given the
    // same step.
    return view().slotRect(slot, slotStep());
}

int CalendarPrivate::slotAt(QPoint viewportPos) const
{
    return view().slotAt(viewportPos, slotStep());
}

void CalendarPrivate::raiseChanged(const Appointment &appointment)
{
    // A copy, so that the listener's appointment survives a change made while it runs.
    const Appointment lent = appointment;
    Q_EMIT q->appointmentChanged(lent);
    Q_EMIT q->OnAppointmentChanged(lent);
}

void Calendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    // A press makes its column the one the keys and the selection are about; over several
    // columns, one beside them (on the gutter) is on nothing.
    if (!d->activateColumnAt(event->position().toPoint()) && !d->grid.isSingle())
        return;
    d->edit.press(event->position().toPoint(), event->modifiers());
}

void Calendar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // With a press or drag under way the move belongs to it, and the cursor and the base class are
    // left out.
    if (d->edit.drag().state() != DragController::State::Idle) {
        // The button went up where the calendar did not see it: nothing is dropped.
        if (!event->buttons().testFlag(Qt::LeftButton)) {
            d->cancelDrag();
            return QAbstractScrollArea::mouseMoveEvent(event);
        }
        d->edit.dragTo(pos, event->modifiers());
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        // Beside the columns nothing is under the pointer: the cursor promises nothing.
        if (!d->grid.isSingle() && d->columnAt(pos) < 0)
            d->edit.clearCursor();
        else
            d->atColumnOf(pos, [&] { d->edit.updateCursor(pos); });
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void Calendar::keyPressEvent(QKeyEvent *event)
{
    // A key is offered to the parts in turn: editing by hand (a drag under way, Control with Up
    // or Down), the columns (over several), the keyboard cursor and its range, the selection,
    // then scrolling. The calendar's own keys stop here even when none of them had anything to
    // do; the rest, Escape unused among them, go on to the window (a dialog closes on Escape).
    // Zooming comes first: its keys hold Control, which the others read as editing.
    if (event->matches(QKeySequence::ZoomIn) || event->matches(QKeySequence::ZoomOut)) {
        d->zoom(event->matches(QKeySequence::ZoomIn) ? 1 : -1, d->zoomAnchor());
        event->accept();
        return;
    }
    // The first handler that returns true ends the row, so the order matters: selectionKey() uses
    // up Left and Right in any case, and the handlers that extend the selection or change column
    // have to see them before it.
    if (d->editKey(event) || d->edit.key(event) || d->extendKey(event) || d->columnKey(event)
        || d->keyboard.key(event) || d->selectionKey(event) || d->scrollKey(event)
        || CalendarPrivate::isOwnKey(event->key())) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool CalendarPrivate::isOwnKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

// Selects within the active column. With nothing selected, Right begins at the first appointment
// and Left at the last; at the ends the selection stays. Escape without a selection returns false,
// which lets the window have it.
bool CalendarPrivate::selectionKey(QKeyEvent *event)
{
    const qsizetype count = model.count(activeColumn);
    const qsizetype current = selectedIndex();
    auto select = [this](qsizetype index) {
        setSelectedIndex(index);
        ensureVisible(index);
    };
    switch (event->key()) {
    case Qt::Key_Left:
        if (count > 0)
            select(current < 0 ? count - 1 : std::max<qsizetype>(0, current - 1));
        return true;
    case Qt::Key_Right:
        if (count > 0)
            select(current < 0 ? 0 : std::min(count - 1, current + 1));
        return true;
    case Qt::Key_Space:
        if (current >= 0)
            raiseClick(selected);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current < 0)
            return false;
        // When the selected appointment is one of those behind a marker, opening the list is what
        // the key does; only otherwise does it count as a double click.
        if (!popups.openSelected())
            raiseDoubleClick(selected);
        return true;
    case Qt::Key_Escape:
        if (selected == 0)
            return false;
        q->setSelectedAppointment(0);
        keyboard.show();
        return true;
    default:
        return false;
    }
}

// The steps are those that updateScrollRange() gives the bar: half an hour's height for an arrow
// and the viewport's height for a page.
bool CalendarPrivate::scrollKey(QKeyEvent *event)
{
    QScrollBar *bar = q->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    default:
        return false;
    }
}

void Calendar::keyReleaseEvent(QKeyEvent *event)
{
    // Shift and Control change what a drag does, so letting go of one has to update the preview
    // though the pointer is still. The drag is run again at its last position with the modifiers
    // that are left.
    if ((event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control)
        && d->edit.drag().isDragging())
        d->edit.dragTo(d->edit.drag().lastPos(), event->modifiers());
    QAbstractScrollArea::keyReleaseEvent(event);
}

void Calendar::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    d->band->viewport()->update();
    d->notifyAccessibleSelection();
    if (d->selected == 0) {
        d->keyboard.ensure();
        // After the focus event of the calendar itself, which follows this one: a screen
        // reader then reads the slot last.
        // A key that moved the cursor meanwhile told of the slot it went to.
        QMetaObject::invokeMethod(
                this,
                [this, slot = d->keyboard.index()] {
                    if (d->selected == 0 && d->keyboard.index() == slot)
                        CalendarAccessibility::slotFocused(this, slot);
                },
                Qt::QueuedConnection);
    }
}

void Calendar::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    d->nowLine.setOnScreen(true);
}

void Calendar::hideEvent(QHideEvent *event)
{
    d->cancelDrag();
    QAbstractScrollArea::hideEvent(event);
    // Also when the window is minimised, which leaves the calendar "visible": no timer runs
    // for a line nobody sees.
    d->nowLine.setOnScreen(false);
}

void Calendar::focusOutEvent(QFocusEvent *event)
{
    // Another window or a popup took the input: the drag it interrupted is not dropped.
    if (event->reason() != Qt::PopupFocusReason)
        d->cancelDrag();
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    d->band->viewport()->update();
}

bool Calendar::viewportEvent(QEvent *event)
{
    // Drag and drop from outside is offered the event first. A tooltip event is answered here in
    // any case, with the column under the pointer active while the text is made.
    if (d->dragEvent(event))
        return true;
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        d->atColumnOf(help->pos(), [&] { d->showToolTip(help); });
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// The first that applies is shown: the block under the pointer, the count behind a marker, the
// time in another zone's gutter. With none of them an open tooltip is hidden and the event is
// ignored.
void CalendarPrivate::showToolTip(QHelpEvent *help)
{
    const AppointmentId id = timedIdAt(help->pos());
    const qsizetype marker = id == 0 ? markerAt(help->pos()) : -1;
    if (marker >= 0) {
        QToolTip::showText(
                help->globalPos(),
                Calendar::tr("%n more appointments", nullptr, int(overflow().marker(marker).count)),
                q->viewport());
    } else if (const QString zone = id == 0 ? zoneToolTip(help->pos()) : QString();
               !zone.isEmpty()) {
        QToolTip::showText(help->globalPos(), zone, q->viewport());
    } else if (id == 0) {
        QToolTip::hideText();
        help->ignore();
    } else {
        QToolTip::showText(help->globalPos(), toolTipText(id), q->viewport());
    }
}

void Calendar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    d->edit.drop(pos, event->modifiers());
    d->bands.release(pos);
    // After a drag the click was cancelled already, so this tells nothing.
    d->clicks->release(d->timedIdAt(pos));
    d->popups.release(pos);
}

void Calendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // The second press of a double click never begins a drag.
    d->cancelDrag();
    // Over several columns, the gutter (columns scrolled under it among them) is on nothing, as
    // for a single press.
    if (!d->activateColumnAt(event->position().toPoint()) && !d->grid.isSingle())
        return;
    d->clicks->doublePress(d->timedIdAt(event->position().toPoint()));
}

void CalendarPrivate::raiseClick(AppointmentId id)
{
    // A copy, so that the listener's appointment survives a removal made while it runs.
    if (const auto *found = model.find(id)) {
        const Appointment appointment = model.store().appointment(*found);
        Q_EMIT q->clicked(appointment);
        Q_EMIT q->OnAppointmentClick(appointment);
    }
}

void CalendarPrivate::raiseDoubleClick(AppointmentId id)
{
    if (const auto *found = model.find(id)) {
        const Appointment appointment = model.store().appointment(*found);
        Q_EMIT q->activated(appointment);
        Q_EMIT q->OnAppointmentDblClick(appointment);
    }
}

// Repaints one appointment in the active column. When the layout is out of date its rectangle is
// not known, and working it out just for this would cost a layout, so the whole viewport is
// repainted.
void CalendarPrivate::updateAppointment(AppointmentId id)
{
    const qsizetype index = model.dayIndexOf(id, activeColumn);
    if (index < 0)
        return;
    if (index < model.fullDayCount(activeColumn)) {
        band->viewport()->update();
        return;
    }
    if (model.layoutState(activeColumn) != DayModel::LayoutState::Current) {
        q->viewport()->update();
        return;
    }
    q->viewport()->update(view().blockRect(index).intersected(q->viewport()->rect()));
}

// Gathers a burst of additions for flushAdded(). The list and the flag together say where the
// burst is: no flush queued means this is the first, ids in the list mean they are being gathered,
// and an empty list with a flush queued means that the whole viewport is to be repainted already.
void CalendarPrivate::updateAdded(AppointmentId id, bool layoutWasCurrent)
{
    // Past a few dozen, the rectangles would cost more than they save: the whole day is
    // repainted, and the rest of the burst asks for nothing more.
    constexpr size_t individually = 64;
    if (addedUnpainted.empty() && !addedFlushQueued) {
        addedFlushQueued = true;
        QMetaObject::invokeMethod(
                q, [this] { flushAdded(); }, Qt::QueuedConnection);
        // Without a current layout there is no telling what the addition moved, so the burst is
        // settled with one full repaint and its later additions return at once.
        if (!layoutWasCurrent) {
            q->viewport()->update();
            return;
        }
    } else if (addedUnpainted.empty()) {
        return; // the whole day is repainted already
    }
    // The 64 first additions are listed; the 65th empties the list and asks for the whole
    // viewport.
    if (addedUnpainted.size() < individually) {
        addedUnpainted.push_back(id);
        return;
    }
    addedUnpainted = {};
    q->viewport()->update();
}

// Repaints the clusters that the new appointments went into, and not just their own blocks,
// because those that overlap share the width and may have become narrower. An empty list means the
// full repaint was asked for already.
void CalendarPrivate::flushAdded()
{
    addedFlushQueued = false;
    std::vector<AppointmentId> ids;
    ids.swap(addedUnpainted);
    if (ids.empty())
        return;
    if (model.layoutState(activeColumn) == DayModel::LayoutState::Stale) {
        q->viewport()->update();
        return;
    }
    const DayLayout &layout = model.layout(activeColumn);
    const DayGeometry geometry = dayGeometry();
    QRegion region;
    for (AppointmentId id : ids) {
        const qsizetype cluster = model.clusterOf(id, activeColumn);
        if (cluster >= 0)
            region += geometry.clusterRect(layout.cluster(cluster));
    }
    q->viewport()->update(region.intersected(q->viewport()->rect()));
}

void CalendarPrivate::notifyAccessibleAdded(AppointmentId id)
{
    // The index needs the layout, so additions are told from the event loop, once per burst:
    // a thousand additions cost one layout, also while an assistive technology listens.
    if (!CalendarAccessibility::anyoneListens())
        return;
    accessibleAdded.push_back(id);
    // Only the first of a burst queues the flush; the ones after it find the list filled and are
    // told along with it.
    if (accessibleAdded.size() == 1)
        QMetaObject::invokeMethod(
                q, [this] { flushAccessibleAdded(); }, Qt::QueuedConnection);
}

void CalendarPrivate::flushAccessibleAdded()
{
    std::vector<AppointmentId> added;
    added.swap(accessibleAdded);
    // Past a few dozen, one "children changed" says it better than an event per child.
    constexpr size_t individually = 64;
    if (added.size() > individually) {
        CalendarAccessibility::childrenChanged(q);
        return;
    }
    // The index is passed as a function, so it is worked out only if it is needed.
    for (AppointmentId id : added)
        CalendarAccessibility::childAdded(
                q, [this, id] { return model.dayIndexOf(id, activeColumn); });
}

// Tells the band and the assistive technologies of the selection. Without a set from before, as
// when the calendar gets the focus, it reports the present state and not what changed. The band is
// told whether or not anyone listens, since it draws from it.
void CalendarPrivate::notifyAccessibleSelection(const QSet<AppointmentId> *before,
                                                AppointmentId previous)
{
    band->setSelection(selected, selection);
    // One selected, current, or none after none: told as the selection of one always was.
    const bool single = (selection.size() == 1 && selection.contains(selected))
            || (selection.isEmpty() && selected == 0 && (!before || before->size() <= 1));
    if (single) {
        CalendarAccessibility::selectionChanged(q, selectedIndex());
        return;
    }
    if (!CalendarAccessibility::anyoneListens())
        return;
    // One event for each appointment that came or went. Those no longer shown have no position to
    // name and are passed over.
    if (before) {
        auto tell = [this](AppointmentId id, bool added) {
            const auto [column, index] = positionOf(id);
            if (column >= 0)
                CalendarAccessibility::selectionEdited(q, column, index, added);
        };
        for (AppointmentId id : *before) {
            if (!selection.contains(id))
                tell(id, false);
        }
        for (AppointmentId id : std::as_const(selection)) {
            if (!before->contains(id))
                tell(id, true);
        }
    }
    if (!before || previous != selected)
        CalendarAccessibility::currentFocused(q, selectedIndex());
}

QList<QTimeZone> Calendar::timeZones() const
{
    return d->zoneGutters.zones();
}

void Calendar::setTimeZones(const QList<QTimeZone> &zones)
{
    // An unchanged list returns here and raises no signal.
    if (!d->zoneGutters.setZones(zones))
        return;
    d->updateGutters();
    updateGeometry();
    d->updateBand();
    viewport()->update();
    d->band->viewport()->update();
    CalendarAccessibility::childrenMoved(this);
    Q_EMIT timeZonesChanged(d->zoneGutters.zones());
}

// Works out the width of the gutter and the headings over it. The zones' columns come first and
// the main one after them: zones 90 wide and a main gutter of 60 make 150, with the main heading
// at 90. Without zones there are no headings.
void CalendarPrivate::updateGutters()
{
    std::vector<AllDayBand::GutterHeading> headings;
    if (zoneGutters.isEmpty()) {
        gutterWidth = mainLabelsWidth + GutterPadding;
    } else {
        // The main gutter is read as local time, as the appointments are shown.
        const QDate date = model.date();
        const QTimeZone local = QTimeZone::systemTimeZone();
        const bool redrawn
                = zoneGutters.update(date, local, clock, q->font(), q->locale(), GutterPadding);
        const QString localName = zoneHeading(date, local, q->locale());
        // The main gutter must fit its heading as well as its hour labels, whichever is wider.
        const int mainWidth
                = std::max(mainLabelsWidth, q->fontMetrics().horizontalAdvance(localName))
                + GutterPadding;
        gutterWidth = zoneGutters.width() + mainWidth;
        for (const ZoneGutters::Column &column : zoneGutters.columns())
            headings.push_back({ column.left, column.width, column.heading });
        headings.push_back({ zoneGutters.width(), mainWidth, localName });
        if (redrawn)
            ++hourLabelsGeneration;
    }
    band->setGutterWidth(gutterWidth);
    band->setGutterHeadings(headings);
}

// Describes the hour under the pointer in another zone's gutter, with a line for each change of
// the clocks that touches it. Empty when there are no zones or the pointer is beside them.
QString CalendarPrivate::zoneToolTip(QPoint viewportPos) const
{
    if (zoneGutters.isEmpty())
        return QString();
    const DayGeometry geometry = dayGeometry();
    const int logicalX = geometry.visualX(viewportPos.x());
    const qsizetype index = zoneGutters.columnAt(logicalX);
    if (index < 0 || viewportPos.y() < 0 || viewportPos.y() >= q->viewport()->height())
        return QString();
    const ZoneGutters::Column &column = zoneGutters.columns()[size_t(index)];
    // Whole hours only: a pointer at 9:40 reads the entry for 9:00, as each zone's column holds
    // one time for an hour's label.
    const int hour = geometry.scale().timeAt(viewportPos.y()) / TimeScale::MSecsPerHour;
    const ZoneTime &time = column.times[size_t(hour)];
    const QDateTime there = QDateTime::fromMSecsSinceEpoch(time.instant, column.zone);
    // Zone ids write an underscore for a space, as in America/New_York.
    const QString place
            = QString::fromUtf8(column.zone.id()).replace(QLatin1Char('_'), QLatin1Char(' '));
    QStringList lines;
    lines << Calendar::tr("%1, %2 %3 (%4)")
                     .arg(q->locale().toString(there.date(), QLocale::ShortFormat),
                          clock.time(there.time()), column.zone.abbreviation(there), place);
    if (time.marks & ZoneTime::ClocksForward)
        lines << Calendar::tr("The clocks there go forward just before this time.");
    if (time.marks & ZoneTime::ClocksBack)
        lines << Calendar::tr("The clocks there go back just before this time: the time before "
                              "comes twice.");
    if (time.marks & ZoneTime::MainMissing)
        lines << Calendar::tr("%1 is skipped here on this day: the clocks go forward.")
                         .arg(clock.hourLabel(hour));
    if (time.marks & ZoneTime::MainRepeated)
        lines << Calendar::tr("%1 comes twice here on this day: the time beside it is of the "
                              "first.")
                         .arg(clock.hourLabel(hour));
    return lines.join(QLatin1Char('\n'));
}

QSize Calendar::sizeHint() const
{
    return QSize(d->gutterWidth + CalendarPrivate::PreferredDayWidth,
                 CalendarPrivate::PreferredHours * d->hourHeight + 2 * frameWidth());
}

QSize Calendar::minimumSizeHint() const
{
    // Room for a few readable columns side by side, with the scroll bar that a short view has.
    const int viewport = DayGeometry::viewportWidthFor(CalendarPrivate::MinimumColumns,
                                                       d->gutterWidth, d->minimumBlockWidth);
    return QSize(viewport + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
                 CalendarPrivate::MinimumHours * d->hourHeight);
}

namespace {

// The slot lengths and snap steps offered: each divides the hour, so every hour starts a slot.
bool isSlotMinutes(int minutes)
{
    switch (minutes) {
    case 5:
    case 10:
    case 15:
    case 20:
    case 30:
    case 60:
        return true;
    default:
        return false;
    }
}

// A range's end as a time of day: midnight for the end of the day.
QTime endTime(qint32 msecs)
{
    return QTime::fromMSecsSinceStartOfDay(msecs % TimeScale::DayLength);
}

} // namespace

int Calendar::hoursShownStart() const
{
    return d->axis.shownStart() / TimeScale::MSecsPerHour;
}

int Calendar::hoursShownEnd() const
{
    return d->axis.shownEnd() / TimeScale::MSecsPerHour;
}

// False refuses hours that are out of bounds or leave nothing to show; hours that are already set
// give true without a signal. The end may be 24, the end of the day.
bool Calendar::setHoursShown(int startHour, int endHour)
{
    if (startHour < 0 || endHour > 24 || startHour >= endHour)
        return false;
    if (startHour == hoursShownStart() && endHour == hoursShownEnd())
        return true;
    d->axis.setShown(startHour * TimeScale::MSecsPerHour, endHour * TimeScale::MSecsPerHour);
    d->axisChanged();
    Q_EMIT hoursShownChanged(startHour, endHour);
    return true;
}

// The other end stays, and the pair has to be valid at each step. To go from 8 to 12 to 14 to 18,
// the end has to be set first, as a start of 14 is refused while the end is 12.
bool Calendar::setHoursShownStart(int hour)
{
    return setHoursShown(hour, hoursShownEnd());
}

bool Calendar::setHoursShownEnd(int hour)
{
    return setHoursShown(hoursShownStart(), hour);
}

QList<std::pair<QTime, QTime>> Calendar::collapsedRanges() const
{
    QList<std::pair<QTime, QTime>> result;
    for (const TimeAxis::Range &range : d->axis.collapsed())
        result.append({ QTime::fromMSecsSinceStartOfDay(range.start), endTime(range.end) });
    return result;
}

bool Calendar::collapseRange(QTime start, QTime end)
{
    if (!start.isValid() || !end.isValid())
        return false;
    const qint32 from = start.msecsSinceStartOfDay();
    // An end of 0:00 means the end of the day, since a QTime has no 24:00: 20:00 to 0:00 collapses
    // the last four hours.
    const qint32 to = end == QTime(0, 0) ? TimeScale::DayLength : end.msecsSinceStartOfDay();
    if (!d->axis.collapse(from, to))
        return false;
    d->axisChanged();
    Q_EMIT collapsedRangesChanged();
    return true;
}

bool Calendar::expandRange(QTime time)
{
    return time.isValid() && d->expandRange(time.msecsSinceStartOfDay(), false);
}

void Calendar::expandAllRanges()
{
    if (d->axis.collapsed().empty())
        return;
    d->axis.clearCollapsed();
    d->axisChanged();
    Q_EMIT collapsedRangesChanged();
}

// Opens the collapsed range that holds a time. A range's end is not part of it: of 0:00 to 7:00,
// 6:59 opens it and 7:00 does not. Only an opening by the user raises rangeExpanded() as well.
bool CalendarPrivate::expandRange(qint32 msecs, bool byUser)
{
    const auto &ranges = axis.collapsed();
    const auto it = std::find_if(ranges.begin(), ranges.end(), [msecs](const TimeAxis::Range &r) {
        return r.start <= msecs && msecs < r.end;
    });
    if (it == ranges.end())
        return false;
    // Copied, because expand() changes the list that the iterator points into, and the signal
    // below still needs the times.
    const TimeAxis::Range opened = *it;
    axis.expand(msecs);
    axisChanged();
    Q_EMIT q->collapsedRangesChanged();
    if (byUser)
        Q_EMIT q->rangeExpanded(QTime::fromMSecsSinceStartOfDay(opened.start), endTime(opened.end));
    return true;
}

// Follows any change of the hours shown or collapsed. The keyboard cursor is given the axis again,
// and the scroll range is set before the drag is worked out, since the same time now lies at
// another height.
void CalendarPrivate::axisChanged()
{
    bands.cancel();
    keyboard.setStep(slotStep(), &axis);
    updateScrollRange();
    edit.rescale();
    q->viewport()->update();
    nowLine.update();
    CalendarAccessibility::childrenMoved(q);
}

// Space or Return on a slot. With steps of 15 minutes slot 38 begins at 570 minutes, 9:30, and
// raises 9:30 to 9:45. In a collapsed range it opens the range instead.
void CalendarPrivate::raiseSlot(int slot)
{
    const qint32 start = slot * slotStep();
    if (axis.bandOf(start) >= 0)
        expandRange(start, true);
    else
        raiseRange(start, start + slotStep());
}

int Calendar::slotLength() const
{
    return d->slotLength;
}

bool Calendar::setSlotLength(int minutes)
{
    if (!isSlotMinutes(minutes))
        return false;
    // Only the viewport is repainted: the keyboard cursor and drags go by the snap step, which is
    // kept apart from this length.
    if (minutes != d->slotLength) {
        d->slotLength = minutes;
        viewport()->update();
        Q_EMIT slotLengthChanged(minutes);
    }
    return true;
}

int Calendar::snapStep() const
{
    return d->slotStep() / 60'000;
}

bool Calendar::setSnapStep(int minutes)
{
    if (!isSlotMinutes(minutes))
        return false;
    if (minutes == snapStep())
        return true;
    const qint32 step = minutes * 60'000;
    // The cursor's slot is redrawn where it goes; a drag under way lands on the new step.
    d->keyboard.update();
    d->keyboard.setStep(step, &d->axis);
    d->keyboard.update();
    d->edit.setSnapStep(step);
    d->edit.rescale();
    CalendarAccessibility::childrenChanged(this);
    Q_EMIT snapStepChanged(minutes);
    return true;
}

void Calendar::zoomIn()
{
    d->zoom(1, d->zoomAnchor());
}

void Calendar::zoomOut()
{
    d->zoom(-1, d->zoomAnchor());
}

// Steps multiply the height, so zooming feels the same at any size, and negative ones divide it.
// At the limits setHourHeight() clamps the result and nothing happens.
void CalendarPrivate::zoom(double steps, int anchorY)
{
    if (steps == 0)
        return;
    int pixels = int(std::lround(hourHeight * std::pow(ZoomFactor, steps)));
    // At small heights a factor rounds back to where it was: a step is at least a pixel.
    if (pixels == hourHeight)
        pixels += steps > 0 ? 1 : -1;
    setHourHeight(pixels, anchorY);
}

// The point that stays in place when the keys zoom: the middle of the slot cursor if it is shown
// and in view, otherwise the middle of the viewport. The clamp keeps the point inside when the
// slot is only partly visible.
int CalendarPrivate::zoomAnchor() const
{
    const QRect viewportRect = q->viewport()->rect();
    if (keyboard.isShown()) {
        const QRect slot = slotRect(keyboard.index());
        if (slot.intersects(viewportRect))
            return std::clamp(slot.center().y(), 0, viewportRect.height() - 1);
    }
    return viewportRect.height() / 2;
}

void Calendar::wheelEvent(QWheelEvent *event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        // Forgets what a fine wheel had gathered, so that the next zoom begins from nothing.
        d->wheelZoom = 0;
        return QAbstractScrollArea::wheelEvent(event);
    }
    // A notch is 120; finer wheels add up to one.
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    // With moves of 50 the sum is 50, 100, 150: the third gives one step and leaves 30 for the
    // next. The division rounds towards zero, so -150 gives one step back and leaves -30.
    d->wheelZoom += event->angleDelta().y();
    const int steps = d->wheelZoom / notch;
    d->wheelZoom -= steps * notch;
    if (steps != 0)
        d->zoom(steps, int(event->position().y())); // the viewport's, as for the mouse
    event->accept();
}

} // namespace Zentrav
