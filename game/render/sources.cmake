# SPDX-License-Identifier: MIT
# The sources of this folder's library, read by its CMakeLists.txt and by the web build
# (web/CMakeLists.txt), so that both compile the same files.
set(DH_RENDER_SOURCES
    gl_entry_points.cpp draw_paths.cpp display_lists.cpp buffers.cpp draw_objects.cpp camera.cpp
    frustum.cpp cells.cpp transparency.cpp release.cpp render_state.cpp render_start_up.cpp
    frame.cpp)
