// The only place that talks to libogg, libtheoradec and libvorbis.
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>

#include "platform/video/ClipDecoder.h"
#include "platform/video/YCbCr.h"

namespace platform {
namespace video {

namespace {

constexpr size_t kReadChunk = 16384;
// Below one picture in a hundred seconds or above a thousand a second the clip's timing means nothing.
constexpr double kMinFps = 0.01;
constexpr double kMaxFps = 1000.0;
// How far back from the end the last page is looked for, at most: beyond it the duration stays unknown.
constexpr std::uint64_t kMaxTailScan = std::uint64_t(16) << 20;

// Pulls pages from the source in file order and sorts them into a picture stream and a sound
// stream. Open must succeed before anything is decoded, since it creates _decoder and fills _info.
// After that DecodeNext drives everything: it reads pages until a picture packet is complete, and
// sound pages met on the way are decoded at once.
class TheoraDecoder : public ClipDecoder {
public:
    // Everything the destructor clears without a test is initialised here, so a decoder whose Open
    // failed can still be destroyed.
    explicit TheoraDecoder(std::unique_ptr<ByteSource> source) : _source(std::move(source)) {
        ogg_sync_init(&_sync);
        th_info_init(&_theoraInfo);
        th_comment_init(&_theoraComment);
        vorbis_info_init(&_vorbisInfo);
        vorbis_comment_init(&_vorbisComment);
    }

    // The flags and pointers tell how far Open got. The Vorbis block goes before its dsp state,
    // and that before _vorbisInfo, which the dsp state points to.
    ~TheoraDecoder() override {
        if (_decoder) th_decode_free(_decoder);
        if (_setup) th_setup_free(_setup);
        if (_audioReady) {
            vorbis_block_clear(&_vorbisBlock);
            vorbis_dsp_clear(&_vorbisDsp);
        }
        if (_haveVideo) ogg_stream_clear(&_videoStream);
        if (_haveAudio) ogg_stream_clear(&_audioStream);
        vorbis_comment_clear(&_vorbisComment);
        vorbis_info_clear(&_vorbisInfo);
        th_comment_clear(&_theoraComment);
        th_info_clear(&_theoraInfo);
        ogg_sync_clear(&_sync);
    }

    TheoraDecoder(const TheoraDecoder&) = delete;
    TheoraDecoder& operator=(const TheoraDecoder&) = delete;

    bool Open(std::string& error);

    const ClipInfo& Info() const override { return _info; }
    bool DecodeNext(int& number) override;
    void ConvertPicture(std::vector<std::uint8_t>& out) override;
    void SetAudioSink(AudioSink sink) override { _sink = std::move(sink); }

private:
    bool ReadPage(ogg_page& page);
    void QueuePage(ogg_page& page);
    bool ReadHeaders(std::string& error);
    void DropAudio();
    void DecodeAudio();
    double FindDuration();

    std::unique_ptr<ByteSource> _source;
    // Where ReadPage reads next. FindDuration reads at offsets of its own and leaves this alone.
    std::uint64_t _offset = 0;
    bool _endOfFile = false;
    ogg_sync_state _sync;

    bool _haveVideo = false;
    ogg_stream_state _videoStream;
    th_info _theoraInfo;
    th_comment _theoraComment;
    th_setup_info* _setup = nullptr;
    th_dec_ctx* _decoder = nullptr;
    // The number for a picture whose packet gives no usable position.
    int _nextNumber = 0;
    bool _havePicture = false;

    bool _haveAudio = false;
    // _haveAudio means a sound stream was found, this that its decoder is running. In between,
    // QueuePage only stores sound pages, which keeps the header packets for ReadHeaders.
    bool _audioReady = false;
    ogg_stream_state _audioStream;
    vorbis_info _vorbisInfo;
    vorbis_comment _vorbisComment;
    vorbis_dsp_state _vorbisDsp;
    vorbis_block _vorbisBlock;
    // Reused for each block of samples, so a sink must copy what it wants to keep.
    std::vector<float> _interleaved;
    AudioSink _sink;

