/*
 * Writes the altar scene's files into the test's folder, builds one level widget from XML text and
 * lets a test play it frame by frame with simulated mouse events. The effects, the input record
 * and the message queue are shared objects, so both SetUp and TearDown clear them. The fixture
 * owns the level while the layer holds a bare pointer to it, so DropLevel runs before a level is
 * replaced or destroyed. A test sends InitLevel, directly or through StartFirstVisit, before it
 * drags artefacts, runs frames and closes windows.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "core/LuaState.h"
#include "core/MessageManager.h"
#include "fx/EffectObserver.h"
#include "hidden_object/ISpyRegions.h"
#include "hidden_object/PrepareAltarLevel.h"
#include "platform/paths/AtomicFile.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/Input.h"
#include "ui/ScreenImpl.h"

// An altar scene of the test's own: seven places in a row (30 x 30 masks) left of the side panel, each taking
// the artefact "Artefact_1_<k+1>" and showing "thing_<k+1>", a stone "stone_<k+1>" (blockId k) over each, the
// elements file with one slot per artefact in the panel's column, and an amulet of `sectors` sectors with
// `paths` flash paths. The level stands as "GameField" in the layer "PrepareAltar" on the screen; the tutorial
// windows are empty layers of their names. The player is fresh (nothing placed on the altar).
struct AltarFixture : LevelFixture {
    static constexpr int kArtefacts = 7;
    static constexpr float kStep = 1.0f / 60;

    testing_support::TempDir user;
    std::unique_ptr<PrepareAltarLevel> level;
    Layer* layer = nullptr;
    std::vector<std::string> windows;  // the tutorial windows opened, in order

    // Runs from x = 60 for k = 0 to 60 + 65 * 6 = 450 for k = 6. At y = 300 the height is the same
    // counted from the top or the bottom (600 - 300), so one point serves both the scene data and
    // the mouse.
    static Point PlaceCentre(int k) { return Point(60 + 65 * k, 300); }
    // The x of 640 lies between DropMinX and DropMaxX in WidgetXml; the last slot, k = 6, gets y =
    // 80 + 62 * 6 = 452.
    static Point CellCorner(int k) { return Point(640, 80 + 62 * k); }
    static std::string ArtefactOf(int k) { return "Artefact_1_" + std::to_string(k + 1); }

    void SetUp() override {
        LevelFixture::SetUp();
        LoadCatalogue();
        // Scripts that ask for the current layer get the altar's name, whatever the screen shows.
        DoString("function getCurrentLayer() return 'PrepareAltar' end");
        testing_support::WriteFile(dir / "GameplayConst.xml",
                                   testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/GameplayConst.xml"));
        gameInfo.SetFolders("", user.Path());
        ASSERT_TRUE(gameInfo.LoadGameplayConstFromText(testing_support::ReadFile(dir / "GameplayConst.xml")));
        // The counter gives each set-up of the run a player name of its own: Altar1, then Altar2.
        ASSERT_TRUE(gameInfo.AddNewPlayer("Altar" + std::to_string(++players)));
        gameInfo.ActivePlayer().UsedArtefacts.clear();
        gameInfo.setSaveStat(true);
        for (const char* id : {"PanelSlide", "false_using_click", "SunComplete", "CrystallFlash", "Boom"})
            Sound::soundSystem.AddSample(id, std::string(id) + ".wav", 1, -1.0f, -1.0f, 0.0f, 0);
        ReleaseEffectDefinitions();
        // "Pechat" has three emitters, numbered 0 to 2. The presses in WriteMenuEffect name 0, 2
        // and 7, so emitter 1 goes unnamed and 7 finds nothing to colour.
        ASSERT_TRUE(LoadEffectsFromText(R"(<Effects>
            <Effect name="Fire"><ParticleSystem numOfParticles="4" lifeInitial="1"/></Effect>
            <Effect name="Pechat"><ParticleSystem numOfParticles="4" lifeInitial="1"/><ParticleSystem numOfParticles="4" lifeInitial="1"/><ParticleSystem numOfParticles="4" lifeInitial="1"/></Effect>
            <Effect name="LoadScreenGlow"><ParticleSystem numOfParticles="4" lifeInitial="1"/></Effect>
        </Effects>)"));
        WriteScene();
        WriteMenuEffect();
        Input::Record() = InputRecord();
        Core::messageManager.Clear();
        // Eight sectors and eight paths are enough for the level to allow its ceremony; a test
        // that wants fewer calls MakeLevel again.
        MakeLevel(8, 8);
    }

    void TearDown() override {
        // The level goes first, while the base fixture it was built on still stands.
        DropLevel();
        Core::TheEffectObserver().Clear();
        ReleaseEffectDefinitions();
        Input::Record() = InputRecord();
        Core::messageManager.Clear();
        gameInfo.setSaveStat(false);
        LevelFixture::TearDown();
    }

    // Takes the level off the screen and out of the layer's map and list before freeing it, since
    // the layer's bare pointer would otherwise dangle. Before the first MakeLevel there is no
    // layer, and only the reset runs.
    void DropLevel() {
        if (layer) {
            Core::mainScreen.Clear();
            layer->_widgetsMap.erase("GameField");
            layer->_widgets.erase(std::remove(layer->_widgets.begin(), layer->_widgets.end(), level.get()),
                                  layer->_widgets.end());
        }
        level.reset();
    }

    // One loop writes the scene, its actions and the panel's elements, so the names agree across
    // the three files. For k = 2 they are region_3, Artefact_1_3, thing_3 and stone_3 at (190,
    // 300), with the panel slot at (640, 204).
    void WriteScene() {
        WritePicture("Levels/place.png", 30, 30);
        std::string scene = R"(<Level><Resources><texture2D id="Place" path="Levels\place.png"/></Resources><objects>)";
        std::string actions = R"(<Actions><defaultAction start="0" duration="0.5"/>)";
        std::string elements = "<Elements>";
        for (int k = 0; k < kArtefacts; ++k) {
            const Point c = PlaceCentre(k);
            const std::string at = "x=\"" + std::to_string(c.x) + "\" y=\"" + std::to_string(c.y) + "\" color=\"#FFFFFF\"";
            const std::string n = std::to_string(k + 1);
            // Starts transparent, disabled and invisible; the region's "show" action below names
            // this object.
            scene += "<picture " + at + " textureId=\"Place\" alpha=\"0\" enabled=\"false\" visible=\"false\" objectId=\"thing_" + n + "\"/>";
            scene += "<picture " + at + " textureId=\"Place\" objectId=\"mask_" + n + "\"><attributes regionId=\"region_" + n +
                     "\" type=\"mask\"/></picture>";
            scene += "<picture " + at + " textureId=\"Place\" objectId=\"outline_" + n + "\"><attributes regionId=\"region_" + n +
                     "\" type=\"outline\"/></picture>";
            // blockId counts from 0 although the object names count from 1.
            scene += "<picture " + at + " textureId=\"Place\" objectId=\"stone_" + n + "\"><attributes blockId=\"" +
                     std::to_string(k) + "\"/></picture>";
            actions += "<region idRegion=\"region_" + n + "\" idArtefact=\"" + ArtefactOf(k) +
                       "\"><action type=\"show\" objectId=\"thing_" + n + "\"/></region>";
            elements += "<element artefactId=\"" + ArtefactOf(k) + "\" x=\"" + std::to_string(CellCorner(k).x) +
                        "\" y=\"" + std::to_string(CellCorner(k).y) + "\"/>";
        }
        testing_support::WriteFile(dir / "Levels/PrepareAltar.xml", scene + "</objects></Level>");
        testing_support::WriteFile(dir / "Levels/PrepareAltarActions.xml", actions + "</Actions>");
        testing_support::WriteFile(dir / "Levels/PrepareAltarElements.xml", elements + "</Elements>");
    }

    // Press k differs from the others in its x and in its green value, 40 * k, which lets a test
    // tell whose colour an imprint took. The largest, 40 * 6 = 240, still fits a range of 0 to
    // 255.
    void WriteMenuEffect() {
        std::string presses = "<Menu><Mult>";
        for (int k = 0; k < kArtefacts; ++k)
            presses += "<Press texture=\"#Cell\" pause=\"0.2\" nameFireEffect=\"Fire\"><position x=\"" +
                       std::to_string(PlaceCentre(k).x) + "\" y=\"450\"/><posFire x=\"0\" y=\"10\"/>" +
                       "<Color r=\"255\" g=\"" + std::to_string(40 * k) + "\" b=\"0\"/><Number n=\"0\"/><Number n=\"2\"/>" +
                       "<Number n=\"7\"/></Press>";
        testing_support::WriteFile(dir / "MenuEffect.xml", presses + "</Mult></Menu>");
    }

    // Only the two counts vary, so a test can make amulet data that is too short while everything
    // else stays equal.
    static std::string WidgetXml(int sectors, int paths) {
        std::string text = R"(<PrepareAltarLevel name="GameField"><Constants>
            <CellTextureId value="#Cell"/><CellOffTextureId value="#CellOff"/><TrainArtefactId value="Artefact_1_1"/>
            <DropMinX value="531"/><DropMaxX value="800"/><TickPlacedPos x="8" y="8"/>
            <InactionTimeHint value="20"/><InactionTimeTutorial value="30"/><InactionTimeTutorial2 value="40"/>
            <DelayAfterLastUse value="1.5"/><RandomBlicDelayMin value="4"/><RandomBlicDelayMax value="8"/>
            </Constants><AssembledArtefacts><pos x="640" y="80"/>
            <ElementsWanted file="Levels\PrepareAltarElements.xml"/></AssembledArtefacts>
            <Amulet Texture="#Cell" TextureShade="#CellOff">)";
        // The sectors stand 5 units apart from -20 on: the eighth is at 7 * 5 - 20 = 15.
        for (int i = 0; i < sectors; ++i)
            text += "<Sectors Texture=\"#TickPlaced\"><Position x=\"" + std::to_string(i * 5 - 20) + "\" y=\"0\"/></Sectors>";
        text += "</Amulet>";
        // Each path starts at its own x, 60 + 60 * i, and shares its last two keys with the
        // others.
        for (int i = 0; i < paths; ++i)
            text += "<FlashAmulet><Key x=\"" + std::to_string(60 + 60 * i) + "\" y=\"300\" Height=\"6\"/>"
                    "<Key x=\"200\" y=\"450\" Height=\"12\"/><Key x=\"282\" y=\"380\" Height=\"5\"/>"
                    "<Color r=\"200\" g=\"120\" b=\"40\"/></FlashAmulet>";
        return text + "</PrepareAltarLevel>";
    }

    // May be called again within a test: the old level is dropped first, and the layers are loaded
    // only if the altar's is not known yet.
    void MakeLevel(int sectors, int paths) {
        DropLevel();
        Xml::TiXmlDocument doc;
        doc.Parse(WidgetXml(sectors, paths).c_str());
        // The document lives only until this method returns, so the constructor has to read what
        // it needs from the element.
        level.reset(new PrepareAltarLevel("GameField", doc.RootElement()));
        std::string layers = "<Layers><Layer name=\"PrepareAltar\"/>";
        for (const char* w : {"Train-Prepare-Hello", "Train-Prepare-Items", "Train-Prepare-Slots", "Train-Prepare-Drag",
                              "Train-Prepare-Use", "Train-Prepare-Finish", "Train-you-win"})
            layers += std::string("<Layer name=\"") + w + "\"/>";
        testing_support::WriteFile(dir / "AltarLayers.xml", layers + "</Layers>");
        if (!Core::guiManager.getLayer("PrepareAltar")) Core::guiManager.LoadLayers(dir / "AltarLayers.xml");
        layer = Core::guiManager.getLayer("PrepareAltar");
        ASSERT_NE(layer, nullptr);
        layer->AddWidget(level.get());
        // Leaves the altar's layer alone on the stack, which OpenWindow reads as no window open.
        Core::mainScreen.Clear();
        Core::mainScreen.pushLayer(layer);
    }

    // The tutorial window on top, if one is open: its layer name.
    std::string OpenWindow() {
        if (Core::mainScreen.Layers().empty()) return "";
        const std::string name = Core::mainScreen.GetTopLayer()->GetName();
        return name == "PrepareAltar" ? "" : name;
    }
    // The player closes the open window, as its button does.
    void CloseWindow() {
        // The name is kept before the layer is popped, and the level hears of the closing after
        // that, so a window it opens in answer ends on top and OpenWindow finds it at once.
        const std::string open = OpenWindow();
        ASSERT_FALSE(open.empty());
        windows.push_back(open);
        Core::mainScreen.popLayer();
        level->AcceptMessage(Message("TrainWindowKilled"));
    }

    // One step of 1/60 s. The shared effect observer gets the same step, so its effects keep pace
    // with the level.
    void Frame() {
        level->Update(kStep);
        level->Draw();
        Core::TheEffectObserver().Update(kStep);
    }
    // Checks before each frame and once more after the last, so a condition already true costs no
    // frame and one met by the final frame still counts. The default limit of 3000 frames is 50 s
    // of play.
    template <typename Condition>
    bool RunUntil(Condition done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Loads the level and plays its first-visit tutorial to the point where the player may place artefacts.
    void StartFirstVisit() {
        level->AcceptMessage(Message("InitLevel"));
        ASSERT_TRUE(RunUntil([&] { return OpenWindow() == "Train-Prepare-Hello"; }, 600));
        // The player reads each window a few seconds (the slots' collected flash plays meanwhile).
        for (const char* next : {"Train-Prepare-Items", "Train-Prepare-Slots"}) {
            CloseWindow();
            ASSERT_EQ(OpenWindow(), next);
            Frames(180);
        }
        CloseWindow();
        ASSERT_EQ(level->GetGameState(), PrepareAltarLevel::STATE_PLAY);
    }

    // Keeps the input record and the widget in step: the record counts y from the top and the
    // widget from the bottom, so p.y = 450 is stored as 150.
    void Move(const Point& p) {
        Input::Record().x = p.x;
        Input::Record().y = 600 - p.y;
        level->MouseMove(p);
    }
    // Moves there first, so the level has heard of the new position before the button goes down.
    void Press(const Point& p) {
        Move(p);
        Input::Record().pressed = true;
        level->MouseDown(p);
    }
    // Leaves the recorded position alone: to release elsewhere, Move there first, as Drag does.
    void Release(const Point& p) {
        Input::Record().pressed = false;
        level->MouseUp(p);
    }
    ISpyArtefactsAssembled::Slot Slot(int k) { return level->Assembled().FindSlotById(ArtefactOf(k)); }
    // Dereferences the slot found for k, so the level must have loaded its slots.
    Point SlotCentre(int k) { return Slot(k)->GetCenterPoint(); }
    // Placed, or on its way to placed (the tick fades in).
    bool IsPlaced(int k) {
        const int state = Slot(k)->_state;
        return state == ISpyArtefactAssembled::STATE_PLACED || state == ISpyArtefactAssembled::STATE_FADING ||
               state == ISpyArtefactAssembled::STATE_FADED;
    }
    // The artefact k dragged from its slot and released over its place.
    void Drag(int k) {
        // The start is read again after the press, so the path begins where the slot stands then.
        // Multiplying before dividing brings the fourth step exactly to the place: an x going from
        // 640 to 60 passes 495, 350 and 205.
        Press(SlotCentre(k));
        const Point from = SlotCentre(k), to = PlaceCentre(k);
        for (int step = 1; step <= 4; ++step)
            Move(Point(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
        Release(to);
    }

    // Counts over the whole record of played samples and does not empty it.
    static int Played(const std::string& sample) {
        const auto& samples = Sound::soundSystem.PlayedSamples();
        return static_cast<int>(std::count(samples.begin(), samples.end(), sample));
    }
    // Empties the queue while counting, messages of other publishers included, so a second call
    // answers only for what came after the first.
    int Queued(const std::string& publisher) {
        int n = 0;
        while (!Core::messageManager.IsEmpty()) {
            Message m = Core::messageManager.PopMessage();
            if (m.getPublisher() == publisher) ++n;
        }
        return n;
    }
    // The statistics log's level rows so far.
    int StatRows() {
        // Blank lines are skipped and a last line without a line break counts: a header, a row, a
        // blank line and an unterminated row give 3 - 1 = 2. A log that cannot be read gives 0,
        // the same as a header alone.
        std::string text;
        if (platform::ReadFileOrBackup(ISpyStat::LogPath(gameInfo.getName()), text) == platform::ReadSource::None) return 0;
        // A header line, then one line per level.
        int lines = 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) ++lines;
            start = end + 1;
        }
        return lines > 0 ? lines - 1 : 0;
    }

private:
    // Static because the test framework builds a new fixture object for each test; a plain member
    // would start again at Altar1.
    static inline int players = 0;
};
