// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/calendar.h>

#include "appointmentpainter.h"
#include "clockformat.h"
#include "collapsedbands.h"
#include "columngrid.h"
#include "daycanvas.h"
#include "daygeometry.h"
#include "daymodel.h"
#include "daypainter.h"
#include "dayview.h"
#include "dragcontroller.h"
#include "edithistory.h"
#include "editinput.h"
#include "elidedtextcache.h"
#include "keyboardcursor.h"
#include "nowline.h"
#include "overflowpopups.h"
#include "slotcursor.h"
#include "timeaxis.h"
#include "toptime.h"
#include "workday.h"
#include "workweek.h"
#include "zonegutters.h"

#include <QDateTime>
#include <QRgb>
#include <QSet>
#include <QStaticText>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class QDropEvent;
class QHelpEvent;
class QKeyEvent;
class QMimeData;

namespace Zentrav {

class AllDayBand;
class ClickTracker;
class ColumnHeader;
class ModelSource;

// The inside of Calendar. Beside the state, it offers the shown day by day index (the order in
// which the view lists it), which the accessibility interface and the project's own tests use;
// the public API names appointments by identifier only.
class CalendarPrivate
{
public:
    // The gutter holds the widest hour label with room before it, and the gap after it that
    // the labels are drawn short of the day area by.
    static constexpr int GutterLeadingRoom = 8;
    static constexpr int GutterPadding = GutterLeadingRoom + DayPainter::LabelGap;
    // The texts a tooltip keeps at most: lines, characters, and average characters a line.
    static constexpr qsizetype ToolTipLines = 12;
    static constexpr qsizetype ToolTipCharacters = 500;
    static constexpr int ToolTipLineWidth = 60;
    // What the size hints make room for beside the gutter, and the hours they show.
    static constexpr int PreferredDayWidth = 320;
    // Columns of readable blocks that the calendar's minimum size has room for.
    static constexpr int MinimumColumns = 3;
    static constexpr int PreferredHours = 9;
    static constexpr int MinimumHours = 2;
    // Tints of the highlight colour: a selected range, and the slot under the slot cursor.
    static constexpr float RangeTint = 0.3f;
    static constexpr float SlotCursorTint = 0.15f;
    // A dragged block stays this faint where it was, under its preview.
    static constexpr qreal DraggedOpacity = 0.35;
    // The linear milliseconds a calendar holds: its last day has no midnight after it.
    static constexpr qint64 FirstMSecs = DateTime::FirstDay * DateTime::MSecsPerDay;
    static constexpr qint64 LastMSecs = (DateTime::LastDay + 1) * DateTime::MSecsPerDay - 1;
    // A red that stands out from the selection's highlight.
    static constexpr QRgb NowLineColor = 0xffd93025;

    explicit CalendarPrivate(Calendar *calendar);

    static CalendarPrivate *get(Calendar *calendar) { return calendar->d.get(); }
    static const CalendarPrivate *get(const Calendar *calendar) { return calendar->d.get(); }

    // The shown day by day index: full-day ones first, then the timed ones by start.
    qsizetype dayAppointmentCount() const { return model.count(activeColumn); }
    AppointmentId dayAppointmentId(qsizetype index) const
    {
        return model.idAt(index, activeColumn);
    }
    qsizetype dayIndexOf(AppointmentId id) const { return model.dayIndexOf(id, activeColumn); }
    Appointment dayAppointment(qsizetype index) const;
    // Its rectangle in the calendar's coordinates (empty when it is not in view).
    QRect dayAppointmentRect(qsizetype index) const;
    // The day index under a point of the calendar, or -1.
    qsizetype dayAppointmentAt(QPoint pos) const;
    // Its time range on the current clock (or "All day") and its note, one per line.
    QString dayAppointmentDescription(qsizetype index) const;
    qsizetype selectedIndex() const { return model.dayIndexOf(selected, activeColumn); }
    void setSelectedIndex(qsizetype index)
    {
        q->setSelectedAppointment(model.idAt(index, activeColumn));
    }
    void ensureVisible(qsizetype index);

