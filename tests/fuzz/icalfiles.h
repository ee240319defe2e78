// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// What the fuzz targets that write iCalendar files share: the test files, a folder to write in,
// and the way a broken invariant is reported.
namespace IcalFiles {

[[noreturn]] inline void broken(const char *what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names of the test files, in order.
inline const QStringList &files()
{
    static const QStringList names
            = QDir(QStringLiteral(ZENTRAV_ICAL_DATA))
                      .entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name);
    return names;
}

inline QTemporaryDir &folder()
{
    // In memory where there is /dev/shm: each change is synced to its disk.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                     ? QStringLiteral("/dev/shm/zentrav-fuzz-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/zentrav-fuzz-XXXXXX"));
    return dir;
}

} // namespace IcalFiles
