// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/icalendarmodel.h>

#include "calendaredit.h"
#include "calendarsource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QMimeData>
#include <QSaveFile>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>

#ifdef Q_OS_UNIX
#    include <sys/stat.h>
#endif

namespace Zentrav {

// Shows the events of several iCalendar texts as one sorted list and writes changes back to their
// files. Each source keeps its text beside the calendar parsed from it; collect() turns the
// calendars into rows for the date range, and runs inside a model reset whenever sources, range or
// filter change. An edit, drop or removal goes through commit(), which reads the file again, edits
// its text, checks and replaces it, and records a Step that restore() can undo or redo. A file
// watcher and a short timer lead to checkFiles(), which reads a source again or marks it stale.
class ICalendarModelPrivate
{
public:
    // One calendar of the model. Its text, its calendar and the rows are kept in step: whatever
    // changes the text also replaces the calendar, or the events in it, and runs collect() within
    // the same reset.
    struct Source
    {
        // The key of find(), of the undo steps and of the signals: loading a name again replaces
        // its source. For loadFile() it is the path as given.
        QString name;
        QColor color; // given by the host
        // Not null once the source is in sources: load() sets it before adding the source, and
        // collect() and shownColor() use it without a check.
        std::unique_ptr<CalendarSource> calendar;
        QString path; // empty for a text given by loadData()
        // Set from canWrite() by load() and refresh() and cleared by markStale(); commit() goes by
        // this value and does not ask the file system again. False for a source without a path.
        bool writable = false;
        // Compared with the file's bytes to tell this model's own save from another program's, and
        // the text mimeData() copies events from. It has to follow every write, or the next
        // commit() would take its own file for a foreign change.
        QByteArray text; // as read or last written
        // Gone from disk: its rows shown as last read, read-only, until the file is back.
        bool stale = false;
        QString gone; // what happened to it: "was deleted from disk" …
        // Both are 0 when there is no file to ask or the platform has no stat(); markStale() then
        // looks for no new name.
        quint64 device = 0; // of the file last read or written, to find it when renamed
        quint64 inode = 0;
        // A valid colour of the calendar itself wins; the host's colour is the fallback.
        QColor shownColor() const
        {
            return calendar->color().isValid() ? calendar->color() : color;
        }
    };

    // In the order first loaded. Rows point into it by index and find() returns pointers into it,
    // so adding or removing a source invalidates the pointers, and removing one also shifts the
    // indexes.
    std::vector<Source> sources;
    // Each row's source is an index into sources, and the model's row numbers are indexes into
    // this list. Both hold only until the next collect().
    std::vector<Occurrence> rows;
    // The range collect() asks the calendars for. Both dates are null until setDateRange() sets
    // them.
    QDate first;
    QDate last;
    // The last failure, or after a successful load the first problem of a calendar that could
    // still be read. A commit() that wrote and a successful restore() clear it.
    QString error;
    int errorLine = 0;
    bool cancelledShown = true;

    // One change written, kept small: the bytes it changed (the texts before and after it share
    // the rest: prefix bytes before, suffix bytes after), and the events of its UIDs before and
    // after it, to put back over another program's change.
    struct Step
    {
        // A name rather than a pointer, since sources can move in their vector while the step
        // waits.
        QString source;
        qsizetype prefix = 0;
        qsizetype suffix = 0;
        QByteArray before;
        QByteArray after;
        QByteArray eventsBefore; // CalendarEdit::eventsOf() the whole texts
        QByteArray eventsAfter;
        QStringList uids;

        // Finds the changed middle by comparing from both ends. Going from "DTSTART:0900" to
        // "DTSTART:1000" gives prefix 8 and suffix 2, so before keeps "09" and after keeps "10".
        static Step of(const QString &source, const QByteArray &before, const QByteArray &after,
                       const QStringList &uids, const QByteArray &eventsAfter)
        {
            const qsizetype shorter = qMin(before.size(), after.size());
            qsizetype prefix = 0;
            while (prefix < shorter && before[prefix] == after[prefix])
                ++prefix;
            // The suffix may not reach into the prefix. From "aa" to "aaa" the prefix is already
            // 2, so the suffix stays 0 and after is "a"; without the limit it would count the same
            // bytes twice and the middle of before would get a negative length.
            qsizetype suffix = 0;
            while (suffix < shorter - prefix
                   && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
                ++suffix;
            return { source,
                     prefix,
                     suffix,
                     before.mid(prefix, before.size() - prefix - suffix),
                     after.mid(prefix, after.size() - prefix - suffix),
                     CalendarEdit::eventsOf(before, uids),
                     eventsAfter,
                     uids };
        }

        // The whole text before the step (or after it, for !toBefore) from text, the whole
        // text on the other side; empty when text is not that.
        QByteArray other(const QByteArray &text, bool toBefore) const
        {
            // To go back, text must be the one after the step, so its middle is looked for as
            // after, and the other way round for a redo.
            const QByteArray &side = toBefore ? after : before;
            // The length and the middle bytes are compared; the shared ends are taken from text
            // itself. With prefix 8, suffix 2 and after "10", the text "DTSTART:1000" has 8 + 2 +
            // 2 bytes and "10" at 8, and becomes "DTSTART:0900" when before is "09".
            if (text.size() != prefix + side.size() + suffix
                || QByteArrayView(text).sliced(prefix, side.size()) != side)
                return {};
            return text.left(prefix) + (toBefore ? before : after) + text.right(suffix);
        }
    };
    // The newest step is at the back. A commit() that writes adds one here and empties redoSteps;
    // restore() moves one step from one list to the other. The sources share both lists, so an
    // undo takes back the latest change whichever source it was made in.
    std::vector<Step> undoSteps;
    std::vector<Step> redoSteps;

    ICalendarModel *q = nullptr;

    // The files read, and their folders (where a file saved by a rename shows up again); a
    // change is looked at a moment after it is seen: an editor's save is a delete and a rename.
    QFileSystemWatcher *watcher = nullptr;
    // Single-shot, and created together with the watcher by the first watch(). It is null until
    // then, so settleSoon() may only be reached from the watcher's signals.
    QTimer *settle = nullptr;
    QSet<QString> changedFiles; // to look at: gone, or their contents to read again
    static constexpr int settleMs = 100;

