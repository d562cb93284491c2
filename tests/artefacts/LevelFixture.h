#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ArtefactFixture.h"
#include "artefacts/Artefacts.h"
#include "core/LuaState.h"
#include "core/Xml.h"
#include "sound/SoundSystem.h"
#include "state/ISpyConstants.h"
#include "levels/ISpyEffects.h"
#include "platform/gpu/Matrix.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

// The level widget the artefacts talk to: it keeps the publishers of what it was told.
class RecordingField : public Widget {
public:
    RecordingField() : Widget("GameField") {}
    void AcceptMessage(const Message& message) override { received.push_back(message.publisher); }
    std::vector<std::string> received;
};

// A level screen's surroundings for the artefacts: the scripts' getCurrentLayer naming the layer "TestLevel"
// whose "GameField" records messages, the textures the artefacts and slots look up, the level's constants,
// its effect containers, and a catalogue of artefacts with their pictures.
struct LevelFixture : ArtefactFixture {
    static RecordingField* field;
    ISpyConstants constants;
    ISpyEffects effects;

    static constexpr const char* kConstants = R"(<Constants>
        <AssemblingCenterPos x="60" y="50"/>
        <AssemblingCircleShift x="90" y="10"/>
        <AssemblingCountFont value="arial"/>
        <BackArtefactCompleteTexture value="#BackComplete"/>
        <BackArtefactIncompleteTexture value="#BackIncomplete"/>
        <FlyAssembled value="Trail"/>
        <CellTextureId value="#Cell"/>
        <CellOffTextureId value="#CellOff"/>
        <DropMinX value="600"/>
        <DropMaxX value="790"/>
        <TickPlacedPos x="8" y="8"/>
        <LeftTooltipsOnItems value="false"/>
        <TrainArtefactId value="Jug"/>
    </Constants>)";

    void SetUp() override {
        PrepareSharedScene();
        {
            // The shared pictures are named from their own game folder.
            testing_support::ScopedWorkingDir cwd(SharedFolder().Path());
            Core::resourceManager.UploadGroup("ArtefactTests");
        }
        field->received.clear();
        Sound::soundSystem.ClearPlayedSamples();
        OpenLuaState();
        DoString("function getCurrentLayer() return 'TestLevel' end");
        Xml::TiXmlDocument doc;
        doc.Parse(kConstants);
        constants.LoadElement(doc.RootElement());
        effects.Add("AssembledDust");
        effects.Add("FlashCollected");
    }

    void TearDown() override {
        CloseLuaState();
        Core::resourceManager.ReleaseGroup("ArtefactTests");
        // The pictures a test had the game's catalogue upload go with the test: the catalogue outlives the
        // device objects' last owner otherwise.
        for (int i = 0; i < artefacts.Count(); ++i) {
            Artefact& artefact = artefacts.GetArtefact(i);
            artefact.ReleaseTextures();
            artefact.ReleaseElementTextures();
            artefact.ReleaseSmallTextures();
        }
    }

    static const testing_support::TempDir& SharedFolder() {
        static testing_support::TempDir shared;
        return shared;
    }

    // The pictures and the layer are made once for the whole program: the managers that hold them live as long.
    static void PrepareSharedScene() {
        const testing_support::TempDir& shared = SharedFolder();
        static bool done = false;
        if (done) return;
        done = true;
        const struct {
            const char* id;
            int width, height;
        } pictures[] = {{"BackComplete", 110, 110}, {"BackIncomplete", 110, 110}, {"TickAssembled", 40, 40},
                        {"Cell", 56, 56},           {"CellOff", 56, 56},        {"TickPlaced", 30, 30},
                        {"Light", 64, 64},          {"HintWindow", 64, 64}};
        std::string resources = "<Resources><Textures2D>";
        for (const auto& p : pictures) {
            picture_files::WritePng(shared / (std::string(p.id) + ".png"), picture_files::Pattern(p.width, p.height, true),
                                    picture_files::PngKind::Rgba);
            resources += std::string("<texture2D id=\"") + p.id + "\" path=\"" + p.id + ".png\" group=\"ArtefactTests\" biteMask=\"true\"/>";
        }
        resources += "</Textures2D></Resources>";
        testing_support::WriteFile(shared / "Resources.xml", resources);
        {
            testing_support::ScopedWorkingDir cwd(shared.Path());
            Core::resourceManager.LoadResourceFile("Resources.xml");
        }
        testing_support::WriteFile(shared / "Level.xml", "<Layers><Layer name=\"TestLevel\"/></Layers>");
        Core::guiManager.LoadLayers(shared / "Level.xml");
        field = new RecordingField();
        Core::guiManager.getLayer("TestLevel")->AddWidget(field);
        // The samples the artefacts play are known to the sound list, as the game's Sound.xml makes them;
        // without a sound device their files are not opened.
        for (const char* id : {"artefact_element_flied", "crystal_element_flied", "ArtefactCollected",
                               "fly_artefact_down", "crystal_ready", "big_tick_appearing", "artefact_picked",
                               "artefact_dropped", "artefact_mouse_over"})
            Sound::soundSystem.AddSample(id, std::string(id) + ".wav", 1, -1.0f, -1.0f, 0.0f, 0);
    }

    // The game's catalogue, read once for the whole program: the artefact "Jug" of 141 x 141 with four
    // elements on a 2 x 2 grid, the crystal "Gem" of three (one at the top, two 100 px lower), and artefacts
    // without pictures for the first and the fourth stage of the levels list. The pictures are written into
    // every test's own folder.
    void LoadCatalogue() {
        WriteArtefactPictures("Jug", 141, 141, {Point(70, 70), Point(70, 70), Point(70, 70), Point(70, 70)}, true);
        WriteArtefactPictures("Gem", 120, 120, {Point(40, 40), Point(40, 40), Point(40, 40)}, false);
        if (artefacts.IsLoaded()) return;
        std::string stages;
        for (const char* id : {"Artefact_1_1", "Artefact_1_2", "Artefact_1_3", "Artefact_1_4", "Artefact_1_5",
                               "Artefact_1_6", "Artefact_1_7", "Artefact_1_8"})
            stages += std::string("<Artefact idArtefact=\"") + id + "\" hasSmallElements=\"false\" isPrepareLevel=\"true\"/>";
        for (int n = 1; n <= 12; ++n)
            stages += "<Artefact idArtefact=\"Artefact_4_" + std::to_string(n) +
                      "\" hasSmallElements=\"false\" isPrepareLevel=\"true\"/>";
        ASSERT_TRUE(artefacts.LoadFromText(R"(<Artefacts>
          <Artefact idArtefact="Jug" path="pics/Jug_" hasSmallElements="true" isPrepareLevel="false" cx="70" cy="70">
            <element x="0" y="71" cx="35" cy="35" small_cx="17" small_cy="17"><Points><Point x="10" y="10"/></Points></element>
            <element x="71" y="71" cx="35" cy="35" small_cx="17" small_cy="17"/>
            <element x="0" y="0" cx="35" cy="5" small_cx="17" small_cy="17"/>
            <element x="71" y="0" cx="35" cy="35" small_cx="17" small_cy="17"/>
          </Artefact>
          <Artefact idArtefact="Gem" path="pics/Gem_" hasSmallElements="false" isPrepareLevel="false" cx="60" cy="60">
            <element x="40" y="80" cx="20" cy="20" small_cx="10" small_cy="10"/>
            <element x="0" y="0" cx="20" cy="0" small_cx="10" small_cy="10"/>
            <element x="80" y="0" cx="20" cy="0" small_cx="10" small_cy="10"/>
          </Artefact>
          <Artefact idArtefact="Crystal_1" path="pics/Gem_" hasSmallElements="false" isPrepareLevel="false" cx="60" cy="60">
            <element x="40" y="80" cx="20" cy="20" small_cx="10" small_cy="10"/>
            <element x="0" y="0" cx="20" cy="0" small_cx="10" small_cy="10"/>
            <element x="80" y="0" cx="20" cy="0" small_cx="10" small_cy="10"/>
          </Artefact>)" + stages + "</Artefacts>"));
    }

    // The corners of a recorded quad where they land on the screen (the world transform applied).
    static std::vector<FPoint> ScreenCorners(const platform::gpu::RecordedDraw& draw) {
        const platform::gpu::Matrix& m = draw.state.Get(platform::gpu::TransformState::World);
        std::vector<FPoint> corners;
        for (int i = 0; i < draw.VertexCount(); ++i) {
            const TexturedVertex v = draw.At<TexturedVertex>(i);
            corners.push_back(FPoint(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
                                     v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1]));
        }
        return corners;
    }

    // The draws made with that texture, in order.
    std::vector<platform::gpu::RecordedDraw> DrawsOf(const Texture* texture) {
        std::vector<platform::gpu::RecordedDraw> found;
        for (const auto& draw : device.Device().Draws()) {
            if (texture && texture->_texture && draw.state.texture == texture->_texture) found.push_back(draw);
        }
        return found;
    }

    std::vector<std::string> PlayedSamples() const {
        const auto& played = Sound::soundSystem.PlayedSamples();
        return std::vector<std::string>(played.begin(), played.end());
    }
};

inline RecordingField* LevelFixture::field = nullptr;
