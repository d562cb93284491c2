// The game folder's altar level: the level file, its region file and its elements file load; the level's pictures
// name only textures it declares; the seven sockets each have a region (mask and outline), a lid that stands for
// its stone and actions that set the stone; the side panel holds the seven altar stones of the catalogue in cells
// that keep apart; the level's layer gives the amulet eight gems and eight flash paths whose textures, texts
// and windows the game can find; and "MenuEffect.xml" holds the seven seal presses, one over each socket, whose
// pictures, imprint and fires exist.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameFolderScenes.h"

namespace {

using namespace game_folder;

// A null element and an absent attribute both give an empty string. Callers can therefore pass the
// result of FirstChildElement straight in, but can't tell an absent attribute from an empty one.
std::string Attr(const Xml::TiXmlElement* e, const char* name) {
    return e && e->Attribute(name) ? e->Attribute(name) : "";
}

// False for a file that can't be read or parsed and for one without a root element, so after true
// the root can be used without a check.
bool Load(Xml::TiXmlDocument& doc, const std::string& file) {
    return doc.LoadFile(GamePath(file)) && doc.RootElement();
}

// Every element of the given name below the root, in document order.
std::vector<const Xml::TiXmlElement*> All(const Xml::TiXmlElement* root, const std::string& name) {
    // The pointers lead into the document, which must outlive the result; callers that keep
    // something longer copy the strings out.
    std::vector<const Xml::TiXmlElement*> found;
    std::vector<const Xml::TiXmlElement*> todo = {root};
    while (!todo.empty()) {
        const Xml::TiXmlElement* e = todo.back();
        todo.pop_back();
        // The root is compared as well, so it is in the result when its own name matches.
        if (e->Value() == name) found.push_back(e);
        std::vector<const Xml::TiXmlElement*> children;
        for (const Xml::TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) children.push_back(c);
        // Pushed in reverse so that the first child is on top of the stack. With children A and B,
        // A and all below it come out before B, which is what keeps the document order.
        todo.insert(todo.end(), children.rbegin(), children.rend());
    }
    return found;
}

// The ids the given files define with the given element and attribute.
std::set<std::string> Defined(const std::vector<std::string>& files, const std::string& element, const char* key) {
    std::set<std::string> ids;
    for (const std::string& file : files) {
        Xml::TiXmlDocument doc;
        // A file that doesn't load adds no ids and raises no failure here; it shows when the
        // caller looks for an id and doesn't find it.
        if (!Load(doc, file)) continue;
        // An element without the key adds an empty string to the set.
        for (const Xml::TiXmlElement* e : All(doc.RootElement(), element)) ids.insert(Attr(e, key));
    }
    return ids;
}

// The catalogue's altar stones (prepare-level artefacts) by id.
std::set<std::string> AltarStones() {
    std::set<std::string> stones;
    Xml::TiXmlDocument doc;
    // A catalogue that doesn't load gives an empty set, which the side panel's test catches by
    // asserting the count of seven.
    if (!Load(doc, "Artefact.xml")) return stones;
    for (const Xml::TiXmlElement* a : All(doc.RootElement(), "Artefact"))
        if (Attr(a, "isPrepareLevel") == "true") stones.insert(Attr(a, "idArtefact"));
    return stones;
}

TEST(AltarScene, TheLevelsPicturesNameOnlyDeclaredTexturesAndEverySocketHasItsRegionAndLid) {
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(Load(doc, "Levels\\PrepareAltar.xml"));
    const std::map<std::string, std::string> textures = DeclaredTextures(doc.RootElement()->FirstChildElement("Resources"));
    const Xml::TiXmlElement* objects = doc.RootElement()->FirstChildElement("objects");
    ASSERT_NE(objects, nullptr);
    // For each region, the types of picture seen so far. It is filled in the loop and judged after
    // it, since a region's mask and outline are separate pictures.
    std::map<std::string, std::set<std::string>> regionTypes;
    std::set<std::string> objectIds;
    std::set<int> blocks;
    for (const Xml::TiXmlElement* p = objects->FirstChildElement("picture"); p; p = p->NextSiblingElement("picture")) {
        const std::string id = Attr(p, "objectId");
        // The insert fails on an id seen before, which is how duplicates are found here and in the
        // checks below.
        EXPECT_TRUE(objectIds.insert(id).second) << id << " is used twice";
        EXPECT_EQ(textures.count(Attr(p, "textureId")), 1u) << id << " names an undeclared texture " << Attr(p, "textureId");
        const Xml::TiXmlElement* attributes = p->FirstChildElement("attributes");
        // A picture without a regionId belongs to no socket and needs no type.
        if (!Attr(attributes, "regionId").empty()) {
            const std::string type = Attr(attributes, "type");
            EXPECT_TRUE(type == "mask" || type == "outline") << id << " is a region's picture of type " << type;
            EXPECT_TRUE(regionTypes[Attr(attributes, "regionId")].insert(type).second) << id << ": a second " << type;
        }
        int block = -1;
        // Only a picture with a whole number as its blockId counts as a lid; the others leave this
        // check without a failure.
        if (attributes && attributes->QueryIntAttribute("blockId", &block) == TIXML_SUCCESS) {
            EXPECT_TRUE(blocks.insert(block).second) << "two lids stand for the stone of slot " << block;
            EXPECT_EQ(Attr(p, "visible"), "true") << id << ": a lid is shown until its stone is set";
        }
    }
    EXPECT_EQ(regionTypes.size(), 7u) << "one region a socket";
    // Both types must be present: a region with a mask alone holds {"mask"} and fails.
    for (const auto& region : regionTypes)
        EXPECT_EQ(region.second, (std::set<std::string>{"mask", "outline"})) << region.first;
    // Comparing the whole set finds a gap as well as a stray number, which a count of seven would
    // not.
    EXPECT_EQ(blocks, (std::set<int>{0, 1, 2, 3, 4, 5, 6})) << "a lid for every slot of the side panel";

    // The region file sets a stone of the catalogue in each socket, and its actions name the level's pictures.
    Xml::TiXmlDocument actions;
    ASSERT_TRUE(Load(actions, "Levels\\PrepareAltarActions.xml"));
    const std::set<std::string> stones = AltarStones();
    std::set<std::string> used, placed;
    for (const Xml::TiXmlElement* r : All(actions.RootElement(), "region")) {
        EXPECT_EQ(regionTypes.count(Attr(r, "idRegion")), 1u) << Attr(r, "idRegion") << " has no pictures";
        EXPECT_EQ(stones.count(Attr(r, "idArtefact")), 1u) << Attr(r, "idArtefact") << " is no altar stone";
        EXPECT_TRUE(used.insert(Attr(r, "idRegion")).second) << Attr(r, "idRegion") << " twice";
        placed.insert(Attr(r, "idArtefact"));
        bool showsSomething = false;
        for (const Xml::TiXmlElement* a = r->FirstChildElement("action"); a; a = a->NextSiblingElement("action")) {
            const std::string object = Attr(a, "objectId");
            // An action may name no object, but one that does must name a picture of the level.
            if (!object.empty()) {
                EXPECT_EQ(objectIds.count(object), 1u) << Attr(r, "idRegion") << " acts on " << object;
            }
            // Once true it stays true for the region, whatever actions follow. A "show" without an
            // object doesn't count.
            showsSomething |= Attr(a, "type") == "show" && !object.empty();
        }
        EXPECT_TRUE(showsSomething) << Attr(r, "idRegion") << " shows nothing when its stone is set";
    }
    // The regions used are distinct, and each was looked up among the seven with pictures, so
    // seven of them means that no socket is left without actions.
    EXPECT_EQ(used.size(), 7u);
    // With seven regions for seven stones, equal sets also leave no room for a stone that is
    // placed twice.
    EXPECT_EQ(placed, stones) << "every altar stone has its socket";
}

TEST(AltarScene, TheSidePanelHoldsTheSevenStonesInCellsThatKeepApart) {
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(Load(doc, "Levels\\PrepareAltarElements.xml"));
    const std::set<std::string> stones = AltarStones();
    // Stops the test here, because the checks below would prove little against an empty or partial
    // catalogue.
    ASSERT_EQ(stones.size(), 7u) << "the catalogue's altar stones";
    std::set<std::string> ids;
    std::vector<std::pair<int, int>> cells;
    for (const Xml::TiXmlElement* e : All(doc.RootElement(), "element")) {
        int x = 0, y = 0;
        ASSERT_EQ(e->QueryIntAttribute("x", &x), TIXML_SUCCESS);
        ASSERT_EQ(e->QueryIntAttribute("y", &y), TIXML_SUCCESS);
        EXPECT_TRUE(ids.insert(Attr(e, "artefactId")).second) << Attr(e, "artefactId") << " twice";
        // Right of the scene, where the level's side panel lies, and on the screen.
        EXPECT_GE(x, 531);
        // A cell is taken as 56 pixels a side, so x may run from 531 to 744 and y from 0 to 544.
        EXPECT_LE(x + 56, 800);
        EXPECT_GE(y, 0);
        EXPECT_LE(y + 56, 600);
        // Two cells keep apart when they differ by at least 56 on one axis. Cells at 540 and 596
        // in the same row just touch and pass; at 540 and 595 they share a column of pixels and
        // fail.
        for (const auto& other : cells)
            EXPECT_TRUE(std::abs(other.first - x) > 55 || std::abs(other.second - y) > 55)
                << Attr(e, "artefactId") << " overlaps another cell";
        // Added after the comparison, so that a cell is not measured against itself.
        cells.push_back({x, y});
    }
    EXPECT_EQ(ids, stones);
    // Each cell's tool-tip says which stone it holds.
    const std::set<std::string> texts = Defined({"AltarTexts.xml"}, "string", "id");
    // The tool-tip's id is the stone's id with "-Desc" after it, so a new stone in the catalogue
    // needs such a string too.
    for (const std::string& stone : stones) EXPECT_EQ(texts.count(stone + "-Desc"), 1u) << stone;
    // The stone the tutorial teaches with is one of them.
    Xml::TiXmlDocument constants;
    ASSERT_TRUE(Load(constants, "GameplayConst.xml"));
    const Xml::TiXmlElement* altar = constants.RootElement()->FirstChildElement("Altar");
    ASSERT_NE(altar, nullptr);
    const std::string trainStone = Attr(altar->FirstChildElement("TrainArtefactId"), "value");
    EXPECT_EQ(ids.count(trainStone), 1u);
    // The drag lesson's arrow points down at the cell of that stone.
    Xml::TiXmlDocument layers;
    ASSERT_TRUE(Load(layers, "AltarLayers.xml"));
    // Stays null when the layer isn't there or holds no arrow. Of several arrows in the layer the
    // first is taken.
    const Xml::TiXmlElement* arrow = nullptr;
    for (const Xml::TiXmlElement* layer : All(layers.RootElement(), "Layer"))
        if (Attr(layer, "name") == "Train-Prepare-Drag") arrow = All(layer, "arrow").empty() ? nullptr : All(layer, "arrow").front();
    ASSERT_NE(arrow, nullptr);
    // A coordinate that can't be read stays 0 and makes the check fail, since cells start at x 531
    // or more and y 0 or more.
    int ax = 0, ay = 0;
    arrow->QueryIntAttribute("x", &ax);
    arrow->QueryIntAttribute("y", &ay);
    EXPECT_EQ(Attr(arrow, "direction"), "down");
    bool over = false;
    for (const Xml::TiXmlElement* e : All(doc.RootElement(), "element")) {
        int x = 0, y = 0;
        e->QueryIntAttribute("x", &x);
        e->QueryIntAttribute("y", &y);
        // The arrow must lie within the cell's width and 55 to 80 from its y. For a cell at 600,
        // 100 that means x from 600 to 655 and y from 155 to 180.
        if (Attr(e, "artefactId") == trainStone) over = x <= ax && ax <= x + 55 && y + 55 <= ay && ay <= y + 80;
    }
    EXPECT_TRUE(over) << "the arrow at " << ax << ", " << ay << " is not over the cell of " << trainStone;
}

// The resource textures of the game: id (without '#') to path.
std::map<std::string, std::string> SharedTextures() {
    std::map<std::string, std::string> shared;
    // The order matters for an id declared in both files: the second file's path replaces the
    // first's.
    for (const char* file : {"Resources.xml", "LevelResources.xml"}) {
        Xml::TiXmlDocument resources;
        if (!Load(resources, file)) continue;
        for (const Xml::TiXmlElement* t : All(resources.RootElement(), "texture2D")) shared[Attr(t, "id")] = Attr(t, "path");
    }
    return shared;
}

TEST(AltarScene, TheAmuletHasEightGemsAndEightFlashPathsAndTheNamesTheLevelReadsExist) {
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(Load(doc, "AltarLayers.xml"));
    const std::vector<const Xml::TiXmlElement*> levels = All(doc.RootElement(), "PrepareAltarLevel");
    // Asserted, because the line below takes the first element and everything after it reads from
    // that one level.
    ASSERT_EQ(levels.size(), 1u);
    const Xml::TiXmlElement* level = levels.front();
    EXPECT_EQ(Attr(level, "name"), "GameField") << "the tutorial windows and the panel talk to it by that name";
    // Ties the level to the elements file that the side panel's test checks; under another name
    // that test would look at cells the level doesn't use.
    EXPECT_EQ(Attr(level->FirstChildElement("AssembledArtefacts")->FirstChildElement("ElementsWanted"), "file"),
              "Levels\\PrepareAltarElements.xml");

    // Resource textures: the id after '#', declared with a file that is in the game folder.
    std::map<std::string, std::string> shared = SharedTextures();
    // The count comes before the index operator, which would otherwise add an empty path for an
    // unknown id. A bare "#" is refused by its length.
    auto exists = [&](const std::string& id) {
        if (id.size() < 2 || id[0] != '#' || !shared.count(id.substr(1))) return false;
        return std::filesystem::exists(GamePath(shared[id.substr(1)]));
    };
    const Xml::TiXmlElement* amulet = level->FirstChildElement("Amulet");
    ASSERT_NE(amulet, nullptr);
    EXPECT_TRUE(exists(Attr(amulet, "Texture"))) << Attr(amulet, "Texture");
    EXPECT_TRUE(exists(Attr(amulet, "TextureShade"))) << Attr(amulet, "TextureShade");
    int sectors = 0;
    // Offsets seen so far, to find two gems in one place.
    std::set<std::pair<int, int>> positions;
    for (const Xml::TiXmlElement* s = amulet->FirstChildElement("Sectors"); s; s = s->NextSiblingElement("Sectors")) {
        ++sectors;
        EXPECT_TRUE(exists(Attr(s, "Texture"))) << Attr(s, "Texture");
        int x = 0, y = 0;
        const Xml::TiXmlElement* p = s->FirstChildElement("Position");
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->QueryIntAttribute("x", &x), TIXML_SUCCESS);
        ASSERT_EQ(p->QueryIntAttribute("y", &y), TIXML_SUCCESS);
        EXPECT_TRUE(positions.insert({x, y}).second) << "two gems at " << x << ", " << y;
        // The two distances are added, so the bound is a diamond about the origin: 120, -80 gives
        // 200 and passes, 150, 60 gives 210 and fails.
        EXPECT_LE(std::abs(x) + std::abs(y), 200) << "a gem far off the amulet";
    }
    EXPECT_EQ(sectors, 8);
    int paths = 0;
    for (const Xml::TiXmlElement* f = level->FirstChildElement("FlashAmulet"); f; f = f->NextSiblingElement("FlashAmulet")) {
        ++paths;
        int keys = 0;
        for (const Xml::TiXmlElement* k = f->FirstChildElement("Key"); k; k = k->NextSiblingElement("Key")) {
            double x = 0, y = 0, h = 0;
            EXPECT_EQ(k->QueryDoubleAttribute("x", &x), TIXML_SUCCESS);
            EXPECT_EQ(k->QueryDoubleAttribute("y", &y), TIXML_SUCCESS);
            EXPECT_EQ(k->QueryDoubleAttribute("Height", &h), TIXML_SUCCESS);
            // The point must be on the 800 by 600 screen, edges included. The height has to be
            // above zero, so one that can't be read, left at 0, fails here as well.
            EXPECT_TRUE(x >= 0 && x <= 800 && y >= 0 && y <= 600 && h > 0) << "path " << paths << " key " << keys;
            ++keys;
        }
        // A path needs at least a start and an end.
        EXPECT_GE(keys, 2) << "path " << paths;
        EXPECT_NE(f->FirstChildElement("Color"), nullptr) << "path " << paths << " has no colour";
    }
    EXPECT_EQ(paths, 8);

