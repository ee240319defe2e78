// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

namespace Zentrav {

/// A Boolean as it crosses the calendar's interface: a 16-bit integer where true is -1 and
/// false is 0. Any other value reads as false, so only an exact -1 switches a setting on.
struct Bool16
{
    /// The value as it is passed.
    qint16 raw = 0;

    /// False.
    constexpr Bool16() = default;
    /// Any 16-bit value; only -1 is true.
    constexpr explicit Bool16(qint16 value)
        : raw(value)
    { }

    /// -1 for true, 0 for false.
    static constexpr Bool16 fromBool(bool value) { return Bool16(value ? qint16(-1) : qint16(0)); }
    /// True for exactly -1.
    constexpr bool isTrue() const { return raw == -1; }

    /// Equal raw values.
    friend constexpr bool operator==(Bool16, Bool16) = default;
};

/// True: -1.
inline constexpr Bool16 True16 = Bool16(qint16(-1));
/// False: 0.
inline constexpr Bool16 False16 = Bool16(qint16(0));

} // namespace Zentrav