    // Not put off again by later changes: a folder that keeps changing would put it off for ever.
    void settleSoon()
    {
        if (!settle->isActive())
            settle->start();
    }
    void watch(const QString &path);
    void unwatch(const QString &path);
    void noteFolder(const QString &folder);
    void checkFiles();
    // Reads the file of source again when it is not what was last read or written.
    void refresh(const QString &name);
    void markStale(const QString &name);
    static bool canWrite(const QString &path);
    static void identify(Source &source);

    // The source a drop adds to: the one the drop time's second line names, else the row's, else
    // the first writable one; null with why when there is none to write.
    Source *dropTarget(const QMimeData *data, int row, const QModelIndex &parent,
                       QDateTime &placeAt, QString &why);
    // For a refusal that belongs to no source, such as a drop without a target. It returns false
    // so that a caller can refuse in one statement.
    bool failWith(const QString &message)
    {
        error = message;
        errorLine = 0;
        Q_EMIT q->changeRefused(error);
        return false;
    }

    bool load(const QString &name, const QByteArray &text, const QColor &color,
              const QString &path);
    void forgetSteps(const QString &name);
    // Like failWith(), with the source's name in front, as in "work.ics: the source is read-only".
    // The line is reset to 0, or errorLine() would still tell the place of an earlier read error.
    bool fail(const Source &source, const QString &message)
    {
        error = QStringLiteral("%1: %2").arg(source.name, message);
        errorLine = 0;
        Q_EMIT q->changeRefused(error);
        return false;
    }
    // The file's text now; false when it cannot be read.
    static bool readBack(const QString &path, QByteArray &text, QString &why);
    static bool write(const QString &path, const QByteArray &text, QString &why);
    // Shows text as the source's, after it was read from or written to its file.
    bool install(Source &source, const QByteArray &text,
                 std::unique_ptr<CalendarSource> calendar = nullptr);
    // Events given as CalendarEdit::eventsOf() gives them, read on their own; null when one of
    // them cannot be read.
    static std::unique_ptr<CalendarSource> readEvents(const QByteArray &text);
    // Shows text as the source's when only the events of uids changed from the text shown.
    void installEvents(Source &source, const QByteArray &text, const QStringList &uids,
                       std::unique_ptr<CalendarSource> events);
    bool commit(Source &source, const std::vector<EditRequest> &requests);
    // Writes what edit makes of the file's text now, as one step of undo().
    bool commit(Source &source,
                const std::function<CalendarEdit::Result(const QByteArray &current)> &edit);
    bool restore(bool undo);
    EditRequest requestFor(const Occurrence &row) const;

    static QString said(const QString &name, const CalendarSource::Error &error)
    {
        return error.line > 0
                ? QStringLiteral("%1:%2: %3").arg(name, QString::number(error.line), error.message)
                : QStringLiteral("%1: %2").arg(name, error.message);
    }

    // The pointer holds until sources gains or loses an element. Code that emits signals between
    // two uses looks the name up again, as checkFiles() does for each name.
    Source *find(const QString &name)
    {
        auto it = std::find_if(sources.begin(), sources.end(),
                               [&name](const Source &s) { return s.name == name; });
        return it == sources.end() ? nullptr : &*it;
    }

    // Builds all rows anew from the calendars, the range and the filter. It emits nothing itself,
    // so a caller must wrap it in a model reset, or views would keep indexes to rows that are
    // gone.
    void collect()
    {
        rows.clear();
        for (size_t index = 0; index < sources.size(); ++index) {
            const Source &source = sources[index];
            // The calendars append to the same list, so this marks where the rows of this source
            // begin; the loop below touches only those.
            const qsizetype from = qsizetype(rows.size());
            source.calendar->collect(first, last, rows);
            const QColor color = source.shownColor();
            for (auto it = rows.begin() + from; it != rows.end(); ++it) {
                // A colour of the event itself stays; only events without one take the source's.
                if (!it->color.isValid())
                    it->color = color;
                // Written anew each time, which is what makes the indexes right again after a
                // source was removed.
                it->source = int(index);
            }
        }
        if (!cancelledShown)
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [](const Occurrence &o) { return o.cancelled; }),
                       rows.end());
        // Full-day rows come first whatever their date, then the timed ones by start: a full-day
        // event on the 9th stands before one at 08:00 on the 3rd. The sort is stable, so rows that
        // compare equal keep the order of their sources.
        std::stable_sort(rows.begin(), rows.end(), [](const Occurrence &a, const Occurrence &b) {
            if (a.fullDay != b.fullDay)
                return a.fullDay;
            return a.start < b.start;
        });
    }
};

ICalendarModel::ICalendarModel(QObject *parent)
    : QAbstractListModel(parent)
    , d(std::make_unique<ICalendarModelPrivate>())
{
    d->q = this;
}

ICalendarModel::~ICalendarModel() = default;

// The path serves as the name too. A file that cannot be opened only sets the error; a source
// already loaded from it stays as it was.
bool ICalendarModel::loadFile(const QString &path, const QColor &color)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        d->error = QStringLiteral("%1: %2").arg(path, file.errorString());
        d->errorLine = 0;
        return false;
    }
    return d->load(path, file.readAll(), color, path);
}

// Without a path the source is not watched and canWrite() gives false, so changes to it are
// refused.
bool ICalendarModel::loadData(const QString &name, const QByteArray &text, const QColor &color)
{
    return d->load(name, text, color, QString());
}

// Adds a source, or replaces the one of the same name. The text is parsed before anything is
// touched, so a text that cannot be read leaves the model as it was and only sets the error.
bool ICalendarModelPrivate::load(const QString &name, const QByteArray &text, const QColor &color,
                                 const QString &path)
{
    CalendarSource::Error readError;
    std::unique_ptr<CalendarSource> calendar = CalendarSource::read(text, &readError);
    if (!calendar) {
        error = said(name, readError);
        errorLine = readError.line;
        return false;
    }
    // A calendar can be read and still have problems: the load then succeeds, and the first
    // problem is left in error for the host to show.
    const std::vector<CalendarSource::Error> problems = calendar->problems();
    error = problems.empty() ? QString() : said(name, problems.front());
    errorLine = problems.empty() ? 0 : problems.front().line;
    Source *source = find(name);
    // A host that reloads the file it sees written keeps the steps that wrote it.
    const bool unchanged
            = source && source->path == path && !path.isEmpty() && source->text == text;
    q->beginResetModel();
    // A source loaded again keeps its place in the vector, and with it its rank among rows that
    // sort alike.
    if (source) {
        source->calendar = std::move(calendar);
        source->color = color;
    } else {
        Source added;
        added.name = name;
        added.color = color;
        added.calendar = std::move(calendar);
        sources.push_back(std::move(added));
        // Taken after push_back(), which may have moved all the sources.
        source = &sources.back();
    }
    // The old path is needed for unwatch(), and that has to wait until source->path holds the new
    // one: it would otherwise find this source still reading the old file and keep the watch.
    const QString watched = source->path;
    source->path = path;
    source->writable = canWrite(path);
    source->text = text;
    source->stale = false;
    source->gone.clear();
    identify(*source);
    collect();
    q->endResetModel();
    if (watched != path && !watched.isEmpty())
        unwatch(watched);
    if (!path.isEmpty())
        watch(path);
    // Steps describe changes to the text that was shown. When another text or path takes its place
    // under the same name they no longer belong to it.
    if (!unchanged)
        forgetSteps(name);
    Q_EMIT q->sourcesChanged();
    return true;
}

