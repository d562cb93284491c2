// What the data tests of the game folder's scenes share: the levels list's slots, the artefact catalogue's pieces,
// the boxes the level's layer covers with its own parts, and the textures a level file declares.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Xml.h"

namespace game_folder {

inline const std::string& GameDir() {
    static const std::string dir = ORVANDEL_GAME_DIR;
    return dir;
}

// A path as the data files write it ("ISpy\Level_1.xml") in the game folder.
inline std::string GamePath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return GameDir() + "/" + path;
}

struct LevelsSlot {
    int stage = 0;
    std::string type;
    std::string file;
    std::string actions;
    std::vector<std::string> artefacts;
};

inline void PrintTo(const LevelsSlot& slot, std::ostream* os) { *os << "stage " << slot.stage << " " << slot.file; }

// The slots of "LevelsList.xml" in stage order; only those of the type when one is given.
inline std::vector<LevelsSlot> LevelsSlots(const std::string& type = "") {
    std::vector<LevelsSlot> slots;
    Xml::TiXmlDocument doc;
    doc.Parse(testing_support::ReadFile(ORVANDEL_SOURCE_DIR "/data/LevelsList.xml").c_str());
    if (!doc.RootElement()) return slots;
    int stage = 0;
    for (const Xml::TiXmlElement* s = doc.RootElement()->FirstChildElement("Stage"); s;
         s = s->NextSiblingElement("Stage")) {
        ++stage;
        for (const Xml::TiXmlElement* l = s->FirstChildElement("Levels"); l; l = l->NextSiblingElement("Levels")) {
            LevelsSlot slot;
            slot.stage = stage;
            slot.type = l->Attribute("type") ? l->Attribute("type") : "";
            if (!type.empty() && slot.type != type) continue;
            slot.file = l->Attribute("file") ? l->Attribute("file") : "";
            slot.actions = l->Attribute("actions") ? l->Attribute("actions") : "";
            for (const Xml::TiXmlElement* a = l->FirstChildElement("artefact"); a; a = a->NextSiblingElement("artefact"))
                slot.artefacts.push_back(a->Attribute("id") ? a->Attribute("id") : "");
            slots.push_back(slot);
        }
    }
    return slots;
}

// The catalogue the build wrote: each artefact's number of pieces.
inline std::map<std::string, int> CataloguePieces() {
    std::map<std::string, int> pieces;
    Xml::TiXmlDocument doc;
    if (!doc.LoadFile(GameDir() + "/Artefact.xml") || !doc.RootElement()) return pieces;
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
    float left, bottom, right, top;
    bool Holds(float x, float y) const { return left <= x && x <= right && bottom <= y && y <= top; }
    bool Meets(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// Where the layers file's level widget (of the given type) puts the artefacts being assembled and the stage's
// panel over the scene: a piece whose middle lies there is under them.
inline std::vector<Box> CoveredByTheLevelsParts(const std::string& layersFile, const std::string& widgetType) {
    std::vector<Box> boxes;
    Xml::TiXmlDocument doc;
    if (!doc.LoadFile(GameDir() + "/" + layersFile) || !doc.RootElement()) return boxes;
    for (const Xml::TiXmlElement* layer = doc.RootElement()->FirstChildElement("Layer"); layer;
         layer = layer->NextSiblingElement("Layer")) {
        const Xml::TiXmlElement* controls = layer->FirstChildElement("Controls");
        const Xml::TiXmlElement* field = controls ? controls->FirstChildElement(widgetType.c_str()) : nullptr;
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
            boxes.push_back({float(px), float(py), float(px + sx + 150), float(py + sy + 150)});
        }
        if (point(field->FirstChildElement("AssembledArtefacts"), "pos", px, py)) {
            // Up to twelve cells of 61 in three columns and four rows, from 15 left of the panel's place.
            boxes.push_back({float(px - 15), float(py), float(px - 15 + 3 * 61), float(py + 4 * 61)});
        }
    }
    return boxes;
}

// A picture's turn, which the game takes in 0..360 only (a found piece spins on from it).
inline void ExpectAngleInOneTurn(const Xml::TiXmlElement* picture, const std::string& objectId) {
    double angle = -1;
    EXPECT_EQ(picture->QueryDoubleAttribute("angle", &angle), TIXML_SUCCESS) << objectId << ": no angle";
    EXPECT_TRUE(0 <= angle && angle <= 360) << objectId << ": angle " << angle << " is outside 0..360";
}

// The textures a level file's Resources element declares, by id with their paths; a repeated id or a file that
// is not in the game folder fails the test.
inline std::map<std::string, std::string> DeclaredTextures(const Xml::TiXmlElement* resources) {
    std::map<std::string, std::string> textures;
    if (!resources) {
        ADD_FAILURE() << "no Resources element";
        return textures;
    }
    for (const Xml::TiXmlElement* t = resources->FirstChildElement("texture2D"); t;
         t = t->NextSiblingElement("texture2D")) {
        const char* id = t->Attribute("id");
        const char* path = t->Attribute("path");
        if (!id || !path) {
            ADD_FAILURE() << "a texture without id or path";
            continue;
        }
        EXPECT_TRUE(textures.emplace(id, path).second) << id << " is declared twice";
        EXPECT_GT(std::filesystem::exists(GamePath(path)) ? std::filesystem::file_size(GamePath(path)) : 0u, 0u)
            << path << " is not in the game folder";
    }
    return textures;
}

}  // namespace game_folder
