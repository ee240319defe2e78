#include "calendar.h"

#include "alldayband.h"
#include "appointmentpainter.h"
#include "calendaraccessible.h"
#include "clicktracker.h"
#include "daypainter.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr qint64 msecsPerDay = DateTime::MSecsPerDay;

} // namespace

Calendar::Calendar(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_date(QDate::currentDate())
    , m_clock(locale(), ClockFormat::localeUses24HourClock(locale()))
{
    installCalendarAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_topTime = m_workDay.start();

    m_band = new AllDayBand(m_store, m_dayFullDay, this);
    m_clicks = new ClickTracker(this);
    connect(m_band, &AllDayBand::pressed, m_clicks, &ClickTracker::press);
    connect(m_band, &AllDayBand::released, m_clicks, &ClickTracker::release);
    connect(m_band, &AllDayBand::doublePressed, m_clicks, &ClickTracker::doublePress);
    // A press in the band selects, as one in the hours does.
    connect(m_band, &AllDayBand::pressed, this, [this](Id id) {
        if (id != 0)
            setSelectedIndex(dayIndexOf(id));
    });
    m_band->setToolTipSource([this](Id id) { return toolTipText(id); });
    connect(m_clicks, &ClickTracker::clicked, this, &Calendar::raiseClick);
    connect(m_clicks, &ClickTracker::doubleClicked, this, &Calendar::raiseDoubleClick);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_settingScroll)
            m_topTime = qint32(
                    std::min<qint64>(qint64(value) * TimeScale::MSecsPerHour / m_hourHeight,
                                     TimeScale::DayLength - 1));
    });

    updateFormats();
    updateBand();
}

Calendar::~Calendar() = default;

void Calendar::setHourHeight(int pixels)
{
    const int clamped = std::clamp(pixels, MinimumHourHeight, MaximumHourHeight);
    if (clamped == m_hourHeight)
        return;
    m_hourHeight = clamped;
    invalidateLayout(); // the minimum block length depends on it
    updateScrollRange();
    viewport()->update();
    CalendarAccessible::childrenMoved(this);
    Q_EMIT hourHeightChanged(m_hourHeight);
}

qint64 Calendar::shownDay() const
{
    return DateTime::epoch().daysTo(m_date);
}

DateTime Calendar::anchored(DateTime value) const
{
    if (!value.isTimeOnly())
        return value;
    return DateTime::fromLinearMSecs(shownDay() * msecsPerDay + value.msecsOfDay());
}

void Calendar::AddAppointment(DateTime start, DateTime end, const QString &subject,
                              const QString &note)
{
    m_store.addTimed(anchored(start), anchored(end), subject, note);
    const qsizetype index = m_store.size() - 1;
    if (AppointmentStore::covers(m_store.at(index), shownDay())) {
        m_dayTimed.push_back(index);
        m_layoutDirty = true; // appended: the next layout extends the current one
        viewport()->update();
        notifyAccessibleAdded(m_store.at(index).id);
    }
    Q_EMIT appointmentsChanged();
}

void Calendar::AddFullDayAppointment(const QString &subject, const QString &note)
{
    m_store.addFullDay(shownDay(), subject, note);
    m_dayFullDay.push_back(m_store.size() - 1);
    updateBand();
    notifyAccessibleAdded(m_store.at(m_store.size() - 1).id);
    Q_EMIT appointmentsChanged();
}

void Calendar::RemoveAllAppointments()
{
    m_clicks->cancel();
    m_accessibleAdded.clear();
    const bool hadSelection = m_selected != 0;
    m_selected = 0;
    m_store.clear();
    m_dayTimed.clear();
    m_dayFullDay.clear();
    m_elided.clear();
    invalidateLayout();
    updateBand();
    viewport()->update();
    notifyAccessibility();
    if (hadSelection)
        Q_EMIT selectionChanged(-1);
    Q_EMIT appointmentsChanged();
}

void Calendar::ScrollToTime(DateTime time)
{
    requireValid(time, "ScrollToTime");
    m_topTime = qint32(time.msecsOfDay());
    applyTopTime();
}

void Calendar::setMilitaryTime(Bool16 value)
{
    if (value.isTrue() == m_clock.isMilitary())
        return;
    m_clock = ClockFormat(locale(), value.isTrue());
    updateFormats();
    Q_EMIT militaryTimeChanged(m_clock.isMilitary());
}

void Calendar::SetWorkDay(DateTime start, DateTime end)
{
    const WorkDay workDay = WorkDay::fromDateTimes(start, end);
    if (workDay == m_workDay)
        return;
    m_workDay = workDay;
    viewport()->update();
    Q_EMIT workDayChanged(m_workDay);
}

