// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentmime.h"
#include "calendarharness.h"
#include "calendarscript.h"
#include "daymodelprotocol.h"
#include <Zentrav/datetime.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

// Writes the fuzz targets' seed corpora from the named scenarios below, or checks them:
//   make_corpus write <corpus folder>   (re)writes every seed; commit what it writes
//   make_corpus check <corpus folder>   fails when a seed is missing, stale or unknown
// Both first run each fuzz_calendar scenario through the harness and fail unless it decodes to
// exactly the calls it was written as, its last call reaching the input's last byte: so a change
// to how the harness reads its bytes cannot leave the seeds quietly meaning something else.

using namespace CalendarProtocol;
using Zentrav::DateTime;
using S = CalendarScript;

namespace {

using Corpus = std::map<QString, QByteArray>; // file name to contents

// One seed of fuzz_calendar. The table below holds functions rather than finished scripts, so
// nothing is built while the program's globals are set up: calendarCorpus calls them one at a
// time, after main has initialized the harness.
struct Scenario
{
    // Doubles as the seed's file name and as its key in the Corpus map, so it must be unique: a
    // second scenario of the same name would replace the first one's bytes.
    const char *name;
    std::function<CalendarScript()> write;
};

// fuzz_calendar: call sequences. The calendar starts 600 x 800 with 40 pixels an hour and 8:00 at
// the top.
const Scenario calendarScenarios[] = {
    // At 300 pixels high it scrolls far enough for 10:00 to reach the top.
    { "sample_meetings",
      [] {
          // The chain runs on a temporary that dies at the end of this statement. The lambda
          // returns by value, so std::move lets the result take over the script's contents before
          // that happens. The other scenarios rely on the same pattern. The mouse calls follow
          // Qt's order for a double click: press, release, double click, release, all at one
          // point.
          return std::move(S(false).resize(600, 300)
                                   .sampleMeetings()
                                   .scroll(S::timeOfDay(10, 0))
                                   .render(400, 400, 0, 0)
                                   .hitNear(300, 100)
                                   .mouse(QEvent::MouseButtonPress, Qt::LeftButton, 300, 100)
                                   .events()
                                   .mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 300, 100)
                                   .events()
                                   .mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, 300, 100)
                                   .mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 300, 100)
                                   .events());
      } },
    { "full_day",
      [] {
          // The one note among four otherwise empty ones has a CR LF line break in it. The last
          // render comes after removeAll, so a painting is also asked for once the appointments
          // have been taken away.
          const S::Text note = S::utf8(QStringLiteral("Note:\r\nRemember to bring the agenda"));
          return std::move(
                  S(false).addFullDay(S::utf8(QStringLiteral("Fullday appointment 1")), S::empty())
                          .addFullDay(S::utf8(QStringLiteral("Fullday appointment 2")), note)
                          .addFullDay(S::utf8(QStringLiteral("Fullday appointment 3")), S::empty())
                          .addFullDay(S::utf8(QStringLiteral("Fullday appointment 4")), S::empty())
                          .render(512, 200, 0, 0)
                          .mouse(QEvent::MouseButtonPress, Qt::LeftButton, 200, 10, true)
                          .events()
                          .mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 200, 10, true)
                          .events()
                          .hitNear(200, 10)
                          .inspect(0, DayAction::Select)
                          .removeAll()
                          .render(100, 100, 0, 0));
      } },
    { "refused_values",
      [] {
          // The edge numbers agree with positions in edgeDouble's table: 0 and 1 are the NaNs, 2
          // and 3 the infinities, 8 and 9 are 1e308 and -1e308, 22 is the first day and 25 a whole
          // day before it, 28 the last day and 32 a whole day after it. A value put into the
          // middle of that table would shift the later ones, so these seeds would then no longer
          // match their subjects. The working days after them run backwards (22:00 to 6:00) and
          // have no length (8:00 to 8:00).
          return std::move(S(false).add(S::edge(0), S::timeOfDay(9, 0),
                                        S::utf8(QStringLiteral("nan")), S::empty())
                                   .add(S::timeOfDay(9, 0), S::edge(2),
                                        S::utf8(QStringLiteral("inf")), S::empty())
                                   .add(S::edge(8), S::edge(9), S::empty(), S::empty())
                                   .add(S::edge(25), S::edge(22),
                                        S::utf8(QStringLiteral("before 1601")), S::empty())
                                   .add(S::edge(28), S::edge(32),
                                        S::utf8(QStringLiteral("after 9999")), S::empty())
                                   .workDay(S::edge(3), S::timeOfDay(17, 0))
                                   .workDay(S::timeOfDay(22, 0), S::timeOfDay(6, 0))
                                   .workDay(S::timeOfDay(8, 0), S::timeOfDay(8, 0))
                                   .scroll(S::edge(1))
                                   .scroll(S::timeOfDay(23, 59))
                                   .scroll(S::raw(-1e308)));
      } },
    { "settings",
      [] {
          // The raw values -32768 and 32767 are the two ends of a signed 16-bit number. The same
          // render is repeated with one thing changed before each repeat, first the locale and
          // then the font size, so each painting differs from the one before by a single setting.
          return std::move(S(false).hourHeightExtreme(true)
                                   .hourHeightExtreme(false)
                                   .hourHeightRaw(0)
                                   .hourHeight(601)
                                   .militaryRaw(1)
                                   .military(true)
                                   .militaryRaw(-32768)
                                   .militaryRaw(32767)
                                   .sampleMeetings()
                                   .render(300, 300, 0, 200)
                                   .locale("ar_EG")
                                   .render(300, 300, 0, 200)
                                   .fontPixels(48)
                                   .render(300, 300, 0, 200));
      } },
    { "huge",
      [] {
          // Sizes and texts at their extremes, with the two ends of the 32-bit range as a point to
          // hit. At 600 pixels an hour the 24 hours alone are 14,400 pixels high, so the last
          // render and double click, at 5000, fall well inside the day.
          return std::move(S(false).resizeExtremes(false, false)
                                   .add(S::timeOfDay(0, 0), S::timeOfDay(23, 59),
                                        S::longText(longestText, u'x', true), S::lineBreaks(500))
                                   .add(S::timeOfDay(1, 0), S::timeOfDay(2, 0),
                                        S::longText(longestText, u'y', false), S::empty())
                                   .sampleMeetings()
                                   .render(512, 512, 0, 0)
                                   .render(512, 512, 19'500, 19'500)
                                   .hitAnywhere(std::numeric_limits<qint32>::max(),
                                                std::numeric_limits<qint32>::min())
                                   .hitNear(10'000, 10'000)
                                   .hourHeight(600)
                                   .render(512, 512, 5000, 5000)
                                   .mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, 5000, 5000)
                                   .events());
      } },
    { "zero_size",
      [] {
          // The meetings are added while there is still room and the size drops to nothing
          // afterwards, so existing appointments have to be laid out, painted and hit in an empty
          // area. The step to 1 x 1 then tries the smallest size that is not empty, before a
          // full-day appointment without any text joins them.
          return std::move(S(false).sampleMeetings()
                                   .resize(0, 0)
                                   .render(16, 16, 0, 0)
                                   .hitNear(0, 0)
                                   .mouse(QEvent::MouseButtonPress, Qt::LeftButton, 0, 0)
                                   .events()
                                   .mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 0, 0)
                                   .resize(1, 1)
                                   .render(1, 1, 0, 0)
                                   .addFullDay(S::empty(), S::empty())
                                   .render(8, 8, 0, 0));
      } },
    { "texts",
      [] {
          // The first subject has a high surrogate followed by a letter, a low one with no high
          // one before it, and a high one at the very end. The full-day note has a low surrogate
          // before a high one, which is no pair either. The Hebrew word and the character beyond
          // U+FFFF are valid text, for right-to-left order and a proper pair. The second
          // appointment lasts one minute and lies within the first, so the two overlap.
          return std::move(
                  S(false).add(S::timeOfDay(9, 0), S::timeOfDay(10, 0),
                               S::utf16({ 0xD800, 0x41, 0xDC00, 0xDBFF }), S::lineBreaks(64))
                          .add(S::timeOfDay(9, 30), S::timeOfDay(9, 31),
                               S::surrogates({ 0, 1, 2, 3, 4, 5, 6, 0, 3 }),
                               S::utf8(QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \U0001F600")))
                          .addFullDay(S::lineBreaks(40), S::utf16({ 0xDFFF, 0xD800 }))
                          .render(512, 512, 0, 0)
                          .inspect(1, DayAction::EnsureVisible));
      } },
    // The listener removes everything on a click.
    { "click_removes",
      [] {
          // The meetings are added a second time because the click before may have emptied the
          // calendar; without them the double click at the same point would have nothing to meet.
          // The closing inspect asks for the first appointment when the double click may have
          // removed it.
          return std::move(S(true).resize(600, 300)
                                   .sampleMeetings()
                                   .scroll(S::timeOfDay(9, 0))
                                   .mouse(QEvent::MouseButtonPress, Qt::LeftButton, 120, 20)
                                   .events()
                                   .mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 120, 20)
                                   .events()
                                   .sampleMeetings()
                                   .mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, 120, 20)
                                   .events()
                                   .inspect(0, DayAction::Click));
      } },
    { "keys_and_access",
      [] {
          // The date calls come after the keys and the accessibility and tool tip queries, so
          // those run on the day that holds the meetings. The final render then combines the last
          // day of the range with a right-to-left locale.
          return std::move(S(false).sampleMeetings()
                                   .addFullDay(S::utf8(QStringLiteral("All hands")), S::empty())
                                   .focus(true)
                                   .key(Qt::Key_Right)
                                   .key(Qt::Key_Right)
                                   .key(Qt::Key_Space)
                                   .key(Qt::Key_Return)
                                   .events()
                                   .key(Qt::Key_PageDown)
                                   .key(Qt::Key_End)
                                   .accessibility(300, 60, 1, 0)
                                   .toolTip(300, 60)
                                   .dateNear(1)
                                   .dateInRange(DateTime::LastDay)
                                   .locale("ar_EG")
                                   .render(300, 300, 0, 0));
      } },
    // At 800 pixels high the view stops short of 8:00: 9:00 is at y = 199. One appointment of an
    // hour, as wide as the day, moved two hours down, moved back and stretched with the keys,
    // its end dragged on five minutes; a drag cancelled, editing off for a drag and a key, time
    // selected, and the appointment dragged past the end of the day.
    { "editing",
      [] {
          // At 40 pixels an hour a time lies at y = 199 + 40 * (hour - 9). The first drag goes
          // from 215 to 295, 80 pixels or two hours, which puts the appointment at 11:00 to 12:00,
          // between y = 279 and 319. The presses at 290 therefore land on it, and the one at 317
          // close to its end. The press at 500 is about 16:30, on free time. Midnight is at y =
          // 799, so the last drag, to 860, passes the end of the day and of the 800 pixel view.
          const S::Text subject = S::utf8(QStringLiteral("Review"));
          return std::move(S(false).add(S::nearShownDay(0, 9, 0), S::nearShownDay(0, 10, 0),
                                        subject, S::empty())
                                   .drag({ 300, 215 }, { { 300, 225 }, { 302, 255 }, { 302, 295 } })
                                   .inspect(0, DayAction::Select)
                                   .editKey(false, false)
                                   .editKey(true, true)
                                   .drag({ 300, 317 }, { { 300, 327 }, { 300, 337 } }, true)
                                   .drag({ 300, 290 }, { { 300, 350 } }, false, true)
                                   .editableRaw(1)
                                   .drag({ 300, 290 }, { { 300, 350 } })
                                   .editKey(true, false)
                                   .editable(true)
                                   .drag({ 300, 500 }, { { 300, 520 }, { 300, 700 } })
                                   .drag({ 300, 290 }, { { 300, 300 }, { 300, 860 } })
                                   .render(300, 300, 0, 0));
      } },
    // The time axis: working hours shown, the lunch hour collapsed over a meeting and opened by
    // a click on its band, refused values, slots apart from the snap step, a drag on five
    // minutes, and zooming by the wheel and the keys.
    { "time_axis",
      [] {
          // Collapsed hours are given in minutes of the day: 720 to 780, then 735 to 765. The
          // click at y = 170 is aimed at the band as the calls before it leave it, so changing
          // those calls can make it miss. A wheel turn of 120 is one notch in Qt's units, and -40
          // a third of a notch the other way, as fine-grained wheels and touchpads send.
          return std::move(S(false).sampleMeetings()
                                   .hoursShown(8, 18)
                                   .hoursShown(18, 8)
                                   .collapse(12 * 60, 13 * 60)
                                   .collapse(12 * 60 + 15, 12 * 60 + 45)
                                   .render(300, 300, 0, 0)
                                   .mouse(QEvent::MouseButtonPress, Qt::LeftButton, 300, 170)
                                   .mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 300, 170)
                                   .collapse(0, 0)
                                   .expand(23 * 60)
                                   .slotLength(15)
                                   .slotLength(7)
                                   .snapStep(5)
                                   .snapStep(-15)
                                   .drag({ 300, 100 }, { { 300, 110 }, { 310, 117 } })
                                   .zoomWheel(300, 200, 120)
                                   .zoomWheel(300, 200, -40)
                                   .zoomKey(true)
                                   .zoomKey(false)
                                   .key(Qt::Key_Down)
                                   .key(Qt::Key_Return)
                                   .render(300, 300, 0, 0));
      } },
    // The listener removes everything on a change.
    { "change_removes",
      [] {
          // Moving from y = 215 to 255 is 40 pixels, one hour, and is the first change. Since the
          // listener then empties the calendar, the meetings are added so that the key has an
          // appointment to change as well. The last render paints what is left after the second
          // change.
          return std::move(S(true).add(S::nearShownDay(0, 9, 0), S::nearShownDay(0, 10, 0),
                                       S::utf8(QStringLiteral("Review")), S::empty())
                                   .drag({ 300, 215 }, { { 300, 225 }, { 300, 255 } })
                                   .sampleMeetings()
                                   .inspect(2, DayAction::Select)
                                   .editKey(true, false)
                                   .render(300, 300, 0, 0));
      } },
    // Days a QDate holds but appointments cannot: the earliest QDate, then the years 1600 and
    // 10000.
    { "far_dates",
      [] {
          // Each date call comes before the appointments meant for it, so they are added while
          // that day is the one shown. The last one runs from 23:00 to 1:00 on the day after, so
          // it also crosses a midnight beyond the range.
          return std::move(S(false).dateAnyQDate(firstJulianDay)
                                   .add(S::timeOfDay(9, 0), S::timeOfDay(10, 0),
                                        S::utf8(QStringLiteral("Meeting")), S::empty())
                                   .addFullDay(S::utf8(QStringLiteral("Far")), S::empty())
                                   .dateOutside(true, 1)
                                   .addFullDay(S::utf8(QStringLiteral("1600")), S::empty())
                                   .dateOutside(false, 1)
                                   .add(S::timeOfDay(23, 0), S::nearShownDay(1, 1, 0),
                                        S::utf8(QStringLiteral("10000")), S::empty())
                                   .render(300, 300, 0, 0)
                                   .inspect(0, DayAction::Select));
      } },
};

