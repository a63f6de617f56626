# SPDX-License-Identifier: MIT
# Where `cmake --install` puts everything (any prefix, any DESTDIR). Every destination is
# relative to the prefix unless given absolute (-DCMAKE_INSTALL_LIBDIR=/usr/lib64), so the
# packages can set their own.
#
#   <prefix>/games/durnhold                     the game (DH_GAMES_IN_BIN: bin/)
#   <prefix>/share/games/durnhold/              its data and the lightmaps baked by the build
#   <prefix>/bin/wavecrate, wvctool
#   <prefix>/share/wavecrate/wavecrate.hlp
#   <prefix>/lib/<multiarch>/wavecrate/         the builder's encoder plug-ins
#   <prefix>/lib/<multiarch>/libzelvo.so.N      the sound library, its header, zelvo.pc and
#                                               the CMake package zelvo::zelvo
# The programs find their files relative to their own folder, so the installed tree also works
# when unpacked elsewhere (as long as no folder was given absolute: those stay where they are).
option(DH_GAMES_IN_BIN "Install durnhold in bin/ instead of games/" OFF)

# The library folder carries the multiarch triplet whatever the prefix, as Debian's does.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CMAKE_INSTALL_LIBDIR)
    set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH "Object code libraries")
endif()
include(GNUInstallDirs)

if(DH_GAMES_IN_BIN)
    set(DH_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR})
else()
    set(DH_INSTALL_GAMESDIR games)
endif()
set(DH_INSTALL_GAME_DATADIR ${CMAKE_INSTALL_DATADIR}/games/durnhold)
set(DH_INSTALL_HELPDIR ${CMAKE_INSTALL_DATADIR}/wavecrate)
set(DH_INSTALL_PLUGINDIR ${CMAKE_INSTALL_LIBDIR}/wavecrate)

# A destination as an absolute path: absolute ones as they are, the others under the prefix.
function(dh_full_path out dir)
    if(IS_ABSOLUTE "${dir}")
        set(full "${dir}")
    else()
        set(full "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    cmake_path(NORMAL_PATH full)
    set(${out} "${full}" PARENT_SCOPE)
endfunction()

# The same folders as the installed programs see them from their own. Two relative destinations
# are related whatever the prefix (`cmake --install --prefix` may still change it); an absolute
# one is reached from the prefix given when configuring.
function(dh_relative_path out from to)
    if(NOT IS_ABSOLUTE "${from}" AND NOT IS_ABSOLUTE "${to}")
        file(RELATIVE_PATH rel /prefix/${from} /prefix/${to})
    else()
        dh_full_path(from_full "${from}")
        dh_full_path(to_full "${to}")
        file(RELATIVE_PATH rel "${from_full}" "${to_full}")
    endif()
    set(${out} ${rel} PARENT_SCOPE)
endfunction()
dh_relative_path(DH_DATA_FROM_GAMES ${DH_INSTALL_GAMESDIR} ${DH_INSTALL_GAME_DATADIR})
dh_relative_path(DH_HELP_FROM_BIN ${CMAKE_INSTALL_BINDIR} ${DH_INSTALL_HELPDIR})
dh_relative_path(DH_PLUGINS_FROM_BIN ${CMAKE_INSTALL_BINDIR} ${DH_INSTALL_PLUGINDIR})
dh_relative_path(DH_LIBS_FROM_GAMES ${DH_INSTALL_GAMESDIR} ${CMAKE_INSTALL_LIBDIR})
dh_relative_path(DH_LIBS_FROM_BIN ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBDIR})
