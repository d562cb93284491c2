/*
 * Builds a small playable level in a temporary folder and drives the real field through messages,
 * mouse calls and frames, with no main loop. SetUp writes the files, loads the game data, readies
 * the player, Lua and the sounds, and makes the field last; TearDown takes the field off its layer
 * before destroying it. A test adjusts the player first, then sends InitLevel, usually through
 * StartLevel. Frame moves time on, Click acts without time passing, and the message queue is
 * shared: Queued and RunUntil both empty it.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ArtefactFixture.h"
#include "TestCatalogue.h"
#include "artefacts/Artefacts.h"
#include "core/LuaState.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "hidden_object/ISpyFieldControl.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyPictures.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

// A hidden-object level of the test's own: the levels list of the game folder (stage 1, slot 2 is the
// hidden-object level "ISpy\Level_1.xml" with the artefacts Artefact_1_3 .. Artefact_1_6), the test
// program's catalogue (TestCatalogue.h: those four of two pieces each), and a level file placing the eight
// pieces (30 x 30, opaque) in a row at kPieceY, a decoy and a region's mask. The field stands as "GameField"
// in the layer "ISpyFieldControl", which is on the screen and which the scripts' getCurrentLayer names.
struct FieldFixture : ArtefactFixture {
    // Four artefacts of two pieces each; ArtefactOf and WriteLevel both depend on this pairing.
    static constexpr int kPieces = 8;
    static constexpr int kPieceY = 300;
    static constexpr int kDecoyX = 700, kDecoyY = 500;

    testing_support::TempDir user;
    // Owned here, while the layer keeps only a plain pointer to it; the layer itself belongs to
    // the GUI manager.
    std::unique_ptr<ISpyFieldControl> field;
    Layer* layer = nullptr;

    // The centres run from x = 250 to 670 in steps of 60, so pictures 30 wide never overlap and a
    // click on a centre can hit one piece only.
    static Point PieceCentre(int k) { return Point(250 + 60 * k, kPieceY); }
    // Neighbouring pieces share an artefact: piece 5 gives 3 + 5 / 2 = 5, so Artefact_1_5, and its
    // element number is 5 % 2 = 1.
    static std::string ArtefactOf(int k) { return "Artefact_1_" + std::to_string(3 + k / 2); }

    void SetUp() override {
        testing_support::WriteFile(dir / "GameplayConst.xml",
                                   testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/GameplayConst.xml"));
        LoadCatalogue();
        WriteLevel();
        gameInfo.SetFolders("", user.Path());
        ASSERT_TRUE(gameInfo.LoadGameplayConstFromText(testing_support::ReadFile(dir / "GameplayConst.xml")));
        ASSERT_TRUE(gameInfo.LoadLevelsListFromText(LevelsList()));
        // The counter is static and goes on through the whole run, so no two tests add a player of
        // the same name.
        const std::string name = "Tester" + std::to_string(++players);
        ASSERT_TRUE(gameInfo.AddNewPlayer(name));
        PlayerInfo& player = gameInfo.ActivePlayer();
        player.stage = 1;
        player.level = 2;
        player.number = 1;
        player.cycle = 1;
        player.score = 0;
        // A trained player in the first cycle reaches play with no window to close, as StartLevel
        // needs. The tutorial tests switch this off before InitLevel.
        player.isTrainedISpy = true;
        player.currentGameType = "ISpy";
        OpenLuaState();
        DoString("function getCurrentLayer() return 'ISpyFieldControl' end");
        Core::messageManager.Clear();
        Sound::soundSystem.ClearPlayedSamples();
        for (const char* id : {"found_item", "false_click", "StartLevel", "hint_ispy", "artefact_element_flied",
                               "ArtefactCollected", "fly_artefact_down", "ispy_level_complete", "AddLife"})
            Sound::soundSystem.AddSample(id, std::string(id) + ".wav", 1, -1.0f, -1.0f, 0.0f, 0);
        // Comes last, when the data, the Lua function and the sounds that the field may use are in
        // place.
        MakeField();
    }

    void TearDown() override {
        // The layer is still null if SetUp stopped early, since the test framework calls TearDown
        // even then.
        if (layer) {
            Core::mainScreen.Clear();
            // The layer outlives the test; the field is the test's.
            layer->_widgetsMap.erase("GameField");
            // Must happen before field.reset(), or the layer would keep a pointer to a destroyed
            // widget into the next test.
            layer->_widgets.erase(std::remove(layer->_widgets.begin(), layer->_widgets.end(), field.get()),
                                  layer->_widgets.end());
        }
        field.reset();
        CloseLuaState();
        // A test may end with its level still loaded, so the artefacts' pictures are let go here,
        // once the field is gone.
        for (int i = 0; i < artefacts.Count(); ++i) {
            Artefact& artefact = artefacts.GetArtefact(i);
            artefact.ReleaseTextures();
            artefact.ReleaseElementTextures();
            artefact.ReleaseSmallTextures();
        }
        Core::messageManager.Clear();
    }

    // The game folder's list; slot 2 of stage 1 keeps only the first `artefactCount` of its artefacts.
    static std::string LevelsList(int artefactCount = 4) {
        std::string text = testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/LevelsList.xml");
        // Goes down from artefact 6 to 3 + artefactCount. With 3, only Artefact_1_6 is removed;
        // with 4, the loop does not run and the text stays whole.
        for (int n = 6; n > 2 + artefactCount; --n) {
            const std::string line = "<artefact id=\"Artefact_1_" + std::to_string(n) + "\"/>";
            const size_t at = text.find(line);
            // A line written in any other way in the file is left alone silently, so a test that
            // needs a shorter list should check the count after loading.
            if (at != std::string::npos) text.erase(at, line.size());
        }
        return text;
    }

    void MakeField() {
        Xml::TiXmlDocument doc;
        doc.Parse(kWidget);
        field.reset(new ISpyFieldControl("GameField", doc.RootElement()));
        testing_support::WriteFile(dir / "FieldLayer.xml", "<Layers><Layer name=\"ISpyFieldControl\"/></Layers>");
        // The layer is loaded once and found again by later tests, which then only add their own
        // field to it.
        if (!Core::guiManager.getLayer("ISpyFieldControl")) Core::guiManager.LoadLayers(dir / "FieldLayer.xml");
        layer = Core::guiManager.getLayer("ISpyFieldControl");
        ASSERT_NE(layer, nullptr);
        layer->AddWidget(field.get());
        // Leaves this layer as the only one on the screen, whatever an earlier test had put there.
        Core::mainScreen.Clear();
        Core::mainScreen.pushLayer(layer);
    }

    // Loads the level and runs frames until the player may search.
    void StartLevel() {
        field->AcceptMessage(Message("InitLevel"));
        // At most 900 frames, or 15 seconds. A player who gets a welcome or tutorial window before
        // play would wait here in vain, so such tests send InitLevel and close the window
        // themselves.
        for (int i = 0; i < 900 && field->GetGameState() != ISpyFieldControl::STATE_PLAY; ++i) Frame();
        ASSERT_EQ(field->GetGameState(), ISpyFieldControl::STATE_PLAY);
    }

    // Frames of 1/60 s until the condition holds (at most `limit`); whether it did.
    template <typename Condition>
    bool RunUntil(Condition done, int limit = 3000) {
        // The condition is tested before each frame and once after the last, so no frame runs if
        // it already holds. Messages sent on the way are lost.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
            Core::messageManager.Clear();
        }
        return done();
    }

    // One frame as the main loop runs it: the update, then the drawing (captions end when drawn).
    void Frame() {
        field->Update(1.0f / 60);
        field->Draw();
    }

    bool Click(const Point& p) {
        // The pointer is moved to the spot before the press. The result is that of the press
        // alone, and since no frame runs, changes seen right after come from the mouse calls.
        field->MouseMove(p);
        const bool taken = field->MouseDown(p);
        field->MouseUp(p);
        return taken;
    }

    int Score() { return gameInfo.ActivePlayer().score; }
    ISpyStat& Stat() { return *gameInfo.GetISpyStat(); }

    // Reading takes the messages out, so a second call gives an empty list unless something new
    // was sent.
    std::vector<std::string> Queued() {
        std::vector<std::string> out;
        while (!Core::messageManager.IsEmpty()) out.push_back(Core::messageManager.PopMessage().getPublisher());
        return out;
    }

    // The expected numbers in the tests come from here: 100 and 25 for the points of a run, 6 s
    // for the tutorial timer, Artefact_1_3 for the training step. Change them together with the
    // tests.
    static constexpr const char* kWidget = R"(<ISpyFieldControl name="GameField">
        <Constants>
            <InactionTimeHint value="25"/>
            <InactionTimeTutorial value="6"/>
            <FindElementPointsBase value="100"/>
            <FindElementPointsStep value="25"/>
            <HintButtonPos x="95" y="150"/>
            <MenuButtonPos x="95" y="38"/>
            <TrainArtefactId value="Artefact_1_3"/>
        </Constants>
        <AssemblingArtefacts><pos x="450" y="420"/><spacing x="120" y="90"/></AssemblingArtefacts>
        <AssembledArtefacts><pos x="620" y="60"/></AssembledArtefacts>
        <ItemSettings type="artefact">
            <pulse><time value="0.3"/><addKey value="1"/><addKey value="1.3"/><addKey value="1"/></pulse>
            <fly><baseTime value="0.2"/><speed value="900"/><rps value="1"/></fly>
            <hideTime value="0.2"/>
            <train effectId="TrainFlame"/>
        </ItemSettings>
    </ISpyFieldControl>)";

private:
    static inline int players = 0;

    void LoadCatalogue() {
        // The pictures go to the folder before the catalogue that names them is loaded.
        test_catalogue::WritePictures(dir.Path());
        test_catalogue::Load();
    }

    void WriteLevel() {
        WritePicture("ISpy/piece.png", 30, 30);
        WritePicture("ISpy/decoy.png", 40, 40);
        // The level names its pictures with backslashes although they were written with forward
        // slashes, so loading it also depends on the game's handling of such paths.
        std::string text = R"(<Level><Resources>
            <texture2D id="Piece" path="ISpy\piece.png"/><texture2D id="Decoy" path="ISpy\decoy.png"/>
            </Resources><objects>)";
        // Piece 5, for example, becomes "p5" at (550, 300) with idArtefact Artefact_1_5 and
        // nElement 1.
        for (int k = 0; k < kPieces; ++k) {
            const Point c = PieceCentre(k);
            text += "<picture x=\"" + std::to_string(c.x) + "\" y=\"" + std::to_string(c.y) +
                    "\" color=\"#FFFFFF\" textureId=\"Piece\" enabled=\"true\" visible=\"true\" objectId=\"p" +
                    std::to_string(k) + "\"><attributes idArtefact=\"" + ArtefactOf(k) + "\" nElement=\"" +
                    std::to_string(k % 2) + "\"/></picture>";
        }
        // Has no attributes and so belongs to no artefact, which makes a press on it a miss.
        text += "<picture x=\"" + std::to_string(kDecoyX) + "\" y=\"" + std::to_string(kDecoyY) +
                "\" color=\"#FFFFFF\" textureId=\"Decoy\" enabled=\"true\" visible=\"true\" objectId=\"vase\"/>";
        // Carries a region id and must therefore stay out of the scene, even though it is enabled
        // and visible like the rest.
        text += R"(<picture x="400" y="100" color="#FFFFFF" textureId="Decoy" enabled="true" visible="true" objectId="mask">
            <attributes regionId="R1" type="mask"/></picture>)";
        text += "</objects></Level>";
        testing_support::WriteFile(dir / "ISpy/Level_1.xml", text);
    }
};
