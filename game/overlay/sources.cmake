# SPDX-License-Identifier: MIT
# The sources of this folder's library, read by its CMakeLists.txt and by the web build
# (web/CMakeLists.txt), so that both compile the same files.
set(DH_OVERLAY_SOURCES
    font.cpp font_load.cpp hud.cpp menu.cpp overlay_start_up.cpp pictures.cpp screens.cpp)
