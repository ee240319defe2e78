// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentpopup.h"

#include <QAbstractListModel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace Zentrav {

// The entries as a list model: a popup may stand for a hundred thousand appointments, which a
// view reads row by row only as it shows them.
class AppointmentListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // Ends the view's current row and selection along with the old rows, so a current entry has to
    // be set again afterwards.
    void setEntries(std::vector<AppointmentPopup::Entry> entries)
    {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }

    const std::vector<AppointmentPopup::Entry> &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent) const override
    {
        // A valid parent is itself a row, and rows of a flat list have no children. The count is
        // capped because Qt numbers rows with int.
        return parent.isValid() ? 0 : int(std::min<size_t>(m_entries.size(), INT_MAX));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || size_t(index.row()) >= m_entries.size())
            return QVariant();
        const AppointmentPopup::Entry &e = m_entries[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            // A time of "9:00" and a subject of "Standup" show as "9:00  Standup"; without a time
            // the subject stands alone, with no leading spaces.
            return e.time.isEmpty() ? e.subject : e.time + QStringLiteral("  ") + e.subject;
        case Qt::AccessibleTextRole:
            return e.subject;
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            return e.description;
        default:
            return QVariant();
        }
    }

private:
    std::vector<AppointmentPopup::Entry> m_entries;
};

AppointmentPopup::AppointmentPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("appointmentPopup"));
    setAccessibleName(tr("More appointments"));
    setFrameShape(QFrame::StyledPanel);
    // A popup is a window of its own, and without this it would not take over its parent's font
    // and palette, which popUp() measures with.
    setAttribute(Qt::WA_WindowPropagation);
    m_model = new AppointmentListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("appointmentPopupList"));
    m_list->setAccessibleName(tr("More appointments"));
    m_list->setModel(m_model);
    // Lets the view measure one row and reuse its size, rather than measure every entry of a long
    // list.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setFrameShape(QFrame::NoFrame);
    // Keys arrive at the list but mouse events at its viewport, so eventFilter() has to watch
    // both.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    // popUp() counts this one pixel per side in its frame size; change the two together.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
}

AppointmentPopup::~AppointmentPopup() = default;

// The first entry becomes current. An empty list leaves none, and current() then returns 0.
void AppointmentPopup::setEntries(std::vector<Entry> entries)
{
    m_model->setEntries(std::move(entries));
    if (count() > 0)
        m_list->setCurrentIndex(m_model->index(0));
}

qsizetype AppointmentPopup::count() const
{
    return qsizetype(m_model->entries().size());
}

// Returns 0, meaning no entry, for a row outside the list.
AppointmentPopup::Id AppointmentPopup::idAt(qsizetype row) const
{
    return row >= 0 && row < count() ? m_model->entries()[size_t(row)].id : 0;
}

void AppointmentPopup::setCurrent(Id id)
{
    const auto &entries = m_model->entries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [id](const Entry &e) { return e.id == id; });
    // Among entries with the same id the first is taken. An unknown id gives row 0, which the
    // check below rejects when the list is empty.
    const int row = found == entries.end() ? 0 : int(found - entries.begin());
    if (row < m_model->rowCount(QModelIndex())) {
        m_list->setCurrentIndex(m_model->index(row));
        m_list->scrollTo(m_model->index(row));
    }
}

AppointmentPopup::Id AppointmentPopup::current() const
{
    const QModelIndex index = m_list->currentIndex();
    return index.isValid() ? idAt(index.row()) : 0;
}

QRect AppointmentPopup::entryRect(qsizetype row) const
{
    if (row < 0 || row >= m_model->rowCount(QModelIndex()))
        return QRect();
    // visualRect() is in viewport coordinates and may reach past its edges, so a row scrolled
    // halfway out yields just its visible part.
    const QRect local
            = m_list->visualRect(m_model->index(int(row))).intersected(m_list->viewport()->rect());
    return local.isEmpty() ? QRect()
                           : QRect(m_list->viewport()->mapToGlobal(local.topLeft()), local.size());
}

