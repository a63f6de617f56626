# SPDX-License-Identifier: MIT
# What the packages hold besides the programs (dist/): the licence and changelog of each, the
# man pages, the desktop entries, icons and AppStream metainfo, bash completion; and the four
# Debian packages made by `make package` (CPack's DEB generator, into build/):
#   durnhold       the game and its data                  component game
#   wavecrate      wavecrate, wvctool, plug-ins, help     component builder
#   libzelvo3      the sound library                      component lib
#   libzelvo-dev   its header, zelvo.pc, CMake package    component dev
set(DH_DIST ${CMAKE_SOURCE_DIR}/dist)
set(DH_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
set(DH_MAINTAINER "The Durnhold and Wavecrate authors <authors@durnhold.org>")
find_program(DH_GZIP gzip REQUIRED)

set(dh_package_names game durnhold builder wavecrate lib libzelvo3 dev libzelvo-dev)
set(dh_gzipped "")

# dh_gzip(SOURCE OUTPUT): compressed as Debian does (best, no name or time stamp).
function(dh_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${DH_GZIP} -9nc ${source} > ${output}
        DEPENDS ${source} VERBATIM)
    set_property(GLOBAL APPEND PROPERTY DH_GZIPPED ${output})
endfunction()

# Every package: /usr/share/doc/<package>/copyright and changelog.gz, and the lintian overrides
# of dist/lintian/<package> where there are any.
list(LENGTH dh_package_names n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET dh_package_names ${i} component)
    list(GET dh_package_names ${j} package)
    set(PKG ${package})
    set(VERSION ${PROJECT_VERSION})
    set(MAINTAINER ${DH_MAINTAINER})
    configure_file(${DH_DIST}/changelog.in ${DH_DIST_OUT}/${package}/changelog @ONLY)
    dh_gzip(${DH_DIST_OUT}/${package}/changelog ${DH_DIST_OUT}/${package}/changelog.gz)
    install(FILES ${DH_DIST}/copyright ${DH_DIST_OUT}/${package}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
    if(EXISTS ${DH_DIST}/lintian/${package})
        install(FILES ${DH_DIST}/lintian/${package}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${component})
    endif()
endforeach()

# Man pages.
foreach(page durnhold.6 wavecrate.1 wvctool.1)
    string(REGEX REPLACE ".*\\." "" section ${page})
    dh_gzip(${DH_DIST}/man/${page} ${DH_DIST_OUT}/${page}.gz)
    if(page STREQUAL "durnhold.6")
        set(component game)
    else()
        set(component builder)
    endif()
    install(FILES ${DH_DIST_OUT}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
        COMPONENT ${component})
endforeach()

# Desktop entries name the installed program by its full path: the games folder is often not on
# the path a desktop starts programs with. The prefix is known only when installing (--prefix,
# the packages' /usr), so the entry is written then, from dist/, and installed from the build.
function(dh_desktop_entry entry component program_dir program)
    set(made ${DH_DIST_OUT}/${component}/${entry})
    if(IS_ABSOLUTE "${program_dir}")
        set(exec "${program_dir}/${program}")
    else()
        set(exec "\${CMAKE_INSTALL_PREFIX}/${program_dir}/${program}")
    endif()
    install(CODE "
        file(READ \"${DH_DIST}/${entry}\" text)
        string(REPLACE \"Exec=${program}\n\" \"Exec=${exec}\n\" text \"\${text}\")
        file(WRITE \"${made}\" \"\${text}\")" COMPONENT ${component})
    install(FILES ${made} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT ${component})
endfunction()
dh_desktop_entry(org.durnhold.Durnhold.desktop game ${DH_INSTALL_GAMESDIR} durnhold)
dh_desktop_entry(org.durnhold.Wavecrate.desktop builder ${CMAKE_INSTALL_BINDIR} wavecrate)

# AppStream metainfo and bash completion.
install(FILES ${DH_DIST}/org.durnhold.Durnhold.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${DH_DIST}/org.durnhold.Wavecrate.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT builder)
install(FILES ${DH_DIST}/completion/durnhold
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT game)
install(FILES ${DH_DIST}/completion/wavecrate ${DH_DIST}/completion/wvctool
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT builder)

get_property(gzipped GLOBAL PROPERTY DH_GZIPPED)
add_custom_target(dh_dist_files ALL DEPENDS ${gzipped})

# The packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME durnhold-wavecrate)
set(CPACK_PACKAGE_VENDOR "The Durnhold and Wavecrate authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DH_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DH_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game builder lib dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds libzelvo.so.3 in the library package's staging folder; the dependency on
# libzelvo3 itself comes from the components' own dependencies.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(packaged_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
    set(packaged_libdir "${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${CMAKE_BINARY_DIR}/_CPack_Packages/${CMAKE_SYSTEM_NAME}/DEB/durnhold-wavecrate-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}/lib${packaged_libdir}")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://durnhold.org/")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME durnhold)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAME_DEPENDS lib)
set(CPACK_COMPONENT_GAME_DESCRIPTION "first-person dungeon game on OpenGL
Durnhold is a first-person 3D dungeon game: walk the labyrinth, fight
teletubbies, cave orcs and the Fuerst der Finsternis with dice-rolled blows,
and rescue the princess. Lit by lightmaps, with sound effects and music.
.
The game records and replays demos, and measures its frame rate in
every render path with -timedemo.")

set(CPACK_DEBIAN_BUILDER_PACKAGE_NAME wavecrate)
set(CPACK_DEBIAN_BUILDER_PACKAGE_SECTION sound)
set(CPACK_COMPONENT_BUILDER_DEPENDS lib)
# wavecrate opens Xlib only to see whether its window can be shown, so dpkg-shlibdeps does not
# see it.
set(CPACK_DEBIAN_BUILDER_PACKAGE_DEPENDS "libx11-6")
set(CPACK_COMPONENT_BUILDER_DESCRIPTION "sample bank builder for game consoles
Wavecrate turns folders of sound files into WVC sample banks and C headers
for PlayStation 2 (VAG), GameCube (DSP ADPCM), Xbox (IMA ADPCM) or any
platform (PCM), from its window or its command line.
.
wvctool lists what a bank holds, checks that it and its C header are
whole, and decodes its samples back to WAV files. A CMake package lets
other projects build their banks with wavecrate_add_bank().")

set(CPACK_DEBIAN_LIB_PACKAGE_NAME libzelvo3)
# The library opens these when a song or the audio device first needs them, so dpkg-shlibdeps
# does not see them; the versions are the oldest whose interfaces it calls.
set(CPACK_DEBIAN_LIB_PACKAGE_DEPENDS
    "libfluidsynth3 (>= 2.0.5), libopenmpt0 (>= 0.3.0), libsdl2-2.0-0 (>= 2.0.12)")
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${DH_DIST}/deb/triggers)
set(CPACK_COMPONENT_LIB_DESCRIPTION "sound library for games - shared library
Zelvo decodes samples, mixes voices, plays MOD, IT and MIDI songs and sends
the mix to the audio device, a WAV file or nowhere, behind a small C
interface (ZVOICE_ and ZTUNE_ functions).
.
This package holds the shared library.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libzelvo-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS lib)
set(CPACK_COMPONENT_DEV_DESCRIPTION "sound library for games - development files
Zelvo decodes samples, mixes voices, plays MOD, IT and MIDI songs and sends
the mix to the audio device, a WAV file or nowhere, behind a small C
interface (ZVOICE_ and ZTUNE_ functions).
.
This package holds the header zelvo.h, the pkg-config file, the CMake
package zelvo::zelvo, an HTML reference of the interface and two example
programs.")

# Two builds of one commit give the same packages, wherever and whenever they run: the
# objects name no folder (the top CMakeLists.txt), and cpack dates every file and archive
# member at SOURCE_DATE_EPOCH, which cmake/cpack_reproducible.cmake.in takes from the commit
# (or the changelog) when the environment does not give it. scripts/reproducible-debs.sh checks.
file(STRINGS ${DH_DIST}/changelog.in trailer REGEX "^ -- ")
string(REGEX REPLACE "^.*  " "" changelog_date "${trailer}")
execute_process(COMMAND date -u -d "${changelog_date}" +%s OUTPUT_VARIABLE DH_CHANGELOG_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/cpack_reproducible.cmake.in
    ${CMAKE_BINARY_DIR}/cpack_reproducible.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack_reproducible.cmake)

# What the packages hold and nothing else: a build of only the packages (the reproducibility
# check's second build) builds no test, tool or benchmark.
add_custom_target(dh_packaged_files)
foreach(target durnhold wavecrate wvctool encvag dsptool wavecrate_window wavecrate_settings zelvo
               zelvo_reference dh_dist_files dh_sound_data dh_image_assets dh_icons wc_icons
               dh_run_config dh_tour_demo dh_baked_lightmaps)
    if(TARGET ${target})
        add_dependencies(dh_packaged_files ${target})
    endif()
endforeach()

include(CPack)
