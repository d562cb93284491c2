// The advertisement files, the banners they make and the addresses the menu may
// open: every file optional, every picture inside the advertisement folder,
// every address checked before the browser sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OpenedLinks.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "menus/CrossPromotion.h"
#include "menus/MainBanner.h"
#include "state/GameInfo.h"
#include "ui/HandButtonSimple.h"

using namespace testing_support;

namespace {

// Follows advertisement data from XML text to the screen and the browser. The first tests feed
// settings, resources and links as strings to ReadCrossPromotion, where a null pointer means an
// absent file, and pass the result on to a GameInfo. The next ones turn banner entries into
// pictures, which are looked up relative to the working directory, so each works in its own
// temporary folder. The carousel tests then step time by hand through the shown, fading out and
// fading in states, and the last test checks which addresses reach the opener.
const char kSettingsAll[] =
    R"(<promo><settings promo_exists="1" mb_exists="true" promo_links="1" promo_BigButton_is_draw="true" promo_BigButton="big"/></promo>)";
// The name "big" stands here twice with different paths; the tests expect "bigpath", so the first
// entry wins.
const char kResources[] =
    R"(<r><ButtonLink name="small" path="s"/><ButtonLink name="big" path="bigpath"/><ButtonLink name="big" path="second"/>
       <MainBannerLink name="one" path="p1"/><MainBannerLink name="two" path="p2"/><MainBannerLink name="three" path="p3"/></r>)";
// The banners come in another order than in the resources, and "three" has no entry, so the tests
// can tell matching by name from matching by position. Of the two addresses of "big" the first one
// counts.
const char kLinks[] =
    R"(<l><ButtonLink name="big"><trackingLink value="https://a.example/big"/><trackingLink value="https://x"/></ButtonLink>
       <MainBannerLink name="two"><trackingLink value="https://a.example/two"/></MainBannerLink>
       <MainBannerLink name="one"><trackingLink value="https://a.example/one"/></MainBannerLink></l>)";

// Flattens each banner to name|path|link, so that one comparison covers content and order. A
// banner without an address keeps the last bar, as in "three|p3|".
std::vector<std::string> Links(const Menus::CrossPromotion& p) {
    std::vector<std::string> out;
    for (const Menus::BannerEntry& b : p.banners) out.push_back(b.name + "|" + b.path + "|" + b.link);
    return out;
}

// The files build on each other. Without readable settings nothing is taken from the other two,
// and without resources the links are not used either. Banners need all three files: with the
// links file absent the list stays empty, although the resources name three.
TEST(CrossPromotionTest, EachFileOnlyFeedsTheStepsThatNeedIt) {
    // The cases hold pointers to these strings, so they must live as long as the table.
    const std::string settings = kSettingsAll, resources = kResources, links = kLinks;
    const std::string broken = "<promo><settings";
    const std::string noBanners = R"(<r><ButtonLink name="other" path="o"/></r>)";
    struct Case {
        const char* what;
        const std::string* settings;
        const std::string* resources;
        const std::string* links;
        bool promoExists;
        bool bigButtonRead;
        std::string bigPath;
        std::string bigLink;
        std::vector<std::string> banners;
    };
    const std::vector<Case> cases = {
        {"no files", nullptr, nullptr, nullptr, false, false, "", "", {}},
        {"broken settings", &broken, &resources, &links, false, false, "", "", {}},
        {"settings only", &settings, nullptr, &links, true, false, "", "", {}},
        {"no links file", &settings, &resources, nullptr, true, true, "bigpath", "", {}},
        {"all three",
         &settings,
         &resources,
         &links,
         true,
         true,
         "bigpath",
         "https://a.example/big",
         {"one|p1|https://a.example/one", "two|p2|https://a.example/two", "three|p3|"}},
        {"no banner entries", &settings, &noBanners, &links, true, true, "", "https://a.example/big", {}},
    };
    for (const Case& c : cases) {
        const Menus::CrossPromotion p = Menus::ReadCrossPromotion(c.settings, c.resources, c.links);
        EXPECT_EQ(p.settings.promoExists, c.promoExists) << c.what;
        // Both switches are on in kSettingsAll and off when the settings are absent or broken, so
        // one expected value serves for the two.
        EXPECT_EQ(p.settings.mbExists, c.promoExists) << c.what;
        EXPECT_EQ(p.bigButtonRead, c.bigButtonRead) << c.what;
        EXPECT_EQ(p.bigButtonPath, c.bigPath) << c.what;
        EXPECT_EQ(p.bigButtonLink, c.bigLink) << c.what;
        EXPECT_EQ(Links(p), c.banners) << c.what;
    }
}

