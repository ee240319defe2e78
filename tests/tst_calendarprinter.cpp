// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "support/pdfpages.h"

#include <Zentrav/calendar.h>
#include <Zentrav/calendarprinter.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>

#include <unistd.h>

#include <map>
#include <set>

using namespace Zentrav;

namespace {

// What one page sent to the paint engine.
struct PageRecord
{
    struct Text
    {
        QString text;
        QPointF at; // the baseline's start in device coordinates
    };
    std::vector<Text> texts;
    int rects = 0;
    int lines = 0;
    int paths = 0;
    int polygons = 0;
    int images = 0; // images and pixmaps: a picture where lines and text were wanted

    bool hasText(const QString &text) const
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const Text &t) { return t.text.contains(text); });
    }
};

// A paint engine that draws nothing and records what it is asked to draw, a page for each
// painter begun on its device. It claims every feature, so that QPainter hands it texts,
// transforms and images as they are rather than emulating them.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine()
        : QPaintEngine(AllFeatures)
    { }

    std::vector<PageRecord> pages;

    bool begin(QPaintDevice *) override
    {
        pages.emplace_back();
        m_transform = QTransform();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &changed) override
    {
        if (changed.state() & DirtyTransform)
            m_transform = changed.transform();
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        pages.back().texts.push_back({ item.text(), m_transform.map(p) });
    }
    void drawRects(const QRect *, int count) override { pages.back().rects += count; }
    void drawRects(const QRectF *, int count) override { pages.back().rects += count; }
    void drawLines(const QLine *, int count) override { pages.back().lines += count; }
    void drawLines(const QLineF *, int count) override { pages.back().lines += count; }
    void drawPath(const QPainterPath &) override { ++pages.back().paths; }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++pages.back().polygons; }
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override { ++pages.back().polygons; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override
    {
        ++pages.back().images;
    }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override
    {
        ++pages.back().images;
    }
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        ++pages.back().images;
    }

private:
    QTransform m_transform;
};

// A page of a given size and resolution that records what is painted on it.
class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(QSize size, int dpi)
        : m_size(size)
        , m_dpi(dpi)
    { }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    std::vector<PageRecord> &pages() { return m_engine.pages; }
    QRect pageRect() const { return QRect(QPoint(0, 0), m_size); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return int(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM:
            return int(m_size.height() * 25.4 / m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    int m_dpi;
    mutable RecordingEngine m_engine;
};

const QDate Day(2026, 3, 2);

struct Meeting
{
    int startMinute;
    int endMinute;
    QString subject;
};

// Short subjects, so that no block elides them; one runs across most of the day, so that page
// breaks fall inside it.
const std::vector<Meeting> Meetings = {
    { 1 * 60, 2 * 60, QStringLiteral("Night") },
    { 9 * 60, 9 * 60 + 45, QStringLiteral("Standup") },
    { 9 * 60 + 30, 15 * 60, QStringLiteral("Workshop") },
    { 10 * 60 + 30, 12 * 60, QStringLiteral("Review") },
    { 13 * 60, 14 * 60, QStringLiteral("Lunch") },
    { 17 * 60 + 30, 19 * 60, QStringLiteral("Dinner") },
    { 22 * 60, 24 * 60, QStringLiteral("Late") },
};

// A calendar on Day with the meetings, a full-day appointment, and one meeting on the next
// day, which no page of Day may show.
struct Fixture
{
    Fixture()
    {
        calendar.resize(500, 600);
        calendar.setMilitaryTime(true);
        calendar.setDate(Day);
        for (const Meeting &m : Meetings)
            calendar.addAppointment(QDateTime(Day, QTime(0, 0)).addSecs(m.startMinute * 60),
                                    QDateTime(Day, QTime(0, 0)).addSecs(m.endMinute * 60),
                                    m.subject, QString());
        calendar.addFullDayAppointment(Day, QStringLiteral("Holiday"), QString());
        calendar.addAppointment(QDateTime(Day.addDays(1), QTime(9, 0)),
                                QDateTime(Day.addDays(1), QTime(10, 0)),
                                QStringLiteral("Elsewhere"), QString());
    }

    // Every page of a print on a recording device, one painter per page.
    std::vector<PageRecord> record(const CalendarPrintOptions &options, RecordingDevice &device)
    {
        const CalendarPrinter printer(calendar, options);
        const int count = printer.pageCount(device, device.pageRect());
        for (int page = 0; page < count; ++page) {
            QPainter painter(&device);
            printer.paintPage(painter, page, device.pageRect());
        }
        return device.pages();
    }

    Calendar calendar;
};

// The hours whose gutter label ("09:00") a page has, on the 24-hour clock.
std::set<int> labelledHours(const PageRecord &page)
{
    static const QRegularExpression label(QStringLiteral("^(\\d\\d):00$"));
    std::set<int> hours;
    for (const PageRecord::Text &t : page.texts) {
        const QRegularExpressionMatch match = label.match(t.text);
        if (match.hasMatch())
            hours.insert(match.captured(1).toInt());
    }
    return hours;
}

// US Letter with margins of half an inch, at a resolution.
QSize letterAt(int dpi)
{
    return QSize(int(7.5 * dpi), 10 * dpi);
}

} // namespace

class tst_CalendarPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void drawsLinesShapesAndTextOnly_data();
    void drawsLinesShapesAndTextOnly();
    void recorderSeesTheScreensKeptPictures();
    void splitsTheHoursOverPages_data();
    void splitsTheHoursOverPages();
    void blocksRunningPastAPageStayOffItsHeader();
    void appointmentsAreOnThePagesOfTheirHours_data();
    void appointmentsAreOnThePagesOfTheirHours();
    void manyFullDayAppointmentsEndInAMoreRow();
    void printsTheCalendarsColumnsSideBySide();
    void workingHoursRoundOutward_data();
    void workingHoursRoundOutward();

    void writesAPdfOfEveryPage_data();
    void writesAPdfOfEveryPage();
    void unwritablePdfFailsWithItsReason_data();
    void unwritablePdfFailsWithItsReason();
};

