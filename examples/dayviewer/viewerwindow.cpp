// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "viewerwindow.h"

#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>
#include <Zentrav/calendarprinter.h>
#include <Zentrav/icalendarmodel.h>

#include <QAction>
#include <QCalendarWidget>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Colours for the files, in the order they are opened: dark enough for white text, apart in hue.
const QColor fileColors[]
        = { QColor(0x1f, 0x5f, 0xa8), QColor(0xb0, 0x3a, 0x2e), QColor(0x2e, 0x7d, 0x32),
            QColor(0x6a, 0x3d, 0x9a), QColor(0x9c, 0x5a, 0x00), QColor(0x00, 0x6d, 0x77) };

// The reader's rows as the viewer shows them: a cancelled event keeps its place, its subject
// saying it is cancelled, which the calendar draws and names to assistive technologies; an
// event of a file gone from disk is greyed and says so too.
class EventMarks : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Changes the answer for three roles and passes the others through as the reader gave them.
    // The marks nest, the missing file outermost: a cancelled "Lunch" in a file gone from disk
    // reads "Not on disk: Cancelled: Lunch". Nothing is stored, so the marks follow the source
    // model as soon as it reports a change.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant value = QIdentityProxyModel::data(index, role);
        if (role != Zentrav::SubjectRole && role != Qt::DisplayRole && role != Zentrav::ColorRole)
            return value;
        // Asked only after the early return, so that the roles passed through cost one lookup
        // rather than two.
        const bool stale
                = QIdentityProxyModel::data(index, Zentrav::ICalendarModel::StaleRole).toBool();
        if (role == Zentrav::SubjectRole || role == Qt::DisplayRole) {
            QString subject = value.toString();
            if (index.data(Zentrav::ICalendarModel::CancelledRole).toBool())
                subject = QStringLiteral("Cancelled: %1").arg(subject);
            return stale ? QStringLiteral("Not on disk: %1").arg(subject) : subject;
        }
        if (role == Zentrav::ColorRole && stale) {
            // Its hue kept, to tell the files apart; no longer the file's full colour.
            const QColor color = value.value<QColor>();
            // A quarter of the saturation at the same hue and brightness: the first file colour,
            // about 0.82 saturated, comes out at about 0.20.
            return QColor::fromHsvF(color.hsvHueF(), color.hsvSaturationF() * 0.25f,
                                    color.valueF());
        }
        return value;
    }
};

// A path as the viewer names it: by the file's name.
QString named(const QString &path, const QString &said)
{
    // Only a path at the very start is shortened: with the path "/data/work.ics", "/data/work.ics:
    // not found" becomes "work.ics: not found". A message that begins otherwise is returned whole,
    // even if it names the path further on.
    return said.startsWith(path) ? QFileInfo(path).fileName() + said.mid(path.size()) : said;
}

} // namespace

