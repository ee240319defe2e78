# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Debian packages, made by `cpack -G DEB` in the build folder and split as Debian splits a library:
#   libzentravcalendar1      the shared library and its translations  (component runtime)
#   libzentravcalendar-dev   headers, CMake package, link, Designer plugin (component dev)
#   zentrav-testprogram      the program and its desktop files          (component program)
#   libzentravicalendar1     the iCalendar reader's shared library      (component icalendar)
# Build type Release or RelWithDebInfo: the packages are stripped.
include(GNUInstallDirs)

set(zentrav_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(zentrav_packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(zentrav_maintainer "The Zentrav developers <developers@zentrav.org>")
set(zentrav_library_package libzentravcalendar${PROJECT_VERSION_MAJOR})

# ldconfig reads /usr/lib and /usr/lib/<multiarch>; anywhere else the library is not found.
if(NOT CMAKE_INSTALL_LIBDIR STREQUAL "lib"
   AND NOT CMAKE_INSTALL_LIBDIR STREQUAL "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
    message(WARNING "CMAKE_INSTALL_LIBDIR is ${CMAKE_INSTALL_LIBDIR}: the Debian packages put the "
                    "library where ldconfig does not look")
endif()

# apt shows the changelog as the package's history: its newest entry must be this version.
file(STRINGS ${zentrav_packaging_dir}/changelog zentrav_changelog_top LIMIT_COUNT 1)
if(NOT zentrav_changelog_top MATCHES "^zentravcalendar \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog does not start with an entry for ${PROJECT_VERSION}")
endif()

# Debian wants the changelog and the manual page compressed, and -n keeps the result the same
# from one build to the next.
find_program(ZENTRAV_GZIP gzip REQUIRED)
set(zentrav_gzipped)
foreach(source IN ITEMS packaging/changelog data/zentrav-testprogram.1)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${zentrav_packaging_out}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${name}
        COMMAND ${ZENTRAV_GZIP} -9nf ${name}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        WORKING_DIRECTORY ${zentrav_packaging_out}
        COMMENT "Compressing ${source}"
        VERBATIM)
    list(APPEND zentrav_gzipped ${zentrav_packaging_out}/${name}.gz)
endforeach()
file(MAKE_DIRECTORY ${zentrav_packaging_out})
add_custom_target(zentrav_packaging_files ALL DEPENDS ${zentrav_gzipped})

set(zentrav_components runtime dev)
set(zentrav_packages ${zentrav_library_package} libzentravcalendar-dev)
# The iCalendar reader is a library of its own, packaged as Debian packages a library: named
# after its SONAME.
set(zentrav_ical_package libzentravicalendar${PROJECT_VERSION_MAJOR})
if(TARGET ZentravICalendar)
    list(APPEND zentrav_components icalendar)
    list(APPEND zentrav_packages ${zentrav_ical_package})
endif()
if(TARGET zentrav-testprogram)
    list(APPEND zentrav_components program)
    list(APPEND zentrav_packages zentrav-testprogram)
    install(FILES ${zentrav_packaging_out}/zentrav-testprogram.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
endif()

# Every package carries its own copyright and changelog. They are Debian's files, so a plain
# `cmake --install` leaves them out; the packages install component by component and get them.
foreach(component package IN ZIP_LISTS zentrav_components zentrav_packages)
    install(FILES ${zentrav_packaging_dir}/copyright ${zentrav_packaging_out}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
            COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# The examples' sources, the day viewer among them, go with the development files as their
# documentation, where Debian keeps a package's examples; scripts/check-packages.sh builds them
# from there.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/dayview ${PROJECT_SOURCE_DIR}/examples/dayviewer
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libzentravcalendar-dev/examples
        COMPONENT dev EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentravcalendar)
set(CPACK_PACKAGE_VENDOR "The Zentrav developers")
set(CPACK_PACKAGE_CONTACT "${zentrav_maintainer}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${zentrav_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${zentrav_maintainer}")
set(CPACK_DEBIAN_PACKAGE_SOURCE zentravcalendar)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The plugin and the program link the library, which no installed package provides yet:
# dpkg-shlibdeps finds it in the build, and the dependency on it is written out below.
get_target_property(zentrav_library_dir ZentravCalendar BINARY_DIR)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${zentrav_library_dir})

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${zentrav_library_package})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# The shlibs file tells other packages' dpkg-shlibdeps which package has the library. Written
# here rather than by cpack, which would look for a SONAME in the Designer plugin too.
set(zentrav_soname_base libZentravCalendar)
configure_file(${zentrav_packaging_dir}/shlibs.in ${zentrav_packaging_out}/shlibs @ONLY)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${zentrav_packaging_dir}/triggers ${zentrav_packaging_out}/shlibs)
set(CPACK_POST_BUILD_SCRIPTS ${zentrav_packaging_dir}/without-ldconfig-calls.cmake)
set(CPACK_ZENTRAV_LIBRARY_PACKAGES ${zentrav_library_package})
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "day-view calendar control for Qt Widgets
Zentrav::Calendar shows one day: timed appointments side by side where they
overlap, full-day appointments in a band above the hours, hour height, a 12- or
24-hour clock, a shaded working day and scrolling to a time. It reports clicks
and double clicks on appointments, can be used from the keyboard and makes
every appointment an accessible object. A ready-made dialog shows a calendar
with an optional date picker.

