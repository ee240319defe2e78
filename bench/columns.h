// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The benchmarks of a calendar showing many columns, timed as a person waits for them: a week
// of seven crowded days, and a day split into 200 resources scrolled sideways, in a shown
// top-level window of 1600 x 900, every event through the window and the event loop.
namespace columns {

// Registers them all (scale 1 only: nothing here is compared between scale factors).
void registerAll();

// Destroys the window kept between benchmarks; call before the application object goes.
void release();

} // namespace columns