void tst_CalendarPrinter::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_CalendarPrinter::drawsLinesShapesAndTextOnly_data()
{
    QTest::addColumn<int>("dpi"); // 0: the calendar's own
    QTest::addColumn<bool>("fit");
    QTest::addColumn<bool>("rightToLeft");
    // At the calendar's resolution a painter draws whole pixels: where the screen copies its
    // kept pictures.
    QTest::newRow("at the calendar's resolution") << 0 << false << false;
    QTest::newRow("at 300 dpi") << 300 << false << false;
    QTest::newRow("at 1200 dpi, fitted to a page") << 1200 << true << false;
    QTest::newRow("right to left") << 0 << false << true;
}

void tst_CalendarPrinter::drawsLinesShapesAndTextOnly()
{
    QFETCH(int, dpi);
    QFETCH(bool, fit);
    QFETCH(bool, rightToLeft);
    Fixture f;
    if (rightToLeft)
        f.calendar.setLayoutDirection(Qt::RightToLeft);
    if (dpi == 0)
        dpi = f.calendar.logicalDpiY();
    RecordingDevice device(letterAt(dpi), dpi);
    CalendarPrintOptions options;
    options.setFitToPage(fit);
    const std::vector<PageRecord> pages = f.record(options, device);
    QVERIFY(!pages.empty());
    int paths = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const PageRecord &page = pages[i];
        QCOMPARE(page.images, 0);
        QVERIFY2(page.rects > 0, qPrintable(QString::number(i)));
        QVERIFY2(!page.texts.empty(), qPrintable(QString::number(i)));
        paths += page.paths;
    }
    // The rounded blocks, as outlines.
    QVERIFY(paths >= int(Meetings.size()));
}

// The control for the test above: the same recorder sees the pictures the screen's paint
// copies, so a print that fell back on them would be caught.
void tst_CalendarPrinter::recorderSeesTheScreensKeptPictures()
{
    Fixture f;
    f.calendar.scrollToTime(QTime(9, 0));
    RecordingDevice device(f.calendar.size(), f.calendar.logicalDpiY());
    f.calendar.render(&device);
    int images = 0;
    for (const PageRecord &page : device.pages())
        images += page.images;
    QVERIFY(images > 0);
}

