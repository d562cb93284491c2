#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItemCommon.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyResourceManager.h"
#include "levels/ISpyEffects.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

// The level widget the items talk to: it keeps what it was told, publisher and data.
class ItemField : public Widget {
public:
    ItemField() : Widget("GameField") {}
    void AcceptMessage(const Message& message) override {
        received.push_back(message.data.empty() ? message.publisher : message.publisher + ":" + message.data);
    }
    std::vector<std::string> received;
};

// A level's surroundings for its items: a layer "ItemTestLevel" whose "GameField" records messages (also the
// layer the scripts' getCurrentLayer names), the effect containers "FindItem" and "ShowHint" with the
// flame and hint effects defined, and the pictures of an "objects" element over the test's own picture
// files (20 x 20, the left half opaque).
class ItemFixture : public LevelFixture {
protected:
    static constexpr const char* kLayer = "ItemTestLevel";

    void SetUp() override {
        LevelFixture::SetUp();
        PrepareSharedLayer();
        field->received.clear();
        ASSERT_TRUE(LoadEffectsFromText(R"(<Effects>
            <Effect name="ArtefactFlame1"><ParticleSystem numOfParticles="2" lifeInitial="1"/></Effect>
            <Effect name="IspyHint"><ParticleSystem numOfParticles="2" lifeInitial="1"/></Effect>
        </Effects>)"));
        OpenLuaState();
        DoString(std::string("function getCurrentLayer() return '") + kLayer + "' end");
        effects.Add("FindItem");
        effects.Add("ShowHint");
        gameInfo.ActivePlayer().stage = 1;
        Sound::soundSystem.AddSample("hint_ispy", "hint_ispy.wav", 1, -1.0f, -1.0f, 0.0f, 0);
        WritePicture("half.png", 20, 20);
        ClearLog();
    }
    void TearDown() override {
        CloseLuaState();
        pictures.reset();
        resourceManager.reset();
        LevelFixture::TearDown();
    }

    static void PrepareSharedLayer() {
        static testing_support::TempDir shared;
        if (field) return;
        testing_support::WriteFile(shared / "Layers.xml", std::string("<Layers><Layer name=\"") + kLayer + "\"/></Layers>");
        Core::guiManager.LoadLayers(shared / "Layers.xml");
        field = new ItemField();
        Core::guiManager.getLayer(kLayer)->AddWidget(field);
    }

    // "ItemSettings" of that kind: pulse P over the curve 1, 1.5, 1; flight base + distance / speed; H.
    static std::string Settings(const std::string& type, float pulse, float base, float speed, float rps, float hide) {
        auto v = [](float f) { return std::to_string(f); };
        return "<ItemSettings type=\"" + type + "\"><pulse><time value=\"" + v(pulse) +
               "\"/><addKey value=\"1\"/><addKey value=\"1.5\"/><addKey value=\"1\"/></pulse><fly><baseTime value=\"" +
               v(base) + "\"/><speed value=\"" + v(speed) + "\"/><rps value=\"" + v(rps) + "\"/></fly><hideTime value=\"" +
               v(hide) + "\"/><train effectId=\"Sparks\"/></ItemSettings>";
    }
    void MakeCommon(const std::string& settings) {
        Xml::TiXmlDocument settingsDoc;
        settingsDoc.Parse(settings.c_str());
        common.reset(new ISpyItemCommon(settingsDoc.RootElement(), kLayer));
    }

    // The pictures of the element; "H" names the 20 x 20 picture whose left half is opaque.
    void LoadPictures(const std::string& objects) {
        Xml::TiXmlDocument resourcesDoc;
        resourcesDoc.Parse(R"(<Resources><texture2D id="H" path="half.png"/></Resources>)");
        pictures.reset();
        resourceManager.reset(new ISpyResourceManager(resourcesDoc.RootElement()));
        Xml::TiXmlDocument objectsDoc;
        objectsDoc.Parse(objects.c_str());
        pictures.reset(new ISpyPictures(objectsDoc.RootElement(), resourceManager.get()));
    }

    // One piece "a1e1" of the prefix "p" at (100, 100): its opaque half covers x 90..99, y 90..109.
    static std::string OnePiece(const std::string& extra = "") {
        return R"(<objects artPrefix="p"><picture x="100" y="100" color="#804020" textureId="H" enabled="true" visible="true" objectId="a1e1" )" +
               extra + "/></objects>";
    }

    inline static ItemField* field = nullptr;
    std::unique_ptr<ISpyItemCommon> common;
    std::unique_ptr<ISpyResourceManager> resourceManager;
    std::unique_ptr<ISpyPictures> pictures;
    ISpyEffects effects;
};
