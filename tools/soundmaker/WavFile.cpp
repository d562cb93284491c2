/*
 * Builds a whole WAV file in memory and then puts it on disk in one write. EncodeWav appends the
 * header fields one by one, each number split into bytes with the lowest first, and after them the
 * samples. It returns an empty vector when it refuses its input, and WriteWav turns that into
 * false before a file is opened.
 */
#include "WavFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

namespace {

constexpr std::uint32_t kHeaderSize = 44;
constexpr std::uint16_t kBytesPerSample = 2;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t((value >> shift) & 0xFF));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

std::int16_t ToPcm(float sample) {
    // This test has to come first: a NaN fails both comparisons below and would reach lround,
    // whose result for it is unspecified.
    if (std::isnan(sample)) return 0;
    if (sample > 1.0f) sample = 1.0f;
    if (sample < -1.0f) sample = -1.0f;
    // 1.0 gives 32767 and -1.0 gives -32767, so the value fits 16 bits at both ends.
    return std::int16_t(std::lround(sample * 32767.0f));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const std::uint64_t dataSize = std::uint64_t(samples.size()) * kBytesPerSample;
    // The sum is taken in 64 bits, ahead of the narrowing casts below. No samples at all still
    // pass and give a header of 44 bytes, so an empty result only means refusal.
    if (sampleRate <= 0 || dataSize + kHeaderSize - 8 > std::numeric_limits<std::uint32_t>::max()) return {};

    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + dataSize);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field itself, 8 bytes: 100 samples give 36 +
    // 200 = 236.
    Put32(out, std::uint32_t(kHeaderSize - 8 + dataSize));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, std::uint32_t(sampleRate));
    Put32(out, std::uint32_t(sampleRate) * kBytesPerSample);
    Put16(out, kBytesPerSample);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, std::uint32_t(dataSize));
    for (float sample : samples) Put16(out, std::uint16_t(ToPcm(sample)));
    return out;
}

bool WriteSoundFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file) {
        // A cut-off file would look finished to the build.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
    return !bytes.empty() && WriteSoundFile(path, bytes);
}
