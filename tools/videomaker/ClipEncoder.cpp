/*
 * Encodes painted pictures, with sound if wanted, into an Ogg clip held in memory, and paints two
 * animated sea scenes that can serve as its pictures. EncodeClip asks the painter for one RGB
 * picture at a time, has Planes turn it into luma and half-size colour planes, and passes those to
 * Theora. After each picture Sound encodes the stretch of audio that belongs to it, so the two
 * streams advance together. Both append their pages to the same byte vector, so the order of the
 * calls is the order of the pages in the clip. The scene painters keep nothing between calls and
 * work out each picture from its number.
 */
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

// Without flush, only pages that libogg considers full enough come out and the rest waits in the
// stream for a later call. With flush everything waiting is forced out, as the headers and the end
// of a stream need.
void WritePages(ogg_stream_state& stream, std::vector<std::uint8_t>& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) Append(out, page);
}

// Rounds and holds the value in range, so the painters may add light on light without checks: 300
// becomes 255 and -5 becomes 0.
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Video-range BT.601 planes of one picture; the padding around the picture is black.
struct Planes {
    int width, height;  // the padded frame
    std::vector<std::uint8_t> y, cb, cr;

    // In video range 16 in y with 128 in both colour planes is black. From writes only inside the
    // picture, so the padding keeps these values for the whole clip.
    Planes(int w, int h) : width(w), height(h), y(size_t(w) * h, 16), cb(size_t(w / 2) * (h / 2), 128),
                           cr(size_t(w / 2) * (h / 2), 128) {}

    // Expects rgb to hold picWidth * picHeight * 3 bytes without gaps, and a picture no larger
    // than the planes. The two sides step by different row lengths: picWidth in rgb, the padded
    // width in the planes.
    void From(const std::vector<std::uint8_t>& rgb, int picWidth, int picHeight) {
        for (int row = 0; row < picHeight; ++row) {
            for (int col = 0; col < picWidth; ++col) {
                const std::uint8_t* p = &rgb[(size_t(row) * picWidth + col) * 3];
                // The three factors add up to 219, so white comes out as 16 + 219 = 235 and black
                // as 16.
                y[size_t(row) * width + col] = Byte(16 + (65.481 * p[0] + 128.553 * p[1] + 24.966 * p[2]) / 255);
            }
        }
        // One colour sample stands for a block of 2 x 2 pixels. Rounding down to even keeps each
        // block inside the picture: with a width of 321 the last one starts at column 318.
        for (int row = 0; row < picHeight / 2 * 2; row += 2) {
            for (int col = 0; col < picWidth / 2 * 2; col += 2) {
                double r = 0, g = 0, b = 0;
                // k walks the block as top left, top right, bottom left, bottom right: k / 2 is
                // the row and k % 2 the column. The quarters add up to the mean colour.
                for (int k = 0; k < 4; ++k) {
                    const std::uint8_t* p = &rgb[(size_t(row + k / 2) * picWidth + col + k % 2) * 3];
                    r += p[0] / 4.0;
                    g += p[1] / 4.0;
                    b += p[2] / 4.0;
                }
                const size_t i = size_t(row / 2) * (width / 2) + col / 2;
                // The factors in each of the two lines cancel out, so any grey gives 128; pure
                // blue gives 128 + 112 = 240 in cb.
                cb[i] = Byte(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255);
                cr[i] = Byte(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255);
            }
        }
    }

    // Lends the planes' own memory to the encoder without copying, so the buffer is good only
    // while this object lives. The third number is the distance between rows, equal to the width
    // because the rows have no gaps.
    void Describe(th_ycbcr_buffer buffer) {
        buffer[0] = {width, height, width, y.data()};
        buffer[1] = {width / 2, height / 2, width / 2, cb.data()};
        buffer[2] = {width / 2, height / 2, width / 2, cr.data()};
    }
};

