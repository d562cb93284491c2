// The world map's game-folder files: the map's section of "MenuEffect.xml" holds seven countries with the marks,
// round texts and covers the map needs and one flag place per country; every picture, text, font, sound and effect
// it or the map names is listed by a file the start script loads and was made by the build; the marks lie on the
// chart without covering one another; the "Mult" section holds one crystal per country.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "picturemaker/MapLayout.h"
#include "core/Geometry.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "render/ImageInfo.h"
#include "render/ImageLoader.h"

namespace {

#ifdef ORVANDEL_GAME_DIR
const std::string kGame = std::string(ORVANDEL_GAME_DIR) + "/";

using Xml::TiXmlElement;

constexpr int kCountries = 7;
// The chart the marks must stay on: left of the side panel, above the bottom bar.
constexpr int kChartRight = 556, kChartBottom = 62;

std::string Attr(const TiXmlElement* e, const char* name) {
    const char* value = e ? e->Attribute(name) : nullptr;
    return value ? value : "";
}

std::string GamePath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return kGame + path;
}

std::vector<const TiXmlElement*> Children(const TiXmlElement* parent, const char* name) {
    std::vector<const TiXmlElement*> list;
    for (const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr; e; e = e->NextSiblingElement(name))
        list.push_back(e);
    return list;
}

// The files the start script hands to a loader, in its order: LoadResource("...") or GUI:LoadText("...").
std::vector<std::string> StartScriptFiles(const std::string& call) {
    const std::string script = testing_support::ReadFile(kGame + "start.lua");
    const std::regex pattern(call + "\\(\"([^\"]+)\"\\)");
    std::vector<std::string> files;
    for (auto it = std::sregex_iterator(script.begin(), script.end(), pattern); it != std::sregex_iterator(); ++it)
        files.push_back((*it)[1]);
    return files;
}

struct GameLists {
    std::map<std::string, std::string> pictures;  // id -> path
    std::set<std::string> fonts, texts, samples, tracks, effects, systems;
    std::map<std::string, std::string> soundFiles;  // id -> path list
};

const GameLists& Lists() {
    static const GameLists lists = [] {
        GameLists l;
        for (const std::string& file : StartScriptFiles("LoadResource")) {
            Xml::TiXmlDocument doc;
            if (!LoadXmlDocument(kGame + file, doc)) continue;
            const TiXmlElement* root = doc.FirstChildElement("Resources");
            for (const TiXmlElement* t : Children(root ? root->FirstChildElement("Textures2D") : nullptr, "texture2D"))
                l.pictures[Attr(t, "id")] = Attr(t, "path");
            for (const TiXmlElement* f : Children(root ? root->FirstChildElement("Fonts") : nullptr, "font"))
                l.fonts.insert(Attr(f, "name"));
        }
        for (const std::string& file : StartScriptFiles("GUI:LoadText")) {
            Xml::TiXmlDocument doc;
            if (!LoadXmlDocument(kGame + file, doc)) continue;
            const TiXmlElement* root = doc.FirstChildElement();
            for (const char* kind : {"string", "text"})
                for (const TiXmlElement* t : Children(root, kind)) l.texts.insert(Attr(t, "id"));
        }
        for (const auto& [file, kind] : {std::pair<const char*, const char*>{"Sound.xml", "sample"}, {"Music.xml", "track"}}) {
            Xml::TiXmlDocument doc;
            if (!LoadXmlDocument(kGame + file, doc)) continue;
            const TiXmlElement* root = doc.FirstChildElement("Resources");
            for (const TiXmlElement* s : Children(root ? root->FirstChildElement("Sounds") : nullptr, kind)) {
                (std::string(kind) == "sample" ? l.samples : l.tracks).insert(Attr(s, "id"));
                l.soundFiles[Attr(s, "id")] = Attr(s, "path");
            }
        }
        Xml::TiXmlDocument particles;
        if (LoadXmlDocument(kGame + "Particles.xml", particles)) {
            const TiXmlElement* root = particles.FirstChildElement();
            for (const TiXmlElement* s : Children(root, "ParticleSystem")) l.systems.insert(Attr(s, "name"));
            for (const TiXmlElement* e : Children(root, "Effect")) {
                bool whole = true;
                for (const TiXmlElement* s : Children(e, "ParticleSystem"))
                    whole = whole && l.systems.count(Attr(s, "name")) == 1;
                if (whole) l.effects.insert(Attr(e, "name"));  // only an effect made of known emitters counts
            }
        }
        return l;
    }();
    return lists;
}

struct Size {
    int width = 0, height = 0;
};

