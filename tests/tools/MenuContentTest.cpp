// The main menu's game-folder files: the menu's and the scene's sections of "MenuEffect.xml" name only pictures the
// resource lists hold and the build painted, texts the text list holds, sounds the sound lists hold and effects the
// effect list holds; the scene has what its seven sockets need (seven stones, one for each stage's country, with
// their light masks, key stones, rays, hot spots and intro tracks); the pictures fit where the game draws them, the
// sky covers the whole climb to the Pantheon, the view comes to rest on it, and the stones can be hit-tested.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameFolderIds.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "render/ImageInfo.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"

namespace {

#ifdef ORVANDEL_GAME_DIR
const std::string kGame = std::string(ORVANDEL_GAME_DIR) + "/";

using Xml::TiXmlElement;

struct Size {
    int width = 0, height = 0;
};

using game_folder::Attr;

int IntAttr(const TiXmlElement* e, const char* name) { return std::atoi(Attr(e, name).c_str()); }

// Every inner element of the section's first outer element of that name, as the game's readers take them.
std::vector<const TiXmlElement*> List(const TiXmlElement* section, const char* outer, const char* inner) {
    std::vector<const TiXmlElement*> out;
    const TiXmlElement* o = section ? section->FirstChildElement(outer) : nullptr;
    for (const TiXmlElement* e = o ? o->FirstChildElement(inner) : nullptr; e; e = e->NextSiblingElement(inner))
        out.push_back(e);
    return out;
}

// Ids of the elements of one kind in the lists the start script loads (attribute `key` of every `tag`).
std::map<std::string, std::string> Ids(const std::vector<std::string>& files, const char* tag, const char* key,
                                       const char* value) {
    return game_folder::Ids(kGame, files, tag, key, value);
}

const std::vector<std::string> kResourceLists = {"Resources.xml", "LevelResources.xml", "ArtefactResources.xml",
                                                 "Match3Resources.xml", "CountryResources.xml", "MenuResources.xml"};

class MenuContent : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        pictures = new std::map<std::string, std::string>(Ids(kResourceLists, "texture2D", "id", "path"));
        sizes = new std::map<std::string, Size>();
        menuEffect = new Xml::TiXmlDocument();
        ASSERT_TRUE(LoadXmlDocument(kGame + "MenuEffect.xml", *menuEffect));
    }
    static void TearDownTestSuite() {
        delete pictures;
        delete sizes;
        delete menuEffect;
        pictures = nullptr;
        sizes = nullptr;
        menuEffect = nullptr;
    }

    static const TiXmlElement* Section(const char* name) {
        const TiXmlElement* root = menuEffect->RootElement();
        return root ? root->FirstChildElement(name) : nullptr;
    }

    // The size of the picture behind "#id" (or "id"); a failure, and 0 x 0, when the lists or the folder lack it.
    static Size PictureSize(std::string id) {
        if (!id.empty() && id[0] == '#') id.erase(0, 1);
        auto known = sizes->find(id);
        if (known != sizes->end()) return known->second;
        auto found = pictures->find(id);
        if (found == pictures->end()) {
            ADD_FAILURE() << "no picture \"" << id << "\" in the resource lists";
            return {};
        }
        ImageInfo info;
        if (!LoadImageFile(kGame + found->second, info)) {
            ADD_FAILURE() << id << ": " << found->second << " does not load";
            return {};
        }
        (*sizes)[id] = {info.width, info.height};
        return {info.width, info.height};
    }

    static std::map<std::string, std::string>* pictures;
    static std::map<std::string, Size>* sizes;
    static Xml::TiXmlDocument* menuEffect;
};
std::map<std::string, std::string>* MenuContent::pictures = nullptr;
std::map<std::string, Size>* MenuContent::sizes = nullptr;
Xml::TiXmlDocument* MenuContent::menuEffect = nullptr;

