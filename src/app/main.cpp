// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "failurereport.h"
#include "form1.h"
#include "guardedapplication.h"
#include <Zentrav/translation.h>

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // Before anything that can fail: the application object's construction can run out of memory.
    FailureReport::beginStartUp();
    GuardedApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zentrav-testprogram"));
    QGuiApplication::setApplicationDisplayName(Form1::caption());
    // Window managers and docks find the program's icon and name through its desktop file.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zentrav.TestProgram"));
    // The control's texts and Qt's own (the message box's OK, the pickers' menus) in the
    // system's language, where there is a translation; the window's texts stay as they are.
    Zentrav::installTranslation(QLocale());
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
    // Both report their own failures: the constructor at once, start-up from the event loop.
    Form1 window;
    window.show();
    FailureReport::endStartUp();
    const int code = app.exec();
    // A failure whose report the event loop did not reach before it ended.
    FailureReport::reportPending();
    return code;
}