// The size of the picture behind an id ("#" or not); a failure when no list the game loads holds it or the build
// did not make its file.
Size PictureSize(std::string id) {
    if (!id.empty() && id[0] == '#') id = id.substr(1);
    auto found = Lists().pictures.find(id);
    if (found == Lists().pictures.end()) {
        ADD_FAILURE() << "no resource list the start script loads holds the picture \"" << id << "\"";
        return {};
    }
    ImageInfo info;
    if (!LoadImageFile(GamePath(found->second), info)) {
        ADD_FAILURE() << id << ": " << found->second << " does not load";
        return {};
    }
    return {info.width, info.height};
}

class MapFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadXmlDocument(kGame + "MenuEffect.xml", _doc));
        const TiXmlElement* root = _doc.FirstChildElement();
        ASSERT_NE(root, nullptr);
        _section = root->FirstChildElement("Map");
        _mult = root->FirstChildElement("Mult");
        ASSERT_NE(_section, nullptr) << "the map's section";
        _country = _section->FirstChildElement("Country");
        ASSERT_NE(_country, nullptr);
    }

    static Point PointOf(const TiXmlElement* e) {
        EXPECT_NE(e, nullptr);
        return e ? Point(std::atoi(Attr(e, "x").c_str()), std::atoi(Attr(e, "y").c_str())) : Point();
    }

    std::vector<Point> FlagKeys() const {
        std::vector<Point> keys;
        const TiXmlElement* flag = _section->FirstChildElement("Flags");
        flag = flag ? flag->FirstChildElement("Flag") : nullptr;
        for (const TiXmlElement* p : Children(flag ? flag->FirstChildElement("key") : nullptr, "Position"))
            keys.push_back(PointOf(p));
        return keys;
    }

    Xml::TiXmlDocument _doc;
    const TiXmlElement* _section = nullptr;
    const TiXmlElement* _mult = nullptr;
    const TiXmlElement* _country = nullptr;
};

TEST_F(MapFiles, TheSectionHoldsSevenCountriesWithTheirRoundsNamesAndCovers) {
    const auto names = Children(_country, "CountryText");
    const auto marks = Children(_country, "CountryFishka");
    const auto covers = Children(_country, "CountryNoActive");
    ASSERT_EQ(names.size(), size_t(kCountries));
    ASSERT_EQ(marks.size(), size_t(kCountries));
    ASSERT_EQ(covers.size(), size_t(kCountries));
    EXPECT_EQ(FlagKeys().size(), size_t(kCountries)) << "one place of the flag per country, in the first \"key\"";
    for (int i = 0; i < kCountries; ++i) {
        SCOPED_TRACE("country " + std::to_string(i + 1));
        // The first country has six rounds, the others ten: one mark and one scroll page each.
        const size_t rounds = i == 0 ? 6 : 10;
        EXPECT_EQ(Children(marks[size_t(i)], "positionSmall").size(), rounds);
        const auto texts = Children(marks[size_t(i)], "Texts");
        EXPECT_EQ(texts.size(), rounds);
        for (const TiXmlElement* t : texts) EXPECT_EQ(Lists().texts.count(Attr(t, "Text")), 1u) << Attr(t, "Text");
        EXPECT_NE(marks[size_t(i)]->FirstChildElement("position"), nullptr);
        EXPECT_EQ(Lists().effects.count(Attr(marks[size_t(i)], "nameEffectFmale")), 1u)
            << "effect " << Attr(marks[size_t(i)], "nameEffectFmale");
        // The names are the countries' own strings, in the journey's order.
        EXPECT_EQ(Attr(names[size_t(i)], "Country"), "Country" + std::to_string(i + 1));
        EXPECT_EQ(Lists().texts.count(Attr(names[size_t(i)], "Country")), 1u);
        EXPECT_NE(names[size_t(i)]->FirstChildElement("position"), nullptr);
        // A cover lies over its country's medallion, and its light burns inside it.
        const Size cover = PictureSize(Attr(covers[size_t(i)], "Texture"));
        const Point at = PointOf(covers[size_t(i)]->FirstChildElement("Position"));
        const Point light = PointOf(covers[size_t(i)]->FirstChildElement("PositionEffect"));
        const Point medallion = PointOf(marks[size_t(i)]->FirstChildElement("position"));
        for (const Point& p : {light, Point(medallion.x + 22, medallion.y + 26)}) {
            EXPECT_TRUE(p.x >= at.x && p.x < at.x + cover.width && p.y >= at.y && p.y < at.y + cover.height)
                << p.x << "," << p.y << " outside the cover at " << at.x << "," << at.y;
        }
    }
}

