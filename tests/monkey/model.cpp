// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "model.h"

#include <algorithm>

namespace MonkeyTest {

QString clickText(const QString &subject)
{
    // Message texts are compared whole, so the CR LF pairs and the empty line between subject and
    // note count.
    return subject + QStringLiteral("\r\n\r\n") + sampleNote;
}

QList<std::pair<QDate, QString>> Model::columns(QDate first) const
{
    QList<QDate> dates;
    for (int i = 0; i < dayCount; ++i) {
        const QDate date = first.addDays(i);
        if (!hiddenDays.contains(Qt::DayOfWeek(date.dayOfWeek())))
            dates.append(date);
    }
    // With every one of its days hidden, the calendar shows its first day anyway.
    if (dates.isEmpty())
        dates.append(first);
    QList<std::pair<QDate, QString>> result;
    if (resources.isEmpty()) {
        for (const QDate &date : std::as_const(dates))
            result.append({ date, QString() });
    } else if (resourcesAboveDays) {
        for (const QString &resource : resources)
            for (const QDate &date : std::as_const(dates))
                result.append({ date, resource });
    } else {
        for (const QDate &date : std::as_const(dates))
            for (const QString &resource : resources)
                result.append({ date, resource });
    }
    return result;
}

void Model::insertMeetings(int day)
{
    // As the window is specified to add them, on the day the calendar shows: the first of its
    // columns.
    const qint32 offset = day * dayLength;
    constexpr int minutes[5][2] = {
        { 9 * 60, 9 * 60 + 45 },   { 9 * 60 + 30, 11 * 60 }, { 12 * 60 + 30, 14 * 60 },
        { 10 * 60, 12 * 60 + 45 }, { 11 * 60, 13 * 60 },
    };
    // Into both calendars: the window fills the dialog's calendar too.
    for (int i = 1; i <= 5; ++i) {
        main.append(QStringLiteral("Meeting %1").arg(i));
        mainTimes.append({ offset + minutes[i - 1][0] * 60'000, offset + minutes[i - 1][1] * 60'000,
                           false });
        dialog.append(QStringLiteral("Meeting %1").arg(i));
        mainKeys.append(nextKey++);
    }
}

void Model::insertFullDayAppointment(int day)
{
    const QString subject = QStringLiteral("Fullday appointment %1").arg(++fullDayCounter);
    main.append(subject);
    mainTimes.append({ day * dayLength, day * dayLength, true });
    mainKeys.append(nextKey++);
    dialog.append(subject);
}

void Model::removeAll()
{
    main.clear(); // the dialog's calendar keeps its own
    mainTimes.clear();
    mainKeys.clear();
    history.clear();
    done = 0;
}

qsizetype Model::indexOf(quint64 key) const
{
    return mainKeys.indexOf(key);
}

void Model::changeTimes(qsizetype index, Times after)
{
    history.resize(done);
    history.append(QList<Change> { { mainKeys.at(index), mainTimes.at(index), after } });
    ++done;
    mainTimes[index] = after;
    ++changes;
}

void Model::remove(qsizetype index)
{
    history.resize(done);
    history.append(Removal { mainKeys.at(index), main.at(index), mainTimes.at(index) });
    ++done;
    main.removeAt(index);
    mainTimes.removeAt(index);
    mainKeys.removeAt(index);
    ++removals;
}

void Model::copy(qsizetype index)
{
    clipboard = { { main.at(index), mainTimes.at(index) } };
}

void Model::cut(qsizetype index)
{
    copy(index);
    remove(index);
}

QList<Model::Times> Model::pastedTimes(qint32 target) const
{
    QList<Times> result;
    if (clipboard.isEmpty())
        return result;
    const qint32 earliest = std::min_element(clipboard.begin(), clipboard.end(),
                                             [](const Copied &a, const Copied &b) {
                                                 return a.times.start < b.times.start;
                                             })
                                    ->times.start;
    const qint32 shift = target - earliest;
    for (const Copied &copied : clipboard) {
        qint32 by = shift;
        if (copied.times.fullDay) {
            // Days from the one the calendar shows: never before it, so plain division floors.
            const qint32 day = (copied.times.start + shift) / dayLength;
            by = day * dayLength - copied.times.start;
        }
        result.append({ copied.times.start + by, copied.times.end + by, copied.times.fullDay });
    }
    return result;
}

void Model::paste(qint32 target)
{
    const QList<Times> times = pastedTimes(target);
    if (times.isEmpty())
        return;
    Addition addition;
    for (qsizetype i = 0; i < times.size(); ++i) {
        addition.added.append({ nextKey++, clipboard.at(i).subject, times.at(i) });
        main.append(clipboard.at(i).subject);
        mainTimes.append(times.at(i));
        mainKeys.append(addition.added.constLast().key);
    }
    history.resize(done);
    history.append(addition);
    ++done;
}

namespace {

// The held appointment of a step's key: the history only names appointments that its own steps
// leave in place.
qsizetype heldIndex(const Model &model, quint64 key)
{
    const qsizetype index = model.indexOf(key);
    if (index < 0)
        qFatal("the monkey's history names appointment %llu, which it does not hold",
               static_cast<unsigned long long>(key));
    return index;
}

} // namespace

const Model::Step *Model::undo()
{
    if (done == 0)
        return nullptr;
    const Step &step = history.at(--done);
    if (const auto *changed = std::get_if<QList<Change>>(&step)) {
        for (const Change &change : *changed)
            mainTimes[heldIndex(*this, change.key)] = change.before;
        changes += int(changed->size());
    } else if (const auto *removal = std::get_if<Removal>(&step)) {
        main.append(removal->subject);
        mainTimes.append(removal->times);
        mainKeys.append(removal->key);
    } else {
        for (const Removal &added : std::get<Addition>(step).added) {
            const qsizetype index = heldIndex(*this, added.key);
            main.removeAt(index);
            mainTimes.removeAt(index);
            mainKeys.removeAt(index);
            ++removals;
        }
    }
    return &step;
}

const Model::Step *Model::redo()
{
    if (done == history.size())
        return nullptr;
    const Step &step = history.at(done++);
    if (const auto *changed = std::get_if<QList<Change>>(&step)) {
        for (const Change &change : *changed)
            mainTimes[heldIndex(*this, change.key)] = change.after;
        changes += int(changed->size());
    } else if (const auto *removal = std::get_if<Removal>(&step)) {
        const qsizetype index = heldIndex(*this, removal->key);
        main.removeAt(index);
        mainTimes.removeAt(index);
        mainKeys.removeAt(index);
        ++removals;
    } else {
        for (const Removal &added : std::get<Addition>(step).added) {
            main.append(added.subject);
            mainTimes.append(added.times);
            mainKeys.append(added.key);
        }
    }
    return &step;
}

Model::Times Model::keyEdit(Times times, bool later, bool end)
{
    // Moving the end earlier stops one step after the start: 9:00 to 9:20 becomes 9:00 to 9:15,
    // not 9:05.
    if (end) {
        if (later)
            times.end = std::min(dayLength, times.end + editStep);
        else if (times.end - times.start > editStep) // one a step long or less keeps its end
            times.end = std::max(times.start + editStep, times.end - editStep);
        return times;
    }
    const qint32 length = times.end - times.start;
    // Clamping the start by the length keeps the whole appointment in the day: 23:00 to 24:00
    // moved later stays put, and editKey() then expects no change to be told. The length must not
    // exceed dayLength.
    times.start = std::clamp(times.start + (later ? editStep : -editStep), 0, dayLength - length);
    times.end = times.start + length;
    return times;
}

void Model::setWorkDay()
{
    // Only the times of day are copied, so later picker changes have no effect here until the
    // button is pressed again.
    workDay = { pickers[0].time().msecsSinceStartOfDay(),
                pickers[1].time().msecsSinceStartOfDay() };
}

void Model::sliderKey(Qt::Key key)
{
    int &h = hourHeight;
    switch (key) {
    case Qt::Key_Home:
        h = minimumHourHeight;
        break;
    case Qt::Key_End:
        h = maximumHourHeight;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        h = std::min(maximumHourHeight, h + 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        h = std::max(minimumHourHeight, h - 1);
        break;
    case Qt::Key_PageUp:
        h = std::min(maximumHourHeight, h + 5);
        break;
    // Page Down lands here, as would any key not listed; from 12 it gives 10, not 7.
    default:
        h = std::max(minimumHourHeight, h - 5);
        break;
    }
}

bool Model::pickerKey(int which, QDateTimeEdit::Section section, Qt::Key key)
{
    QDateTime &expected = pickers[which];
    const QTime t = expected.time();
    const int up = key == Qt::Key_Up ? 1 : key == Qt::Key_Down ? -1 : 0;
    if (up == 0)
        return true; // Left and Right only move the cursor
    if (section == QDateTimeEdit::HourSection) {
        // Clamped rather than wrapped: Up at 23 stays 23 and the date is untouched.
        const int hour = std::clamp(t.hour() + up, 0, 23);
        expected.setTime(QTime(hour, t.minute(), t.second(), t.msec()));
        return true;
    }
    if (section == QDateTimeEdit::MinuteSection) {
        const int minute = std::clamp(t.minute() + up, 0, 59);
        expected.setTime(QTime(t.hour(), minute, t.second(), t.msec()));
        return true;
    }
    // Reached only for Up or Down in another section; the monkey's pickerKey() turns it into a
    // test failure.
    return false;
}

} // namespace MonkeyTest
