# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

include(GNUInstallDirs)

# zentrav_relative_run_path(<target> <install destination> <component>): the installed target
# finds the component's libraries relative to itself ($ORIGIN), so that a prefix such as
# /opt/zentrav works without LD_LIBRARY_PATH. Under /usr, where the libraries are on the
# loader's own path, the run path is removed again: Debian forbids one there. Call it after the
# target's install(TARGETS).
function(zentrav_relative_run_path target destination component)
    file(RELATIVE_PATH to_libdir /prefix/${destination} /prefix/${CMAKE_INSTALL_LIBDIR})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libdir}")
    set(file "$<TARGET_FILE_NAME:${target}>")
    install(CODE "
        if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
            file(RPATH_REMOVE FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${file}\")
        endif()"
        COMPONENT ${component})
endfunction()
