// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>

#include "appointmentpainter.h"
#include "appointmentstore.h"

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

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

    // Over several columns: the band's rows, each a full-day appointment drawn as one bar from
    // the left of its first column to the right of its last, in the columns' content
    // coordinates, scrolled sideways by `scrollX`. Empty while the calendar shows one column,
    // when the rows are its day's full-day appointments across the day.
    struct Bar
    {
        Id id = 0;
        int left = 0;
        int right = 0;
    };
    void setBars(std::vector<Bar> bars);
    void setScrollX(int scrollX);
    bool showsBars() const { return !m_bars.empty(); }
    // Call after the entries changed: repaints, and brings the scroll range up to date once the
    // event loop turns, so that a burst of additions costs one range change (each change of a
    // scroll area's range queues work of its own).
    void refresh();

    int rowHeight() const;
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
    // The height the band wants: 0 when there is nothing to show.
    int preferredHeight() const;
    // The row's block in this widget's coordinates (empty when scrolled out of view).
    QRect rowRect(qsizetype row) const;
    qsizetype rowAt(QPoint viewportPos) const;
    // The appointment of the row under a point of the viewport (0 for none), and an
    // appointment's row (-1 for none): over several columns the rows are the bars, in an order
    // of their own.
    Id idAt(QPoint viewportPos) const;
    qsizetype rowOf(Id id) const;
    void ensureRowVisible(qsizetype row);

    // The selected appointment, drawn in the palette's highlight; 0 for none.
    void setSelectedId(Id id);
    // Where the tooltip text of an appointment comes from.
    void setToolTipSource(std::function<QString(Id)> source)
    {
        m_toolTipSource = std::move(source);
    }

Q_SIGNALS:
    void pressed(Id id);
    void released(Id id);
    void doublePressed(Id id);
    // A click on the "+N more" row: a press and a release on it.
    void moreClicked();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QRect blockRect(qsizetype row) const; // viewport coordinates
    qsizetype appointmentCount() const;
    qsizetype rowCount() const; // drawn rows, the "+N more" one included
    // The top of a row in the band's contents, in 64 bits: rows times height overflows int.
    qint64 rowTop(qsizetype row) const;
    void updateScrollRange();
    void applyPendingRefresh();

    const DayModel *m_model = nullptr;
    // The entry of a row.
    const AppointmentStore::Entry &rowEntry(qsizetype row) const;

    std::vector<Bar> m_bars;
    int m_scrollX = 0;
    int m_gutterWidth = 0;
    Id m_selected = 0;
    bool m_refreshPending = false;
    bool m_morePressed = false;
    std::function<QString(Id)> m_toolTipSource;
    BlockPictures m_pictures;
};

} // namespace Zentrav
