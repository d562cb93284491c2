#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PictureFiles.h"
#include "QueuedAndPlayed.h"
#include "RecordingRender.h"
#include "TestFonts.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "sound/SoundSystem.h"
#include "state/ISpyConstants.h"
#include "render/RectangleTexture.h"
#include "render/Text.h"
#include "render/TexturedVertex.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"
#include "PictureLookup.h"

// A game folder of the test's own, the working folder while the test runs.
class LevelFolder : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        ::mkdir((game / "ISpy").c_str(), 0700);
        // The shared constants are read from this test's folder.
        testing_support::CopyFixture("GameplayConst.xml", game.Path());
        // Constants kept from an earlier test would hide this folder's copy, so they are dropped
        // before anything reads them, and again in TearDown for the next test.
        ISpyConstants::ReleaseCommon();
        cwd.reset(new test_fonts::ScopedWorkingDir(game.Path()));
    }
    void TearDown() override {
        // The working directory is left first, while the folder still exists.
        cwd.reset();
        ISpyConstants::ReleaseCommon();
        // The tables belong to the derived fixture and die with it, so the global pointers to them
        // are cleared.
        SetTextResourceTables(nullptr, nullptr);
        RecordingRender::TearDown();
    }

    // A picture whose left half is solid and right half clear.
    void WritePicture(const std::string& name, int w, int h) {
        picture_files::Rgba picture{w, h, std::vector<std::uint8_t>(size_t(w) * h * 4, 0)};
        for (int y = 0; y < h; ++y) {
            // Integer halving leaves the middle column of an odd width clear: w = 9 makes columns
            // 0 to 3 solid.
            for (int x = 0; x < w / 2; ++x) {
                std::uint8_t* p = picture.At(x, y);
                p[0] = p[1] = p[2] = 200;
                p[3] = 255;
            }
        }
        picture_files::WritePng(game / name, picture, picture_files::PngKind::Rgba);
    }

    // The element points into doc, so it is valid only until the next Parse, and it is null when
    // the text holds no element.
    const Xml::TiXmlElement* Parse(const std::string& text) {
        doc.Clear();
        doc.Parse(text.c_str());
        return doc.RootElement();
    }

    static ISpyConstants Constants(const std::string& children) {
        Xml::TiXmlDocument doc;
        doc.Parse(("<Constants>" + children + "</Constants>").c_str());
        return ISpyConstants(doc.RootElement());
    }

    testing_support::TempDir game;
    std::unique_ptr<test_fonts::ScopedWorkingDir> cwd;
    Xml::TiXmlDocument doc;
};

// The pictures and strings the pieces look up, by "#id", never uploaded.
class LevelFixture : public LevelFolder {
protected:
    void SetUp() override {
        LevelFolder::SetUp();
        saved = SetTextureLookup(testing_support::LookupIn(pictures));
        strings["Round"] = "Round";
        SetTextResourceTables(&strings, &texts);
        Core::messageManager.Clear();
        Sound::soundSystem.ClearPlayedSamples();
    }
    void TearDown() override {
        SetTextureLookup(saved);
        Core::messageManager.Clear();
        LevelFolder::TearDown();
    }
    // The map owns the texture. Adding the same id again deletes the earlier one, so a pointer
    // kept from it no longer holds.
    RectangleTexture* AddPicture(const std::string& id, int w, int h) {
        std::unique_ptr<RectangleTexture>& texture = pictures[id];
        texture.reset(new RectangleTexture());
        texture->_imageWidth = texture->_textureWidth = w;
        texture->_imageHeight = texture->_textureHeight = h;
        return texture.get();
    }
    // The screen rectangles of the quads drawn since the record was cleared.
    std::vector<Rect> Quads() {
        std::vector<Rect> quads;
        for (const platform::gpu::RecordedDraw& draw : device->Draws()) {
            // The bounds start inside out so that the first vertex sets all four. A draw with no
            // vertices would leave them so and give a width of -2^31.
            int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
            for (int i = 0; i < draw.VertexCount(); ++i) {
                const TexturedVertex v = draw.At<TexturedVertex>(i);
                float out[4];
                draw.state.Get(platform::gpu::TransformState::World).Transform(v.x, v.y, v.z, out);
                // Rounding, not truncation, keeps a corner at 39.9999 on 40.
                x0 = std::min(x0, int(std::lround(out[0])));
                y0 = std::min(y0, int(std::lround(out[1])));
                x1 = std::max(x1, int(std::lround(out[0])));
                y1 = std::max(y1, int(std::lround(out[1])));
            }
            quads.push_back(Rect(x0, y0, x1 - x0, y1 - y0));
        }
        return quads;
    }

    static std::vector<std::string> Queued() { return testing_support::TakeQueuedMessages(); }
    static int Played(const std::string& sample) { return testing_support::TimesPlayed(sample); }

    std::map<std::string, std::unique_ptr<RectangleTexture>> pictures;
    std::map<std::string, std::string> strings;
    std::map<std::string, Text> texts;
    TextureLookupFunc saved;
};
