// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// A day viewer for iCalendar files: dayviewer [--date YYYY-MM-DD] [file.ics...]
#include "viewerwindow.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

// Reads the command line, opens a viewer window on the requested day or today, loads the named
// files into it and runs the event loop. The date is checked before the window is created, so a
// bad one ends the program with status 2 and nothing shown.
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
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The .ics files to show."),
                                 QStringLiteral("[file.ics...]"));
    // Exits the process itself after --help, --version or an unknown option, so nothing below runs
    // then.
    parser.process(app);

    QDate date = QDate::currentDate();
    if (parser.isSet(dateOption)) {
        date = QDate::fromString(parser.value(dateOption), Qt::ISODate);
        // A day that does not exist, such as 2026-02-30, parses to an invalid date and is refused
        // like malformed text.
        if (!date.isValid()) {
            std::fprintf(stderr, "dayviewer: --date wants a day as YYYY-MM-DD, not \"%s\"\n",
                         qPrintable(parser.value(dateOption)));
            return 2;
        }
    }

    ViewerWindow window;
    window.showDate(date);
    for (const QString &file : parser.positionalArguments()) {
        // A file that fails to open is reported and the rest are still tried; the window appears
        // even if none could be opened. The error is read straight after the failure, before the
        // next file is opened.
        if (!window.openFile(file))
            std::fprintf(stderr, "dayviewer: %s\n", qPrintable(window.lastError()));
    }
    window.show();
    return app.exec();
}
