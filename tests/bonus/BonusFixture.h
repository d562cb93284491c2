#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "core/LuaCall.h"
#include "core/LuaState.h"
#include "core/MessageManager.h"
#include "fx/EffectObserver.h"
#include "fx/ParticleEffect.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyRegions.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/Input.h"
#include "ui/ScreenImpl.h"

// A bonus level of the test's own for stage 1 (the game folder's levels list names "ISpy\Bonus_1.xml" and
// "ISpy\BonusActions_1.xml" with the crystal "Crystal_1"): a place for each of the eight stage artefacts in a
// two rows from kPlaceY down (30 x 30 masks), whose reaction shows the thing "thing_<k>" over 0.5 s, and the crystal's
// three pieces in a row at kPieceY. The field stands as "GameField" in the layer "ISpyBonusField", which is on
// the screen and which the scripts' getCurrentLayer names. The player has assembled the stage's eight artefacts
// and finished the bonus tutorial, not the crystal's.
struct BonusFixture : LevelFixture {
    static constexpr int kArtefacts = 8;
    static constexpr int kPlaceY = 420;
    static constexpr int kPieceY = 200;
    static constexpr int kPieces = 3;

    testing_support::TempDir user;
    std::unique_ptr<ISpyBonusField> field;
    Layer* layer = nullptr;

    // Two rows of four, clear of the panel's range (DropMinX..DropMaxX), where a press returns a held artefact.
    static Point PlaceCentre(int k) { return Point(450 + 80 * (k % 4), kPlaceY - 120 * (k / 4)); }
    static Point PieceCentre(int k) { return Point(300 + 80 * k, kPieceY); }
    static std::string ArtefactOf(int k) { return "Artefact_1_" + std::to_string(k + 1); }

