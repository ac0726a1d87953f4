// PNG files of RGB pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgb: width x height pixels, three bytes (red, green, blue) each, row by row. 1 when written.
int writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