// The comparison takes the whole text and minds the case: "TRUE" fails, and "11" fails although it
// begins with a 1. Settings alone are enough here, since the switches do not depend on the other
// files.
TEST(CrossPromotionTest, SwitchesAreTrueOnlyForTrueOrOne) {
    const std::vector<std::pair<std::string, bool>> values = {
        {"1", true}, {"true", true}, {"TRUE", false}, {"yes", false}, {"0", false}, {"", false}, {"11", false}};
    for (const auto& [text, on] : values) {
        const std::string settings = "<p><settings promo_exists=\"" + text + "\" mb_exists=\"" + text +
                                     "\" promo_links=\"" + text + "\" promo_BigButton_is_draw=\"" + text + "\"/></p>";
        const Menus::CrossPromotion p = Menus::ReadCrossPromotion(&settings, nullptr, nullptr);
        EXPECT_EQ(p.settings.promoExists, on) << text;
        EXPECT_EQ(p.settings.mbExists, on) << text;
        EXPECT_EQ(p.settings.promoLinks, on) << text;
        EXPECT_EQ(p.settings.promoBigButtonIsDraw, on) << text;
    }
}

// Applying a second, empty result to the same GameInfo shows that switches are overwritten and not
// merged: what was on goes off.
TEST(CrossPromotionTest, TheGameStateTakesTheSwitchesAndTheBigButton) {
    const std::string settings = kSettingsAll, resources = kResources, links = kLinks;
    GameInfo info;
    Menus::ApplyCrossPromotion(Menus::ReadCrossPromotion(&settings, &resources, &links), info);
    EXPECT_TRUE(info.promo.promoExists);
    EXPECT_TRUE(info.promo.mbExists);
    EXPECT_TRUE(info.promo.promoLinks);
    EXPECT_TRUE(info.promo.promoBigButtonIsDraw);
    EXPECT_EQ(info.GetBannerButtonPath(), "bigpath");
    EXPECT_EQ(info.GetBannerTrackingLink(), "https://a.example/big");
    // No advertisement folder: everything off again.
    Menus::ApplyCrossPromotion(Menus::ReadCrossPromotion(nullptr, nullptr, nullptr), info);
    EXPECT_FALSE(info.promo.promoExists);
    EXPECT_FALSE(info.promo.mbExists);
}

// A refused path gives an empty string and a report. Both slash kinds count as separators, and
// "a/../../b" is refused because it climbs two levels after going down one. An empty path is
// allowed and means the advertisement folder itself.
TEST(CrossPromotionTest, BannerPicturesStayInsideTheAdvertisementFolder) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    ReportLog log;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"first", "screenbranding\\advertisement\\first\\maine_baner_normal.png"},
        {"a\\b", "screenbranding\\advertisement\\a\\b\\maine_baner_normal.png"},
        {"", "screenbranding\\advertisement\\maine_baner_normal.png"},
        {"..", ""},
        {"..\\..\\secret", ""},
        {"a/../../b", ""},
        {"/etc", ""},
        {"\\etc", ""},
        {"C:\\Windows", ""},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(Menus::BannerPicturePath(path, "maine_baner_normal.png"), expected) << path;
    }
    // The six cases with an empty expectation each have to leave a report.
    EXPECT_GE(CountMentions(log.Entries(), "must stay inside"), 6);
}

