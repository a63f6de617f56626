# SPDX-License-Identifier: MIT
# The sources of this folder's library, read by its CMakeLists.txt and by the web build
# (web/CMakeLists.txt), so that both compile the same files.
set(DH_LIGHTMAP_SOURCES
    lightmap.cpp lightmap_texels.cpp lightmap_cache.cpp shadow.cpp)
