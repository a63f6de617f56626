# SPDX-License-Identifier: MIT
# The sources of this folder's library, read by its CMakeLists.txt and by the web build
# (web/CMakeLists.txt), so that both compile the same files.
set(DH_PLAY_SOURCES
    movement.cpp collision.cpp dice.cpp stats.cpp weapons.cpp monsters.cpp animation_tables.cpp
    combat.cpp monster_behaviour.cpp message_queue.cpp tick.cpp)