TEST(CrossPromotionTest, TheFixtureFolderMakesTwoBannersWithTheirPictures) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    ASSERT_EQ(
        0, std::system(("cp -r '" + FixturePath("advertisement/screenbranding") + "' '" + dir.Path() + "'").c_str()));
    // Takes no path and reads from the working directory, so the fixture has to be copied there
    // first.
    const Menus::CrossPromotion p = Menus::ReadCrossPromotionFiles();
    ASSERT_EQ(p.banners.size(), 2u);
    EXPECT_EQ(p.bigButtonLink, "https://games.example.org/more");
    Menus::MainBannerCarousel carousel;
    carousel.Build(p.banners, nullptr);
    ASSERT_EQ(carousel.Count(), 2);
    EXPECT_EQ(carousel.Current(), 0);
    const Menus::MainBanner* first = carousel.CurrentBanner();
    EXPECT_EQ(first->width, 200);
    EXPECT_EQ(first->height, 56);
    // Lower-left corner at (330, 43).
    EXPECT_EQ(first->x, 430);
    // The position is the banner's centre: 330 + 200 / 2 = 430 across and 43 + 56 / 2 = 71 up.
    EXPECT_EQ(first->y, 71);
    EXPECT_EQ(carousel.GetLink(), "https://games.example.org/first");
}

// Two ways to have no picture: "gone" has an acceptable path but no file, and "out" has a path
// that leaves the folder. Neither takes a place in the carousel, and an empty carousel answers
// with index -1 and an empty link.
TEST(CrossPromotionTest, ABannerWithoutItsPictureIsLeftOut) {
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    ReportLog log;
    Menus::MainBannerCarousel carousel;
    carousel.Build({{"gone", "gone", "https://a.example/gone"}, {"out", "..", "https://a.example/out"}}, nullptr);
    EXPECT_EQ(carousel.Count(), 0);
    EXPECT_EQ(carousel.Current(), -1);
    EXPECT_EQ(carousel.GetLink(), "");
    carousel.Update(20.0f);  // nothing to step, nothing to crash on
    EXPECT_EQ(CountMentions(log.Entries(), "\"gone\""), 1);
}

// A carousel of n banners made from the fixture's pictures.
void FillCarousel(Menus::MainBannerCarousel& carousel, int n) {
    for (int i = 0; i < n; ++i) {
        // The pictures alternate between the fixture's two folders, so any number of banners can
        // be made, while the index in the link still tells them apart. The fixture must already
        // lie in the working directory.
        carousel.Add(Menus::MainBanner::Make(
            {"b" + std::to_string(i), i % 2 ? "second" : "first", "https://a.example/" + std::to_string(i)}, nullptr));
    }
}

struct CarouselTest : ::testing::Test {
    TempDir dir;
    // Declared after dir because it is built from its path; members are destroyed in reverse
    // order, so this one goes before the folder does.
    ScopedWorkingDir cwd{dir.Path()};
    void SetUp() override {
        ASSERT_EQ(0, std::system(
                         ("cp -r '" + FixturePath("advertisement/screenbranding") + "' '" + dir.Path() + "'").c_str()));
    }
};

TEST_F(CarouselTest, OneBannerStaysAtFullAlphaAndNeverGoesInactive) {
    Menus::MainBannerCarousel carousel;
    FillCarousel(carousel, 1);
    ASSERT_EQ(carousel.Count(), 1);
    // 600 steps of 0.1 s make 60 s, at least four times the longest showing of 15 s, so a switch
    // that should not happen has ample time to show.
    for (int i = 0; i < 600; ++i) {
        carousel.Update(0.1f);
        ASSERT_EQ(carousel.Current(), 0) << i;
        ASSERT_EQ(carousel.Alpha(), 1.0f) << i;
        ASSERT_EQ(carousel.GetState(), Menus::MainBannerCarousel::kShown) << i;
        ASSERT_FALSE(carousel.CurrentBanner()->button->IsInactive()) << i;
    }
}

