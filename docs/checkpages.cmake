# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Fails unless the generated reference reads as Qt developers expect: a main page, and the
# calendar's properties (with their notify signals), signals and slots each in a section of
# their own. HTML is the folder of the generated pages.

# The member declarations of one section of a class page: from its heading to the next.
function(section page anchor out)
    file(READ ${HTML}/${page} text)
    string(FIND "${text}" "name=\"${anchor}\"" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "${page} has no section \"${anchor}\"")
    endif()
    string(SUBSTRING "${text}" ${start} -1 text)
    string(FIND "${text}" "class=\"heading\"" end)
    string(SUBSTRING "${text}" 0 ${end} text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "the reference does not list ${what}")
    endif()
endfunction()

set(calendar classZentrav_1_1Calendar.html)
section(${calendar} properties properties)
expect("${properties}" ">hourHeight<" "hourHeight as a property of Zentrav::Calendar")
expect("${properties}" ">dayCount<" "dayCount as a property of Zentrav::Calendar")
expect("${properties}" ">resourceGrouping<" "resourceGrouping as a property of Zentrav::Calendar")
section(${calendar} signals signals)
expect("${signals}" ">clicked<" "clicked as a signal of Zentrav::Calendar")
expect("${signals}" ">OnAppointmentClick<" "OnAppointmentClick as a signal of Zentrav::Calendar")
expect("${signals}" ">dateActivated<" "dateActivated as a signal of Zentrav::Calendar")
expect("${signals}" ">columnsChanged<" "columnsChanged as a signal of Zentrav::Calendar")
section(${calendar} pub-slots slots)
expect("${slots}" ">setHourHeight<" "setHourHeight as a slot of Zentrav::Calendar")
expect("${slots}" ">showWeek<" "showWeek as a slot of Zentrav::Calendar")
expect("${slots}" ">setResources<" "setResources as a slot of Zentrav::Calendar")
section(${calendar} pub-methods methods)
if(methods MATCHES ">clicked<")
    message(FATAL_ERROR "the reference lists the signal clicked as a plain function")
endif()
file(READ ${HTML}/${calendar} page)
expect("${page}" "notified by <a [^>]*>hourHeightChanged\\(\\)</a>"
       "the signal that notifies changes of hourHeight")
file(READ ${HTML}/index.html main)
expect("${main}" "Two faces of one control" "its main page")
expect("${main}" "A week, and resources" "the main page's week of columns")
message(STATUS "Doxygen: the pages list properties, signals and slots as such")
