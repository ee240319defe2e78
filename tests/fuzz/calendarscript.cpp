// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendarscript.h"

#include <Zentrav/calendar.h>
#include <Zentrav/datetime.h>

using namespace CalendarProtocol;
using Zentrav::Calendar;
using Zentrav::DateTime;

namespace {

// Builds fuzz inputs as byte strings by writing calendar calls in the layout the decoder reads.
// The static functions encode a single time or text into bytes of its own through a temporary
// FuzzOutput, and the call methods append those bytes to the script's output. A call method writes
// the call byte through op(), then its arguments, and returns the script so that calls can be
// chained. Nothing in the bytes names or separates the fields, so their order, widths and lower
// bounds must match the decoder; one difference shifts the meaning of everything after it.
template<typename F>
QByteArray written(F &&write)
{
    FuzzOutput out;
    write(out);
    return out.data();
}

} // namespace

// The double goes in as its own bytes, so NaN, infinities and values far outside the calendar's
// range can be written too.
CalendarScript::When CalendarScript::raw(double days)
{
    return { written([&](FuzzOutput &out) {
        out.choose(TimeKind::RawBits);
        out.put(days);
    }) };
}

CalendarScript::When CalendarScript::edge(uint8_t index)
{
    return { written([&](FuzzOutput &out) {
        out.choose(TimeKind::Edge);
        out.byte(index);
    }) };
}

