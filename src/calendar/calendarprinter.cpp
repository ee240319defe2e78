// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/calendarprinter.h>

#include "alldayband.h"
#include "appointmentpainter.h"
#include "calendar_p.h"
#include "daycanvas.h"
#include "daygeometry.h"
#include "daylayout.h"
#include "dayoverflow.h"
#include "daypainter.h"
#include "elidedtextcache.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace Zentrav {

void CalendarPrintOptions::setHours(int from, int to)
{
    if (from < 0 || from >= to || to > 24)
        return;
    m_fromHour = from;
    m_toHour = to;
}

void CalendarPrintOptions::setWorkingHours(QTime start, QTime end)
{
    if (!start.isValid() || !end.isValid() || end <= start) {
        setHours(0, 24);
        return;
    }
    const int last = end.hour() + (end == QTime(end.hour(), 0) ? 0 : 1);
    setHours(start.hour(), std::max(start.hour() + 1, last));
}

namespace {

// Room around the date's line in the header, as around a band row's text.
constexpr int HeaderPadding = AllDayBand::RowPadding;
// The full-day rows take at most this part of a page's height: the hours need the rest.
constexpr int BandShareOfPage = 3;

// A column's appointments: its date's, from the calendar's store, laid out for the print.
struct ColumnContent
{
    std::vector<AppointmentStore::StoreIndex> timed;
    std::vector<AppointmentStore::StoreIndex> fullDay;
    DayLayout layout;
};

} // namespace

class CalendarPrinterPrivate
{
public:
    CalendarPrinterPrivate(const Calendar &printed, const CalendarPrintOptions &printOptions)
        : calendar(printed)
        , d(*CalendarPrivate::get(&printed))
        , options(printOptions)
    { }

    // Where everything of a page goes, in the calendar's pixels: the painter is scaled from
    // them to the device's.
    struct Plan
    {
        qreal scaleX = 1;
        qreal scaleY = 1;
        QSize page; // the page in the calendar's pixels
        QFont font; // the calendar's, in pixels: the painter's scale sizes it for the device
        int lineHeight = 0;
        int gutterWidth = 0;
        int minimumBlockWidth = 0;
        int hourHeight = 0;
        int dateHeight = 0; // the date's line
        int rowHeight = 0; // a full-day row's
        qsizetype bandRows = 0; // the rows with an appointment of their own
        bool moreRow = false;
        int bodyTop = 0; // where the hours start
        int hoursPerPage = 1;
        int pageCount = 1;
    };

    // A printed column: a day, and the resource it shows (empty and unfiltered for all).
    struct Printed
    {
        QDate date;
        QString resource;
        bool filtered = false;
    };
    QDate date() const { return options.date().isValid() ? options.date() : calendar.date(); }
    // The day set in the options, or the calendar's columns.
    std::vector<Printed> columns() const;
    Plan plan(const QPaintDevice &device, const QRect &pageRect) const;
    ColumnContent content(const Printed &column, qint32 minimumLength) const;
    qsizetype fullDayCount(const Printed &column) const;
    std::pair<int, int> hoursOn(const Plan &plan, int page) const;
    // A column of the page: the page's `left` to `right` beside the gutter, which the first
    // column draws.
    void paintColumn(QPainter &painter, const Plan &plan, const ColumnContent &content,
                     const Printed &printed, int left, int right, bool first,
                     std::pair<int, int> hours, bool several) const;

    const Calendar &calendar;
    const CalendarPrivate &d;
    const CalendarPrintOptions options;
};