    void SetUp() override {
        LevelFixture::SetUp();
        LoadCatalogue();
        DoString("function getCurrentLayer() return 'ISpyBonusField' end");
        DoString("crossFades = 0 function BonusCrossFade() crossFades = crossFades + 1 end function CrossFadeCount() return crossFades end");
        testing_support::WriteFile(dir / "GameplayConst.xml",
                                   testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/GameplayConst.xml"));
        gameInfo.SetFolders("", user.Path());
        ASSERT_TRUE(gameInfo.LoadGameplayConstFromText(testing_support::ReadFile(dir / "GameplayConst.xml")));
        ASSERT_TRUE(gameInfo.LoadLevelsListFromText(
            testing_support::ReadFile(std::string(ORVANDEL_SOURCE_DIR) + "/data/LevelsList.xml")));
        ASSERT_TRUE(gameInfo.AddNewPlayer("Bonus" + std::to_string(++players)));
        PlayerInfo& player = gameInfo.ActivePlayer();
        player.stage = 1;
        player.level = 4;
        player.cycle = 1;
        // The first (only) level of the stage's bonus slot: the stage's eight artefacts are all assembled.
        player.number = 1;
        player.score = 0;
        player.isTrainedBonus = true;
        player.isTrainedBonusCrystal = false;
        player.UsedArtefacts.clear();
        player.ArtefactsFound.clear();
        for (const char* id : {"found_item_crystal", "false_click", "false_using_click", "StartLevel", "hint_ispy",
                               "crystal_breaking", "crystal_element_flied", "crystal_ready"})
            Sound::soundSystem.AddSample(id, std::string(id) + ".wav", 1, -1.0f, -1.0f, 0.0f, 0);
        ReleaseEffectDefinitions();
        ASSERT_TRUE(LoadEffectsFromText(R"(<Effects>
            <Effect name="ISpyBonusHint"><ParticleSystem numOfParticles="4" lifeInitial="1"/></Effect>
            <Effect name="ArtefactFlame1"><ParticleSystem numOfParticles="4" lifeInitial="1"/></Effect>
        </Effects>)"));
        WriteLevel(kArtefacts);
        Input::Record() = InputRecord();
        Core::messageManager.Clear();
        MakeField();
    }

    void TearDown() override {
        if (layer) {
            Core::mainScreen.Clear();
            // The layer outlives the test; the field is the test's.
            layer->_widgetsMap.erase("GameField");
            layer->_widgets.erase(std::remove(layer->_widgets.begin(), layer->_widgets.end(), field.get()),
                                  layer->_widgets.end());
        }
        field.reset();
        Core::TheEffectObserver().Clear();
        ReleaseEffectDefinitions();
        Input::Record() = InputRecord();
        Core::messageManager.Clear();
        LevelFixture::TearDown();
    }

    // The level file with places for the first `places` artefacts, and its region file.
    void WriteLevel(int places) {
        WritePicture("ISpy/place.png", 30, 30);
        WritePicture("ISpy/piece.png", 30, 30);
        std::string level = R"(<Level><Resources>
            <texture2D id="Place" path="ISpy\place.png"/><texture2D id="Piece" path="ISpy\piece.png"/>
            </Resources><objects>)";
        std::string regions = R"(<BonusActions><defaultAction start="0" duration="0.5"/>)";
        for (int k = 0; k < places; ++k) {
            const Point c = PlaceCentre(k);
            const std::string at = "x=\"" + std::to_string(c.x) + "\" y=\"" + std::to_string(c.y) + "\" color=\"#FFFFFF\"";
            const std::string n = std::to_string(k + 1);
            level += "<picture " + at + " textureId=\"Place\" alpha=\"0\" enabled=\"false\" visible=\"false\" objectId=\"thing_" + n + "\"/>";
            level += "<picture " + at + " textureId=\"Place\" objectId=\"mask_" + n + "\"><attributes regionId=\"region_" + n +
                     "\" type=\"mask\"/></picture>";
            level += "<picture " + at + " textureId=\"Place\" objectId=\"outline_" + n + "\"><attributes regionId=\"region_" + n +
                     "\" type=\"outline\"/></picture>";
            regions += "<region idRegion=\"region_" + n + "\" idArtefact=\"" + ArtefactOf(k) +
                       "\"><action type=\"show\" objectId=\"thing_" + n + "\"/><scoreShift x=\"0\" y=\"20\"/></region>";
        }
        for (int k = 0; k < kPieces; ++k) {
            const Point c = PieceCentre(k);
            level += "<picture x=\"" + std::to_string(c.x) + "\" y=\"" + std::to_string(c.y) +
                     "\" color=\"#FFFFFF\" textureId=\"Piece\" enabled=\"true\" visible=\"true\" objectId=\"crystal_" +
                     std::to_string(k + 1) + "\"><attributes idArtefact=\"Crystal_1\" nElement=\"" + std::to_string(k) +
                     "\"/></picture>";
        }
        level += "</objects></Level>";
        regions += "</BonusActions>";
        testing_support::WriteFile(dir / "ISpy/Bonus_1.xml", level);
        testing_support::WriteFile(dir / "ISpy/BonusActions_1.xml", regions);
    }

    void MakeField() {
        Xml::TiXmlDocument doc;
        doc.Parse(kWidget);
        field.reset(new ISpyBonusField("GameField", doc.RootElement()));
        testing_support::WriteFile(dir / "BonusLayers.xml", R"(<Layers><Layer name="ISpyBonusField"/>
            <Layer name="Train-Bonus-AfterArtefactBroken"/><Layer name="Train-Bonus-Hello"/></Layers>)");
        if (!Core::guiManager.getLayer("ISpyBonusField")) Core::guiManager.LoadLayers(dir / "BonusLayers.xml");
        layer = Core::guiManager.getLayer("ISpyBonusField");
        ASSERT_NE(layer, nullptr);
        layer->AddWidget(field.get());
        Core::mainScreen.Clear();
        Core::mainScreen.pushLayer(layer);
    }

    // Loads the level and runs frames until the player may place artefacts.
    void StartLevel() {
        field->AcceptMessage(Message("InitLevel"));
        ASSERT_TRUE(RunUntil([&] { return field->GetGameState() == ISpyBonusField::STATE_PLAY; }, 900));
    }

    // One frame as the main loop runs it: the update, the drawing, then the effects' own update.
    void Frame() {
        field->Update(1.0f / 60);
        field->Draw();
        Core::TheEffectObserver().Update(1.0f / 60);
    }

    template <typename Condition>
    bool RunUntil(Condition done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    void Move(const Point& p) {
        Input::Record().x = p.x;
        Input::Record().y = 600 - p.y;
        field->MouseMove(p);
    }
    void Press(const Point& p) {
        Move(p);
        Input::Record().pressed = true;
        field->MouseDown(p);
    }
    void Release(const Point& p) {
        Input::Record().pressed = false;
        field->MouseUp(p);
    }
    void Click(const Point& p) {
        Press(p);
        Release(p);
    }

    ISpyArtefactsAssembled::Slot Slot(int k) { return field->Assembled().FindSlotById(ArtefactOf(k)); }
    Point SlotCentre(int k) { return Slot(k)->GetCenterPoint(); }

    // The artefact k dragged from its slot and released over its place.
    void Drag(int k) {
        Press(SlotCentre(k));
        for (int step = 1; step <= 4; ++step) {
            const Point from = SlotCentre(k), to = PlaceCentre(k);
            Move(Point(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
        }
        Release(PlaceCentre(k));
    }
    // The artefact k picked with a click and put down with a second click over its place.
    void ClickClick(int k) {
        Click(SlotCentre(k));
        Move(PlaceCentre(k));
        Click(PlaceCentre(k));
    }

    // Frames until the current place has played its reaction.
    void WaitForReaction() {
        RunUntil([&] { return !field->Regions()->GetCurrent() || !field->Regions()->GetCurrent()->AreActionsRunning(); },
                 120);
    }

    int Score() { return gameInfo.ActivePlayer().score; }
    static int Played(const std::string& sample) {
        const auto& samples = Sound::soundSystem.PlayedSamples();
        return static_cast<int>(std::count(samples.begin(), samples.end(), sample));
    }
    ISpyStat& Stat() { return *gameInfo.GetISpyStat(); }
    int CrossFades() { return CallLuaIntFunction("CrossFadeCount"); }

    std::vector<std::string> Queued() {
        std::vector<std::string> out;
        while (!Core::messageManager.IsEmpty()) out.push_back(Core::messageManager.PopMessage().getPublisher());
        return out;
    }

    static constexpr const char* kWidget = R"(<ISpyBonusField name="GameField">
        <Constants>
            <CellTextureId value="#Cell"/>
            <CellOffTextureId value="#CellOff"/>
            <TrainArtefactId value="Artefact_1_1"/>
            <AssemblingCenterPos x="60" y="50"/>
            <AssemblingCircleShift x="90" y="10"/>
            <BackArtefactCompleteTexture value="#BackComplete"/>
            <BackArtefactIncompleteTexture value="#BackIncomplete"/>
            <TickPlacedPos x="8" y="8"/>
        </Constants>
        <AssemblingArtefacts><pos x="600" y="420"/><spacing x="120" y="90"/></AssemblingArtefacts>
        <AssembledArtefacts><pos x="10" y="200"/></AssembledArtefacts>
        <ItemSettings type="artefact">
            <pulse><time value="0.3"/><addKey value="1"/><addKey value="1.3"/><addKey value="1"/></pulse>
            <fly><baseTime value="0.2"/><speed value="900"/><rps value="1"/></fly>
            <hideTime value="0.2"/>
        </ItemSettings>
    </ISpyBonusField>)";

private:
    static inline int players = 0;
};
