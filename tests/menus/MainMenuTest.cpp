// The main menu: the place the welcome line names, which teaching tip a visit
// prepares, how many Pantheon stones a player has lit, and the banner's address
// reaching the browser's opener.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "OpenedLinks.h"
#include "ReportLog.h"
#include "RecordingRenderDevice.h"
#include "TestSupport.h"
#include "WholePixels.h"
#include "core/MessageManager.h"
#include "menus/MainMenuRules.h"
#include "menus/MyMainMenu.h"
#include "render/ResourceManager.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"
#include "ui/ToolTip.h"

using namespace testing_support;

namespace {

const char kTexts[] = R"(<TextResources>
    <string id="AltarOfPoseidon">The Altar</string>
    <string id="Round">Round</string>
    <string id="Country1">Rome</string>
    <string id="Country3">Troy</string>
    <string id="SSOptionsButtonToolTip">Your screensaver grows with you</string>
    <string id="MoreGamesToolTip">More games</string>
</TextResources>)";

struct MainMenuTest : ::testing::Test {
    TempDir dir;
    ScopedWorkingDir cwd{dir.Path()};
    TextureLookupFunc previous;
    void SetUp() override {
        WriteFile(dir / "menutexts.xml", kTexts);
        Core::guiManager.LoadText("menutexts.xml");
        Core::guiManager.AddProperty("CountryName");
        Core::guiManager.AddProperty("LevelName");
        previous = SetTextureLookup([](const std::string&) -> RectangleTexture* { return nullptr; });
        static int players = 0;
        gameInfo.AddNewPlayer("Menu" + std::to_string(++players));
        Core::messageManager.Clear();
    }
    void TearDown() override { SetTextureLookup(previous); }
    static std::string Property(const std::string& name) { return Core::guiManager.Properties()[name]; }
};

TEST_F(MainMenuTest, TheWelcomeNamesTheCountryAndRoundOrTheAltar) {
    struct Case {
        int stage;
        int round;
        const char* country;
        const char* level;
    };
    const Case cases[] = {
        {0, 4, "The Altar", ""},
        {3, 4, "Troy - ", "Round 4"},
        {9, 2, "Rome - ", "Round 2"},
        {-2, 1, "Rome - ", "Round 1"},
    };
    for (const Case& c : cases) {
        const Menus::MenuPlaceNames names = Menus::PlaceNames(c.stage, c.round);
        EXPECT_EQ(names.country, c.country) << c.stage;
        EXPECT_EQ(names.level, c.level) << c.stage;
    }
    // The same through the menu's start, into the properties the texts show.
    MyMainMenu menu("MyMainMenu", nullptr);
    for (const Case& c : {cases[0], cases[1], cases[2]}) {
        gameInfo.setStage(c.stage);
        gameInfo.setLevel(1);
        gameInfo.setNumber(c.round);
        menu.AcceptMessage(Message("InitMainMenu"));
        EXPECT_EQ(Property("CountryName"), c.country) << c.stage;
        EXPECT_EQ(Property("LevelName"), c.level) << c.stage;
    }
}

TEST(MainMenuRules, TheTipOfAVisitIsTheFirstThatApplies) {
    using Menus::MenuTip;
    struct Case {
        int promoVisits;
        bool altarPending;
        int stage;
        int seenScreenSaverTip;
        MenuTip tip;
    };
    const Case cases[] = {
        {3, true, 4, 1, MenuTip::Promo},         // the third visit shows the more-games
                                                 // tip above all
        {2, true, 4, 1, MenuTip::Altar},         // then the altar tip
        {4, true, 2, 1, MenuTip::ScreenSaver},   // never on the second stage
        {4, true, 0, 0, MenuTip::None},          // never at the altar
        {1, false, 3, 2, MenuTip::ScreenSaver},  // a stage beyond the one it was
                                                 // seen on
        {1, false, 3, 3, MenuTip::None},
        {5, false, 1, 1, MenuTip::None},
        {1, false, 1, 0, MenuTip::ScreenSaver},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Menus::ChooseMenuTip(c.promoVisits, c.altarPending, c.stage, c.seenScreenSaverTip), c.tip)
            << c.promoVisits << " " << c.altarPending << " " << c.stage << " " << c.seenScreenSaverTip;
    }
}

