// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <exception>

class QObject;

// The one place where a failure that stopped the program is reported: a message box captioned
// with the application's display name, giving the failure's number and description, and then the
// end of the program with that number as its exit code. The same line goes to standard error.
//
// Only the first failure is reported, and once it has happened no handler runs any more.
class FailureReport
{
public:
    struct Kind
    {
        int number;
        QString name;
    };

    // Who handed a failure to the report.
    enum class Catcher {
        Handler, // guarded(), in the failing handler's own frame
        Construction, // the main window's constructor
        LastResort, // the application's event dispatch: the failure has passed Qt's frames
    };

    // The failure kinds and their numbers, in one table.
    static Kind classify(const std::exception *failure);
    static QString description(const std::exception *failure);
    static QString text(const std::exception *failure);

    // The first call of main(): from here on a failure that nothing catches (one in the
    // application object's construction, say) is reported by the terminate handler, and start-up
    // is under way. Ends the process with the out-of-memory failure when there is no room for
    // start-up and the report's reserve: under such a limit the system's libraries would fail
    // without a word before anything could report it.
    static void beginStartUp() noexcept;
    // Once the window is shown: until then a failure is reported at once, and nothing more of the
    // program is built.
    static void endStartUp() noexcept;

    // Makes ready, while memory is still plentiful, all that the report of running out of it
    // needs: the texts of every kind, the message box, and a reserve of memory that is given back
    // when memory runs out, so that the box can still be shown. GuardedApplication calls it; a
    // report without it prepares what it can when it is needed.
    static void prepare();
    // Gives back what prepare() made, unless a report is under way.
    static void discard();

    // Takes a failure; `failure` is null for one that is no std::exception. The first one is
    // reported: a handler's (when no other handler is running below it) from the event loop, as
    // soon as control is back there; any other at once. Returns only when the report was queued
    // or when a report is already under way, in which case the failure is ignored.
    static void take(const std::exception *failure, Catcher catcher) noexcept;

    // Shows a failure that was queued but never reached the event loop (for after exec()).
    static void reportPending() noexcept;

    // True from the first failure on: nothing of the program may run any more.
    static bool hasFailed() noexcept;
    static bool belongsToReport(const QObject *object);
    // How many failures a catcher has handed over, reported or ignored.
    static int taken(Catcher catcher) noexcept;

    // Marks a handler as running for its whole call, so that a failure in a handler that another
    // handler's call set off can be told from one in a handler that Qt called alone.
    class Running
    {
    public:
        Running() noexcept;
        ~Running();
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;
    };
};