    // Several selected at once. `selection` holds every selected appointment; `selected` is the
    // current one, the one the keys are about: one of the selection, or, after Control took it
    // out, one that is current without being selected. Nothing is selected and nothing current
    // together, never one without the other.
    bool isSelected(AppointmentId id) const { return selection.contains(id); }
    // The one way the selection changes: those shown of `ids`, with `current` current (0: the
    // first of them in the view's order). Repaints what changed, tells assistive technologies,
    // and emits selectionChanged when the set or the current one differ. `anchor` is kept unless
    // `moveAnchor`, when it becomes the current one.
    void select(QSet<AppointmentId> ids, AppointmentId current, bool moveAnchor = true);
    // Drops what is no longer shown, after a change of the day model or of the columns.
    void pruneSelection();
    // Where an appointment stands in the view's order: its column (the active one when it shows
    // it), then its day index there; {-1, -1} when it is not shown.
    std::pair<qsizetype, qsizetype> positionOf(AppointmentId id) const;
    QList<AppointmentId> selectionInOrder() const;
    // Every appointment from one position to another in the view's order, both included.
    QSet<AppointmentId> span(std::pair<qsizetype, qsizetype> from,
                             std::pair<qsizetype, qsizetype> to) const;
    // A press with Control (adds or takes out) or Shift (from the anchor) on an appointment,
    // which becomes the current one.
    void modifiedSelect(AppointmentId id, Qt::KeyboardModifiers modifiers);
    // Shift with Left or Right extends the selection from the anchor in the view's order;
    // Control with Space adds or takes out the current one. True when taken.
    bool extendKey(QKeyEvent *event);
    // Repaints an appointment in every column that shows it.
    void updateEverywhere(AppointmentId id);

    // Moving several at once. Each gets its own new times; with `resource`, each goes to it.
    struct AppointmentMove
    {
        AppointmentId id = 0;
        DateTime start;
        DateTime end;
    };
    // Applies them all as one command of the undo history, or, when one would leave the
    // calendar's dates, none (false). Each goes the way one does (the direct store, or the item
    // model, which may refuse a row: it then stays as it is and the others move). True when any
    // was to change.
    bool moveAppointments(const std::vector<AppointmentMove> &moves,
                          const std::optional<QString> &resource,
                          EditScope scope = EditScope::ThisOccurrence);
    // What moving `lead` to [newStart, newEnd) of `to`'s day does to the selection: each draggable
    // selected one moves by the same time, and to the lead's new resource. Empty when one would
    // leave the calendar's dates.
    std::vector<AppointmentMove> groupMoves(AppointmentId lead, qint32 newStart, qint32 newEnd,
                                            qsizetype to, std::optional<QString> *resource) const;
    // Whether moving `lead` moves a group: it is one of several selected.
    bool isGroupMove(AppointmentId lead) const;
    // The group's move when the lead is one of several selected, else the lead's alone, as
    // applyTimes gives it. True when anything changed.
    bool moveSelected(AppointmentId lead, qint32 newStart, qint32 newEnd, qsizetype to,
                      EditScope scope = EditScope::ThisOccurrence);
    // The column showing a day of a resource (`filtered`) or of all, or -1.
    qsizetype columnFor(qint64 dayNumber, const DayModel::ColumnKey &like) const;

    void raiseClickAt(qsizetype index) { q->clickAppointment(model.idAt(index, activeColumn)); }
    void raiseDoubleClickAt(qsizetype index)
    {
        q->activateAppointment(model.idAt(index, activeColumn));
    }

    WorkDay workDay() const { return m_workWeek.everyDay(); }
    qint32 topTimeMSecs() const { return topTime.msecs(); }
    int lineHeight() const { return texts.lineHeight(); }

    // Used by Calendar itself.
    void init();
    void setWorkDay(WorkDay workDay);
    // Repaints and tells of the change when the week differs from the one shown.
    void setWorkWeek(const WorkWeek &week);
    DayGeometry dayGeometry() const;
    DayGeometry geometryOf(int viewportWidth) const;
    // The geometry of a column in a viewport this wide.
    DayGeometry geometryOf(int viewportWidth, qsizetype column) const;
    // What the view computes, on the geometry of the moment.
    DayView view() const;
    void updateFormats();
    // The narrowest block in a font (DayGeometry::minimumBlockWidth), wherever blocks are laid
    // out for it: the screen and a print.
    static int minimumBlockWidthFor(const QFont &font);
    void updateMinimumLength();
    void updateScrollRange();
    void applyTopTime();
    void updateBand();
    // The same once the event loop turns.
    void scheduleBand();
    void dayChanged();
    AppointmentId timedIdAt(QPoint viewportPos) const;
    // The layout index of the block under a point of the viewport, or -1.
    qsizetype timedIndexAt(QPoint viewportPos) const;

