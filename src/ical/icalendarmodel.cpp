// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/icalendarmodel.h>

#include "calendarsource.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Zentrav {

class ICalendarModelPrivate
{
public:
    struct Source
    {
        QString name;
        QColor color; // given by the host
        std::unique_ptr<CalendarSource> calendar;
        QColor shownColor() const
        {
            return calendar->color().isValid() ? calendar->color() : color;
        }
    };

    std::vector<Source> sources;
    std::vector<Occurrence> rows;
    QDate first;
    QDate last;
    QString error;
    int errorLine = 0;
    bool cancelledShown = true;

    static QString said(const QString &name, const CalendarSource::Error &error)
    {
        return error.line > 0
                ? QStringLiteral("%1:%2: %3").arg(name, QString::number(error.line), error.message)
                : QStringLiteral("%1: %2").arg(name, error.message);
    }

    Source *find(const QString &name)
    {
        auto it = std::find_if(sources.begin(), sources.end(),
                               [&name](const Source &s) { return s.name == name; });
        return it == sources.end() ? nullptr : &*it;
    }

    void collect()
    {
        rows.clear();
        for (const Source &source : sources) {
            const qsizetype from = qsizetype(rows.size());
            source.calendar->collect(first, last, rows);
            const QColor color = source.shownColor();
            for (auto it = rows.begin() + from; it != rows.end(); ++it) {
                if (!it->color.isValid())
                    it->color = color;
                it->source = source.name;
            }
        }
        if (!cancelledShown)
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [](const Occurrence &o) { return o.cancelled; }),
                       rows.end());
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
{ }

ICalendarModel::~ICalendarModel() = default;

bool ICalendarModel::loadFile(const QString &path, const QColor &color)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        d->error = QStringLiteral("%1: %2").arg(path, file.errorString());
        d->errorLine = 0;
        return false;
    }
    return loadData(path, file.readAll(), color);
}

bool ICalendarModel::loadData(const QString &name, const QByteArray &text, const QColor &color)
{
    CalendarSource::Error error;
    std::unique_ptr<CalendarSource> calendar = CalendarSource::read(text, &error);
    if (!calendar) {
        d->error = ICalendarModelPrivate::said(name, error);
        d->errorLine = error.line;
        return false;
    }
    const std::vector<CalendarSource::Error> problems = calendar->problems();
    d->error = problems.empty() ? QString() : ICalendarModelPrivate::said(name, problems.front());
    d->errorLine = problems.empty() ? 0 : problems.front().line;
    beginResetModel();
    if (ICalendarModelPrivate::Source *source = d->find(name)) {
        source->calendar = std::move(calendar);
        source->color = color;
    } else {
        d->sources.push_back({ name, color, std::move(calendar) });
    }
    d->collect();
    endResetModel();
    Q_EMIT sourcesChanged();
    return true;
}

bool ICalendarModel::removeSource(const QString &name)
{
    auto it = std::find_if(
            d->sources.begin(), d->sources.end(),
            [&name](const ICalendarModelPrivate::Source &s) { return s.name == name; });
    if (it == d->sources.end())
        return false;
    beginResetModel();
    d->sources.erase(it);
    d->collect();
    endResetModel();
    Q_EMIT sourcesChanged();
    return true;
}

void ICalendarModel::clear()
{
    if (d->sources.empty())
        return;
    beginResetModel();
    d->sources.clear();
    d->rows.clear();
    endResetModel();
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
    if (shown == d->cancelledShown)
        return;
    beginResetModel();
    d->cancelledShown = shown;
    d->collect();
    endResetModel();
    Q_EMIT cancelledShownChanged(shown);
}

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
    return parent.isValid() ? 0 : int(d->rows.size());
}

QVariant ICalendarModel::data(const QModelIndex &index, int role) const
{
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
        return row.color.isValid() ? QVariant(row.color) : QVariant();
    case IdentifierRole:
        return row.identifier;
    case ResourceRole:
        return row.source;
    case CancelledRole:
        return row.cancelled;
    default:
        return {};
    }
}

QHash<int, QByteArray> ICalendarModel::roleNames() const
{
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
    names.insert(CancelledRole, "cancelled");
    return names;
}

} // namespace Zentrav