// The calendar shows m_shown, which wraps m_model, so what the reader loads reaches the view
// through the marks. The widgets and both models are children of the window and are deleted with
// it. The connections are made before the calendar gets its model, and the labels are filled by
// hand at the end.
ViewerWindow::ViewerWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_calendar(new Zentrav::Calendar(this))
    , m_model(new Zentrav::ICalendarModel(this))
    , m_legend(new QLabel(this))
    , m_problems(new QLabel(this))
    , m_detailsButton(new QToolButton(this))
    , m_shown(new EventMarks(this))
{
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_legend->setObjectName(QStringLiteral("legend"));
    m_problems->setObjectName(QStringLiteral("problems"));
    m_problems->setWordWrap(true);
    // Messages carry file names; left to guess, the label could take one that holds tags for rich
    // text.
    m_problems->setTextFormat(Qt::PlainText);
    m_detailsButton->setObjectName(QStringLiteral("problemDetails"));
    m_detailsButton->setText(QStringLiteral("Details…"));
    connect(m_detailsButton, &QToolButton::clicked, this, &ViewerWindow::showProblemDetails);
    // The member is declared by its base type, as EventMarks is known in this file only. The cast
    // holds because the initialiser list creates that very class.
    static_cast<EventMarks *>(m_shown)->setSourceModel(m_model);
    setCentralWidget(m_calendar);
    // A temporary message covers the widgets added with addWidget until it ends, while a permanent
    // one stays beside it. So "Saved…" hides the problems for a moment but not the legend. The
    // stretch of 1 gives the problems the spare width to wrap in.
    statusBar()->addWidget(m_problems, 1);
    statusBar()->addWidget(m_detailsButton);
    statusBar()->addPermanentWidget(m_legend);
    // The tool bar has to come before the File menu, which looks up the "open" action made here.
    buildToolBar();
    buildFileMenu();
    buildEditMenu();
    setAcceptDrops(true);

    // The model holds the shown days only: it follows the calendar's date and span.
    connect(m_calendar, &Zentrav::Calendar::dateChanged, this, &ViewerWindow::followSpan);
    connect(m_calendar, &Zentrav::Calendar::columnsChanged, this, &ViewerWindow::followSpan);
    // A date in the header opens that day alone.
    connect(m_calendar, &Zentrav::Calendar::dateActivated, this, [this](QDate day) {
        m_calendar->setHiddenDays({});
        m_calendar->setDayCount(1);
        showDate(day);
    });
    // The range is set before the calendar is given the model, so the first rows it asks for are
    // already those of its day. From then on followSpan keeps the two in step.
    m_model->setDateRange(m_calendar->date(), m_calendar->date());
    m_calendar->setModel(m_shown);

    // A change made in the calendar is written to its file at once: the status bar says so, or
    // says in full why it was not.
    connect(m_model, &Zentrav::ICalendarModel::saved, this, [this](const QString &path) {
        statusBar()->showMessage(QStringLiteral("Saved %1").arg(QFileInfo(path).fileName()), 3000);
    });
    // No timeout here, unlike the three seconds of a save: the reason for a refusal stays until
    // another message replaces it or the bar is cleared.
    connect(m_model, &Zentrav::ICalendarModel::changeRefused, this,
            [this](const QString &message) { statusBar()->showMessage(message); });
    // A file gone from disk is said for as long as it is gone.
    connect(m_model, &Zentrav::ICalendarModel::sourceStale, this,
            [this](const QString &path, const QString &message) {
                // Keyed by path, so a second notice about the same file replaces the first instead
                // of adding to it.
                m_stale.insert(path, named(path, message));
                updateProblems();
            });
    connect(m_model, &Zentrav::ICalendarModel::sourcesChanged, this, [this] {
        // Entries the model no longer calls stale are dropped. The iterator comes from erase or
        // std::next, because one to an erased entry may not be advanced.
        for (auto it = m_stale.begin(); it != m_stale.end();)
            it = m_model->isStale(it.key()) ? std::next(it) : m_stale.erase(it);
        updateProblems();
    });

    // The reader follows its files: another program's save is read again, undo kept.
    connect(m_model, &Zentrav::ICalendarModel::sourceReloaded, this, [this](const QString &path) {
        statusBar()->showMessage(QStringLiteral("Reloaded %1").arg(QFileInfo(path).fileName()),
                                 3000);
    });
    // No signal has set these yet: the title gets its date, the legend says that no calendar is
    // open, and the empty problem label and its button are hidden.
    updateTitle();
    updateLegend();
    updateProblems();
    resize(560, 720);
}

void ViewerWindow::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Navigation"));
    bar->setObjectName(QStringLiteral("navigation"));
    bar->setMovable(false);
    // The slot is a generic parameter, so one helper takes both member functions and lambdas. The
    // window is the context of each connection, which ends with it. The object name lets the
    // action be found later with findChild.
    auto add = [this, bar](const QString &text, const QString &name, QKeySequence key, auto slot) {
        QAction *action = bar->addAction(text);
        action->setObjectName(name);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("&Open…"), QStringLiteral("open"), QKeySequence::Open,
        &ViewerWindow::chooseFiles);
    bar->addSeparator();
    // Moves back by the whole span shown: with seven days from 12 May, Previous goes to 5 May and
    // Next to 19 May.
    add(QStringLiteral("◀ &Previous"), QStringLiteral("previous"),
        QKeySequence(Qt::ALT | Qt::Key_Left), [this] { showDate(date().addDays(-step())); });
    add(QStringLiteral("&Today"), QStringLiteral("today"), QKeySequence(Qt::ALT | Qt::Key_Home),
        [this] { showDate(QDate::currentDate()); });
    add(QStringLiteral("&Next ▶"), QStringLiteral("next"), QKeySequence(Qt::ALT | Qt::Key_Right),
        [this] { showDate(date().addDays(step())); });
    add(QStringLiteral("&Date…"), QStringLiteral("pickDate"), QKeySequence(Qt::CTRL | Qt::Key_G),
        &ViewerWindow::pickDate);
}