// Every attribute of the element and below it whose value is a picture id ("#" first) names a picture that loads.
int CheckPictures(const TiXmlElement* e) {
    int count = 0;
    for (const Xml::TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        const std::string v = a->ValueStr();
        if (!v.empty() && v[0] == '#') {
            const Size s = MenuContent::PictureSize(v);
            EXPECT_GT(s.width, 0) << e->ValueStr() << " " << a->Name() << "=" << v;
            ++count;
        }
    }
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) count += CheckPictures(c);
    return count;
}

// The menu's buttons: the names the menu's scripts answer, each with three looks of one size that load, placed
// on the screen.
TEST_F(MenuContent, MenuButtonsNamePicturesOfOneSizeOnScreen) {
    const TiXmlElement* menu = Section("MyMainMenu");
    ASSERT_NE(menu, nullptr) << "no section for the menu widget \"MyMainMenu\"";
    std::set<std::string> names;
    std::vector<const TiXmlElement*> buttons = List(menu, "Button", "ButtonRight");
    for (const char* kind : {"ButtonAltar", "ButtonProfile"}) {
        const std::vector<const TiXmlElement*> one = List(menu, "Button", kind);
        ASSERT_EQ(one.size(), 1u) << kind;
        buttons.push_back(one[0]);
    }
    for (const TiXmlElement* b : buttons) {
        const std::string name = Attr(b, "name");
        EXPECT_TRUE(names.insert(name).second) << "two buttons called " << name;
        const TiXmlElement* state = b->FirstChildElement("state");
        const TiXmlElement* at = b->FirstChildElement("position");
        ASSERT_TRUE(state && at) << name;
        const Size normal = PictureSize(Attr(state, "normal"));
        for (const char* look : {"active", "pressed"}) {
            const Size s = PictureSize(Attr(state, look));
            EXPECT_TRUE(s.width == normal.width && s.height == normal.height) << name << " " << look;
        }
        const int x = IntAttr(at, "x"), y = IntAttr(at, "y");
        EXPECT_TRUE(x - normal.width / 2 >= 0 && x + normal.width / 2 <= 800 && y - normal.height / 2 >= 0 &&
                    y + normal.height / 2 <= 600)
            << name << " lies off the screen";
    }
    for (const char* needed : {"continue", "newGame", "options", "hiScores", "help", "credits", "exit", "screensavers",
                               "moreGames"})
        EXPECT_EQ(names.count(needed), 1u) << needed;
}

// The menu's own pictures, each where the menu draws it at its own size: inside the screen.
TEST_F(MenuContent, MenuFramesFitWhereTheMenuDrawsThem) {
    struct Placed {
        const char* id;
        int x, y;
    };
    const Placed placed[] = {{"MainMenuShade", 0, 0},  {"MainMenuTop", 0, 584},    {"MainMenuLeft", 0, 18},
                             {"MainMenuRight", 514, 18}, {"MainMenuBottom", 0, 0}, {"LogoTextInMenu", 80, 395}};
    for (const Placed& p : placed) {
        const Size s = PictureSize(p.id);
        EXPECT_GT(s.width, 0) << p.id;
        EXPECT_LE(p.x + s.width, 800) << p.id;
        EXPECT_LE(p.y + s.height, 600) << p.id;
    }
    for (const char* id : {"MainMenuPromoSub", "ARROW", "DotJpg", "HintWindow"}) EXPECT_GT(PictureSize(id).width, 0) << id;
}

// Every picture the scene's section names loads, and so do those the scene looks up by its own ids.
TEST_F(MenuContent, SceneNamesOnlyPicturesThatLoad) {
    const TiXmlElement* scene = Section("MainMenuFon");
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(CheckPictures(scene), 100);
    for (const char* id : {"PanteonBackground", "PanteonColumn", "PanteonPedestal1", "PhanteonCloudPedestal",
                           "PanteonPedestal2", "PanteonPlants", "FonSea", "FonSky", "FonCloudsThunderstorm",
                           "FonCloudsThunderstorm1", "FonTrees", "FonLion", "FonStar", "FonHead", "AltarShade",
                           "AltarMenuLeft", "AltarMenuRight", "AltarMenuTop", "AltarMenuBottom", "CountryName0",
                           "PhanteonScrollAmulet", "FonRay", "FonSmoke", "FlashLighting", "PhanteonSimvolMiddle",
                           "Energy2", "Energy3", "flash_ball"})
        EXPECT_GT(PictureSize(id).width, 0) << id;
}