// Used for the failure message alone. Order and repeats are kept, so the written and decoded lists
// can be compared place by place to find the first call that differs.
QString opList(const QList<Op> &ops)
{
    QStringList names;
    for (Op op : ops)
        names.append(QLatin1StringView(name(op)));
    return names.join(QStringLiteral(", "));
}

// Every scenario through the harness: false, with what went wrong, unless it decodes to the
// calls it was written as and ends with the last of them.
bool calendarCorpus(Corpus *corpus)
{
    // A mismatch does not stop the loop, so one run names all the scenarios that a change to the
    // protocol has broken.
    bool ok = true;
    for (const Scenario &scenario : calendarScenarios) {
        // Kept in a local for the whole pass: its bytes are fed to the harness, its calls are
        // compared afterwards, and the bytes are then copied into the corpus.
        const CalendarScript script = scenario.write();
        const QByteArray &bytes = script.bytes();
        DecodedInput decoded;
        // This carries out the calls on a calendar and also records them, so a scenario that
        // breaks one of the harness's own checks shows up here as well.
        runCalendarInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()),
                         &decoded);
        // Both tests are needed. Past the end of the input FuzzInput gives zeros, so a last call
        // that lacks an argument would still decode to the right call, with 0 in place of the
        // missing value; ranShort is what tells that apart. Only the sequence of calls is
        // compared, not their arguments.
        if (decoded.ops != script.ops() || decoded.ranShort) {
            std::fprintf(stderr,
                         "make_corpus: fuzz_calendar/%s does not decode to its calls%s\n"
                         "  written: %s\n  decoded: %s\n",
                         scenario.name, decoded.ranShort ? " (its last call ran out of bytes)" : "",
                         qPrintable(opList(script.ops())), qPrintable(opList(decoded.ops)));
            // The bytes are stored all the same, so in write mode the seed still reaches the
            // folder while the program ends with a failure.
            ok = false;
        }
        (*corpus)[QString::fromLatin1(scenario.name)] = bytes;
    }
    return ok;
}

