// The cut-scenes' game-folder files: the "MultCountry" section of "MenuEffect.xml" holds the prologue and the seven
// lands, each with the pictures, names, crystal, music, captions and scene movies it names present and loading; the
// movies place only pictures that load, on tracks the player reads; the voyage clip is a real Ogg file; the intro's
// camera in "Mult" has its seven time keys in order beside the altar's seal entries; the start script loads the
// cut-scenes' resource and text lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <cstdio>
#include <set>
#include <string>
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

using game_folder::Attr;

std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::vector<const TiXmlElement*> Children(const TiXmlElement* parent, const char* name) {
    std::vector<const TiXmlElement*> out;
    for (const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr; e; e = e->NextSiblingElement(name))
        out.push_back(e);
    return out;
}

std::map<std::string, std::string> Ids(const std::vector<std::string>& files, const char* tag, const char* key,
                                       const char* value) {
    return game_folder::Ids(kGame, files, tag, key, value);
}

bool PictureLoads(const std::string& path, int* width = nullptr, int* height = nullptr) {
    ImageInfo info;
    if (!LoadImageFile(kGame + path, info)) return false;
    if (width) *width = info.width;
    if (height) *height = info.height;
    return info.width > 0 && info.height > 0;
}

std::string FileText(const std::string& path) {
    std::ifstream in(kGame + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The advance of the text in the game's bitmap font (A + B + C of every character; 0 for an unknown one, which the
// check then shows as too narrow rather than too wide).
int TextWidth(const std::string& font, const std::string& text) {
    std::map<int, int> advance;
    std::istringstream in(FileText("font/" + font + ".txt"));
    std::string line;
    while (std::getline(in, line)) {
        int c = 0, a = 0, b = 0, cc = 0;
        if (std::sscanf(line.c_str(), "char = %d; A = %d; B = %d; C = %d;", &c, &a, &b, &cc) == 4) advance[c] = a + b + cc;
    }
    int width = 0;
    for (unsigned char ch : text) width += advance.count(ch) ? advance[ch] : 0;
    return width;
}

class CutsceneContent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadXmlDocument(kGame + "MenuEffect.xml", menuEffect));
        const TiXmlElement* root = menuEffect.RootElement();
        ASSERT_NE(root, nullptr);
        section = root->FirstChildElement("MultCountry");
        mult = root->FirstChildElement("Mult");
        ASSERT_NE(section, nullptr) << "no \"MultCountry\" section";
        ASSERT_NE(mult, nullptr) << "no \"Mult\" section";
        // The resource lists the start script loads, in its order.
        const std::string start = FileText("start.lua");
        const std::regex load("LoadResource\\(\"([^\"]+)\"\\)");
        for (auto m = std::sregex_iterator(start.begin(), start.end(), load); m != std::sregex_iterator(); ++m)
            resourceLists.push_back((*m)[1]);
        pictures = Ids(resourceLists, "texture2D", "id", "path");
        fonts = Ids(resourceLists, "font", "name", "name");
        tracks = Ids({"Music.xml"}, "track", "id", "path");
        samples = Ids({"Sound.xml"}, "sample", "id", "path");
        const std::regex text("GUI:LoadText\\(\"([^\"]+)\"\\)");
        for (auto m = std::sregex_iterator(start.begin(), start.end(), text); m != std::sregex_iterator(); ++m)
            textLists.push_back((*m)[1]);
        texts = Ids(textLists, "text", "id", "id");
        strings = Ids(textLists, "string", "id", "id");
    }

    // The picture behind "#id" loads; its size when asked.
    void ExpectPicture(const std::string& hashId, int* width = nullptr, int* height = nullptr) {
        ASSERT_FALSE(hashId.empty());
        ASSERT_EQ(hashId[0], '#') << hashId;
        auto found = pictures.find(hashId.substr(1));
        ASSERT_NE(found, pictures.end()) << hashId << " is in no resource list the start script loads";
        EXPECT_TRUE(PictureLoads(found->second, width, height)) << hashId << ": " << found->second;
    }

    Xml::TiXmlDocument menuEffect;
    const TiXmlElement* section = nullptr;
    const TiXmlElement* mult = nullptr;
    // The text of a string resource, as the text lists give it.
    std::string StringText(const std::string& id) {
        for (const std::string& file : textLists) {
            Xml::TiXmlDocument doc;
            if (!LoadXmlDocument(kGame + file, doc)) continue;
            for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("string"); e; e = e->NextSiblingElement("string"))
                if (Attr(e, "id") == id && e->GetText()) return e->GetText();
        }
        return "";
    }

    std::vector<std::string> resourceLists, textLists;
    std::map<std::string, std::string> pictures, fonts, tracks, samples, texts, strings;
};