// One stone for each stage, in the stages' order of countries, each named after its country, with the lists that
// serve its socket.
TEST_F(MenuContent, SevenStonesOneForEachCountryWithWhatTheirSocketsNeed) {
    const TiXmlElement* scene = Section("MainMenuFon");
    ASSERT_NE(scene, nullptr);
    const std::vector<const TiXmlElement*> stones = List(scene, "Stone", "Stone");
    ASSERT_EQ(stones.size(), 7u);
    const char* countries[7] = {"Rome", "Greece", "Troy", "Phoenicia", "Babylon", "Egypt", "Carthage"};
    std::set<std::string> names;
    for (size_t i = 0; i < stones.size(); ++i) {
        EXPECT_EQ(IntAttr(stones[i], "Number"), int(i) + 1);
        const std::string texture = Attr(stones[i], "texture");
        ASSERT_GT(texture.size(), 14u) << "a stone's name is its picture's id after the first 14 characters";
        EXPECT_EQ(texture.substr(14), countries[i]);
        names.insert(texture.substr(14));
        EXPECT_EQ(List(stones[i], "Section", "Section").size(), 5u) << countries[i] << ": its fragments";
        for (const char* child : {"position", "posSimvol", "posElement", "ElementFullParam"})
            EXPECT_NE(stones[i]->FirstChildElement(child), nullptr) << countries[i] << " " << child;
    }
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(List(scene, "LightMask", "LightMask").size(), 7u);
    EXPECT_EQ(List(scene, "FlashStone", "KeyStone").size(), 7u);
    EXPECT_EQ(List(scene, "Rays", "Ray").size(), 7u) << "each lit stone's star takes its ray's colour";
    EXPECT_EQ(List(scene, "SlotToolTips", "ToolTips").size(), 7u);
    int keys = 0;
    for (const TiXmlElement* stone : List(scene, "FlashStone", "KeyStone")) {
        int n = 0;
        for (const TiXmlElement* k = stone->FirstChildElement("Key"); k; k = k->NextSiblingElement("Key")) ++n;
        EXPECT_GE(n, 1) << "an energy flash starts at its key stone's first key";
        EXPECT_NE(stone->FirstChildElement("Color"), nullptr);
        keys += n;
    }
    EXPECT_GE(keys, 7);
    // The intro copies stone i for its i-th track.
    const TiXmlElement* mult = Section("Mult");
    ASSERT_NE(mult, nullptr);
    int tracks = 0;
    for (const TiXmlElement* t = mult->FirstChildElement("FishStoneTrack"); t; t = t->NextSiblingElement("FishStoneTrack"))
        ++tracks;
    EXPECT_EQ(tracks, 7);
}

// A stone is hit where its picture is opaque and missed in its transparent corners: the scene tests the mouse
// against the picture's own shape, which the picture keeps only when its resource asks for a hit mask.
TEST_F(MenuContent, StonesAndHotSpotsAreOpaqueInsideAndClearInTheCorners) {
    const TiXmlElement* scene = Section("MainMenuFon");
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> ids;
    for (const TiXmlElement* s : List(scene, "Stone", "Stone")) ids.push_back(Attr(s, "texture"));
    for (const TiXmlElement* t : List(scene, "SlotToolTips", "ToolTips")) ids.push_back(Attr(t, "Texture"));
    ASSERT_EQ(ids.size(), 14u);
    const auto masks = Ids(kResourceLists, "texture2D", "id", "biteMask");
    for (std::string id : ids) {
        id.erase(0, 1);
        EXPECT_EQ(masks.count(id) ? masks.at(id) : "", "true") << id << ": hit-tested through its mask";
        ASSERT_EQ(pictures->count(id), 1u) << id;
        ImageInfo info;
        ASSERT_TRUE(LoadImageFile(kGame + pictures->at(id), info)) << id;
        const std::uint8_t* pixels = PixelBuffers::Pixels();
        auto alpha = [&](int x, int y) { return int(pixels[(size_t(y) * info.width + x) * 4 + 3]); };
        EXPECT_EQ(alpha(0, 0), 0) << id;
        EXPECT_EQ(alpha(info.width - 1, 0), 0) << id;
        EXPECT_EQ(alpha(info.width / 2, info.height / 2), 255) << id;
    }
}

