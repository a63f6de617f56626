# SPDX-License-Identifier: MIT
# The sources of this folder's library, read by its CMakeLists.txt and by the web build
# (web/CMakeLists.txt), so that both compile the same files.
set(DH_SHELL_SOURCES
    config.cpp comfort.cpp timing.cpp toggles.cpp modes.cpp frames.cpp game_flow.cpp input.cpp
    startup.cpp window.cpp glut_front.cpp demo/demo.cpp demo/demo_file.cpp demo/autopilot.cpp
    folders.cpp usage.cpp options.cpp)