CalendarPrinterPrivate::Plan CalendarPrinterPrivate::plan(const QPaintDevice &device,
                                                          const QRect &pageRect) const
{
    Plan p;
    // A pixel of the calendar's screen is as large on the device as it is seen there.
    p.scaleX = qreal(device.logicalDpiX()) / std::max(1, calendar.logicalDpiX());
    p.scaleY = qreal(device.logicalDpiY()) / std::max(1, calendar.logicalDpiY());
    p.page = QSize(int(std::floor(pageRect.width() / p.scaleX)),
                   int(std::floor(pageRect.height() / p.scaleY)));
    // Sized in the calendar's pixels: a font in points would be sized for the device's
    // resolution and then scaled by the painter again.
    p.font = calendar.font();
    p.font.setPixelSize(std::max(1, calendar.fontInfo().pixelSize()));
    p.lineHeight = QFontMetrics(p.font).height();
    p.gutterWidth
            = DayPainter::makeHourLabels(d.clock, p.font).widest + CalendarPrivate::GutterPadding;
    p.minimumBlockWidth = CalendarPrivate::minimumBlockWidthFor(p.font);
    p.dateHeight = QFontMetrics(AppointmentPainter::Fonts(p.font).bold).height() + HeaderPadding;
    p.rowHeight = AllDayBand::rowHeightFor(p.lineHeight);

    qsizetype fullDay = 0;
    for (const Printed &column : columns())
        fullDay = std::max(fullDay, fullDayCount(column));
    if (fullDay > 0) {
        const qsizetype room = std::max<qsizetype>(
                1, (p.page.height() / BandShareOfPage - 2 * AllDayBand::BandMargin) / p.rowHeight);
        p.moreRow = fullDay > room;
        p.bandRows = p.moreRow ? room - 1 : fullDay;
    }
    const qsizetype rows = p.bandRows + (p.moreRow ? 1 : 0);
    p.bodyTop = p.dateHeight + (rows > 0 ? int(rows) * p.rowHeight + 2 * AllDayBand::BandMargin : 0)
            + 1; // the line under the header
    // One pixel below the hours for the line that closes the last one.
    const int room = std::max(1, p.page.height() - p.bodyTop - 1);
    const int hours = options.toHour() - options.fromHour();
    if (options.fitsToPage()) {
        p.hourHeight = std::max(1, room / hours);
    } else if (options.hourHeight() > 0) {
        p.hourHeight = std::max(
                1, int(std::lround(options.hourHeight() * calendar.logicalDpiY() / 72.0)));
    } else {
        p.hourHeight = d.hourHeight;
    }
    // At least one hour on each page.
    p.hourHeight = std::min(p.hourHeight, room);
    const int fitting = std::max(1, room / p.hourHeight);
    p.pageCount = (hours + fitting - 1) / fitting;
    // As many hours on each page, give or take one, rather than a last page of leftovers.
    p.hoursPerPage = (hours + p.pageCount - 1) / p.pageCount;
    p.pageCount = (hours + p.hoursPerPage - 1) / p.hoursPerPage;
    return p;
}

std::vector<CalendarPrinterPrivate::Printed> CalendarPrinterPrivate::columns() const
{
    std::vector<Printed> result;
    if (options.date().isValid()) {
        result.push_back({ options.date(), QString(), false });
        return result;
    }
    for (qsizetype c = 0; c < d.model.columnCount(); ++c) {
        const DayModel::ColumnKey key = d.model.columnKey(c);
        result.push_back({ key.date, key.resource, key.filtered });
    }
    return result;
}

ColumnContent CalendarPrinterPrivate::content(const Printed &column, qint32 minimumLength) const
{
    ColumnContent c;
    const AppointmentStore &store = d.model.store();
    const qint64 dayNumber = DateTime::epoch().daysTo(column.date);
    // As the calendar's day model lists its day: the timed ones in the store's order are the
    // layout's input, the full-day ones in the order of adding.
    for (const AppointmentStore::StoreIndex i : store.indicesOn(dayNumber)) {
        if (column.filtered && store.resource(store.at(i)) != column.resource)
            continue;
        (store.at(i).isFullDay() ? c.fullDay : c.timed).push_back(i);
    }
    const qint64 dayStart = dayNumber * DateTime::MSecsPerDay;
    std::vector<DayLayout::Span> spans;
    spans.reserve(c.timed.size());
    for (const AppointmentStore::StoreIndex i : c.timed) {
        const auto [startMSecs, endMSecs] = store.at(i).times();
        const qint64 start = std::clamp(startMSecs - dayStart, qint64(0), DateTime::MSecsPerDay);
        const qint64 end = std::clamp(endMSecs - dayStart, qint64(0), DateTime::MSecsPerDay);
        spans.push_back(DayLayout::Span { qint32(start), qint32(end) });
    }
    c.layout = DayLayout::compute(spans, minimumLength);
    return c;
}

qsizetype CalendarPrinterPrivate::fullDayCount(const Printed &column) const
{
    const AppointmentStore &store = d.model.store();
    const std::vector<AppointmentStore::StoreIndex> all
            = store.indicesOn(DateTime::epoch().daysTo(column.date));
    return std::count_if(all.begin(), all.end(), [&](AppointmentStore::StoreIndex i) {
        return store.at(i).isFullDay()
                && (!column.filtered || store.resource(store.at(i)) == column.resource);
    });
}

std::pair<int, int> CalendarPrinterPrivate::hoursOn(const Plan &plan, int page) const
{
    const int from
            = options.fromHour() + std::clamp(page, 0, plan.pageCount - 1) * plan.hoursPerPage;
    return { from, std::min(options.toHour(), from + plan.hoursPerPage) };
}

