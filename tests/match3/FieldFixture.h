#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GridFixture.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "core/EventScheduler.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "sound/SoundSystem.h"
#include "match3/Match3.h"
#include "state/GameInfo.h"
#include "state/UsersGameExp.h"

// A match-3 field of its own for each test, headless and without pictures, over a game folder written by
// the test: its levels, constants and levels list, and a fresh player "Bot" on stage 1, level 1.
struct FieldFixture : ::testing::Test {
    testing_support::TempDir game;
    testing_support::TempDir user;
    testing_support::ReportLog log;
    std::unique_ptr<Match3> field;

    static constexpr float kStep = 1.0f / 60.0f;

    // "Plain" is what the bot plays; "Shapes" has every kind of square.
    static constexpr const char* kLevels = R"(<?xml version="1.0"?>
<Levels>
  <Level name="Plain" time="30" chips="12345" sun_inc4="0.2" sun_inc5="0.3" sun_inc6="0.4" alpha="200">
    <Line>11111111</Line><Line>11111111</Line><Line>11111111</Line><Line>11111111</Line>
    <Line>11111111</Line><Line>11111111</Line><Line>11111111</Line><Line>11111111</Line>
  </Level>
  <Level name="Shapes" time="100" chips="123456">
    <Line>0111110</Line><Line>1A1-1+1</Line><Line>1ZX1*11</Line><Line>1LBRTM1</Line><Line>1111A11</Line>
  </Level>
</Levels>)";

    // "Plain" with the two pieces of its artefact in the third row.
    static constexpr const char* kPieceLevels = R"(<?xml version="1.0"?>
<Levels>
  <Level name="Plain" time="100" chips="12345" sun_inc4="0.2" sun_inc5="0.3" sun_inc6="0.4">
    <Line>111111</Line><Line>111111</Line><Line>1A11A1</Line><Line>111111</Line><Line>111111</Line><Line>111111</Line>
  </Level>
  <Level name="Shapes" time="100" chips="123456">
    <Line>0111110</Line><Line>1A1-1+1</Line><Line>1ZX1*11</Line><Line>1LBRTM1</Line><Line>1111A11</Line>
  </Level>
</Levels>)";

    // Each stage's panel holds eight artefacts, as the game's stages do; the later slots are never played here.
    static constexpr const char* kLevelsList = R"(<LevelsList>
  <Stage><Levels type="Match3"><level id="Plain"/><level id="Shapes"/><artefact id="a1"/><artefact id="a2"/></Levels>
    <Levels type="Match3"><level id="Plain"/><artefact id="a3"/><artefact id="a4"/><artefact id="a5"/><artefact id="a6"/><artefact id="a7"/><artefact id="a8"/></Levels></Stage>
  <Stage><Levels type="Match3"><level id="Plain"/><artefact id="b1"/></Levels>
    <Levels type="Match3"><level id="Plain"/><artefact id="b2"/><artefact id="b3"/><artefact id="b4"/><artefact id="b5"/><artefact id="b6"/><artefact id="b7"/><artefact id="b8"/></Levels></Stage>
  <Stage><Levels type="Match3"><level id="Plain"/><artefact id="c1"/></Levels>
    <Levels type="Match3"><level id="Plain"/><artefact id="c2"/><artefact id="c3"/><artefact id="c4"/><artefact id="c5"/><artefact id="c6"/><artefact id="c7"/><artefact id="c8"/></Levels></Stage>
</LevelsList>)";

    // The artefact panels' constants: a 40-unit box round the assembling artefact, the stage's slots low left.
    static constexpr const char* kArtefactPanels = R"(<ArtefactPanels><Constants>
  <AssemblingCenterPos x="20" y="20"/><AssemblingCircleShift x="50" y="0"/><AssemblingCountFont value="arial"/>
  <BackArtefactCompleteTexture value="#BackComplete"/><BackArtefactIncompleteTexture value="#BackIncomplete"/>
  <FlyAssembled value="Trail"/><CellTextureId value="#Cell"/><CellOffTextureId value="#CellOff"/>
  <DropMinX value="0"/><DropMaxX value="0"/><TickPlacedPos x="8" y="8"/><LeftTooltipsOnItems value="false"/>
  <TrainArtefactId value="a1"/></Constants>
  <AssemblingArtefacts><pos x="0" y="0"/></AssemblingArtefacts><AssembledArtefacts><pos x="40" y="40"/></AssembledArtefacts>