void Calendar::setDate(QDate date)
{
    if (!date.isValid() || date < firstDate() || date > lastDate() || date == m_date)
        return;
    m_date = date;
    m_clicks->cancel();
    collectDay();
    if (dayIndexOf(m_selected) < 0 && m_selected != 0) {
        m_selected = 0;
        Q_EMIT selectionChanged(-1);
    }
    Q_EMIT dateChanged(m_date);
}

void Calendar::collectDay()
{
    m_dayTimed.clear();
    m_dayFullDay.clear();
    const qint64 day = shownDay();
    for (qsizetype i = 0; i < m_store.size(); ++i) {
        const auto &entry = m_store.at(i);
        if (AppointmentStore::covers(entry, day))
            (entry.appointment.isFullDay() ? m_dayFullDay : m_dayTimed).push_back(i);
    }
    m_elided.clear();
    invalidateLayout();
    updateBand();
    viewport()->update();
    notifyAccessibility();
}

QList<Appointment> Calendar::appointments() const
{
    QList<Appointment> result;
    result.reserve(m_store.size());
    for (const auto &entry : m_store.entries())
        result.append(entry.appointment);
    return result;
}

qsizetype Calendar::dayAppointmentCount() const
{
    return qsizetype(m_dayFullDay.size() + m_dayTimed.size());
}

Calendar::Id Calendar::dayAppointmentId(qsizetype index) const
{
    if (index < 0 || index >= dayAppointmentCount())
        return 0;
    const qsizetype fullDay = qsizetype(m_dayFullDay.size());
    if (index < fullDay)
        return m_store.at(m_dayFullDay[size_t(index)]).id;
    ensureLayout();
    return m_store.at(m_dayTimed[size_t(m_layout.order()[size_t(index - fullDay)])]).id;
}

Appointment Calendar::dayAppointment(qsizetype index) const
{
    const auto *found = entry(dayAppointmentId(index));
    return found ? found->appointment : Appointment();
}

QRect Calendar::dayAppointmentRect(qsizetype index) const
{
    const qsizetype fullDay = qsizetype(m_dayFullDay.size());
    if (index < 0 || index >= dayAppointmentCount())
        return QRect();
    if (index < fullDay)
        return m_band->isVisible() ? m_band->rowRect(index).translated(m_band->pos()) : QRect();
    ensureLayout();
    const qint32 layoutIndex = m_layout.order()[size_t(index - fullDay)];
    const QRect block = dayGeometry().blockRect(m_layout.placement(layoutIndex));
    const QRect visible = block.intersected(viewport()->rect());
    return visible.isEmpty() ? QRect() : visible.translated(viewport()->pos());
}

qsizetype Calendar::dayAppointmentAt(QPoint pos) const
{
    if (m_band->isVisible() && m_band->geometry().contains(pos)) {
        const QPoint bandPos = m_band->viewport()->mapFrom(this, pos);
        return m_band->rowAt(bandPos);
    }
    const QPoint viewportPos = viewport()->mapFrom(this, pos);
    if (!viewport()->rect().contains(viewportPos))
        return -1;
    ensureLayout();
    const qsizetype layoutIndex = dayGeometry().blockAt(m_layout, viewportPos);
    if (layoutIndex < 0)
        return -1;
    return qsizetype(m_dayFullDay.size()) + m_layout.positionOf(layoutIndex);
}

qsizetype Calendar::dayIndexOf(Id id) const
{
    const qsizetype storeIndex = id == 0 ? -1 : m_store.indexOf(id);
    if (storeIndex < 0)
        return -1;
    // Both lists hold store indices in ascending order.
    auto find = [storeIndex](const std::vector<qsizetype> &list) -> qsizetype {
        const auto it = std::lower_bound(list.begin(), list.end(), storeIndex);
        return (it != list.end() && *it == storeIndex) ? qsizetype(it - list.begin()) : -1;
    };
    if (m_store.at(storeIndex).appointment.isFullDay())
        return find(m_dayFullDay);
    const qsizetype layoutIndex = find(m_dayTimed);
    if (layoutIndex < 0)
        return -1;
    ensureLayout();
    return qsizetype(m_dayFullDay.size()) + m_layout.positionOf(layoutIndex);
}

QString Calendar::dayAppointmentDescription(qsizetype index) const
{
    const auto *e = entry(dayAppointmentId(index));
    if (!e)
        return QString();
    const Appointment &a = e->appointment;
    const QString when
            = a.isFullDay() ? tr("All day") : m_clock.range(a.start().time(), a.end().time());
    return a.Note().isEmpty() ? when : when + QLatin1Char('\n') + a.Note();
}

