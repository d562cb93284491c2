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
#include "fx/ParticleEffect.h"
#include "fx/ParticleSystem.h"
#include "platform/gpu/Device.h"
#include "state/GameInfo.h"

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
        RandomSeed(1234);
    }
    void TearDown() override {
        Fx::Shutdown();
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

// The game state the rain and the titles read, set through the game's own state: a player of its own
// on a levels list whose slots name one level per round, with the current level's rain volume in the
// level table. Everything it changed is put back when it goes.
class TestGame {
public:
    explicit TestGame(const std::string& userFolder) {
        gameInfo.SetFolders(userFolder, userFolder);
        std::string stage = "<Stage><Levels type=\"Match3\">";
        for (int round = 1; round <= 12; ++round) stage += "<level id=\"Rain" + std::to_string(round) + "\"/>";
        stage += "</Levels></Stage>";
        std::string list = "<LevelsList>";
        for (int i = 0; i < 9; ++i) list += stage;
        EXPECT_TRUE(gameInfo.LoadLevelsListFromText(list + "</LevelsList>"));
        if (gameInfo.isPlayerExist(kPlayer)) gameInfo.DeletePlayer(kPlayer);
        EXPECT_TRUE(gameInfo.AddNewPlayer(kPlayer));
        PlayerInfo& player = gameInfo.ActivePlayer();
        player.level = 1;
        player.cycle = 1;
        SetStage(3);
        SetRound(2);
        SetRainVolume(3);
    }
    ~TestGame() {
        gameInfo.DeletePlayer(kPlayer);
        gameInfo.setActivePlayer("");
        gameInfo.LevelMap().clear();
        gameInfo.LoadLevelsListFromText("<LevelsList/>");
        gameInfo.introStormMode = false;
        gameInfo.setScreensaver(false);
        gameInfo.setPreviewSSMode(false);
        gameInfo.SetFolders("", "");
    }
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // The stage keeps the rain volume the test gave the level.
    void SetStage(int stage) {
        gameInfo.ActivePlayer().stage = stage;
        SetRainVolume(_rainVolume);
    }
    // The first slot's levels count the rounds from 1.
    void SetRound(int round) {
        gameInfo.ActivePlayer().number = round;
        SetRainVolume(_rainVolume);
    }
    void SetRainVolume(int volume) {
        _rainVolume = volume;
        gameInfo.LevelMap().clear();
        Match3LevelParams level;
        level.name = gameInfo.getLevelFileName();
        level.rainVolume = std::to_string(volume);
        gameInfo.LevelMap().push_back(level);
    }
    void SetMenu(bool on) { gameInfo.introStormMode = on; }
    void SetScreensaver(bool on) { gameInfo.setScreensaver(on); }
    void SetPreview(bool on) { gameInfo.setPreviewSSMode(on); }

private:
    static constexpr const char* kPlayer = "FxTest";
    int _rainVolume = 3;
};
