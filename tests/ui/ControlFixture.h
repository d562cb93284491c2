#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "core/CursorSet.h"
#include "ui/Factories.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "render/ImageLoader.h"
#include "render/RectangleTexture.h"
#include "ui/ControllerManager.h"
#include "ui/TextList.h"
#include "ui/TextureLookup.h"
#include "app/Registration.h"
#include "PictureLookup.h"

namespace ui_test {

// The game's own widget and controller types, registered once per test program.
inline void RegisterGameTypesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterFactoryTypes();
}

// Controls built from a line of layer XML, with pictures of given sizes that
// never reach a device, a cursor set of their own and the message queue
// read back after each action.
struct ControlFixture : UiFixture {
    Core::CursorSet cursors;
    Core::CursorSet* savedCursors = nullptr;
    std::map<std::string, std::unique_ptr<RectangleTexture>> textures;
    TextureLookupFunc savedLookup;
    std::vector<std::unique_ptr<TiXmlDocument>> documents;

    void SetUp() override {
        UiFixture::SetUp();
        savedCursors = Core::cursorSet;
        Core::cursorSet = &cursors;
        savedLookup = SetTextureLookup(testing_support::LookupIn(textures));
    }
    void TearDown() override {
        // A list made by the test leaves its shared controller with the game's manager.
        GUI::TextList::ReleaseHintController();
        Core::controllerManager.FlushPending();
        Core::controllerManager.Update(0.0f);
        SetTextureLookup(savedLookup);
        Core::cursorSet = savedCursors;
        UiFixture::TearDown();
    }

    // A picture of width x height in a texture of the next powers of two.
    RectangleTexture* AddTexture(const std::string& id, int width, int height) {
        auto texture = std::make_unique<RectangleTexture>();
        texture->_imageWidth = width;
        texture->_imageHeight = height;
        texture->_textureWidth = PowerOfTwoTextureSize(width);
        texture->_textureHeight = PowerOfTwoTextureSize(height);
        RectangleTexture* raw = texture.get();
        textures[id] = std::move(texture);
        return raw;
    }

    // The element of one control; it lives as long as the test.
    const TiXmlElement* Element(const std::string& xml) {
        documents.push_back(std::make_unique<TiXmlDocument>());
        documents.back()->Parse(xml.c_str());
        EXPECT_FALSE(documents.back()->Error()) << xml;
        return documents.back()->RootElement();
    }

    // Everything queued since the last call, as "publisher/data/integer".
    static std::vector<std::string> Queued() {
        std::vector<std::string> out;
        while (!Core::messageManager.IsEmpty()) {
            Message m = Core::messageManager.PopMessage();
            out.push_back(m.publisher + "/" + m.data + "/" + std::to_string(m.integerParam));
        }
        return out;
    }
};

}  // namespace ui_test
