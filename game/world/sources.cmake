# SPDX-License-Identifier: MIT
# The sources of this folder's library, read by its CMakeLists.txt and by the web build
# (web/CMakeLists.txt), so that both compile the same files.
set(DH_WORLD_SOURCES
    vec3.cpp world_object.cpp surface.cpp item.cpp prop.cpp records.cpp scene.cpp raumwuerfel.cpp)
