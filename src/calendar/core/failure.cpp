// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/failure.h>

namespace Zentrav {

Failure::Failure(const QString &description)
    : m_description(description)
    , m_utf8(description.toUtf8())
{ }

} // namespace Zentrav
