// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// Reads the fuzzer's bytes front to back as the values a harness needs. Past the end every read
// gives zero, so a short input is simply a short sequence of calls.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    { }

    bool atEnd() const { return m_pos >= m_size; }
    size_t remaining() const { return m_size - m_pos; }
    // Whether a read wanted more than was left: an input that was cut short.
    bool ranShort() const { return m_ranShort; }

    template<typename T>
    T take()
    {
        T value {};
        unsigned char bytes[sizeof(T)] = {};
        const size_t n = std::min(sizeof(T), remaining());
        if (n > 0)
            std::memcpy(bytes, m_data + m_pos, n);
        m_ranShort |= n < sizeof(T);
        m_pos += n;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    uint8_t byte() { return take<uint8_t>(); }
    bool flag() { return (byte() & 1) != 0; }

    // One of the values of an enumeration whose last enumerator is Count.
    template<typename E>
    E choose()
    {
        return E(byte() % uint8_t(E::Count));
    }

    // An integer in [lo, hi], both included.
    qint64 inRange(qint64 lo, qint64 hi)
    {
        const quint64 span = quint64(hi) - quint64(lo);
        const quint64 raw = take<quint64>();
        const quint64 offset = span == std::numeric_limits<quint64>::max() ? raw : raw % (span + 1);
        return qint64(quint64(lo) + offset);
    }

    // Up to `max` raw bytes, as many as the input still has.
    const uint8_t *bytes(size_t max, size_t *count)
    {
        *count = std::min(max, remaining());
        m_ranShort |= *count < max;
        const uint8_t *start = m_data + m_pos;
        m_pos += *count;
        return start;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ranShort = false;
};

// Writes the bytes that make FuzzInput's reads give chosen values, for seed inputs. Each call
// answers the FuzzInput call of the same name.
class FuzzOutput
{
public:
    template<typename T>
    void put(T value)
    {
        const auto *bytes = reinterpret_cast<const char *>(&value);
        m_data.append(bytes, qsizetype(sizeof(T)));
    }

    void byte(uint8_t value) { put(value); }
    void flag(bool value) { byte(value ? 1 : 0); }

    template<typename E>
    void choose(E value)
    {
        byte(uint8_t(value));
    }

    // What inRange(lo, hi) reads as `value`, for any hi not below it.
    void inRange(qint64 lo, qint64 value) { put(quint64(value) - quint64(lo)); }

    void bytes(const QByteArray &raw) { m_data.append(raw); }

    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;
};

// Doubles that sit on the edges of the date range or of the floating-point format.
inline double edgeDouble(uint8_t pick)
{
    constexpr double lowest = -109'205.0; // 1 January 1601 00:00
    constexpr double highest = 2'958'465.0; // 31 December 9999 00:00
    constexpr double msec = 1.0 / 86'400'000.0;
    static const double values[] = {
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::min() / 3.0, // a denormal that is not the smallest
        1e308,
        -1e308,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        0.0,
        -0.0,
        0.5,
        -0.5,
        -1.25,
        1.0 - msec,
        1.0 - msec / 4.0,
        1.0,
        -1.0,
        std::nextafter(1.0, 0.0),
        lowest,
        lowest - msec,
        lowest - 1.0 + msec,
        lowest - 1.0,
        std::nextafter(lowest - 1.0, 0.0),
        lowest + 0.5,
        highest,
        highest + 1.0 - msec,
        highest + 1.0 - msec / 4.0,
        std::nextafter(highest + 1.0, 0.0),
        highest + 1.0,
        9.2233720368547758e18,
        -9.2233720368547758e18,
        4294967296.0,
    };
    return values[pick % (sizeof(values) / sizeof(values[0]))];
}

[[noreturn]] inline void fuzzFail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "fuzz invariant broken: %s %s\n", what, qUtf8Printable(detail));
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzFail(#condition, detail);                                                          \
    } while (false)
