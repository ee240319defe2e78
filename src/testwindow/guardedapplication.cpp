#include "guardedapplication.h"

#include "failurereport.h"

#include <QEvent>

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // While the report is up, timers and queued calls of the rest of the program stay silent.
    if (FailureReport::isShowing() && !FailureReport::belongsToReport(receiver)) {
        switch (event->type()) {
        case QEvent::Timer:
        case QEvent::MetaCall:
            return false;
        default:
            break;
        }
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        FailureReport::showAndExit(&failure);
    } catch (...) {
        FailureReport::showAndExit(nullptr);
    }
}
