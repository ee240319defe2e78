// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>

// The application object. It prepares the failure report, and once a failure has stopped the
// program it keeps the program's timers and queued calls silent until the report ends the
// process, while the report itself and Qt's bridge to assistive technologies go on working.
//
// Failures are caught in the handlers' own frames (see guarded.h); notify() only holds the last
// net for one that got past them.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);
    ~GuardedApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;
};