void AppointmentPopup::popUp(const QRect &anchor, Side side)
{
    const QFontMetrics metrics = fontMetrics();
    // sizeHintForRow() is -1 when there is no row; the font's height then stands in.
    const int rowHeight = std::max(m_list->sizeHintForRow(0), metrics.height());
    // No entries still get the height of one row, 3 get 3, and 20 get 8 with a scroll bar.
    const int rows = int(std::clamp<qsizetype>(count(), 1, MaximumVisibleRows));
    const int frame = 2 * (frameWidth() + 1);
    // Room for a time range and a short subject.
    int width = std::clamp(anchor.width(), 30 * metrics.averageCharWidth(),
                           48 * metrics.averageCharWidth());
    // The scroll bar takes its room from the rows, so the popup grows by that much to keep the
    // text's width.
    if (count() > MaximumVisibleRows)
        width += m_list->verticalScrollBar()->sizeHint().width();
    const QSize size(width + frame, rows * rowHeight + frame);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    QPoint topLeft;
    // QRect::right() is left + width - 1, hence the + 1. An anchor at 100 that is 50 wide ends at
    // 149; right to left, a popup 200 wide starts at -50 and also ends at 149.
    if (side == Side::Below)
        topLeft = QPoint(rightToLeft ? anchor.right() - size.width() + 1 : anchor.left(),
                         anchor.bottom() + 1);
    else
        topLeft = QPoint(rightToLeft ? anchor.right() + 1 : anchor.left() - size.width(),
                         anchor.top());
    // Null when the anchor's centre lies on no screen; the parent's screen is used then.
    const QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen && parentWidget())
        screen = parentWidget()->screen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        // std::clamp needs its upper bound no lower than its lower one, which std::max ensures
        // when the popup is wider than the screen; its left edge then stays in view. On a screen
        // from 0 to 1919, a popup 300 wide starts at 1620 at most.
        topLeft.setX(std::clamp(topLeft.x(), available.left(),
                                std::max(available.left(), available.right() - size.width() + 1)));
        topLeft.setY(std::clamp(topLeft.y(), available.top(),
                                std::max(available.top(), available.bottom() - size.height() + 1)));
    }
    setGeometry(QRect(topLeft, size));
    show();
    // The key handling in eventFilter() works only while the list has the focus.
    m_list->setFocus(Qt::PopupFocusReason);
}

// Takes viewport coordinates, as the filtered mouse events carry them. The empty area below the
// last row gives 0.
AppointmentPopup::Id AppointmentPopup::idAtPoint(QPoint viewportPos) const
{
    const QModelIndex index = m_list->indexAt(viewportPos);
    return index.isValid() ? idAt(index.row()) : 0;
}

bool AppointmentPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        // Qt sends the second press of a double click as this event instead of a press, so the
        // signals run pressed, released, doublePressed, released.
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            // May be 0, and the signals are emitted even so: receivers have to expect a press on
            // no entry.
            const Id id = idAtPoint(mouse->position().toPoint());
            if (event->type() == QEvent::MouseButtonPress)
                Q_EMIT pressed(id);
            else if (event->type() == QEvent::MouseButtonRelease)
                Q_EMIT released(id);
            else
                Q_EMIT doublePressed(id);
            // The event is not consumed, so the list still handles the click itself after the
            // signal.
            break;
        }
        default:
            break;
        }
    } else if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Space:
            if (const Id id = current())
                Q_EMIT clickRequested(id);
            // Consumed even without a current entry, so that the list view does not act on the key
            // as well.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (const Id id = current())
                Q_EMIT doubleClickRequested(id);
            return true;
        default:
            break;
        }
    }
    // Returns false for what was not consumed, so that other keys, such as the arrows, reach the
    // list and move its current entry.
    return QFrame::eventFilter(watched, event);
}

} // namespace Zentrav