</ArtefactPanels>)";

    void SetUp() override {
        testing_support::WriteFile(game / "levelnew.xml", kLevels);
        testing_support::WriteFile(game / "GameConstants.xml",
                                   "<GameConstants><Constants><AssemblingCenterPos x=\"125\" y=\"345\"/>"
                                   "<PanelTitlePos x=\"150\" y=\"520\"/></Constants>" +
                                       std::string(kArtefactPanels) + "</GameConstants>");
        testing_support::WriteFile(game / "GameplayConst.xml",
                                   "<GameplayConst><Common><TooltipShowDelayDefault value=\"0.5\"/></Common>"
                                   "<TimeBonus value=\"5\"/></GameplayConst>");
        testing_support::WriteFile(game / "FieldScopeDxDy.xml",
                                   "<Scope><Stages><Stage1><Position1 x=\"1\" y=\"2\"/><Position2 x=\"3\" y=\"4\"/>"
                                   "<Position3 x=\"5\" y=\"6\"/></Stage1></Stages></Scope>");
        std::filesystem::create_directories(user / "Log");
        gameInfo.SetFolders(game.Path(), user.Path());
        usersGameExp.SetFolder(user.Path());
        usersGameExp.Clear();
        ASSERT_TRUE(gameInfo.LoadLevelsListFromText(kLevelsList));
        if (gameInfo.isPlayerExist("Bot")) gameInfo.DeletePlayer("Bot");
        ASSERT_TRUE(gameInfo.AddNewPlayer("Bot"));
        gameInfo.setActivePlayer("Bot");
        PlayerInfo& player = gameInfo.ActivePlayer();
        player.stage = 1;
        player.level = 1;
        player.number = 1;
        player.cycle = 1;
        player.hintsEnabled = false;
        gameInfo.setRelaxedMode(false);
        Core::messageManager.Clear();
        Sound::soundSystem.ClearPlayedSamples();
        RandomSeed(1234);
        field = std::make_unique<Match3>("GameField", nullptr);
    }

    void TearDown() override { field.reset(); }

    // Frames of the field and the delayed calls, as the main loop runs them.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) Frame();
    }
    void Frame() {
        field->Update(kStep);
        eventScheduler.Update(kStep);
    }
    // Frames until nothing moves on the field and it takes moves again.
    bool RunUntilSettled(float limit = 20.0f) {
        for (float t = 0.0f; t < limit; t += kStep) {
            Frame();
            if (!field->IsBusy() && !field->IsRefillPending() && field->Grid().Removed().empty() &&
                !field->IsCollapsePending() && field->Grid().CheckMoves() != Match3Parts::FieldGrid::Moves::UNSETTLED &&
                AllAtRest()) {
                return true;
            }
        }
        return false;
    }
    bool AllAtRest() const { return field->Grid().AtRest(); }
    // The field's and the screen's effects run to their ends with nothing else moving; false when one
    // outlives the limit.
    bool RunEffects(float limit = 10.0f) {
        for (float t = 0.0f; t < limit; t += kStep) {
            if (field->FieldEffects().Size() == 0 && field->ScreenEffects().Size() == 0) return true;
            field->FieldEffects().UpdatePass(kStep);
            field->ScreenEffects().UpdatePass(kStep);
        }
        return false;
    }
    void LoadLevel() {
        field->AcceptMessage(Message("LoadLevel"));
        ASSERT_TRUE(field->HasLevel());
        ASSERT_TRUE(RunUntilSettled());
    }
    // The game-space centre of a cell.
    Point CellPoint(int i, int j) const {
        const Point& origin = field->Grid().Origin();
        return Point(origin.x + 40 * i + 20, origin.y + 40 * j + 20);
    }
    bool Played(const std::string& sample) const {
        for (const std::string& id : Sound::soundSystem.PlayedSamples()) {
            if (id == sample) return true;
        }
        return false;
    }
    // Every queued message, in order; the queue is left empty.
    std::vector<std::string> TakeMessages() {
        std::vector<std::string> names;
        while (!Core::messageManager.IsEmpty()) names.push_back(Core::messageManager.PopMessage().publisher);
        return names;
    }
};