// Reuses the tool bar's Open action and adds Print and Export PDF. A second action with the same
// shortcut would make the key ambiguous, and Qt would then trigger neither.
void ViewerWindow::buildFileMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    // The tool bar's own action: one shortcut, one action.
    file->addAction(findChild<QAction *>(QStringLiteral("open")));
    file->addSeparator();
    QAction *print = file->addAction(QStringLiteral("&Print…"), this, &ViewerWindow::printDay);
    print->setObjectName(QStringLiteral("print"));
    print->setShortcut(QKeySequence::Print);
    QAction *pdf = file->addAction(QStringLiteral("&Export PDF…"), this,
                                   &ViewerWindow::chooseExportFile);
    pdf->setObjectName(QStringLiteral("exportPdf"));
    pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
}

void ViewerWindow::buildEditMenu()
{
    // The calendar's own history: each change it makes in a file is a step, and its undo puts
    // the file back as it was.
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    QUndoStack *history = m_calendar->undoStack();
    // Actions made by the stack enable and disable themselves as steps come and go, and add the
    // name of the step to the text given here.
    QAction *undo = history->createUndoAction(edit, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = history->createRedoAction(edit, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("redo"));
    // Ctrl+Y is added because the platform's own redo key can be another one, such as
    // Ctrl+Shift+Z.
    redo->setShortcuts({ QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y) });
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    struct Entry
    {
        const char *text;
        const char *name;
        QKeySequence::StandardKey key;
        // A pointer to a member of the calendar, so that the loop can connect each entry straight
        // to it, without a method of the window in between.
        void (Zentrav::Calendar::*slot)();
    };
    for (const Entry &entry :
         { Entry { "Cu&t", "cut", QKeySequence::Cut, &Zentrav::Calendar::cut },
           Entry { "&Copy", "copy", QKeySequence::Copy, &Zentrav::Calendar::copy },
           Entry { "&Paste", "paste", QKeySequence::Paste, &Zentrav::Calendar::paste } }) {
        QAction *action = edit->addAction(QString::fromLatin1(entry.text), m_calendar, entry.slot);
        action->setObjectName(QLatin1String(entry.name));
        action->setShortcut(entry.key);
    }
    QAction *remove = edit->addAction(QStringLiteral("&Delete"), m_calendar,
                                      &Zentrav::Calendar::removeSelected);
    remove->setObjectName(QStringLiteral("delete"));
    remove->setShortcut(QKeySequence::Delete);
}

// The one source of options for both paper and PDF, so the two come out with the same hours. They
// are worked out from the calendar at each call, not kept.
Zentrav::CalendarPrintOptions ViewerWindow::printOptions() const
{
    return Zentrav::CalendarPrinter::workingDayOptions(*m_calendar);
}

void ViewerWindow::printDay()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that the print job carries the day as its title.
    printer.setDocName(QLocale().toString(date(), QLocale::LongFormat));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An empty printer name means the output goes to a file, so the warning names that file
    // instead.
    if (!Zentrav::CalendarPrinter(*m_calendar, printOptions()).print(&printer)) {
        QMessageBox::warning(this, QStringLiteral("Cannot print"),
                             QStringLiteral("The day could not be sent to %1.")
                                     .arg(printer.printerName().isEmpty() ? printer.outputFileName()
                                                                          : printer.printerName()));
        return;
    }
    statusBar()->showMessage(QStringLiteral("Sent to %1").arg(printer.printerName()), 5000);
}

void ViewerWindow::chooseExportFile()
{
    // The suggested name is the ISO date, as in "2026-05-04.pdf", so exported days sort by date in
    // the folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested
            = QDir(folder).filePath(date().toString(Qt::ISODate) + QStringLiteral(".pdf"));
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Export PDF"), suggested,
                                                      QStringLiteral("PDF documents (*.pdf)"));
    // An empty name means the dialog was cancelled; nothing is written or said then.
    if (!name.isEmpty())
        exportPdf(name);
}

// Writes without asking for a name, so it can be called with the path already known;
// chooseExportFile does the asking. On failure the box is modal, and false is returned only once
// it has been closed.
bool ViewerWindow::exportPdf(const QString &fileName)
{
    QString error;
    if (!Zentrav::CalendarPrinter(*m_calendar, printOptions()).writePdf(fileName, &error)) {
        // Built by hand rather than with QMessageBox::warning, which leaves no chance to set the
        // object name before the box is shown.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Export PDF"), error,
                        QMessageBox::Close, this);
        box.setObjectName(QStringLiteral("exportFailed"));
        box.exec();
        return false;
    }
    statusBar()->showMessage(
            QStringLiteral("Exported to %1").arg(QDir::toNativeSeparators(fileName)), 5000);
    return true;
}

