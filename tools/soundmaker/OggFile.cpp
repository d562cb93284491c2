/*
 * Turns interleaved float samples into an Ogg Vorbis file, built wholly in memory before anything
 * is written to disk. Samples go to the Vorbis encoder in blocks, its packets go into an Ogg
 * stream, and the pages that stream completes are appended to the output bytes. The three header
 * packets must enter the stream before any audio.
 */
#include "OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

#include "WavFile.h"

namespace {

// Small files that still sound clean: roughly 70 kbit/s for stereo at 44.1 kHz.
constexpr float kQuality = 0.1f;
constexpr int kSerial = 0x4F51;
constexpr int kBlock = 1024;

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& interleaved, int channels, int sampleRate) {
    std::vector<std::uint8_t> out;
    if (channels < 1 || channels > 2) return out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Only info exists at this point, so it is all there is to clear.
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, kQuality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "orvandel soundmaker");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing forces the headers out on pages of their own, since Vorbis audio must begin on a
    // fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // The division drops an incomplete last frame: 5 stereo samples make 2 frames.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass gets 0.
        const std::size_t n = std::min<std::size_t>(kBlock, frames - done);
        if (n == 0) {
            // Writing zero frames tells the encoder that the input has ended, so it can mark the
            // last packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) {
                    const float s = interleaved[(done + i) * channels + c];
                    // The finite test comes first because clamp would let a NaN through.
                    buffer[c][i] = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
                }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // One write may yield no block or several, so each stage is drained before more samples go
        // in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Cleared in reverse order of setup; info goes last because dsp refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool WriteOgg(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate) {
    std::vector<std::uint8_t> bytes = EncodeOgg(interleaved, channels, sampleRate);
    return !bytes.empty() && WriteSoundFile(path, bytes);
}
