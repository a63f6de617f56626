# SPDX-License-Identifier: MIT
# The sources of this folder's libraries, read by its CMakeLists.txt and by the web build
# (web/CMakeLists.txt), so that both compile the same files.
set(DH_IMAGE_CODECS_SOURCES
    file_bytes.cpp tga.cpp bmp.cpp box_scale.cpp)
set(DH_IMAGE_SOURCES
    textures.cpp texture_bind.cpp)
