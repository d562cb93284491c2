// One picture saved as PNG and as TGA (both row orders, raw and run-length, 24 and 32 bits), each
// named in a resource file and drawn as a layer's background by the running game: every frame must
// be the same, and upright.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "ui/GUIManager.h"
#include "ui/ScreenImpl.h"

using namespace testing_support;

namespace {

// Paints one test image in memory, encodes it as a PNG and as several hand-built TGA files, and
// compares what the game draws from each. A single colour function feeds both encoders and the
// final check, so the expected pixels have one source. The test writes files, resource list,
// layers and start script before the game starts, then queues layer switches and captures by frame
// number. Nothing queued happens until the game runs, so captures are read only afterwards. The
// PNG frame is checked against the colour function first, then serves as reference for the TGA
// frames.
const int kWidth = 800, kHeight = 600;

// Four coloured quarters and a white bar along the top: turned over or mirrored, it shows.
std::uint32_t Colour(int x, int y) {  // from the top-left, 0xRRGGBBAA
    if (y < 40 && x < 500) return 0xF0F0F0FFu;
    if (y < kHeight / 2) return x < kWidth / 2 ? 0xC83028FFu : 0x30B040FFu;
    return x < kWidth / 2 ? 0x2840C8FFu : 0xE0D030FFu;
}

platform::gpu::FrameImage Picture() {
    platform::gpu::FrameImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.rgba.resize(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t c = Colour(x, y);
            // Four bytes a pixel, rows from the top with no padding: pixel (1, 2) starts at byte
            // (2 * 800 + 1) * 4 = 6404.
            std::uint8_t* p = &image.rgba[(size_t(y) * kWidth + x) * 4];
            p[0] = c >> 24, p[1] = c >> 16 & 0xFF, p[2] = c >> 8 & 0xFF, p[3] = c & 0xFF;
        }
    return image;
}

// The name builds the file name, the texture id and the layer name, so it must be unique: "Raw24"
// gives Raw24.tga, CheckRaw24 and #CheckRaw24.
struct Form {
    const char* name;
    int bits;
    bool runLength;
    bool topFirst;
    int alphaBits;       // as the descriptor's low bits tell them; many writers leave 0
    const char* id;      // an identification field before the pixels
};

// The picture as a TGA file: rows from the bottom unless topFirst (descriptor bit 5), pixels blue,
// green, red (and alpha), raw or in run-length packets that run on across row ends.
std::string Tga(const Form& form) {
    const int bits = form.bits;
    const bool runLength = form.runLength, topFirst = form.topFirst;
    const int size = bits / 8;
    std::string header(18, '\0');
    // The length is a single byte, and a reader skips that many bytes after the 18 of the header:
    // with "made by hand" the pixels start at byte 30.
    header[0] = static_cast<char>(std::string(form.id).size());
    header[2] = runLength ? 10 : 2;
    // Sizes are stored low byte first: 800 is 0x320, written as 0x20, 0x03.
    header[12] = kWidth & 0xFF, header[13] = kWidth >> 8;
    header[14] = kHeight & 0xFF, header[15] = kHeight >> 8;
    header[16] = static_cast<char>(bits);
    header[17] = static_cast<char>(form.alphaBits | (topFirst ? 0x20 : 0));
    header += form.id;
    std::vector<std::string> pixels;
    for (int row = 0; row < kHeight; ++row) {
        // Bottom-up, file row 0 is picture row 599, and the last one is row 0.
        const int y = topFirst ? row : kHeight - 1 - row;
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t c = Colour(x, y);
            // Red 0xC83028FF becomes the bytes 28 30 C8, with FF after them at 32 bits.
            std::string p = {char(c >> 8 & 0xFF), char(c >> 16 & 0xFF), char(c >> 24)};
            if (size == 4) p += char(c & 0xFF);
            pixels.push_back(p);
        }
    }
    std::string body;
    if (!runLength) {
        for (const std::string& p : pixels) body += p;
        return header + body;
    }
    for (size_t i = 0; i < pixels.size();) {
        size_t run = 1;
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
        if (run > 1) {
            // The high bit marks a run and the low seven bits hold its length less one, hence the
            // limit of 128. The 500 white pixels of a bar row become three packets of 128 (0xFF)
            // and one of 116 (0xF3).
            body += char(0x80 | (run - 1));
            body += pixels[i];
            i += run;
            continue;
        }
        size_t raw = 1;
        while (i + raw < pixels.size() && raw < 128 && pixels[i + raw] != pixels[i + raw - 1]) ++raw;
        // With the high bit clear, the count less one is followed by that many literal pixels.
        body += char(raw - 1);
        for (size_t k = 0; k < raw; ++k) body += pixels[i + k];
        i += raw;
    }
    return header + body;
}

