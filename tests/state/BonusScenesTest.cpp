// The game folder's bonus scenes, as the levels list names them: each level file and region file loads, the
// level's pictures name only textures it declares, every artefact of the stage has its place (a region with a mask
// and an outline, and actions that show the artefact standing in it), and every piece of the stage's crystal lies
// in the scene once, where the player can see and click it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameFolderScenes.h"

namespace {

using namespace game_folder;

// Called while the suite is being instantiated at the bottom as well as inside a test body, so the
// levels list is read before the first parameterised test runs.
std::vector<LevelsSlot> BonusSlots() { return LevelsSlots("Bonus"); }

// The artefacts of the stage's other slots: those its panel holds in the bonus level.
std::vector<std::string> StageArtefacts(int stage) {
    // Ids are gathered in list order and a repeated id stays repeated, so the sizes checked by the
    // callers count entries of the list, not distinct names.
    std::vector<std::string> ids;
    for (const LevelsSlot& slot : LevelsSlots())
        if (slot.stage == stage && slot.type != "Bonus") ids.insert(ids.end(), slot.artefacts.begin(), slot.artefacts.end());
    return ids;
}

// The names a data file defines: the attribute `key` of every `element` anywhere below the root.
std::set<std::string> Names(const std::string& file, const std::string& element, const char* key) {
    // A file that does not load gives an empty set instead of a failure of its own. The caller
    // then sees each wanted name as missing, or asserts that the set is not empty.
    std::set<std::string> names;
    Xml::TiXmlDocument doc;
    if (!doc.LoadFile(GameDir() + "/" + file) || !doc.RootElement()) return names;
    // A stack of elements still to visit takes the place of recursion. The order of the visit does
    // not matter because the result is a set. The root itself is tested too.
    std::vector<const Xml::TiXmlElement*> todo = {doc.RootElement()};
    while (!todo.empty()) {
        const Xml::TiXmlElement* e = todo.back();
        todo.pop_back();
        if (e->Value() == element && e->Attribute(key)) names.insert(e->Attribute(key));
        for (const Xml::TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) todo.push_back(c);
    }
    return names;
}

// A PNG's size from its header; 0 x 0 for a file that is none.
std::pair<int, int> PngSize(const std::string& path) {
    // A PNG starts with an 8-byte signature, then a chunk length and the chunk name IHDR at byte
    // 12, then width at 16 and height at 20. That makes 24 bytes enough, and one letter of the
    // signature and one of the chunk name serve as the test. A shorter file fails the read.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[12] != 'I') return {0, 0};
    // PNG stores its numbers with the highest byte first: bytes 0, 0, 2, 88 give 2 * 256 + 88 =
    // 600. The top byte is widened to unsigned first, because shifting a value of 128 or more by
    // 24 would overflow a signed int.
    auto word = [&](int at) { return int(std::uint32_t(header[at]) << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]); };
    return {word(16), word(20)};
}

// One picture element of a level. The zoom is read from xZoom alone and applied to both axes; the
// map holds what the nested attributes element says, not the picture's own attributes.
struct Picture {
    std::string objectId, textureId, texturePath;
    float x = 0, y = 0, zoom = 1;
    bool enabled = false, visible = false;
    std::map<std::string, std::string> attributes;
    bool Has(const std::string& name) const { return attributes.count(name) > 0; }
    // Where the picture lies in the scene (unturned).
    Box Bounds() const {
        // The position is the picture's centre and y grows upwards. A 100 x 60 image at (400, 300)
        // with zoom 0.5 spans 375 to 425 across and 285 to 315 in height. If the file is no PNG
        // the box shrinks to a point, which the mask width check rejects. The file is opened on
        // each call.
        const std::pair<int, int> size = PngSize(GamePath(texturePath));
        return {x - zoom * size.first / 2, y - zoom * size.second / 2, x + zoom * size.first / 2, y + zoom * size.second / 2};
    }
};

// The textures map a declared id to its path, and the pictures keep the order of the file.
struct BonusLevel {
    std::map<std::string, std::string> textures;
    std::vector<Picture> pictures;
    // The result points into the vector, so it holds only while no picture is added. The tests
    // call it on a finished level; ReadLevel itself uses it just for a comparison with null.
    const Picture* Find(const std::string& objectId) const {
        for (const Picture& p : pictures)
            if (p.objectId == objectId) return &p;
        return nullptr;
    }
};