bool ICalendarModelPrivate::canWrite(const QString &path)
{
    // A file is written beside itself and renamed over: its folder too must be writable.
    const QFileInfo info(path);
    // The canonical path follows a symbolic link, so the folder asked about is the one that holds
    // the real file, not the link's.
    return !path.isEmpty() && info.isWritable()
            && QFileInfo(QFileInfo(info.canonicalFilePath()).absolutePath()).isWritable();
}

// Remembers which file the path leads to now. It has to run after each write and each read of a
// new file: a save by rename puts another inode under the same path, and markStale() would then
// search for the old one.
void ICalendarModelPrivate::identify(Source &source)
{
#ifdef Q_OS_UNIX
    struct stat status
    { };
    if (!source.path.isEmpty()
        && ::stat(QFile::encodeName(source.path).constData(), &status) == 0) {
        source.device = quint64(status.st_dev);
        source.inode = quint64(status.st_ino);
        return;
    }
#endif
    source.device = 0;
    source.inode = 0;
}

// Watches both the file and its folder. The watcher and its timer are made on first use as
// children of the model, so a model fed only by loadData() has neither. Paths already watched are
// not added twice, as sources can share a file or a folder.
void ICalendarModelPrivate::watch(const QString &path)
{
    if (!watcher) {
        watcher = new QFileSystemWatcher(q);
        settle = new QTimer(q);
        settle->setSingleShot(true);
        settle->setInterval(settleMs);
        // Runs once per burst of changes: the paths collect in changedFiles until the timer fires,
        // so a delete followed by a rename within 100 ms is seen as the finished save.
        QObject::connect(settle, &QTimer::timeout, q, [this] { checkFiles(); });
        QObject::connect(watcher, &QFileSystemWatcher::fileChanged, q, [this](const QString &file) {
            changedFiles.insert(file);
            settleSoon();
        });
        QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, q,
                         [this](const QString &folder) { noteFolder(folder); });
    }
    if (!watcher->files().contains(path) && QFileInfo::exists(path))
        watcher->addPath(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!watcher->directories().contains(folder))
        watcher->addPath(folder);
}

// To be called after the source was erased or given another path, since a source that still names
// the path keeps the watch alive. The folder is judged on its own: it stays watched while another
// source has a file in it.
void ICalendarModelPrivate::unwatch(const QString &path)
{
    if (!watcher)
        return;
    const bool stillRead = std::any_of(sources.begin(), sources.end(),
                                       [&path](const Source &s) { return s.path == path; });
    if (stillRead)
        return;
    watcher->removePath(path);
    const QString folder = QFileInfo(path).absolutePath();
    const bool folderUsed = std::any_of(sources.begin(), sources.end(), [&folder](const Source &s) {
        return !s.path.isEmpty() && QFileInfo(s.path).absolutePath() == folder;
    });
    if (!folderUsed)
        watcher->removePath(folder);
}

void ICalendarModelPrivate::noteFolder(const QString &folder)
{
    // A folder changes with every file in it: only a file gone, or replaced by a rename (whose
    // watch went with the old file), is looked at.
    for (const Source &source : sources) {
        if (source.path.isEmpty() || QFileInfo(source.path).absolutePath() != folder)
            continue;
        // A stale source is looked at on any change of its folder, as that change may be its file
        // coming back.
        if (source.stale || !watcher->files().contains(source.path)
            || !QFileInfo::exists(source.path)) {
            changedFiles.insert(source.path);
            settleSoon();
        }
    }
}

// Sorts the noted files into those that exist, which are read again, and those that are gone,
// which make their source stale. A path no source reads any more matches no name and is dropped
// here.
void ICalendarModelPrivate::checkFiles()
{
    // The set is emptied before the work starts, so a change noted by a slot along the way is kept
    // for the next round instead of being cleared with this one.
    const QSet<QString> paths = std::exchange(changedFiles, {});
    // By name: a slot connected to a signal below may load or remove sources.
    QStringList names;
    for (const Source &source : sources) {
        if (paths.contains(source.path))
            names.append(source.name);
    }
    for (const QString &name : std::as_const(names)) {
        // Looked up again for each name, as the signals of the previous one may have led to a
        // removal.
        const Source *source = find(name);
        if (!source)
            continue;
        if (QFileInfo::exists(source->path)) {
            if (!watcher->files().contains(source->path))
                watcher->addPath(source->path); // again, after a rename over it
            refresh(name);
        } else if (!source->stale) {
            markStale(name);
        }
    }
}

// Brings a source up to date with its file. When the file cannot be opened or parsed it returns
// without a signal and leaves the rows, the text and the stale mark alone; a later change of the
// file leads here again.
void ICalendarModelPrivate::refresh(const QString &name)
{
    Source *source = find(name);
    QByteArray text;
    QString why;
    if (!source || !readBack(source->path, text, why))
        return;
    // This model's own save, or a touch: nothing to read again.
    if (text == source->text && !source->stale) {
        // The bytes are the same but the file may be another one, put there by a rename, so its
        // inode is taken anew.
        identify(*source);
        return;
    }
    // Stays null when a stale file came back with the same bytes. The parsed calendar is kept
    // then, and only the stale mark and the rights are renewed.
    std::unique_ptr<CalendarSource> calendar;
    if (text != source->text) {
        CalendarSource::Error readError;
        calendar = CalendarSource::read(text, &readError);
        // Half written, or not a calendar: the rows stay as they were until it can be read.
        if (!calendar)
            return;
    }
    // The steps stay: an undo puts back its events over another program's change.
    q->beginResetModel();
    if (calendar)
        source->calendar = std::move(calendar);
    source->text = text;
    source->stale = false;
    source->gone.clear();
    source->writable = canWrite(source->path);
    identify(*source);
    collect();
    q->endResetModel();
    Q_EMIT q->sourcesChanged();
    Q_EMIT q->sourceReloaded(name);
}

