// The altar screen between the stages: how many stones stand open for a player, the arrival of a new stone step
// by step, the final credits with their skip fade, what the screen answers the scripts, and a falling picture
// that the data places outside the game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ReportLog.h"
#include "TestSupport.h"
#include "core/MessageManager.h"
#include "hidden_object/PrepareAltarEffects.h"
#include "state/GameInfo.h"
#include "ui/TextureLookup.h"

using namespace testing_support;
using HiddenObject::AltarOpenStones;
using HiddenObject::NewArtefactAnim;
using HiddenObject::PrepareAltarEffects;

namespace {

// Seven stones numbered from the last to the first (so that sorting shows), each with a key stone and a ray;
// fall: the "texFall" of every stone.
std::string AltarFile(const std::string& fall = "#PhanteonElement") {
    std::string stones, keys, rays;
    for (int i = 0; i < 7; ++i) {
        const std::string x = std::to_string(60 + 66 * i);
        stones += "<Stone texture=\"#PhanteonStone" + std::to_string(i) + "\" texFall=\"" + fall + "\" Number=\"" +
                  std::to_string(7 - i) + "\"><position x=\"" + x + "\" y=\"230\"/><posSimvol x=\"" + x +
                  "\" y=\"300\"/><ElementFullParam x=\"" + x + "\" y=\"250\" rotation=\"0\" width=\"24\"/></Stone>";
        keys += "<KeyStone><Key x=\"" + x + "\" y=\"300\" Height=\"10\"/><Key x=\"285\" y=\"539\" Height=\"20\"/>"
                "<Color r=\"200\" g=\"100\" b=\"50\"/></KeyStone>";
        rays += "<Ray texture=\"#FonRay\"><PositionStart x=\"" + x + "\" y=\"520\"/><PositionEnd x=\"" +
                std::to_string(60 + 66 * i + 70) + "\" y=\"300\"/><Color r=\"255\" g=\"200\" b=\"100\"/></Ray>";
    }
    return "<MenuEffect><MainMenuFon><Stone>" + stones + "</Stone><Rays>" + rays + "</Rays><FlashStone>" + keys +
           "</FlashStone><Button><ButtonAltar name=\"map\"><state normal=\"#A\" active=\"#B\" pressed=\"#C\"/>"
           "<position x=\"700\" y=\"500\"/></ButtonAltar></Button>"
           "<KeyTremble><Key x=\"0\" y=\"0\"/><Key x=\"5\" y=\"-5\"/><Key x=\"0\" y=\"0\"/></KeyTremble>"
           "</MainMenuFon></MenuEffect>";
}

constexpr float kStep = 0.25f;  // a binary fraction: the sequence's times fall on whole steps

struct AltarScreenTest : ::testing::Test {
    TempDir dir;
    ScopedWorkingDir cwd{dir.Path()};
    TextureLookupFunc previous;
    void SetUp() override {
        previous = SetTextureLookup([](const std::string&) -> RectangleTexture* { return nullptr; });
        static int players = 0;
        gameInfo.AddNewPlayer("AltarScreen" + std::to_string(++players));
        WriteFile(dir / "MenuEffect.xml", AltarFile());
    }
    void TearDown() override {
        SetTextureLookup(previous);
        Core::messageManager.Clear();
    }
    void Player(int cycle, int stage) {
        gameInfo.ActivePlayer().cycle = cycle;
        gameInfo.setStage(stage);
    }
};

TEST(AltarOpenStonesTable, ByCycleStageRoundAndWhetherANewStoneIsComing) {
    struct Case {
        int cycle, stage, round;
        bool newArtefact;
        int open;
    };
    const Case cases[] = {
        {1, 0, 1, false, 0}, {1, 1, 1, false, 0}, {1, 2, 1, false, 1}, {1, 3, 1, false, 2}, {1, 7, 1, false, 6},
        // The stone about to open is still closed; the stage after the seventh reads 1: the seventh opens then.
        {1, 2, 1, true, 0},  {1, 3, 1, true, 1},  {1, 7, 1, true, 5},  {1, 1, 1, true, 6},
        // The second journey's first round replays the seventh stone; later all seven stand open.
        {2, 1, 1, true, 6},  {2, 1, 1, false, 7}, {2, 3, 2, true, 7},  {3, 1, 1, true, 7}, {3, 5, 1, false, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AltarOpenStones(c.cycle, c.stage, c.round, c.newArtefact), c.open)
            << "cycle " << c.cycle << " stage " << c.stage << " round " << c.round << " new " << c.newArtefact;
    }
}

TEST_F(AltarScreenTest, InitOpensTheWonStagesStonesInTheirNumbersOrder) {
    PrepareAltarEffects screen("PrepareAltarEffects");
    ASSERT_EQ(screen.Stones().size(), 7u);
    EXPECT_FALSE(screen.IsInitialized());
    // Before "Init" the buttons take no press.
    EXPECT_FALSE(screen.MouseDown(Point(288, 23)));
    Player(1, 4);
    screen.AcceptMessage(Message("Init"));
    EXPECT_TRUE(screen.IsInitialized());
    ASSERT_EQ(screen.OpenStones(), 3);
    for (int i = 1; i < 3; ++i) EXPECT_LT(screen.Stones()[i - 1].number, screen.Stones()[i].number);
    // The closed stones hide their symbols; no ray shines before the seventh.
    for (size_t i = 3; i < 7; ++i) EXPECT_FALSE(screen.Stones()[i].symbolVisible) << i;
    for (const FonRay& ray : screen.Rays()) EXPECT_FALSE(ray.appear);
    Player(2, 3);
    screen.AcceptMessage(Message("Init"));
    EXPECT_EQ(screen.OpenStones(), 7);
    for (const FonRay& ray : screen.Rays()) EXPECT_TRUE(ray.appear);
}

// First journey, stage 3: one stone stands open, the second falls in. Events on whole steps of 0.25 s: the
// stone breaks when the fall's 1.5 s are over (1.75 s), the flight starts 2.5 s later (4.5 s), the element is
// in its niche 1.5 s after that (6.25 s, the flash to the symbol), and the fade ends the sequence (8.0 s).
TEST_F(AltarScreenTest, NewArtefactPlaysItsEventsAtTheirTimes) {
    PrepareAltarEffects screen("PrepareAltarEffects");
    Player(1, 3);
    screen.AcceptMessage(Message("NewArtefact"));
    ASSERT_TRUE(screen.IsNewArtefactRunning());
    ASSERT_EQ(screen.OpenStones(), 1);
    EXPECT_EQ(screen.Animation().GetState(), NewArtefactAnim::Falling);
    EXPECT_EQ(screen.Animation().Number(), screen.Stones()[1].number);
    EXPECT_FALSE(screen.Credits().HasText() && screen.Credits().IsFinal()) << "no credits before the seventh";
    // Presses go nowhere while it runs.
    EXPECT_FALSE(screen.MouseDown(Point(288, 23)));

    int brokeAt = -1, flightAt = -1, arrivedAt = -1, endedAt = -1;
    size_t flashesBefore = 0;
    for (int step = 1; step <= 40 && endedAt < 0; ++step) {
        const int openBefore = screen.OpenStones();
        const int stateBefore = screen.Animation().GetState();
        flashesBefore = screen.EnergyFlashCount();
        const bool fallingBefore = screen.Stones()[1].falling;
        screen.Update(kStep);
        if (screen.OpenStones() != openBefore) {
            EXPECT_EQ(brokeAt, -1);
            brokeAt = step;
            EXPECT_EQ(screen.OpenStones(), 2);
            EXPECT_GT(screen.TrembleProgress(), 0.0f) << "the stone breaks with a shake";
            for (const FonStonePiece& piece : screen.Stones()[1].pieces) EXPECT_EQ(piece.state, FonStonePiece::Shake);
        }
        if (stateBefore == NewArtefactAnim::Hovering && screen.Animation().GetState() == NewArtefactAnim::Flying)
            flightAt = step;
        if (!fallingBefore && screen.Stones()[1].falling) {
            arrivedAt = step;
            EXPECT_GE(screen.EnergyFlashCount(), flashesBefore + 1) << "a flash runs to the new symbol";
        }
        if (!screen.IsNewArtefactRunning()) endedAt = step;
    }
    EXPECT_EQ(brokeAt, 7);
    EXPECT_EQ(flightAt, 18);
    EXPECT_EQ(arrivedAt, 25);
    EXPECT_EQ(endedAt, 32);
    EXPECT_EQ(screen.OpenStones(), 2);
    EXPECT_FALSE(screen.IsCreditsActive());
    // The screen stops driving the animation at its end: it rests, drawing nothing, until the next stone.
    screen.Update(kStep);
    EXPECT_EQ(screen.Animation().GetState(), NewArtefactAnim::Done);
    // The new stone's symbol lights when the flash reaches it.
    for (int step = 0; step < 40 && screen.EnergyFlashCount() > 0; ++step) screen.Update(kStep);
    EXPECT_TRUE(screen.Stones()[1].symbolVisible);
    EXPECT_FALSE(screen.Stones()[2].symbolVisible);
}

// After the seventh stage (the stage reads 1): the seventh stone opens, the credits start with it and are shown
// at the end; they fade in over 2 s, take no press until then, and a skip fades them out over 2 s.
TEST_F(AltarScreenTest, TheSeventhStoneRollsTheCreditsThatASkipFadesOut) {
    PrepareAltarEffects screen("PrepareAltarEffects");
    Player(1, 1);
    screen.AcceptMessage(Message("Init"));
    EXPECT_EQ(screen.OpenStones(), 0);
    EXPECT_EQ(screen.QueryState(Message("GetHideScroll")).data, std::string(1, '\0'));
    screen.AcceptMessage(Message("NewArtefact"));
    ASSERT_EQ(screen.OpenStones(), 6);
    EXPECT_TRUE(screen.Credits().IsFinal());
    for (int step = 0; step < 32; ++step) {
        EXPECT_FALSE(screen.IsCreditsActive()) << step;
        screen.Update(kStep);
    }
    EXPECT_EQ(screen.OpenStones(), 7);
    ASSERT_TRUE(screen.IsCreditsActive());
    EXPECT_FLOAT_EQ(screen.CreditsFade(), 0.0f);
    // The finale's seven flashes start with the star of the seventh stone.
    EXPECT_LT(screen.KeyFlashIndex(), 7);
    for (int step = 1; step <= 8; ++step) {
        EXPECT_FALSE(screen.MouseDown(Point(400, 53))) << "no press before the fade is complete, step " << step;
        screen.Update(kStep);
        EXPECT_FLOAT_EQ(screen.CreditsFade(), std::min(1.0f, step * kStep * 0.5f)) << step;
    }
    EXPECT_EQ(screen.KeyFlashIndex(), 7) << "all seven finale flashes have started";
    EXPECT_LT(screen.FlashVolume(), 1.0f) << "the flashes' sample quietens under the credits";
    screen.AcceptMessage(Message("SkipMegaScroll"));
    EXPECT_EQ(screen.QueryState(Message("GetHideScroll")).data, std::string(1, '\1'));
    EXPECT_EQ(screen.QueryState(Message("SomethingElse")).publisher, "");
    for (int step = 1; step <= 7; ++step) {
        screen.Update(kStep);
        EXPECT_TRUE(screen.IsCreditsActive()) << step;
        EXPECT_FLOAT_EQ(screen.CreditsFade(), 1.0f - step * kStep * 0.5f) << step;
    }
    screen.Update(kStep);
    screen.Update(kStep);
    EXPECT_FALSE(screen.IsCreditsActive());
    EXPECT_FLOAT_EQ(screen.CreditsFade(), 0.0f);
}

TEST_F(AltarScreenTest, TheMapHintComesTenSecondsAfterAWindowUnlessTheMapWasShown) {
    PrepareAltarEffects screen("PrepareAltarEffects");
    Player(1, 3);
    screen.AcceptMessage(Message("Init"));
    screen.AcceptMessage(Message("HideTrainWindow"));
    for (int step = 0; step < 39; ++step) screen.Update(kStep);
    EXPECT_FALSE(screen.ArrowShown()) << "not before 10 s";
    screen.Update(kStep);
    EXPECT_TRUE(screen.ArrowShown()) << "at 10 s";
    // Shown the map in time: no hint at all.
    screen.AcceptMessage(Message("HideTrainWindow"));
    EXPECT_FALSE(screen.ArrowShown());
    screen.AcceptMessage(Message("HideTrainWindowOnMap"));
    for (int step = 0; step < 60; ++step) screen.Update(kStep);
    EXPECT_FALSE(screen.ArrowShown());
}

TEST_F(AltarScreenTest, DeveloperKeysNeedTheDeveloperOption) {
    PrepareAltarEffects screen("PrepareAltarEffects");
    Player(1, 3);
    screen.AcceptMessage(Message("Init"));
    const bool dev = gameInfo.getDevOption();
    gameInfo.setDevOption(false);
    screen.AcceptMessage(Message("KeyPress", "110"));
    EXPECT_FALSE(screen.IsNewArtefactRunning());
    gameInfo.setDevOption(true);
    screen.AcceptMessage(Message("KeyPress", "110"));
    gameInfo.setDevOption(dev);
    EXPECT_TRUE(screen.IsNewArtefactRunning());
    EXPECT_EQ(screen.Animation().Number(), screen.Stones()[2].number);
}

TEST_F(AltarScreenTest, AFallPictureOutsideTheGameFolderIsRefusedOnceAndTheStoneStillOpens) {
    for (const char* fall : {"..\\..\\outside.png", "/tmp/outside.png"}) {
        WriteFile(dir / "MenuEffect.xml", AltarFile(fall));
        ReportLog log;
        PrepareAltarEffects screen("PrepareAltarEffects");
        Player(1, 3);
        screen.AcceptMessage(Message("NewArtefact"));
        screen.Update(kStep);
        screen.AcceptMessage(Message("NewArtefact"));
        EXPECT_FALSE(screen.Animation().HasPicture()) << fall;
        const std::string text = log.Text();
        const size_t first = text.find("outside the game folder");
        ASSERT_NE(first, std::string::npos) << fall << "\n" << text;
        EXPECT_EQ(text.find("outside the game folder", first + 1), std::string::npos) << "told once: " << fall;
        for (int step = 0; step < 32; ++step) screen.Update(kStep);
        EXPECT_EQ(screen.OpenStones(), 2) << fall;
        EXPECT_FALSE(screen.IsNewArtefactRunning()) << fall;
    }
    std::string path;
    EXPECT_TRUE(HiddenObject::AltarFallPicturePath("textures\\MainMenu\\element_Rome.png", path));
    EXPECT_EQ(path, "textures\\MainMenu\\element_Rome.png");
    EXPECT_TRUE(HiddenObject::AltarFallPicturePath("#PhanteonElementRome", path));
    EXPECT_FALSE(HiddenObject::AltarFallPicturePath("", path));
}

}  // namespace

