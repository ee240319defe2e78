// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daymodelprotocol.h"
#include "fuzzinput.h"

#include "daymodel.h"
#include <Zentrav/failure.h>

#include <QString>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

// Random column sets (days, resources, filtered or not) and random additions, replacements, new
// times and removals on the day model, its columns checked after every step against a
// recomputation from the store alone: each column lists exactly the held entries that cover its
// day and, when filtered, are of its resource, in the documented order, and every way of naming
// an appointment (identifier, day index, layout index, column) agrees. The byte protocol is in
// daymodelprotocol.h.

using namespace Zentrav;
using namespace DayModelProtocol;

namespace {

const QDate ordinaryDay(2026, 3, 9);

QString detail(qsizetype column, AppointmentId id = 0)
{
    return QStringLiteral("column %1, appointment %2").arg(column).arg(id);
}

// What a column must show, recomputed from the store: identifiers of the held entries in the
// order of adding, full-day and timed apart.
struct Expected
{
    std::vector<AppointmentId> fullDay;
    std::vector<AppointmentId> timed;
};

Expected expectedIn(const DayModel &model, qsizetype column)
{
    const DayModel::ColumnKey key = model.columnKey(column);
    const qint64 day = model.columnDayNumber(column);
    const AppointmentStore &store = model.store();
    Expected result;
    for (qsizetype i = 0; i < store.size(); ++i) {
        const AppointmentStore::Entry &entry = store.at(i);
        if (!AppointmentStore::covers(entry, day))
            continue;
        if (key.filtered && store.resource(entry) != key.resource)
            continue;
        (entry.isFullDay() ? result.fullDay : result.timed).push_back(entry.id());
    }
    return result;
}

void checkColumns(const DayModel &model)
{
    const AppointmentStore &store = model.store();
    // The first column of each held appointment, by brute force.
    std::vector<std::pair<AppointmentId, qsizetype>> firstColumn;
    for (qsizetype i = 0; i < store.size(); ++i) {
        if (!store.at(i).isRemoved())
            firstColumn.emplace_back(store.at(i).id(), -1);
    }
    FUZZ_CHECK(qsizetype(firstColumn.size()) == store.count(), QString());

    for (qsizetype c = 0; c < model.columnCount(); ++c) {
        const Expected expected = expectedIn(model, c);
        FUZZ_CHECK(model.fullDayCount(c) == qsizetype(expected.fullDay.size()), detail(c));
        FUZZ_CHECK(model.timedCount(c) == qsizetype(expected.timed.size()), detail(c));
        FUZZ_CHECK(model.count(c) == model.fullDayCount(c) + model.timedCount(c), detail(c));

        // Full-day ones first, in the order of adding (identifiers grow with it).
        for (qsizetype i = 0; i < model.fullDayCount(c); ++i)
            FUZZ_CHECK(model.idAt(i, c) == expected.fullDay[size_t(i)],
                       detail(c, model.idAt(i, c)));
        // Then the timed ones in drawing order: by top, the longer first, then in the order of
        // adding; each laid out from its times within the column's day.
        const DayLayout &layout = model.layout(c);
        const qint64 dayStart = model.columnDayNumber(c) * DateTime::MSecsPerDay;
        std::set<AppointmentId> timed;
        std::tuple<qint32, qint32, qint32> last;
        for (qsizetype i = model.fullDayCount(c); i < model.count(c); ++i) {
            const AppointmentId id = model.idAt(i, c);
            const auto *entry = model.find(id);
            FUZZ_CHECK(entry && !entry->isFullDay(), detail(c, id));
            const qint32 index = model.layoutIndexAt(i, c);
            const auto [start, end] = entry->times();
            // Drawn at least the minimum length, moved up where that would pass midnight.
            const qint64 from = std::clamp(start - dayStart, qint64(0), DateTime::MSecsPerDay);
            const qint64 to = std::clamp(end - dayStart, qint64(0), DateTime::MSecsPerDay);
            const qint64 length = model.minimumLength();
            const qint64 top = std::min(from, std::max(qint64(0), DateTime::MSecsPerDay - length));
            const qint64 bottom = std::min(DateTime::MSecsPerDay, std::max(to, top + length));
            FUZZ_CHECK(layout.top(index) == top && layout.bottom(index) == bottom,
                       detail(c, id)
                               + QStringLiteral(": drawn %1-%2, times in the day %3-%4")
                                         .arg(layout.top(index))
                                         .arg(layout.bottom(index))
                                         .arg(from)
                                         .arg(to));
            const std::tuple<qint32, qint32, qint32> order {
                layout.top(index), layout.top(index) - layout.bottom(index), index
            };
            if (i > model.fullDayCount(c))
                FUZZ_CHECK(last < order, detail(c, id));
            last = order;
            timed.insert(id);
        }
        // The layout's input is the column's list, in the order of adding.
        for (qint32 l = 1; l < model.timedCount(c); ++l)
            FUZZ_CHECK(model.timedEntry(l - 1, c).id() < model.timedEntry(l, c).id(), detail(c));
        FUZZ_CHECK(timed == std::set<AppointmentId>(expected.timed.begin(), expected.timed.end()),
                   detail(c));
        FUZZ_CHECK(model.idAt(-1, c) == 0 && model.idAt(model.count(c), c) == 0, detail(c));

        // Day index, identifier and layout index name the same appointment.
        for (qsizetype i = 0; i < model.count(c); ++i) {
            const AppointmentId id = model.idAt(i, c);
            FUZZ_CHECK(model.dayIndexOf(id, c) == i, detail(c, id));
            FUZZ_CHECK(model.isShownIn(id, c), detail(c, id));
            const qint32 layoutIndex = model.layoutIndexAt(i, c);
            if (i < model.fullDayCount(c)) {
                FUZZ_CHECK(layoutIndex == -1, detail(c, id));
                FUZZ_CHECK(model.fullDayEntry(i, c).id() == id, detail(c, id));
            } else {
                FUZZ_CHECK(layoutIndex >= 0 && layoutIndex < model.timedCount(c), detail(c, id));
                FUZZ_CHECK(model.dayIndexOfLayoutIndex(layoutIndex, c) == i, detail(c, id));
                FUZZ_CHECK(model.timedEntry(layoutIndex, c).id() == id, detail(c, id));
            }
            for (auto &[held, first] : firstColumn) {
                if (held == id && first < 0)
                    first = c;
            }
        }
    }

    // Every held appointment: isShownIn agrees with the lists, columnOf is the first column.
    for (const auto &[id, first] : firstColumn) {
        FUZZ_CHECK(model.find(id) != nullptr, detail(-1, id));
        FUZZ_CHECK(model.columnOf(id) == first, detail(first, id));
        FUZZ_CHECK(model.isShown(id) == (first >= 0), detail(first, id));
        for (qsizetype c = 0; c < model.columnCount(); ++c) {
            const bool listed = model.dayIndexOf(id, c) >= 0;
            FUZZ_CHECK(model.isShownIn(id, c) == listed, detail(c, id));
        }
        FUZZ_CHECK(!model.isShownIn(id, -1) && !model.isShownIn(id, model.columnCount()),
                   detail(-1, id));
    }
}

// Lays each column out at a new minimum length: the layout covers exactly its timed
// appointments, and each is in the cluster drawn over its time.
void checkLayouts(const DayModel &model)
{
    for (qsizetype c = 0; c < model.columnCount(); ++c) {
        FUZZ_CHECK(model.layout(c).size() == model.timedCount(c), detail(c));
        FUZZ_CHECK(model.layoutState(c) == DayModel::LayoutState::Current, detail(c));
        // A block of no length (at no minimum length) is drawn across no time: no cluster.
        const DayLayout &layout = model.layout(c);
        for (qsizetype i = model.fullDayCount(c); i < model.count(c); ++i) {
            const qint32 index = model.layoutIndexAt(i, c);
            const qsizetype cluster = model.clusterOf(model.idAt(i, c), c);
            if (layout.bottom(index) > layout.top(index)) {
                FUZZ_CHECK(cluster >= 0, detail(c, model.idAt(i, c)));
                FUZZ_CHECK(layout.cluster(cluster).top <= layout.top(index)
                                   && layout.bottom(index) <= layout.cluster(cluster).bottom,
                           detail(c, model.idAt(i, c)));
            }
        }
    }
}

class Run
{
public:
    explicit Run(FuzzInput &in)
        : m_in(in)
    {
        switch (m_in.choose<BaseDay>()) {
        case BaseDay::Ordinary:
            m_base = ordinaryDay;
            break;
        case BaseDay::First:
            m_base = DateTime::firstDate();
            break;
        case BaseDay::Last:
            m_base = DateTime::lastDate().addDays(-furthestAfter);
            break;
        case BaseDay::Count:
            break;
        }
        m_model.setDate(m_base);
    }

