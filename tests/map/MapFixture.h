/*
 * Builds a working map for a test out of layout text made to order, without the game's own layout
 * file or a real screen. A Shape sets the counts, MenuEffectText turns it into XML, and SetUpMap
 * writes that to a temporary working folder, prepares the global game state and constructs the map
 * last. A test then moves the player with Place, tells the map by Send and lets time pass with
 * Run. SetUpMap has to come before Send and Run, since the map pointer is null until then. The
 * position helpers serve both the layout text and the tests' expected values, so the two stay in
 * step.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "RecordingRenderDevice.h"
#include "TestSupport.h"
#include "core/Xml.h"
#include "map/Map.h"
#include "render/ResourceManager.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"

namespace map_test {

// How much of the map's section a fixture file holds.
struct Shape {
    // The counts are independent of one another, so a file can be made incomplete on purpose, for
    // example with fewer keys or covers than countries.
    int countries = 7;
    int keys = 7;
    int covers = 7;
    int roundsShort = 0;  // marks left out of the last country's row
    int flags = 1;
};

// Country c's round r mark: a grid that keeps every mark apart.
inline Point MarkAt(int c, int r) { return Point(40 + 70 * c, 100 + 20 * r); }
// Lies 10 left of and 20 above the country's first mark, so a flag at the key cannot be mistaken
// for one on a mark.
inline Point KeyAt(int c) { return Point(30 + 70 * c, 80); }

// The map's section of "MenuEffect.xml" in the given shape, under a root with another section before it.
inline std::string MenuEffectText(const Shape& shape) {
    // Three crystals without pictures: two from the right half, one from the left.
    std::string s = "<MenuEffect><Mult mapCrystalPause='0.5'><Crystals>"
                    "<Crystal tex=''><posStart x='700' y='500'/><posCenter x='300' y='300'/></Crystal>"
                    "<Crystal tex=''><posStart x='100' y='100'/><posCenter x='300' y='300'/></Crystal>"
                    "<Crystal tex=''><posStart x='400' y='360'/><posCenter x='300' y='300'/></Crystal>"
                    "</Crystals></Mult><Map>";
    s += "<Button>"
         "<Button name='mapScrollTop'><state normal='#MapTestButton' active='#MapTestButton' pressed='#MapTestButton'/>"
         "<position x='600' y='150'/></Button>"
         "<Button name='mapScrollBottom'><state normal='#MapTestButton' active='#MapTestButton' pressed='#MapTestButton'/>"
         "<position x='600' y='330'/></Button></Button>";
    s += "<Water><Water/></Water><Flags>";
    // Each further flag differs from the first: amp1 grows by 1 and its keys lie 1000 further
    // right, so a mix-up of flags shows in the numbers.
    for (int f = 0; f < shape.flags; ++f) {
        s += "<Flag amp1='" + std::to_string(2 + f) + "' amp2='1.5' Shade='0.8' timeScale='1'><key>";
        for (int c = 0; c < shape.keys; ++c)
            s += "<Position x='" + std::to_string(KeyAt(c).x + 1000 * f) + "' y='" + std::to_string(KeyAt(c).y) + "'/>";
        s += "</key><Position2 x='3' y='20'/></Flag>";
    }
    s += "</Flags><Country>";
    for (int c = 0; c < shape.countries; ++c)
        s += "<CountryText Country='Country" + std::to_string(c + 1) + "' maxMove='2'><position x='" +
             std::to_string(20 + 70 * c) + "' y='300'/></CountryText>";
    for (int c = 0; c < shape.countries; ++c) {
        s += "<CountryFishka nameEffectFmale='CountryFire'><position x='" + std::to_string(30 + 70 * c) + "' y='60'/>";
        // The row length comes from the map's own count, so the layout follows it. For the last
        // country roundsShort shortens the marks and the texts alike.
        int rounds = Map::RoundsOfCountry(c);
        if (c == shape.countries - 1) rounds -= shape.roundsShort;
        for (int r = 0; r < rounds; ++r)
            s += "<positionSmall x='" + std::to_string(MarkAt(c, r).x) + "' y='" + std::to_string(MarkAt(c, r).y) + "'/>";
        for (int r = 0; r < rounds; ++r) s += "<Texts Text='Round_" + std::to_string(c) + "_" + std::to_string(r) + "'/>";
        s += "</CountryFishka>";
    }
    // The effect point is 35 right of and 40 below the cover: for index 1 the cover is at (70, 50)
    // and the effect at (105, 90).
    for (int c = 0; c < shape.covers; ++c)
        s += "<CountryNoActive><Position x='" + std::to_string(70 * c) + "' y='50'/><PositionEffect x='" +
             std::to_string(70 * c + 35) + "' y='90'/></CountryNoActive>";
    s += "</Country><Boats>"
         "<Boat amp='3' timeScale='1' speed='2' texMirror=''><Position x='100' y='40'/><PositionMirror x='9' y='9'/></Boat>"
         "<Boat amp='4' timeScale='1'><Position x='200' y='45'/></Boat>"
         "</Boats><Volna><Volna alpha='100' timeScale='1' h='2' w='5'><Position x='300' y='30'/></Volna></Volna>";
    // A second map section with an amplitude found nowhere else, so a value of 99 would reveal
    // that the wrong section was read.
    s += "</Map><Map><Flags><Flag amp1='99'/></Flags></Map></MenuEffect>";
    return s;
}

// A 32-bit uncompressed TGA of that size, for a picture whose size matters.
inline void WriteTga(const std::string& path, int width, int height) {
    std::ofstream out(path, std::ios::binary);
    // Width and height are stored low byte first, so 300 becomes 44, 1; a size has to stay below
    // 65536.
    unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                static_cast<unsigned char>(width & 0xFF), static_cast<unsigned char>(width >> 8),
                                static_cast<unsigned char>(height & 0xFF), static_cast<unsigned char>(height >> 8), 32, 8};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < width * height; ++i) {
        const unsigned char pixel[4] = {40, 120, 200, 255};
        out.write(reinterpret_cast<const char*>(pixel), 4);
    }
}

// The map in a folder of its own with the given layout file, the game's levels list and a player at the given
// place; a recording device stands in for the screen.
class MapFixture : public ::testing::Test {
protected:
    void SetUpMap(const Shape& shape = Shape()) {
        testing_support::WriteFile(_dir / "MenuEffect.xml", MenuEffectText(shape));
        PrepareGame();
        Xml::TiXmlDocument doc;
        doc.Parse("<Map><Constants/><AssembledArtefacts><pos x='600' y='40'/></AssembledArtefacts></Map>");
        map.reset(new Map::Map("Map", doc.RootElement()));
    }

    void PrepareGame() {
        // The resource manager is global, so the button picture is registered once per process.
        // Its folder is static too and stays until the program ends, while the working directory
        // is switched only for the load, because the paths are relative.
        static bool resources = false;
        if (!resources) {
            resources = true;
            static testing_support::TempDir pictures;
            WriteTga(pictures / "button.tga", 40, 20);
            testing_support::WriteFile(pictures / "MapResources.xml",
                                       "<Resources><Textures2D><texture2D id='MapTestButton' path='button.tga' "
                                       "group='MapTests'/></Textures2D></Resources>");
            testing_support::ScopedWorkingDir cwd(pictures.Path());
            Core::resourceManager.LoadResourceFile("MapResources.xml");
        }
        ASSERT_TRUE(gameInfo.LoadLevelsListFromText(
            testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/LevelsList.xml")));
        // The player outlives a single test, so a name that cannot be added again is made active
        // instead. The cycle is set back to 1 because a test may have raised it.
        if (!gameInfo.AddNewPlayer("MapTester")) gameInfo.setActivePlayer("MapTester");
        gameInfo.ActivePlayer().cycle = 1;
        gameInfo.SetNeedShowMapAltarTip(false);
        for (const char* id : {"MoveRollInMap", "MoveFlagInMap", "NewCountry", "MapAllCollected"})
            Sound::soundSystem.AddSample(id, std::string(id) + ".wav", 1, -1.0f, -1.0f, 0.0f, 0);
    }

    // Changes only the player's progress; the map takes it up at a later word such as "SetFlag".
    // Stages count from 1, the map's country index from 0.
    void Place(int stage, int level, int number) {
        gameInfo.setStage(stage);
        gameInfo.setLevel(level);
        gameInfo.setNumber(number);
    }

    // Fixed steps of 1/30 s.
    void Run(float seconds) {
        // Rounds to the nearest step, so a product just under a whole number loses none; less than
        // 1/60 s gives no step at all.
        const int steps = static_cast<int>(seconds * 30.0f + 0.5f);
        for (int i = 0; i < steps; ++i) map->Update(1.0f / 30.0f);
    }

    void Send(const std::string& word) { map->AcceptMessage(Message(word)); }

    // The order matters: members are destroyed from the last up, so the map goes while the device
    // and the folder still exist, and the working directory is left before its folder goes.
    testing_support::TempDir _dir;
    testing_support::ScopedWorkingDir _cwd{_dir.Path()};
    testing_support::RecordingRenderDevice _device;
    std::unique_ptr<Map::Map> map;
};

}  // namespace map_test