// Keeps the rows of a source whose file is gone and makes the source read-only. No reset is
// needed, since no row is added, removed or moved, and views keep their selection.
void ICalendarModelPrivate::markStale(const QString &name)
{
    Source *source = find(name);
    if (!source)
        return;
    const QFileInfo info(source->path);
    source->gone = QStringLiteral("was deleted from disk (or moved out of its folder)");
#ifdef Q_OS_UNIX
    // Renamed in its folder: the same file under another name.
    const QFileInfoList entries
            = QDir(info.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    // Goes through the file's own folder for an entry with the remembered device and inode. When
    // none matches, the text set above stays.
    for (const QFileInfo &entry : entries) {
        struct stat status
        { };
        if (source->inode != 0
            && ::stat(QFile::encodeName(entry.absoluteFilePath()).constData(), &status) == 0
            && quint64(status.st_dev) == source->device
            && quint64(status.st_ino) == source->inode) {
            source->gone = QStringLiteral("was renamed to %1").arg(entry.fileName());
            break;
        }
    }
#endif
    source->stale = true;
    source->writable = false;
    // Its rows change only in StaleRole and their flags.
    const int index = int(source - sources.data());
    // Rows of several sources are mixed by time, so one span from the first to the last row of
    // this source is announced. With sources 1, 0, 1 it covers rows 0 to 2, the one of source 0
    // included.
    int firstRow = -1;
    int lastRow = -1;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].source != index)
            continue;
        if (firstRow < 0)
            firstRow = int(row);
        lastRow = int(row);
    }
    if (firstRow >= 0)
        Q_EMIT q->dataChanged(q->index(firstRow), q->index(lastRow));
    Q_EMIT q->sourceStale(name,
                          QStringLiteral("%1 %2; its events stay shown as last read, read-only, "
                                         "until it is back")
                                  .arg(source->path, source->gone));
}

// Drops the steps of one source from both lists and leaves those of the others in order. The
// signal is sent only when the number of steps went down.
void ICalendarModelPrivate::forgetSteps(const QString &name)
{
    auto of = [&name](const Step &step) {
        return step.source == name;
    };
    const size_t before = undoSteps.size() + redoSteps.size();
    undoSteps.erase(std::remove_if(undoSteps.begin(), undoSteps.end(), of), undoSteps.end());
    redoSteps.erase(std::remove_if(redoSteps.begin(), redoSteps.end(), of), redoSteps.end());
    if (undoSteps.size() + redoSteps.size() != before)
        Q_EMIT q->undoStateChanged();
}

// On failure text is left as it was and why holds the reason, worded to follow the source's name
// in fail().
bool ICalendarModelPrivate::readBack(const QString &path, QByteArray &text, QString &why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("cannot be read again before writing: %1").arg(file.errorString());
        return false;
    }
    text = file.readAll();
    return true;
}

// QSaveFile writes to a temporary file and puts it in place only in commit(), so until then the
// old contents stay whole, also when the disk fills up halfway. On failure why says what went
// wrong.
bool ICalendarModelPrivate::write(const QString &path, const QByteArray &text, QString &why)
{
    const QFileInfo info(path);
    const QFileDevice::Permissions permissions = info.permissions();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        why = QStringLiteral("cannot be written: %1").arg(file.errorString());
        return false;
    }
    // The new file takes the old one's place with its permissions, not the umask's.
    file.setPermissions(permissions);
    // A short write counts as a failure too, or a cut-off calendar would replace the full one.
    if (file.write(text) != text.size()) {
        why = QStringLiteral("cannot be written: %1").arg(file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        why = QStringLiteral("cannot be written: %1").arg(file.errorString());
        return false;
    }
    return true;
}

// The caller may hand over a calendar already parsed from this very text to save a second parse.
// Without one the text is parsed here, and when that fails nothing is changed and false is
// returned.
bool ICalendarModelPrivate::install(Source &source, const QByteArray &text,
                                    std::unique_ptr<CalendarSource> calendar)
{
    if (!calendar) {
        CalendarSource::Error readError;
        calendar = CalendarSource::read(text, &readError);
        if (!calendar)
            return false;
    }
    q->beginResetModel();
    source.calendar = std::move(calendar);
    source.text = text;
    collect();
    q->endResetModel();
    return true;
}

std::unique_ptr<CalendarSource> ICalendarModelPrivate::readEvents(const QByteArray &text)
{
    CalendarSource::Error readError;
    std::unique_ptr<CalendarSource> events = CalendarSource::read(text, &readError);
    // One skipped event is enough to refuse the whole set: installEvents() would put the set in
    // place of the old events, and the skipped one would be missing from the rows.
    return events && events->skippedCount() == 0 ? std::move(events) : nullptr;
}

// The cheap form of install(): the calendar is kept and only the events of uids are exchanged. It
// holds only when text differs from source.text in nothing but those events; the callers see to
// that by using it only when no other program changed the file.
void ICalendarModelPrivate::installEvents(Source &source, const QByteArray &text,
                                          const QStringList &uids,
                                          std::unique_ptr<CalendarSource> events)
{
    q->beginResetModel();
    source.calendar->replaceEvents(uids, std::move(events));
    source.text = text;
    collect();
    q->endResetModel();
}

// Copies what identifies the row and the times it shows. The copy matters: commit() rebuilds the
// rows, and a reference to one would not outlive that. Kind, scope and the new times are for the
// caller to fill in.
EditRequest ICalendarModelPrivate::requestFor(const Occurrence &row) const
{
    EditRequest request;
    request.uid = row.uid;
    request.recurring = row.recurring;
    request.allDay = row.fullDay;
    request.instance = row.instance;
    request.shownStart = row.start;
    request.shownEnd = row.end;
    return request;
}

bool ICalendarModelPrivate::commit(Source &source, const std::vector<EditRequest> &requests)
{
    return commit(source, [&requests](const QByteArray &current) {
        return CalendarEdit::apply(current, requests, QDateTime::currentDateTimeUtc());
    });
}

