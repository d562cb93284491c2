// The player's own windows over the main menu, played through the window: the players (a name typed and
// checked, a player chosen, a player deleted after a question), the options and the screensaver settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "platform/window/Window.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

using namespace testing_support;

namespace {

// The menu's and the windows' buttons by their centres, window pixels from the top-left.
constexpr int kProfileX = 122, kProfileY = 578;
constexpr int kOptionsX = 674, kOptionsY = 255;
constexpr int kScreensaversX = 688, kScreensaversY = 570;
constexpr int kRowX = 297, kFirstRowY = 158;
constexpr int kChooseX = 550, kChooseY = 184;
constexpr int kDeleteX = 550, kDeleteY = 254;
constexpr int kYesX = 322, kYesY = 370;
constexpr int kNoX = 478, kNoY = 370;

// Types the text into the window a key every two frames from `frame`; returns the frame after the last key.
int TypeText(GameDriver& game, int frame, const std::string& text) {
    for (char c : text) {
        const bool upper = c >= 'A' && c <= 'Z';
        std::string key(1, upper ? c : static_cast<char>(c - 'a' + 'A'));
        if (c == ' ') key = "Space";
        game.At(frame, [&game, key, upper] { game.TapKey(key, upper ? platform::Window::ModShift : 0); });
        frame += 2;
    }
    return frame;
}

int Erase(GameDriver& game, int frame, int count) {
    for (int i = 0; i < count; ++i, frame += 2) game.At(frame, [&game] { game.TapKey("Backspace"); });
    return frame;
}

std::string ShownRefusal() {
    Layer* layer = Core::guiManager.getLayer("Players");
    return layer ? layer->getWidget("NameMessage")->_text : "<no players window>";
}

std::string StringResource(const std::string& id) {
    auto it = Core::guiManager.Strings().find(id);
    return it == Core::guiManager.Strings().end() ? "<no " + id + ">" : it->second;
}

std::string ActivePlayerProperty() {
    auto it = Core::guiManager.Properties().find("ActivePlayer");
    return it == Core::guiManager.Properties().end() ? "" : it->second;
}

void ExpectCleanLog(const GameDriver& game) {
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;
}

// The chosen row's light lettering over the list's dark ground (the other rows are lettered grey).
bool ChosenLettering(int r, int g, int b) { return r > 200 && g > 200 && b > 140; }
// The dark ink of the windows' lines on parchment.
bool Ink(int r, int g, int b) { return r < 110 && g < 90 && b < 70; }
// The slider's gilded filling.
bool Gilded(int r, int g, int b) { return r > 200 && g > 120 && b < 110; }

// On the first start there is nobody to greet: the players window stands over the menu and asks for a name;
// each name it refuses says why, and the one it takes becomes the active player, greeted and saved.
TEST(PlayersScreen, TheFirstStartAsksForANameAndTheRulesSayWhy) {
    GameDriver game(BuiltGameFolder());
    game.KeepPlayersWindow();
    std::vector<std::string> layersAtStart;
    game.At(10, [&] { layersAtStart = ScreenLayerNames(); });

    struct Case {
        std::string typed;
        std::string refusal;  // string resource; empty when the name is taken
    };
    // "Bo" is made first, so the second "Bo" finds it.
    const std::vector<Case> cases = {{"", "NameEmpty"},
                                     {"Fifteen Letters", "NameTooLong"},
                                     {"Bo", ""},
                                     {"Bo", "NameTaken"},
                                     {"Ann", ""}};
    std::vector<std::string> shown(cases.size()), expected(cases.size());
    std::vector<int> players(cases.size());
    int frame = 20;
    int tooLongFrame = -1;
    for (size_t i = 0; i < cases.size(); ++i) {
        frame = TypeText(game, frame, cases[i].typed);
        game.At(frame, [&game] { game.TapKey("Return"); });
        frame += 4;
        game.At(frame, [&, i] {
            shown[i] = ShownRefusal();
            expected[i] = StringResource(cases[i].refusal.empty() ? "NameMade" : cases[i].refusal);
            players[i] = gameInfo.getNumberOfPlayers();
        });
        if (cases[i].refusal == "NameTooLong") {
            tooLongFrame = frame;
            game.CaptureAt(frame);
        }
        frame = Erase(game, frame + 2, static_cast<int>(cases[i].typed.size()));
    }
    std::string active, property;
    game.At(frame + 4, [&] {
        active = gameInfo.getName();
        property = ActivePlayerProperty();
    });
    game.At(frame + 6, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(frame + 100), 0);
    ExpectCleanLog(game);

    EXPECT_EQ(layersAtStart, (std::vector<std::string>{"MainMenuFon", "MyMainMenu", "Players"}));
    const std::vector<int> expectedPlayers = {0, 0, 1, 1, 2};
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(shown[i], expected[i]) << "typed \"" << cases[i].typed << "\"";
        EXPECT_EQ(players[i], expectedPlayers[i]) << "typed \"" << cases[i].typed << "\"";
    }
    EXPECT_EQ(active, "Ann");
    EXPECT_EQ(property, "Ann") << "the menu's texts name the new player";
    const std::string saved = ReadFile(game.UserDataFolder() + "/GameInfo.xml");
    EXPECT_NE(saved.find("<Player name=\"Bo\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Player name=\"Ann\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<ActivePlayer name=\"Ann\" />"), std::string::npos) << saved;