namespace {

// The won altar level lights the symbols one after the other from the middle stone, the right ones, then the
// left ones, 0.2 s apart, each with its ray; a second start is reported and changes nothing.
TEST_F(AltarScreenTest, FinishingLightsTheSymbolsFromTheMiddleOutOnceOnly) {
    ReportLog log;
    PrepareAltarEffects screen("PrepareAltarEffects");
    // Three stones open: no flash's arrival brings all seven rays back meanwhile.
    Player(1, 4);
    screen.AcceptMessage(Message("Init"));
    for (const FonRay& ray : screen.Rays()) ASSERT_FALSE(ray.appear);
    screen.StartFinishing();
    EXPECT_TRUE(screen.IsFinishing());
    const int order[7] = {3, 4, 5, 6, 0, 1, 2};
    std::vector<int> lit;
    for (int step = 0; step < 30 && lit.size() < 7; ++step) {
        screen.Update(0.05f);
        screen.Draw();
        for (int i = 0; i < 7; ++i) {
            if (screen.Rays()[static_cast<size_t>(i)].appear &&
                std::find(lit.begin(), lit.end(), i) == lit.end())
                lit.push_back(i);
        }
    }
    EXPECT_EQ(lit, std::vector<int>(order, order + 7));
    // Lit, held and faded out over the next seconds, their alphas always within 0..1, the rays going out.
    for (int step = 0; step < 200; ++step) {
        screen.Update(0.05f);
        screen.Draw();
    }
    EXPECT_EQ(log.Count("0.0f <= alpha && alpha <= 1.0f"), 0);
    EXPECT_EQ(log.Count("0.0f <= alpha2 && alpha2 <= 1.0f"), 0);
    for (const FonRay& ray : screen.Rays()) EXPECT_FALSE(ray.appear);
    EXPECT_EQ(log.Count("_startFinishingFlag == false"), 0);
    screen.StartFinishing();
    EXPECT_EQ(log.Count("_startFinishingFlag == false"), 1);
    EXPECT_EQ(log.Count("_isFinishEffectStarted == false"), 7) << "told for each of the seven symbols";
}

}  // namespace
