// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/calendar.h>

#include <QFile>
#include <QTest>
#include <QUiLoader>

#include <memory>

using Zentrav::Calendar;

// A form made in Designer sets the calendar's properties; the plugin builds it and the
// meta-object reads them back.
class tst_DesignerPlugin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pluginOffersTheCalendar();
    void formSetsTheProperties();
};

namespace {

void usePlugin(QUiLoader &loader)
{
    // Drop the default search paths first, so that a plugin installed elsewhere cannot answer in
    // place of the one in ZENTRAV_DESIGNER_PLUGIN_DIR.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(ZENTRAV_DESIGNER_PLUGIN_DIR));
}

} // namespace

void tst_DesignerPlugin::pluginOffersTheCalendar()
{
    QUiLoader loader;
    usePlugin(loader);
    QVERIFY(loader.availableWidgets().contains(QStringLiteral("Zentrav::Calendar")));
}

void tst_DesignerPlugin::formSetsTheProperties()
{
    QUiLoader loader;
    usePlugin(loader);
    QFile form(QStringLiteral(ZENTRAV_FORM));
    QVERIFY(form.open(QIODevice::ReadOnly));
    // No parent is given, so the form belongs to this pointer; load() gives null when it cannot
    // build the form.
    std::unique_ptr<QWidget> widget(loader.load(&form));
    QVERIFY2(widget, qPrintable(loader.errorString()));
    // Looked up as a plain QWidget, so that a missing object and one of the wrong class fail on
    // separate lines.
    auto *calendar = widget->findChild<QWidget *>(QStringLiteral("calendar"));
    QVERIFY(calendar);
    QVERIFY(qobject_cast<Calendar *>(calendar));
    QCOMPARE(calendar->property("hourHeight").toInt(), 75);
    QCOMPARE(calendar->property("militaryTime").toBool(), true);
    QCOMPARE(calendar->property("date").toDate(), QDate(2027, 1, 15));
    QCOMPARE(calendar->property("workDayStart").toTime(), QTime(7, 30));
    QCOMPARE(calendar->property("workDayEnd").toTime(), QTime(16, 15));
    QCOMPARE(calendar->property("dayCount").toInt(), 5);
    QCOMPARE(calendar->property("resourceGrouping").value<Calendar::ResourceGrouping>(),
             Calendar::ResourceGrouping::ResourcesAboveDays);
    // The day count of 5 also comes out as five columns, so it took effect beyond its own getter.
    QCOMPARE(qobject_cast<Calendar *>(calendar)->columnCount(), 5);
}

// Widgets need the QApplication that this macro sets up.
QTEST_MAIN(tst_DesignerPlugin)

#include "tst_designerplugin.moc"