// Puts the values one after another as their 8 raw bytes, in the machine's own byte order, with no
// count in front: the four values of not_finite make a file of 32 bytes. Copying the bytes keeps
// what a comparison would lose, such as the sign of -0.0 or of a NaN.
QByteArray doubles(std::initializer_list<double> values)
{
    FuzzOutput out;
    for (double v : values)
        out.put(v);
    return out.data();
}

// fuzz_datetime: a run of doubles, each converted every way.
Corpus datetimeCorpus()
{
    // A millisecond as a fraction of a day, the unit in which these doubles count.
    constexpr double msec = 1.0 / double(DateTime::MSecsPerDay);
    constexpr double first = DateTime::FirstDay;
    constexpr double last = DateTime::LastDay;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // For a double, min() is the smallest positive normal number, not the most negative one, which
    // is -largest. A third of it is therefore a denormal, but not the smallest.
    constexpr double smallest = std::numeric_limits<double>::min();
    constexpr double largest = std::numeric_limits<double>::max();
    Corpus corpus;
    corpus[QStringLiteral("not_finite")] = doubles({ nan, -nan, inf, -inf });
    corpus[QStringLiteral("denormals")]
            = doubles({ std::numeric_limits<double>::denorm_min(),
                        -std::numeric_limits<double>::denorm_min(), smallest / 3, smallest });
    // 9.2233720368547758e18 is 2 to the power of 63, one more than a qint64 can hold, while its
    // negative is exactly the lowest qint64. The other values are finite but far outside any
    // integer type.
    corpus[QStringLiteral("huge")] = doubles(
            { 1e308, -1e308, largest, -largest, 9.2233720368547758e18, -9.2233720368547758e18 });
    // The mirror image of last_day: these go down from the first day to a whole day below it. As
    // the first day is a negative number, std::nextafter towards 0.0 gives the double just above
    // first - 1, the closest one on the inner side of that limit.
    corpus[QStringLiteral("first_day")]
            = doubles({ first, first - msec, first - 1 + msec, first - 1, first - 0.5,
                        std::nextafter(first - 1, 0.0) });
    // A quarter of a millisecond before last + 1 is nearer to the next midnight than to the last
    // whole millisecond, so rounding to milliseconds would carry it over the end of the range.
    // Doubles near 2,958,465 are about 4.7e-10 apart and msec / 4 is about 2.9e-9, so the value
    // stays distinct from last + 1.
    corpus[QStringLiteral("last_day")]
            = doubles({ last, last + 1 - msec, last + 1 - msec / 4, last + 1,
                        std::nextafter(last + 1, 0.0), last + 0.5 });
    // 0.0 and -0.0 compare equal but differ in their bytes, so both are listed. The rest surround
    // the whole numbers next to zero, where the sign of the day part and that of the time part
    // matter most.
    corpus[QStringLiteral("around_epoch")]
            = doubles({ 0.0, -0.0, 0.5, -0.5, -1.25, 1.0, -1.0, 1 - msec, -1 + msec,
                        std::nextafter(1.0, 0.0) });
    // The fraction .375 is 9:00, and .9999884259259 is 23:59:59, one second (about 0.0000115741 of
    // a day) short of midnight. The last value is far below the first day.
    corpus[QStringLiteral("ordinary")]
            = doubles({ 45'000.375, 45'000.999'988'425'925'9, 2.5, 36'526.0, -693'594.0 });
    // Dividing by 1440.0 rather than 1440 matters: with integers each of these would be 0. The
    // result is the same double that fuzz_timetext expects for a whole minute; 719, 720 and 1439
    // are 11:59, 12:00 and 23:59.
    QByteArray minutes;
    for (int m : { 1, 59, 60, 61, 719, 720, 1439 })
        minutes += doubles({ m / 1440.0 });
    corpus[QStringLiteral("minutes")] = minutes;
    return corpus;
}

