#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ReportLog.h"
#include "TestSupport.h"
#include "state/GameInfo.h"

// A game state of its own for each test, with a game folder and a user-data folder in fresh places and
// the log in a file of its own, so that reports can be counted.
struct StateFixture : ::testing::Test {
    testing_support::TempDir game;
    testing_support::TempDir user;
    testing_support::ReportLog log;
    GameInfo info;

    // Stage 1 is the worked example: a match-3 slot of three levels, a hidden-object slot and a match-3
    // slot of two; stages 2 to 7 hold one match-3 slot of two levels each.
    static constexpr const char* kExampleLevels = R"(<LevelsList>
  <Stage>
    <Levels type="Match3"><level id="A1"/><level id="A2"/><level id="A3"/>
      <artefact id="a1"/><artefact id="a2"/><artefact id="a3"/></Levels>
    <Levels type="ISpy" file="ISpy\One.xml"><level id="I1"/>
      <artefact id="i1"/><artefact id="i2"/><artefact id="i3"/><artefact id="i4"/></Levels>
    <Levels type="Match3"><level id="C1"/><level id="C2"/><artefact id="c1"/><artefact id="c2"/></Levels>
  </Stage>
  <Stage><Levels type="Match3"><level id="S2a"/><level id="S2b"/><artefact id="s2a"/><artefact id="s2b"/></Levels></Stage>
  <Stage><Levels type="Match3"><level id="S3a"/><level id="S3b"/><artefact id="s3a"/><artefact id="s3b"/></Levels></Stage>
  <Stage><Levels type="Match3"><level id="S4a"/><level id="S4b"/><artefact id="s4a"/><artefact id="s4b"/></Levels></Stage>
  <Stage><Levels type="Match3"><level id="S5a"/><level id="S5b"/><artefact id="s5a"/><artefact id="s5b"/></Levels></Stage>
  <Stage><Levels type="Match3"><level id="S6a"/><level id="S6b"/><artefact id="s6a"/><artefact id="s6b"/></Levels></Stage>
  <Stage>
    <Levels type="Match3"><level id="S7a"/><level id="S7b"/><artefact id="s7a"/><artefact id="s7b"/></Levels>
    <Levels type="Bonus" file="ISpy\B7.xml" actions="ISpy\B7a.xml"><level id="B7"/><artefact id="Crystal7"/></Levels>
  </Stage>
</LevelsList>)";

    void SetUp() override {
        info.SetFolders(game.Path(), user.Path());
        std::filesystem::create_directories(user / "Log");
    }

    void UseExampleLevels() { ASSERT_TRUE(info.LoadLevelsListFromText(kExampleLevels)); }

    // A profile made active, placed at a position of the journey.
    PlayerInfo& Place(const std::string& name, int stage, int level, int number, int cycle = 1) {
        if (!info.isPlayerExist(name)) info.AddNewPlayer(name);
        info.setActivePlayer(name);
        PlayerInfo& p = info.GetPlayer(name);
        p.stage = stage;
        p.level = level;
        p.number = number;
        p.cycle = cycle;
        return p;
    }
};
