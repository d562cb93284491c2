// The game folder's hidden-object scenes, as the levels list names them: each level file loads, its pictures
// name only textures it declares (and those files are there), and it holds every piece of the slot's four
// artefacts as the catalogue cuts them, once each, where the player can see and click it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Xml.h"

namespace {

const std::string kGame = ORVANDEL_GAME_DIR;

std::string GamePath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return kGame + "/" + path;
}

struct SceneSlot {
    int stage = 0;
    std::string file;
    std::vector<std::string> artefacts;
};

void PrintTo(const SceneSlot& slot, std::ostream* os) { *os << "stage " << slot.stage << " " << slot.file; }

std::vector<SceneSlot> SceneSlots() {
    std::vector<SceneSlot> slots;
    Xml::TiXmlDocument doc;
    doc.Parse(testing_support::ReadFile(ORVANDEL_SOURCE_DIR "/data/LevelsList.xml").c_str());
    if (!doc.RootElement()) return slots;
    int stage = 0;
    for (const Xml::TiXmlElement* s = doc.RootElement()->FirstChildElement("Stage"); s;
         s = s->NextSiblingElement("Stage")) {
        ++stage;
        for (const Xml::TiXmlElement* l = s->FirstChildElement("Levels"); l; l = l->NextSiblingElement("Levels")) {
            const char* type = l->Attribute("type");
            if (!type || std::string(type) != "ISpy") continue;
            SceneSlot slot;
            slot.stage = stage;
            slot.file = l->Attribute("file") ? l->Attribute("file") : "";
            for (const Xml::TiXmlElement* a = l->FirstChildElement("artefact"); a; a = a->NextSiblingElement("artefact"))
                slot.artefacts.push_back(a->Attribute("id") ? a->Attribute("id") : "");
            slots.push_back(slot);
        }
    }
    return slots;
}

// The catalogue the build wrote: each artefact's number of pieces.
std::map<std::string, int> CataloguePieces() {
    std::map<std::string, int> pieces;
    Xml::TiXmlDocument doc;
    if (!doc.LoadFile(kGame + "/Artefact.xml") || !doc.RootElement()) return pieces;
    for (const Xml::TiXmlElement* a = doc.RootElement()->FirstChildElement("Artefact"); a;
         a = a->NextSiblingElement("Artefact")) {
        int count = 0;
        for (const Xml::TiXmlElement* e = a->FirstChildElement("element"); e; e = e->NextSiblingElement("element"))
            ++count;
        pieces[a->Attribute("idArtefact") ? a->Attribute("idArtefact") : ""] = count;
    }
    return pieces;
}

struct Box {
    int left, bottom, right, top;
    bool Holds(float x, float y) const { return left <= x && x <= right && bottom <= y && y <= top; }
};

// Where the field's layer puts the four artefacts and the stage's panel over the scene: a piece whose middle lies
// there is under them.
std::vector<Box> CoveredByTheLevelsParts() {
    std::vector<Box> boxes;
    Xml::TiXmlDocument doc;
    if (!doc.LoadFile(kGame + "/ISpyLayers.xml") || !doc.RootElement()) return boxes;
    for (const Xml::TiXmlElement* layer = doc.RootElement()->FirstChildElement("Layer"); layer;
         layer = layer->NextSiblingElement("Layer")) {
        const Xml::TiXmlElement* controls = layer->FirstChildElement("Controls");
        const Xml::TiXmlElement* field = controls ? controls->FirstChildElement("ISpyFieldControl") : nullptr;
        if (!field) continue;
        auto point = [](const Xml::TiXmlElement* parent, const char* name, int& x, int& y) {
            const Xml::TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr;
            return e && e->QueryIntAttribute("x", &x) == TIXML_SUCCESS &&
                   e->QueryIntAttribute("y", &y) == TIXML_SUCCESS;
        };
        int px = 0, py = 0, sx = 0, sy = 0;
        if (point(field->FirstChildElement("AssemblingArtefacts"), "pos", px, py) &&
            point(field->FirstChildElement("AssemblingArtefacts"), "spacing", sx, sy)) {
            // Each artefact's medallion is 150 wide round its picture of 141.
            boxes.push_back({px, py, px + sx + 150, py + sy + 150});
        }
        if (point(field->FirstChildElement("AssembledArtefacts"), "pos", px, py)) {
            // Up to twelve cells of 61 in three columns and four rows, from 15 left of the panel's place.
            boxes.push_back({px - 15, py, px - 15 + 3 * 61, py + 4 * 61});
        }
    }
    return boxes;
}

class HiddenObjectSceneTest : public testing::TestWithParam<SceneSlot> {};