void tst_CalendarPrinter::splitsTheHoursOverPages_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<qreal>("hourHeight"); // points; 0 for the calendar's
    QTest::addColumn<bool>("fit");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("page");
    QTest::newRow("the whole day, as on the screen")
            << 0 << 24 << 0.0 << false << 300 << letterAt(300);
    QTest::newRow("the working day, an inch an hour")
            << 8 << 17 << 72.0 << false << 600 << letterAt(600);
    QTest::newRow("taller hours than a page: one a page")
            << 6 << 10 << 2000.0 << false << 300 << letterAt(300);
    QTest::newRow("the whole day fitted") << 0 << 24 << 0.0 << true << 1200 << letterAt(1200);
    QTest::newRow("landscape, from the evening")
            << 18 << 24 << 50.0 << false << 300 << QSize(10 * 300, int(7.5 * 300));
}

// Every page has the date and the labels of its own hours, and together the pages hold each
// hour of the span once.
void tst_CalendarPrinter::splitsTheHoursOverPages()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(qreal, hourHeight);
    QFETCH(bool, fit);
    QFETCH(int, dpi);
    QFETCH(QSize, page);
    Fixture f;
    RecordingDevice device(page, dpi);
    CalendarPrintOptions options;
    options.setHours(from, to);
    options.setHourHeight(hourHeight);
    options.setFitToPage(fit);
    const CalendarPrinter printer(f.calendar, options);
    const int count = printer.pageCount(device, device.pageRect());
    if (fit)
        QCOMPARE(count, 1);
    const std::vector<PageRecord> pages = f.record(options, device);
    QCOMPARE(int(pages.size()), count);
    const QString date = QLocale().toString(Day, QLocale::LongFormat);
    int next = from;
    for (int i = 0; i < count; ++i) {
        const auto [first, end] = printer.hoursOnPage(device, device.pageRect(), i);
        QCOMPARE(first, next); // no gap, no overlap
        QVERIFY(end > first);
        next = end;
        QVERIFY2(pages[size_t(i)].hasText(date), qPrintable(QString::number(i)));
        std::set<int> expected;
        for (int hour = first; hour < end; ++hour)
            expected.insert(hour);
        QCOMPARE(labelledHours(pages[size_t(i)]), expected);
    }
    QCOMPARE(next, to);
}

// A block that starts on an earlier page is cut at the top of the hours, not drawn over the
// date and the full-day rows: each page's header is the same as a print of the day without
// timed appointments has.
void tst_CalendarPrinter::blocksRunningPastAPageStayOffItsHeader()
{
    Fixture f;
    Calendar bare;
    bare.resize(f.calendar.size());
    bare.setMilitaryTime(true);
    bare.setDate(Day);
    bare.addFullDayAppointment(Day, QStringLiteral("Holiday"), QString());
    const int dpi = f.calendar.logicalDpiY();
    CalendarPrintOptions options;
    options.setHourHeight(200); // three hours a page: the workshop crosses a page's top
    RecordingDevice device(letterAt(dpi), dpi);
    const std::vector<PageRecord> pages = f.record(options, device);
    QVERIFY(pages.size() > 2);
    const CalendarPrinter full(f.calendar, options);
    const CalendarPrinter empty(bare, options);
    auto paint = [&](const CalendarPrinter &printer, int page) {
        QImage image(letterAt(dpi), QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        QPainter painter(&image);
        printer.paintPage(painter, page, image.rect());
        return image;
    };
    const int lineHeight = QFontMetrics(f.calendar.font()).height();
    int crossed = 0;
    for (int page = 0; page < int(pages.size()); ++page) {
        const auto [first, end] = full.hoursOnPage(device, device.pageRect(), page);
        // The first hour's label sits just under the header.
        double labelBaseline = -1;
        for (const PageRecord::Text &t : pages[size_t(page)].texts) {
            if (t.text == QStringLiteral("%1:00").arg(first, 2, 10, QLatin1Char('0')))
                labelBaseline = t.at.y();
        }
        QVERIFY(labelBaseline > lineHeight);
        const int header = int(labelBaseline) - lineHeight;
        const QImage withBlocks = paint(full, page);
        const QImage without = paint(empty, page);
        QCOMPARE(withBlocks.copy(0, 0, withBlocks.width(), header),
                 without.copy(0, 0, without.width(), header));
        // The workshop (9:30 to 15:00) runs past this page's top.
        if (first > 9 && first < 15)
            ++crossed;
    }
    QVERIFY(crossed > 0);
}

void tst_CalendarPrinter::appointmentsAreOnThePagesOfTheirHours_data()
{
    QTest::addColumn<qreal>("hourHeight");
    QTest::newRow("as on the screen") << 0.0;
    QTest::newRow("three hours a page") << 200.0;
    QTest::newRow("one hour a page") << 600.0;
}

// A meeting's subject is on each page whose hours it meets, and on no other; the full-day one
// heads every page; the next day's is nowhere.
void tst_CalendarPrinter::appointmentsAreOnThePagesOfTheirHours()
{
    QFETCH(qreal, hourHeight);
    Fixture f;
    RecordingDevice device(letterAt(300), 300);
    CalendarPrintOptions options;
    options.setHourHeight(hourHeight);
    const CalendarPrinter printer(f.calendar, options);
    const std::vector<PageRecord> pages = f.record(options, device);
    QVERIFY(!pages.empty());
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto [first, end] = printer.hoursOnPage(device, device.pageRect(), int(i));
        const PageRecord &page = pages[i];
        for (const Meeting &m : Meetings) {
            const bool meets = m.startMinute < end * 60 && m.endMinute > first * 60;
            QVERIFY2(page.hasText(m.subject) == meets,
                     qPrintable(QStringLiteral("%1 on page %2 of hours %3-%4")
                                        .arg(m.subject)
                                        .arg(i)
                                        .arg(first)
                                        .arg(end)));
        }
        QVERIFY(page.hasText(QStringLiteral("Holiday")));
        QVERIFY(!page.hasText(QStringLiteral("Elsewhere")));
    }
}