// Every "#" picture the section names, and the map's own fixed pictures, are in a list the game loads and were made.
TEST_F(MapFiles, EveryPictureTheMapNamesIsListedAndMade) {
    int named = 0;
    std::function<void(const TiXmlElement*)> visit = [&](const TiXmlElement* e) {
        for (const Xml::TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
            const std::string value = a->Value();
            if (value.empty() || value[0] != '#') continue;
            SCOPED_TRACE(std::string(e->Value()) + " " + a->Name());
            const Size size = PictureSize(value);
            EXPECT_GT(size.width, 0);
            ++named;
        }
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) visit(c);
    };
    visit(_section);
    EXPECT_GT(named, 7 * 4) << "pictures of the countries, marks, covers, flag, boats and buttons";
    for (const char* id : {"MapBackGround", "MapSea", "MapBorder", "MapBorder8", "MapPapper", "MapPapperSmall",
                           "MapBottomPapper", "MapTopPapper", "TexBetweenTextTop", "TexBetweenTextBottom", "ARROW",
                           "RollShadeTop", "RollShadeBottom", "MapNoActive", "MapCountryNoActive", "MapNoActiveISpy",
                           "MapFaceFlame", "MapFlagButton", "MapFlagShadow", "MapFlagShadow2", "HintWindow",
                           "FramePiece"}) {
        SCOPED_TRACE(id);
        EXPECT_GT(PictureSize(id).width, 0);
    }
    // The sea fills the screen; the lands, drawn 64 above its foot, reach its top; the frame covers it all.
    const Size sea = PictureSize("MapSea"), lands = PictureSize("MapBackGround"), frame = PictureSize("MapBorder");
    EXPECT_EQ(sea.width, 800);
    EXPECT_EQ(sea.height, 600);
    EXPECT_EQ(lands.width, 800);
    EXPECT_EQ(lands.height, 600 - 64);
    EXPECT_EQ(frame.width, 800);
    EXPECT_EQ(frame.height, 600);
}

// A button is placed at (x + w/2, 600 - y + h/2) from its "position", w and h its normal picture's size.
TEST_F(MapFiles, ButtonsStayOnTheScreenAndTheScrollsTwoArePresent) {
    std::set<std::string> names;
    const auto buttons = Children(_section->FirstChildElement("Button"), "Button");
    for (const TiXmlElement* b : buttons) {
        SCOPED_TRACE(Attr(b, "name"));
        EXPECT_TRUE(names.insert(Attr(b, "name")).second) << "two buttons of one name";
        const TiXmlElement* state = b->FirstChildElement("state");
        ASSERT_NE(state, nullptr);
        const Size normal = PictureSize(Attr(state, "normal"));
        for (const char* other : {"active", "pressed"}) {
            const Size s = PictureSize(Attr(state, other));
            EXPECT_TRUE(s.width == normal.width && s.height == normal.height) << other << " is another size";
        }
        const Point p = PointOf(b->FirstChildElement("position"));
        const int cx = p.x + normal.width / 2, cy = 600 - p.y + normal.height / 2;
        EXPECT_GE(cx - normal.width / 2, 0);
        EXPECT_LE(cx + normal.width / 2, 800);
        EXPECT_GE(cy - normal.height / 2, 0);
        EXPECT_LE(cy + normal.height / 2, 600);
    }
    EXPECT_EQ(names.count("mapScrollTop"), 1u);
    EXPECT_EQ(names.count("mapScrollBottom"), 1u);
}

struct Box {
    int left, bottom, width, height;
    std::string what;
    bool round;  // a mark: a disc as wide as the picture's narrower side, less its one-pixel shadow
    bool Overlaps(const Box& o) const {
        if (round && o.round) {
            const double dx = (left + width / 2.0) - (o.left + o.width / 2.0);
            const double dy = (bottom + height / 2.0) - (o.bottom + o.height / 2.0);
            const double reach = std::min(width, height) / 2.0 - 1 + std::min(o.width, o.height) / 2.0 - 1;
            return dx * dx + dy * dy < reach * reach;
        }
        return left < o.left + o.width && o.left < left + width && bottom < o.bottom + o.height &&
               o.bottom < bottom + height;
    }
};

