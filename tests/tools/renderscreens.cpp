// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Renders the main window and the dialog, after "Insert Appointment", into PNG files under a
// chosen palette, the way a desktop with a dark or high-contrast theme would show them. With
// "crowded", the main window after 500 clicks of "Insert Appointment" instead
// (screenshot-crowded.png), and the list of a "+N" marker opened from the keyboard
// (screenshot-popup.png).
// Usage: render_screens <output folder> <light|dark|contrast> [crowded]
#include "form1.h"
#include "support/modalcloser.h"
#include <Zentrav/calendardialog.h>

#include <Zentrav/calendar.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <cstdio>

using namespace Zentrav;

namespace {

// Window and AlternateBase share one gray, and Base is darker, so text areas sit below the
// window's tone. Roles not set here are filled in by Qt when main passes the palette to
// QApplication::setPalette.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2d, 0x2d, 0x30);
    const QColor base(0x1e, 0x1e, 0x1e);
    const QColor text(0xe6, 0xe6, 0xe6);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x8e, 0xe0));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, QColor(0x5a, 0x5a, 0x5e));
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x54));
    p.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x44));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
    // setColor without a group writes Active, Inactive and Disabled alike, so these two grays must
    // come after the plain Text and ButtonText calls, which would otherwise overwrite them.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

QPalette contrastPalette()
{
    // The two arguments are the button and window colors, and Qt derives the other roles from
    // them. The calls below then replace derived values, Button included, which ends up black
    // under white text.
    QPalette p(Qt::white, Qt::black);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::Highlight, Qt::yellow);
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Mid, Qt::white);
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // argc is tested first, so argv[3] is read only when it exists. A fourth argument other than
    // "crowded" ends in the usage message and exit code 2.
    const bool crowded = argc == 4 && QByteArrayView(argv[3]) == "crowded";
    if (argc != 3 && !crowded) {
        std::fprintf(stderr, "usage: render_screens <folder> <light|dark|contrast> [crowded]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString theme = QString::fromLocal8Bit(argv[2]);
    QGuiApplication::setApplicationDisplayName(Form1::caption());
    // Fusion draws its controls from the palette, so the colors chosen below reach the buttons and
    // frames too.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Any theme word other than "dark" or "contrast" leaves the default palette in place.
    if (theme == QStringLiteral("dark"))
        QApplication::setPalette(darkPalette());
    else if (theme == QStringLiteral("contrast"))
        QApplication::setPalette(contrastPalette());

    Form1 form;
    // Must exist before the form is shown: a modal dialog runs its own event loop, and the
    // closer's timer is what ends it from inside. With no inspector set yet, it closes such
    // dialogs without a picture.
    ModalCloser closer; // the start-up dialog
    form.show();
    auto *insert = form.findChild<QPushButton *>(QStringLiteral("btnInsert"));
    if (crowded) {
        for (int i = 0; i < 500; ++i)
            insert->click();
        QApplication::processEvents();
        bool ok = form.grab().save(folder + QStringLiteral("/screenshot-crowded.png"));
        // Left from no selection selects the last appointment, hidden behind a marker on this
        // day; Return opens the marker's list with it current.
        auto *calendar = form.findChild<Calendar *>();
        calendar->setFocus();
        QTest::keyClick(calendar, Qt::Key_Left);
        QTest::keyClick(calendar, Qt::Key_Return);
        QApplication::processEvents();
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup) {
            std::fprintf(stderr, "render_screens: no popup opened\n");
            return 1;
        }
        // A popup is a window of its own and is not part of form.grab(), so it is painted in
        // afterwards. With the popup at global (300, 250) and the form at (100, 50), it lands at
        // (200, 200) in the picture.
        QPixmap shot = form.grab();
        {
            // The inner block ends the painter before the pixmap is saved.
            QPainter painter(&shot);
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - form.mapToGlobal(QPoint(0, 0)),
                               popup->grab());
        }
        // save() stands left of && so that this picture is written even when the first one failed.
        ok = shot.save(folder + QStringLiteral("/screenshot-popup.png")) && ok;
        popup->close();
        return ok ? 0 : 1;
    }
    insert->click();
    QApplication::processEvents();
    // The theme word goes into the file names as given: "dark" yields screenshot-main-dark.png and
    // screenshot-dialog-dark.png.
    const QString suffix = QStringLiteral("-") + theme;
    bool ok = form.grab().save(folder + QStringLiteral("/screenshot-main") + suffix
                               + QStringLiteral(".png"));

    auto *dialog = form.findChild<CalendarDialog *>(QStringLiteral("calDlg"));
    dialog->setShowDatePicker(True16);
    // Set before ShowDialog, since the picture is taken from the closer's timer while the dialog
    // is open. Once the inspector returns, the closer shuts the dialog. Another modal would be
    // closed without being saved.
    closer.setInspector([&](QWidget *modal) {
        if (modal == dialog)
            ok = dialog->grab().save(folder + QStringLiteral("/screenshot-dialog") + suffix
                                     + QStringLiteral(".png"))
                    && ok;
    });
    dialog->ShowDialog(QStringLiteral("Schedule for Quendrik"), QStringLiteral("Calendar"),
                       QStringLiteral("&Done"));
    return ok ? 0 : 1;
}
