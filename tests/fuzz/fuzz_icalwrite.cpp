// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Random changes of the reader's test files, written back, then all undone. The bytes choose a
// file, the days shown, and a sequence of moves, resizes and removals of rows with their scopes.
// After each change the file reads back with no event lost to it; a refused change leaves the
// file as it was; each undo gives back the file's text before its change, byte for byte.
#include <Zentrav/icalendarmodel.h>

#include "fuzzinput.h"
#include "icalfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace IcalFiles;

namespace { } // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (files().isEmpty() || !folder().isValid())
        broken("no test files or no folder to write in");
    FuzzInput input(data, size);
    const QString name = files().at(input.byte() % files().size());
    const QByteArray original = contents(QStringLiteral(ZENTRAV_ICAL_DATA "/") + name);
    const QString path = folder().filePath(QStringLiteral("calendar.ics"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(original) != original.size())
            broken("the test file cannot be copied");
    }
    Zentrav::ICalendarModel model;
    if (!model.loadFile(path))
        return 0; // a test file that is not read at all, by design
    const qsizetype skipped = model.skippedEventCount(path);
    static const QDate starts[]
            = { QDate(1997, 9, 1), QDate(2019, 3, 1), QDate(2026, 3, 1), QDate(2026, 10, 20) };
    const QDate first = starts[input.byte() % 4];
    model.setDateRange(first, first.addDays(input.byte() % 60));

    std::vector<QByteArray> texts { original };
    for (int step = 0; step < 8 && !input.atEnd() && model.rowCount() > 0; ++step) {
        const QModelIndex index = model.index(int(input.byte() % model.rowCount()));
        const auto scope = Zentrav::EditScope(input.byte() % 3);
        const int op = input.byte() % 4;
        const qint64 by = (qint64(input.byte()) - 128) * 900;
        const QDateTime start = index.data(Zentrav::StartRole).toDateTime();
        const QDateTime end = index.data(Zentrav::EndRole).toDateTime();
        const QByteArray before = contents(path);
        bool done = false;
        switch (op) {
        case 0: // a move
            done = model.setData(index,
                                 QVariantMap { { QStringLiteral("start"), start.addSecs(by) },
                                               { QStringLiteral("end"), end.addSecs(by) },
                                               { QStringLiteral("scope"), int(scope) } },
                                 Zentrav::EditRole);
            break;
        case 1: // a resize
            done = model.setData(index,
                                 QVariantMap { { QStringLiteral("end"), end.addSecs(by) },
                                               { QStringLiteral("scope"), int(scope) } },
                                 Zentrav::EditRole);
            break;
        case 2:
            done = model.removeOccurrence(index.row(), scope);
            break;
        default:
            done = model.setData(index, start.addSecs(by), Zentrav::StartRole);
            break;
        }
        const QByteArray after = contents(path);
        if (!done) {
            if (after != before)
                broken("a refused change changed the file");
            if (model.errorString().isEmpty())
                broken("a refused change says no reason");
            continue;
        }
        if (after == before)
            continue;
        texts.push_back(after);
        Zentrav::ICalendarModel reread;
        if (!reread.loadFile(path) || reread.skippedEventCount(path) > skipped)
            broken("a change left an event that cannot be read");
    }
    while (texts.size() > 1) {
        if (!model.undo())
            broken("an undo failed");
        texts.pop_back();
        if (contents(path) != texts.back())
            broken("an undo did not give back the file as it was");
    }
    if (model.canUndo())
        broken("an undo is left after undoing every change");
    return 0;
}