TEST_F(CarouselTest, ThreeBannersTakeTurnsFadingOutAndIn) {
    Menus::MainBannerCarousel carousel;
    FillCarousel(carousel, 3);
    ASSERT_EQ(carousel.Count(), 3);
    const float dt = 0.05f;
    // Step until each switch and check how long each phase lasted.
    std::vector<int> order = {carousel.Current()};
    // Four turns with three banners go once past the end of the list and one further.
    for (int turn = 0; turn < 4; ++turn) {
        // Read at the start of the showing, while it still holds the whole duration, which lies
        // from 10 s up to but not including 15 s.
        const float shown = carousel.Timer();
        EXPECT_GE(shown, 10.0f);
        EXPECT_LT(shown, 15.0f);
        float t = 0.0f;
        while (carousel.GetState() == Menus::MainBannerCarousel::kShown) {
            carousel.Update(dt);
            t += dt;
            // Ends the test if the state never changes, where the loop would otherwise run
            // forever. The 2 s limits in the fades do the same.
            ASSERT_LT(t, 16.0f);
        }
        // Two steps of tolerance, 0.1 s, cover the step that overshoots the end and the rounding
        // in the summed time.
        EXPECT_NEAR(t, shown, 2 * dt);
        // Kept now because the index moves on when the fade-out ends, not when it begins.
        const int leaving = carousel.Current();
        EXPECT_TRUE(carousel.CurrentBanner()->button->IsInactive());
        // The fade-out: alpha falls from 1 to 0 over about a second.
        float last = 1.0f;
        t = 0.0f;
        while (carousel.GetState() == Menus::MainBannerCarousel::kFadingOut) {
            EXPECT_LE(carousel.Alpha(), last);
            last = carousel.Alpha();
            carousel.Update(dt);
            t += dt;
            ASSERT_LT(t, 2.0f);
        }
        EXPECT_NEAR(t, 1.0f, 2 * dt);
        // The next banner takes over at alpha 0, so the change itself is not seen. After the last
        // one the index wraps: (2 + 1) % 3 = 0.
        EXPECT_EQ(carousel.Current(), (leaving + 1) % 3);
        EXPECT_TRUE(carousel.CurrentBanner()->button->IsInactive());
        EXPECT_EQ(carousel.Alpha(), 0.0f);
        t = 0.0f;
        last = 0.0f;
        while (carousel.GetState() == Menus::MainBannerCarousel::kFadingIn) {
            EXPECT_GE(carousel.Alpha(), last);
            last = carousel.Alpha();
            carousel.Update(dt);
            t += dt;
            ASSERT_LT(t, 2.0f);
        }
        EXPECT_NEAR(t, 1.0f, 2 * dt);
        EXPECT_EQ(carousel.Alpha(), 1.0f);
        // The button stays inactive through both fades and takes presses again only at full alpha.
        EXPECT_FALSE(carousel.CurrentBanner()->button->IsInactive());
        order.push_back(carousel.Current());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(carousel.GetLink(), "https://a.example/1");
}

// Only http and https addresses are opened. A refusal returns false each time, but its report is
// written once for each address, so repeated presses do not fill the log.
TEST(WebLinkOpenTest, OnlyWebAddressesReachTheOpenerAndRefusalsAreLoggedOnce) {
    ReportLog log;
    RecordedLinks links;
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://games.example.org/more", true},
        {"http://games.example.org/", true},
        {"file:///home/player/.bashrc", false},
        {"javascript:alert(1)", false},
        {"promo/index.html", false},
        {"", false},
    };
    // The second round tells the two rules apart: the good addresses open again, giving four
    // entries, while the count of each refusal stays at 1.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [link, opened] : cases) {
            EXPECT_EQ(Menus::OpenWebLink(link, "BanerMainMenu"), opened) << link;
        }
    }
    EXPECT_EQ(links.Opened(),
              (std::vector<std::string>{"https://games.example.org/more", "http://games.example.org/",
                                        "https://games.example.org/more", "http://games.example.org/"}));
    const std::vector<LogEntry> entries = log.Entries();
    EXPECT_EQ(CountMentions(entries, "file:///home/player/.bashrc"), 1);
    EXPECT_EQ(CountMentions(entries, "javascript:alert(1)"), 1);
    EXPECT_EQ(CountMentions(entries, "promo/index.html"), 1);
    // An empty address has nothing to quote, so it is looked for by its own message.
    EXPECT_EQ(CountMentions(entries, "no address to open"), 1);
}

}  // namespace