    // The windows and texts the level opens, and its samples and track.
    const std::set<std::string> layers = Defined({"AltarLayers.xml"}, "Layer", "name");
    // AltarTexts.xml holds both "text" and "string" elements. The windows' texts are looked up
    // among the first kind, the tips further down among the second.
    const std::set<std::string> texts = Defined({"AltarTexts.xml"}, "text", "id");
    for (const char* window : {"Train-Prepare-Hello", "Train-Prepare-Items", "Train-Prepare-Slots", "Train-Prepare-Drag",
                               "Train-Prepare-Use", "Train-Prepare-Finish", "Train-you-win"})
        EXPECT_EQ(layers.count(window), 1u) << window;
    // Reads the ids from the windows themselves, so a window added later is checked without a
    // change here.
    for (const Xml::TiXmlElement* w : All(doc.RootElement(), "ISpyTrainWindow"))
        EXPECT_EQ(texts.count(Attr(w, "textId")), 1u) << Attr(w, "textId");
    EXPECT_EQ(texts.count("ScrollAltarText"), 1u);
    // The frame, the side panel and the ribbons of the flashes.
    for (const char* texture : {"#AltarShade", "#AltarMenuLeft", "#AltarMenuRight", "#AltarMenuTop", "#AltarMenuBottom",
                                "#AltarMenuNormal", "#AltarMenuActive", "#AltarMenuPressed", "#PhanteonScrollAmulet",
                                "#prepare_level_script", "#Energy2", "#Energy3", "#flash_ball"})
        EXPECT_TRUE(exists(texture)) << texture;
    Xml::TiXmlDocument constants;
    ASSERT_TRUE(Load(constants, "GameplayConst.xml"));
    const Xml::TiXmlElement* altar = constants.RootElement()->FirstChildElement("Altar");
    ASSERT_NE(altar, nullptr);
    EXPECT_TRUE(exists(Attr(altar->FirstChildElement("TitleTextureId"), "value"))) << "the level's title";
    const std::set<std::string> tips = Defined({"AltarTexts.xml"}, "string", "id");
    // The socket's tip is a string apart from the cell's tool-tip: the same stone id, with
    // "-Region" in place of "-Desc".
    for (const std::string& stone : AltarStones()) EXPECT_EQ(tips.count(stone + "-Region"), 1u) << stone;
    const std::set<std::string> samples = Defined({"Sound.xml"}, "sample", "id");
    for (const char* sample : {"PanelSlide", "false_using_click", "CrystallFlash", "SunComplete", "Boom", "place_alive"})
        EXPECT_EQ(samples.count(sample), 1u) << sample;
    EXPECT_EQ(Defined({"Music.xml"}, "track", "id").count("Altar"), 1u);
}

