// Every match-3 level the game's levels list names is in the game's level table, and is winnable: a bot
// that takes a moment over each move, as a player does, and uses the bonuses the field gives it wins it
// within its time at the normal difficulty in runs of several seeds.
#include "BotFixture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "core/Xml.h"

namespace {

// Ties the level list, the artefact catalogue and the running field together, with one
// parameterized test for each match-3 entry. The list is walked before the tests run, and the
// stage, slot and number counted there are later put into the player, from which the game must
// find the same level name. SetUp fills a shared table of piece counts, which is registered with
// the field through CatalogueCount and also serves as the test's own expectation. Each seeded run
// builds a fresh player and field and lets the bot play until the level is over, which is a win,
// or merely ended.
struct ShippedLevel {
    std::string name;
    std::string artefact;
    int stage = 0;
    int slot = 0;    // 1-based, in the stage
    int number = 0;  // 1-based, in the slot
};

// GoogleTest finds this by name and argument type, so a failure shows the level's name and not the
// struct's raw bytes.
void PrintTo(const ShippedLevel& level, std::ostream* os) { *os << level.name; }

std::vector<ShippedLevel> Match3LevelsOfTheList() {
    std::vector<ShippedLevel> levels;
    Xml::TiXmlDocument doc;
    doc.Parse(testing_support::ReadFile(ORVANDEL_SOURCE_DIR "/data/LevelsList.xml").c_str());
    if (!doc.RootElement()) return levels;
    int stage = 0;
    for (const Xml::TiXmlElement* s = doc.RootElement()->FirstChildElement(); s; s = s->NextSiblingElement()) {
        ++stage;
        int slot = 0;
        for (const Xml::TiXmlElement* l = s->FirstChildElement("Levels"); l; l = l->NextSiblingElement("Levels")) {
            // Counted before the type check, so slots of other types keep their place: a Match3
            // entry that follows one of another type gets slot 2.
            ++slot;
            const char* type = l->Attribute("type");
            if (!type || std::string(type) != "Match3") continue;
            std::vector<std::string> artefacts;
            for (const Xml::TiXmlElement* a = l->FirstChildElement("artefact"); a; a = a->NextSiblingElement("artefact")) {
                artefacts.push_back(a->Attribute("id") ? a->Attribute("id") : "");
            }
            int number = 0;
            for (const Xml::TiXmlElement* n = l->FirstChildElement("level"); n; n = n->NextSiblingElement("level")) {
                ++number;
                ShippedLevel level;
                level.name = n->Attribute("id") ? n->Attribute("id") : "";
                // Levels and artefacts pair up by position: level 2 takes artefacts[1]. A level
                // beyond the last artefact gets an empty name.
                level.artefact = number <= int(artefacts.size()) ? artefacts[size_t(number) - 1] : "";
                level.stage = stage;
                level.slot = slot;
                level.number = number;
                levels.push_back(level);
            }
        }
    }
    return levels;
}

// The pieces of each artefact as the built catalogue cuts them.
std::map<std::string, int>& PieceCounts() {
    static std::map<std::string, int> counts;
    return counts;
}

int CatalogueCount(const std::string& id) {
    auto it = PieceCounts().find(id);
    return it == PieceCounts().end() ? 0 : it->second;
}

class ShippedLevels : public BotFixture, public ::testing::WithParamInterface<ShippedLevel> {
protected:
    // A player who thinks this long over each move.
    static constexpr float kThinkTime = 1.0f;
    // Plays of each level, one seed of the random chips each.
    static constexpr int kRuns = 8;

    void SetUp() override {
        BotFixture::SetUp();
        testing_support::WriteFile(game / "levelnew.xml", testing_support::ReadFile(ORVANDEL_SOURCE_DIR "/data/levelnew.xml"));
        ASSERT_TRUE(gameInfo.LoadLevelsListFromText(testing_support::ReadFile(ORVANDEL_SOURCE_DIR "/data/LevelsList.xml")));
        Xml::TiXmlDocument catalogue;
        catalogue.Parse(testing_support::ReadFile(ORVANDEL_GAME_DIR "/Artefact.xml").c_str());
        ASSERT_NE(catalogue.RootElement(), nullptr) << "the build makes the artefact catalogue";
        // The table is static and outlives each test, so the counts of the one before are dropped
        // first.
        PieceCounts().clear();
        for (const Xml::TiXmlElement* a = catalogue.RootElement()->FirstChildElement("Artefact"); a;
             a = a->NextSiblingElement("Artefact")) {
            int count = 0;
            for (const Xml::TiXmlElement* e = a->FirstChildElement("element"); e; e = e->NextSiblingElement("element")) ++count;
            if (a->Attribute("idArtefact")) PieceCounts()[a->Attribute("idArtefact")] = count;
        }
        Match3::SetPieceCounter(&CatalogueCount);
    }

