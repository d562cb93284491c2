#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit RGBA picture, top row first. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
