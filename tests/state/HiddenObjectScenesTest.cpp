// The game folder's hidden-object scenes, as the levels list names them: each level file loads, its pictures
// name only textures it declares (and those files are there), and it holds every piece of the slot's four
// artefacts as the catalogue cuts them, once each, where the player can see and click it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameFolderScenes.h"

namespace {

using namespace game_folder;

using SceneSlot = LevelsSlot;

// Feeds both the check of the list itself and the instantiation at the end, so the two work on the
// same slots.
std::vector<SceneSlot> SceneSlots() { return LevelsSlots("ISpy"); }

std::vector<Box> CoveredByTheLevelsParts() { return game_folder::CoveredByTheLevelsParts("ISpyLayers.xml", "ISpyFieldControl"); }

// The parameter is a whole slot, so a failing scene is reported under its own stage and the others
// still run.
class HiddenObjectSceneTest : public testing::TestWithParam<SceneSlot> {};

// Guards the parameterised test below: a slot missing from the list would just mean one scene test
// fewer, and nothing else here would notice. The covered boxes need the same guard, since with an
// empty list the check for hidden pieces would pass for any position.
TEST(HiddenObjectScenesTest, EveryStageHasItsSceneAndTheLayerPlacesTheLevelsParts) {
    const std::vector<SceneSlot> slots = SceneSlots();
    ASSERT_EQ(slots.size(), 7u);
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i].stage, int(i) + 1);
        // The path keeps the backslash of the levels list. GamePath turns such an entry into the
        // path that is opened.
        EXPECT_EQ(slots[i].file, "ISpy\\Level_" + std::to_string(i + 1) + ".xml");
    }
    EXPECT_EQ(CoveredByTheLevelsParts().size(), 2u) << "the row of artefacts and the panel";
}

// Walks the pictures once, sorting them into scenery and pieces, then compares the collected
// pieces with the catalogue. ASSERT is used where later lines would dereference null or index by
// missing data; the other checks use EXPECT, so one run lists all the faults of a scene.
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

    const std::map<std::string, std::string> textures = DeclaredTextures(resources);

    const std::map<std::string, int> catalogue = CataloguePieces();
    const std::vector<Box> covered = CoveredByTheLevelsParts();
    // Piece numbers by artefact id. A set makes a repeated piece show up as a failed insert and
    // allows a plain comparison with the full range afterwards.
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
        // The start values lie outside the scene, so for a piece an attribute that can't be read
        // also fails the range check further down.
        double x = -1, y = -1;
        EXPECT_EQ(p->QueryDoubleAttribute("x", &x), TIXML_SUCCESS);
        EXPECT_EQ(p->QueryDoubleAttribute("y", &y), TIXML_SUCCESS);
        ASSERT_NE(p->Attribute("color"), nullptr);
        ExpectAngleInOneTurn(p, objectId);
        const Xml::TiXmlElement* attributes = p->FirstChildElement("attributes");
        // A picture without an idArtefact is scenery. It has passed the checks on texture, id,
        // position, colour and angle, but may lie anywhere and need not be clickable.
        if (!attributes || !attributes->Attribute("idArtefact")) {
            ++scenery;
            continue;
        }
        const std::string artefact = attributes->Attribute("idArtefact");
        // -1 is no piece number, so an unreadable nElement can't pass for piece 0 in the final
        // comparison.
        int element = -1;
        EXPECT_EQ(attributes->QueryIntAttribute("nElement", &element), TIXML_SUCCESS);
        EXPECT_TRUE(found[artefact].insert(element).second) << artefact << " piece " << element << " twice";
        EXPECT_STREQ(p->Attribute("enabled"), "true") << "a piece must be clickable";
        EXPECT_STREQ(p->Attribute("visible"), "true");
        // The scene starts at x = 200, and the borders count as inside. The point tested is the
        // picture's x and y, not its full extent.
        EXPECT_TRUE(200 <= x && x <= 800 && 0 <= y && y <= 600) << "outside the scene: " << x << ", " << y;
        for (const Box& box : covered)
            EXPECT_FALSE(box.Holds(float(x), float(y))) << "under the level's row or panel: " << x << ", " << y;
    }
    EXPECT_GE(scenery, 30) << "a scene needs dozens of things for its pieces to hide among";

    // The comparison runs both ways: first no piece may belong to an artefact outside the slot,
    // then no artefact of the slot may lack a piece.
    std::set<std::string> wanted(slot.artefacts.begin(), slot.artefacts.end());
    for (const auto& entry : found) EXPECT_TRUE(wanted.count(entry.first)) << entry.first << " is no artefact of the slot";
    for (const std::string& id : slot.artefacts) {
        SCOPED_TRACE(id);
        auto pieces = catalogue.find(id);
        ASSERT_NE(pieces, catalogue.end()) << "not in the catalogue";
        // Pieces count from 0, so a catalogue entry of 3 asks for {0, 1, 2}. An artefact with no
        // piece in the scene gives an empty set through found[id] and fails here.
        std::set<int> all;
        for (int i = 0; i < pieces->second; ++i) all.insert(i);
        EXPECT_EQ(found[id], all) << "every piece once";
    }
}

// Test names must be unique within the suite, and the stage number serves because no two slots
// share one.
INSTANTIATE_TEST_SUITE_P(Stages, HiddenObjectSceneTest, testing::ValuesIn(SceneSlots()),
                         [](const testing::TestParamInfo<SceneSlot>& info) {
                             return "Stage" + std::to_string(info.param.stage);
                         });

}  // namespace
