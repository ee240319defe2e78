// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>

#include "appointmentpainter.h"
#include "appointmentstore.h"
#include "bandlanes.h"

#include <QAbstractScrollArea>
#include <QSet>

#include <functional>
#include <vector>

class QFontMetrics;
class QLocale;
class QPainter;
class QPalette;

namespace Zentrav {

// The band above the hours that holds a day's full-day appointments, one per row. It shows at
// most MaximumVisibleRows rows, so it stays in view while the hours scroll and never crowds
// them out: past that many, the first rows and a "+N more" row that stands for the rest and
// opens their list. It scrolls on its own only when it is given less height than it wants.
class DayModel;

class AllDayBand : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int MaximumVisibleRows = 3;
    // Pixels: around a row's text, between rows and around the band.
    static constexpr int RowPadding = 6;
    static constexpr int RowGap = 2;
    static constexpr int BandMargin = 1;
    // Rows past this many still scroll but are not counted for the scroll range: they could
    // not be told apart from one another anyway.
    static constexpr qint64 MaximumScrollRows = qint64(1) << 24;
    using Id = AppointmentId;

    explicit AllDayBand(QWidget *parent = nullptr);

    // The day whose full-day appointments the band shows; null for none. The band never reads
    // the model after it is set to null, so an owner resets it before the model goes.
    void setModel(const DayModel *model);

    void setGutterWidth(int width);

    // Over several columns: each full-day appointment a bar from its first column to its last,
    // packed into lanes (BandLanes); `edges` are the columns' edges in the columns' content
    // coordinates (one more than the columns), scrolled sideways by setScrollX. Past the rows
    // the band shows, each column has its own "+N more". Without edges the band shows one
    // day's full-day appointments, a row each, across the day.
    void setBars(std::vector<BandLanes::Bar> bars, std::vector<int> edges);
    void setScrollX(int scrollX);
    bool showsBars() const { return !m_edges.empty(); }
    // Where an appointment's row or bar is, in this widget's coordinates (empty when it is not
    // drawn), and the appointment drawn under a point of the viewport (0 for none).
    QRect rectOf(Id id) const;
    Id idAt(QPoint viewportPos) const;
    // Over several columns: the "+N more" of a column, in this widget's coordinates (empty when
    // it hides none), what it says, and the appointments it stands for.
    QRect moreCellRect(qsizetype column) const;
    QString moreText(qsizetype column) const;
    std::vector<Id> hiddenIn(qsizetype column) const;
    qsizetype hiddenCount(qsizetype column) const;
    // Texts over columns of the gutter (the names of its time zones), in logical x of the band,
    // at its foot above the labels. With any, the band keeps a row's height also on a day
    // without full-day appointments.
    struct GutterHeading
    {
        int left = 0;
        int width = 0;
        QString text;
        friend bool operator==(const GutterHeading &, const GutterHeading &) = default;
    };
    void setGutterHeadings(const std::vector<GutterHeading> &headings);
    const std::vector<GutterHeading> &gutterHeadings() const { return m_headings; }
    // Where a heading's text is drawn, in this widget's coordinates.
    QRect headingRect(qsizetype heading) const;
    // Call after the entries changed: repaints, and brings the scroll range up to date once the
    // event loop turns, so that a burst of additions costs one range change (each change of a
    // scroll area's range queues work of its own).
    void refresh();

    int rowHeight() const;
    // The height of a row in a font `lineHeight` high, wherever rows are drawn.
    static int rowHeightFor(int lineHeight);
    // Draws one full-day appointment's row block: its title elided to the block, in its own
    // colours or the palette's. Returns the colours it was drawn in.
    static AppointmentPainter::Colors paintRow(QPainter &painter, BlockPictures &pictures,
                                               const QRect &block, const QPalette &palette,
                                               const AppointmentPainter::Fonts &fonts,
                                               const QFontMetrics &boldMetrics,
                                               const AppointmentStore &store,
                                               const AppointmentStore::Entry &entry, bool selected);
    // How many appointments have rows of their own; the rest are behind the "+N more" row.
    qsizetype shownRowCount() const;
    bool hasMoreRow() const;
    // The "+N more" row's block in this widget's coordinates (empty when there is none or it
    // is scrolled out of view), and whether a point of the viewport is on it.
    QRect moreRowRect() const;
    bool isOnMoreRow(QPoint viewportPos) const;
    // Whether the selected appointment is one of those behind the "+N more" row, which is then
    // drawn selected.
    bool isMoreRowSelected() const;
    // What the "+N more" row says, for the eye and for assistive technologies.
    QString moreRowText() const;
    static QString moreRowText(const QLocale &locale, qint64 hidden);
    // The height the band wants: 0 when there is nothing to show.
    int preferredHeight() const;
    // The row's block in this widget's coordinates (empty when scrolled out of view).
    QRect rowRect(qsizetype row) const;
    qsizetype rowAt(QPoint viewportPos) const;
    void ensureRowVisible(qsizetype row);

    // The selected appointments, drawn in the palette's highlight, and the current one, which
    // has the focus frame and stands for the "+N more" row; 0 for none.
    void setSelection(Id current, const QSet<Id> &selected);
    // The keys held at the last press: with Control or Shift it adds to the selection.
    Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }
    // Where the tooltip text of an appointment comes from.
    void setToolTipSource(std::function<QString(Id)> source)
    {
        m_toolTipSource = std::move(source);
    }

Q_SIGNALS:
    void pressed(Id id);
    void released(Id id);
    void doublePressed(Id id);
    // A click on the "+N more" row: a press and a release on it; over several columns, on a
    // column's "+N more".
    void moreClicked();
    void moreClickedIn(qsizetype column);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Over several columns: the bar's block and the "+N more" cell in viewport coordinates,
    // the column under an x of the viewport (or -1), and the lane row under a y (or -1).
    QRect barBlock(qsizetype bar) const;
    QRect moreCell(qsizetype column) const;
    qsizetype columnAtX(int x) const;
    qsizetype laneAtY(int y) const;
    QRect columnSpan(qsizetype first, qsizetype last, int top) const;
    void paintBars(QPainter &painter, const QRect &exposed);
    QRect blockRect(qsizetype row) const; // viewport coordinates
    qsizetype appointmentCount() const;
    qsizetype rowCount() const; // drawn rows, the "+N more" one included
    // The top of a row in the band's contents, in 64 bits: rows times height overflows int.
    qint64 rowTop(qsizetype row) const;
    void updateScrollRange();
    void applyPendingRefresh();

    const DayModel *m_model = nullptr;
    BandLanes m_lanes;
    std::vector<int> m_edges;
    int m_scrollX = 0;
    int m_gutterWidth = 0;
    Id m_selected = 0;
    QSet<Id> m_selection;
    Qt::KeyboardModifiers m_pressModifiers;
    bool m_refreshPending = false;
    bool m_morePressed = false;
    std::function<QString(Id)> m_toolTipSource;
    BlockPictures m_pictures;
    std::vector<GutterHeading> m_headings;
};

} // namespace Zentrav
