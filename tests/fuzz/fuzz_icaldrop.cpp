// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Drops into a copy of one of the reader's test files: either any bytes as "text/calendar", or
// the copy (mimeData) of random rows of another test file, with or without a drop time. A drop
// refused leaves the file as it was and says why; a copy of rows that read is never refused by
// a writable file; a drop taken leaves no event that cannot be read and adds what it says, and
// its undo gives the file back byte for byte.
#include <Zentrav/icalendarmodel.h>

#include "fuzzinput.h"
#include "icalfiles.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace IcalFiles;

namespace {

QByteArray testFile(FuzzInput &input)
{
    return contents(QStringLiteral(ZENTRAV_ICAL_DATA "/")
                    + files().at(input.byte() % files().size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (files().isEmpty() || !folder().isValid())
        broken("no test files or no folder to write in");
    FuzzInput input(data, size);
    const QByteArray original = testFile(input);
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
    const QDate first(2026, 3, 1);
    model.setDateRange(first, first.addDays(60));

    const bool copied = input.flag();
    std::unique_ptr<QMimeData> mime;
    if (copied) {
        Zentrav::ICalendarModel from;
        if (!from.loadData(QStringLiteral("from"), testFile(input)))
            return 0;
        static const QDate starts[] = { QDate(1997, 9, 1), QDate(2019, 3, 1), QDate(2026, 3, 1) };
        const QDate shown = starts[input.byte() % 3];
        from.setDateRange(shown, shown.addDays(input.byte() % 60));
        QModelIndexList picked;
        for (int n = input.byte() % 4; n >= 0 && from.rowCount() > 0; --n)
            picked.append(from.index(int(input.byte() % from.rowCount())));
        mime.reset(from.mimeData(picked));
        if (!mime && !picked.isEmpty() && !from.errorString().contains(QLatin1String("no UID")))
            broken("rows shown cannot be copied");
        if (!mime)
            return 0;
    } else {
        mime = std::make_unique<QMimeData>();
        const size_t rest = input.remaining();
        mime->setData(
                QStringLiteral("text/calendar"),
                QByteArray(reinterpret_cast<const char *>(data + size - rest), qsizetype(rest)));
    }
    if (input.flag()) {
        const QDateTime at = QDateTime(first, QTime(0, 0)).addSecs(input.inRange(0, 60 * 96) * 900);
        mime->setData(QLatin1String(Zentrav::DropTimeMimeType),
                      at.toString(Qt::ISODateWithMs).toUtf8());
    }

    const QByteArray before = contents(path);
    const bool done = model.dropMimeData(mime.get(), Qt::CopyAction, -1, 0, QModelIndex());
    const QByteArray after = contents(path);
    if (!done) {
        if (after != before)
            broken("a refused drop changed the file");
        if (model.errorString().isEmpty())
            broken("a refused drop says no reason");
        if (copied && !model.errorString().contains(QLatin1String("cannot place")))
            broken("a copy of rows that read was refused");
        return 0;
    }
    if (after == before)
        broken("a drop taken changed nothing");
    Zentrav::ICalendarModel reread;
    if (!reread.loadFile(path) || reread.skippedEventCount(path) > skipped)
        broken("a drop left an event that cannot be read");
    if (!model.undo())
        broken("the undo of a drop failed");
    if (contents(path) != before)
        broken("the undo of a drop did not give back the file as it was");
    return 0;
}