    // Crowded days: what the layout hides at the view's width, the "+N" marker under a point
    // of the viewport (or -1), and the one that stands for the selected appointment (or -1).
    const DayOverflow &overflow() const;
    qsizetype markerAt(QPoint viewportPos) const;
    qsizetype selectedMarker() const;

    // Editing in the hours. An appointment can be dragged while editing is on when it is timed
    // and lies within the shown day; its times are then milliseconds of that day.
    bool isDraggable(AppointmentId id) const;
    std::pair<qint32, qint32> timesInDay(AppointmentId id) const;
    // What a press at a point of the viewport would do, and to which appointment.
    DragController::Kind pressKindAt(QPoint viewportPos, AppointmentId *id) const;
    DragController::Kind pressKindIn(const DayView &view, QPoint viewportPos,
                                     AppointmentId *id) const;
    // Forgets a drag, if any, and repaints where its preview was. True when there was one.
    bool cancelDrag();
    // Where the drag's preview is drawn in the viewport; empty when there is none to draw.
    QRect previewRect() const;
    // Gives an appointment new times of the shown day and tells the listeners. False when the
    // times were its own already. With a model, the times go to the model (ModelSource).
    // In another column, the times are of its day and the appointment goes to its resource.
    // The change is one command of the undo history; for an occurrence of a series, scope says
    // which occurrences it is for.
    bool applyTimes(AppointmentId id, qint32 start, qint32 end, qsizetype column = -1,
                    EditScope scope = EditScope::ThisOccurrence);
    void raiseChanged(const Appointment &appointment);
    // Whether the user may change the appointment: editing is on and, for a model's row, the
    // model lets its row be edited.
    bool isChangeable(AppointmentId id) const;
    // What an undo or a redo changed: selected, the last scrolled into view, those shown.
    void showChanged(const std::vector<AppointmentId> &ids);
    // Removes appointments of the direct API, and tells the listeners; true when any went.
    bool removeDirect(const std::vector<std::shared_ptr<EditHistory::Target>> &targets);
    // Removes the rows of a model's appointments (for an occurrence of a series, the occurrences
    // scope says where the model offers it), and tells the listeners; true when the model
    // removed every one.
    bool removeRows(const std::vector<std::shared_ptr<EditHistory::Target>> &targets,
                    EditScope scope);
    // The undo and redo keys and Delete/Backspace; true when taken.
    bool editKey(QKeyEvent *event);
    // The appointments were all replaced (another model, RemoveAllAppointments).
    void sourceReplaced();

