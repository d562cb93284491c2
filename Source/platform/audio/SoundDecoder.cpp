/*
 * Turns the bytes of a sound file held in memory into interleaved float samples, either all at
 * once or piece by piece. The first bytes choose the path: RIFF/WAVE data has its header checked
 * by ReadWavLayout and its samples converted by WavSample, while OggS data goes through
 * libvorbisfile, which reads from a MemoryFile through callbacks. Probing runs the same header
 * checks as decoding but converts no samples. An Ogg stream is decoded as it is read; a WAV opened
 * as a stream is decoded whole first and then served from memory.
 */
#include "platform/audio/SoundDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {
namespace audio {

namespace {

// Yields false so that a caller can give its reason and refuse in one return statement; a null why
// drops the text.
bool Fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

bool IsOgg(const std::string& bytes) { return bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0; }

bool IsWav(const std::string& bytes) {
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

// Both formats pass through here before any samples are read, so later code can count on one or
// two channels and a rate that fits an int.
bool ShapeAllowed(int rate, int channels, std::string* why) {
    if (channels < 1 || channels > 2) return Fail(why, "only mono and stereo sound is played");
    if (rate < kMinRate || rate > kMaxRate) return Fail(why, "sample rate out of range");
    return true;
}

// --- Ogg Vorbis, read from the bytes in memory ---

struct MemoryFile {
    std::string bytes;
    // Stays between 0 and bytes.size(); ReadMemory's subtraction would wrap around if it went past
    // the end.
    std::size_t at = 0;
};

// Follows fread: whole items only, and the count of items as the result. With 10 bytes left, size
// 4 and count 5, it copies 8 bytes and returns 2.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    MemoryFile& file = *static_cast<MemoryFile*>(source);
    // Keeps the division below from dividing by zero.
    if (size == 0) return 0;
    std::size_t left = file.bytes.size() - file.at;
    std::size_t items = std::min(count, left / size);
    std::memcpy(out, file.bytes.data() + file.at, items * size);
    file.at += items * size;
    return items;
}

// Follows fseek: 0 on success, -1 on refusal, and a refused seek leaves the position as it was.
// The position just past the last byte is valid, since vorbisfile seeks there to learn the file's
// length.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    MemoryFile& file = *static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file.at);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file.bytes.size());
    else if (whence != SEEK_SET) return -1;
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(file.bytes.size())) return -1;
    file.at = static_cast<std::size_t>(to);
    return 0;
}

// A long may have only 32 bits, which is enough because the entry points refuse files above
// kMaxSoundFileBytes, 64 MiB.
long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

// From Open on, vorbisfile holds the address of _file, so the object must stay where it is until
// it is destroyed.
class VorbisStream : public StreamDecoder {
public:
    explicit VorbisStream(std::string bytes) { _file.bytes = std::move(bytes); }
    ~VorbisStream() override {
        // A failed ov_open_callbacks has already cleaned up after itself, so only a successful
        // open is cleared here.
        if (_open) ov_clear(&_vorbis);
    }

    bool Open(std::string* why) {
        // There is no close callback because the bytes belong to _file. Giving seek and tell makes
        // the source seekable, which Frames and Rewind need.
        ov_callbacks callbacks = {&ReadMemory, &SeekMemory, nullptr, &TellMemory};
        if (ov_open_callbacks(&_file, &_vorbis, nullptr, 0, callbacks) != 0) return Fail(why, "not an Ogg Vorbis file");
        // Set before the checks below, so that a file refused for its shape is still cleared by
        // the destructor.
        _open = true;
        const vorbis_info* info = ov_info(&_vorbis, -1);
        if (!info) return Fail(why, "Ogg Vorbis file without its header");
        if (!ShapeAllowed(static_cast<int>(info->rate), info->channels, why)) return false;
        _rate = static_cast<int>(info->rate);
        _channels = info->channels;
        return true;
    }