// Counted in milliseconds since midnight: 9:30 is 570 minutes and is written as 34,200,000.
CalendarScript::When CalendarScript::timeOfDay(int hours, int minutes)
{
    return { written([&](FuzzOutput &out) {
        out.choose(TimeKind::TimeOfDay);
        out.inRange(0, (hours * 60 + minutes) * 60'000);
    }) };
}

// dayOffset runs from -timeNearDays to timeNearDays, so -1 is the day before the shown one. The
// time is in whole minutes: 14:00 is written as 840.
CalendarScript::When CalendarScript::nearShownDay(int dayOffset, int hours, int minutes)
{
    return { written([&](FuzzOutput &out) {
        out.choose(TimeKind::NearShownDay);
        out.inRange(-timeNearDays, dayOffset);
        out.inRange(0, hours * 60 + minutes);
    }) };
}

CalendarScript::Text CalendarScript::empty()
{
    return { written([&](FuzzOutput &out) {
        out.choose(TextKind::Empty);
        // A length follows the kind here as it does for the other texts, although it can only be
        // 0.
        out.inRange(0, 0);
    }) };
}

CalendarScript::Text CalendarScript::utf8(const QString &text)
{
    const QByteArray data = text.toUtf8();
    return { written([&](FuzzOutput &out) {
        out.choose(TextKind::Utf8);
        // The length counts encoded bytes, not characters: an "ä" adds 2. Text with lone
        // surrogates doesn't survive toUtf8(), so it has to go through utf16() or surrogates().
        out.inRange(0, data.size());
        out.bytes(data);
    }) };
}

CalendarScript::Text CalendarScript::utf16(const QList<char16_t> &units)
{
    return { written([&](FuzzOutput &out) {
        out.choose(TextKind::Utf16);
        out.inRange(0, units.size());
        for (char16_t unit : units)
            out.put(unit);
    }) };
}

// Only the recipe is written, not the text, so a text of longestText code units costs no more than
// a few bytes of input.
CalendarScript::Text CalendarScript::longText(qsizetype length, char16_t unit, bool repeated)
{
    return { written([&](FuzzOutput &out) {
        out.choose(TextKind::Long);
        out.inRange(0, length);
        out.put(unit);
        out.flag(repeated);
    }) };
}

CalendarScript::Text CalendarScript::lineBreaks(qsizetype length)
{
    return { written([&](FuzzOutput &out) {
        out.choose(TextKind::LineBreaks);
        out.inRange(0, length);
    }) };
}

// Each pick is an index into surrogateUnits: 0 then 2 gives 0xD800 0xDC00, a valid pair, while 2
// then 0 gives two lone halves.
CalendarScript::Text CalendarScript::surrogates(const QList<uint8_t> &picks)
{
    return { written([&](FuzzOutput &out) {
        out.choose(TextKind::Surrogates);
        out.inRange(0, picks.size());
        for (uint8_t pick : picks)
            out.byte(pick);
    }) };
}

CalendarScript::CalendarScript(bool removeOnClick)
{
    // This flag has to be the first thing in the input, ahead of any call byte.
    m_out.flag(removeOnClick);
}

// Keeps m_ops in step with the bytes, so that the decoded calls can be compared with those
// written. It has to run before the arguments, because the call byte decides how the bytes after
// it are read. Where two calls share a row, writeOp() adds the flag itself: InspectDay becomes 16
// and a true flag, Accessibility 16 and a false one.
void CalendarScript::op(Op op)
{
    writeOp(m_out, op);
    m_ops.append(op);
}

CalendarScript &CalendarScript::add(const When &start, const When &end, const Text &subject,
                                    const Text &note)
{
    op(Op::AddAppointment);
    // The parts are already encoded, kind first, so they are joined as they are. The order is
    // start, end, subject, note.
    for (const QByteArray *part : { &start.bytes, &end.bytes, &subject.bytes, &note.bytes })
        m_out.bytes(*part);
    return *this;
}

CalendarScript &CalendarScript::addFullDay(const Text &subject, const Text &note)
{
    op(Op::AddFullDayAppointment);
    m_out.bytes(subject.bytes);
    m_out.bytes(note.bytes);
    return *this;
}

CalendarScript &CalendarScript::removeAll()
{
    op(Op::RemoveAll);
    return *this;
}

CalendarScript &CalendarScript::hourHeightRaw(qint32 pixels)
{
    op(Op::SetHourHeight);
    m_out.choose(HourHeightKind::Raw);
    m_out.put(pixels);
    return *this;
}

CalendarScript &CalendarScript::hourHeightExtreme(bool smallest)
{
    op(Op::SetHourHeight);
    m_out.choose(HourHeightKind::Extreme);
    m_out.flag(smallest);
    return *this;
}

CalendarScript &CalendarScript::hourHeight(int pixels)
{
    op(Op::SetHourHeight);
    m_out.choose(HourHeightKind::NearRange);
    // The lower bound lies hourHeightMargin below the allowed minimum, so heights slightly too
    // small can be written as well.
    m_out.inRange(Calendar::MinimumHourHeight - hourHeightMargin, pixels);
    return *this;
}

// The leading flag tells the two forms apart: true for a raw 16-bit value, which need not be 0 or
// 1, and false for the plain on or off that military() writes.
CalendarScript &CalendarScript::militaryRaw(qint16 raw)
{
    op(Op::SetMilitaryTime);
    m_out.flag(true);
    m_out.put(raw);
    return *this;
}

CalendarScript &CalendarScript::military(bool on)
{
    op(Op::SetMilitaryTime);
    m_out.flag(false);
    m_out.flag(on);
    return *this;
}

CalendarScript &CalendarScript::workDay(const When &start, const When &end)
{
    op(Op::SetWorkDay);
    m_out.bytes(start.bytes);
    m_out.bytes(end.bytes);
    return *this;
}

CalendarScript &CalendarScript::scroll(const When &time)
{
    op(Op::ScrollToTime);
    m_out.bytes(time.bytes);
    return *this;
}

CalendarScript &CalendarScript::resize(int width, int height, int left, int top)
{
    op(Op::Resize);
    m_out.choose(SizeKind::Any);
    m_out.inRange(0, width);
    m_out.inRange(0, height);
    m_out.inRange(0, left);
    m_out.inRange(0, top);
    return *this;
}

CalendarScript &CalendarScript::resizeExtremes(bool zeroWidth, bool zeroHeight, int left, int top)
{
    op(Op::Resize);
    m_out.choose(SizeKind::Extremes);
    // A true flag makes that side 0, a false one makes it largestSide; left and top follow as in
    // resize().
    m_out.flag(zeroWidth);
    m_out.flag(zeroHeight);
    m_out.inRange(0, left);
    m_out.inRange(0, top);
    return *this;
}

CalendarScript &CalendarScript::render(int width, int height, int left, int top, bool background,
                                       bool viewport)
{
    op(Op::Render);
    // Image sides count from 1, so an empty image can't be written, while left and top may start
    // up to renderMargin before the calendar's corner.
    m_out.inRange(1, width);
    m_out.inRange(1, height);
    m_out.inRange(-renderMargin, left);
    m_out.inRange(-renderMargin, top);
    m_out.flag(background);
    m_out.flag(viewport);
    m_out.flag(false); // the region is given in the calendar's coordinates
    return *this;
}

CalendarScript &CalendarScript::hitNear(int x, int y)
{
    op(Op::HitTest);
    m_out.flag(false);
    m_out.inRange(-pointerMargin, x);
    m_out.inRange(-pointerMargin, y);
    return *this;
}

// Takes the full 32-bit range of coordinates, where hitNear() stays within pointerMargin of the
// widget. The first flag says which of the two follows.
CalendarScript &CalendarScript::hitAnywhere(qint32 x, qint32 y)
{
    op(Op::HitTest);
    m_out.flag(true);
    m_out.put(x);
    m_out.put(y);
    return *this;
}

CalendarScript &CalendarScript::mouse(QEvent::Type type, Qt::MouseButton button, int x, int y,
                                      bool child)
{
    op(Op::Mouse);
    m_out.byte(indexOf(mouseTypes, type));
    // A move carries no button, so the button argument is ignored and no byte is written for it.
    // For the other types the left button is written as 0, the first of its two entries, and the
    // right one as 2. A type or button missing from the tables ends the process.
    if (type != QEvent::MouseMove)
        m_out.byte(indexOf(mouseButtons, button));
    m_out.inRange(-pointerMargin, x);
    m_out.inRange(-pointerMargin, y);
    m_out.flag(child);
    return *this;
}

CalendarScript &CalendarScript::events()
{
    op(Op::ProcessEvents);
    return *this;
}

CalendarScript &CalendarScript::dateNear(int dayOffset)
{
    op(Op::SetDate);
    m_out.choose(DateKind::NearShownDay);
    m_out.inRange(-dateNearDays, dayOffset);
    return *this;
}

CalendarScript &CalendarScript::dateInRange(qint64 day)
{
    op(Op::SetDate);
    m_out.choose(DateKind::AnyInRange);
    // The day is a day number on the same scale as DateTime::FirstDay, not an offset from it;
    // dateAnyQDate() takes Julian days instead.
    m_out.inRange(DateTime::FirstDay, day);
    return *this;
}

CalendarScript &CalendarScript::dateAnyQDate(qint64 julianDay)
{
    op(Op::SetDate);
    m_out.choose(DateKind::AnyQDate);
    m_out.inRange(firstJulianDay, julianDay);
    return *this;
}

CalendarScript &CalendarScript::dateOutside(bool before, int days)
{
    op(Op::SetDate);
    m_out.choose(DateKind::JustOutside);
    m_out.flag(before);
    // Days count from 1, the first day past the range on the chosen side, up to furthestOutside.
    m_out.inRange(1, days);
    return *this;
}

CalendarScript &CalendarScript::key(Qt::Key key)
{
    op(Op::Key);
    m_out.byte(indexOf(keys, key));
    return *this;
}

CalendarScript &CalendarScript::inspect(qsizetype index, DayAction action)
{
    op(Op::InspectDay);
    // The index may be negative, down to -inspectMargin, to ask for appointments that don't exist.
    m_out.inRange(-inspectMargin, index);
    m_out.choose(action);
    return *this;
}

// A negative child or action writes nothing, and no flag records that it was left out. The caller
// therefore has to leave out just what the decoder won't read for this point, or the calls after
// it are decoded from the wrong bytes.
CalendarScript &CalendarScript::accessibility(int x, int y, int child, int action)
{
    op(Op::Accessibility);
    m_out.inRange(-pointerMargin, x);
    m_out.inRange(-pointerMargin, y);
    if (child >= 0)
        m_out.inRange(0, child);
    if (action >= 0)
        m_out.byte(uint8_t(action));
    return *this;
}

CalendarScript &CalendarScript::toolTip(int x, int y)
{
    op(Op::ToolTip);
    m_out.inRange(-pointerMargin, x);
    m_out.inRange(-pointerMargin, y);
    return *this;
}

CalendarScript &CalendarScript::locale(const char *name)
{
    op(Op::ChangeLook);
    m_out.choose(LookKind::Locale);
    // Compares the text of the names, since indexOf() would compare pointers. "de_DE" is written
    // as 2; a name not in the table ends the process.
    for (size_t i = 0; i < std::size(localeNames); ++i) {
        if (qstrcmp(localeNames[i], name) == 0) {
            m_out.byte(uint8_t(i));
            return *this;
        }
    }
    qFatal("the harness knows no locale %s", name);
}

CalendarScript &CalendarScript::fontPixels(int pixels)
{
    op(Op::ChangeLook);
    m_out.choose(LookKind::Font);
    m_out.inRange(1, pixels);
    return *this;
}

CalendarScript &CalendarScript::rightToLeft(bool rtl)
{
    op(Op::ChangeLook);
    m_out.choose(LookKind::Direction);
    m_out.flag(rtl);
    return *this;
}

CalendarScript &CalendarScript::focus(bool focused)
{
    op(Op::ChangeLook);
    m_out.choose(LookKind::Focus);
    m_out.flag(focused);
    return *this;
}

CalendarScript &CalendarScript::drag(QPoint from, const QList<QPoint> &through, bool shift,
                                     bool escape)
{
    // The number of points is written counting from 1 and may not exceed longestDrag, so an empty
    // or longer path has no encoding.
    if (through.isEmpty() || through.size() > longestDrag)
        qFatal("a drag passes through 1 to %d points", longestDrag);
    op(Op::Drag);
    // The press and the points passed through share one encoding, in the pointer's reach around
    // the widget.
    auto point = [this](QPoint p) {
        m_out.inRange(-pointerMargin, p.x());
        m_out.inRange(-pointerMargin, p.y());
    };
    point(from);
    m_out.flag(shift);
    m_out.inRange(1, through.size());
    for (const QPoint &p : through)
        point(p);
    m_out.flag(escape);
    return *this;
}

// These two flags come after the one that op() writes to tell EditKey from the Drag in the same
// row, so the call byte is followed by three flags.
CalendarScript &CalendarScript::editKey(bool later, bool shift)
{
    op(Op::EditKey);
    m_out.flag(later);
    m_out.flag(shift);
    return *this;
}

CalendarScript &CalendarScript::editableRaw(qint16 raw)
{
    op(Op::SetEditable);
    m_out.flag(true);
    m_out.put(raw);
    return *this;
}

CalendarScript &CalendarScript::editable(bool on)
{
    op(Op::SetEditable);
    m_out.flag(false);
    m_out.flag(on);
    return *this;
}

// The hours go in as raw signed bytes, so negative ones and ones past the end of the day can be
// written.
CalendarScript &CalendarScript::hoursShown(qint8 start, qint8 end)
{
    op(Op::SetTimeAxis);
    m_out.choose(AxisKind::HoursShown);
    m_out.put(start);
    m_out.put(end);
    return *this;
}

// Both ends are minutes since midnight. To collapse from 20:00 to the end of the day, pass 1200
// and 0.
CalendarScript &CalendarScript::collapse(int startMinutes, int endMinutes)
{
    op(Op::SetTimeAxis);
    m_out.choose(AxisKind::Collapse);
    m_out.inRange(0, startMinutes);
    m_out.inRange(0, endMinutes);
    return *this;
}

CalendarScript &CalendarScript::expand(int minutes)
{
    op(Op::SetTimeAxis);
    m_out.choose(AxisKind::Expand);
    m_out.inRange(0, minutes);
    return *this;
}

// Any signed byte can be given, not just the lengths in offeredSlotMinutes.
CalendarScript &CalendarScript::slotLength(qint8 minutes)
{
    op(Op::SetTimeAxis);
    m_out.choose(AxisKind::SlotLength);
    m_out.put(minutes);
    return *this;
}

CalendarScript &CalendarScript::snapStep(qint8 minutes)
{
    op(Op::SetTimeAxis);
    m_out.choose(AxisKind::SnapStep);
    m_out.put(minutes);
    return *this;
}

CalendarScript &CalendarScript::zoomWheel(int x, int y, qint16 delta)
{
    op(Op::SetTimeAxis);
    m_out.choose(AxisKind::Zoom);
    // True means the wheel, followed by a point and a raw delta; zoomKey() writes false and then
    // the direction.
    m_out.flag(true);
    m_out.inRange(-pointerMargin, x);
    m_out.inRange(-pointerMargin, y);
    m_out.put(delta);
    return *this;
}

CalendarScript &CalendarScript::zoomKey(bool in)
{
    op(Op::SetTimeAxis);
    m_out.choose(AxisKind::Zoom);
    m_out.flag(false);
    m_out.flag(in);
    return *this;
}

// Adds five appointments on the shown day that overlap in different ways: the first two share 9:30
// to 9:45, the second ends at 11:00 just as the fifth starts, and the last three all run from
// 12:30 to 12:45.
CalendarScript &CalendarScript::sampleMeetings()
{
    static const QString note = QStringLiteral("Note:\r\nRemember to bring the agenda");
    static constexpr int minutes[][2] = {
        { 9 * 60, 9 * 60 + 45 },   { 9 * 60 + 30, 11 * 60 }, { 12 * 60 + 30, 14 * 60 },
        { 10 * 60, 12 * 60 + 45 }, { 11 * 60, 13 * 60 },
    };
    for (int i = 0; i < int(std::size(minutes)); ++i) {
        const int start = minutes[i][0];
        const int end = minutes[i][1];
        // The minutes are split only because nearShownDay() takes hours and minutes: 585 becomes 9
        // and 45, which it joins to 585 again.
        add(nearShownDay(0, start / 60, start % 60), nearShownDay(0, end / 60, end % 60),
            utf8(QStringLiteral("Meeting %1").arg(i + 1)), utf8(note));
    }
    return *this;
}
