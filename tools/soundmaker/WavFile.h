#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's sound files: RIFF WAV, 16-bit PCM, one channel. Samples come in
// as floats in -1..1; anything beyond is held at full scale rather than
// wrapped round, and a sample that is not a number becomes silence.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);

// False (and no file left behind) when the file cannot be written or the
// sound is too long for a WAV file's 32-bit sizes.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

// Writes the bytes as the whole file; false (and no file left behind) when that fails.
bool WriteSoundFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
