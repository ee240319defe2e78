#pragma once

#include "appointmentstore.h"

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

// The band above the hours that holds a day's full-day appointments, one per row. It shows at
// most MaximumVisibleRows rows and scrolls on its own beyond that, so it stays in view while the
// hours scroll and never crowds them out.
class AllDayBand : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int MaximumVisibleRows = 3;
    using Id = AppointmentStore::Id;

    // The band reads the entries from the store through the index list; both outlive it.
    AllDayBand(const AppointmentStore &store, const std::vector<qsizetype> &indices,
               QWidget *parent = nullptr);

    void setGutterWidth(int width);
    // Call after the entries changed: recomputes the height and repaints.
    void refresh();

    int rowHeight() const;
    // The height the band wants: 0 when there is nothing to show.
    int preferredHeight() const;
    // The row's block in this widget's coordinates (empty when scrolled out of view).
    QRect rowRect(qsizetype row) const;
    qsizetype rowAt(QPoint viewportPos) const;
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

protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Id idAt(QPoint viewportPos) const;
    QRect blockRect(qsizetype row) const; // viewport coordinates

    const AppointmentStore &m_store;
    const std::vector<qsizetype> &m_indices;
    int m_gutterWidth = 0;
    Id m_selected = 0;
    std::function<QString(Id)> m_toolTipSource;
};