    // Copy, cut and paste, copies by Control-drag, and drags to and from other programs.
    // What a copy, a cut or a drag out takes.
    std::vector<AppointmentId> selectionToCopy() const;
    // The data that a copy puts on the clipboard and a drag out carries: with a model, the
    // model's own mimeData() of the rows (and text/plain when it gives none); else the calendar's
    // own format and text/plain. Null when none of them is held.
    std::unique_ptr<QMimeData> mimeDataOf(const std::vector<AppointmentId> &ids) const;
    // Whether a paste or a drop could place the data: the calendar's own format without a model,
    // what the model's canDropMimeData() takes with one; never while editing is off.
    bool canPlace(const QMimeData *data) const;
    enum class Placing { Paste, Drop };
    // Places data so that the earliest appointment starts at a time of a column's day, in that
    // column's resource when it has one, as one command; the ones placed are selected. With a
    // model the data goes to its dropMimeData() with DropTimeMimeType added. True when
    // anything was added.
    bool place(const QMimeData *data, qsizetype column, qint32 msecs, Placing placing);
    // Where a paste places: the slot cursor's time while it is shown, else the first slot in
    // view.
    qint32 pasteTime() const;
    // A Control-drag's drop: a copy of the appointment at these times of a column's day, as one
    // command; the original stays. True when the copy was added.
    bool copyTo(AppointmentId id, qint32 start, qint32 end, qsizetype column);
    // A move drag becomes a drag to other programs once the pointer is this far past the
    // calendar's left or right side (up and down, the view scrolls instead).
    static constexpr int DragOutDistance = DragController::AutoScrollMargin;
    bool isDragOut(QPoint viewportPos) const;
    // Hands the drag of an appointment to the system; once a target took it as a move, the
    // appointment is removed as one command.
    void dragOut(AppointmentId id);
    // Runs the system's drag of the data with these actions and says what the target did;
    // replaceable, so that a stand-in target can take the place of the window system's loop.
    std::function<Qt::DropAction(std::unique_ptr<QMimeData>, Qt::DropActions)> runDrag;
    // What the viewport does with a drag from elsewhere; true when the event was one of those.
    bool dragEvent(QEvent *event);
    // The column and snapped time a drop at a point of the viewport lands on; no column beside
    // the columns.
    std::pair<qsizetype, qint32> dropPlace(QPoint viewportPos) const;
    static bool isEditKey(const QKeyEvent *event);

    // Which occurrences of its series a change (or a removal) of an appointment is for, asked
    // before anything is written as scopeQuestion says: with the menu at a point of the
    // viewport, or of the host, or not at all. None when cancelled, or when the appointment
    // changed or editing was switched off while it was asked; ThisOccurrence without asking
    // for an appointment that is no occurrence of a series.
    std::optional<EditScope> askScope(AppointmentId id, QPoint viewportPos, bool removal);
    // A row of the model whose SeriesRole names a series.
    bool isOccurrence(AppointmentId id) const;
    // Where a question about an appointment changed by a key opens: at its block in the
    // viewport, or the viewport's centre when the block is not in view.
    QPoint blockAnchor(AppointmentId id) const;
    Calendar::ScopeQuestion scopeQuestion = Calendar::ScopeQuestion::AskUser;
    // While scopeRequested is raised: the host's answer so far.
    bool scopeRequestOpen = false;
    std::optional<EditScope> hostScope;

    // Changes made one after another as one (a group moved, removed, or put back by undo): what
    // follows a change of the days' order (assistive technologies told, the selection pruned)
    // is done once, when the last batch ends, not once a change.
    class Batch
    {
    public:
        explicit Batch(CalendarPrivate &calendar);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        CalendarPrivate &d;
    };
    int batching = 0;
    bool orderChangedInBatch = false;
    void orderChanged();

    // The day model as the direct API changes it; none while an item model is the only source.
    DayModel *directModel();
    // Shows what a change of the day model did, whichever way it came (the direct API, the
    // model source, an edit): repaints, the band, open popups, the selection, kept texts, a
    // drag of a changed appointment, assistive technologies and the public signals.
    void apply(const DayChange &change);
    // The range selected by a drag over empty time, drawn until the next press. True when there
    // was one to clear.
    bool clearRange();
    QRect rangeRect(qint32 start, qint32 end) const;
    // The range drawn now: a range drag's, else the selected one.
    std::optional<ColumnRange> shownRange() const;
    // The part of a range in a column, or none when it does not cross it.
    std::optional<std::pair<qint32, qint32>> rangeIn(const ColumnRange &range,
                                                     qsizetype column) const;

