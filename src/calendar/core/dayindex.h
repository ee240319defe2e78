// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

namespace Zentrav {

// Which appointments cover each calendar day, so that a day's appointments are found in
// O(log n + k) for k of them instead of a scan of all n, and an addition, a removal or a change
// of times costs O(log n). Appointments are listed by identifier, which a removal of another
// does not shift; identifiers are held up to 2^37 (a hundred billion additions).
//
// An entry covering the days [first, last] is listed under the aligned blocks of 2^level days
// that tile the range exactly (the nodes a segment tree splits it into): one key for a day, one
// or two for a night across midnight, at most two per level for a long span, so a span of
// years costs a few dozen keys and not one per day. A day lies in exactly one block per level,
// and blocks that tile one range never overlap, so looking a day up at each level in use finds
// every entry that covers it once, and nothing else.
//
// The keys are kept sorted in chunks of 4 KiB: an insertion moves at most one chunk's keys, and a
// full chunk splits where the key went in, so keys added in order (the usual case: identifiers
// grow) leave the chunks full. A chunk whose keys share their upper half (one busy day's, below
// 2^32 identifiers) keeps only the lower halves, 4 bytes a key; others keep whole keys, 8 bytes.
class DayIndex
{
public:
    using Id = quint64;
    static constexpr Id IdLimit = Id(1) << 37;

    DayIndex();
    ~DayIndex();
    DayIndex(DayIndex &&) noexcept;
    DayIndex &operator=(DayIndex &&) noexcept;

    // Days are day numbers (days since the DateTime epoch) within the range DateTime holds,
    // first <= last; 0 < id < IdLimit. An erase names the days its insert named.
    void insert(qint64 firstDay, qint64 lastDay, Id id);
    void erase(qint64 firstDay, qint64 lastDay, Id id);
    void clear();

    // The identifiers of the appointments covering the day, ascending.
    std::vector<Id> on(qint64 day) const;

private:
    static constexpr int Levels = 22; // 2^22 days hold the whole range

    // Sorted keys, as 32-bit words: the lower half of each under one shared prefix (the upper
    // half), or two words (upper, lower) a key.
    struct Chunk
    {
        static constexpr int Words = 1024;

        explicit Chunk(quint64 key);
        int capacity() const { return narrow ? Words : Words / 2; }
        quint64 at(int i) const
        {
            return narrow ? (quint64(prefix) << 32 | words[size_t(i)])
                          : (quint64(words[size_t(2 * i)]) << 32 | words[size_t(2 * i + 1)]);
        }
        quint64 last() const { return at(size - 1); }
        bool holds(quint64 key) const { return !narrow || quint32(key >> 32) == prefix; }
        int lowerBound(quint64 key) const;
        void insert(int position, quint64 key);
        // After the last key, with room for it.
        void append(quint64 key)
        {
            if (narrow) {
                words[size_t(size)] = quint32(key);
            } else {
                words[size_t(2 * size)] = quint32(key >> 32);
                words[size_t(2 * size + 1)] = quint32(key);
            }
            ++size;
        }
        void erase(int position);
        // Whole keys from here on, for a key under another prefix; at most half full.
        void widen();
        // Back to store indices when every key shares one prefix.
        void narrowIfShared();
        // Moves the keys from `position` on into a new chunk.
        std::unique_ptr<Chunk> splitAt(int position);

        int size = 0;
        bool narrow = true;
        quint32 prefix = 0;
        std::array<quint32, Words> words;
    };

    template<typename F>
    static void forEachNode(qint64 firstDay, qint64 lastDay, F &&f);
    static quint64 key(int level, qint64 node, Id id);

    void insertKey(quint64 key);
    // Keep the recent chunks' hints where the chunks are.
    void placedIn(size_t chunk);
    void insertedChunk(size_t chunk);
    void eraseKey(quint64 key);
    // The first chunk whose last key is at or after `key`, or the chunk count.
    size_t chunkFor(quint64 key) const;

    std::vector<std::unique_ptr<Chunk>> m_chunks; // non-empty, each after the one before
    // The chunks the last keys went into, the latest first; hints only, checked before use
    // (removals shift the chunks).
    std::array<size_t, 2> m_recentChunks {};
    std::array<qsizetype, Levels> m_keysPerLevel {};
};

} // namespace Zentrav
