// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QSet>

class QAbstractItemModel;
class QLabel;
class QToolButton;

namespace Zentrav {
class Calendar;
class CalendarPrintOptions;
class ICalendarModel;
} // namespace Zentrav

// The viewer's window: one day of the events of the .ics files it was given, each file in a
// colour of its own, with the day's navigation in a tool bar. A file is read again when it
// changes on disk; an editor that saves by writing a new file in its place is noticed through
// the file's folder. A file deleted or renamed away stays shown, greyed and read-only, and the
// status bar says so until it is back.
class ViewerWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ViewerWindow(QWidget *parent = nullptr);

    // Reads a file and shows its events; false, with lastError() saying why and the files
    // shown before kept as they were, when it cannot be read. Events of it that cannot be read
    // are left out and said in the status bar, their details a click away.
    bool openFile(const QString &path);
    void showDate(QDate date);
    QDate date() const;
    // Shows this many days from the date (1 for a day), the week or the working week that
    // holds it; Previous and Next step by the span shown.
    void showDays(int days);
    void showWeek(bool workingDaysOnly);
    // Each file's events in columns of their own.
    void setColumnsByFile(bool byFile);
    QString lastError() const { return m_lastError; }
    // What the status bar says of the files' problems, and the details behind it.
    QString problemSummary() const;
    QStringList problemDetails() const { return m_details; }
    Zentrav::Calendar *calendar() const { return m_calendar; }

    // What Print and Export PDF put on paper: the day shown, the hours of its working day and
    // any of its appointments outside them.
    Zentrav::CalendarPrintOptions printOptions() const;
    // Writes the day shown to a PDF file and says so in the status bar; a failure is said in
    // full in a message box (named "exportFailed"), and false is returned.
    bool exportPdf(const QString &fileName);
    Zentrav::ICalendarModel *model() const { return m_model; }
    // The model as the calendar shows it, row for row the reader's.
    QAbstractItemModel *shownModel() const { return m_shown; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildToolBar();
    void buildFileMenu();
    void buildEditMenu();
    void chooseExportFile();
    void printDay();
    void chooseFiles();
    void pickDate();
    void scrollToFirst();
    void updateTitle();
    void updateLegend();
    void updateProblems();
    void showProblemDetails();
    void followSpan();
    void updateResources();
    int step() const;

    Zentrav::Calendar *m_calendar;
    Zentrav::ICalendarModel *m_model;
    QLabel *m_legend;
    QLabel *m_problems; // wraps: a message is shown whole
    QToolButton *m_detailsButton;
    // The model as the calendars show it: cancelled events and those of files gone marked.
    QAbstractItemModel *m_shown;
    QHash<QString, QColor> m_colors; // of each file shown, by its absolute path
    QMap<QString, QString> m_stale; // what is said of each file gone from disk, by its path
    QString m_lastError;
    QStringList m_details;
    bool m_byFile = false;
};