TEST_F(CutsceneContent, StartScriptLoadsTheListsAndTheSamplesAreMade) {
    const std::string start = FileText("start.lua");
    EXPECT_NE(start.find("LoadResource(\"MultResources.xml\")"), std::string::npos);
    EXPECT_NE(start.find("GUI:LoadText(\"MultTexts.xml\")"), std::string::npos);
    for (const char* id : {"AppearRoll", "AppearCrystall", "HistoryLay"}) {
        auto found = samples.find(id);
        ASSERT_NE(found, samples.end()) << id;
        EXPECT_FALSE(FileText("sound/" + found->second).empty()) << id << ": " << found->second;
    }
    for (const char* id : {"CutscenesBack", "Map"}) {
        auto found = tracks.find(id);
        ASSERT_NE(found, tracks.end()) << id;
        EXPECT_FALSE(FileText("sound/" + found->second).empty()) << id;
    }
    EXPECT_EQ(strings.count("ClickToSkip"), 1u);
    // The fonts of the names, the tiles, the skip hint, the captions and the developer's list are declared and made.
    for (const char* font : {"CountryName", "MultCountryOpen", "MultCountryNoOpen", "TextInPanel17", "Welcome", "Small"}) {
        EXPECT_EQ(fonts.count(font), 1u) << font << " is declared in no resource list the start script loads";
        EXPECT_FALSE(FileText(std::string("font/") + font + ".txt").empty()) << font;
    }
}

// The screen's own pictures, and the rolls in the order the screen takes them, each fitting where it is drawn.
TEST_F(CutsceneContent, ScreenPicturesLoadAndFit) {
    for (const char* id : {"#MultCountryFon", "#MultFon"}) {
        int w = 0, h = 0;
        ExpectPicture(id, &w, &h);
        EXPECT_EQ(w, 800) << id;
        EXPECT_EQ(h, 600) << id;
    }
    for (const char* id : {"#MultNakladka", "#MultCenterShade", "#NoMultMap", "#MultRamka", "#MultRoll", "#MainMenuTitleMask"})
        ExpectPicture(id);
    int w = 0, h = 0;
    ExpectPicture("#MultRamka", &w, &h);
    EXPECT_LE(105 + w, 800);
    EXPECT_LE(110 + h, 600);
    for (const char* land : {"Rome", "Greece", "Troy", "Phoenicia", "Babylon", "Egypt", "Carthage"}) {
        // Unrolled at (225, 194) inside a viewport 250 high from y 200 (6 below it).
        ExpectPicture(std::string("#MultRoll") + land, &w, &h);
        EXPECT_LE(225 + w, 800) << land;
        EXPECT_LE(h, 256) << land;
    }
}

TEST_F(CutsceneContent, ButtonsAndTheVoyageClip) {
    const TiXmlElement* buttons = section->FirstChildElement("Button");
    ASSERT_NE(buttons, nullptr);
    std::vector<const TiXmlElement*> all = Children(buttons, "Button");
    const std::vector<const TiXmlElement*> skip = Children(buttons, "ButtonSkip");
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(skip.size(), 1u);
    all.insert(all.end(), skip.begin(), skip.end());
    for (const TiXmlElement* b : all) {
        EXPECT_FALSE(Attr(b, "name").empty());
        const TiXmlElement* state = b->FirstChildElement("state");
        ASSERT_NE(state, nullptr);
        ASSERT_NE(b->FirstChildElement("position"), nullptr);
        for (const char* look : {"normal", "active", "pressed"}) ExpectPicture(Attr(state, look));
    }
    const std::vector<const TiXmlElement*> videos = Children(section->FirstChildElement("Videos"), "VideoPlayer");
    ASSERT_EQ(videos.size(), 1u);
    const std::string clip = FileText(Slashed(Attr(videos[0], "path")));
    ASSERT_GT(clip.size(), 1000u) << Attr(videos[0], "path");
    EXPECT_EQ(clip.substr(0, 4), "OggS");
    EXPECT_NE(clip.find("theora"), std::string::npos);
}

