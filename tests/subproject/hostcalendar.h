// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

struct Appointment
{
    int start = 0;
    int end = 0;
    int length() const;
};

struct DateTime
{
    long long seconds = 0;
};
