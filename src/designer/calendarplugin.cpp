// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendarplugin.h"

#include <Zentrav/calendar.h>

#include <QIcon>

// Describes the calendar widget to Qt Designer through constant answers: the texts of its widget
// box entry, the header for generated code, a factory for live instances and the XML for a newly
// dropped one. The class name and the header path each stand in more than one method, so a change
// to either must be made in all of them. The only state is a flag, set by initialize() and read by
// isInitialized().
CalendarPlugin::CalendarPlugin(QObject *parent)
    : QObject(parent)
{ }

QString CalendarPlugin::name() const
{
    return QStringLiteral("Zentrav::Calendar");
}

QString CalendarPlugin::group() const
{
    return QStringLiteral("Zentrav");
}

QString CalendarPlugin::toolTip() const
{
    return QStringLiteral("A day view of appointments, of one day or several");
}

QString CalendarPlugin::whatsThis() const
{
    return QStringLiteral("Shows the appointments of a day over its hours, overlapping ones "
                          "side by side, with the working day shaded and full-day appointments "
                          "in a band above; dayCount shows several days side by side, and "
                          "resources (set in code) split them into columns of their own.");
}

QString CalendarPlugin::includeFile() const
{
    return QStringLiteral("Zentrav/calendar.h");
}

QIcon CalendarPlugin::icon() const
{
    // A null icon when the desktop's icon theme has no such name, as no fallback is given.
    return QIcon::fromTheme(QStringLiteral("x-office-calendar"));
}

bool CalendarPlugin::isContainer() const
{
    return false;
}

QWidget *CalendarPlugin::createWidget(QWidget *parent)
{
    // Owned by the parent passed in, through Qt's object tree.
    return new Zentrav::Calendar(parent);
}

// The header as a global include, so that generated code reads #include <Zentrav/calendar.h>.
QString CalendarPlugin::domXml() const
{
    return QStringLiteral(R"(<ui language="c++">
  <widget class="Zentrav::Calendar" name="calendar">
    <property name="geometry"><rect><x>0</x><y>0</y><width>360</width><height>400</height></rect></property>
  </widget>
  <customwidgets>
    <customwidget>
      <class>Zentrav::Calendar</class>
      <extends>QAbstractScrollArea</extends>
      <header location="global">Zentrav/calendar.h</header>
    </customwidget>
  </customwidgets>
</ui>
)");
}

bool CalendarPlugin::isInitialized() const
{
    return m_initialized;
}

void CalendarPlugin::initialize(QDesignerFormEditorInterface *)
{
    // Nothing is registered with the form editor, so a repeated call changes nothing.
    m_initialized = true;
}
