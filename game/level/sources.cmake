# SPDX-License-Identifier: MIT
# The sources of this folder's library, read by its CMakeLists.txt and by the web build
# (web/CMakeLists.txt), so that both compile the same files.
set(DH_LEVEL_SOURCES
    level.cpp level_surfaces.cpp level_cells.cpp scene_build.cpp scene_lightmaps.cpp)