// The Vorbis side of a clip. libvorbis keeps pointers from one of these members to another, so an
// opened Sound must not be copied or moved.
struct Sound {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set once all five structures are initialised. It tells the destructor whether there is
    // anything to clear, and EncodeClip whether the clip has sound.
    bool ready = false;

    ~Sound() {
        if (!ready) return;
        // Cleared in the reverse of the order in which Open set them up, as block and dsp refer to
        // the ones made before them.
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    bool Open(const ClipSpec& spec, std::vector<std::uint8_t>& out, std::string& error) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, spec.soundChannels, spec.soundRate, 0.3f) != 0) {
            // Only info exists at this point and ready is still false, so the destructor would not
            // clear it.
            vorbis_info_clear(&info);
            error = "the sound encoder refuses the settings";
            return false;
        }
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        // The serial number must differ from the picture stream's 1, since players tell the pages
        // of the two streams apart by it.
        ogg_stream_init(&stream, 2);
        ready = true;
        ogg_packet first, second, third;
        vorbis_analysis_headerout(&dsp, &comment, &first, &second, &third);
        ogg_stream_packetin(&stream, &first);
        WritePages(stream, out, true);
        // These two headers are only queued here. EncodeClip flushes them after the picture
        // stream's remaining headers.
        ogg_stream_packetin(&stream, &second);
        ogg_stream_packetin(&stream, &third);
        return true;
    }

    // Encodes the next stretch of sound, where frames counts samples per channel. Zero frames
    // tells libvorbis that the sound has ended, so that call belongs after the last samples.
    void Feed(const SoundPainter& paint, long first, int frames, int channels, std::vector<std::uint8_t>& out) {
        if (frames > 0) {
            // Starts as silence, which is what remains when there is no painter.
            std::vector<float> samples(size_t(frames) * channels, 0.0f);
            if (paint) paint(first, frames, samples);
            float** buffer = vorbis_analysis_buffer(&dsp, frames);
            // The painter's samples are interleaved while libvorbis wants one array per channel:
            // with two channels, buffer[1][5] comes from samples[11].
            for (int i = 0; i < frames; ++i) {
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[size_t(i) * channels + c];
            }
        }
        vorbis_analysis_wrote(&dsp, frames);
        ogg_packet packet;
        // Hands out a block only when enough samples have gathered; the remainder stays in dsp
        // until the next Feed.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) ogg_stream_packetin(&stream, &packet);
        }
        WritePages(stream, out, false);
    }
};

}  // namespace