// Two bytes for each code unit in the machine's byte order, without a byte order mark or a
// terminating zero, which is how fuzz_timetext copies them into char16_t. The constructor copies
// the data, so the result does not depend on the text afterwards.
QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// fuzz_timetext: the text as UTF-8; the same bytes are also read as UTF-16 code units, so a few
// seeds are UTF-16 themselves.
Corpus timetextCorpus()
{
    // Accepted texts beside ones that each break one rule. By expectedMinutes "9:00" is 540; "9:5"
    // and "9:00 " have the wrong length, as the text must end two characters after the separator;
    // "123:00" has its separator too late; "24:00" and "12:60" pass the shape but not the range.
    // "+9:00" and " 9:00" have the right length and fail on their first character alone. The nul
    // text needs its explicit length of 4, or it would end at the zero and become "9:0".
    const std::pair<const char *, QString> texts[] = {
        { "nine", QStringLiteral("9:00") },
        { "nine_dot", QStringLiteral("09.00") },
        { "last_minute", QStringLiteral("23:59") },
        { "midnight", QStringLiteral("0:00") },
        { "noon", QStringLiteral("12.30") },
        { "hour_24", QStringLiteral("24:00") },
        { "minute_60", QStringLiteral("12:60") },
        { "short_minutes", QStringLiteral("9:5") },
        { "empty", QString() },
        { "space", QStringLiteral(" 9:00") },
        { "trailing_space", QStringLiteral("9:00 ") },
        { "comma", QStringLiteral("9,00") },
        { "wide_digits", QString::fromUtf8("\uff19:\uff10\uff10") },
        { "arabic_digits", QString::fromUtf8("\u0669:\u0660\u0660") },
        { "three_digits", QStringLiteral("123:00") },
        { "sign", QStringLiteral("+9:00") },
        { "colon_only", QStringLiteral(":") },
        { "nul", QStringView(u"9:0\0", 4).toString() },
    };
    Corpus corpus;
    // The empty text gives an empty file. It is still a seed: check fails if that file is not
    // there.
    for (const auto &[name, text] : texts)
        corpus[QString::fromLatin1(name)] = text.toUtf8();
    // One ordinary time, the latest one accepted and the first hour refused. Read as UTF-8 the
    // same files hold a zero byte beside each character, so they also serve as refused texts.
    for (const char *name : { "nine", "last_minute", "hour_24" }) {
        for (const auto &[textName, text] : texts) {
            // These are C strings, so == would compare their addresses and not their characters.
            if (qstrcmp(textName, name) == 0)
                corpus[QString::fromLatin1(name) + QStringLiteral("_utf16")] = utf16(text);
        }
    }
    // The surrogate stands where the tens of the minutes belong. It goes into the file as a raw
    // code unit, since toUtf8 cannot encode a lone surrogate and would put a substitute in its
    // place.
    const char16_t lone[] = { u'1', u':', 0xD800, u'0', u'0' };
    corpus[QStringLiteral("lone_surrogate_utf16")]
            = utf16(QString(reinterpret_cast<const QChar *>(lone), qsizetype(std::size(lone))));
    // The byte 0xff occurs nowhere in valid UTF-8 and is read as a replacement character. That
    // leaves five characters with the separator third, the shape of HH:MM, so the text is refused
    // for its second character and not for its length.
    corpus[QStringLiteral("invalid_utf8")] = QByteArray("1\xff:00");
    return corpus;
}