bool ViewerWindow::openFile(const QString &path)
{
    // The absolute path is the key for colours, so a relative and an absolute name of one file
    // count as the same. Links are not resolved: a file opened through a link is a second entry.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A file opened before keeps its colour. A new one takes the next by the number of files
    // known, starting over after the last: with six known, the seventh gets colour 6 % 6 = 0. A
    // file that fails to load is not counted and uses up no colour.
    QColor color = m_colors.value(absolute);
    if (!color.isValid())
        color = fileColors[m_colors.size() % std::size(fileColors)];
    // Loaded before the window changes any record of its own, so on failure only the error text is
    // new.
    if (!m_model->loadFile(absolute, color)) {
        m_lastError = named(absolute, m_model->errorString());
        updateProblems();
        return false;
    }
    m_lastError.clear();
    // Has to be read before the insert below, after which the path is present in either case.
    const bool reload = m_colors.contains(absolute);
    m_colors.insert(absolute, color);
    updateResources();
    updateLegend();
    updateProblems();
    if (!reload) // a reload keeps the view where the reader left it
        scrollToFirst();
    return true;
}

// Starts from 7:30 and only moves earlier: with events at 6:15 and 9:00 it scrolls to 6:15, with
// the 9:00 one alone to 7:30. Full-day events have no place on the time scale and are passed over.
void ViewerWindow::scrollToFirst()
{
    // The day's first timed event in view, or the morning on a day without one.
    QTime first(7, 30);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        if (index.data(Zentrav::FullDayRole).toBool())
            continue;
        const QDateTime start = index.data(Zentrav::StartRole).toDateTime();
        // An event begun before the first day shown is already running at midnight. Once first is
        // 0:00, no later row can raise it again.
        first = start.date() < date() ? QTime(0, 0) : qMin(first, start.time());
    }
    m_calendar->scrollToTime(first);
}

// Sets the calendar's date only. The model's range, the title, the problems and the scroll
// position follow through dateChanged and followSpan, so there is no need to update them here.
void ViewerWindow::showDate(QDate day)
{
    m_calendar->setDate(day);
}

QDate ViewerWindow::date() const
{
    return m_calendar->date();
}

int ViewerWindow::step() const
{
    return m_calendar->dayCount();
}

// Hidden days are cleared first, so that none is left out of the number of days asked for.
void ViewerWindow::showDays(int days)
{
    m_calendar->setHiddenDays({});
    m_calendar->setDayCount(days);
}

void ViewerWindow::showWeek(bool workingDaysOnly)
{
    if (workingDaysOnly)
        m_calendar->showWorkWeek();
    else
        m_calendar->showWeek();
}

// The choice is kept, because openFile builds the columns anew when a file joins.
void ViewerWindow::setColumnsByFile(bool byFile)
{
    m_byFile = byFile;
    updateResources();
}

// With the option off, an empty list is still handed over; that is what takes earlier file columns
// away. The path identifies a column and the file name is its heading, so two files of one name
// stay apart.
void ViewerWindow::updateResources()
{
    QList<Zentrav::CalendarResource> resources;
    if (m_byFile) {
        for (const QString &path : m_model->sources())
            resources.append({ path, QFileInfo(path).fileName(), m_model->sourceColor(path) });
    }
    m_calendar->setResources(resources);
}

void ViewerWindow::followSpan()
{
    const QDate first = m_calendar->date();
    // Both ends count, hence the minus one: seven days from 4 May end on 10 May, and a single day
    // begins and ends on the same date. The range goes first, as the problems and the scroll
    // position are read from the model it fills.
    m_model->setDateRange(first, first.addDays(m_calendar->dayCount() - 1));
    updateTitle();
    updateProblems(); // a day can meet a limit of the reader
    scrollToFirst();
}