// Climbing from the sea to the Pantheon the scene draws neither world between the heights -600 and -2400: the sky
// pieces that move with the view must cover everything from the sea world's sky up to where the Pantheon's
// picture begins, without a dark seam between them, and the climb must end with the Pantheon exactly on the screen.
TEST_F(MenuContent, SkyCoversTheClimbAndTheViewRestsOnThePantheon) {
    const TiXmlElement* scene = Section("MainMenuFon");
    ASSERT_NE(scene, nullptr);
    std::vector<float> keys;
    for (const TiXmlElement* k : List(scene, "KeyMove", "Key")) keys.push_back(float(std::atof(Attr(k, "y").c_str())));
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys.front(), 0.0f) << "the view starts at the sea";
    EXPECT_EQ(keys.back() + 1800 + 1200, 0.0f) << "at rest the Pantheon is drawn at the screen's foot";
    for (size_t i = 1; i < keys.size(); ++i) EXPECT_LT(keys[i], keys[i - 1]) << "the view climbs steadily";

    // Pieces that move with the view (speed scale 1), as spans of the world's height.
    std::vector<std::pair<int, int>> spans;
    const TiXmlElement* betweens = scene->FirstChildElement("SkyBetweens");
    ASSERT_NE(betweens, nullptr);
    for (const TiXmlElement* e = betweens->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::atof(Attr(e, "speedScale").c_str()) != 1.0) continue;
        const int y = IntAttr(e->FirstChildElement("Position"), "y");
        spans.push_back({y, y + PictureSize(Attr(e, "texture")).height});
    }
    std::sort(spans.begin(), spans.end());
    // Textures are padded to powers of two with transparent black, which a filtered edge shows as a dark line:
    // the sky's pictures, whose top and bottom edges the climb passes, are as high as their textures.
    auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    EXPECT_TRUE(powerOfTwo(PictureSize("FonSky").height)) << PictureSize("FonSky").height;
    for (const auto& s : spans) EXPECT_TRUE(powerOfTwo(s.second - s.first)) << "the panel at " << s.first;
    int covered = 241 + PictureSize("FonSky").height;  // the sea world's sky ends here
    for (const auto& s : spans) {
        EXPECT_LE(s.first, covered) << "a gap in the sky at height " << covered;
        covered = std::max(covered, s.second);
    }
    EXPECT_GE(covered, 3000) << "the sky stops below the Pantheon";
}

// The bands of cloud scroll sideways by their texture: each repeats without a seam across its width.
TEST_F(MenuContent, CloudBandsRepeatWithoutASeam) {
    const TiXmlElement* scene = Section("MainMenuFon");
    ASSERT_NE(scene, nullptr);
    std::set<std::string> bands;
    const TiXmlElement* clouds = scene->FirstChildElement("Clouds");
    ASSERT_NE(clouds, nullptr);
    for (const TiXmlElement* c = clouds->FirstChildElement(); c; c = c->NextSiblingElement()) {
        bands.insert(Attr(c, "texture").substr(1));
        if (!Attr(c, "textureStorm").empty()) bands.insert(Attr(c, "textureStorm").substr(1));
    }
    ASSERT_GE(bands.size(), 3u);
    for (const std::string& id : bands) {
        ASSERT_EQ(pictures->count(id), 1u) << id;
        ImageInfo info;
        ASSERT_TRUE(LoadImageFile(kGame + pictures->at(id), info)) << id;
        EXPECT_EQ(info.width & (info.width - 1), 0) << id << ": the band repeats across its padded width";
        const std::uint8_t* pixels = PixelBuffers::Pixels();
        auto at = [&](int x, int y, int c) { return int(pixels[(size_t(y) * info.width + x) * 4 + c]); };
        auto step = [&](int i, int j) {
            double sum = 0;
            for (int y = 0; y < info.height; ++y)
                for (int c = 0; c < 4; ++c) sum += std::abs(at(i, y, c) - at(j, y, c));
            return sum / info.height;
        };
        double inside = 0;
        for (int i = 1; i < 16; ++i) inside = std::max(inside, step(i, i + 1));
        EXPECT_LE(step(info.width - 1, 0), 2.0 * inside + 3.0) << id;
    }
}