// The one way a new change reaches a file. Nothing in the model or on disk changes until the
// edited text has been checked; the file is then written before the rows, so a failed write cannot
// leave rows showing what was never saved.
bool ICalendarModelPrivate::commit(
        Source &source, const std::function<CalendarEdit::Result(const QByteArray &)> &edit)
{
    // Asked before writable, because a stale source is not writable either and this message tells
    // what happened to the file.
    if (source.stale)
        return fail(source, QStringLiteral("cannot be changed: the file %1").arg(source.gone));
    if (!source.writable)
        return fail(source, QStringLiteral("the source is read-only"));
    QByteArray current;
    QString why;
    if (!readBack(source.path, current, why))
        return fail(source, why);
    // Another program saved the file since it was read: the change goes onto its text.
    const bool changedElsewhere = current != source.text;
    // The edit gets the bytes just read, not source.text; working from the latter would wipe out
    // what another program saved in between.
    const CalendarEdit::Result result = edit(current);
    const QString elsewhere = changedElsewhere
            ? QStringLiteral(" (the file was changed by another program since it was read: "
                             "its contents are shown)")
            : QString();
    // The edit was refused, but the other program's contents have been read by now. They are
    // installed, as the message says, so the user can try again on what the file really holds.
    if (!result.error.isEmpty()) {
        if (changedElsewhere)
            install(source, current);
        return fail(source, result.error + elsewhere);
    }
    // Nothing came of the edit: no write, no undo step and no saved().
    if (result.text == current) {
        if (changedElsewhere)
            install(source, current);
        return true;
    }
    // What this reader wrote must read back: never a file made unreadable by an edit. Only
    // the events changed are read again, unless one of them cannot be read; then the whole text
    // is, to tell whether the change made it so.
    const QByteArray eventsAfter = CalendarEdit::eventsOf(result.text, result.uids);
    // With a foreign change the shown calendar differs from the file in more than these events, so
    // replacing only them would not be enough and the whole text is parsed instead.
    std::unique_ptr<CalendarSource> events = changedElsewhere ? nullptr : readEvents(eventsAfter);
    std::unique_ptr<CalendarSource> after;
    if (!events) {
        CalendarSource::Error readError;
        after = CalendarSource::read(result.text, &readError);
        // What counts is whether the change makes more events unreadable than before. A file that
        // already had 2 of them may be saved with 2, but not with 3. When another program changed
        // the file, the count before is that of its text, not that of the calendar shown.
        qsizetype skipped = source.calendar->skippedCount();
        if (changedElsewhere) {
            const std::unique_ptr<CalendarSource> theirs
                    = CalendarSource::read(current, &readError);
            skipped = theirs ? theirs->skippedCount() : 0;
        }
        if (!after || after->skippedCount() > skipped) {
            if (changedElsewhere)
                install(source, current);
            return fail(source,
                        QStringLiteral("the change would leave an event that cannot be read"));
        }
    }
    if (!write(source.path, result.text, why)) {
        if (changedElsewhere)
            install(source, current);
        return fail(source, why + elsewhere);
    }
    // The shorter way when the changed events could be read on their own; otherwise the calendar
    // parsed for the check is used rather than parsed again.
    if (events)
        installEvents(source, result.text, result.uids, std::move(events));
    else
        install(source, result.text, std::move(after));
    identify(source);
    // The step runs from the text found in the file, not from the one shown before, so undoing it
    // does not also undo what another program saved.
    undoSteps.push_back(Step::of(source.name, current, result.text, result.uids, eventsAfter));
    // A new change starts from here, and the steps undone earlier no longer follow from the
    // present text.
    redoSteps.clear();
    error.clear();
    errorLine = 0;
    Q_EMIT q->saved(source.name);
    Q_EMIT q->undoStateChanged();
    return true;
}

// Undo and redo are one movement in two directions: the last step of one list is applied and moved
// to the other. When anything fails the step stays where it is, so the same call can be tried
// again.
bool ICalendarModelPrivate::restore(bool undo)
{
    std::vector<Step> &from = undo ? undoSteps : redoSteps;
    std::vector<Step> &to = undo ? redoSteps : undoSteps;
    if (from.empty())
        return false;
    const Step &step = from.back();
    Source *source = find(step.source);
    if (!source) // forgotten with its source
        return false;
    if (source->stale)
        return fail(*source, QStringLiteral("cannot be changed: the file %1").arg(source->gone));
    QByteArray current;
    QString why;
    if (!readBack(source->path, current, why))
        return fail(*source, why);
    // Byte for byte when the file is as the step left it; else only the step's events are put
    // back, over what another program changed.
    const QByteArray whole = current == source->text ? step.other(current, undo) : QByteArray();
    // An empty result of other() means the bytes do not fit the step. The events kept with it are
    // then merged into the current text by their UIDs.
    const QByteArray text = !whole.isEmpty()
            ? whole
            : CalendarEdit::restore(current, undo ? step.eventsBefore : step.eventsAfter,
                                    step.uids);
    // When the file already holds the wanted text it is not written, but the step is still moved.
    if (text != current && !write(source->path, text, why)) {
        if (current != source->text)
            install(*source, current);
        return fail(*source, why);
    }
    // Back to a text whose events differ from the shown one's only in the step's.
    std::unique_ptr<CalendarSource> events
            = !whole.isEmpty() ? readEvents(undo ? step.eventsBefore : step.eventsAfter) : nullptr;
    if (events)
        installEvents(*source, text, step.uids, std::move(events));
    else
        install(*source, text);
    identify(*source);
    // Copied before the pop, as step refers to the element that pop_back() destroys.
    to.push_back(step);
    from.pop_back();
    error.clear();
    errorLine = 0;
    Q_EMIT q->saved(source->name);
    Q_EMIT q->undoStateChanged();
    return true;
}

// Forgets the source, its rows, its watch and its steps; the file on disk is not touched. False
// when no source has the name.
bool ICalendarModel::removeSource(const QString &name)
{
    auto it = std::find_if(
            d->sources.begin(), d->sources.end(),
            [&name](const ICalendarModelPrivate::Source &s) { return s.name == name; });
    if (it == d->sources.end())
        return false;
    // Copied first, as erase() ends the life of the source that holds it. unwatch() is called only
    // after the erase, when this source no longer counts as a reader of the file.
    const QString path = it->path;
    beginResetModel();
    d->sources.erase(it);
    // Every source behind the removed one has moved down by one, so the rows must be numbered anew
    // before the reset ends.
    d->collect();
    endResetModel();
    if (!path.isEmpty())
        d->unwatch(path);
    d->forgetSteps(name);
    Q_EMIT sourcesChanged();
    return true;
}

