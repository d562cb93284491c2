#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Makes Ogg Theora clips (with an optional Vorbis sound track) out of pictures painted by a function: the
// game folder's clips, and the clips the tests and the decoding benchmark decode.
struct ClipSpec {
    int width = 320;
    int height = 240;
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    int frames = 50;
    int quality = 48;          // 0..63
    int keyframeEvery = 64;    // at most this many pictures between two key pictures
    bool withSound = false;
    int soundRate = 22050;
    int soundChannels = 1;
};

// Paints picture `number` as width x height pixels of red, green, blue bytes, top row first.
using PicturePainter = std::function<void(int number, std::vector<std::uint8_t>& rgb)>;
// Fills frames samples per channel (interleaved) of the sound that starts at sample `first`.
using SoundPainter = std::function<void(long first, int frames, std::vector<float>& samples)>;

// False with the reason in error when the encoders refuse the settings.
bool EncodeClip(const ClipSpec& spec, const PicturePainter& paint, const SoundPainter& sound,
                std::vector<std::uint8_t>& out, std::string& error);

// The picture, the sound and the settings of the game's own clip.
ClipSpec GameClipSpec();
// Picture number of a clip of `frames` pictures.
void PaintGameClip(int number, int frames, int width, int height, std::vector<std::uint8_t>& rgb);
// The voyage to Phoenicia, picture number of `frames`: a ship under a purple sail crosses the night sea, the dawn
// comes up behind a coast and a harbour light burns on its cape.
void PaintVoyageClip(int number, int frames, int width, int height, std::vector<std::uint8_t>& rgb);