TEST(HiddenObjectScenesTest, EveryStageHasItsSceneAndTheLayerPlacesTheLevelsParts) {
    const std::vector<SceneSlot> slots = SceneSlots();
    ASSERT_EQ(slots.size(), 7u);
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i].stage, int(i) + 1);
        EXPECT_EQ(slots[i].file, "ISpy\\Level_" + std::to_string(i + 1) + ".xml");
    }
    EXPECT_EQ(CoveredByTheLevelsParts().size(), 2u) << "the row of artefacts and the panel";
}

TEST_P(HiddenObjectSceneTest, LoadsNamesOnlyItsTexturesAndHoldsEveryPieceOfItsArtefactsInSight) {
    const SceneSlot slot = GetParam();
    ASSERT_EQ(slot.artefacts.size(), 4u) << "a hidden-object slot assembles four artefacts";
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(GamePath(slot.file))) << GamePath(slot.file) << ": " << doc.ErrorDesc();
    const Xml::TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    const Xml::TiXmlElement* resources = root->FirstChildElement("Resources");
    const Xml::TiXmlElement* objects = root->FirstChildElement("objects");
    ASSERT_NE(resources, nullptr);
    ASSERT_NE(objects, nullptr);

    std::set<std::string> textures;
    for (const Xml::TiXmlElement* t = resources->FirstChildElement("texture2D"); t;
         t = t->NextSiblingElement("texture2D")) {
        const char* id = t->Attribute("id");
        const char* path = t->Attribute("path");
        ASSERT_TRUE(id && path);
        EXPECT_TRUE(textures.insert(id).second) << id << " is declared twice";
        EXPECT_GT(std::filesystem::exists(GamePath(path)) ? std::filesystem::file_size(GamePath(path)) : 0u, 0u)
            << path << " is not in the game folder";
    }

    const std::map<std::string, int> catalogue = CataloguePieces();
    const std::vector<Box> covered = CoveredByTheLevelsParts();
    std::map<std::string, std::set<int>> found;
    std::set<std::string> objectIds;
    int scenery = 0;
    for (const Xml::TiXmlElement* p = objects->FirstChildElement("picture"); p; p = p->NextSiblingElement("picture")) {
        const char* textureId = p->Attribute("textureId");
        const char* objectId = p->Attribute("objectId");
        ASSERT_TRUE(textureId && objectId);
        SCOPED_TRACE(objectId);
        EXPECT_TRUE(textures.count(textureId)) << textureId << " is not declared";
        EXPECT_TRUE(objectIds.insert(objectId).second) << "the object id is taken";
        double x = -1, y = -1;
        EXPECT_EQ(p->QueryDoubleAttribute("x", &x), TIXML_SUCCESS);
        EXPECT_EQ(p->QueryDoubleAttribute("y", &y), TIXML_SUCCESS);
        ASSERT_NE(p->Attribute("color"), nullptr);
        const Xml::TiXmlElement* attributes = p->FirstChildElement("attributes");
        if (!attributes || !attributes->Attribute("idArtefact")) {
            ++scenery;
            continue;
        }
        const std::string artefact = attributes->Attribute("idArtefact");
        int element = -1;
        EXPECT_EQ(attributes->QueryIntAttribute("nElement", &element), TIXML_SUCCESS);
        EXPECT_TRUE(found[artefact].insert(element).second) << artefact << " piece " << element << " twice";
        EXPECT_STREQ(p->Attribute("enabled"), "true") << "a piece must be clickable";
        EXPECT_STREQ(p->Attribute("visible"), "true");
        EXPECT_TRUE(200 <= x && x <= 800 && 0 <= y && y <= 600) << "outside the scene: " << x << ", " << y;
        for (const Box& box : covered)
            EXPECT_FALSE(box.Holds(float(x), float(y))) << "under the level's row or panel: " << x << ", " << y;
    }
    EXPECT_GE(scenery, 30) << "a scene needs dozens of things for its pieces to hide among";

    std::set<std::string> wanted(slot.artefacts.begin(), slot.artefacts.end());
    for (const auto& entry : found) EXPECT_TRUE(wanted.count(entry.first)) << entry.first << " is no artefact of the slot";
    for (const std::string& id : slot.artefacts) {
        SCOPED_TRACE(id);
        auto pieces = catalogue.find(id);
        ASSERT_NE(pieces, catalogue.end()) << "not in the catalogue";
        std::set<int> all;
        for (int i = 0; i < pieces->second; ++i) all.insert(i);
        EXPECT_EQ(found[id], all) << "every piece once";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, HiddenObjectSceneTest, testing::ValuesIn(SceneSlots()),
                         [](const testing::TestParamInfo<SceneSlot>& info) {
                             return "Stage" + std::to_string(info.param.stage);
                         });

}  // namespace
