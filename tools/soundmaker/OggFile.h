#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's music and ambience files: Ogg Vorbis, one or two channels, encoded at a fixed
// quality with a fixed stream serial, so that the same samples always give the same file.
// Samples come in interleaved as floats in -1..1; a sample that is not a number becomes silence.
// Empty when the encoder refuses the shape.
std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& interleaved, int channels, int sampleRate);

// False (and no file left behind) when the file cannot be written or the encoder refuses.
bool WriteOgg(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate);