    // Puts the keyboard's slot cursor on a slot, as a click on the slot's item does.
    void setSlotCursor(int slot);
    QRect slotRect(int slot) const; // in the viewport
    int slotAt(QPoint viewportPos) const; // the slot under a point of empty time, or -1
    QString slotName(int slot) const { return keyboard.slotName(slot); }
    // In the active column, or from the first column's day to the last one's.
    void raiseRange(qint32 start, qint32 end, qsizetype first = -1, qsizetype last = -1);
    // The keys of the selection (Left, Right, Space, Enter on a selected one, Escape dropping
    // it) and of scrolling; true when taken. The calendar's own keys stop at it even unused.
    bool selectionKey(QKeyEvent *event);
    bool scrollKey(QKeyEvent *event);
    static bool isOwnKey(int key);
    void updateClickWaiting();
    void raiseClick(AppointmentId id);
    void raiseDoubleClick(AppointmentId id);
    // Repaints where an appointment is drawn: its block, or the band's row, or everything when
    // the layout is not up to date (it may move every block).
    void updateAppointment(AppointmentId id);
    // Additions are repainted from the event loop, once per burst, over the clusters they went
    // into: only those clusters' blocks can move. When the layout was already behind, the whole
    // day is.
    void updateAdded(AppointmentId id, bool layoutWasCurrent);
    void flushAdded();
    void notifyAccessibleAdded(AppointmentId id);
    void flushAccessibleAdded();
    // What changed since `before` (with `previous` current); without it, the focus came back.
    void notifyAccessibleSelection(const QSet<AppointmentId> *before = nullptr,
                                   AppointmentId previous = 0);
    QString toolTipText(AppointmentId id) const;
    void showToolTip(QHelpEvent *help);
    void paintDay(QPainter &painter, const QRect &exposed);
    // One column's layers, the active one's.
    void paintColumn(QPainter &painter, const QRect &exposed);
    // The size a block's texts are elided for, given where they are placed (textBlock()).
    QSize textSize(const QRect &block, const QRect &textBlock) const;

    // Columns. The active column is the one that what is done now is about: the column being
    // painted, the one a press or a drag is in, the selected appointment's; with one column it is
    // always 0. The members that speak of "the day" speak of it.
    DayGeometry columnGeometry(qsizetype column) const;
    // Where the columns are seen: beside the gutter, across the viewport.
    QRect columnsArea() const;
    DayView viewOf(qsizetype column) const;
    // The column under a point of the viewport, or -1 (the gutter, past the last column).
    qsizetype columnAt(QPoint viewportPos) const;
    // Makes the column under a point active, if any; true when there is one.
    bool activateColumnAt(QPoint viewportPos);
    void setActiveColumn(qsizetype column);
    // Additions over several columns: the columns they went into are painted again once the
    // event loop turns, once per burst.
    void updateAddedColumns(const DayChange &change);
    quint64 addedColumns = 0;
    bool addedPastColumns = false;
    bool addedColumnsQueued = false;
    // Scrolls sideways so that a column is in view.
    void ensureColumnVisible(qsizetype column);
    // Over several columns: Control with Left or Right moves the selected appointment (or the
    // slot cursor) a column; Left and Right go on past a column's first or last appointment into
    // the next column's. True when taken.
    bool columnKey(QKeyEvent *event);
    // Shows the grid's columns: the model's lists, the header, the scroll range, a repaint.
    void columnsChanged();
    void updateColumnWidths();
    // The full-day band's bars over the columns (none with one column).
    void updateBars();
    int minimumColumnWidth() const;
    QDate today() const;

    // The active column when it shows an appointment, else the first that does, or -1.
    qsizetype columnShowing(AppointmentId id) const;
    // Runs f with a column, or the column under a point, active, and makes the one before
    // active again. For questions: nothing is repainted.
    // Over several columns, a point in none of them (the gutter, past the last one) has
    // nothing under it: f is not asked, and the answer is a default one.
    template<typename F>
    auto atColumnOf(QPoint viewportPos, F &&f) const
    {
        const qsizetype column = columnAt(viewportPos);
        if (column < 0 && !grid.isSingle()) {
            if constexpr (std::is_void_v<decltype(f())>)
                return;
            else
                return decltype(f()) {};
        }
        return atColumn(column < 0 ? activeColumn : column, std::forward<F>(f));
    }
    template<typename F>
    auto atColumn(qsizetype column, F &&f) const
    {
        const qsizetype kept = activeColumn;
        activeColumn = column;
        struct Restore
        {
            qsizetype &column;
            qsizetype kept;
            ~Restore() { column = kept; }
        } restore { activeColumn, kept };
        return f();
    }

