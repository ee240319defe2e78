// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "dayindex.h"

#include <Zentrav/datetime.h>

#include <algorithm>

namespace Zentrav {

// A key: level (5 bits), block number at that level (22 bits), identifier (37 bits). Sorted, a
// block's appointments stand together and by identifier.
quint64 DayIndex::key(int level, qint64 node, Id id)
{
    Q_ASSERT(id < IdLimit);
    return quint64(level) << 59 | quint64(node) << 37 | id;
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

void DayIndex::insert(qint64 firstDay, qint64 lastDay, Id id)
{
    forEachNode(firstDay, lastDay, [&](int level, qint64 node) {
        insertKey(key(level, node, id));
        ++m_keysPerLevel[size_t(level)];
    });
}

void DayIndex::erase(qint64 firstDay, qint64 lastDay, Id id)
{
    forEachNode(firstDay, lastDay, [&](int level, qint64 node) {
        eraseKey(key(level, node, id));
        --m_keysPerLevel[size_t(level)];
    });
}

void DayIndex::clear()
{
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_keysPerLevel.fill(0);
    m_recentChunks = {};
}

DayIndex::Chunk::Chunk(quint64 key)
    : size(1)
    , prefix(quint32(key >> 32))
{
    words[0] = quint32(key);
}

int DayIndex::Chunk::lowerBound(quint64 key) const
{
    int low = 0;
    int high = size;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (at(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void DayIndex::Chunk::insert(int position, quint64 key)
{
    Q_ASSERT(size < capacity() && holds(key));
    const int width = narrow ? 1 : 2;
    auto *base = words.data();
    std::copy_backward(base + position * width, base + size * width, base + (size + 1) * width);
    if (narrow) {
        words[size_t(position)] = quint32(key);
    } else {
        words[size_t(2 * position)] = quint32(key >> 32);
        words[size_t(2 * position + 1)] = quint32(key);
    }
    ++size;
}

void DayIndex::Chunk::erase(int position)
{
    const int width = narrow ? 1 : 2;
    auto *base = words.data();
    std::copy(base + (position + 1) * width, base + size * width, base + position * width);
    --size;
}

void DayIndex::Chunk::widen()
{
    Q_ASSERT(narrow && size <= Words / 2);
    // From the back, so that each word is read before the pair written over it.
    for (int i = size - 1; i >= 0; --i) {
        const quint32 index = words[size_t(i)];
        words[size_t(2 * i)] = prefix;
        words[size_t(2 * i + 1)] = index;
    }
    narrow = false;
}

void DayIndex::Chunk::narrowIfShared()
{
    if (narrow || size == 0)
        return;
    const quint32 shared = words[0];
    for (int i = 1; i < size; ++i) {
        if (words[size_t(2 * i)] != shared)
            return;
    }
    // From the front, so that each pair is read before a word is written over it.
    for (int i = 0; i < size; ++i)
        words[size_t(i)] = words[size_t(2 * i + 1)];
    prefix = shared;
    narrow = true;
}

std::unique_ptr<DayIndex::Chunk> DayIndex::Chunk::splitAt(int position)
{
    auto tail = std::make_unique<Chunk>(at(position));
    tail->narrow = narrow;
    tail->prefix = prefix;
    tail->size = size - position;
    const int width = narrow ? 1 : 2;
    std::copy(words.begin() + position * width, words.begin() + size * width, tail->words.begin());
    size = position;
    narrowIfShared();
    tail->narrowIfShared();
    return tail;
}

size_t DayIndex::chunkFor(quint64 key) const
{
    const auto it = std::partition_point(m_chunks.begin(), m_chunks.end(),
                                         [key](const auto &c) { return c->last() < key; });
    return size_t(it - m_chunks.begin());
}

void DayIndex::insertKey(quint64 key)
{
    // Keys mostly come in order within their block, as identifiers grow: then the key goes at
    // the end of a chunk one of the last keys went into, where the search below would put it
    // too. Two, for a night across midnight, whose second day's keys go elsewhere.
    for (size_t r = 0; r < m_recentChunks.size(); ++r) {
        const size_t recent = m_recentChunks[r];
        if (recent >= m_chunks.size())
            continue;
        Chunk &chunk = *m_chunks[recent];
        if (chunk.holds(key) && chunk.size < chunk.capacity() && chunk.last() < key
            && (recent + 1 == m_chunks.size() || key < m_chunks[recent + 1]->at(0))) {
            chunk.append(key);
            std::swap(m_recentChunks[0], m_recentChunks[r]);
            return;
        }
    }
    const size_t c = chunkFor(key);
    const auto roomFor = [key](const Chunk &chunk) {
        return chunk.holds(key) ? chunk.size < chunk.capacity() : chunk.size < Chunk::Words / 2;
    };
    const auto place = [key](Chunk &chunk, int position) {
        if (!chunk.holds(key))
            chunk.widen();
        chunk.insert(position, key);
    };
    if (c == m_chunks.size() || key < m_chunks[c]->at(0)) {
        // Between two chunks (or before the first, after the last): at the end of the one before
        // or the start of the one after, whichever has room, else in a chunk of its own. So a
        // full chunk is left full, and a busy day's keys are not mixed with their neighbours':
        // the next key of a busy block (its chunk full of its keys alone) starts a chunk, where
        // the chunk after would take it only to have the block's later keys go in before its own.
        const bool blockGoesOn = c > 0 && m_chunks[c - 1]->narrow && m_chunks[c - 1]->holds(key);
        if (c > 0 && roomFor(*m_chunks[c - 1])) {
            place(*m_chunks[c - 1], m_chunks[c - 1]->size);
            placedIn(c - 1);
        } else if (!blockGoesOn && c < m_chunks.size() && roomFor(*m_chunks[c])) {
            place(*m_chunks[c], 0);
            placedIn(c);
        } else {
            m_chunks.insert(m_chunks.begin() + qsizetype(c), std::make_unique<Chunk>(key));
            insertedChunk(c);
            placedIn(c);
        }
        return;
    }
    // Within the chunk's keys, so under its prefix if it has one.
    Chunk *chunk = m_chunks[c].get();
    int at = chunk->lowerBound(key);
    Q_ASSERT(at < chunk->size && chunk->at(at) != key && chunk->holds(key));
    if (chunk->size == chunk->capacity()) {
        // In the middle, or where one block's keys give way to the next nearest to it, so that
        // each half may keep store indices only.
        int split = chunk->size / 2;
        if (!chunk->narrow) {
            int best = -1;
            for (int i = 1; i < chunk->size; ++i) {
                if ((chunk->at(i) >> 37) != (chunk->at(i - 1) >> 37)
                    && (best < 0
                        || std::abs(i - chunk->size / 2) < std::abs(best - chunk->size / 2)))
                    best = i;
            }
            if (best > 0)
                split = best;
        }
        m_chunks.insert(m_chunks.begin() + qsizetype(c) + 1, chunk->splitAt(split));
        insertedChunk(c + 1);
        // At the seam, onto the end of the first half when it takes the key as it is.
        if (at > split || (at == split && !chunk->holds(key))) {
            chunk = m_chunks[c + 1].get();
            at -= split;
        }
    }
    place(*chunk, at);
    placedIn(chunk == m_chunks[c].get() ? c : c + 1);
}

void DayIndex::placedIn(size_t chunk)
{
    if (m_recentChunks[0] != chunk) {
        m_recentChunks[1] = m_recentChunks[0];
        m_recentChunks[0] = chunk;
    }
}

void DayIndex::insertedChunk(size_t chunk)
{
    // The chunks from there on moved one place on.
    for (size_t &recent : m_recentChunks) {
        if (recent >= chunk)
            ++recent;
    }
}

void DayIndex::eraseKey(quint64 key)
{
    const size_t c = chunkFor(key);
    Q_ASSERT(c < m_chunks.size());
    Chunk &chunk = *m_chunks[c];
    const int at = chunk.lowerBound(key);
    Q_ASSERT(at < chunk.size && chunk.at(at) == key);
    chunk.erase(at);
    if (chunk.size == 0)
        m_chunks.erase(m_chunks.begin() + qsizetype(c));
}

std::vector<DayIndex::Id> DayIndex::on(qint64 day) const
{
    std::vector<Id> result;
    if (day < DateTime::FirstDay || day > DateTime::LastDay)
        return result;
    const qint64 offset = day - DateTime::FirstDay;
    for (int level = 0; level < Levels; ++level) {
        if (m_keysPerLevel[size_t(level)] == 0)
            continue;
        const quint64 from = key(level, offset >> level, 0);
        const quint64 last = key(level, offset >> level, IdLimit - 1);
        const size_t before = result.size();
        const size_t first = chunkFor(from);
        for (size_t c = first; c < m_chunks.size(); ++c) {
            const Chunk &chunk = *m_chunks[c];
            int i = c == first ? chunk.lowerBound(from) : 0;
            for (; i < chunk.size && chunk.at(i) <= last; ++i)
                result.push_back(chunk.at(i) & (IdLimit - 1));
            if (i < chunk.size)
                break;
        }
        // Each level's entries come ascending; merged with the levels before.
        if (before > 0)
            std::inplace_merge(result.begin(), result.begin() + qsizetype(before), result.end());
    }
    return result;
}

} // namespace Zentrav
