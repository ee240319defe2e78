# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Run by cpack after it made the packages (CPACK_POST_BUILD_SCRIPTS). For a library under
# /usr/lib cpack writes a postinst and a postrm that only call ldconfig; each library package's
# ldconfig trigger does that already, and Debian asks for the trigger alone. This takes the two
# scripts out of that package again, and stops if they ever hold anything besides that call.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name ${deb} NAME)
    string(REGEX REPLACE "_.*" "" package ${name})
    if(NOT package IN_LIST CPACK_ZENTRAV_LIBRARY_PACKAGES)
        continue()
    endif()
    set(tree ${deb}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    foreach(script postinst postrm)
        if(NOT EXISTS ${tree}/DEBIAN/${script})
            continue()
        endif()
        file(READ ${tree}/DEBIAN/${script} text)
        string(REGEX REPLACE "^#!/bin/sh\n" "" rest "${text}")
        string(REGEX REPLACE "set -e\n|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n|\tldconfig\n|fi\n|\n"
                             "" rest "${rest}")
        if(NOT rest STREQUAL "")
            message(FATAL_ERROR "${name}: ${script} does more than call ldconfig:\n${text}")
        endif()
        file(REMOVE ${tree}/DEBIAN/${script})
    endforeach()
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${deb}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
