// SPDX-License-Identifier: MIT
// The viewer tools' camera, and saving what they drew: the back buffer read back and written as a
// PPM picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The frame of the given size as RGB rows, bottom row first, once drawing has finished.
std::vector<uint8_t> read_frame(int width, int height);

// read_frame written to path as a binary PPM; says so on stderr and returns false when the file
// cannot be written.
bool save_frame(const std::string& path, int width, int height);

// A perspective camera on a square viewport of `size` pixels, cleared, looking at (0, aim, 0)
// from (0, height, distance), lit from the front-right (light 0) and, faintly, from behind
// (light 2).
void camera(int size, float distance, float height, float aim);
