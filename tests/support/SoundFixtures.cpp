/*
 * Makes sound input for tests, as WAV bytes and sine waves held in memory, and splits captured
 * stereo output into left and right floats to be searched for onsets, endings and peaks. Positions
 * in a capture are frame indexes, so a time has to go through Seconds first.
 */
#include "SoundFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "TestSupport.h"

namespace testing_support {

namespace {

// Low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string WavBytes(const std::vector<float>& samples, int channels, int rate, int bits) {
    std::string data;
    for (float s : samples) {
        float c = std::clamp(s, -1.0f, 1.0f);
        // Eight-bit WAV samples are unsigned around 128, the wider ones signed: -1 gives 1, 0
        // gives 128 and 1 gives 255.
        if (bits == 8) data.push_back(static_cast<char>(std::lround(c * 127.0f) + 128));
        else if (bits == 16) Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
        else if (bits == 24) {
            const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(c * 8388607.0f)));
            // The low three bytes of the two's complement value keep its sign: -1 scales to
            // -8388607, written 01 00 80.
            for (int i = 0; i < 3; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        } else Put32(data, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(c * 2147483647.0))));
    }
    std::string out = "RIFF";
    // This size counts what follows it, 36 header bytes and the data: 100 mono 16-bit samples give
    // 236.
    Put32(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(out, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(out, static_cast<std::uint16_t>(bits));
    out += "data";
    Put32(out, static_cast<std::uint32_t>(data.size()));
    return out + data;
}

std::vector<float> Tone(float seconds, float hz, float amplitude, int rate) {
    std::vector<float> wave(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    return wave;
}

StereoCapture StereoCapture::FromFile(const std::string& path, int rate) { return FromBytes(ReadFile(path), rate); }

StereoCapture StereoCapture::FromBytes(const std::string& bytes, int rate) {
    StereoCapture capture;
    capture._rate = rate;
    // Bytes after the last whole frame are dropped: 10 bytes make 2 frames.
    const std::size_t frames = bytes.size() / 4;
    capture._left.resize(frames);
    capture._right.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        auto at = [&](std::size_t k) {
            auto lo = static_cast<std::uint8_t>(bytes[k]);
            auto hi = static_cast<std::uint8_t>(bytes[k + 1]);
            // The 16-bit cast brings back the sign: bytes 00 80 become -32768 and so -1, while the
            // highest value, 32767, stays just below 1.
            return static_cast<std::int16_t>(lo | (hi << 8)) / 32768.0f;
        };
        capture._left[i] = at(4 * i);
        capture._right[i] = at(4 * i + 2);
    }
    return capture;
}

std::size_t StereoCapture::Onset(float threshold, std::size_t from) const {
    for (std::size_t i = from; i < Frames(); ++i)
        if (std::fabs(_left[i]) > threshold || std::fabs(_right[i]) > threshold) return i;
    return npos;
}

std::size_t StereoCapture::LastAbove(float threshold) const {
    // Comparing before decrementing lets the unsigned index reach 0 without wrapping; an empty
    // capture falls through to npos.
    for (std::size_t i = Frames(); i-- > 0;)
        if (std::fabs(_left[i]) > threshold || std::fabs(_right[i]) > threshold) return i;
    return npos;
}

float StereoCapture::Peak(std::size_t from, std::size_t to, int side) const {
    float peak = 0.0f;
    // The end may lie past the capture; an empty range gives 0.
    to = std::min(to, Frames());
    for (std::size_t i = from; i < to; ++i) {
        if (side != 1) peak = std::max(peak, std::fabs(_left[i]));
        if (side != 0) peak = std::max(peak, std::fabs(_right[i]));
    }
    return peak;
}

}  // namespace testing_support