// Reads the level file; the test fails on a file that does not load or a picture that lacks what every picture has.
BonusLevel ReadLevel(const LevelsSlot& slot) {
    // The function returns a value, so the fatal ASSERT macros cannot be used here. Failures are
    // recorded and whatever was read so far is returned; both callers can go on with an incomplete
    // level.
    BonusLevel level;
    Xml::TiXmlDocument doc;
    if (!doc.LoadFile(GamePath(slot.file)) || !doc.RootElement()) {
        ADD_FAILURE() << GamePath(slot.file) << ": " << doc.ErrorDesc();
        return level;
    }
    // This has to come before the pictures, since each of them is resolved against this map as it
    // is read.
    level.textures = DeclaredTextures(doc.RootElement()->FirstChildElement("Resources"));
    const Xml::TiXmlElement* objects = doc.RootElement()->FirstChildElement("objects");
    if (!objects) {
        ADD_FAILURE() << "no objects element";
        return level;
    }
    for (const Xml::TiXmlElement* e = objects->FirstChildElement("picture"); e; e = e->NextSiblingElement("picture")) {
        Picture p;
        const char* objectId = e->Attribute("objectId");
        const char* textureId = e->Attribute("textureId");
        // A std::string must not be built from a null pointer, so such a picture is reported and
        // left out of the level.
        if (!objectId || !textureId) {
            ADD_FAILURE() << "a picture without objectId or textureId";
            continue;
        }
        p.objectId = objectId;
        p.textureId = textureId;
        auto texture = level.textures.find(p.textureId);
        EXPECT_NE(texture, level.textures.end()) << p.objectId << ": " << p.textureId << " is not declared";
        // With an undeclared texture the path stays empty and the picture is still kept, so the
        // remaining checks on it run as well.
        if (texture != level.textures.end()) p.texturePath = texture->second;
        EXPECT_EQ(e->QueryFloatAttribute("x", &p.x), TIXML_SUCCESS) << p.objectId;
        EXPECT_EQ(e->QueryFloatAttribute("y", &p.y), TIXML_SUCCESS) << p.objectId;
        EXPECT_EQ(e->QueryFloatAttribute("xZoom", &p.zoom), TIXML_SUCCESS) << p.objectId;
        EXPECT_NE(e->Attribute("color"), nullptr) << p.objectId;
        ExpectAngleInOneTurn(e, p.objectId);
        // A missing attribute counts as false, and so does any spelling other than exactly "true".
        p.enabled = e->Attribute("enabled") && std::string(e->Attribute("enabled")) == "true";
        p.visible = e->Attribute("visible") && std::string(e->Attribute("visible")) == "true";
        // The marks that tell regions, pieces and scenery apart (regionId, type, idArtefact,
        // nElement) are looked up in this nested element. A picture without it is plain scenery to
        // the tests.
        if (const Xml::TiXmlElement* a = e->FirstChildElement("attributes")) {
            for (const Xml::TiXmlAttribute* at = a->FirstAttribute(); at; at = at->Next())
                p.attributes[at->Name()] = at->Value();
        }
        // The lookup must precede the push_back, or the picture would find itself. A second
        // picture with the same id is still added, but Find keeps returning the first.
        EXPECT_EQ(level.Find(p.objectId), nullptr) << p.objectId << ": the object id is taken";
        level.pictures.push_back(p);
    }
    return level;
}

// The fixture holds no state: each parameterised body takes its slot from GetParam and reads the
// files anew.
class BonusSceneTest : public testing::TestWithParam<LevelsSlot> {};