// The mix covers both depths, packings and row orders, 32-bit files that declare alpha bits and
// one that doesn't, and pixels shifted by an identification field.
const Form kForms[] = {
    {"Raw24", 24, false, false, 0, ""},          {"Raw32", 32, false, false, 0, "made by hand"},
    {"Packed24", 24, true, false, 0, ""},        {"Packed32", 32, true, false, 8, ""},
    {"Raw32Top", 32, false, true, 8, ""},        {"Packed24Top", 24, true, true, 0, "top row first"},
};

TEST(PictureFormats, ATgaIsDrawnAsThePngOfTheSamePictureWhateverItsRowOrder) {
    TempDir dir;
    const std::string folder = CopyGameFolder(dir / "game");
    std::filesystem::create_directories(folder + "/check");
    ASSERT_TRUE(platform::gpu::WritePng(Picture(), folder + "/check/picture.png"));
    std::string resources = "<Resources><Textures2D>"
                            "<texture2D id=\"CheckPng\" path=\"check\\picture.png\" group=\"PictureCheck\"/>";
    std::string layers = "<Layers><Layer name=\"CheckPng\"><Background><texture name=\"#CheckPng\"/></Background>"
                         "<Controls/></Layer>";
    for (const Form& form : kForms) {
        WriteFile(folder + "/check/" + form.name + ".tga", Tga(form));
        resources += std::string("<texture2D id=\"Check") + form.name + "\" path=\"check\\" + form.name +
                     ".tga\" group=\"PictureCheck\"/>";
        layers += std::string("<Layer name=\"Check") + form.name + "\"><Background><texture name=\"#Check" +
                  form.name + "\"/></Background><Controls/></Layer>";
    }
    WriteFile(folder + "/check/Pictures.xml", resources + "</Textures2D></Resources>");
    WriteFile(folder + "/check/Layers.xml", layers + "</Layers>");
    // The usual start script runs first; the textures are loaded and uploaded before the layers
    // that refer to them. The doubled escaping leaves two backslashes in the Lua source, which Lua
    // reads as one.
    WriteFile(folder + "/start_local.lua",
              "dofile(\"start.lua\")\n"
              "LoadResource(\"check\\\\Pictures.xml\")\n"
              "UploadResourceGroup(\"PictureCheck\")\n"
              "GUI:LoadLayers(\"check\\\\Layers.xml\")\n");

    GameDriver game(folder);
    std::vector<std::string> names = {"CheckPng"};
    for (const Form& form : kForms) names.push_back(std::string("Check") + form.name);
    // Each picture gets four frames and is captured two after its push: the PNG is pushed at 10
    // and captured at 12, the last TGA at 34 and 36, and the window closes at 38.
    const int first = 10, step = 4;
    for (size_t i = 0; i < names.size(); ++i) {
        const int frame = first + int(i) * step;
        // The name and index are copied because the callback runs later, inside Run, when the loop
        // is over. Popping first removes the previous picture's layer; at index 0 there is none of
        // the test's own to pop.
        game.At(frame, [name = names[i], i] {
            if (i > 0) Core::mainScreen.popLayer();
            Core::mainScreen.pushLayer(Core::guiManager.getLayer(name));
        });
        game.CaptureAt(frame + 2);
    }
    const int last = first + int(names.size()) * step;
    game.At(last, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(last + 20), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;

    // Without this check of the reference, a fault turning PNG and TGA alike would still give
    // matching frames.
    const platform::gpu::FrameImage* png = game.Captured(first + 2);
    ASSERT_NE(png, nullptr);
    platform::gpu::WritePng(*png, OutputDir() + "/picture-formats-png.png");
    // The PNG itself upright: the white bar at the top, red above blue on the left.
    for (auto p : {std::make_pair(100, 10), std::make_pair(100, 100), std::make_pair(700, 100), std::make_pair(100, 500),
                   std::make_pair(700, 500)}) {
        EXPECT_TRUE(SameColour(png->PixelRgba(p.first, p.second), Colour(p.first, p.second), 4))
            << p.first << "," << p.second << ": " << ColourText(png->PixelRgba(p.first, p.second));
    }
    for (size_t i = 1; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const platform::gpu::FrameImage* tga = game.Captured(first + int(i) * step + 2);
        ASSERT_NE(tga, nullptr);
        // Equal sizes are required first, since the loops below use the PNG's extents to read both
        // frames.
        ASSERT_EQ(tga->width, png->width);
        ASSERT_EQ(tga->height, png->height);
        int differing = 0;
        for (int y = 0; y < png->height; ++y)
            for (int x = 0; x < png->width; ++x)
                if (!SameColour(tga->PixelRgba(x, y), png->PixelRgba(x, y), 4)) ++differing;
        EXPECT_EQ(differing, 0);
        if (differing) platform::gpu::WritePng(*tga, OutputDir() + "/picture-formats-" + names[i] + ".png");
    }
}

}  // namespace
