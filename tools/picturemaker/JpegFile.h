#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an RGBA picture (top row first) as a baseline JPEG; the alpha is dropped.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, int quality);