QString Calendar::toolTipText(Id id) const
{
    const qsizetype index = dayIndexOf(id);
    if (index < 0)
        return QString();
    // A tooltip is a window of its own: keep it to what a screen can show, whatever the texts.
    constexpr qsizetype maximumLines = 12;
    const int maximumWidth = 60 * std::max(1, m_averageCharWidth);
    const QString full = dayAppointment(index).Subject() + QLatin1Char('\n')
            + dayAppointmentDescription(index);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = full.split(lineBreak);
    const bool cut = lines.size() > maximumLines;
    if (cut)
        lines.resize(maximumLines);
    for (QString &line : lines)
        line = fontMetrics().elidedText(line.left(500), Qt::ElideRight, maximumWidth);
    if (cut)
        lines.append(QStringLiteral("\u2026"));
    return lines.join(QLatin1Char('\n'));
}

qsizetype Calendar::selectedIndex() const
{
    return dayIndexOf(m_selected);
}

void Calendar::setSelectedIndex(qsizetype index)
{
    const Id id = dayAppointmentId(index);
    if (id == m_selected)
        return;
    m_selected = id;
    viewport()->update();
    m_band->viewport()->update();
    notifyAccessibleSelection();
    Q_EMIT selectionChanged(selectedIndex());
}

void Calendar::raiseClickAt(qsizetype index)
{
    raiseClick(dayAppointmentId(index));
}

void Calendar::raiseDoubleClickAt(qsizetype index)
{
    raiseDoubleClick(dayAppointmentId(index));
}

void Calendar::ensureVisible(qsizetype index)
{
    const qsizetype fullDay = qsizetype(m_dayFullDay.size());
    if (index < 0 || index >= dayAppointmentCount())
        return;
    if (index < fullDay) {
        m_band->ensureRowVisible(index);
        return;
    }
    ensureLayout();
    const auto &p = m_layout.placement(m_layout.order()[size_t(index - fullDay)]);
    const TimeScale scale { m_hourHeight, 0 };
    const int top = int(scale.y(p.top));
    const int bottom = int(scale.y(p.bottom));
    QScrollBar *bar = verticalScrollBar();
    const int height = viewport()->height();
    // Blocks taller than the view show their top.
    if (top < bar->value() || bottom - top > height)
        bar->setValue(top);
    else if (bottom > bar->value() + height)
        bar->setValue(bottom - height);
}

void Calendar::invalidateLayout()
{
    m_layoutDirty = true;
    m_layoutStale = true;
}

void Calendar::ensureLayout() const
{
    if (!m_layoutDirty)
        return;
    const qint64 dayStart = shownDay() * msecsPerDay;
    std::vector<DayLayout::Span> spans;
    spans.reserve(m_dayTimed.size());
    for (qsizetype index : m_dayTimed) {
        const auto &e = m_store.at(index);
        const qint64 start = std::clamp(e.startMSecs - dayStart, qint64(0), msecsPerDay);
        const qint64 end = std::clamp(e.endMSecs - dayStart, qint64(0), msecsPerDay);
        spans.push_back(DayLayout::Span { qint32(start), qint32(end) });
    }
    const qint32 minimumLength = TimeScale { m_hourHeight, 0 }.duration(lineHeight() + 4);
    // Additions only append spans: the current order is kept and the new ones merged in.
    m_layout = m_layoutStale ? DayLayout::compute(spans, minimumLength)
                             : DayLayout::extend(m_layout, spans, minimumLength);
    m_layoutDirty = false;
    m_layoutStale = false;
}

int Calendar::lineHeight() const
{
    return m_lineHeight;
}

DayGeometry Calendar::dayGeometry() const
{
    return DayGeometry(viewport()->width(), m_gutterWidth,
                       TimeScale { m_hourHeight, verticalScrollBar()->value() });
}

void Calendar::updateFormats()
{
    m_boldFont = font();
    m_boldFont.setBold(true);
    const QFontMetrics metrics = fontMetrics();
    // Kept: painting asks for them once per block, and each font look-up takes a lock.
    m_lineHeight = metrics.height();
    m_averageCharWidth = metrics.averageCharWidth();
    m_hourLabels.clear();
    int widest = 0;
    for (int hour = 0; hour < 24; ++hour) {
        QStaticText label(m_clock.hourLabel(hour));
        label.setTextFormat(Qt::PlainText);
        label.prepare(QTransform(), font());
        widest = std::max(widest, metrics.horizontalAdvance(label.text()));
        m_hourLabels.push_back(std::move(label));
    }
    m_gutterWidth = widest + 14;
    m_band->setGutterWidth(m_gutterWidth);
    m_elided.clear();
    viewport()->update();
    m_band->viewport()->update();
}

