<?xml version="1.0" encoding="utf-8"?>

<!--
SPDX-FileCopyrightText: 2026 The Zentrav developers

SPDX-License-Identifier: MIT
-->

<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Zentrav::AllDayBand</name>
    <message>
        <source>+%1 more</source>
        <translation>+%1 weitere</translation>
    </message>
</context>
<context>
    <name>Zentrav::AppointmentPopup</name>
    <message>
        <source>More appointments</source>
        <translation>Weitere Termine</translation>
    </message>
</context>
<context>
    <name>Zentrav::Calendar</name>
    <message>
        <source>The full-day appointment&apos;s date %1 is not one a calendar can hold.</source>
        <translation>Das Datum %1 des ganztägigen Termins kann ein Kalender nicht aufnehmen.</translation>
    </message>
    <message>
        <source>scrollToTime needs a valid time of day.</source>
        <translation>scrollToTime braucht eine gültige Uhrzeit.</translation>
    </message>
    <message>
        <source>The working day needs a valid start.</source>
        <translation>Der Arbeitstag braucht einen gültigen Beginn.</translation>
    </message>
    <message>
        <source>The working day needs a valid end.</source>
        <translation>Der Arbeitstag braucht ein gültiges Ende.</translation>
    </message>
    <message>
        <source>All day</source>
        <translation>Ganztägig</translation>
    </message>
    <message>
        <source>+%1</source>
        <translation>+%1</translation>
    </message>
    <message numerus="yes">
        <source>%n appointments</source>
        <translation>
            <numerusform>%n Termin</numerusform>
            <numerusform>%n Termine</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more appointments</source>
        <translation>
            <numerusform>%n weiterer Termin</numerusform>
            <numerusform>%n weitere Termine</numerusform>
        </translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Doppelklick</translation>
    </message>
    <message>
        <source>Raises the click event of the appointment</source>
        <translation>Löst das Klick-Ereignis des Termins aus</translation>
    </message>
    <message>
        <source>Raises the double-click event of the appointment</source>
        <translation>Löst das Doppelklick-Ereignis des Termins aus</translation>
    </message>
    <message>
        <source>Selects the appointment</source>
        <translation>Wählt den Termin aus</translation>
    </message>
    <message>
        <source>Selects the time slot as a range</source>
        <translation>Wählt das Zeitfenster als Bereich aus</translation>
    </message>
    <message>
        <source>Moves the slot cursor here</source>
        <translation>Setzt die Zeitfenster-Marke hierher</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Change which occurrences?</source>
        <translation>Welche Termine der Serie ändern?</translation>
    </message>
    <message>
        <source>Remove which occurrences?</source>
        <translation>Welche Termine der Serie entfernen?</translation>
    </message>
    <message>
        <source>Only this occurrence</source>
        <translation>Nur diesen Termin</translation>
    </message>
    <message>
        <source>This and following occurrences</source>
        <translation>Diesen und alle folgenden Termine</translation>
    </message>
    <message>
        <source>All occurrences</source>
        <translation>Alle Termine der Serie</translation>
    </message>
    <message>
        <source>Opens the list of the hidden appointments</source>
        <translation>Öffnet die Liste der verborgenen Termine</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 weitere</translation>
    </message>
    <message numerus="yes">
        <source>%n more full-day appointments</source>
        <translation>
            <numerusform>%n weiterer ganztägiger Termin</numerusform>
            <numerusform>%n weitere ganztägige Termine</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more appointments from %1 to %2</source>
        <translation>
            <numerusform>%n weiterer Termin von %1 bis %2</numerusform>
            <numerusform>%n weitere Termine von %1 bis %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2 %3 (%4)</source>
        <translation>%1, %2 %3 (%4)</translation>
    </message>
    <message>
        <source>The clocks there go forward just before this time.</source>
        <translation>Die Uhren dort werden kurz vor dieser Zeit vorgestellt.</translation>
    </message>
    <message>
        <source>The clocks there go back just before this time: the time before comes twice.</source>
        <translation>Die Uhren dort werden kurz vor dieser Zeit zurückgestellt: die Zeit davor kommt zweimal.</translation>
    </message>
    <message>
        <source>%1 is skipped here on this day: the clocks go forward.</source>
        <translation>%1 entfällt hier an diesem Tag: die Uhren werden vorgestellt.</translation>
    </message>
    <message>
        <source>%1 comes twice here on this day: the time beside it is of the first.</source>
        <translation>%1 kommt hier an diesem Tag zweimal: die Zeit daneben gilt für das erste Mal.</translation>
    </message>
    <message>
        <source>Copy “%1”</source>
        <translation>„%1“ kopieren</translation>
    </message>
    <message>
        <source>Cut “%1”</source>
        <translation>„%1“ ausschneiden</translation>
    </message>
    <message>
        <source>Delete “%1”</source>
        <translation>„%1“ löschen</translation>
    </message>
    <message>
        <source>Drop</source>
        <translation>Ablegen</translation>
    </message>
    <message>
        <source>Drop “%1”</source>
        <translation>„%1“ ablegen</translation>
    </message>
    <message>
        <source>Move “%1”</source>
        <translation>„%1“ verschieben</translation>
    </message>
    <message>
        <source>Move “%1” away</source>
        <translation>„%1“ wegziehen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Paste “%1”</source>
        <translation>„%1“ einfügen</translation>
    </message>
    <message>
        <source>Resize “%1”</source>
        <translation>Dauer von „%1“ ändern</translation>
    </message>
    <message numerus="yes">
        <source>Copy %n appointments</source>
        <translation>
            <numerusform>%n Termin kopieren</numerusform>
            <numerusform>%n Termine kopieren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Cut %n appointments</source>
        <translation>
            <numerusform>%n Termin ausschneiden</numerusform>
            <numerusform>%n Termine ausschneiden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Delete %n appointments</source>
        <translation>
            <numerusform>%n Termin löschen</numerusform>
            <numerusform>%n Termine löschen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Drop %n appointments</source>
        <translation>
            <numerusform>%n Termin ablegen</numerusform>
            <numerusform>%n Termine ablegen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Move %n appointments</source>
        <translation>
            <numerusform>%n Termin verschieben</numerusform>
            <numerusform>%n Termine verschieben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Paste %n appointments</source>
        <translation>
            <numerusform>%n Termin einfügen</numerusform>
            <numerusform>%n Termine einfügen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Zentrav::DateTime</name>
    <message>
        <source>Invalid date and time value: %1</source>
        <translation>Ungültiger Datums- und Zeitwert: %1</translation>
    </message>
    <message>
        <source>%1: invalid date and time value %2</source>
        <translation>%1: ungültiger Datums- und Zeitwert %2</translation>
    </message>
</context>
</TS>
