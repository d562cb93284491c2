#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

// A PCM WAV file of the interleaved samples (-1..1) at 8, 16, 24 or 32 bits.
std::string WavBytes(const std::vector<float>& samples, int channels, int rate, int bits = 16);
// A mono sine of the length at the amplitude, with no fades.
std::vector<float> Tone(float seconds, float hz, float amplitude, int rate = 44100);

// What the disk audio driver wrote: 16-bit stereo frames, read back as -1..1.
class StereoCapture {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static StereoCapture FromFile(const std::string& path, int rate = 44100);
    // 16-bit little-endian stereo frames, as SDL's disk driver writes them.
    static StereoCapture FromBytes(const std::string& bytes, int rate = 44100);

    std::size_t Frames() const { return _left.size(); }
    int Rate() const { return _rate; }
    const std::vector<float>& Left() const { return _left; }
    const std::vector<float>& Right() const { return _right; }
    // The first frame at or after `from` where either side goes beyond the threshold; npos when none.
    std::size_t Onset(float threshold, std::size_t from = 0) const;
    // The last frame where either side goes beyond the threshold; npos when none.
    std::size_t LastAbove(float threshold) const;
    // The largest magnitude in [from, to) on the left, the right or (side < 0) either.
    float Peak(std::size_t from, std::size_t to, int side = -1) const;
    std::size_t Seconds(double seconds) const { return static_cast<std::size_t>(seconds * _rate); }

private:
    std::vector<float> _left, _right;
    int _rate = 44100;
};

}  // namespace testing_support
