// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "calendarprotocol.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>

// Writes a fuzz_calendar input call by call, for the seed corpus: each member writes what the
// harness's call of the same name reads, and notes the call, so that the input can be checked
// to decode to the calls it was written as.
class CalendarScript
{
public:
    // A DateTime argument, in one of the ways the harness reads them.
    struct When
    {
        QByteArray bytes;
    };
    static When raw(double days);
    static When edge(uint8_t index); // edgeDouble(index)
    static When timeOfDay(int hours, int minutes);
    static When nearShownDay(int dayOffset, int hours, int minutes);

    // A text argument.
    struct Text
    {
        QByteArray bytes;
    };
    static Text empty();
    static Text utf8(const QString &text);
    static Text utf16(const QList<char16_t> &units);
    static Text longText(qsizetype length, char16_t unit, bool repeated);
    static Text lineBreaks(qsizetype length);
    static Text surrogates(const QList<uint8_t> &picks); // indices into surrogateUnits

    explicit CalendarScript(bool removeOnClick);

    CalendarScript &add(const When &start, const When &end, const Text &subject, const Text &note);
    CalendarScript &addFullDay(const Text &subject, const Text &note);
    CalendarScript &removeAll();
    CalendarScript &hourHeightRaw(qint32 pixels);
    CalendarScript &hourHeightExtreme(bool smallest);
    CalendarScript &hourHeight(int pixels); // within the range's margin
    CalendarScript &militaryRaw(qint16 raw);
    CalendarScript &military(bool on);
    CalendarScript &workDay(const When &start, const When &end);
    CalendarScript &scroll(const When &time);
    CalendarScript &resize(int width, int height, int left = 0, int top = 0);
    CalendarScript &resizeExtremes(bool zeroWidth, bool zeroHeight, int left = 0, int top = 0);
    CalendarScript &render(int width, int height, int left, int top, bool background = true,
                           bool viewport = false);
    CalendarScript &hitNear(int x, int y);
    CalendarScript &hitAnywhere(qint32 x, qint32 y);
    // A move reads no button.
    CalendarScript &mouse(QEvent::Type type, Qt::MouseButton button, int x, int y,
                          bool child = false);
    CalendarScript &events();
    CalendarScript &dateNear(int dayOffset);
    CalendarScript &dateInRange(qint64 day); // days since the epoch
    CalendarScript &dateAnyQDate(qint64 julianDay);
    CalendarScript &dateOutside(bool before, int days);
    CalendarScript &key(Qt::Key key);
    CalendarScript &inspect(qsizetype index, CalendarProtocol::DayAction action);
    // The child and its action are read only when the day has appointments and the child has
    // actions; -1 leaves them out.
    CalendarScript &accessibility(int x, int y, int child = -1, int action = -1);
    CalendarScript &toolTip(int x, int y);
    CalendarScript &locale(const char *name);
    CalendarScript &fontPixels(int pixels);
    CalendarScript &rightToLeft(bool rtl);
    CalendarScript &focus(bool focused);

    // Pressed at `from`, held through the points (at most longestDrag), let go at the last one;
    // with `escape`, cancelled before the release.
    CalendarScript &drag(QPoint from, const QList<QPoint> &through, bool shift = false,
                         bool escape = false);
    CalendarScript &editKey(bool later, bool shift);
    CalendarScript &editableRaw(qint16 raw);
    CalendarScript &editable(bool on);

    // The time axis (see AxisKind); times in minutes of the day.
    CalendarScript &hoursShown(qint8 start, qint8 end);
    CalendarScript &collapse(int startMinutes, int endMinutes);
    CalendarScript &expand(int minutes);
    CalendarScript &slotLength(qint8 minutes);
    CalendarScript &snapStep(qint8 minutes);
    CalendarScript &zoomWheel(int x, int y, qint16 delta);
    CalendarScript &zoomKey(bool in);

    // Five meetings on the shown day, overlapping, with a note.
    CalendarScript &sampleMeetings();

    const QByteArray &bytes() const { return m_out.data(); }
    const QList<CalendarProtocol::Op> &ops() const { return m_ops; }

private:
    void op(CalendarProtocol::Op op);

    FuzzOutput m_out;
    QList<CalendarProtocol::Op> m_ops;
};