    // ov_read_float may hand back fewer frames than asked for, so this loops until the request is
    // met. A short count therefore means that the stream has ended.
    std::size_t Read(float* out, std::size_t frames) override {
        std::size_t done = 0;
        int holes = 0;
        while (done < frames && !_ended) {
            float** pcm = nullptr;
            int link = 0;
            long want = static_cast<long>(std::min<std::size_t>(frames - done, 4096));
            long got = ov_read_float(&_vorbis, &pcm, static_cast<int>(want), &link);
            // OV_HOLE reports a gap in the data, after which decoding can go on. Up to 15 gaps are
            // skipped in one call; the sixteenth falls through to the test below and ends the
            // stream, which bounds the loop on a badly damaged file.
            if (got == OV_HOLE && ++holes < 16) continue;
            if (got <= 0) {
                _ended = true;
                break;
            }
            // A chained file that changes its shape midway is played up to the change.
            const vorbis_info* info = ov_info(&_vorbis, link);
            if (!info || info->channels != _channels || info->rate != _rate) {
                _ended = true;
                break;
            }
            // vorbisfile gives one array per channel, and out wants them interleaved. In stereo
            // with done at 10, frame i = 2 of channel 1 lands at (10 + 2) * 2 + 1 = 25.
            for (long i = 0; i < got; ++i)
                for (int c = 0; c < _channels; ++c) {
                    float s = pcm[c][i];
                    // Vorbis can overshoot the range slightly, hence the clamp. NaN would pass
                    // through a clamp unchanged, so it is turned into silence first.
                    out[(done + static_cast<std::size_t>(i)) * _channels + c] =
                        std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
                }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    // What the file's pages say; 0 where they do not tell.
    std::size_t Frames() {
        const ogg_int64_t total = ov_pcm_total(&_vorbis, -1);
        // An error comes back as a negative number, which the cast alone would turn into a huge
        // length.
        return total > 0 ? static_cast<std::size_t>(total) : 0;
    }

    bool Rewind() override {
        if (ov_pcm_seek(&_vorbis, 0) != 0) return false;
        // Cleared only after the seek worked; until then Read goes on returning 0.
        _ended = false;
        return true;
    }

private:
    MemoryFile _file;
    OggVorbis_File _vorbis{};
    bool _open = false;
    // Once set, Read yields nothing more until a Rewind succeeds.
    bool _ended = false;
};

// --- PCM WAV ---
// Read here rather than by SDL's loader, which sizes its buffers from what the header claims: a hostile
// header would have it allocate gigabytes. Only what the file holds is ever read.

std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    // Goes from the last byte to the first, so the first ends up lowest: 44 AC 00 00 gives 0xAC44,
    // which is 44100. The cast to uint8_t stops bytes from 0x80 up from being sign-extended. The
    // caller must make sure that all size bytes exist.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Whole-number samples are divided by half their range, so the lowest value becomes exactly -1.
// The format and bits must be a pair that ReadWavLayout accepts, as the default case takes any
// other width for 32 bits.
float WavSample(const std::string& bytes, std::size_t at, std::uint16_t format, int bits) {
    if (format == kFloat) {
        std::uint32_t v = Le(bytes, at, 4);
        float f;
        // Copies the bit pattern; a pointer cast would break the aliasing rules.
        std::memcpy(&f, &v, sizeof f);
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
        // gives 127/128.
        return (static_cast<int>(static_cast<std::uint8_t>(bytes[at])) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(Le(bytes, at, 2)) / 32768.0f;
    case 24:
        // Shifting by 8 moves the 24-bit sign bit to the top of the 32 bits, so the cast gets the
        // sign right. Bytes 00 00 80 become 0x80000000 and give -1.
        return static_cast<float>(static_cast<std::int32_t>(Le(bytes, at, 3) << 8) / 2147483648.0);
    default:
        return static_cast<float>(static_cast<std::int32_t>(Le(bytes, at, 4)) / 2147483648.0);
    }
}

struct WavLayout {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::size_t bytesPerSample = 0;
    // Offset of the first sample from the start of the file.
    std::size_t dataAt = 0;
    std::size_t frames = 0;
};

// The header's account of the samples, checked against what the file holds.
bool ReadWavLayout(const std::string& bytes, WavLayout& layout, std::string* why) {
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false, haveData = false;
    std::size_t dataAt = 0, dataSize = 0;
    // Chunks from after "RIFF", its size and "WAVE"; each padded to an even length.
    for (std::size_t at = 12; at + 8 <= bytes.size() && !(haveFormat && haveData);) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that body is within the file, so the subtraction cannot
        // wrap. Cutting the claimed size here keeps every later read and the step to the next
        // chunk within reach of the real data.
        const std::size_t size = std::min<std::size_t>(Le(bytes, at + 4, 4), bytes.size() - body);
        if (id == "fmt ") {
            // The fields read below end at byte 16 of the chunk.
            if (size < 16) return Fail(why, "WAV format chunk too short");
            format = static_cast<std::uint16_t>(Le(bytes, body, 2));
            channels = static_cast<std::uint16_t>(Le(bytes, body + 2, 2));
            rate = Le(bytes, body + 4, 4);
            blockAlign = static_cast<std::uint16_t>(Le(bytes, body + 12, 2));
            bits = static_cast<std::uint16_t>(Le(bytes, body + 14, 2));
            // The extensible format keeps the real format code in the first two bytes of its
            // subformat, at offset 24, hence the need for 26 bytes.
            if (format == kExtensible && size >= 26) format = static_cast<std::uint16_t>(Le(bytes, body + 24, 2));
            haveFormat = true;
        } else if (id == "data") {
            dataAt = body;
            dataSize = size;  // a data chunk that claims more than the file holds keeps what is there
            haveData = true;
        }
        // A 5-byte chunk with its body at 20 is followed by a pad byte, so the next one starts at
        // 26.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return Fail(why, "WAV file without its format or its data");
    const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floats = format == kFloat && bits == 32;
    if (!pcm && !floats) return Fail(why, "WAV sample format not played");
    // A rate above the int range could turn negative in the cast, so it is first cut to one more
    // than the maximum: 4294967295 becomes 384001 and is still refused.
    if (!ShapeAllowed(static_cast<int>(std::min<std::uint32_t>(rate, kMaxRate + 1)), channels, why)) return false;
    const std::size_t bytesPerSample = bits / 8;
    // Also rules out a zero blockAlign, since channels and bytesPerSample are both at least 1
    // here; the division below depends on that.
    if (blockAlign != channels * bytesPerSample) return Fail(why, "WAV block size does not match its samples");
    // An incomplete last frame is dropped: 10 bytes in blocks of 4 make 2 frames.
    const std::size_t frames = dataSize / blockAlign;
    if (frames > kMaxSampleFrames) return Fail(why, "sound too long");
    // Written only after every check has passed, so a refused file leaves layout untouched.
    layout = WavLayout{format, channels, rate, bytesPerSample, dataAt, frames};
    return true;
}

bool DecodeWav(const std::string& bytes, Pcm& out, std::string* why) {
    WavLayout layout;
    if (!ReadWavLayout(bytes, layout, why)) return false;
    out.rate = static_cast<int>(layout.rate);
    out.channels = layout.channels;
    // The frame count comes from bytes that are really there, so this size is bounded by the file
    // and each sample read below lies inside it.
    out.samples.resize(layout.frames * layout.channels);
    const int bits = static_cast<int>(layout.bytesPerSample * 8);
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = WavSample(bytes, layout.dataAt + i * layout.bytesPerSample, layout.format, bits);
    return true;
}

class PcmStream : public StreamDecoder {
public:
    explicit PcmStream(Pcm pcm) : _pcm(std::move(pcm)) {
        _rate = _pcm.rate;
        _channels = _pcm.channels;
    }
    std::size_t Read(float* out, std::size_t frames) override {
        // _at counts frames and never passes the end, so at the end this gives 0.
        std::size_t n = std::min(frames, _pcm.Frames() - _at);
        std::copy_n(_pcm.samples.data() + _at * _channels, n * _channels, out);
        _at += n;
        return n;
    }
    bool Rewind() override {
        _at = 0;
        return true;
    }

private:
    Pcm _pcm;
    std::size_t _at = 0;
};

}  // namespace

bool DecodeSound(const std::string& bytes, Pcm& out, std::string* why) {
    out = Pcm();
    if (bytes.size() > kMaxSoundFileBytes) return Fail(why, "sound file too big");
    bool decoded = false;
    if (IsWav(bytes)) {
        decoded = DecodeWav(bytes, out, why);
    } else if (IsOgg(bytes)) {
        VorbisStream stream(bytes);
        if (stream.Open(why)) {
            out.rate = stream.Rate();
            out.channels = stream.Channels();
            const std::size_t chunk = 4096;
            // Grows the buffer by one chunk, decodes into it and cuts it back to what arrived,
            // until a read brings nothing. The length the file claims is not used. The limit is
            // tested before each chunk, so at most one chunk beyond it is decoded.
            for (;;) {
                std::size_t have = out.Frames();
                if (have > kMaxSampleFrames) {
                    decoded = Fail(why, "sound too long");
                    break;
                }
                out.samples.resize((have + chunk) * out.channels);
                std::size_t got = stream.Read(out.samples.data() + have * out.channels, chunk);
                out.samples.resize((have + got) * out.channels);
                if (got == 0) {
                    decoded = true;
                    break;
                }
            }
        }
    } else {
        Fail(why, "neither Ogg Vorbis nor WAV");
    }
    // Drops samples decoded before a failure, so the caller never sees part of a sound.
    if (!decoded) out = Pcm();
    return decoded;
}

bool ProbeSound(const std::string& bytes, SoundShape& out, std::string* why) {
    out = SoundShape();
    if (bytes.size() > kMaxSoundFileBytes) return Fail(why, "sound file too big");
    if (IsWav(bytes)) {
        WavLayout layout;
        if (!ReadWavLayout(bytes, layout, why)) return false;
        out.rate = static_cast<int>(layout.rate);
        out.channels = layout.channels;
        out.frames = layout.frames;
        return true;
    }
    if (!IsOgg(bytes)) return Fail(why, "neither Ogg Vorbis nor WAV");
    VorbisStream stream(bytes);
    if (!stream.Open(why)) return false;
    out.rate = stream.Rate();
    out.channels = stream.Channels();
    // May be 0 for a playable Ogg file whose length cannot be told.
    out.frames = stream.Frames();
    return true;
}

std::unique_ptr<StreamDecoder> OpenStreamDecoder(std::string bytes, std::string* why) {
    if (bytes.size() > kMaxSoundFileBytes) {
        Fail(why, "sound file too big");
        return nullptr;
    }
    if (IsOgg(bytes)) {
        // Allocated before Open so that the address vorbisfile keeps stays valid when the pointer
        // is handed on.
        auto stream = std::make_unique<VorbisStream>(std::move(bytes));
        if (!stream->Open(why)) return nullptr;
        return stream;
    }
    Pcm pcm;
    // Bytes of neither format come this way too, and DecodeSound supplies the reason. The frame
    // limit applies here but not to Ogg streams, which are not held decoded.
    if (!DecodeSound(bytes, pcm, why)) return nullptr;
    return PcmStreamDecoder(std::move(pcm));
}

std::unique_ptr<StreamDecoder> PcmStreamDecoder(Pcm pcm) { return std::make_unique<PcmStream>(std::move(pcm)); }

}  // namespace audio
}  // namespace platform