// Calls paint once for each picture, in order, and sound may be null for a silent track. On
// failure out is left empty, so no half-made clip reaches the caller.
bool EncodeClip(const ClipSpec& spec, const PicturePainter& paint, const SoundPainter& sound,
                std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    if (spec.width < 2 || spec.height < 2 || spec.frames < 1 || spec.fpsNumerator < 1 || spec.fpsDenominator < 1) {
        error = "no clip has these settings";
        return false;
    }
    th_info info;
    th_info_init(&info);
    // Theora codes frames in multiples of 16, so sizes are rounded up: 600 becomes 608 and 800
    // stays. The true size goes into pic_width and pic_height, and players crop to it.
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
    // With no target bitrate the encoder goes by quality, which Theora limits to 0..63.
    info.target_bitrate = 0;
    info.quality = std::clamp(spec.quality, 0, 63);
    // Six bits of each position stamp count the pictures since the last key picture, so key
    // pictures can be at most 64 apart.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    // The sizes are copied out first because th_info_clear wipes the structure; the encoder has
    // its own copy.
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
    // A packet's bytes belong to the encoder and last only until its next call.
    // ogg_stream_packetin copies them, so this one variable can serve throughout.
    ogg_packet packet;
    // Every stream's first page comes before any other page, each alone.
    bool ok = th_encode_flushheader(encoder, &comment, &packet) > 0;
    if (ok) {
        ogg_stream_packetin(&video, &packet);
        // Has to be written before audio.Open, which appends the sound's own first page to out.
        WritePages(video, out, true);
    }
    // Stays unopened for a clip without sound; the tests of ready below then skip it, and its
    // destructor does nothing.
    Sound audio;
    if (ok && spec.withSound) ok = audio.Open(spec, out, error);
    while (ok && th_encode_flushheader(encoder, &comment, &packet) > 0) ogg_stream_packetin(&video, &packet);
    if (ok) {
        // Both streams must finish their headers before the first data page. The flush also makes
        // the data start on a fresh page.
        WritePages(video, out, true);
        if (audio.ready) WritePages(audio.stream, out, true);
    } else if (error.empty()) {
        error = "the picture encoder made no headers";
    }

    Planes planes(frameWidth, frameHeight);
    std::vector<std::uint8_t> rgb;
    // Sample frames fed to the sound encoder so far.
    long soundDone = 0;
    for (int n = 0; ok && n < spec.frames; ++n) {
        // Each picture starts out black and at full size, whatever the painter did with the buffer
        // before.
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
        // Passed on to Theora so that the final packet carries the end-of-stream mark; the pages
        // are then flushed as no later call would do it.
        const bool last = n + 1 == spec.frames;
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) ogg_stream_packetin(&video, &packet);
        WritePages(video, out, last);
        if (audio.ready) {
            // Counted from the start of the clip rather than per picture, so rounding never adds
            // up. At 44100 samples and 24 pictures per second the first picture gets 1837 samples
            // and the second 1838.
            const long soundEnd = static_cast<long>(double(n + 1) * spec.soundRate * spec.fpsDenominator /
                                                    spec.fpsNumerator);
            audio.Feed(sound, soundDone, static_cast<int>(soundEnd - soundDone), spec.soundChannels, out);
            soundDone = soundEnd;
            if (last) {
                // Ends the sound: libvorbis gives up the blocks it still holds, and the flush
                // writes them out.
                audio.Feed(sound, soundDone, 0, spec.soundChannels, out);
                WritePages(audio.stream, out, true);
            }
        }
    }
    // Reached after success and failure alike, since a refused picture only leaves the loop. The
    // sound clears itself on return.
    th_comment_clear(&comment);
    ogg_stream_clear(&video);
    th_encode_free(encoder);
    if (!ok) out.clear();
    return ok;
}

// Both sizes are multiples of 16, so this clip needs no padding. Fields not set here keep the
// defaults of ClipSpec.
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
    // Runs from 0 at the first picture to 1 at the last; a clip of a single picture stays at 0
    // instead of dividing by zero.
    const double t = frames > 1 ? double(number) / (frames - 1) : 0.0;
    const double horizon = height * 0.62;
    // The sun's centre starts 20 rows below the horizon and ends at row 70 whatever the height. It
    // is painted only in the sky branch, so the sea hides what is below.
    const double sunX = width * 0.62, sunY = horizon + 20 - t * (horizon - 50), sunR = height * 0.09;
    // Starts 30 columns left of the picture and ends 30 right of it, so the sail is out of sight
    // at both ends of the clip.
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
                // Fades to nothing at four radii from the centre; squaring it below draws the
                // light in towards the sun.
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
            // dy counts upwards from the foot of the sail. The sail is 16 columns wide there and
            // just over 1 at dy = 21; the hull takes the four rows below.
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