TEST(BonusScenesTest, EveryStageHasItsBonusSlotAndTheLayerPlacesTheLevelsParts) {
    const std::vector<LevelsSlot> slots = BonusSlots();
    // Fatal, because the checks below take the position in the list as the stage number.
    ASSERT_EQ(slots.size(), 7u);
    for (size_t i = 0; i < slots.size(); ++i) {
        // The index counts from 0 and the stages from 1: slot 0 must be stage 1, with Bonus_1.xml,
        // BonusActions_1.xml and the single artefact Crystal_1.
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(slots[i].stage, int(i) + 1);
        EXPECT_EQ(slots[i].file, "ISpy\\Bonus_" + n + ".xml");
        EXPECT_EQ(slots[i].actions, "ISpy\\BonusActions_" + n + ".xml");
        EXPECT_EQ(slots[i].artefacts, std::vector<std::string>{"Crystal_" + n}) << "a bonus slot assembles the crystal";
    }
    EXPECT_EQ(CoveredByTheLevelsParts("BonusLayers.xml", "ISpyBonusField").size(), 2u) << "the crystal and the panel";
}

// Pictures fall into three groups here: those with a regionId are left to the next test, those
// without an idArtefact are scenery, and the rest must be pieces of the crystal.
TEST_P(BonusSceneTest, TheCrystalsPiecesAreAllInSightAndNothingElseCanBeFound) {
    const LevelsSlot slot = GetParam();
    const BonusLevel level = ReadLevel(slot);
    ASSERT_FALSE(level.pictures.empty());
    // front() on an empty vector is undefined, hence the guard for a slot that lists no artefact.
    const std::string crystal = slot.artefacts.empty() ? "" : slot.artefacts.front();
    const std::vector<Box> covered = CoveredByTheLevelsParts("BonusLayers.xml", "ISpyBonusField");
    std::set<int> found;
    int scenery = 0;
    for (const Picture& p : level.pictures) {
        SCOPED_TRACE(p.objectId);
        if (p.Has("regionId")) continue;
        if (!p.Has("idArtefact")) {
            ++scenery;
            EXPECT_FALSE(p.enabled) << "only the crystal's pieces may be clicked";
            continue;
        }
        EXPECT_EQ(p.attributes.at("idArtefact"), crystal) << "a piece of another artefact";
        // A piece without nElement is entered as -1. That lies outside the expected numbers, so
        // the comparison at the end fails for it. The count comes first because at() throws on a
        // missing key.
        EXPECT_TRUE(found.insert(std::stoi(p.attributes.count("nElement") ? p.attributes.at("nElement") : "-1")).second)
            << "the piece is there twice";
        EXPECT_TRUE(p.enabled && p.visible) << "a piece must be seen and clicked";
        // It is the piece's centre that is tested, here and against the covered boxes, so its
        // edges may reach past the border.
        EXPECT_TRUE(200 <= p.x && p.x <= 800 && 0 <= p.y && p.y <= 600) << "outside the scene: " << p.x << ", " << p.y;
        for (const Box& box : covered)
            EXPECT_FALSE(box.Holds(p.x, p.y)) << "under the crystal or the panel: " << p.x << ", " << p.y;
    }
    EXPECT_GE(scenery, 15) << "the pieces need offerings to hide among";
    const std::map<std::string, int> catalogue = CataloguePieces();
    ASSERT_TRUE(catalogue.count(crystal)) << crystal << " is not in the catalogue";
    std::set<int> all;
    // The catalogue gives a number of pieces and the level numbers them from 0: 3 pieces mean {0,
    // 1, 2}. Comparing whole sets catches a missing number as well as a surplus one.
    for (int i = 0; i < catalogue.at(crystal); ++i) all.insert(i);
    EXPECT_EQ(found, all) << "every piece of " << crystal << " once";
}

