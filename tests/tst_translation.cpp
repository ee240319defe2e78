// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/calendar.h>
#include <Zentrav/translation.h>

#include <QAccessible>
#include <QTest>
#include <QUndoStack>

using namespace Zentrav;

// Links the shared library alone, as a program does.
class tst_Translation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsFollowTheInstalledTranslation();
    void missingTranslationChangesNothing();
};

namespace {

// Reads the text through the accessibility interface. With no interface or no child it returns an
// empty string, so the caller's comparison fails instead of crashing.
QString describeFirst(Calendar &calendar)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&calendar);
    return face && face->childCount() > 0 ? face->child(0)->text(QAccessible::Description)
                                          : QString();
}

// Needs an existing interface; both calls follow a describeFirst() check that would already have
// ended the test without one.
QString nameOf(Calendar &calendar)
{
    return QAccessible::queryAccessibleInterface(&calendar)->text(QAccessible::Name);
}

} // namespace

void tst_Translation::textsFollowTheInstalledTranslation()
{
    Calendar calendar;
    calendar.AddFullDayAppointment(QStringLiteral("Holiday"), QString());
    QCOMPARE(describeFirst(calendar), QStringLiteral("All day"));
    QCOMPARE(nameOf(calendar), QStringLiteral("Calendar"));

    // The calendar was built before this, so its texts have to change on a live object.
    QVERIFY(installTranslation(QLocale(QLocale::German, QLocale::Germany),
                               QStringLiteral(ZENTRAV_TRANSLATIONS_DIR)));
    QCOMPARE(describeFirst(calendar), QStringLiteral("Ganzt\u00e4gig"));
    QCOMPARE(nameOf(calendar), QStringLiteral("Kalender"));
    // Numerus forms come from the translation too.
    QCOMPARE(QCoreApplication::translate("Zentrav::Calendar", "%n more appointments", nullptr, 3),
             QStringLiteral("3 weitere Termine"));
    // So does what an Edit menu's Undo names.
    calendar.setDate(QDate(2026, 3, 9));
    const AppointmentId id = calendar.addAppointment(QDateTime(QDate(2026, 3, 9), QTime(9, 0)),
                                                     QDateTime(QDate(2026, 3, 9), QTime(10, 0)),
                                                     QStringLiteral("Review"));
    // removeSelected() works on the selection, so the new appointment is selected first.
    calendar.setSelectedAppointment(id);
    calendar.removeSelected();
    // Names the newest command on the stack, the removal, with the appointment's subject inside
    // the translated text.
    QCOMPARE(calendar.undoStack()->undoText(), QStringLiteral("„Review“ löschen"));
}

void tst_Translation::missingTranslationChangesNothing()
{
    Calendar calendar;
    calendar.AddFullDayAppointment(QStringLiteral("Holiday"), QString());
    // Compared with itself later rather than with "All day", as the German installed by the other
    // test may still apply in this process.
    const QString before = describeFirst(calendar);
    // Two ways to fail: a language without a translation, and a folder that does not exist.
    QVERIFY(!installTranslation(QLocale(QLocale::Swahili, QLocale::Kenya),
                                QStringLiteral(ZENTRAV_TRANSLATIONS_DIR)));
    QVERIFY(!installTranslation(QLocale(QLocale::German), QStringLiteral("/nonexistent")));
    QCOMPARE(describeFirst(calendar), before);
}

// Accessibility belongs to Qt GUI, so this test needs more than a QCoreApplication.
QTEST_MAIN(tst_Translation)

#include "tst_translation.moc"