// fuzz_appointmentmime: the clipboard format as the calendar writes it, and near misses.
Corpus appointmentmimeCorpus()
{
    using Zentrav::Appointment;
    using Zentrav::AppointmentMime;
    const QDate day(2026, 3, 10);
    // This one has a note, a location, a color and a resource, while the two below are given none
    // of these. So the seed "three" mixes appointments with and without the optional values.
    Appointment full(0, DateTime::fromDateAndTime(day, QTime(9, 0)),
                     DateTime::fromDateAndTime(day, QTime(10, 30)), QStringLiteral("Review"),
                     QStringLiteral("Bring the figures"));
    full.setLocation(QStringLiteral("Hall"));
    full.setColor(0xff3366ccu);
    full.setResource(QStringLiteral("room-a"));
    // From midnight to midnight two days later: the whole of 10 and 11 March, with the end being
    // the first moment after them.
    const Appointment away(0, DateTime::fromDateAndTime(day, QTime(0, 0)),
                           DateTime::fromDateAndTime(day.addDays(2), QTime(0, 0)),
                           QStringLiteral("Away"), QString(), true);
    // From 22:00 to 2:00 the next day, so start and end have different dates without it being a
    // full-day appointment. The subject has a letter outside ASCII.
    const Appointment overnight(0, DateTime::fromDateAndTime(day, QTime(22, 0)),
                                DateTime::fromDateAndTime(day.addDays(1), QTime(2, 0)),
                                QString::fromUtf8("Nacht \u00fcber"), QString());
    Corpus corpus;
    corpus[QStringLiteral("one")] = AppointmentMime::write({ full });
    corpus[QStringLiteral("three")] = AppointmentMime::write({ full, away, overnight });
    // Written by hand so that the start and the end have different offsets. The start is 03:30 UTC
    // and the end 10:00 UTC, six and a half hours apart, although the clock times as written are
    // only one hour apart.
    corpus[QStringLiteral("offset")] = QByteArray(
            R"({"format":"zentrav-appointments","version":1,"appointments":[)"
            R"({"start":"2026-03-10T09:00:00.000+05:30","end":"2026-03-10T10:00:00Z"}]})");
    // The copy is needed because replace() works in place and would otherwise alter the seed "one"
    // too. It depends on the writer putting no space after the colon: if that text is not found,
    // nothing is replaced and this seed becomes a second "one".
    corpus[QStringLiteral("later_version")]
            = QByteArray(corpus[QStringLiteral("one")]).replace("\"version\":1", "\"version\":2");
    // The same shape as the seed "offset", with the offsets left off, so that a difference in how
    // the two are read comes from the offsets alone.
    corpus[QStringLiteral("no_offset")]
            = QByteArray(R"({"format":"zentrav-appointments","version":1,"appointments":[)"
                         R"({"start":"2026-03-10T09:00:00","end":"2026-03-10T10:00:00"}]})");
    corpus[QStringLiteral("plain_text")] = QByteArray("10/03/2026 09:00 - 10:30 Review");
    return corpus;
}

