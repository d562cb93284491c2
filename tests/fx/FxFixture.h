#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "../render/RecordingRender.h"
#include "core/Random.h"
#include "fx/EffectObserver.h"
#include "fx/FxModule.h"
#include "fx/GameView.h"
#include "fx/ParticleEffect.h"
#include "fx/ParticleSystem.h"
#include "platform/gpu/Device.h"

// The effects over a recording device, in a working folder of their own, with the game's generator
// seeded and every definition, running effect and picture gone before and after each test.
class FxTest : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        char old[PATH_MAX];
        ASSERT_NE(::getcwd(old, sizeof old), nullptr);
        _oldCwd = old;
        ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
        Fx::Shutdown();
        Fx::SetGameView(nullptr);
        RandomSeed(1234);
    }
    void TearDown() override {
        Fx::Shutdown();
        Fx::SetGameView(nullptr);
        EXPECT_EQ(::chdir(_oldCwd.c_str()), 0);
        RecordingRender::TearDown();
    }

    // A file in the working folder; a backslash in the name stands for a folder, as the game writes it.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = name;
        for (char& c : path)
            if (c == '\\') c = '/';
        std::filesystem::create_directories(std::filesystem::path(folder / path).parent_path());
        testing_support::WriteFile(folder / path, text);
        return folder / path;
    }

    // A w x h picture of opaque white under that name.
    void WritePicture(const std::string& name, int w, int h) {
        platform::gpu::FrameImage image;
        image.width = w;
        image.height = h;
        image.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
        ASSERT_TRUE(platform::gpu::WritePng(image, Write(name, "")));
    }

    // Text within a root element.
    static std::string Doc(const std::string& inner) { return "<Root>" + inner + "</Root>"; }

    testing_support::TempDir folder;

private:
    std::string _oldCwd;
};

// Answers of a game state the test sets.
struct TestGame : Fx::GameView {
    int stage = 3;
    int round = 2;
    int rainVolume = 3;
    bool menu = false;
    bool screensaver = false;
    bool preview = false;
    int previewStage = 1;
    int Stage() const override { return stage; }
    int Round() const override { return round; }
    int LevelRainVolume() const override { return rainVolume; }
    bool MenuBackground() const override { return menu; }
    bool Screensaver() const override { return screensaver; }
    bool PreviewSSMode() const override { return preview; }
    int PreviewStage() const override { return previewStage; }
};
