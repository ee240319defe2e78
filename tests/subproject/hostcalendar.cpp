// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// The host's own types, named as the component's are.
#include "hostcalendar.h"

int Appointment::length() const
{
    return end - start;
}