// A calendar of two days prints both side by side on every page, the first day nearer the
// gutter, which is drawn once: each hour's label is on its page one time only.
void tst_CalendarPrinter::printsTheCalendarsColumnsSideBySide()
{
    Fixture f;
    f.calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    f.calendar.setDayCount(2);
    RecordingDevice device(letterAt(300), 300);
    CalendarPrintOptions options;
    options.setHours(8, 18);
    const std::vector<PageRecord> pages = f.record(options, device);
    QVERIFY(!pages.empty());
    auto xOf = [](const PageRecord &page, const QString &text) {
        for (const PageRecord::Text &t : page.texts) {
            if (t.text.contains(text))
                return t.at.x();
        }
        return qreal(-1);
    };
    for (const PageRecord &page : pages) {
        QVERIFY(page.hasText(QStringLiteral("Mon 02/03/2026")));
        QVERIFY(page.hasText(QStringLiteral("Tue 03/03/2026")));
        QCOMPARE(page.images, 0);
        std::map<QString, int> labels;
        for (const PageRecord::Text &t : page.texts) {
            if (t.text.endsWith(QStringLiteral(":00")) && t.text.size() == 5)
                ++labels[t.text];
        }
        QVERIFY(!labels.empty());
        for (const auto &[label, times] : labels)
            QVERIFY2(times == 1, qPrintable(label));
    }
    // The next day's meeting on the page of its hours, right of the first day's.
    bool found = false;
    for (const PageRecord &page : pages) {
        if (!page.hasText(QStringLiteral("Elsewhere")))
            continue;
        found = true;
        QVERIFY(page.hasText(QStringLiteral("Standup")));
        QVERIFY(xOf(page, QStringLiteral("Elsewhere")) > xOf(page, QStringLiteral("Standup")));
        QVERIFY(xOf(page, QStringLiteral("Tue 03/03")) > xOf(page, QStringLiteral("Mon 02/03")));
    }
    QVERIFY(found);
}