TEST(AltarScene, SevenSealPressesStrikeOverTheSocketsWithTheirImprintAndFires) {
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(Load(doc, "MenuEffect.xml"));
    const Xml::TiXmlElement* mult = doc.RootElement()->FirstChildElement("Mult");
    ASSERT_NE(mult, nullptr);
    const std::map<std::string, std::string> shared = SharedTextures();
    // The same rule as in the test before, but with at(), because the map is const here and has no
    // index operator.
    auto exists = [&](const std::string& id) {
        return id.size() > 1 && id[0] == '#' && shared.count(id.substr(1)) &&
               std::filesystem::exists(GamePath(shared.at(id.substr(1))));
    };
    const std::set<std::string> effects = Defined({"Particles.xml"}, "Effect", "name");
    EXPECT_EQ(effects.count("LoadScreenGlow"), 1u) << "the charged amulet's light";

    // The sockets' centres in game space, from the level's masks (each mask is centred on its socket).
    Xml::TiXmlDocument level;
    ASSERT_TRUE(Load(level, "Levels\\PrepareAltar.xml"));
    // Region id to the coordinates of its mask.
    std::map<std::string, std::pair<double, double>> sockets;
    for (const Xml::TiXmlElement* p : All(level.RootElement(), "picture")) {
        const Xml::TiXmlElement* attributes = p->FirstChildElement("attributes");
        // The outline has the same regionId, so without this skip its coordinates could replace
        // the mask's.
        if (Attr(attributes, "type") != "mask") continue;
        double x = 0, y = 0;
        p->QueryDoubleAttribute("x", &x);
        p->QueryDoubleAttribute("y", &y);
        sockets[Attr(attributes, "regionId")] = {x, y};
    }
    const std::set<std::string> stones = AltarStones();
    std::set<std::string> fires, regions;
    int presses = 0;
    for (const Xml::TiXmlElement* press = mult->FirstChildElement("Press"); press; press = press->NextSiblingElement("Press")) {
        ++presses;
        SCOPED_TRACE(presses);
        EXPECT_TRUE(exists(Attr(press, "texture"))) << Attr(press, "texture");
        EXPECT_TRUE(exists(Attr(press, "textureBack"))) << Attr(press, "textureBack");
        // Starts below zero so that a pause that can't be read fails the range check too.
        double pause = -1;
        EXPECT_EQ(press->QueryDoubleAttribute("pause", &pause), TIXML_SUCCESS);
        EXPECT_GT(pause, 0);
        for (const char* child : {"position", "posEffect", "posFire", "Color"}) EXPECT_NE(press->FirstChildElement(child), nullptr) << child;
        EXPECT_NE(press->FirstChildElement("Number"), nullptr) << "the imprint takes no colour";
        EXPECT_EQ(effects.count(Attr(press, "nameEffect")), 1u) << Attr(press, "nameEffect");
        // The fire is the one that placing the socket's stone puts out: "Flame" and the stone's id.
        const std::string fire = Attr(press, "nameFireEffect");
        EXPECT_EQ(effects.count(fire), 1u) << fire;
        // Searching back from position 0 can match only at the very start, which makes this a test
        // for the prefix.
        EXPECT_EQ(fire.rfind("Flame", 0), 0u) << fire;
        // The part after the five letters of "Flame" is the stone's id. The minimum keeps substr
        // from throwing on a shorter name, which then adds an empty id and fails the comparison at
        // the end.
        fires.insert(fire.substr(std::min<size_t>(5, fire.size())));
        // Each press strikes over its own socket.
        const std::string region = Attr(press, "regionId");
        EXPECT_TRUE(regions.insert(region).second) << region << " twice";
        // Asserted, since the index operator below would add an unknown region at 0, 0 and compare
        // against that.
        ASSERT_EQ(sockets.count(region), 1u) << region;
        int x = 0, y = 0;
        press->FirstChildElement("position")->QueryIntAttribute("x", &x);
        press->FirstChildElement("position")->QueryIntAttribute("y", &y);
        // The press has whole coordinates while the mask's may be fractions, so up to 2 pixels of
        // difference pass: 301 against 302.5 does, 304 against 301.5 doesn't.
        EXPECT_NEAR(x, sockets[region].first, 2.0) << region;
        EXPECT_NEAR(y, sockets[region].second, 2.0) << region;
    }
    // Each press has its own region among the sockets, so with seven sockets this count leaves
    // none without a press.
    EXPECT_EQ(presses, 7);
    // The prefix is already cut off, so the ids compare directly with the catalogue's. A stone
    // without a fire and a fire without a stone both fail.
    EXPECT_EQ(fires, stones) << "a fire for every stone";
}

}  // namespace
