// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/calendar.h>

#include "appointmentpainter.h"
#include "clockformat.h"
#include "collapsedbands.h"
#include "daycanvas.h"
#include "daygeometry.h"
#include "daymodel.h"
#include "daypainter.h"
#include "dayview.h"
#include "dragcontroller.h"
#include "editinput.h"
#include "elidedtextcache.h"
#include "keyboardcursor.h"
#include "nowline.h"
#include "overflowpopups.h"
#include "slotcursor.h"
#include "timeaxis.h"
#include "toptime.h"
#include "workday.h"

#include <QDateTime>
#include <QRgb>
#include <QStaticText>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;

namespace Zentrav {

class AllDayBand;
class ClickTracker;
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
    // A red that stands out from the selection's highlight.
    static constexpr QRgb NowLineColor = 0xffd93025;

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
    DayGeometry geometryOf(int viewportWidth) const;
    // What the view computes, on the geometry of the moment.
    DayView view() const;
    void updateFormats();
    void updateMinimumLength();
    void updateScrollRange();
    void applyTopTime();
    void updateBand();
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
    // Forgets a drag, if any, and repaints where its preview was. True when there was one.
    bool cancelDrag();
    // Where the drag's preview is drawn in the viewport; empty when there is none to draw.
    QRect previewRect() const;
    // Gives an appointment new times of the shown day and tells the listeners. False when the
    // times were its own already. With a model, the times go to the model (ModelSource).
    bool applyTimes(AppointmentId id, qint32 start, qint32 end);
    void raiseChanged(const Appointment &appointment);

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

    // Puts the keyboard's slot cursor on a slot, as a click on the slot's item does.
    void setSlotCursor(int slot);
    QRect slotRect(int slot) const; // in the viewport
    int slotAt(QPoint viewportPos) const; // the slot under a point of empty time, or -1
    QString slotName(int slot) const { return keyboard.slotName(slot); }
    void raiseRange(qint32 start, qint32 end);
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
    void notifyAccessibleSelection();
    QString toolTipText(AppointmentId id) const;
    void paintDay(QPainter &painter, const QRect &exposed);
    // The size a block's texts are elided for, given where they are placed (textBlock()).
    QSize textSize(const QRect &block, const QRect &textBlock) const;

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
    std::vector<AppointmentId> addedUnpainted; // additions not yet repainted, a few dozen at most
    bool addedFlushQueued = false;
    int gutterWidth = 0;
    std::vector<QStaticText> hourLabels;
    quint64 hourLabelsGeneration = 0; // counts the times they were made

    AllDayBand *band = nullptr;
    ClickTracker *clicks = nullptr;
    ModelSource *source = nullptr;
    OverflowPopups popups { *this };
    int minimumBlockWidth = DayGeometry::DefaultMinimumBlockWidth; // from the font

    bool editable = true;
    EditInput edit { *this };
    KeyboardCursor keyboard { *this };
    DayCanvas canvas { *this };
    std::optional<std::pair<qint32, qint32>> selectedRange; // milliseconds of the shown day
    NowLine nowLine { *this };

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