// The texts, sounds, tracks and effects the menu and its scene ask for by name.
TEST_F(MenuContent, TextsSoundsAndEffectsTheMenuNamesExist) {
    const auto strings = Ids({"Texts.xml"}, "string", "id", "id");
    const auto texts = Ids({"Texts.xml"}, "text", "id", "id");
    const auto samples = Ids({"Sound.xml", "Music.xml"}, "sample", "id", "path");
    const auto tracks = Ids({"Sound.xml", "Music.xml"}, "track", "id", "path");
    const auto effects = Ids({"Particles.xml"}, "Effect", "name", "name");
    const auto fonts = Ids(kResourceLists, "font", "name", "name");
    for (const char* id : {"WelcomePlayer", "WelcomeBackPlayer", "SSOptionsButtonToolTip", "MoreGamesToolTip",
                           "AltarOfPoseidon", "Round", "Country1", "Country2", "Country3", "Country4", "Country5",
                           "Country6", "Country7"})
        EXPECT_EQ(strings.count(id), 1u) << id;
    for (const char* id : {"PromoButtonToolTip", "AltarButtonToolTip", "ScrollAltarText"}) EXPECT_EQ(texts.count(id), 1u) << id;
    for (const char* id : {"MainMenu", "Altar"}) EXPECT_EQ(tracks.count(id), 1u) << id;
    EXPECT_EQ(samples.count("CrystallFlash"), 1u);
    for (const char* id : {"StartButton", "AltarStoneStar", "AltarStoneUnderMouse", "DustStone"})
        EXPECT_EQ(effects.count(id), 1u) << id;
    for (const char* id : {"Welcome", "Tutorial", "TextInPanel17"}) EXPECT_EQ(fonts.count(id), 1u) << id;

    const TiXmlElement* scene = Section("MainMenuFon");
    ASSERT_NE(scene, nullptr);
    for (const TiXmlElement* s : List(scene, "Stone", "Stone")) {
        EXPECT_EQ(texts.count(Attr(s, "text")), 1u) << Attr(s, "text");
        EXPECT_EQ(tracks.count(Attr(s, "soundName")), 1u) << Attr(s, "soundName");
    }
    for (const TiXmlElement* t : List(scene, "SlotToolTips", "ToolTips")) EXPECT_EQ(strings.count(Attr(t, "Text")), 1u);
    for (const TiXmlElement* e : List(scene, "Effects", "Effects")) EXPECT_EQ(effects.count(Attr(e, "name")), 1u);
    for (const TiXmlElement* t : List(scene, "Thunders", "Thunder")) EXPECT_EQ(effects.count(Attr(t, "effect")), 1u);
    for (const TiXmlElement* b : List(scene, "Boat", "Boat")) {
        EXPECT_FALSE(Attr(b, "amp").empty()) << "the boats are read up to the first without \"amp\"";
        const std::string splash = Attr(b, "volnaName");
        if (splash.empty()) continue;
        EXPECT_EQ(effects.count(splash), 1u) << splash;
        EXPECT_EQ(effects.count(splash + "Static"), 1u) << splash << "Static";
    }
}
#endif

}  // namespace