void ViewerWindow::chooseFiles()
{
    const QStringList paths = QFileDialog::getOpenFileNames(
            this, QStringLiteral("Open calendars"), QString(),
            QStringLiteral("iCalendar files (*.ics *.ical *.ifb);;All files (*)"));
    // Each error is collected right after its failure, since the next file that opens clears
    // m_lastError. One box then reports them all. A cancelled dialog gives no paths and so no box.
    QStringList errors;
    for (const QString &path : paths) {
        if (!openFile(path))
            errors.append(m_lastError);
    }
    if (!errors.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Cannot open"), errors.join(QLatin1Char('\n')));
}

void ViewerWindow::pickDate()
{
    // The library's own dialog: the shown calendars beside a month grid to pick the day from.
    Zentrav::CalendarDialog dialog(this);
    dialog.setShowDatePicker(true);
    // The dates are set before the signal is connected, so preparing the dialog does not move the
    // window.
    dialog.calendar()->setDate(date());
    dialog.datePicker()->setSelectedDate(date());
    dialog.calendar()->setModel(m_shown);
    // The window follows through this signal, and what ShowDialog returns is not used. The dialog
    // lives on the stack, so the connection ends with this method.
    connect(&dialog, &Zentrav::CalendarDialog::OnDateChanged, this,
            [this](Zentrav::DateTime, Zentrav::Calendar *shown) { showDate(shown->date()); });
    dialog.ShowDialog(QStringLiteral("Choose a day"), QString(), QStringLiteral("&Show"));
}

void ViewerWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // One local file is enough to accept the drag; dropEvent then skips the other links. With none
    // the event is not accepted, and no drop follows.
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

// Opens each local file in turn. Unlike chooseFiles it shows no box: a failure appears in the
// status bar through openFile.
void ViewerWindow::dropEvent(QDropEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            openFile(url.toLocalFile());
    }
    event->acceptProposedAction();
}

void ViewerWindow::updateTitle()
{
    const QLocale locale;
    QString shown = locale.toString(date(), QLocale::LongFormat);
    // Several days: the first and the last.
    if (m_calendar->dayCount() > 1)
        shown = QStringLiteral("%1 – %2").arg(
                shown,
                locale.toString(date().addDays(m_calendar->dayCount() - 1), QLocale::LongFormat));
    setWindowTitle(QStringLiteral("%1 — Day viewer").arg(shown));
}

// Reads the label itself, so the answer is the text last set there, also while the label is
// hidden.
QString ViewerWindow::problemSummary() const
{
    return m_problems->text();
}

// Builds both texts anew from the current state, so it can be called after any change and in any
// order. The summary is the short line in the status bar; m_details holds the reasons behind the
// tool tip and the box. A missing file appears in the summary only, as there is nothing more to
// tell about it.
void ViewerWindow::updateProblems()
{
    // The files gone from disk, the last file that could not be read, then the events of the
    // files shown that could not.
    QStringList said;
    m_details.clear();
    for (const QString &gone : std::as_const(m_stale))
        said.append(gone);
    if (!m_lastError.isEmpty()) {
        said.append(m_lastError);
        m_details.append(m_lastError);
    }
    for (const QString &path : m_model->sources()) {
        const qsizetype skipped = m_model->skippedEventCount(path);
        const QString name = QFileInfo(path).fileName();
        if (skipped == 1)
            said.append(QStringLiteral("1 event of %1 could not be read").arg(name));
        else if (skipped > 1)
            said.append(QStringLiteral("%1 events of %2 could not be read")
                                .arg(QString::number(skipped), name));
        for (const QString &problem : m_model->problems(path))
            m_details.append(named(path, problem));
    }
    m_problems->setText(said.join(QStringLiteral("; ")));
    m_problems->setToolTip(m_details.join(QLatin1Char('\n')));
    m_problems->setVisible(!said.isEmpty());
    // The button depends on the details alone. The reader can report a problem without skipping an
    // event; then the button shows beside a hidden label.
    m_detailsButton->setVisible(!m_details.isEmpty());
}

void ViewerWindow::showProblemDetails()
{
    // The summary can be empty while details exist, so the box has a sentence of its own for that
    // case.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("What could not be read"),
                    m_problems->text().isEmpty() ? QStringLiteral("Some days are shown in part.")
                                                 : m_problems->text(),
                    QMessageBox::Close, this);
    box.setObjectName(QStringLiteral("problemDetailsBox"));
    box.setDetailedText(m_details.join(QLatin1Char('\n')));
    box.exec();
}

// The legend is rich text, so file names are escaped: "a&b.ics" would otherwise be read as markup.
// Both arguments go into one arg call, which keeps a "%1" within a file name from being replaced.
void ViewerWindow::updateLegend()
{
    QStringList parts;
    for (const QString &path : m_model->sources()) {
        parts.append(QStringLiteral("<span style=\"color:%1\">■</span> %2")
                             .arg(m_model->sourceColor(path).name(),
                                  QFileInfo(path).fileName().toHtmlEscaped()));
    }
    m_legend->setText(parts.isEmpty() ? QStringLiteral("No calendar open")
                                      : parts.join(QStringLiteral("&nbsp;&nbsp;")));
}
