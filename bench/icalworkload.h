// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

namespace icalworkload {

// 10,000 events over 2026: 8,500 single timed ones (some in New York time), 500 full-day ones,
// some of them spans, and 1,000 weekly ones in Berlin time with an exception each.
QByteArray tenThousandEvents();

} // namespace icalworkload
