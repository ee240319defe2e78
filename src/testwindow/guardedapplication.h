#pragma once

#include <QApplication>

// The application object: every event is dispatched through notify(), so this is where a
// failure that stops a handler is caught and handed to the failure report.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