// A scene movie: a movie root with its rectangle, every picture resource loading, every object on a known
// resource with the tracks the player reads, every key inside the movie's frames.
void CheckMovie(const std::string& name) {
    SCOPED_TRACE(name);
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(LoadXmlDocument(kGame + Slashed(name), doc));
    const TiXmlElement* root = doc.RootElement();
    ASSERT_TRUE(root && root->ValueStr() == "movie");
    int frames = 0;
    ASSERT_EQ(root->QueryIntAttribute("frameCount", &frames), TIXML_SUCCESS);
    ASSERT_GT(frames, 1);
    double duration = 0;
    ASSERT_EQ(root->QueryDoubleAttribute("duration", &duration), TIXML_SUCCESS);
    EXPECT_GT(duration, 1.0);
    std::set<std::string> resources;
    for (const TiXmlElement* r = root->FirstChildElement("Resources")->FirstChildElement(); r; r = r->NextSiblingElement()) {
        if (r->ValueStr() == "TextFile") {
            Xml::TiXmlDocument texts;
            EXPECT_TRUE(LoadXmlDocument(kGame + Slashed(Attr(r, "path")), texts)) << Attr(r, "path");
            continue;
        }
        resources.insert(Attr(r, "id"));
        if (r->ValueStr() == "texture" || r->ValueStr() == "Animation") {
            EXPECT_TRUE(PictureLoads(Slashed(Attr(r, "path")))) << Attr(r, "path");
        }
    }
    const TiXmlElement* objects = root->FirstChildElement("objects");
    ASSERT_NE(objects, nullptr);
    int count = 0;
    for (const TiXmlElement* o = objects->FirstChildElement(); o; o = o->NextSiblingElement(), ++count) {
        if (o->ValueStr() != "text") {
            EXPECT_EQ(resources.count(Attr(o, "resId")), 1u) << Attr(o, "id");
        }
        for (const char* track : {"x", "y", "centerX", "centerY", "xZoom", "yZoom", "alpha", "red", "green", "blue", "angle"}) {
            const TiXmlElement* keys = o->FirstChildElement(track);
            ASSERT_NE(keys, nullptr) << Attr(o, "id") << " has no " << track;
            int n = 0;
            for (const TiXmlElement* k = keys->FirstChildElement("key"); k; k = k->NextSiblingElement("key"), ++n) {
                int t = -1;
                EXPECT_EQ(k->QueryIntAttribute("t", &t), TIXML_SUCCESS);
                EXPECT_TRUE(t >= 0 && t < frames) << Attr(o, "id") << " " << track << " t=" << t;
            }
            EXPECT_GT(n, 0) << Attr(o, "id") << " " << track;
        }
    }
    EXPECT_GT(count, 0);
}