// A round's mark is big for the middle and the last round of its country (n/2 - 1 and n - 1 of n).
TEST_F(MapFiles, RoundMarksLieOnTheChartWithoutCoveringOneAnotherOrAMedallion) {
    const Size small = PictureSize("MapNoActive"), big = PictureSize("MapNoActiveISpy");
    const Size medallion = PictureSize("MapCountryNoActive");
    std::vector<Box> boxes;
    const auto countries = Children(_country, "CountryFishka");
    for (size_t i = 0; i < countries.size(); ++i) {
        const Point m = PointOf(countries[i]->FirstChildElement("position"));
        boxes.push_back({m.x, m.y, medallion.width, medallion.height, "medallion " + std::to_string(i + 1), false});
        const auto marks = Children(countries[i], "positionSmall");
        const int n = int(marks.size());
        for (int k = 0; k < n; ++k) {
            const bool isBig = k == n / 2 - 1 || k == n - 1;
            const Point p = PointOf(marks[size_t(k)]);
            const Size s = isBig ? big : small;
            boxes.push_back({p.x, p.y, s.width, s.height,
                             "mark " + std::to_string(k + 1) + " of country " + std::to_string(i + 1), true});
        }
    }
    ASSERT_GT(boxes.size(), size_t(kCountries * 8));
    for (const Point& key : FlagKeys()) {
        EXPECT_TRUE(key.x >= 0 && key.x < kChartRight && key.y >= kChartBottom && key.y < 600)
            << "a flag place at " << key.x << "," << key.y << " is off the chart";
    }
    for (size_t a = 0; a < boxes.size(); ++a) {
        const Box& box = boxes[a];
        EXPECT_TRUE(box.left >= 0 && box.left + box.width <= kChartRight && box.bottom >= kChartBottom &&
                    box.bottom + box.height <= 600)
            << box.what << " at " << box.left << "," << box.bottom << " is off the chart";
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(box.Overlaps(boxes[b])) << box.what << " covers " << boxes[b].what;
    }
}

TEST_F(MapFiles, TheTextsFontsSoundsAndEffectsTheMapUsesExist) {
    for (const char* id : {"Journey", "Round", "MapAltarButtonToolTip", "MapNewCycle", "Country1", "Country7"})
        EXPECT_EQ(Lists().texts.count(id), 1u) << "text " << id;
    for (const char* font : {"MapCountryActive", "MapCountryNoActive", "CountryName", "TextInPanel17", "Journey",
                             "Tutorial"}) {
        EXPECT_EQ(Lists().fonts.count(font), 1u) << "font " << font << " in no resource list";
        EXPECT_TRUE(testing_support::FileExists(kGame + "font/" + font + ".txt")) << font;
    }
    for (const char* sample : {"NewCountry", "MoveRollInMap", "MoveFlagInMap", "MapAllCollected"})
        EXPECT_EQ(Lists().samples.count(sample), 1u) << "sample " << sample;
    for (const char* track : {"Map", "AllPointFlash"}) EXPECT_EQ(Lists().tracks.count(track), 1u) << "track " << track;
    for (const char* id : {"NewCountry", "MoveRollInMap", "MoveFlagInMap", "MapAllCollected", "Map", "AllPointFlash"}) {
        auto found = Lists().soundFiles.find(id);
        if (found == Lists().soundFiles.end()) continue;
        EXPECT_TRUE(testing_support::FileExists(kGame + "sound/" + found->second)) << id << ": " << found->second;
    }
    for (const char* effect : {"FlagMove", "FlagEffect", "MapSplash", "NewCountry", "NewCountry3", "MapRain",
                               "AllPointMove", "NewArtefact", "BonusFlame"})
        EXPECT_EQ(Lists().effects.count(effect), 1u) << "effect " << effect << " (or one of its emitters) is missing";
}

// The marks are painted on the chart's routes from the same layout: the game folder's section must be the one the
// chart was painted for, else the flag would stand beside the painted dots.
TEST(MapLayout, TheGameFoldersSectionIsTheOneTheChartWasPaintedFor) {
    const std::string file = testing_support::ReadFile(kGame + "MenuEffect.xml");
    auto between = [&](const std::string& open, const std::string& close) {
        const size_t from = file.find(open), to = file.find(close, from);
        return from == std::string::npos || to == std::string::npos ? std::string()
                                                                    : file.substr(from, to + close.size() - from);
    };
    std::ostringstream section, crystals;
    maplayout::WriteSection(section);
    maplayout::WriteCrystals(crystals);
    EXPECT_EQ(between("    <Map>\n", "    </Map>\n"), section.str());
    EXPECT_EQ(between("        <Crystals>\n", "        </Crystals>\n"), crystals.str());
}

// In the cut-scene the crystals fly one to each country's flag place.
TEST_F(MapFiles, TheCutSceneHasOneCrystalPerCountryWithItsPicture) {
    ASSERT_NE(_mult, nullptr);
    EXPECT_GT(std::atof(Attr(_mult, "mapCrystalPause").c_str()), 0.0);
    const auto crystals = Children(_mult->FirstChildElement("Crystals"), "Crystal");
    EXPECT_EQ(crystals.size(), FlagKeys().size());
    for (const TiXmlElement* c : crystals) {
        SCOPED_TRACE(Attr(c, "tex"));
        ImageInfo info;
        EXPECT_TRUE(LoadImageFile(GamePath(Attr(c, "tex")), info)) << "the crystal's picture is named by its path";
        EXPECT_NE(c->FirstChildElement("posStart"), nullptr);
        EXPECT_NE(c->FirstChildElement("posCenter"), nullptr);
    }
}
#endif

}  // namespace
