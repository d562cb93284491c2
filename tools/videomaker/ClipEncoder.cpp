#include "ClipEncoder.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace {

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

void WritePages(ogg_stream_state& stream, std::vector<std::uint8_t>& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) Append(out, page);
}

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Video-range BT.601 planes of one picture; the padding around the picture is black.
struct Planes {
    int width, height;  // the padded frame
    std::vector<std::uint8_t> y, cb, cr;

    Planes(int w, int h) : width(w), height(h), y(size_t(w) * h, 16), cb(size_t(w / 2) * (h / 2), 128),
                           cr(size_t(w / 2) * (h / 2), 128) {}

    void From(const std::vector<std::uint8_t>& rgb, int picWidth, int picHeight) {
        for (int row = 0; row < picHeight; ++row) {
            for (int col = 0; col < picWidth; ++col) {
                const std::uint8_t* p = &rgb[(size_t(row) * picWidth + col) * 3];
                y[size_t(row) * width + col] = Byte(16 + (65.481 * p[0] + 128.553 * p[1] + 24.966 * p[2]) / 255);
            }
        }
        for (int row = 0; row < picHeight / 2 * 2; row += 2) {
            for (int col = 0; col < picWidth / 2 * 2; col += 2) {
                double r = 0, g = 0, b = 0;
                for (int k = 0; k < 4; ++k) {
                    const std::uint8_t* p = &rgb[(size_t(row + k / 2) * picWidth + col + k % 2) * 3];
                    r += p[0] / 4.0;
                    g += p[1] / 4.0;
                    b += p[2] / 4.0;
                }
                const size_t i = size_t(row / 2) * (width / 2) + col / 2;
                cb[i] = Byte(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255);
                cr[i] = Byte(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255);
            }
        }
    }

    void Describe(th_ycbcr_buffer buffer) {
        buffer[0] = {width, height, width, y.data()};
        buffer[1] = {width / 2, height / 2, width / 2, cb.data()};
        buffer[2] = {width / 2, height / 2, width / 2, cr.data()};
    }
};

struct Sound {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool ready = false;

    ~Sound() {
        if (!ready) return;
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    bool Open(const ClipSpec& spec, std::vector<std::uint8_t>& out, std::string& error) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, spec.soundChannels, spec.soundRate, 0.3f) != 0) {
            vorbis_info_clear(&info);
            error = "the sound encoder refuses the settings";
            return false;
        }
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 2);
        ready = true;
        ogg_packet first, second, third;
        vorbis_analysis_headerout(&dsp, &comment, &first, &second, &third);
        ogg_stream_packetin(&stream, &first);
        WritePages(stream, out, true);
        ogg_stream_packetin(&stream, &second);
        ogg_stream_packetin(&stream, &third);
        return true;
    }

    void Feed(const SoundPainter& paint, long first, int frames, int channels, std::vector<std::uint8_t>& out) {
        if (frames > 0) {
            std::vector<float> samples(size_t(frames) * channels, 0.0f);
            if (paint) paint(first, frames, samples);
            float** buffer = vorbis_analysis_buffer(&dsp, frames);
            for (int i = 0; i < frames; ++i) {
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[size_t(i) * channels + c];
            }
        }
        vorbis_analysis_wrote(&dsp, frames);
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) ogg_stream_packetin(&stream, &packet);
        }
        WritePages(stream, out, false);
    }
};

}  // namespace

