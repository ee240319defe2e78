// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "guardedapplication.h"

#include "failurereport.h"

#include <QEvent>

namespace {

bool isDBusExport(const QObject *object)
{
    return object->inherits("QDBusAbstractAdaptor") || object->inherits("QDBusVirtualObject");
}

// Qt's bridge to assistive technologies answers them through objects that it exports on the
// accessibility bus (adaptors and virtual objects), all in one tree under the bridge's object.
// The program exports nothing of its own over D-Bus.
bool servesAssistiveTechnologies(const QObject *object)
{
    const QObject *top = object;
    while (top->parent())
        top = top->parent();
    if (isDBusExport(top))
        return true;
    for (const QObject *child : top->children()) {
        if (isDBusExport(child))
            return true;
    }
    return false;
}

// After a failure the program's timers and queued calls stay silent; the report's own go on, and
// so do those of the bridge, so that a screen reader can read the report and the keys a person
// presses reach it.
bool isSilenced(const QObject *receiver, const QEvent *event)
{
    if (event->type() != QEvent::Timer && event->type() != QEvent::MetaCall)
        return false;
    return !FailureReport::belongsToReport(receiver) && !servesAssistiveTechnologies(receiver);
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    try {
        FailureReport::prepare();
    } catch (const std::exception &failure) {
        // Memory ran out while the report was made ready: it is reported without its box.
        FailureReport::take(&failure, FailureReport::Catcher::Construction);
    } catch (...) {
        FailureReport::take(nullptr, FailureReport::Catcher::Construction);
    }
}

GuardedApplication::~GuardedApplication()
{
    FailureReport::discard();
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    if (FailureReport::hasFailed() && isSilenced(receiver, event))
        return false;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        // The last net, which should never fire: every handler runs through guarded(), which
        // stops a failure in the handler's own frame. What arrives here has passed Qt's frames
        // and skipped their clean-ups, so the report comes at once.
        FailureReport::take(&failure, FailureReport::Catcher::LastResort);
    } catch (...) {
        FailureReport::take(nullptr, FailureReport::Catcher::LastResort);
    }
    // Only when a report was already under way: this later failure is ignored.
    return false;
}