    ColumnGrid grid;
    // Mutable: a question about another column (atColumn) makes it active while it is asked.
    mutable qsizetype activeColumn = 0;
    // While a paint walks the columns: the one painted is not the one the keys are about, so
    // the slot cursor and the selected range are not drawn in it.
    bool paintingOtherColumn = false;
    int scrollX = 0; // the columns scrolled sideways, in pixels
    QList<CalendarResource> resources;
    ColumnHeader *header = nullptr;

    Calendar *const q;
    DayModel model;
    ElidedTextCache texts;
    ClockFormat clock;
    WorkWeek m_workWeek;
    TopTime topTime;
    int hourHeight = Calendar::DefaultHourHeight;
    bool settingScroll = false;
    AppointmentId selected = 0;
    QSet<AppointmentId> selection;
    // Where Shift extends the selection from, and the column it was chosen in.
    AppointmentId anchor = 0;
    qsizetype anchorColumn = 0;
    std::vector<AppointmentId> accessibleAdded; // additions not yet told to assistive technologies
    std::vector<AppointmentId> addedUnpainted; // additions not yet repainted, a few dozen at most
    bool addedFlushQueued = false;
    bool bandQueued = false;
    int gutterWidth = 0;
    std::vector<QStaticText> hourLabels;
    quint64 hourLabelsGeneration = 0; // counts the times they were made

    AllDayBand *band = nullptr;
    ClickTracker *clicks = nullptr;
    ModelSource *source = nullptr;
    OverflowPopups popups { *this };
    int minimumBlockWidth = DayGeometry::DefaultMinimumBlockWidth; // from the font

    bool editable = true;
    EditHistory history { *this };
    EditInput edit { *this };
    KeyboardCursor keyboard { *this };
    DayCanvas canvas { *this };
    std::optional<std::pair<qint32, qint32>> selectedRange; // milliseconds of the shown day
    // The columns the selected range begins and ends in: one, but for a range dragged on into
    // other days' columns, which runs on from its start in the first to its end in the last.
    qsizetype rangeFirstColumn = 0;
    qsizetype rangeLastColumn = 0;
    NowLine nowLine { *this };

    // The extra time zones' columns beside the hour gutter. `gutterWidth` holds them and the
    // main gutter; without them it is the main gutter alone, as wide as its widest label and
    // its padding.
    ZoneGutters zoneGutters;
    int mainLabelsWidth = 0; // the widest of the main gutter's labels
    void updateGutters();
    // What a label of a zone's column under a point of the viewport says in full; empty where
    // there is none.
    QString zoneToolTip(QPoint viewportPos) const;
    // The time axis: the hours shown and the collapsed ranges, the slot length of the lines,
    // the snap step of drags and the slot cursor, and zooming.
    static constexpr double ZoomFactor = 1.25; // a wheel notch or a zoom key
    TimeAxis axis;
    int slotLength = Calendar::DefaultSlotLength;
    int wheelZoom = 0; // a wheel's angle not yet turned into a zoom step
    CollapsedBands bands { *this };
    // What the geometry maps through: null, the fast path, while the axis is the linear day.
    const TimeAxis *shownAxis() const { return axis.isLinear() ? nullptr : &axis; }
    TimeScale unscrolledScale() const { return TimeScale { hourHeight, 0, shownAxis() }; }
    bool isOnAxis(qint32 msecs) const
    {
        return msecs >= axis.shownStart() && msecs < axis.shownEnd();
    }
    qint32 slotStep() const { return keyboard.cursor().step(); }
    int slotCount() const { return keyboard.cursor().slotCount(); }
    // Enter on a slot's item: its band opens, or its time is raised as a range.
    void raiseSlot(int slot);
    // Everything that follows the axis, after it changed: scroll range, slot cursor, a drag,
    // the now line, assistive technologies, a repaint.
    void axisChanged();
    // Opens the collapsed range holding a time; `byUser` raises rangeExpanded too.
    bool expandRange(qint32 msecs, bool byUser);
    // Sets the hour height, keeping the time at a row of the viewport at that row.
    void setHourHeight(int pixels, std::optional<int> anchorY);
    // Zooms by `steps` notches (negative: out) about a row of the viewport.
    void zoom(double steps, int anchorY);
    // Where the zoom keys zoom about: the slot cursor while it is in view, else the centre.
    int zoomAnchor() const;
};

} // namespace Zentrav
