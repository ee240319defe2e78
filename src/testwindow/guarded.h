// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "failurereport.h"

#include <utility>

// Wraps a window's handler for connect() and for the window's own calls: the handler runs inside
// try/catch, and a failure stops it in its own frame and goes to the failure report. No exception
// crosses the Qt code that called the handler, whose libraries cannot unwind it cleanly. Once
// anything has failed, no handler runs any more.
//
//     connect(button, &QPushButton::clicked, this, guarded(this, &Form1::button_Click));
template<typename Object, typename... Args>
auto guarded(Object *object, void (Object::*handler)(Args...))
{
    return [object, handler](Args... args) noexcept {
        if (FailureReport::hasFailed())
            return;
        const FailureReport::Running running;
        try {
            (object->*handler)(std::forward<Args>(args)...);
        } catch (const std::exception &failure) {
            FailureReport::take(&failure, FailureReport::Catcher::Handler);
        } catch (...) {
            FailureReport::take(nullptr, FailureReport::Catcher::Handler);
        }
    };
}