// Drops all sources and steps; the date range and the choice about cancelled events stay for what
// is loaded next.
void ICalendarModel::clear()
{
    if (d->sources.empty())
        return;
    beginResetModel();
    d->sources.clear();
    d->rows.clear();
    endResetModel();
    if (d->watcher) {
        // Qt prints a warning when removePaths() is given an empty list, hence the checks.
        if (!d->watcher->files().isEmpty())
            d->watcher->removePaths(d->watcher->files());
        if (!d->watcher->directories().isEmpty())
            d->watcher->removePaths(d->watcher->directories());
        // The timer may still be running; it then finds nothing to look at.
        d->changedFiles.clear();
    }
    const bool hadSteps = !d->undoSteps.empty() || !d->redoSteps.empty();
    d->undoSteps.clear();
    d->redoSteps.clear();
    if (hadSteps)
        Q_EMIT undoStateChanged();
    Q_EMIT sourcesChanged();
}

QStringList ICalendarModel::sources() const
{
    QStringList names;
    for (const auto &source : d->sources)
        names.append(source.name);
    return names;
}

qsizetype ICalendarModel::eventCount(const QString &name) const
{
    const ICalendarModelPrivate::Source *source = d->find(name);
    return source ? source->calendar->eventCount() : 0;
}

QColor ICalendarModel::sourceColor(const QString &name) const
{
    const ICalendarModelPrivate::Source *source = d->find(name);
    return source ? source->shownColor() : QColor();
}

QString ICalendarModel::errorString() const
{
    return d->error;
}

int ICalendarModel::errorLine() const
{
    return d->errorLine;
}

// The problems of a calendar that was read all the same, each with the source's name and its line
// where known. An unknown name gives an empty list, like a source without problems.
QStringList ICalendarModel::problems(const QString &name) const
{
    const ICalendarModelPrivate::Source *source = d->find(name);
    QStringList said;
    if (!source)
        return said;
    for (const CalendarSource::Error &error : source->calendar->problems())
        said.append(ICalendarModelPrivate::said(name, error));
    return said;
}

qsizetype ICalendarModel::skippedEventCount(const QString &name) const
{
    const ICalendarModelPrivate::Source *source = d->find(name);
    return source ? source->calendar->skippedCount() : 0;
}

bool ICalendarModel::isCancelledShown() const
{
    return d->cancelledShown;
}

void ICalendarModel::setCancelledShown(bool shown)
{
    // A reset makes views drop their selection and current item, so it is spared when nothing
    // changes.
    if (shown == d->cancelledShown)
        return;
    beginResetModel();
    d->cancelledShown = shown;
    d->collect();
    endResetModel();
    Q_EMIT cancelledShownChanged(shown);
}

// Builds the rows for the new range from the calendars in memory; no file is read.
void ICalendarModel::setDateRange(QDate first, QDate last)
{
    if (first == d->first && last == d->last)
        return;
    beginResetModel();
    d->first = first;
    d->last = last;
    d->collect();
    endResetModel();
    Q_EMIT dateRangeChanged();
}

QDate ICalendarModel::firstDate() const
{
    return d->first;
}

QDate ICalendarModel::lastDate() const
{
    return d->last;
}

int ICalendarModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row has no children.
    return parent.isValid() ? 0 : int(d->rows.size());
}

QVariant ICalendarModel::data(const QModelIndex &index, int role) const
{
    // An index kept from before a reset may lie beyond the rows there are now, so the range is
    // checked before the row is taken.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Occurrence &row = d->rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case SubjectRole:
        return row.subject;
    case Qt::ToolTipRole:
        return row.location.isEmpty() ? row.subject
                                      : row.subject + QStringLiteral(", ") + row.location;
    case StartRole:
        return row.start;
    case EndRole:
        return row.end;
    case NoteRole:
        return row.note;
    case LocationRole:
        return row.location;
    case FullDayRole:
        return row.fullDay;
    case ColorRole:
        // Without a valid colour the role gives no value at all, so a view can tell this from a
        // colour that is set.
        return row.color.isValid() ? QVariant(row.color) : QVariant();
    case IdentifierRole:
        return row.identifier;
    case ResourceRole:
        // Each source's name: a calendar can show each file in columns of its own.
        return row.source >= 0 && size_t(row.source) < d->sources.size()
                ? d->sources[size_t(row.source)].name
                : QString();
    case SeriesRole:
        // The UID ties the rows of one series together. A single event gives an empty string, so
        // it never looks like part of a series.
        return row.recurring ? row.uid : QString();
    case OccurrenceRole:
        if (!row.recurring)
            return QDateTime();
        // The instance is a Julian day for a full-day event and seconds since the epoch for a
        // timed one. 2451545 is thus 1 January 2000 at local midnight in the first case, and a
        // moment late in January 1970 in the second.
        return row.fullDay ? QDateTime(QDate::fromJulianDay(row.instance), QTime(0, 0))
                           : QDateTime::fromSecsSinceEpoch(row.instance);
    case CancelledRole:
        return row.cancelled;
    case StaleRole:
        return d->sources[size_t(row.source)].stale;
    default:
        return {};
    }
}

QHash<int, QByteArray> ICalendarModel::roleNames() const
{
    // The names of the base class are kept and these are added, so a delegate can also use the
    // usual ones such as "display".
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(StartRole, "start");
    names.insert(EndRole, "end");
    names.insert(SubjectRole, "subject");
    names.insert(NoteRole, "note");
    names.insert(LocationRole, "location");
    names.insert(FullDayRole, "fullDay");
    names.insert(ColorRole, "color");
    names.insert(IdentifierRole, "identifier");
    names.insert(ResourceRole, "resource");
    names.insert(SeriesRole, "series");
    names.insert(OccurrenceRole, "occurrence");
    names.insert(EditRole, "edit");
    names.insert(CancelledRole, "cancelled");
    names.insert(StaleRole, "stale");
    return names;
}

bool ICalendarModel::isWritable(const QString &name) const
{
    const ICalendarModelPrivate::Source *source = d->find(name);
    return source && source->writable;
}

bool ICalendarModel::isStale(const QString &name) const
{
    const ICalendarModelPrivate::Source *source = d->find(name);
    return source && source->stale;
}