    ClipInfo _info;
};

// The page points into the memory of _sync and holds only until the next read, so it has to be
// queued before ReadPage is called again.
bool TheoraDecoder::ReadPage(ogg_page& page) {
    for (;;) {
        const int result = ogg_sync_pageout(&_sync, &page);
        if (result == 1) return true;
        if (result < 0) continue;  // skipped bytes that were no page; look again
        if (_endOfFile) return false;
        char* buffer = ogg_sync_buffer(&_sync, kReadChunk);
        if (!buffer) return false;
        const size_t n = _source->ReadAt(_offset, buffer, kReadChunk);
        // A read error also gives 0 and so ends the clip like the end of the file.
        if (n == 0) _endOfFile = true;
        ogg_sync_wrote(&_sync, static_cast<long>(n));
        _offset += n;
    }
}

void TheoraDecoder::QueuePage(ogg_page& page) {
    if (_haveVideo && ogg_page_serialno(&page) == _videoStream.serialno) {
        ogg_stream_pagein(&_videoStream, &page);
    } else if (_haveAudio && ogg_page_serialno(&page) == _audioStream.serialno) {
        ogg_stream_pagein(&_audioStream, &page);
        // Sound is decoded as its page arrives, while picture packets wait in their stream for
        // DecodeNext.
        if (_audioReady) DecodeAudio();
    }
    // Pages of any other stream are not ours to keep.
}

// Used only before _audioReady is set. With _haveAudio off, later pages of the stream are ignored
// and the destructor does not clear it twice.
void TheoraDecoder::DropAudio() {
    if (!_haveAudio) return;
    ogg_stream_clear(&_audioStream);
    _haveAudio = false;
}

// Works in two passes: the opening pages show which streams exist, then three header packets are
// collected for each stream kept. The first Theora and the first Vorbis stream win; others are
// ignored. Packets behind the headers stay queued for decoding.
bool TheoraDecoder::ReadHeaders(std::string& error) {
    ogg_page page;
    int theoraHeaders = 0, vorbisHeaders = 0;
    // The first page of every stream comes before any other page.
    for (;;) {
        if (!ReadPage(page)) {
            error = "no Theora stream";
            return false;
        }
        if (!ogg_page_bos(&page)) {
            // This page already belongs to the streams' contents, often the next headers, so it is
            // kept rather than lost.
            QueuePage(page);
            break;
        }
        ogg_stream_state test;
        // A trial stream, as the kind of stream is known only once its first packet has been
        // offered to both libraries.
        ogg_stream_init(&test, ogg_page_serialno(&page));
        ogg_stream_pagein(&test, &page);
        ogg_packet packet;
        if (ogg_stream_packetout(&test, &packet) != 1) {
            ogg_stream_clear(&test);
            continue;
        }
        if (!_haveVideo && th_decode_headerin(&_theoraInfo, &_theoraComment, &_setup, &packet) > 0) {
            // The copy takes over the buffers test points to, so test must not be cleared in this
            // branch.
            std::memcpy(&_videoStream, &test, sizeof test);
            _haveVideo = true;
            theoraHeaders = 1;
        } else if (!_haveAudio && vorbis_synthesis_headerin(&_vorbisInfo, &_vorbisComment, &packet) == 0) {
            std::memcpy(&_audioStream, &test, sizeof test);
            _haveAudio = true;
            vorbisHeaders = 1;
        } else {
            ogg_stream_clear(&test);
        }
    }
    if (!_haveVideo) {
        error = "no Theora stream";
        return false;
    }
    // The other header packets follow on later pages of their streams.
    while (theoraHeaders < 3 || (_haveAudio && vorbisHeaders < 3)) {
        ogg_packet packet;
        while (theoraHeaders < 3) {
            const int result = ogg_stream_packetout(&_videoStream, &packet);
            // No whole packet yet: another page is needed.
            if (result == 0) break;
            // A result of 0 from th_decode_headerin means picture data, which is too early while
            // headers are still due.
            if (result < 0 || th_decode_headerin(&_theoraInfo, &_theoraComment, &_setup, &packet) <= 0) {
                error = "broken Theora headers";
                return false;
            }
            ++theoraHeaders;
        }
        while (_haveAudio && vorbisHeaders < 3) {
            const int result = ogg_stream_packetout(&_audioStream, &packet);
            if (result == 0) break;
            if (result < 0 || vorbis_synthesis_headerin(&_vorbisInfo, &_vorbisComment, &packet) != 0) {
                // The pictures can still be shown without their sound.
                DropAudio();
                break;
            }
            ++vorbisHeaders;
        }
        // Tested before reading on, so a file that ends right after its headers is still accepted.
        if (theoraHeaders == 3 && (!_haveAudio || vorbisHeaders == 3)) break;
        if (!ReadPage(page)) {
            error = "the file ends inside its headers";
            return false;
        }
        QueuePage(page);
    }
    return true;
}

// Checks the headers before creating the decoders, then fills _info. On failure the object is only
// fit to be destroyed.
bool TheoraDecoder::Open(std::string& error) {
    if (!ReadHeaders(error)) return false;
    const th_info& ti = _theoraInfo;
    // The limit also keeps the later casts to int in range and a converted picture at no more than
    // 4096 x 4096 x 4 bytes, 64 MiB.
    if (ti.pic_width < 1 || ti.pic_height < 1 || ti.pic_width > kMaxClipSide || ti.pic_height > kMaxClipSide) {
        error = "a picture of " + std::to_string(ti.pic_width) + " x " + std::to_string(ti.pic_height);
        return false;
    }
    // ConvertPicture knows the chroma sizes of these three formats only.
    if (ti.pixel_fmt != TH_PF_420 && ti.pixel_fmt != TH_PF_422 && ti.pixel_fmt != TH_PF_444) {
        error = "an unknown pixel format";
        return false;
    }
    // 30000/1001 gives about 29.97. A zero denominator becomes 0.0 and fails the range test, so
    // later divisions by fps are sound.
    const double fps = ti.fps_denominator ? double(ti.fps_numerator) / ti.fps_denominator : 0.0;
    if (!(fps >= kMinFps && fps <= kMaxFps)) {
        error = "a frame rate of " + std::to_string(ti.fps_numerator) + "/" + std::to_string(ti.fps_denominator);
        return false;
    }
    _decoder = th_decode_alloc(&_theoraInfo, _setup);
    if (!_decoder) {
        error = "a decoder that can't be made";
        return false;
    }
    // The decoder no longer needs the setup data once it is made; the null keeps the destructor
    // from freeing it again.
    th_setup_free(_setup);
    _setup = nullptr;

    if (_haveAudio) {
        if (vorbis_synthesis_init(&_vorbisDsp, &_vorbisInfo) == 0) {
            vorbis_block_init(&_vorbisDsp, &_vorbisBlock);
            _audioReady = true;
        } else {
            // As with broken sound headers, the clip goes on without sound.
            DropAudio();
        }
    }

    _info.width = static_cast<int>(ti.pic_width);
    _info.height = static_cast<int>(ti.pic_height);
    _info.fps = fps;
    _info.hasAudio = _audioReady;
    _info.audioChannels = _audioReady ? _vorbisInfo.channels : 0;
    _info.audioRate = _audioReady ? static_cast<int>(_vorbisInfo.rate) : 0;
    // Comes last because it needs _decoder and _info.fps.
    _info.duration = FindDuration();
    return true;
}

// The last page of the picture stream names the last picture; it is looked for from the end backwards.
double TheoraDecoder::FindDuration() {
    const std::uint64_t size = _source->Size();
    std::uint64_t span = 65536;
    std::vector<char> tail;
    for (;;) {
        // The span grows fourfold per try, from 65536 up to 16777216 bytes at most, and is cut to
        // the file's size. A file of 100000 bytes is tried with 65536 and then whole.
        span = std::min(span, size);
        const std::uint64_t start = size - span;
        tail.resize(static_cast<size_t>(span));
        if (_source->ReadAt(start, tail.data(), tail.size()) != tail.size()) return 0.0;
        // A separate sync state, so that the search does not disturb the pages ReadPage is working
        // through.
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(tail.size()));
        ogg_int64_t lastGranule = -1;
        if (buffer) {
            std::memcpy(buffer, tail.data(), tail.size());
            ogg_sync_wrote(&sync, static_cast<long>(tail.size()));
            ogg_page page;
            int result;
            while ((result = ogg_sync_pageout(&sync, &page)) != 0) {
                // The span usually starts in the middle of a page, and those bytes are skipped.
                if (result < 0) continue;
                // A position of -1 marks a page on which no packet ends. Pages come in file order,
                // so the last match stands.
                if (ogg_page_serialno(&page) == _videoStream.serialno && ogg_page_granulepos(&page) >= 0) {
                    lastGranule = ogg_page_granulepos(&page);
                }
            }
        }
        ogg_sync_clear(&sync);
        if (lastGranule >= 0) {
            const ogg_int64_t frame = th_granule_frame(_decoder, lastGranule);
            // Pictures count from 0, so a last picture 299 at 30 fps means 300 pictures and 10
            // seconds.
            return frame >= 0 ? double(frame + 1) / _info.fps : 0.0;
        }
        if (span == size || span >= kMaxTailScan) return 0.0;
        span *= 4;
    }
}

void TheoraDecoder::DecodeAudio() {
    ogg_packet packet;
    while (ogg_stream_packetout(&_audioStream, &packet) != 0) {
        // Without a listener the packets are only let go, so that they do not pile up.
        if (!_sink) continue;
        // A packet that is no sound is passed over.
        if (vorbis_synthesis(&_vorbisBlock, &packet) != 0) continue;
        vorbis_synthesis_blockin(&_vorbisDsp, &_vorbisBlock);
        float** pcm = nullptr;
        int frames;
        const int channels = _vorbisInfo.channels;
        while ((frames = vorbis_synthesis_pcmout(&_vorbisDsp, &pcm)) > 0) {
            _interleaved.resize(static_cast<size_t>(frames) * channels);
            for (int i = 0; i < frames; ++i) {
                // Samples of one moment lie side by side: in stereo, frame 2 of channel 1 lands at
                // index 5.
                for (int c = 0; c < channels; ++c) _interleaved[static_cast<size_t>(i) * channels + c] = pcm[c][i];
            }
            _sink(_interleaved.data(), frames, channels, static_cast<int>(_vorbisInfo.rate));
            // Tells the library these samples are used up; without it the loop would get the same
            // ones again.
            vorbis_synthesis_read(&_vorbisDsp, frames);
        }
    }
}

// Takes packets already queued first and reads another page only when none is complete. At the end
// of the file it returns false, and does so again on further calls.
bool TheoraDecoder::DecodeNext(int& number) {
    for (;;) {
        ogg_packet packet;
        const int result = ogg_stream_packetout(&_videoStream, &packet);
        if (result > 0) {
            ogg_int64_t granule = -1;
            const int decoded = th_decode_packetin(_decoder, &packet, &granule);
            // TH_DUPFRAME repeats the picture before it but still counts as one, so numbers and
            // times stay in step.
            if (decoded != 0 && decoded != TH_DUPFRAME) continue;  // a packet that is no picture
            const ogg_int64_t frame = granule >= 0 ? th_granule_frame(_decoder, granule) : -1;
            // The stream's own position wins over counting, so after a gap the pictures keep their
            // right times. Without a usable position, the count goes on from the last number.
            number = (frame >= 0 && frame <= 0x7FFFFFFF) ? static_cast<int>(frame) : _nextNumber;
            // Stops at the largest 32-bit int instead of overflowing.
            _nextNumber = number < 0x7FFFFFFF ? number + 1 : number;
            _havePicture = true;
            return true;
        }
        if (result < 0) continue;  // a gap in the stream; the packets after it still decode
        ogg_page page;
        if (!ReadPage(page)) return false;
        QueuePage(page);
    }
}

void TheoraDecoder::ConvertPicture(std::vector<std::uint8_t>& out) {
    // The size is the same for every picture of a clip, so a buffer that is passed in again is not
    // reallocated.
    out.resize(static_cast<size_t>(_info.width) * _info.height * 4);
    th_ycbcr_buffer planes;
    if (!_havePicture || th_decode_ycbcr_out(_decoder, planes) != 0) {
        // With no picture to give, all four bytes of each pixel are 0, the last one included.
        std::fill(out.begin(), out.end(), 0);
        return;
    }
    auto plane = [](const th_img_plane& p) { return PixelPlane{p.data, p.width, p.height, p.stride}; };
    // Chroma is full size in 4:4:4, half as wide in 4:2:2, and half as wide and half as high in
    // 4:2:0.
    const int shiftX = _theoraInfo.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int shiftY = _theoraInfo.pixel_fmt == TH_PF_420 ? 1 : 0;
    // The coded frame can be larger than the shown picture, so pic_x and pic_y say where the shown
    // part starts.
    if (!ConvertYCbCrToBgra(plane(planes[0]), plane(planes[1]), plane(planes[2]), shiftX, shiftY,
                            static_cast<int>(_theoraInfo.pic_x), static_cast<int>(_theoraInfo.pic_y), _info.width,
                            _info.height, out.data())) {
        std::fill(out.begin(), out.end(), 0);
    }
}

}  // namespace

// Takes the source over in any case; when Open fails, it is freed along with the half-opened
// decoder. error is written only on failure.
std::unique_ptr<ClipDecoder> OpenTheoraDecoder(std::unique_ptr<ByteSource> source, std::string& error) {
    if (!source) {
        error = "no file";
        return nullptr;
    }
    auto decoder = std::make_unique<TheoraDecoder>(std::move(source));
    if (!decoder->Open(error)) return nullptr;
    return decoder;
}

}  // namespace video
}  // namespace platform