void Calendar::updateBand()
{
    const QRect contents = contentsRect();
    // Never taller than the calendar itself.
    const int height = std::min(m_band->preferredHeight(), std::max(0, contents.height()));
    const QRect bandGeometry(contents.left(), contents.top(), contents.width(), height);
    // Most additions leave the band's size alone; then only its scroll range changes.
    if (viewportMargins().top() != height || m_band->geometry() != bandGeometry) {
        setViewportMargins(0, height, 0, 0);
        m_band->setGeometry(bandGeometry);
        m_band->setVisible(height > 0);
        updateScrollRange();
    }
    m_band->refresh();
}

void Calendar::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    const int viewportHeight = viewport()->height();
    m_settingScroll = true;
    bar->setRange(0, std::max(0, 24 * m_hourHeight - viewportHeight));
    bar->setPageStep(std::max(1, viewportHeight));
    bar->setSingleStep(std::max(1, m_hourHeight / 2));
    m_settingScroll = false;
    applyTopTime();
}

void Calendar::applyTopTime()
{
    const qint64 y = qint64(m_topTime) * m_hourHeight / TimeScale::MSecsPerHour;
    m_settingScroll = true;
    verticalScrollBar()->setValue(int(std::min<qint64>(y, verticalScrollBar()->maximum())));
    m_settingScroll = false;
}

bool Calendar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::LocaleChange:
        if (event->type() == QEvent::LocaleChange)
            m_clock = ClockFormat(locale(), m_clock.isMilitary());
        updateFormats();
        invalidateLayout();
        updateBand();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

void Calendar::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_elided.clear();
    updateBand();
    updateScrollRange(); // the view's height may have changed alone
    CalendarAccessible::childrenMoved(this);
}

void Calendar::scrollContentsBy(int, int dy)
{
    viewport()->scroll(0, dy);
    CalendarAccessible::childrenMoved(this);
}

const AppointmentStore::Entry *Calendar::entry(Id id) const
{
    const qsizetype index = id == 0 ? -1 : m_store.indexOf(id);
    return index < 0 ? nullptr : &m_store.at(index);
}

const Calendar::ElidedTexts &Calendar::elidedTexts(const AppointmentStore::Entry &e,
                                                   QSize size) const
{
    static const ElidedTexts none;
    const QRect block(QPoint(0, 0), size);
    const int width = AppointmentPainter::textArea(block).width();
    const int lines = AppointmentPainter::lineCount(block, lineHeight());
    // A block with no room for a character is drawn without text: nothing to measure or keep.
    if (lines == 0 || width < m_averageCharWidth)
        return none;
    ElidedTexts &texts = m_elided[e.id];
    if (texts.width == size.width() && texts.height == size.height())
        return texts;
    texts.width = size.width();
    texts.height = size.height();
    const QFontMetrics boldMetrics(m_boldFont);
    const QString range = m_clock.range(e.appointment.start().time(), e.appointment.end().time());
    if (lines == 2) {
        texts.subject = boldMetrics.elidedText(e.appointment.Subject(), Qt::ElideRight, width);
        texts.time = fontMetrics().elidedText(range, Qt::ElideRight, width);
    } else {
        texts.subject = boldMetrics.elidedText(
                e.appointment.Subject() + QStringLiteral("  ") + range, Qt::ElideRight, width);
        texts.time.clear();
    }
    return texts;
}

void Calendar::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const DayGeometry geo = dayGeometry();
    painter.setFont(font());
    DayPainter background(painter, palette(), geo);
    background.paintBackground(exposed, m_workDay);
    background.paintLines(exposed);
    background.paintGutter(exposed, m_hourLabels);

    ensureLayout();
    const TimeScale &scale = geo.scale();
    const qint32 from = scale.timeAt(exposed.top() - 1);
    const qint32 to = scale.timeAt(exposed.bottom() + 1) + 1;
    const AppointmentPainter::Colors colors = AppointmentPainter::colors(palette(), false);
    const AppointmentPainter::Colors selected = AppointmentPainter::colors(palette(), true);
    const AppointmentPainter::Fonts fonts(font());
    auto paintBlock = [&](qint32 index) {
        const QRect block = geo.blockRect(m_layout.placement(index));
        if (block.isEmpty() || !block.intersects(exposed))
            return;
        const auto &e = m_store.at(m_dayTimed[size_t(index)]);
        const ElidedTexts &texts = elidedTexts(e, block.size());
        const bool isSelected = e.id == m_selected;
        AppointmentPainter::paint(painter, block, isSelected ? selected : colors, fonts,
                                  texts.subject, texts.time);
        if (isSelected && hasFocus())
            AppointmentPainter::paintFocus(painter, block, selected);
    };
    // Cluster by cluster: one with more columns than pixels is drawn as one crowded area, so a
    // paint never walks blocks that could not be seen.
    for (qsizetype c = m_layout.firstClusterEndingAfter(from); c < m_layout.clusterCount(); ++c) {
        const DayLayout::ClusterRange cluster = m_layout.cluster(c);
        if (cluster.top >= to)
            break;
        if (geo.isCrowded(cluster.columns))
            AppointmentPainter::paintCrowded(
                    painter, geo.clusterRect(cluster), colors, fonts,
                    tr("%n overlapping appointments", nullptr,
                       int(std::min<qsizetype>(cluster.end - cluster.first, INT_MAX))));
        else
            m_layout.forEachIntersecting(from, to, cluster.first, cluster.end, paintBlock);
    }
}