// Past what a third of the page holds, the full-day rows end in one "+N more" row: every page
// still shows hours, and the rows and the count together account for every appointment.
void tst_CalendarPrinter::manyFullDayAppointmentsEndInAMoreRow()
{
    Fixture f;
    constexpr int trips = 40;
    for (int i = 0; i < trips; ++i)
        f.calendar.addFullDayAppointment(Day, QStringLiteral("Trip %1").arg(i), QString());
    RecordingDevice device(QSize(600, 500), f.calendar.logicalDpiY());
    const std::vector<PageRecord> pages = f.record(CalendarPrintOptions(), device);
    QVERIFY(!pages.empty());
    static const QRegularExpression more(QStringLiteral("^\\+(\\d+) more$"));
    for (const PageRecord &page : pages) {
        int rows = 0;
        int hidden = -1;
        for (const PageRecord::Text &t : page.texts) {
            if (t.text.startsWith(QStringLiteral("Trip ")) || t.text == QStringLiteral("Holiday"))
                ++rows;
            if (const QRegularExpressionMatch m = more.match(t.text); m.hasMatch())
                hidden = m.captured(1).toInt();
        }
        QVERIFY(rows > 0);
        QVERIFY(hidden > 0);
        QCOMPARE(rows + hidden, trips + 1);
        QVERIFY(!labelledHours(page).empty());
    }
}

void tst_CalendarPrinter::workingHoursRoundOutward_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("whole hours") << QTime(8, 0) << QTime(17, 0) << 8 << 17;
    QTest::newRow("half hours") << QTime(8, 30) << QTime(16, 30) << 8 << 17;
    QTest::newRow("to midnight") << QTime(20, 0) << QTime(23, 59) << 20 << 24;
    QTest::newRow("past midnight: the whole day") << QTime(22, 0) << QTime(6, 0) << 0 << 24;
    QTest::newRow("equal: the whole day") << QTime(9, 0) << QTime(9, 0) << 0 << 24;
}

void tst_CalendarPrinter::workingHoursRoundOutward()
{
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    QFETCH(int, from);
    QFETCH(int, to);
    CalendarPrintOptions options;
    options.setHours(3, 4);
    options.setWorkingHours(start, end);
    QCOMPARE(std::pair(options.fromHour(), options.toHour()), std::pair(from, to));
}

void tst_CalendarPrinter::writesAPdfOfEveryPage_data()
{
    QTest::addColumn<qreal>("hourHeight");
    QTest::addColumn<bool>("fit");
    QTest::newRow("as on the screen") << 0.0 << false;
    QTest::newRow("an inch an hour") << 72.0 << false;
    QTest::newRow("fitted") << 0.0 << true;
}

void tst_CalendarPrinter::writesAPdfOfEveryPage()
{
    QFETCH(qreal, hourHeight);
    QFETCH(bool, fit);
    Fixture f;
    CalendarPrintOptions options;
    options.setHourHeight(hourHeight);
    options.setFitToPage(fit);
    const CalendarPrinter printer(f.calendar, options);
    // The pages a writer of the same layout holds.
    QBuffer sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    QPdfWriter probe(&sink);
    probe.setPageLayout(printer.defaultPageLayout());
    const int expected = printer.pageCount(probe, QRect(0, 0, probe.width(), probe.height()));
    QVERIFY(fit ? expected == 1 : expected > 1);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("day.pdf"));
    QString error;
    QVERIFY2(printer.writePdf(name, &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(pdfPageCount(pdf), expected);
}

void tst_CalendarPrinter::unwritablePdfFailsWithItsReason_data()
{
    QTest::addColumn<QString>("where"); // under the temporary folder
    QTest::addColumn<bool>("readOnlyFolder");
    // A regular file cannot hold a folder, for root too.
    QTest::newRow("under a regular file") << QStringLiteral("plain/day.pdf") << false;
    QTest::newRow("in a missing folder") << QStringLiteral("missing/day.pdf") << false;
    QTest::newRow("in a read-only folder") << QStringLiteral("locked/day.pdf") << true;
}

void tst_CalendarPrinter::unwritablePdfFailsWithItsReason()
{
    QFETCH(QString, where);
    QFETCH(bool, readOnlyFolder);
    // Root writes into any folder whatever its permissions say.
    if (readOnlyFolder && geteuid() == 0)
        QSKIP("run as root: permissions do not stop its writes");
    Fixture f;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    const QString name = dir.filePath(where);
    QString error;
    const bool written = CalendarPrinter(f.calendar).writePdf(name, &error);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QVERIFY2(error.contains(name), qPrintable(error));
    // The reason follows the name, as the file system gave it.
    QVERIFY2(error.size() > name.size() + 5, qPrintable(error));
    QVERIFY(!QFile::exists(name));
}

QTEST_MAIN(tst_CalendarPrinter)

#include "tst_calendarprinter.moc"