bool EncodeClip(const ClipSpec& spec, const PicturePainter& paint, const SoundPainter& sound,
                std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    if (spec.width < 2 || spec.height < 2 || spec.frames < 1 || spec.fpsNumerator < 1 || spec.fpsDenominator < 1) {
        error = "no clip has these settings";
        return false;
    }
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>((spec.width + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((spec.height + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(spec.width);
    info.pic_height = static_cast<ogg_uint32_t>(spec.height);
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = static_cast<ogg_uint32_t>(spec.fpsNumerator);
    info.fps_denominator = static_cast<ogg_uint32_t>(spec.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_ITU_REC_470BG;
    info.pixel_fmt = TH_PF_420;
    info.target_bitrate = 0;
    info.quality = std::clamp(spec.quality, 0, 63);
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    const int frameWidth = static_cast<int>(info.frame_width), frameHeight = static_cast<int>(info.frame_height);
    th_info_clear(&info);
    if (!encoder) {
        error = "the picture encoder refuses the settings";
        return false;
    }
    ogg_uint32_t keyframes = static_cast<ogg_uint32_t>(std::max(1, spec.keyframeEvery));
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyframes, sizeof keyframes);

    ogg_stream_state video;
    ogg_stream_init(&video, 1);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // Every stream's first page comes before any other page, each alone.
    bool ok = th_encode_flushheader(encoder, &comment, &packet) > 0;
    if (ok) {
        ogg_stream_packetin(&video, &packet);
        WritePages(video, out, true);
    }
    Sound audio;
    if (ok && spec.withSound) ok = audio.Open(spec, out, error);
    while (ok && th_encode_flushheader(encoder, &comment, &packet) > 0) ogg_stream_packetin(&video, &packet);
    if (ok) {
        WritePages(video, out, true);
        if (audio.ready) WritePages(audio.stream, out, true);
    } else if (error.empty()) {
        error = "the picture encoder made no headers";
    }

    Planes planes(frameWidth, frameHeight);
    std::vector<std::uint8_t> rgb;
    long soundDone = 0;
    for (int n = 0; ok && n < spec.frames; ++n) {
        rgb.assign(size_t(spec.width) * spec.height * 3, 0);
        paint(n, rgb);
        planes.From(rgb, spec.width, spec.height);
        th_ycbcr_buffer buffer;
        planes.Describe(buffer);
        if (th_encode_ycbcr_in(encoder, buffer) != 0) {
            error = "the picture encoder refused picture " + std::to_string(n);
            ok = false;
            break;
        }
        const bool last = n + 1 == spec.frames;
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) ogg_stream_packetin(&video, &packet);
        WritePages(video, out, last);
        if (audio.ready) {
            const long soundEnd = static_cast<long>(double(n + 1) * spec.soundRate * spec.fpsDenominator /
                                                    spec.fpsNumerator);
            audio.Feed(sound, soundDone, static_cast<int>(soundEnd - soundDone), spec.soundChannels, out);
            soundDone = soundEnd;
            if (last) {
                audio.Feed(sound, soundDone, 0, spec.soundChannels, out);
                WritePages(audio.stream, out, true);
            }
        }
    }
    th_comment_clear(&comment);
    ogg_stream_clear(&video);
    th_encode_free(encoder);
    if (!ok) out.clear();
    return ok;
}

ClipSpec GameClipSpec() {
    ClipSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.fpsNumerator = 25;
    spec.frames = 150;
    spec.quality = 40;
    return spec;
}

// Sunrise over the sea: the sky warms, the sun climbs, the waves roll and a sail crosses.
void PaintGameClip(int number, int frames, int width, int height, std::vector<std::uint8_t>& rgb) {
    const double t = frames > 1 ? double(number) / (frames - 1) : 0.0;
    const double horizon = height * 0.62;
    const double sunX = width * 0.62, sunY = horizon + 20 - t * (horizon - 50), sunR = height * 0.09;
    const double sailX = -30 + t * (width + 60), sailY = horizon + 14;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double r, g, b;
            if (y < horizon) {
                const double up = 1.0 - y / horizon;  // 1 at the top
                r = 40 + (1 - up) * (150 + 80 * t);
                g = 30 + (1 - up) * (70 + 60 * t);
                b = 90 + up * 60 - (1 - up) * 30 * t;
                const double d = std::hypot(x - sunX, y - sunY);
                const double glow = std::max(0.0, 1.0 - d / (sunR * 4));
                r += glow * glow * 90;
                g += glow * glow * 60;
                if (d < sunR) r = 255, g = 220 + 30 * t, b = 120 + 60 * t;
            } else {
                const double depth = (y - horizon) / (height - horizon);
                const double wave = std::sin(x * 0.09 + number * 0.35 + depth * 25) * std::sin(depth * 40 - number * 0.2);
                r = 20 + 40 * (1 - depth) * (0.5 + t) + 25 * wave;
                g = 50 + 40 * (1 - depth) + 20 * wave;
                b = 90 + 50 * (1 - depth) + 25 * wave;
                // The sun's path on the water.
                if (std::fabs(x - sunX) < sunR * (1.2 - depth * 0.5) && wave > -0.2) r += 90 * t, g += 60 * t;
            }
            // The sail: a triangle over a small hull.
            const double dx = x - sailX, dy = sailY - y;
            if ((dy >= 0 && dy < 22 && dx >= 0 && dx < 16 - dy * 0.7) || (dy >= -4 && dy < 0 && std::fabs(dx - 6) < 12)) {
                r = dy >= 0 ? 235 : 60, g = dy >= 0 ? 225 : 35, b = dy >= 0 ? 200 : 20;
            }
            std::uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = Byte(r);
            p[1] = Byte(g);
            p[2] = Byte(b);
        }
    }
}