// Every laying: its three tiles load, its name and captions have texts, its crystal is a stage crystal, its video is
// the clip or none, its scenes (five for the prologue, three for a land) name movies that load and tracks the music
// list holds.
TEST_F(CutsceneContent, EveryLayingNamesWhatLoads) {
    const std::vector<const TiXmlElement*> layings = Children(section->FirstChildElement("Layings"), "Laying");
    ASSERT_EQ(layings.size(), 8u);
    std::set<std::string> videos;
    for (const TiXmlElement* v : Children(section->FirstChildElement("Videos"), "VideoPlayer")) videos.insert(Attr(v, "name"));
    std::set<std::string> movies;
    int videoLayings = 0;
    for (size_t n = 0; n < layings.size(); ++n) {
        const TiXmlElement* laying = layings[n];
        SCOPED_TRACE("laying " + std::to_string(n));
        for (const char* attribute : {"tex", "texNoOpen", "texNoMult", "videoName", "countryName", "crystalName"})
            EXPECT_NE(laying->Attribute(attribute), nullptr) << attribute;
        int tileWidth = 0, w = 0, h = 0;
        ExpectPicture(Attr(laying, "tex"), &tileWidth, &h);
        EXPECT_GE(tileWidth, 65);
        EXPECT_GE(h, 100);
        ExpectPicture(Attr(laying, "texNoOpen"));
        ExpectPicture(Attr(laying, "texNoMult"), &w, &h);
        EXPECT_LE(110 + w, 800);
        EXPECT_LE(125 + h, 600);
        ASSERT_EQ(strings.count(Attr(laying, "countryName")), 1u) << Attr(laying, "countryName");
        // The name stands across the tile: it fits inside the plaque in both of its fonts.
        const std::string name = StringText(Attr(laying, "countryName"));
        EXPECT_FALSE(name.empty());
        for (const char* font : {"MultCountryOpen", "MultCountryNoOpen"}) {
            EXPECT_GT(TextWidth(font, name), 0) << font;
            EXPECT_LE(TextWidth(font, name), tileWidth - 6) << name << " in " << font << " is wider than its tile";
        }
        EXPECT_EQ(Attr(laying, "crystalName"), n == 0 ? "" : "Crystal_" + std::to_string(n));
        const bool video = videos.count(Attr(laying, "videoName")) == 1;
        videoLayings += video ? 1 : 0;
        ASSERT_NE(laying->FirstChildElement("position"), nullptr);
        ASSERT_NE(laying->FirstChildElement("posCrystal"), nullptr);
        const std::vector<const TiXmlElement*> scenes = Children(laying, "Scene");
        EXPECT_EQ(scenes.size(), n == 0 ? 5u : 3u);
        for (const TiXmlElement* scene : scenes) {
            movies.insert(Attr(scene, "movieName"));
            EXPECT_EQ(tracks.count(Attr(scene, "musicName")), 1u) << Attr(scene, "musicName");
            for (const TiXmlElement* music : Children(scene, "Music"))
                EXPECT_EQ(tracks.count(Attr(music, "Name")), 1u) << Attr(music, "Name");
            const std::vector<const TiXmlElement*> lines = Children(scene, "Text");
            EXPECT_FALSE(lines.empty()) << Attr(scene, "movieName");
            for (const TiXmlElement* line : lines) {
                EXPECT_EQ(texts.count(Attr(line, "Text")), 1u) << "no caption text " << Attr(line, "Text");
                double time = 0;
                EXPECT_EQ(line->QueryDoubleAttribute("Time", &time), TIXML_SUCCESS);
                EXPECT_GE(time, 2.0) << Attr(line, "Text") << " is too short to read";
                ASSERT_NE(line->FirstChildElement("pos"), nullptr);
            }
        }
    }
    EXPECT_EQ(videoLayings, 1);
    for (const std::string& movie : movies) CheckMovie(movie);
}

TEST_F(CutsceneContent, IntroCameraBesideTheAltarSeals) {
    for (const char* attribute : {"endScaleSity", "StartScaleSity", "ScaleAltar", "mapTimerScale"}) {
        double value = 0;
        EXPECT_EQ(mult->QueryDoubleAttribute(attribute, &value), TIXML_SUCCESS) << attribute;
        EXPECT_GT(value, 0.0) << attribute;
    }
    std::vector<double> keys;
    for (const TiXmlElement* key : Children(mult, "TimeIntro")) {
        double value = 0;
        EXPECT_EQ(key->QueryDoubleAttribute("Key", &value), TIXML_SUCCESS);
        keys.push_back(value);
    }
    ASSERT_GE(keys.size(), 7u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    for (const char* path : {"KeyMoveSity", "KeyMoveMap"}) EXPECT_GE(Children(mult->FirstChildElement(path), "Key").size(), 2u) << path;
    EXPECT_NE(mult->FirstChildElement("PosAltar"), nullptr);
    // The altar level's entries in the same section stay.
    EXPECT_EQ(Children(mult, "Press").size(), 7u);
    EXPECT_EQ(Children(mult->FirstChildElement("Crystals"), "Crystal").size(), 7u);
}

#endif

}  // namespace