    void step()
    {
        switch (m_in.choose<Step>()) {
        case Step::SetColumns:
            setColumns();
            break;
        case Step::AddTimed:
            add(false);
            break;
        case Step::AddFullDay:
            add(true);
            break;
        case Step::Replace:
            replace();
            break;
        case Step::SetTimes:
            setTimes();
            break;
        case Step::Remove:
            remove();
            break;
        case Step::Clear:
            m_model.clear();
            FUZZ_CHECK(m_model.store().count() == 0, QString());
            break;
        case Step::Layout:
            m_model.setMinimumLength(qint32(m_in.inRange(0, 3 * 3'600'000)));
            checkLayouts(m_model);
            break;
        case Step::Count:
            break;
        }
        checkColumns(m_model);
    }

private:
    QDate day() { return m_base.addDays(m_in.inRange(-furthestBefore, furthestAfter)); }
    QString resource() { return resources[m_in.byte() % std::size(resources)]; }
    // A held appointment's identifier, or one never given or removed.
    AppointmentId someId()
    {
        const AppointmentStore &store = m_model.store();
        const bool anyId = m_in.byte() % 8 == 0;
        if (anyId || store.size() == 0)
            return AppointmentId(m_in.inRange(0, 1000));
        return store.at(qsizetype(m_in.inRange(0, store.size() - 1))).id();
    }
    // Times around the base day; every so often out of the range DateTime holds.
    std::pair<DateTime, DateTime> times()
    {
        const qint64 startDay = DateTime::epoch().daysTo(day());
        const qint64 start = startDay * DateTime::MSecsPerDay
                + m_in.inRange(0, DateTime::MSecsPerDay / 60'000 - 1) * 60'000;
        const qint64 length = m_in.inRange(-60, longestMinutes) * 60'000;
        DateTime from = DateTime::fromLinearMSecs(start);
        DateTime to = DateTime::fromLinearMSecs(start + length);
        if (m_in.byte() % 32 == 0)
            (m_in.flag() ? from : to) = DateTime(m_in.flag() ? 1e300 : -1e7);
        return { from, to };
    }
    Appointment value(bool fullDay)
    {
        const auto [start, end] = times();
        Appointment result(0, start, end, QStringLiteral("s"), QString(), fullDay);
        result.setResource(resource());
        return result;
    }

    void setColumns()
    {
        std::vector<DayModel::ColumnKey> keys(1 + m_in.byte() % longestColumnSet);
        for (DayModel::ColumnKey &key : keys) {
            key.date = m_in.byte() % 16 == 0 ? QDate(1500, 1, 1) : day();
            key.resource = resource();
            key.filtered = m_in.flag();
        }
        const bool showable = std::all_of(keys.begin(), keys.end(), [](const auto &key) {
            return key.date >= DateTime::firstDate() && key.date <= DateTime::lastDate();
        });
        std::vector<DayModel::ColumnKey> before;
        for (qsizetype c = 0; c < m_model.columnCount(); ++c)
            before.push_back(m_model.columnKey(c));
        const bool taken = m_model.setColumns(keys);
        FUZZ_CHECK(taken == showable, QString());
        std::vector<DayModel::ColumnKey> after;
        for (qsizetype c = 0; c < m_model.columnCount(); ++c)
            after.push_back(m_model.columnKey(c));
        FUZZ_CHECK(after == (taken ? keys : before), QString());
    }

    void add(bool fullDay)
    {
        const Appointment appointment = value(fullDay);
        const qsizetype count = m_model.store().count();
        try {
            const DayChange change = m_model.add(appointment);
            FUZZ_CHECK(change && change.id() != 0, QString());
            FUZZ_CHECK(m_model.store().count() == count + 1, QString());
            FUZZ_CHECK(change.items().front().shown == m_model.isShown(change.id()),
                       detail(-1, change.id()));
        } catch (const InvalidArgumentFailure &) {
            // A refused value changes nothing.
            FUZZ_CHECK(m_model.store().count() == count, QString());
        }
    }

    void replace()
    {
        const AppointmentId id = someId();
        const bool held = m_model.find(id) != nullptr;
        const bool wasShown = m_model.isShown(id);
        const Appointment appointment = value(m_in.flag());
        try {
            const DayChange change = m_model.replace(id, appointment);
            FUZZ_CHECK(bool(change) == held, detail(-1, id));
            if (held) {
                FUZZ_CHECK(m_model.store().resource(*m_model.find(id)) == appointment.resource(),
                           detail(-1, id));
                FUZZ_CHECK(change.items().front().shown == (wasShown || m_model.isShown(id)),
                           detail(-1, id));
            }
        } catch (const InvalidArgumentFailure &) {
            FUZZ_CHECK(m_model.isShown(id) == wasShown, detail(-1, id));
        }
    }

    void setTimes()
    {
        const AppointmentId id = someId();
        const auto *entry = m_model.find(id);
        const bool timed = entry && !entry->isFullDay();
        const auto [start, end] = times();
        try {
            const DayChange change = m_model.setTimes(id, start, end);
            FUZZ_CHECK(bool(change) == timed, detail(-1, id));
        } catch (const InvalidArgumentFailure &) { }
    }

    void remove()
    {
        const AppointmentId id = someId();
        const bool held = m_model.find(id) != nullptr;
        const bool wasShown = m_model.isShown(id);
        const DayChange change = m_model.remove(id);
        FUZZ_CHECK(bool(change) == held, detail(-1, id));
        FUZZ_CHECK(m_model.find(id) == nullptr, detail(-1, id));
        FUZZ_CHECK(m_model.columnOf(id) == -1, detail(-1, id));
        if (held)
            FUZZ_CHECK(change.items().front().shown == wasShown, detail(-1, id));
        for (qsizetype c = 0; c < m_model.columnCount(); ++c)
            FUZZ_CHECK(!m_model.isShownIn(id, c) && m_model.dayIndexOf(id, c) == -1, detail(c, id));
    }

    FuzzInput &m_in;
    QDate m_base;
    DayModel m_model;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    Run run(in);
    for (int steps = 0; !in.atEnd() && steps < longestRun; ++steps)
        run.step();
    return 0;
}