// Creates or overwrites the corpus's own files and deletes nothing, so a seed whose scenario was
// renamed or removed stays in the folder until it is deleted by hand; check then names it. It
// stops at the first file that fails.
bool write(const QString &folder, const Corpus &corpus)
{
    // Creates missing parent folders too, and succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_corpus: cannot make %s\n", qPrintable(folder));
        return false;
    }
    for (const auto &[name, bytes] : corpus) {
        QFile file(folder + u'/' + name);
        // A write that fails gives -1 and a partial one gives a smaller count, so comparing with
        // the size catches both.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "make_corpus: cannot write %s\n", qPrintable(file.fileName()));
            return false;
        }
    }
    return true;
}

// The folder holds exactly the corpus: a seed that differs was written by an older protocol.
bool check(const QString &folder, const Corpus &corpus)
{
    // Two passes are needed: going through the corpus finds seeds that are missing or differ, and
    // going through the folder finds files that no scenario makes. Neither stops at a problem, so
    // one run lists them all.
    bool ok = true;
    for (const auto &[name, bytes] : corpus) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "make_corpus: %s is missing\n", qPrintable(file.fileName()));
            ok = false;
        } else if (file.readAll() != bytes) {
            std::fprintf(stderr, "make_corpus: %s is not what its scenario writes\n",
                         qPrintable(file.fileName()));
            ok = false;
        }
    }
    // Subfolders and hidden files are not listed and so are not reported. Anything else counts,
    // including inputs that a fuzzer has saved into this folder.
    const QStringList present = QDir(folder).entryList(QDir::Files);
    for (const QString &name : present) {
        if (corpus.find(name) == corpus.end()) {
            std::fprintf(stderr, "make_corpus: %s/%s belongs to no scenario\n", qPrintable(folder),
                         qPrintable(name));
            ok = false;
        }
    }
    return ok;
}

// fuzz_daymodel: steps written as DayModelProtocol says they are read, each argument an offset
// from the run's day, a minute of the day, a length in minutes, a resource's place.
class DayModelScript
{
public:
    // The base day is the first byte of the input, ahead of all steps. Each later call appends its
    // step, so the order of calls on this class is the order in which the harness carries them
    // out.
    explicit DayModelScript(DayModelProtocol::BaseDay base) { m_out.choose(base); }