    const platform::gpu::FrameImage* refused = game.Captured(tooLongFrame);
    ASSERT_NE(refused, nullptr);
    platform::gpu::WritePng(*refused, OutputDir() + "/players-name-refused.png");
    // The reason in ink on the parchment between the name's field and "Back"; the typed name in its field.
    EXPECT_GT(CountPixels(*refused, 200, 436, 600, 458, Ink), 150) << "the refusal's line";
    EXPECT_GT(CountPixels(*refused, 170, 394, 420, 422, ChosenLettering), 60) << "the typed name";
    EXPECT_GT(CountPixels(*refused, 460, 300, 640, 370, Parchment), 8000) << "the window's parchment";
}

}  // namespace

namespace {

// Two players made on the first start: choosing one makes it the menu's and the saved game's active player,
// and "continue" plays that player's game; the players window opens from the menu's button, deleting there asks
// first, and deleting the active player hands the game to the one left.
TEST(PlayersScreen, ChooseAndDeleteFollowTheMenuAndTheSavedGame) {
    GameDriver game(BuiltGameFolder());
    game.KeepPlayersWindow();
    int frame = TypeText(game, 10, "Bea");
    game.At(frame, [&game] { game.TapKey("Return"); });
    frame = TypeText(game, frame + 4, "Ann");
    game.At(frame, [&game] { game.TapKey("Return"); });
    // The list: "Bea" and "Ann", the one made last, chosen.
    const int twoPlayersFrame = frame + 30;
    game.CaptureAt(twoPlayersFrame);
    std::string activeAfterMaking;
    game.At(twoPlayersFrame, [&] { activeAfterMaking = gameInfo.getName(); });
    // "Bea" chosen from the list; the window closes.
    game.ClickAt(twoPlayersFrame + 2, kRowX, kFirstRowY);
    game.ClickAt(twoPlayersFrame + 8, kChooseX, kChooseY);
    std::string activeChosen, propertyChosen, savedChosen;
    std::vector<std::string> layersChosen;
    game.At(twoPlayersFrame + 20, [&] {
        activeChosen = gameInfo.getName();
        propertyChosen = ActivePlayerProperty();
        layersChosen = ScreenLayerNames();
        savedChosen = ReadFile(game.UserDataFolder() + "/GameInfo.xml");
    });
    game.CaptureAt(twoPlayersFrame + 40);
    // Deleting "Bea", the active one, from the players window the menu's button opens: "No" keeps her, "Yes"
    // deletes her and "Ann" is the one left.
    const int del = twoPlayersFrame + 50;
    game.ClickAt(del, kProfileX, kProfileY);
    std::vector<std::string> layersOpen;
    game.At(del + 8, [&] { layersOpen = ScreenLayerNames(); });
    game.ClickAt(del + 10, kRowX, kFirstRowY);
    game.ClickAt(del + 16, kDeleteX, kDeleteY);
    std::string topAsking;
    game.At(del + 24, [&] { topAsking = TopLayerName(); });
    game.ClickAt(del + 26, kNoX, kNoY);
    int playersAfterNo = -1;
    game.At(del + 34, [&] { playersAfterNo = gameInfo.getNumberOfPlayers(); });
    game.ClickAt(del + 36, kDeleteX, kDeleteY);
    game.ClickAt(del + 46, kYesX, kYesY);
    std::string activeAfterDelete, propertyAfterDelete, savedAfterDelete, listedAfterDelete;
    game.At(del + 56, [&] {
        activeAfterDelete = gameInfo.getName();
        propertyAfterDelete = ActivePlayerProperty();
        savedAfterDelete = ReadFile(game.UserDataFolder() + "/GameInfo.xml");
        listedAfterDelete =
            Core::guiManager.getLayer("Players")->getWidget("PlayersList")->QueryState(Message("CurrentItem")).getData();
    });
    game.CaptureAt(del + 58);
    game.At(del + 60, [&game] { game.TapKey("Escape"); });
    game.CaptureAt(del + 66);
    // "Continue" plays the game of the player the menu greets.
    game.ClickAt(del + 70, kMenuButtonX, kContinueY);
    std::string playing;
    game.At(del + 250, [&] { playing = gameInfo.getName() + " on " + TopLayerName(); });
    game.At(del + 252, [&game] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(del + 400), 0);
    ExpectCleanLog(game);

    EXPECT_EQ(layersOpen, (std::vector<std::string>{"MainMenuFon", "MyMainMenu", "Players"}));
    EXPECT_EQ(activeAfterMaking, "Ann");
    EXPECT_EQ(activeChosen, "Bea");
    EXPECT_EQ(propertyChosen, "Bea");
    EXPECT_EQ(layersChosen, MainMenuLayers());
    EXPECT_NE(savedChosen.find("<ActivePlayer name=\"Bea\" />"), std::string::npos) << savedChosen;
    EXPECT_EQ(topAsking, "DeletePlayerConfirm");
    EXPECT_EQ(playersAfterNo, 2) << "\"No\" deletes nobody";
    EXPECT_EQ(activeAfterDelete, "Ann");
    EXPECT_EQ(propertyAfterDelete, "Ann");
    EXPECT_EQ(listedAfterDelete, "Ann");
    EXPECT_EQ(savedAfterDelete.find("<Player name=\"Bea\""), std::string::npos) << savedAfterDelete;
    EXPECT_NE(savedAfterDelete.find("<Player name=\"Ann\""), std::string::npos) << savedAfterDelete;
    EXPECT_NE(savedAfterDelete.find("<ActivePlayer name=\"Ann\" />"), std::string::npos) << savedAfterDelete;
    EXPECT_EQ(playing, "Ann on StageLayer_1");

    const platform::gpu::FrameImage* two = game.Captured(twoPlayersFrame);
    const platform::gpu::FrameImage* greetedBea = game.Captured(twoPlayersFrame + 40);
    const platform::gpu::FrameImage* afterDelete = game.Captured(del + 58);
    const platform::gpu::FrameImage* greetedAnn = game.Captured(del + 66);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(greetedBea, nullptr);
    ASSERT_NE(afterDelete, nullptr);
    ASSERT_NE(greetedAnn, nullptr);
    platform::gpu::WritePng(*two, OutputDir() + "/players-two.png");
    platform::gpu::WritePng(*greetedBea, OutputDir() + "/players-menu-greets-bea.png");
    platform::gpu::WritePng(*afterDelete, OutputDir() + "/players-after-delete.png");
    platform::gpu::WritePng(*greetedAnn, OutputDir() + "/players-menu-greets-ann.png");
    // Two rows: "Bea" above, and "Ann", the one just made, lit as the chosen one.
    EXPECT_GT(CountPixels(*two, 200, 174, 400, 200, ChosenLettering), 30) << "Ann's row is lit";
    EXPECT_EQ(CountPixels(*two, 200, 146, 400, 172, ChosenLettering), 0) << "Bea's row is not";
    EXPECT_GT(CountPixels(*two, 200, 146, 400, 172, [](int r, int g, int b) { return r > 120 && g > 120 && b > 100; }),
              30)
        << "Bea's row is lettered";
    EXPECT_GT(CountPixels(*two, 460, 300, 640, 370, Parchment), 8000) << "the window's parchment";
    // Left alone, "Ann" is the list's one row, chosen.
    EXPECT_GT(CountPixels(*afterDelete, 200, 146, 400, 172, ChosenLettering), 30) << "Ann's row, now the first";
    EXPECT_EQ(CountPixels(*afterDelete, 200, 174, 400, 200, ChosenLettering), 0) << "no second row";
    // The menu's welcome line names the active player: another name, other pixels, and nothing else changes
    // on the menu's frame around it.
    EXPECT_GT(CountChanged(*greetedBea, *greetedAnn, 60, 538, 185, 562), 40) << "the welcome line's name";
    EXPECT_LT(CountChanged(*greetedBea, *greetedAnn, 0, 566, 240, 600), 40) << "the frame below the line";
    // With the players window open the whole welcome ("Welcome," and the name) still shows below it, only
    // dimmed by the window's shade (12, 8, 4 at 150 of 255): every letter of it as the bare menu draws it.
    int letters = 0, covered = 0;
    for (int y = 522; y < 564; ++y) {  // the box the welcome stands in
        for (int x = 30; x < 215; ++x) {
            const std::uint32_t bare = greetedAnn->PixelRgba(x, y);
            const int r = (bare >> 24) & 0xFF, g = (bare >> 16) & 0xFF, b = (bare >> 8) & 0xFF;
            if (r < 170 || g < 150) continue;  // not a letter of the light lettering
            ++letters;
            const std::uint32_t shaded = ((r * 105 + 12 * 150) / 255u) << 24 | ((g * 105 + 8 * 150) / 255u) << 16 |
                                         ((b * 105 + 4 * 150) / 255u) << 8 | 0xFFu;
            covered += !SameColour(two->PixelRgba(x, y), shaded, 12);
        }
    }
    EXPECT_GT(letters, 150) << "the welcome's letters";
    EXPECT_LT(covered * 50, letters) << covered << " of " << letters << " letter pixels hidden by the window";
}

}  // namespace

