#pragma once

#include <QString>

class QObject;

#include <exception>

// The one place where a failure that stopped a handler is reported: a message box captioned
// with the application's title, giving the failure's number and description, and then the end
// of the program with that number as its exit code.
class FailureReport
{
public:
    struct Kind
    {
        int number;
        QString name;
    };

    // The failure kinds and their numbers, in one table.
    static Kind classify(const std::exception *failure);
    static QString description(const std::exception *failure);
    static QString text(const std::exception *failure);

    // Shows the report and ends the process; `failure` may be null for an unknown kind.
    [[noreturn]] static void showAndExit(const std::exception *failure);

    // True while the report is on screen: nothing else may run then.
    static bool isShowing();
    static bool belongsToReport(const QObject *object);
};
