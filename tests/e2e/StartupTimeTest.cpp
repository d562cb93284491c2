// How long the game takes from its entry to its first frame of play, headless.
// The time is written out, not judged: scripts/startup-time runs this several
// times and reports the median.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "GameDriver.h"
#include "artefacts/Artefact.h"
#include "artefacts/Artefacts.h"
#include "render/FontFile.h"
#include "render/RectangleTexture.h"
#include "render/ResourceManager.h"

using namespace testing_support;

TEST(StartupTime, FirstFrameIsDrawn) {
    GameDriver game(BuiltGameFolder());
    game.At(1, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(100), 0);
    ASSERT_GT(game.SecondsToFirstFrame(), 0.0);
    std::printf("start to first frame: %.3f s\n", game.SecondsToFirstFrame());
    std::ofstream(OutputDir() + "/startup-times.txt", std::ios::app) << game.SecondsToFirstFrame() << "\n";
}

// The main menu shows: every picture it draws is on the device, the others and every artefact's
// pictures wait for the screen that first shows them.
TEST(StartupTime, TheFirstScreenReadsOnlyThePicturesItShows) {
    GameDriver game(BuiltGameFolder());
    int onDevice = 0, waiting = 0, artefactPictures = 0, artefactPicturesOnDevice = 0;
    int fontPages = 0, fontPagesOnDevice = 0;
    game.CaptureAt(2);
    game.At(2, [&] {
        Core::resourceManager.Textures2D().ForEach([&](const std::string&, const auto& entry) {
            if (!entry.uploaded) return;
            if (entry.resource->_texture) ++onDevice;
            if (entry.resource->_uploadPending) ++waiting;
        });
        for (const FontFile* file : Core::resourceManager.FontFiles()) {
            ++fontPages;
            if (file->texture && file->texture->_texture) ++fontPagesOnDevice;
        }
        for (int i = 0; i < artefacts.Count(); ++i) {
            Artefact& artefact = artefacts.GetArtefact(i);
            auto count = [&](const RectangleTexture* picture) {
                if (!picture) return;
                ++artefactPictures;
                if (picture->_texture) ++artefactPicturesOnDevice;
            };
            count(artefact.GetFullTexture());
            for (int k = 0; k < artefact.GetElementCount(); ++k) count(&artefact.GetElement(k).bigTexture);
        }
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(100), 0);
    EXPECT_GT(onDevice, 0) << "the main menu's pictures";
    EXPECT_GT(waiting, onDevice) << "most pictures wait for their screens";
    EXPECT_GT(fontPagesOnDevice, 0);
    EXPECT_LT(fontPagesOnDevice, fontPages);
    // The shipped catalogue: 79 artefacts, a whole picture and three to six pieces each.
    EXPECT_GT(artefactPictures, 350);
    EXPECT_EQ(artefactPicturesOnDevice, 0);
    // And the screen is the one the players know, not a black one.
    const platform::gpu::FrameImage* frame = game.Captured(2);
    ASSERT_NE(frame, nullptr);
    int lit = 0;
    for (int y = 0; y < frame->height; y += 10)
        for (int x = 0; x < frame->width; x += 10)
            if ((frame->PixelRgba(x, y) & 0xFFFFFF00u) != 0) ++lit;
    EXPECT_GT(lit, (frame->width / 10) * (frame->height / 10) / 4);
}