namespace {

// Music and sound volumes, full screen and the cursor: a change is heard or seen at once, saved, and there
// again after a restart.
TEST(OptionsScreen, AChangeIsAppliedAtOnceAndSurvivesARestart) {
    std::string saved;
    {
        GameDriver game(BuiltGameFolder());
        game.ClickAt(10, kOptionsX, kOptionsY);
        std::string top;
        int musicBefore = -1;
        game.At(20, [&] {
            top = TopLayerName();
            musicBefore = gameInfo.getMusicVolume();
        });
        game.CaptureAt(24);
        // Near the left end of the music's track, then of the sound's; the cursor's box off.
        game.ClickAt(26, 370, 194);
        game.ClickAt(32, 400, 256);
        game.ClickAt(38, 182, 378);
        // The full screen box on: the window goes full screen at once.
        bool fullBefore = true;
        game.At(40, [&] { fullBefore = application && application->IsFullscreen(); });
        game.ClickAt(40, 182, 324);
        int music = -1, sound = -1, mixerMusic = -1, mixerSound = -1;
        bool cursorOption = true, cursorSaved = true, full = false, fullMode = false, fullSaved = false;
        game.At(44, [&] {
            full = application && application->IsFullscreen();
            fullMode = application && application->GetMainWindow()->WindowMode() == 0;
            fullSaved = gameInfo.getFullscreen();
            music = gameInfo.getMusicVolume();
            sound = gameInfo.getSoundVolume();
            mixerMusic = static_cast<int>(Sound::soundSystem.GetMusicVolume());
            mixerSound = static_cast<int>(Sound::soundSystem.GetSoundVolume());
            cursorOption = application && application->GetCustomCursorOption();
            cursorSaved = gameInfo.getCustomCursor();
        });
        game.CaptureAt(46);
        game.At(48, [&game] { game.TapKey("Escape"); });
        std::vector<std::string> layersAfter;
        game.At(56, [&] { layersAfter = ScreenLayerNames(); });
        game.At(58, [&game] { game.CloseWindow(); });
        EXPECT_EQ(game.Run(200), 0);
        ExpectCleanLog(game);
        EXPECT_EQ(top, "Options");
        EXPECT_EQ(musicBefore, 60) << "the default saved game's music volume";
        EXPECT_GT(music, 5);
        EXPECT_LT(music, 40);
        EXPECT_GT(sound, music);
        EXPECT_LT(sound, 60);
        EXPECT_EQ(mixerMusic, music) << "the music is heard at the new volume at once";
        EXPECT_EQ(mixerSound, sound);
        EXPECT_FALSE(cursorSaved);
        EXPECT_FALSE(cursorOption) << "the window's own cursor comes back at once";
        EXPECT_FALSE(fullBefore);
        EXPECT_TRUE(full);
        EXPECT_TRUE(fullMode);
        EXPECT_TRUE(fullSaved);
        EXPECT_EQ(layersAfter, MainMenuLayers());
        saved = ReadFile(game.UserDataFolder() + "/GameInfo.xml");
        const platform::gpu::FrameImage* before = game.Captured(24);
        const platform::gpu::FrameImage* after = game.Captured(46);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        platform::gpu::WritePng(*before, OutputDir() + "/options.png");
        platform::gpu::WritePng(*after, OutputDir() + "/options-changed.png");
        // The music's track is filled to its handle: less gold after the volume went down, and the sound's the same.
        const int goldBefore = CountPixels(*before, 330, 182, 572, 206, Gilded);
        const int goldAfter = CountPixels(*after, 330, 182, 572, 206, Gilded);
        EXPECT_GT(goldBefore, goldAfter + 200) << "the music's filling shrinks with the volume";
        EXPECT_GT(CountPixels(*before, 170, 300, 200, 330, Gilded), 60) << "the full screen box's rim";
        EXPECT_GT(CountPixels(*before, 200, 170, 600, 400, Ink), 600) << "the options' lines";
        EXPECT_GT(CountPixels(*before, 460, 400, 640, 440, Parchment), 3000) << "the window's parchment";
    }

    GameDriver again(BuiltGameFolder());
    std::filesystem::create_directories(again.UserDataFolder());
    WriteFile(again.UserDataFolder() + "/GameInfo.xml", saved);
    int music = -1, mixerMusic = -2, sound = -1, mixerSound = -2;
    bool cursorOption = true, full = false;
    again.At(10, [&] {
        full = application && application->IsFullscreen();
        music = gameInfo.getMusicVolume();
        sound = gameInfo.getSoundVolume();
        mixerMusic = static_cast<int>(Sound::soundSystem.GetMusicVolume());
        mixerSound = static_cast<int>(Sound::soundSystem.GetSoundVolume());
        cursorOption = application && application->GetCustomCursorOption();
    });
    again.At(12, [&again] { again.CloseWindow(); });
    EXPECT_EQ(again.Run(100), 0);
    EXPECT_GT(music, 5);
    EXPECT_LT(music, 40);
    EXPECT_EQ(mixerMusic, music);
    EXPECT_EQ(mixerSound, sound);
    EXPECT_FALSE(cursorOption);
    EXPECT_TRUE(full) << "the game comes back full screen";
}

// The screensaver settings: "Cancel" keeps what was kept, "Ok" takes the page, and the saved game holds it.
TEST(ScreensaverOptionsScreen, OkKeepsThePageAndCancelDoesNot) {
    GameDriver game(BuiltGameFolder());
    bool enabledAtStart = false, afterCancel = false, afterOk = true;
    std::string top;
    game.At(5, [&] { enabledAtStart = gameInfo.isScreensaverEnabled(); });
    game.ClickAt(10, kScreensaversX, kScreensaversY);
    game.At(20, [&] { top = TopLayerName(); });
    game.CaptureAt(22);
    game.ClickAt(24, 182, 158);  // the screensaver's box off
    game.ClickAt(30, 510, 480);  // "Cancel"
    game.At(38, [&] { afterCancel = gameInfo.isScreensaverEnabled(); });
    game.ClickAt(40, kScreensaversX, kScreensaversY);
    game.ClickAt(50, 182, 158);
    game.ClickAt(56, 290, 480);  // "Ok"
    std::string saved;
    std::vector<std::string> layersAfter;
    game.At(64, [&] {
        afterOk = gameInfo.isScreensaverEnabled();
        layersAfter = ScreenLayerNames();
        saved = ReadFile(game.UserDataFolder() + "/GameInfo.xml");
    });
    game.At(66, [&game] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(200), 0);
    ExpectCleanLog(game);
    EXPECT_TRUE(enabledAtStart);
    EXPECT_EQ(top, "SSOptions");
    EXPECT_TRUE(afterCancel);
    EXPECT_FALSE(afterOk);
    EXPECT_EQ(layersAfter, MainMenuLayers());
    EXPECT_NE(saved.find("<ScreensaverOptions ssEnable=\"false\""), std::string::npos) << saved;
    const platform::gpu::FrameImage* page = game.Captured(22);
    ASSERT_NE(page, nullptr);
    platform::gpu::WritePng(*page, OutputDir() + "/screensaver-options.png");
    // The seven countries' cells in a row under their line, each dark with its lock.
    for (int cell = 0; cell < 7; ++cell) {
        const int left = 258 + cell * 42;
        EXPECT_GT(CountPixels(*page, left, 220, left + 36, 252, [](int r, int g, int b) { return r < 60 && g < 60 && b < 60; }),
                  150)
            << "cell " << cell;
    }
    EXPECT_GT(CountPixels(*page, 200, 136, 600, 420, Ink), 800) << "the settings' lines";
}

}  // namespace
