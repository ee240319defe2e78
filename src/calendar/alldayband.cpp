#include "alldayband.h"

#include "appointmentpainter.h"
#include "daygeometry.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

AllDayBand::AllDayBand(const AppointmentStore &store, const std::vector<qsizetype> &indices,
                       QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_store(store)
    , m_indices(indices)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
}

void AllDayBand::setGutterWidth(int width)
{
    if (m_gutterWidth == width)
        return;
    m_gutterWidth = width;
    viewport()->update();
}

int AllDayBand::rowHeight() const
{
    return fontMetrics().height() + 6;
}

int AllDayBand::preferredHeight() const
{
    const qsizetype rows = std::min<qsizetype>(qsizetype(m_indices.size()), MaximumVisibleRows);
    return rows == 0 ? 0 : int(rows) * rowHeight() + 2;
}

void AllDayBand::refresh()
{
    const int rows = int(std::min<size_t>(m_indices.size(), size_t(1) << 24));
    QScrollBar *bar = verticalScrollBar();
    bar->setSingleStep(rowHeight());
    bar->setPageStep(std::max(1, viewport()->height()));
    bar->setRange(0, std::max(0, rows * rowHeight() + 2 - viewport()->height()));
    viewport()->update();
}

void AllDayBand::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

QRect AllDayBand::blockRect(qsizetype row) const
{
    const int top = 1 + int(row) * rowHeight() - verticalScrollBar()->value();
    const int left = m_gutterWidth + DayGeometry::BlockGap;
    const int right = viewport()->width() - DayGeometry::RightMargin;
    return QRect(left, top + 1, std::max(0, right - left), rowHeight() - 2);
}

QRect AllDayBand::rowRect(qsizetype row) const
{
    if (row < 0 || row >= qsizetype(m_indices.size()))
        return QRect();
    const QRect block = blockRect(row).intersected(viewport()->rect());
    return block.isEmpty() ? QRect() : block.translated(viewport()->pos());
}

qsizetype AllDayBand::rowAt(QPoint viewportPos) const
{
    const int y = viewportPos.y() + verticalScrollBar()->value() - 1;
    if (y < 0)
        return -1;
    const qsizetype row = y / rowHeight();
    if (row >= qsizetype(m_indices.size()) || !blockRect(row).contains(viewportPos))
        return -1;
    return row;
}

void AllDayBand::ensureRowVisible(qsizetype row)
{
    QScrollBar *bar = verticalScrollBar();
    const int top = 1 + int(row) * rowHeight();
    if (top < bar->value())
        bar->setValue(top - 1);
    else if (top + rowHeight() > bar->value() + viewport()->height())
        bar->setValue(top + rowHeight() - viewport()->height() + 1);
}

void AllDayBand::setSelectedId(Id id)
{
    if (m_selected == id)
        return;
    m_selected = id;
    viewport()->update();
}

bool AllDayBand::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_toolTipSource) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Id id = idAt(help->pos());
        if (id == 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), m_toolTipSource(id), viewport(),
                               rowRect(rowAt(help->pos())).translated(-viewport()->pos()));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

AllDayBand::Id AllDayBand::idAt(QPoint viewportPos) const
{
    const qsizetype row = rowAt(viewportPos);
    return row < 0 ? 0 : m_store.at(m_indices[size_t(row)]).id;
}

void AllDayBand::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().color(QPalette::Window));
    if (m_indices.empty())
        return;
    const int scroll = verticalScrollBar()->value();
    const qsizetype first = std::max(0, exposed.top() + scroll - 1) / rowHeight();
    const qsizetype last = std::min<qsizetype>(qsizetype(m_indices.size()) - 1,
                                               (exposed.bottom() + scroll) / rowHeight());
    const AppointmentPainter::Colors colors = AppointmentPainter::colors(palette(), false);
    const AppointmentPainter::Colors selected = AppointmentPainter::colors(palette(), true);
    const AppointmentPainter::Fonts fonts(font());
    const QFontMetrics boldMetrics(fonts.bold);
    for (qsizetype row = first; row <= last; ++row) {
        const QRect block = blockRect(row);
        const auto &entry = m_store.at(m_indices[size_t(row)]);
        const bool isSelected = entry.id == m_selected;
        const int width = AppointmentPainter::textArea(block).width();
        const QString subject
                = boldMetrics.elidedText(entry.appointment.Subject(), Qt::ElideRight, width);
        AppointmentPainter::paint(painter, block, isSelected ? selected : colors, fonts, subject,
                                  QString());
        if (isSelected && parentWidget() && parentWidget()->hasFocus())
            AppointmentPainter::paintFocus(painter, block, selected);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, viewport()->height() - 1, viewport()->width(), viewport()->height() - 1);
}

void AllDayBand::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT pressed(idAt(event->position().toPoint()));
}

void AllDayBand::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT released(idAt(event->position().toPoint()));
}

void AllDayBand::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doublePressed(idAt(event->position().toPoint()));
}