// The invalid index stands for the space around the rows: it takes drops while at least one source
// can be written. A row can be dragged even from a read-only source, since that copies, but edited
// only when its own source is writable.
Qt::ItemFlags ICalendarModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (!index.isValid()) {
        const bool anyWritable
                = std::any_of(d->sources.begin(), d->sources.end(),
                              [](const ICalendarModelPrivate::Source &s) { return s.writable; });
        return anyWritable ? flags | Qt::ItemIsDropEnabled : flags;
    }
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return flags;
    flags |= Qt::ItemIsDragEnabled;
    if (d->sources[size_t(d->rows[size_t(index.row())].source)].writable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

namespace {

const QString calendarMimeType = QStringLiteral("text/calendar");
const QString plainMimeType = QStringLiteral("text/plain");

// A row's times as a person reads them, in the locale: "5 March 2026 14:00–15:00".
QString timesOf(const Occurrence &row)
{
    const QLocale locale;
    const QDateTime start = row.start.toLocalTime();
    const QDateTime end = row.end.toLocalTime();
    const QString day = locale.toString(start.date(), QLocale::LongFormat);
    if (row.fullDay)
        return day;
    const QString from = locale.toString(start.time(), QLocale::ShortFormat);
    // An end on another day is given with its date: from 22:00 to 01:00, the end time alone would
    // seem to lie before the start.
    const QString to = end.date() == start.date()
            ? locale.toString(end.time(), QLocale::ShortFormat)
            : locale.toString(end, QLocale::LongFormat);
    return QStringLiteral("%1 %2\u2013%3").arg(day, from, to);
}

} // namespace

QStringList ICalendarModel::mimeTypes() const
{
    return { calendarMimeType, plainMimeType };
}

// Gives the rows as calendar text for programs that read it, and as one line of plain text per
// row. The caller owns the result. It is null when no index is valid or an event cannot be copied;
// no part of a selection is then handed out.
QMimeData *ICalendarModel::mimeData(const QModelIndexList &indexes) const
{
    // The rows in the order given, each once (a view gives one index per column).
    std::vector<int> picked;
    // Holds the rows already taken, while picked keeps the order in which they came.
    QSet<int> seen;
    for (const QModelIndex &index : indexes) {
        if (checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
            && !seen.contains(index.row())) {
            seen.insert(index.row());
            picked.push_back(index.row());
        }
    }
    if (picked.empty())
        return nullptr;
    // The rows of each source copied from its text at once, the sources in the rows' order.
    std::vector<int> order;
    std::map<int, std::vector<EditRequest>> bySource;
    QStringList lines;
    for (int row : picked) {
        const Occurrence &shown = d->rows[size_t(row)];
        // The map sorts by source index, so order keeps the sequence of first appearance. Rows of
        // sources 2, 0, 2 give the order 2, 0 and two requests for source 2.
        if (!bySource.count(shown.source))
            order.push_back(shown.source);
        bySource[shown.source].push_back(d->requestFor(shown));
        lines.append(timesOf(shown) + QLatin1Char('\t') + shown.subject);
    }
    // One time for all the copies, so that events dragged together do not differ in it.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<CalendarEdit::Copies> copies;
    for (int source : order) {
        const ICalendarModelPrivate::Source &from = d->sources[size_t(source)];
        // Copied from the text kept in memory, not from the file, so the events of a stale source
        // can still be dragged out.
        copies.push_back(CalendarEdit::copy(from.text, bySource[source], now));
        if (!copies.back().error.isEmpty()) {
            d->error = QStringLiteral("%1: %2").arg(from.name, copies.back().error);
            d->errorLine = 0;
            return nullptr;
        }
    }
    auto *data = new QMimeData;
    data->setData(calendarMimeType, CalendarEdit::calendarOf(copies));
    data->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return data;
}

Qt::DropActions ICalendarModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions ICalendarModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// Decides for both canDropMimeData() and dropMimeData(), so that what a view shows as possible is
// what the drop then tries. It changes nothing in the model. placeAt stays invalid when the data
// holds no drop time.
ICalendarModelPrivate::Source *ICalendarModelPrivate::dropTarget(const QMimeData *data, int row,
                                                                 const QModelIndex &parent,
                                                                 QDateTime &placeAt, QString &why)
{
    placeAt = QDateTime();
    QString named;
    if (data->hasFormat(QLatin1String(DropTimeMimeType))) {
        // The first line is an ISO date and time, the second an optional name:
        // "2026-03-05T14:00:00.000" and then "work.ics". value() gives an empty string for a
        // missing line, so a time alone is enough.
        const QStringList lines = QString::fromUtf8(data->data(QLatin1String(DropTimeMimeType)))
                                          .split(QLatin1Char('\n'));
        placeAt = QDateTime::fromString(lines.value(0).trimmed(), Qt::ISODateWithMs);
        if (!placeAt.isValid()) {
            why = QStringLiteral("the drop time \"%1\" is not a date and time")
                          .arg(lines.value(0).trimmed());
            return nullptr;
        }
        named = lines.value(1).trimmed();
    }
    Source *target = nullptr;
    if (!named.isEmpty()) {
        // A name that is not loaded is refused, not replaced by another source: the events would
        // otherwise land in a calendar the user did not choose.
        target = find(named);
        if (!target) {
            why = QStringLiteral("there is no calendar \"%1\" to add to").arg(named);
            return nullptr;
        }
    } else {
        // Qt gives a drop on a row as a valid parent, and one between rows as row with an invalid
        // parent. On empty space both say nothing (row is -1), and the first writable source is
        // taken below.
        const int at = parent.isValid() ? parent.row() : row;
        if (!parent.parent().isValid() && at >= 0 && size_t(at) < rows.size())
            target = &sources[size_t(rows[size_t(at)].source)];
    }
    if (!target) {
        auto writable = std::find_if(sources.begin(), sources.end(),
                                     [](const Source &s) { return s.writable; });
        if (writable == sources.end()) {
            why = QStringLiteral("no calendar can be written to");
            return nullptr;
        }
        target = &*writable;
    }
    // A source chosen by name or by row can still be closed to changes. It is refused here instead
    // of passing on to the next writable one.
    if (target->stale) {
        why = QStringLiteral("%1: cannot be changed: the file %2").arg(target->name, target->gone);
        return nullptr;
    }
    if (!target->writable) {
        why = QStringLiteral("%1: the source is read-only").arg(target->name);
        return nullptr;
    }
    return target;
}

// Asked again and again while the mouse moves, so it does not parse the events and throws the
// reason away: neither the error nor changeRefused() is touched.
bool ICalendarModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                     int column, const QModelIndex &parent) const
{
    Q_UNUSED(column);
    if (!data || !data->hasFormat(calendarMimeType)
        || (action != Qt::CopyAction && action != Qt::MoveAction))
        return false;
    QDateTime placeAt;
    QString why;
    return d->dropTarget(data, row, parent, placeAt, why) != nullptr;
}

