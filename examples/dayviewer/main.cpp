// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// A day viewer for iCalendar files: dayviewer [--date YYYY-MM-DD] [file.ics...]
#include "viewerwindow.h"

#include <Zentrav/calendar.h>

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

// Turns the command line into the state of one window. The values of --date and --days are checked
// before the window exists, so a bad one ends the program with exit code 2 and nothing shown. The
// window then gets its date, its span of days, its columns and its files in that order, and is
// shown last.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dayviewer"));
    QApplication::setApplicationDisplayName(QStringLiteral("Day viewer"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
            QStringLiteral("Shows one day of the events of iCalendar (.ics) files, each file in a "
                           "colour of its own. A file is read again when it changes."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dateOption(QStringLiteral("date"),
                                        QStringLiteral("The day to show first (default: today)."),
                                        QStringLiteral("YYYY-MM-DD"));
    parser.addOption(dateOption);
    const QCommandLineOption daysOption(QStringLiteral("days"),
                                        QStringLiteral("Shows this many days side by side (1-31)."),
                                        QStringLiteral("N"));
    const QCommandLineOption weekOption(QStringLiteral("week"),
                                        QStringLiteral("Shows the week of the date."));
    const QCommandLineOption workWeekOption(QStringLiteral("work-week"),
                                            QStringLiteral("Shows the working days of the week."));
    const QCommandLineOption byFileOption(QStringLiteral("by-file"),
                                          QStringLiteral("Shows each file in columns of its own."));
    parser.addOptions({ daysOption, weekOption, workWeekOption, byFileOption });
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The .ics files to show."),
                                 QStringLiteral("[file.ics...]"));
    // Needs every option added beforehand. It ends the process itself for --help, --version or an
    // option it does not know, so the code below sees only a command line that parsed.
    parser.process(app);

    QDate date = QDate::currentDate();
    if (parser.isSet(dateOption)) {
        // A day that does not exist, such as 2026-02-30, gives an invalid date just as malformed
        // text does, so one test covers both.
        date = QDate::fromString(parser.value(dateOption), Qt::ISODate);
        if (!date.isValid()) {
            std::fprintf(stderr, "dayviewer: --date wants a day as YYYY-MM-DD, not \"%s\"\n",
                         qPrintable(parser.value(dateOption)));
            return 2;
        }
    }

    int days = 1;
    if (parser.isSet(daysOption)) {
        bool ok = false;
        days = parser.value(daysOption).toInt(&ok);
        // Text such as "7x" leaves ok false, while "0" converts well and is caught by the range.
        if (!ok || days < 1 || days > Zentrav::Calendar::MaximumDays) {
            std::fprintf(stderr, "dayviewer: --days wants a number from 1 to %d, not \"%s\"\n",
                         Zentrav::Calendar::MaximumDays, qPrintable(parser.value(daysOption)));
            return 2;
        }
    }

    ViewerWindow window;
    window.showDate(date);
    window.showDays(days);
    // Comes after showDays, so with --days 3 --week the week is the last request made. When both
    // week options are given the argument is true, and the working days are asked for.
    if (parser.isSet(weekOption) || parser.isSet(workWeekOption))
        window.showWeek(parser.isSet(workWeekOption));
    window.setColumnsByFile(parser.isSet(byFileOption));
    // Several days want the room of a wide window.
    if (days > 1 || parser.isSet(weekOption) || parser.isSet(workWeekOption)
        || parser.isSet(byFileOption))
        window.resize(1280, 800);
    for (const QString &file : parser.positionalArguments()) {
        // A file that fails to open is reported and the loop goes on to the next, so the window
        // appears even when none could be opened. The error is read before another openFile call
        // is made.
        if (!window.openFile(file))
            std::fprintf(stderr, "dayviewer: %s\n", qPrintable(window.lastError()));
    }
    window.show();
    return app.exec();
}
