// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "dayindex.h"

#include <Zentrav/datetime.h>

#include <algorithm>

namespace Zentrav {

// A key: level (5 bits), block number at that level (22 bits), store index (32 bits). Sorted, a
// block's entries stand together and by store index.
quint64 DayIndex::key(int level, qint64 node, StoreIndex index)
{
    return quint64(level) << 59 | quint64(node) << 32 | quint64(index);
}

template<typename F>
void DayIndex::forEachNode(qint64 firstDay, qint64 lastDay, F &&f)
{
    Q_ASSERT(firstDay <= lastDay && firstDay >= DateTime::FirstDay && lastDay <= DateTime::LastDay);
    // The half-open range of days counted from the first one a DateTime holds, halved at each
    // level; an odd end at either side is a block of its own.
    qint64 from = firstDay - DateTime::FirstDay;
    qint64 to = lastDay - DateTime::FirstDay + 1;
    for (int level = 0; from < to; ++level) {
        if (from & 1)
            f(level, from++);
        if (to & 1)
            f(level, --to);
        from >>= 1;
        to >>= 1;
    }
}

DayIndex::DayIndex() = default;
DayIndex::~DayIndex() = default;
DayIndex::DayIndex(DayIndex &&) noexcept = default;
DayIndex &DayIndex::operator=(DayIndex &&) noexcept = default;

void DayIndex::insert(qint64 firstDay, qint64 lastDay, StoreIndex index)
{
    forEachNode(firstDay, lastDay, [&](int level, qint64 node) {
        insertKey(key(level, node, index));
        ++m_keysPerLevel[size_t(level)];
    });
}

void DayIndex::erase(qint64 firstDay, qint64 lastDay, StoreIndex index)
{
    forEachNode(firstDay, lastDay, [&](int level, qint64 node) {
        eraseKey(key(level, node, index));
        --m_keysPerLevel[size_t(level)];
    });
}

void DayIndex::clear()
{
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_keysPerLevel.fill(0);
}

size_t DayIndex::chunkFor(quint64 key) const
{
    const auto it = std::partition_point(m_chunks.begin(), m_chunks.end(), [key](const auto &c) {
        return c->keys[size_t(c->size - 1)] < key;
    });
    return size_t(it - m_chunks.begin());
}

void DayIndex::insertKey(quint64 key)
{
    size_t c = chunkFor(key);
    // Between two chunks (or after the last): onto the end of the one before while it has room.
    if (c > 0 && m_chunks[c - 1]->size < ChunkSize
        && (c == m_chunks.size() || m_chunks[c]->keys[0] > key))
        --c;
    else if (c == m_chunks.size())
        m_chunks.push_back(std::make_unique<Chunk>());
    Chunk *chunk = m_chunks[c].get();
    auto *begin = chunk->keys.data();
    int at = int(std::lower_bound(begin, begin + chunk->size, key) - begin);
    Q_ASSERT(at == chunk->size || begin[at] != key);
    if (chunk->size == ChunkSize) {
        // Split where the key goes, so that keys arriving in order leave full chunks behind;
        // never into an empty half.
        const int split = std::clamp(at, 1, ChunkSize - 1);
        auto tail = std::make_unique<Chunk>();
        std::copy(begin + split, begin + ChunkSize, tail->keys.data());
        tail->size = ChunkSize - split;
        chunk->size = split;
        m_chunks.insert(m_chunks.begin() + qsizetype(c) + 1, std::move(tail));
        if (at >= split) {
            chunk = m_chunks[c + 1].get();
            at -= split;
            begin = chunk->keys.data();
        }
    }
    std::copy_backward(begin + at, begin + chunk->size, begin + chunk->size + 1);
    begin[at] = key;
    ++chunk->size;
}

void DayIndex::eraseKey(quint64 key)
{
    const size_t c = chunkFor(key);
    Q_ASSERT(c < m_chunks.size());
    Chunk *chunk = m_chunks[c].get();
    auto *begin = chunk->keys.data();
    auto *it = std::lower_bound(begin, begin + chunk->size, key);
    Q_ASSERT(it != begin + chunk->size && *it == key);
    std::copy(it + 1, begin + chunk->size, it);
    if (--chunk->size == 0)
        m_chunks.erase(m_chunks.begin() + qsizetype(c));
}

std::vector<DayIndex::StoreIndex> DayIndex::on(qint64 day) const
{
    std::vector<StoreIndex> result;
    if (day < DateTime::FirstDay || day > DateTime::LastDay)
        return result;
    const qint64 offset = day - DateTime::FirstDay;
    for (int level = 0; level < Levels; ++level) {
        if (m_keysPerLevel[size_t(level)] == 0)
            continue;
        const quint64 from = key(level, offset >> level, 0);
        const quint64 last = key(level, offset >> level, ~StoreIndex(0));
        const size_t before = result.size();
        const size_t first = chunkFor(from);
        for (size_t c = first; c < m_chunks.size(); ++c) {
            const Chunk &chunk = *m_chunks[c];
            const auto *begin = chunk.keys.data();
            const auto *end = begin + chunk.size;
            const auto *it = c == first ? std::lower_bound(begin, end, from) : begin;
            for (; it != end && *it <= last; ++it)
                result.push_back(StoreIndex(*it));
            if (it != end)
                break;
        }
        // Each level's entries come ascending; merged with the levels before.
        if (before > 0)
            std::inplace_merge(result.begin(), result.begin() + qsizetype(before), result.end());
    }
    return result;
}

} // namespace Zentrav