// Adds the dropped events to the target and never removes the dragged ones: for a move that is
// left to the side the drag came from, which can use removeRows().
bool ICalendarModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                  const QModelIndex &parent)
{
    Q_UNUSED(column);
    // Qt's convention: an ignored drop counts as handled.
    if (action == Qt::IgnoreAction)
        return true;
    if (!data || (action != Qt::CopyAction && action != Qt::MoveAction))
        return false;
    if (!data->hasFormat(calendarMimeType))
        return d->failWith(QStringLiteral("the drop holds no %1").arg(calendarMimeType));
    QDateTime placeAt;
    QString why;
    ICalendarModelPrivate::Source *target = d->dropTarget(data, row, parent, placeAt, why);
    if (!target)
        return d->failWith(why);
    const QByteArray dropped = data->data(calendarMimeType);
    // What is added must read as it is: no event of it left out.
    CalendarSource::Error readError;
    // Parsed only to check it; what is added is the dropped text itself.
    const std::unique_ptr<CalendarSource> read = CalendarSource::read(dropped, &readError);
    if (!read)
        return d->fail(
                *target,
                QStringLiteral("the dropped text cannot be read: %1").arg(readError.message));
    if (read->skippedCount() > 0) {
        const CalendarSource::Error first = read->problems().front();
        return d->fail(
                *target,
                first.line > 0
                        ? QStringLiteral("the dropped text cannot be read: line "
                                         "%1: %2")
                                  .arg(QString::number(first.line), first.message)
                        : QStringLiteral("the dropped text cannot be read: %1").arg(first.message));
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The captures by reference hold because commit() calls the function before it returns. Going
    // through commit() gives a drop the same checks and the same undo step as an edit.
    return d->commit(*target, [&](const QByteArray &current) {
        return CalendarEdit::add(current, dropped, placeAt, now);
    });
}

// Changes an event's times through EditRole, StartRole or EndRole. It emits no dataChanged()
// itself: a change that is written resets the model in commit(), as one edit can move rows or
// alter many of a series.
bool ICalendarModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const Occurrence &row = d->rows[size_t(index.row())];
    ICalendarModelPrivate::Source &source = d->sources[size_t(row.source)];
    // A copy, as row refers into a list that commit() rebuilds.
    EditRequest request = d->requestFor(row);
    switch (role) {
    case EditRole: {
        const QVariantMap change = value.toMap();
        request.start = change.value(QStringLiteral("start")).toDateTime();
        request.end = change.value(QStringLiteral("end")).toDateTime();
        // A missing scope counts as 0. The number is checked against the first and last value of
        // EditScope before the cast, so no other value reaches the edit. A value that is no map
        // becomes an empty one and is refused as well.
        const int scope = change.value(QStringLiteral("scope"), 0).toInt();
        if (change.isEmpty() || scope < int(EditScope::ThisOccurrence)
            || scope > int(EditScope::AllOccurrences))
            return d->fail(source,
                           QStringLiteral("the change is not a map of start, end and "
                                          "scope"));
        request.scope = EditScope(scope);
        break;
    }
    case StartRole:
        request.start = value.toDateTime();
        // The text or number given may not convert; toDateTime() then gives an invalid date and
        // time, which is caught here so that the user gets a reason.
        if (!request.start.isValid())
            return d->fail(source, QStringLiteral("the new start is not a date and time"));
        break;
    case EndRole:
        request.end = value.toDateTime();
        if (!request.end.isValid())
            return d->fail(source, QStringLiteral("the new end is not a date and time"));
        break;
    default:
        return d->fail(source, QStringLiteral("only the start and the end can be changed"));
    }
    return d->commit(source, { request });
}

// Removes the events behind the rows from their file, all in one commit() and so in one undo step.
// The requests are complete before anything is written, because the rows are rebuilt by the write.
// More rows may vanish than count when an event has others outside the span.
bool ICalendarModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    const int sourceIndex = d->rows[size_t(row)].source;
    ICalendarModelPrivate::Source &source = d->sources[size_t(sourceIndex)];
    std::vector<EditRequest> requests;
    for (int r = row; r < row + count; ++r) {
        const Occurrence &shown = d->rows[size_t(r)];
        // One commit() writes one file. Neighbouring rows often belong to different sources, as
        // they are sorted by time; such a span is refused as a whole, with nothing removed.
        if (shown.source != sourceIndex)
            return d->fail(source, QStringLiteral("the rows are of more than one source"));
        // A full-day event is a row on each of its days: removed once.
        const bool seen
                = std::any_of(requests.begin(), requests.end(), [&shown](const EditRequest &known) {
                      return known.uid == shown.uid && known.recurring == shown.recurring
                              && known.instance == shown.instance;
                  });
        if (seen)
            continue;
        EditRequest request = d->requestFor(shown);
        request.kind = EditRequest::Remove;
        requests.push_back(request);
    }
    return d->commit(source, requests);
}

// Unlike removeRows(), which leaves the scope at its default, this lets the caller say how much of
// a series goes.
bool ICalendarModel::removeOccurrence(int row, EditScope scope)
{
    if (row < 0 || row >= rowCount())
        return false;
    const Occurrence &shown = d->rows[size_t(row)];
    EditRequest request = d->requestFor(shown);
    request.kind = EditRequest::Remove;
    request.scope = scope;
    return d->commit(d->sources[size_t(shown.source)], { request });
}

bool ICalendarModel::canUndo() const
{
    return !d->undoSteps.empty();
}

int ICalendarModel::undoCount() const
{
    // Counts the steps of all sources together, as undo() works through one common list.
    return int(d->undoSteps.size());
}

bool ICalendarModel::canRedo() const
{
    return !d->redoSteps.empty();
}

bool ICalendarModel::undo()
{
    // False both when there is nothing to undo and when the step was refused; only the second sets
    // the error and emits changeRefused().
    return d->restore(true);
}

bool ICalendarModel::redo()
{
    return d->restore(false);
}

} // namespace Zentrav