This package contains the shared library and its translations.")

if(TARGET ZentravICalendar)
    set(CPACK_DEBIAN_ICALENDAR_PACKAGE_NAME ${zentrav_ical_package})
    set(CPACK_DEBIAN_ICALENDAR_PACKAGE_SECTION libs)
    set(zentrav_soname_base libZentravICalendar)
    set(zentrav_library_package_saved ${zentrav_library_package})
    set(zentrav_library_package ${zentrav_ical_package})
    configure_file(${zentrav_packaging_dir}/shlibs.in ${zentrav_packaging_out}/icalendar/shlibs
                   @ONLY)
    set(zentrav_library_package ${zentrav_library_package_saved})
    set(CPACK_DEBIAN_ICALENDAR_PACKAGE_CONTROL_EXTRA
        ${zentrav_packaging_dir}/triggers ${zentrav_packaging_out}/icalendar/shlibs)
    list(APPEND CPACK_ZENTRAV_LIBRARY_PACKAGES ${zentrav_ical_package})
    get_target_property(zentrav_ical_dir ZentravICalendar BINARY_DIR)
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${zentrav_ical_dir})
    set(CPACK_DEBIAN_ICALENDAR_DESCRIPTION "iCalendar reader for the Zentrav day-view calendar control
Zentrav::ICalendarModel reads iCalendar (RFC 5545) files through libical into
an item model that the Zentrav calendar control shows: events with their
recurrence rules, dates and exceptions, worked out only for the days shown,
full-day events and times in any time zone, shown in local time.

This package contains the shared library.")
    set(zentrav_dev_ical_depends ", ${zentrav_ical_package} (= ${PROJECT_VERSION})")
endif()

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libzentravcalendar-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "${zentrav_library_package} (= ${PROJECT_VERSION})${zentrav_dev_ical_depends}, qt6-base-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "day-view calendar control for Qt Widgets - development files
Zentrav::Calendar shows one day: timed appointments side by side where they
overlap, full-day appointments in a band above the hours, hour height, a 12- or
24-hour clock, a shaded working day and scrolling to a time.

This package contains the headers, the CMake package (find_package with
ZentravCalendar 1 gives the target Zentrav::Calendar, with COMPONENTS ICalendar
also Zentrav::ICalendar), the links to the shared libraries and the Qt
Designer plugin that offers the control in Designer.")

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME zentrav-testprogram)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "${zentrav_library_package} (>= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "program to try out the Zentrav day-view calendar control
One window hosts the Zentrav day-view calendar control and drives it with
buttons, check boxes, a slider and two time pickers: sample and full-day
appointments, hour height, the 12- or 24-hour clock and the working day. A
companion dialog shows its own calendar with an optional date picker.")

include(CPack)