    void TearDown() override {
        Match3::SetPieceCounter(nullptr);
        BotFixture::TearDown();
        // gameInfo is shared between tests, so the shipped list must not stay loaded for the next
        // ones.
        gameInfo.LoadLevelsListFromText(kLevelsList);
    }
};

TEST_P(ShippedLevels, TheBotWinsWithinTheLevelsTime) {
    const ShippedLevel& level = GetParam();
    ASSERT_GT(CatalogueCount(level.artefact), 0) << level.artefact;
    int wins = 0;
    std::string runs;
    for (int seed = 1; seed <= kRuns; ++seed) {
        // A new player at the level, as the list places it.
        field.reset();
        // Win is expected to be exactly 1 after a won run, so no result of an earlier seed may
        // remain.
        usersGameExp.Clear();
        gameInfo.DeletePlayer("Bot");
        ASSERT_TRUE(gameInfo.AddNewPlayer("Bot"));
        gameInfo.setActivePlayer("Bot");
        PlayerInfo& player = gameInfo.ActivePlayer();
        player.stage = level.stage;
        player.level = level.slot;
        player.number = level.number;
        player.cycle = 1;
        player.difficultyLevel = 0.0f;
        player.hintsEnabled = false;
        ASSERT_EQ(gameInfo.getLevelFileName(), level.name);
        field = std::make_unique<Match3>("GameField", nullptr);
        // Seeded after the field is built and just before the level loads, so random numbers drawn
        // in the constructor cannot shift those of the level.
        RandomSeed(seed);
        LoadLevel();
        ASSERT_EQ(field->LevelName(), level.name);
        ASSERT_EQ(field->PieceTotal(), CatalogueCount(level.artefact))
            << "an \"A\" square for every piece of " << level.artefact;

        const float levelTime = field->LevelTime();
        int swaps = 0;
        while (!field->IsLevelOver() && !field->IsLevelEnded()) {
            // The think time is paid before every action, and each continue passes the loop
            // condition again, so the bot makes at most one swap or bonus a pass and stops once
            // the level is over or ended.
            Run(kThinkTime);
            if (!RunUntilSettled()) continue;
            if (UseBonus()) continue;
            Point a, b;
            if (!ChooseSwap(a, b)) continue;  // the field reshuffles by itself
            Click(a);
            Click(b);
            ++swaps;
        }
        const bool won = field->IsLevelOver();
        char line[96];
        std::snprintf(line, sizeof line, " %s(%d swaps, %.0f of %.0f s left)", won ? "won" : "lost", swaps,
                      std::max(field->RemainingTime(), 0.0f), levelTime);
        runs += line;
        if (!won) continue;
        // IsLevelEnded may follow the win some frames later; it gets up to 6 s before the result
        // is checked.
        for (float t = 0.0f; t < 6.0f && !field->IsLevelEnded(); t += kStep) Frame();
        EXPECT_TRUE(field->IsLevelEnded());
        EXPECT_EQ(usersGameExp.Get("Bot", level.name).Win, 1);
        ++wins;
    }
    std::printf("%s: won %d of %d:%s\n", level.name.c_str(), wins, kRuns, runs.c_str());
    EXPECT_GE(wins, 1) << level.name << " was never won in its time:" << runs;
}

// GoogleTest accepts only letters, digits and underscores here and wants unique names, so the
// level ids in the list must keep to that.
std::string LevelName(const ::testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(List, ShippedLevels, ::testing::ValuesIn(Match3LevelsOfTheList()), LevelName);

// A list that fails to parse or loses entries would otherwise just give fewer tests. Adding or
// removing a match-3 level means changing this number.
TEST(ShippedLevelsList, NamesFortyFourMatch3Levels) { EXPECT_EQ(Match3LevelsOfTheList().size(), 44u); }

}  // namespace