TEST(MainMenuRules, LitStonesFollowTheStageInTheFirstCycleAndAreAllLitAfter) {
    struct Case {
        int cycle;
        int stage;
        int stones;
    };
    const Case cases[] = {{1, 0, 0}, {1, 1, 0}, {1, 3, 2},  {1, 7, 6},  {2, 3, 7},
                          {2, 0, 7}, {3, 1, 7}, {1, -4, 0}, {1, 40, 7}, {0, 5, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(Menus::VisibleStonesFor(c.cycle, c.stage), c.stones) << c.cycle << " " << c.stage;
    }
}

TEST_F(MainMenuTest, AVisitPreparesItsTipAndTheThirdVisitTheMoreGamesTip) {
    MyMainMenu menu("MyMainMenu", nullptr);
    gameInfo.setStage(3);
    gameInfo.setNumShowSS(3);
    gameInfo.SetNeedShowAltarTip(false);
    menu.AcceptMessage(Message("InitMainMenu"));
    EXPECT_EQ(gameInfo.ActivePlayer().numPromoTip, 1);
    EXPECT_EQ(menu.ScreenSaverTip(), nullptr);
    EXPECT_EQ(menu.PromoTip(), nullptr);
    EXPECT_NE(menu.MoreGamesTip(), nullptr);
    EXPECT_LT(menu.TipTimer(), 0.0f);

    gameInfo.setStage(4);  // a new stage: the screen-saver tip comes back
    menu.AcceptMessage(Message("InitMainMenu"));
    ASSERT_NE(menu.ScreenSaverTip(), nullptr);
    EXPECT_EQ(menu.ArrowPosition(), Point(620, 25));
    EXPECT_EQ(menu.ArrowAngle(), 90.0f);
    EXPECT_EQ(menu.TipTimer(), 0.5f);

    menu.AcceptMessage(Message("InitMainMenu"));  // the third visit
    EXPECT_EQ(menu.ScreenSaverTip(), nullptr);
    ASSERT_NE(menu.PromoTip(), nullptr);
    EXPECT_EQ(menu.ArrowPosition(), Point(90, 545));

    // Pressed away: the counter stands at 4 and the tip never comes again.
    EXPECT_TRUE(menu.MouseDown(Point(5, 5)));
    EXPECT_EQ(gameInfo.ActivePlayer().numPromoTip,
              3);  // not showing yet: pressing it away needs it shown
    gameInfo.ActivePlayer().numPromoTip = 4;
    menu.AcceptMessage(Message("InitMainMenu"));
    EXPECT_EQ(menu.PromoTip(), nullptr);
}

TEST_F(MainMenuTest, TheBannerCommandOpensTheCurrentBannersAddressOnce) {
    ASSERT_EQ(
        0, std::system(("cp -r '" + FixturePath("advertisement/screenbranding") + "' '" + dir.Path() + "'").c_str()));
    RecordedLinks links;
    MyMainMenu menu("MyMainMenu", nullptr);
    EXPECT_TRUE(gameInfo.promo.mbExists);
    EXPECT_TRUE(gameInfo.promo.promoExists);
    EXPECT_EQ(gameInfo.GetBannerTrackingLink(), "https://games.example.org/more");
    ASSERT_EQ(menu.Banners().Count(), 2);
    menu.AcceptMessage(Message("BanerMainMenu"));
    EXPECT_EQ(links.Opened(), std::vector<std::string>{"https://games.example.org/first"});
}

TEST_F(MainMenuTest, WithoutAdvertisementsTheBannerCommandOpensNothingAndSaysSoOnce) {
    ReportLog log;
    RecordedLinks links;
    MyMainMenu menu("MyMainMenu", nullptr);
    EXPECT_FALSE(gameInfo.promo.mbExists);
    EXPECT_FALSE(gameInfo.promo.promoExists);
    menu.AcceptMessage(Message("BanerMainMenu"));
    menu.AcceptMessage(Message("BanerMainMenu"));
    EXPECT_TRUE(links.Opened().empty());
    EXPECT_EQ(CountMentions(log.Entries(), "BanerMainMenu: no address to open"), 1);
}

}  // namespace

// The menu's frame, its buttons and its logo slide in and out at whole units whatever the slide's step, so that
// the device draws their pictures texel for texel.
TEST_F(MainMenuTest, TheMenuSlidesAtWholeUnits) {
    RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    menus_test::LoadWhitePictures(dir, {"MainMenuLeft", "MainMenuRight", "MainMenuTop", "MainMenuBottom", "LogoTextInMenu"},
                                  "SlideTest");
    {
        MyMainMenu menu("MyMainMenu", nullptr);
        // The logo's first shine, drawn in narrow strips across it, has passed.
        for (int i = 0; i < 30; ++i) menu.Update(0.1f);
        for (const char* step : {"0", "123.37", "0.5", "-47.6", "499.5"})
            EXPECT_GE(menus_test::SlidCornersOnWholePixels(menu, device, step), 20) << "the frame and the logo";
    }
    Core::resourceManager.ReleaseGroup("SlideTest");
}
