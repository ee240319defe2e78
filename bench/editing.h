// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The benchmarks of editing, timed as a person waits for them: a drag let go and its undo, on
// appointments of the calendar's own and on a file of 10,000 events written back at once, in a
// shown top-level window, every event through the window and the event loop.
namespace editing {

void registerAll();

// Destroys what the benchmarks kept; call before the application object goes.
void release();

} // namespace editing
