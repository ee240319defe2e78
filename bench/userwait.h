// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The benchmarks that time what a person waits for: a calendar in a shown window, events posted
// to the window and run through the event loop, the figure stopped where the person would see
// the result (the frame flushed, the click handler called). Registered beside the benchmarks
// of single operations in bench_calendar.cpp.
namespace userwait {

// Registers them all; with scaledOnly, only what is compared between scale factors (the sizes
// up to 10,000 and the floors), for the run under QT_SCALE_FACTOR.
void registerAll(bool scaledOnly);

// Destroys the windows kept between benchmarks; call before the application object goes.
void release();

} // namespace userwait