void CalendarPrinterPrivate::paintColumn(QPainter &painter, const Plan &plan,
                                         const ColumnContent &content, const Printed &printed,
                                         int areaLeft, int areaRight, bool first,
                                         std::pair<int, int> hours, bool several) const
{
    const QDate day = printed.date;
    const QRect column(QPoint(0, 0), plan.page);
    const QPalette palette = calendar.palette();
    const QLocale locale = calendar.locale();
    const Qt::LayoutDirection direction = calendar.layoutDirection();
    const AppointmentPainter::Fonts fonts(plan.font, direction);
    const AppointmentStore &store = d.model.store();
    // The page's geometry narrowed to the column, as the screen narrows a view to its column.
    const DayGeometry header
            = DayGeometry(column.width(), plan.gutterWidth, TimeScale { plan.hourHeight, 0 },
                          direction, plan.minimumBlockWidth)
                      .column(areaLeft, areaRight - areaLeft);
    BlockPictures direct(BlockPictures::Keep::None);
    painter.save();
    painter.translate(column.topLeft());
    const QRect top = header.visual(first ? QRect(0, 0, areaRight, plan.bodyTop)
                                          : QRect(areaLeft, 0, areaRight - areaLeft, plan.bodyTop));
    painter.setClipRect(top);
    painter.fillRect(top, palette.color(QPalette::Window));
    // The date over the day's blocks, where the band's rows start.
    const int left = areaLeft + DayGeometry::BlockGap;
    const int right = areaRight - DayGeometry::RightMargin;
    // Several columns name their day shortly, and their resource.
    QString title = several ? locale.toString(day, QStringLiteral("ddd "))
                    + locale.toString(day, QLocale::ShortFormat)
                            : locale.toString(day, QLocale::LongFormat);
    if (printed.filtered) {
        for (const CalendarResource &resource : d.resources) {
            if (resource.id == printed.resource)
                title += QStringLiteral(", ") + resource.name;
        }
    }
    painter.setPen(palette.color(QPalette::WindowText));
    painter.setFont(fonts.bold);
    painter.drawText(
            header.visual(QRect(left, 0, std::max(0, right - left), plan.dateHeight)),
            Qt::AlignVCenter | Qt::TextSingleLine
                    | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft),
            QFontMetrics(fonts.bold).elidedText(title, Qt::ElideRight, std::max(0, right - left)));
    const QFontMetrics boldMetrics(fonts.bold);
    auto rowBlock = [&](qsizetype row) {
        const int rowTop = plan.dateHeight + AllDayBand::BandMargin + int(row) * plan.rowHeight;
        return header.visual(QRect(left, rowTop + AllDayBand::RowGap / 2, std::max(0, right - left),
                                   plan.rowHeight - AllDayBand::RowGap));
    };
    for (qsizetype row = 0; row < plan.bandRows && row < qsizetype(content.fullDay.size()); ++row)
        AllDayBand::paintRow(painter, direct, rowBlock(row), palette, fonts, boldMetrics, store,
                             store.at(content.fullDay[size_t(row)]), false);
    if (plan.moreRow) {
        const QRect block = rowBlock(plan.bandRows);
        AppointmentPainter::paintMarker(
                painter, direct, block, block, AppointmentPainter::colors(palette, false), fonts,
                AllDayBand::moreRowText(locale, qint64(content.fullDay.size()) - plan.bandRows));
    }
    DayPainter::fillLine(painter, top.adjusted(0, plan.bodyTop - 1 - top.top(), 0, 0),
                         palette.color(QPalette::Mid));

    // The hours of the page, scrolled so that the first one starts under the header.
    const TimeScale scale { plan.hourHeight, hours.first * plan.hourHeight - plan.bodyTop };
    const DayGeometry geometry = DayGeometry(column.width(), plan.gutterWidth, scale, direction,
                                             plan.minimumBlockWidth)
                                         .column(areaLeft, areaRight - areaLeft);
    ElidedTextCache texts(plan.font);
    const DayPainter::HourLabels labels = DayPainter::makeHourLabels(d.clock, plan.font);
    const DayOverflow hidden = DayOverflow::compute(content.layout, geometry.fittingColumns());
    const std::optional<WorkDay> workDay = d.m_workWeek.workDayFor(day, printed.resource);
    DayCanvas::paintPrinted(painter,
                            DayCanvas::PrintedColumn { geometry, store, content.timed,
                                                       content.layout, hidden, texts, d.clock,
                                                       palette, locale, fonts, workDay,
                                                       labels.labels, hours, first });
    // The line between columns, from the header down to the last hour.
    if (several) {
        painter.setClipping(false);
        const int bottom = plan.bodyTop + (hours.second - hours.first) * plan.hourHeight + 1;
        DayPainter::fillLine(painter, header.visual(QRect(areaRight - 1, 0, 1, bottom)),
                             palette.color(QPalette::Mid));
    }
    painter.restore();
}