    struct Column
    {
        int day;
        int resource;
        bool filtered;
    };
    // The count is written less one, so 0 means one column and seven columns are written as 6. The
    // list must not be empty: its size less one would wrap round to 255. Each column takes 11
    // bytes: the marker, 8 for the day, the resource and the flag.
    DayModelScript &columns(std::initializer_list<Column> columns)
    {
        step(DayModelProtocol::Step::SetColumns);
        m_out.byte(uint8_t(columns.size() - 1));
        for (const Column &column : columns) {
            m_out.byte(1); // a day near the run's, not a refused one
            // Writes the distance from the lower limit, so day 0 is stored as furthestBefore. The
            // limit must be the one the reader passes to inRange, and the day must not lie below
            // it, or the unsigned difference wraps to a huge number and reads back as another day.
            m_out.inRange(-DayModelProtocol::furthestBefore, column.day);
            m_out.byte(uint8_t(column.resource));
            m_out.flag(column.filtered);
        }
        return *this;
    }
    // A column set with a day DateTime cannot show: refused.
    DayModelScript &refusedColumns()
    {
        // After the 0 that stands where columns() writes its 1, no day offset follows. The column
        // is therefore 3 bytes long and not 11, and adding an offset here would shift everything
        // read after it.
        step(DayModelProtocol::Step::SetColumns);
        m_out.byte(0); // one column
        m_out.byte(0); // of a day before the range
        m_out.byte(0);
        m_out.flag(false);
        return *this;
    }
    // The step byte must come first, since the reader decides from it which arguments to take.
    // value() then adds the times and the resource in their fixed order.
    DayModelScript &timed(int day, int minute, int minutes, int resource)
    {
        step(DayModelProtocol::Step::AddTimed);
        return value(day, minute, minutes, resource);
    }
    // Uses the same arguments as a timed one, starting at minute 0 with a length of whole days:
    // three days are written as 4320 minutes.
    DayModelScript &fullDay(int day, int days, int resource)
    {
        step(DayModelProtocol::Step::AddFullDay);
        return value(day, 0, days * 24 * 60, resource);
    }
    // Replaces the appointment added `index`th (from 0) with a timed one.
    DayModelScript &replace(int index, int day, int minute, int minutes, int resource)
    {
        // Unlike the adding steps, this one says which appointment it means and then which kind
        // the new value is, in that order, before the value itself.
        step(DayModelProtocol::Step::Replace);
        held(index);
        m_out.flag(false);
        return value(day, minute, minutes, resource);
    }
    // Calls times() and not value(), because this step carries no resource: a resource byte here
    // would be read as the start of the next step.
    DayModelScript &setTimes(int index, int day, int minute, int minutes)
    {
        step(DayModelProtocol::Step::SetTimes);
        held(index);
        times(day, minute, minutes);
        return *this;
    }
    DayModelScript &remove(int index)
    {
        step(DayModelProtocol::Step::Remove);
        held(index);
        return *this;
    }
    // The reader takes milliseconds, so 30 minutes are written as 1,800,000. The cast makes the
    // multiplication 64 bits wide, so a large number of minutes does not overflow an int.
    DayModelScript &layout(int minimumMinutes)
    {
        step(DayModelProtocol::Step::Layout);
        m_out.inRange(0, qint64(minimumMinutes) * 60'000);
        return *this;
    }
    // Returned by value on purpose: daymodelCorpus calls this at the end of a chain on a
    // temporary, and a reference into m_out would be left dangling once the statement ends.
    QByteArray bytes() const { return m_out.data(); }

private:
    // A step is one byte. The reader takes it modulo the number of steps, so an enumerator below
    // Count comes back unchanged.
    void step(DayModelProtocol::Step step) { m_out.choose(step); }
    // Nine bytes: the marker 1, then the index as an offset from 0. FuzzInput::inRange takes a
    // remainder, so an index beyond the reader's upper limit would silently come back as a
    // different one.
    void held(int index)
    {
        m_out.byte(1);
        m_out.inRange(0, index);
    }
    // The length is measured from -60, so a length of 60 minutes is stored as 120 and lengths down
    // to an hour below zero can be expressed. With the final marker byte this makes 25 bytes, in
    // an order that must stay that of the reader.
    void times(int day, int minute, int minutes)
    {
        m_out.inRange(-DayModelProtocol::furthestBefore, day);
        m_out.inRange(0, minute);
        m_out.inRange(-60, minutes);
        m_out.byte(1); // valid times
    }
    DayModelScript &value(int day, int minute, int minutes, int resource)
    {
        times(day, minute, minutes);
        m_out.byte(uint8_t(resource));
        return *this;
    }

    FuzzOutput m_out;
};

// Indexes count appointments from 0 in the order they were added. In "week", setTimes(3, ...)
// therefore moves the one that began at 22:00 on day 1 to 23:00 on day 4, where two hours take it
// past midnight again, and remove(1) takes out the half-hour one at 9:00. The first three overlap
// between 9:15 and 9:30, and the one at 23:59 ends a minute into day 7, for which there is no
// column.
Corpus daymodelCorpus()
{
    using DayModelProtocol::BaseDay;
    // In "resources" the first appointment goes from resource 1 on day 0 to resource 3 on day 1,
    // the second from resource 2 to 0, and the seven columns then shrink to two while appointments
    // are held. In "last_days" the ends matter: one on day 8 stops at 23:59, the next full-day
    // span ends on the midnight after day 8, and the two-hour one from 23:00 on day 8 would end an
    // hour beyond it.
    Corpus corpus;
    // A week of days: a crowd, a night across midnight, a full-day span, then all laid out.
    corpus[QStringLiteral("week")] = DayModelScript(BaseDay::Ordinary)
                                             .columns({ { 0, 0, false },
                                                        { 1, 0, false },
                                                        { 2, 0, false },
                                                        { 3, 0, false },
                                                        { 4, 0, false },
                                                        { 5, 0, false },
                                                        { 6, 0, false } })
                                             .timed(0, 9 * 60, 60, 0)
                                             .timed(0, 9 * 60, 30, 0)
                                             .timed(0, 9 * 60 + 15, 45, 0)
                                             .timed(1, 22 * 60, 4 * 60, 0)
                                             .fullDay(2, 3, 0)
                                             .timed(6, 23 * 60 + 59, 2, 0)
                                             .layout(30)
                                             .setTimes(3, 4, 23 * 60, 120)
                                             .remove(1)
                                             .layout(0)
                                             .bytes();
    // Two days of three resources, filtered, and one unfiltered column beside them; appointments
    // move between resources and days.
    corpus[QStringLiteral("resources")] = DayModelScript(BaseDay::Ordinary)
                                                  .columns({ { 0, 1, true },
                                                             { 0, 2, true },
                                                             { 0, 3, true },
                                                             { 1, 1, true },
                                                             { 1, 2, true },
                                                             { 1, 3, true },
                                                             { 0, 0, false } })
                                                  .timed(0, 10 * 60, 60, 1)
                                                  .timed(0, 10 * 60, 60, 2)
                                                  .timed(0, 23 * 60, 120, 3)
                                                  .timed(0, 11 * 60, 30, 0)
                                                  .fullDay(1, 1, 2)
                                                  .replace(0, 1, 8 * 60, 90, 3)
                                                  .replace(1, 0, 10 * 60, 60, 0)
                                                  .layout(20)
                                                  .remove(2)
                                                  .columns({ { 0, 0, true }, { 1, 1, false } })
                                                  .bytes();
    // The last days DateTime holds: no midnight after the last one, and a refused column set.
    corpus[QStringLiteral("last_days")]
            = DayModelScript(BaseDay::Last)
                      .columns({ { 6, 0, false }, { 7, 0, false }, { 8, 0, false } })
                      .timed(8, 23 * 60, 59, 0)
                      .timed(7, 23 * 60, 24 * 60, 0)
                      .timed(8, 23 * 60, 120, 0)
                      .fullDay(7, 2, 0)
                      .refusedColumns()
                      .layout(180)
                      .bytes();
    return corpus;
}

} // namespace