// Joins two files by region id: the level supplies the mask and outline pictures, the actions file
// supplies the regions with their artefact and actions. The match is checked in both directions,
// the reverse one after the region loop.
TEST_P(BonusSceneTest, EveryArtefactOfTheStageHasItsPlaceThatComesAliveWithIt) {
    const LevelsSlot slot = GetParam();
    const BonusLevel level = ReadLevel(slot);
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(GamePath(slot.actions))) << GamePath(slot.actions) << ": " << doc.ErrorDesc();
    const Xml::TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    const Xml::TiXmlElement* defaults = root->FirstChildElement("defaultAction");
    ASSERT_NE(defaults, nullptr);
    EXPECT_TRUE(defaults->Attribute("start") && defaults->Attribute("duration"));

    // The level's regions: their mask and outline pictures by region id.
    std::map<std::string, const Picture*> masks, outlines;
    // The maps keep addresses of pictures inside the level, which is const and outlives them.
    for (const Picture& p : level.pictures) {
        if (!p.Has("regionId")) continue;
        const std::string type = p.Has("type") ? p.attributes.at("type") : "";
        ASSERT_TRUE(type == "mask" || type == "outline") << p.objectId << ": type " << type;
        // emplace leaves an existing entry alone and returns false in second, so a repeated mask
        // or outline is reported and the first one stays in use.
        EXPECT_TRUE((type == "mask" ? masks : outlines).emplace(p.attributes.at("regionId"), &p).second)
            << p.objectId << ": a second " << type << " for its region";
        EXPECT_FALSE(p.Has("idArtefact")) << p.objectId;
    }
    const std::vector<Box> covered = CoveredByTheLevelsParts("BonusLayers.xml", "ISpyBonusField");
    const std::set<std::string> effects = Names("Particles.xml", "Effect", "name");
    const std::set<std::string> samples = Names("Sound.xml", "sample", "id");
    const std::set<std::string> tracks = Names("Music.xml", "track", "id");
    ASSERT_FALSE(effects.empty() || samples.empty());

    const std::vector<std::string> wanted = StageArtefacts(slot.stage);
    ASSERT_GE(wanted.size(), 8u);
    std::set<std::string> placed, regionIds;
    std::vector<std::pair<std::string, Box>> maskBoxes;
    for (const Xml::TiXmlElement* region = root->FirstChildElement("region"); region;
         region = region->NextSiblingElement("region")) {
        const char* idRegion = region->Attribute("idRegion");
        const char* idArtefact = region->Attribute("idArtefact");
        ASSERT_TRUE(idRegion && idArtefact);
        SCOPED_TRACE(idRegion);
        EXPECT_TRUE(regionIds.insert(idRegion).second) << "the region is named twice";
        EXPECT_TRUE(placed.insert(idArtefact).second) << idArtefact << " has two places";
        EXPECT_NE(std::find(wanted.begin(), wanted.end(), idArtefact), wanted.end()) << idArtefact << " is no artefact of the stage";
        // Fatal because at() on the next line would throw for a region without a mask.
        ASSERT_TRUE(masks.count(idRegion) && outlines.count(idRegion)) << "the level has no mask or no outline for it";
        const Box mask = masks.at(idRegion)->Bounds();
        EXPECT_GT(mask.right - mask.left, 20) << "a mask too small to drop on";
        // The whole mask has to fit into the scene, not just its centre as with the crystal's
        // pieces.
        EXPECT_TRUE(200 <= mask.left && mask.right <= 800 && 0 <= mask.bottom && mask.top <= 600) << "outside the scene";
        for (const Box& box : covered) EXPECT_FALSE(box.Meets(mask)) << "under the crystal or the panel";
        // Each mask is compared with those before it and stored only afterwards, so it does not
        // meet itself and each pair is tested once: the third region is compared with the first
        // two.
        for (const auto& other : maskBoxes) EXPECT_FALSE(other.second.Meets(mask)) << "overlaps " << other.first;
        maskBoxes.emplace_back(idRegion, mask);

        bool showsItsArtefact = false;
        for (const Xml::TiXmlElement* a = region->FirstChildElement("action"); a; a = a->NextSiblingElement("action")) {
            const std::string type = a->Attribute("type") ? a->Attribute("type") : "";
            if (type == "show" || type == "hide") {
                const Picture* target = a->Attribute("objectId") ? level.Find(a->Attribute("objectId")) : nullptr;
                ASSERT_NE(target, nullptr) << "a " << type << " of no picture of the level";
                EXPECT_FALSE(target->Has("regionId") || target->Has("idArtefact")) << target->objectId << " is no scenery";
                // A picture to be shown must start invisible and one to be hidden must start
                // visible, otherwise the action would change nothing.
                EXPECT_EQ(target->visible, type == "hide") << target->objectId << " must wait for the place";
                // Other pictures may be shown too. Only the one drawn from the artefact's own
                // full.png counts as the artefact, and at least one such action is required per
                // region.
                if (type == "show" && target->texturePath == "artefacts\\" + std::string(idArtefact) + "\\full.png") {
                    showsItsArtefact = true;
                    EXPECT_TRUE(mask.Holds(target->x, target->y)) << "the artefact shows away from where it is dropped";
                }
            } else if (type == "effect") {
                EXPECT_TRUE(a->Attribute("effectId") && effects.count(a->Attribute("effectId"))) << "an unknown effect";
                int places = 0;
                // An effect names a neighbour by one of these four attributes. Each that is
                // present is counted, so none gives 0 and two give 2, and both fail the check for
                // exactly one.
                for (const char* key : {"insertAfter", "insertBefore", "drawAfter", "drawBefore"}) {
                    if (!a->Attribute(key)) continue;
                    ++places;
                    // The draw list holds the scenery and the regions (by their outlines) from the start.
                    const Picture* anchor = level.Find(a->Attribute(key));
                    // Crystal pieces and masks are refused as neighbours; plain scenery and
                    // outlines are accepted. at("type") cannot throw here, as the loop over the
                    // pictures has already required a type on each region picture.
                    const bool drawn = anchor && !anchor->Has("idArtefact") &&
                                       (!anchor->Has("regionId") || anchor->attributes.at("type") == "outline");
                    EXPECT_TRUE(drawn) << a->Attribute(key) << " is not in the draw list";
                }
                EXPECT_EQ(places, 1) << "an effect needs one place in the draw list";
            } else if (type == "sound") {
                const bool known = (a->Attribute("sampleId") && samples.count(a->Attribute("sampleId"))) ||
                                   (a->Attribute("trackId") && tracks.count(a->Attribute("trackId")));
                EXPECT_TRUE(known) << "an unknown sound";
            } else {
                ADD_FAILURE() << "an action of type \"" << type << "\"";
            }
        }
        EXPECT_TRUE(showsItsArtefact) << idArtefact << " does not show up in its place";
    }
    // Together with the checks in the loop this pairs artefacts and places one to one: no place
    // for a stranger, no artefact with two places, and none without.
    for (const std::string& id : wanted) EXPECT_TRUE(placed.count(id)) << id << " has no place in the scene";
    for (const auto& mask : masks) EXPECT_TRUE(regionIds.count(mask.first)) << mask.first << " has no actions";
}

