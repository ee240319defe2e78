// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/zentravcalendar_export.h>

#include <QDate>
#include <QRect>
#include <QString>
#include <QTime>

#include <memory>
#include <utility>

class QPageLayout;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace Zentrav {

class Calendar;
class CalendarPrinterPrivate;

/// What a CalendarPrinter prints: a day, a span of its hours and how tall an hour is drawn.
///
/// The defaults print the calendar's own day, all of its hours, an hour as tall on paper as it
/// is on the screen.
class ZENTRAVCALENDAR_EXPORT CalendarPrintOptions
{
public:
    /// The hours [fromHour(), toHour()) are printed, 0 <= fromHour() < toHour() <= 24.
    int fromHour() const { return m_fromHour; }
    /// The hour after the last one printed; 24 ends with the day.
    int toHour() const { return m_toHour; }
    /// Prints the hours [\p from, \p to); ignored unless 0 <= \p from < \p to <= 24.
    void setHours(int from, int to);
    /// The hours a working day from \p start to \p end touches, whole hours around it; all
    /// of the day when the working day passes midnight or is the whole day.
    void setWorkingHours(QTime start, QTime end);

    /// The day printed; a null date (the default) prints the day the calendar shows.
    QDate date() const { return m_date; }
    /// Prints \p date; a null or invalid date prints the day the calendar shows.
    void setDate(QDate date) { m_date = date.isValid() ? date : QDate(); }

    /// How tall an hour is printed, in points (1/72 inch); 0 (the default) draws it as tall as
    /// the calendar's hourHeight() is on its screen.
    qreal hourHeight() const { return m_hourHeight; }
    /// Sets the hour height in points; a value that is not positive stands for the default.
    void setHourHeight(qreal points) { m_hourHeight = points > 0 ? points : 0; }

    /// Whether the hours are fitted onto one page, the hour height then following from the
    /// page (hourHeight() is not used).
    bool fitsToPage() const { return m_fitToPage; }
    /// Fits the hours onto one page, or splits them over pages at hourHeight().
    void setFitToPage(bool fit) { m_fitToPage = fit; }

private:
    QDate m_date;
    qreal m_hourHeight = 0;
    int m_fromHour = 0;
    int m_toHour = 24;
    bool m_fitToPage = false;
};

/// Prints or exports a calendar's day in vector form, through the same painting as the screen.
///
/// Each page holds a header with the date in the calendar's locale's long format and the day's
/// full-day appointments, and below it the hour gutter and as many of the hours as fit at the
/// hour height; the hours are split over as many pages as they need, each hour on exactly one
/// page. The calendar's font, palette, clock, layout direction and working day are used; the
/// selection, the keyboard's cursor and the current time are not printed. Lines, shapes and
/// text reach the device as such (no picture of them is drawn), so a PDF keeps its text and
/// scales without loss.
///
/// Lengths follow the device's resolution: a pixel of the calendar's screen is printed as
/// large as it is seen there. Where more appointments overlap than fit side by side on the
/// page, the "+N" markers of the screen stand for the rest; the full-day band shows as many
/// rows as fit in a third of the page, then one "+N more" row.
///
/// The printer reads the calendar when it paints: the calendar must outlive it, and stay
/// unchanged while a document is printed.
class ZENTRAVCALENDAR_EXPORT CalendarPrinter
{
public:
    /// A printer of \p calendar with \p options.
    explicit CalendarPrinter(const Calendar &calendar,
                             const CalendarPrintOptions &options = CalendarPrintOptions());
    ~CalendarPrinter();
    CalendarPrinter(const CalendarPrinter &) = delete;
    CalendarPrinter &operator=(const CalendarPrinter &) = delete;

    /// The options the pages are made with.
    CalendarPrintOptions options() const;

    /// What a user most often wants printed of \p calendar's day: the hours of its working day
    /// (setWorkingHours()), widened to take in every timed appointment of the day, so that
    /// none is left off.
    static CalendarPrintOptions workingDayOptions(const Calendar &calendar);

    /// How many pages the hours need on pages of \p pageRect (in the device coordinates of a
    /// painter on \p device) at the resolution of \p device. At least 1.
    int pageCount(const QPaintDevice &device, const QRect &pageRect) const;
    /// The hours [first, second) that page \p page holds, for the page geometry of pageCount().
    std::pair<int, int> hoursOnPage(const QPaintDevice &device, const QRect &pageRect,
                                    int page) const;
    /// Paints page \p page (from 0) into \p pageRect of \p painter's device. The painter's
    /// state is kept as it was.
    void paintPage(QPainter &painter, int page, const QRect &pageRect) const;

    /// Prints every page on \p device, its whole paint area a page, calling newPage() between
    /// them. False when painting on the device cannot begin or a page cannot be added.
    bool print(QPagedPaintDevice *device) const;

    /// Writes every page to a PDF file named \p fileName, on pages of \p layout. The file is
    /// replaced only once the document is whole. False when it cannot be written, with the
    /// reason in \p errorString when it is given.
    bool writePdf(const QString &fileName, const QPageLayout &layout,
                  QString *errorString = nullptr) const;
    /// The same on the page size of the calendar's locale: US Letter where it measures in
    /// inches, else A4, with margins of 15 mm.
    bool writePdf(const QString &fileName, QString *errorString = nullptr) const;

    /// The page layout writePdf() uses when none is given.
    QPageLayout defaultPageLayout() const;

private:
    std::unique_ptr<CalendarPrinterPrivate> const d;
};

} // namespace Zentrav
