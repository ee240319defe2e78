// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

namespace Zentrav {

// Which store entries cover each calendar day, so that a day's appointments are found in
// O(log n + k) for k of them instead of a scan of all n, and an addition, a removal or a change
// of times costs O(log n).
//
// An entry covering the days [first, last] is listed under the aligned blocks of 2^level days
// that tile the range exactly (the nodes a segment tree splits it into): one key for a day, one
// or two for a night across midnight, at most two per level for a long span, so a span of
// years costs a few dozen keys and not one per day. A day lies in exactly one block per level,
// and blocks that tile one range never overlap, so looking a day up at each level in use finds
// every entry that covers it once, and nothing else.
//
// The keys are kept sorted in chunks of at most ChunkSize: an insertion moves at most one chunk's
// keys, a full chunk splits where the key went in, so keys added in order (the usual case, ids
// grow) leave the chunks full. About 8 to 12 bytes per key.
class DayIndex
{
public:
    using StoreIndex = quint32;

    DayIndex();
    ~DayIndex();
    DayIndex(DayIndex &&) noexcept;
    DayIndex &operator=(DayIndex &&) noexcept;

    // Days are day numbers (days since the DateTime epoch) within the range DateTime holds,
    // first <= last.
    void insert(qint64 firstDay, qint64 lastDay, StoreIndex index);
    void erase(qint64 firstDay, qint64 lastDay, StoreIndex index);
    void clear();

    // The store indices of the entries covering the day, ascending.
    std::vector<StoreIndex> on(qint64 day) const;

private:
    static constexpr int Levels = 22; // 2^22 days hold the whole range
    static constexpr int ChunkSize = 512;

    struct Chunk
    {
        int size = 0;
        std::array<quint64, ChunkSize> keys;
    };

    template<typename F>
    static void forEachNode(qint64 firstDay, qint64 lastDay, F &&f);
    static quint64 key(int level, qint64 node, StoreIndex index);

    void insertKey(quint64 key);
    void eraseKey(quint64 key);
    // The first chunk whose last key is at or after `key`, or the chunk count.
    size_t chunkFor(quint64 key) const;

    std::vector<std::unique_ptr<Chunk>> m_chunks; // non-empty, each after the one before
    std::array<qsizetype, Levels> m_keysPerLevel {};
};

} // namespace Zentrav