// What the bonus level and its scroll, fader and tutorial ask the game folder for by name.
TEST(BonusScenesTest, TheGameFolderHoldsEverythingTheBonusLevelAsksForByName) {
    // One row of the table: each of the names must occur as the attribute `key` of some `element`
    // in the file.
    struct Wanted {
        const char* file;
        const char* element;
        const char* key;
        std::vector<std::string> names;
    };
    std::vector<std::string> texts = {"TrainBonusHello", "TrainBonusItems", "TrainBonusDrag", "TrainBonusUse",
                                      "TrainBonusHintExists", "TrainBonusAfterArtefactBroken"};
    std::vector<std::string> textures = {"MapPapper", "MapPapperSmall", "MapTopPapper", "MapBottomPapper",
                                         "RollShadeTop", "RollShadeBottom", "HintWindow"};
    for (const char* country : {"Rome", "Greece", "Troy", "Phoenicia", "Babylon", "Egypt", "Carthage"}) {
        texts.push_back(std::string("BonusGod") + country);
        texts.push_back(std::string("BonusCrystal") + country);
    }
    for (const char* god : {"mars", "apollo", "aphrodite", "el", "semiramis", "amun", "elissa"}) {
        textures.push_back(std::string("god-") + god);
        textures.push_back(std::string("god-") + god + "-crystal");
    }
    std::vector<std::string> regionTips;
    std::vector<std::string> flames;
    for (int stage = 1; stage <= 7; ++stage) {
        texts.push_back("DescriptionBonus" + std::to_string(stage));
        flames.push_back("ArtefactFlame" + std::to_string(stage));
        // The tip's id is derived from the artefact's id in the levels list, so a new artefact
        // there needs a new string in BonusTexts.xml.
        for (const std::string& id : StageArtefacts(stage)) regionTips.push_back(id + "-Region");
    }
    // Kept outside the table because the emitter check at the end picks its effects from the same
    // list.
    std::vector<std::string> effects = {"CrystalRays", "CrystalStars", "ISpyBonusHint"};
    effects.insert(effects.end(), flames.begin(), flames.end());
    const std::vector<Wanted> table = {
        {"BonusLayers.xml", "Layer", "name",
         {"ISpyBonusField", "Welcome-Bonus", "Train-Bonus-Hello", "Train-Bonus-Items", "Train-Bonus-Drag",
          "Train-Bonus-Use", "Train-Bonus-Hint-Exists", "Train-Bonus-AfterArtefactBroken"}},
        {"BonusLayers.xml", "ISpyBonusField", "name", {"GameField"}},
        {"BonusTexts.xml", "text", "id", texts},
        {"BonusTexts.xml", "string", "id", regionTips},
        {"Sound.xml", "sample", "id",
         {"found_item_crystal", "false_using_click", "false_click", "crystal_breaking", "crystal_ready", "hint_ispy",
          "StartLevel"}},
        {"Music.xml", "track", "id", {"crystal_appearing"}},
        {"Particles.xml", "Effect", "name", effects},
    };
    for (const Wanted& wanted : table) {
        const std::set<std::string> names = Names(wanted.file, wanted.element, wanted.key);
        for (const std::string& name : wanted.names)
            EXPECT_TRUE(names.count(name)) << wanted.file << " has no " << wanted.element << " " << name;
    }
    // A texture may be declared in either of two files, so the two sets are merged and checked
    // apart from the table, whose rows look into one file each.
    std::set<std::string> declared = Names("Resources.xml", "texture2D", "id");
    for (const std::string& id : Names("LevelResources.xml", "texture2D", "id")) declared.insert(id);
    for (const std::string& id : textures) EXPECT_TRUE(declared.count(id)) << "no texture " << id;
    // 3 * 8 + 4 * 12 = 72 artefacts over the seven stages. Without this count an empty levels list
    // would leave no tips to check and the table would pass.
    EXPECT_EQ(regionTips.size(), 3u * 8 + 4u * 12) << "the stages' artefacts as the levels list names them";

    // Every emitter the effects name is defined.
    Xml::TiXmlDocument particles;
    ASSERT_TRUE(particles.LoadFile(GameDir() + "/Particles.xml"));
    // Names() would not do here: it searches the whole tree and would take a ParticleSystem inside
    // an Effect, which is a use, for a definition. Only direct children of the root define an
    // emitter.
    std::set<std::string> defined;
    for (const Xml::TiXmlElement* e = particles.RootElement()->FirstChildElement("ParticleSystem"); e;
         e = e->NextSiblingElement("ParticleSystem"))
        if (e->Attribute("name")) defined.insert(e->Attribute("name"));
    for (const Xml::TiXmlElement* e = particles.RootElement()->FirstChildElement("Effect"); e;
         e = e->NextSiblingElement("Effect")) {
        const std::string name = e->Attribute("name") ? e->Attribute("name") : "";
        // Effects this test did not ask for are skipped, apart from PlaceSparkle, which is checked
        // although it is not in the list above.
        if (std::find(effects.begin(), effects.end(), name) == effects.end() && name != "PlaceSparkle") continue;
        for (const Xml::TiXmlElement* use = e->FirstChildElement("ParticleSystem"); use;
             use = use->NextSiblingElement("ParticleSystem"))
            EXPECT_TRUE(use->Attribute("name") && defined.count(use->Attribute("name"))) << name << " names an unknown emitter";
    }
}

// With no bonus slots in the list there would be no parameterised tests to run; the count of seven
// in the first test is what reports that.
INSTANTIATE_TEST_SUITE_P(Stages, BonusSceneTest, testing::ValuesIn(BonusSlots()),
                         [](const testing::TestParamInfo<LevelsSlot>& info) {
                             // The test framework needs names that are unique within the suite and
                             // free of punctuation, so this relies on one bonus slot per stage.
                             return "Stage" + std::to_string(info.param.stage);
                         });

}  // namespace