Calendar::Id Calendar::timedIdAt(QPoint viewportPos) const
{
    ensureLayout();
    const qsizetype index = dayGeometry().blockAt(m_layout, viewportPos);
    return index < 0 ? 0 : m_store.at(m_dayTimed[size_t(index)]).id;
}

void Calendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const Id id = timedIdAt(event->position().toPoint());
    if (id != 0)
        setSelectedIndex(dayIndexOf(id));
    m_clicks->press(id);
}

void Calendar::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    const qsizetype count = dayAppointmentCount();
    const qsizetype current = selectedIndex();
    auto select = [this](qsizetype index) {
        setSelectedIndex(index);
        ensureVisible(index);
    };
    switch (event->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case Qt::Key_Left:
        if (count > 0)
            select(current < 0 ? count - 1 : std::max<qsizetype>(0, current - 1));
        break;
    case Qt::Key_Right:
        if (count > 0)
            select(current < 0 ? 0 : std::min(count - 1, current + 1));
        break;
    case Qt::Key_Space:
        if (current >= 0)
            raiseClickAt(current);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current >= 0)
            raiseDoubleClickAt(current);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void Calendar::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    m_band->viewport()->update();
    notifyAccessibleSelection();
}

void Calendar::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    m_band->viewport()->update();
}

bool Calendar::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Id id = timedIdAt(help->pos());
        if (id == 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), toolTipText(id), viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void Calendar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    m_clicks->release(timedIdAt(event->position().toPoint()));
}

void Calendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    m_clicks->doublePress(timedIdAt(event->position().toPoint()));
}

void Calendar::raiseClick(Id id)
{
    // A copy, so that the listener's appointment survives a removal made while it runs.
    if (const auto *found = entry(id)) {
        const Appointment appointment = found->appointment;
        Q_EMIT OnAppointmentClick(appointment);
    }
}

void Calendar::raiseDoubleClick(Id id)
{
    if (const auto *found = entry(id)) {
        const Appointment appointment = found->appointment;
        Q_EMIT OnAppointmentDblClick(appointment);
    }
}

void Calendar::notifyAccessibility()
{
    CalendarAccessible::childrenChanged(this);
}

void Calendar::notifyAccessibleAdded(Id id)
{
    // The index needs the layout, so additions are told from the event loop, once per burst:
    // a thousand additions cost one layout, also while an assistive technology listens.
    if (!CalendarAccessible::anyoneListens())
        return;
    m_accessibleAdded.push_back(id);
    if (m_accessibleAdded.size() == 1)
        QMetaObject::invokeMethod(this, &Calendar::flushAccessibleAdded, Qt::QueuedConnection);
}

void Calendar::flushAccessibleAdded()
{
    std::vector<Id> added;
    added.swap(m_accessibleAdded);
    // Past a few dozen, one "children changed" says it better than an event per child.
    constexpr size_t individually = 64;
    if (added.size() > individually) {
        CalendarAccessible::childrenChanged(this);
        return;
    }
    for (Id id : added)
        CalendarAccessible::childAdded(this, [this, id] { return dayIndexOf(id); });
}

void Calendar::notifyAccessibleSelection()
{
    m_band->setSelectedId(m_selected);
    CalendarAccessible::selectionChanged(this, selectedIndex());
}

QSize Calendar::sizeHint() const
{
    return QSize(m_gutterWidth + 320, 9 * m_hourHeight + 2 * frameWidth());
}

QSize Calendar::minimumSizeHint() const
{
    return QSize(m_gutterWidth + 40, 2 * m_hourHeight);
}