CalendarPrinter::CalendarPrinter(const Calendar &calendar, const CalendarPrintOptions &options)
    : d(std::make_unique<CalendarPrinterPrivate>(calendar, options))
{ }

CalendarPrinter::~CalendarPrinter() = default;

CalendarPrintOptions CalendarPrinter::options() const
{
    return d->options;
}

CalendarPrintOptions CalendarPrinter::workingDayOptions(const Calendar &calendar)
{
    CalendarPrintOptions options;
    options.setWorkingHours(calendar.workDayStart(), calendar.workDayEnd());
    const CalendarPrivate &d = *CalendarPrivate::get(&calendar);
    const AppointmentStore &store = d.model.store();
    const qint64 dayStart = d.model.dayNumber() * DateTime::MSecsPerDay;
    int from = options.fromHour();
    int to = options.toHour();
    for (const AppointmentStore::StoreIndex i : store.indicesOn(d.model.dayNumber())) {
        const AppointmentStore::Entry &entry = store.at(i);
        if (entry.isFullDay())
            continue;
        const auto [start, end] = entry.times();
        const qint64 first = std::clamp(start - dayStart, qint64(0), DateTime::MSecsPerDay);
        const qint64 last = std::clamp(end - dayStart, first, DateTime::MSecsPerDay);
        from = std::min(from, int(first / DateTime::MSecsPerHour));
        // The hour its end falls in, unless it ends on the hour.
        to = std::max(to, int((last + DateTime::MSecsPerHour - 1) / DateTime::MSecsPerHour));
    }
    options.setHours(from, std::max(to, from + 1));
    return options;
}

int CalendarPrinter::pageCount(const QPaintDevice &device, const QRect &pageRect) const
{
    return d->plan(device, pageRect).pageCount;
}

std::pair<int, int> CalendarPrinter::hoursOnPage(const QPaintDevice &device, const QRect &pageRect,
                                                 int page) const
{
    return d->hoursOn(d->plan(device, pageRect), page);
}

void CalendarPrinter::paintPage(QPainter &painter, int page, const QRect &pageRect) const
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return;
    const CalendarPrinterPrivate::Plan plan = d->plan(*device, pageRect);
    const std::vector<CalendarPrinterPrivate::Printed> columns = d->columns();
    const qint32 minimumLength = DayGeometry::minimumBlockLength(plan.hourHeight, plan.lineHeight);
    painter.save();
    painter.translate(pageRect.topLeft());
    painter.scale(plan.scaleX, plan.scaleY);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The columns share the width beside the gutter, as they do on the screen; each paints its
    // own date and hours in its own part of the page.
    const int areaWidth = std::max(0, plan.page.width() - plan.gutterWidth);
    const auto count = qsizetype(columns.size());
    for (qsizetype c = 0; c < count; ++c) {
        const int left = plan.gutterWidth
                + int(std::lround(double(areaWidth) * double(c) / double(count)));
        const int right = plan.gutterWidth
                + int(std::lround(double(areaWidth) * double(c + 1) / double(count)));
        d->paintColumn(painter, plan, d->content(columns[size_t(c)], minimumLength),
                       columns[size_t(c)], left, right, c == 0, d->hoursOn(plan, page), count > 1);
    }
    painter.restore();
}

bool CalendarPrinter::print(QPagedPaintDevice *device) const
{
    if (!device)
        return false;
    QPainter painter;
    if (!painter.begin(device))
        return false;
    const QRect page(0, 0, device->width(), device->height());
    const int pages = pageCount(*device, page);
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !device->newPage()) {
            painter.end();
            return false;
        }
        paintPage(painter, i, page);
    }
    return painter.end();
}

QPageLayout CalendarPrinter::defaultPageLayout() const
{
    const bool inches = d->calendar.locale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

bool CalendarPrinter::writePdf(const QString &fileName, QString *errorString) const
{
    return writePdf(fileName, defaultPageLayout(), errorString);
}

bool CalendarPrinter::writePdf(const QString &fileName, const QPageLayout &layout,
                               QString *errorString) const
{
    auto fail = [&](const QString &reason) {
        if (errorString)
            *errorString = Calendar::tr("Cannot write %1: %2").arg(fileName, reason);
        return false;
    };
    // Written beside the file and put in its place when whole: a failure never leaves a
    // broken document where the old one was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setTitle(d->calendar.locale().toString(d->date(), QLocale::LongFormat));
        if (!print(&writer))
            return fail(file.error() != QFileDevice::NoError
                                ? file.errorString()
                                : Calendar::tr("the PDF could not be made"));
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace Zentrav