// Ends with 0 when all is well, 1 when a scenario, a write or a comparison failed, and 2 for wrong
// arguments, so a script can tell a stale corpus from a wrong call.
int main(int argc, char **argv)
{
    // With the wrong number of arguments the mode stays empty and the next test ends the program,
    // so argv[1] and argv[2] are not used unless they exist.
    const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QStringLiteral("write") && mode != QStringLiteral("check")) {
        std::fprintf(stderr, "usage: %s write|check <corpus folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[2]);
    // Must come before calendarCorpus, which runs the scenarios through the harness.
    initCalendarHarness("make_corpus");

    Corpus calendar;
    // Done before the list below is built, because the list takes a copy of this corpus: filled
    // any later, it would be compared or written as empty.
    bool ok = calendarCorpus(&calendar);
    const std::pair<const char *, Corpus> corpora[] = {
        { "fuzz_calendar", calendar },
        { "fuzz_datetime", datetimeCorpus() },
        { "fuzz_timetext", timetextCorpus() },
        { "fuzz_daymodel", daymodelCorpus() },
        { "fuzz_appointmentmime", appointmentmimeCorpus() },
    };
    for (const auto &[target, corpus] : corpora) {
        const QString folder = root + u'/' + QLatin1StringView(target);
        // The conditional belongs to the right-hand side as a whole. &= does not short-circuit as
        // && would, so each folder is still written or checked after an earlier failure, and a
        // failed scenario keeps ok false whatever happens here.
        ok &= mode == QStringLiteral("write") ? write(folder, corpus) : check(folder, corpus);
    }
    // The advice to rewrite is given in check mode alone, since in write mode that has just been
    // tried and the messages above name what went wrong.
    if (!ok) {
        std::fprintf(stderr, "make_corpus: the seed corpus is out of date%s\n",
                     mode == QStringLiteral("check")
                             ? "; rewrite it with: make_corpus write <folder>"
                             : "");
        return 1;
    }
    std::printf("make_corpus: %s %s: every seed %s\n", qPrintable(mode), qPrintable(root),
                mode == QStringLiteral("write") ? "written" : "up to date");
    return 0;
}