namespace {

// Eases from 0 at from to 1 at to and is flat at both ends; the two must differ. Smooth(0.35,
// 0.95, 0.65) is halfway and gives 0.5.
double Smooth(double from, double to, double v) {
    const double t = std::clamp((v - from) / (to - from), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A fixed scatter of stars: 1 on a star, 0 between them.
double Star(int x, int y) {
    // Unsigned arithmetic lets the products wrap without harm. The hash depends on the position
    // alone, so the stars stand still through the clip.
    unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Three of the 1024 values of the low ten bits make a star, and the next eight bits set its
    // strength between 0.6 and 1.
    return (h & 1023u) < 3u ? 0.6 + 0.4 * double((h >> 10) & 255u) / 255.0 : 0.0;
}

}  // namespace

// Paints in layers: sky, coast or sea first, then the harbour light added on top, then the ship
// over everything. rgb must already hold width * height * 3 bytes.
void PaintVoyageClip(int number, int frames, int width, int height, std::vector<std::uint8_t>& rgb) {
    const double t = frames > 1 ? double(number) / (frames - 1) : 0.0;
    const double dawn = Smooth(0.35, 0.95, t);  // night until a third of the way, then the sky warms
    const double horizon = height * 0.58;
    // The coast on the right: a low line of hills with a cape, its light on the cape's tip.
    std::vector<double> coastLine(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double u = double(x) / width;
        // Both terms are zero at u = 0.55, so the hills rise from the horizon without a step. At a
        // height of 384 they stand about 38 rows high at the right edge, with a ripple of less
        // than 3.
        coastLine[size_t(x)] = horizon - (u < 0.55 ? 0.0 : (u - 0.55) * height * 0.22 + 6 * std::sin(u * 40) * (u - 0.55));
    }
    auto coast = [&](double x) { return coastLine[size_t(std::clamp(int(x), 0, width - 1))]; };
    const double capeX = width * 0.6, capeY = coast(capeX) - 10;
    // The ship sails from the left towards the harbour, rising and falling on the swell.
    const double shipX = width * (0.08 + 0.42 * t), swell = 3 * std::sin(number * 0.21);
    // Sizes multiplied by scale are given for a picture 384 rows high; at 768 rows they double.
    const double shipY = horizon + height * 0.16 + swell, scale = height / 384.0;
    for (int y = 0; y < height; ++y) {
        const double up = std::max(0.0, 1.0 - y / horizon);
        // The cube keeps the glow close to the horizon: halfway up the sky it is down to 0.125.
        const double low = (1.0 - up) * (1.0 - up) * (1.0 - up);
        const double depth = std::max(0.0, (y - horizon) / (height - horizon));
        const double swellRow = std::sin(depth * 55 - number * 0.08);
        for (int x = 0; x < width; ++x) {
            double r, g, b;
            if (y < coast(x)) {
                // The sky: deep blue night above a glow that becomes dawn rose and gold at the horizon.
                r = 12 + 20 * up * (1 - dawn) + low * (60 + 180 * dawn) + 40 * dawn * (1 - up);
                g = 16 + 20 * up * (1 - dawn) + low * (30 + 120 * dawn) + 50 * dawn * (1 - up);
                b = 48 + 40 * up + low * (40 + 30 * dawn) + 30 * dawn * up;
                const double star = Star(x, y) * (1 - dawn) * up;
                r += 200 * star, g += 200 * star, b += 190 * star;
                // The moon sets on the left as the dawn comes.
                const double mx = width * 0.2, my = height * (0.18 + 0.3 * t);
                // The halo ends at 70 * scale, so this box only spares distant pixels the distance
                // calculation and does not change the picture.
                if (std::fabs(x - mx) < 70 * scale && std::fabs(y - my) < 70 * scale) {
                    const double md = std::hypot(x - mx, y - my);
                    const double moon = md < 16 * scale ? 1.0 : std::max(0.0, 1.0 - md / (70 * scale)) * 0.35;
                    r += (1 - dawn * 0.7) * 200 * moon, g += (1 - dawn * 0.7) * 200 * moon, b += (1 - dawn * 0.7) * 180 * moon;
                }
                // Keeps a dark shoreline just above the horizon where the hills are still too low
                // to fill a row.
                if (y >= horizon - 1 && x > width * 0.55) r = 30 + 40 * dawn, g = 20 + 30 * dawn, b = 34 + 30 * dawn;
            } else if (y < horizon) {
                // The coast, dark against the sky; a few warm windows in the harbour town.
                r = 26 + 34 * dawn, g = 20 + 26 * dawn, b = 30 + 22 * dawn;
                // Windows are 2 x 2 dots on a grid of 13 x 9 pixels, and one cell in five along a
                // row is lit: column 20, row 20 gives 200 and is lit, column 21 gives 207 and
                // stays dark.
                if (x > width * 0.7 && x % 13 < 2 && y % 9 < 2 && ((x / 13) * 7 + (y / 9) * 3) % 5 == 0 && y > coast(x) + 4)
                    r += 150 * (1 - dawn), g += 90 * (1 - dawn);
            } else {
                // The sea: dark swell catching the sky's light in moving streaks.
                const double wave = std::sin(x * 0.06 + number * 0.12 + depth * 30) * swellRow;
                r = 14 + 30 * (1 - depth) * (0.4 + dawn) + 16 * wave;
                g = 22 + 26 * (1 - depth) * (0.5 + dawn) + 14 * wave;
                b = 52 + 40 * (1 - depth) + 18 * wave;
                // The light of the rising sun on the water, below the gap between coast and sea.
                if (std::fabs(x - width * 0.45) < width * 0.06 * (1 - depth * 0.6) && wave > 0.2) r += 120 * dawn, g += 80 * dawn, b += 20 * dawn;
            }
            // The harbour light on the cape, flickering.
            if (std::fabs(x - capeX) < 26 * scale && std::fabs(y - capeY) < 26 * scale) {
                const double ld = std::hypot(x - capeX, y - capeY);
                // The flicker moves between 0.6 and 1. The light is added to the colour beneath
                // it, so sky and hill show through at its edge.
                const double flame = std::max(0.0, 1.0 - ld / (26 * scale)) * (0.8 + 0.2 * std::sin(number * 0.9));
                r += 255 * flame * flame, g += 150 * flame * flame, b += 40 * flame * flame;
            }
            // The ship: a dark hull, the mast and a purple sail bellied by the wind.
            const double dx = (x - shipX) / scale, dy = (shipY - y) / scale;
            // Pixels clear of the ship are finished here. The box has to enclose the whole ship,
            // whose hull stays within 46 to each side and whose mast ends at 78; a larger ship
            // needs a larger box.
            if (std::fabs(dx) > 48 || dy < -12 || dy > 80) {
                std::uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
                p[0] = Byte(r);
                p[1] = Byte(g);
                p[2] = Byte(b);
                continue;
            }
            // The half width shrinks towards the keel: about 39 at dy = 0 and 11 at dy = -10.
            const bool hull = dy >= -10 && dy < 6 && std::fabs(dx) < 46 - (6 - dy) * 1.2 - (dy < 0 ? -dy * 1.6 : 0);
            const bool mast = std::fabs(dx - 2) < 1.6 && dy >= 6 && dy < 78;
            // The sail is 30 wide at its foot and top and 35 halfway up, at dy = 46.
            const double sailWidth = 30 + 5 * std::sin((dy - 18) / 56 * 3.14159);
            const bool sail = dy >= 18 && dy < 74 && dx > 2 - sailWidth && dx < 2 + sailWidth * 0.9;
            if (hull) r = 40 + 20 * dawn, g = 24 + 14 * dawn, b = 16 + 10 * dawn;
            if (sail) {
                const double fold = 0.75 + 0.25 * std::sin(dx * 0.2);
                r = (110 + 60 * dawn) * fold, g = (30 + 30 * dawn) * fold, b = (100 + 50 * dawn) * fold;
            }
            // Comes last because the mast overlaps the sail and has to stay visible in front of
            // it.
            if (mast) r = 50, g = 32, b = 20;
            std::uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = Byte(r);
            p[1] = Byte(g);
            p[2] = Byte(b);
        }
    }
}
