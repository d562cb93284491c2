#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../render/RecordingRender.h"
#include "QueuedAndPlayed.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "core/MessageManager.h"
#include "ControlSamples.h"
#include "sound/SoundSystem.h"
#include "render/RectangleTexture.h"
#include "render/Text.h"
#include "render/TexturedVertex.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"
#include "PictureLookup.h"

namespace window_test {

// Runs the test in its own folder, where the windows find "GameplayConst.xml" by its plain name.
using testing_support::ScopedWorkingDir;

inline std::string GameplayConst(const std::string& common) {
    return "<?xml version=\"1.0\"?>\n<GameplayConst><Common>" + common + "</Common></GameplayConst>";
}

// A text block of a given size, as if formatted from one line.
inline Text SizedText(int width, int height, const std::string& line = "Tip") {
    Text text;
    text.SetText(line, "Tutorial", 1000, 1.0f);
    text.width = width;
    text.height = height;
    return text;
}

// Pictures, texts, sounds, the queue and the render device of one test: the
// pictures by "#id" with their sizes, never uploaded; the texts by id; a
// recording device to read draws back from.

struct WindowFixture : RecordingRender {
    testing_support::TempDir folder;
    std::map<std::string, std::unique_ptr<RectangleTexture>> pictures;
    std::map<std::string, std::string> strings;
    std::map<std::string, Text> texts;
    TextureLookupFunc savedLookup;

    void SetUp() override {
        RecordingRender::SetUp();
        savedLookup = SetTextureLookup(testing_support::LookupIn(pictures));
        SetTextResourceTables(&strings, &texts);
        Core::messageManager.Clear();
        Sound::soundSystem.ClearPlayedSamples();
        KnowControlSamples();
    }
    void TearDown() override {
        SetTextResourceTables(nullptr, nullptr);
        SetTextureLookup(savedLookup);
        Core::messageManager.Clear();
        RecordingRender::TearDown();
    }

    RectangleTexture* AddPicture(const std::string& id, int width, int height, int textureWidth = 0,
                                 int textureHeight = 0) {
        std::unique_ptr<RectangleTexture>& texture = pictures[id];
        texture.reset(new RectangleTexture());
        texture->_imageWidth = width;
        texture->_imageHeight = height;
        texture->_textureWidth = textureWidth ? textureWidth : width;
        texture->_textureHeight = textureHeight ? textureHeight : height;
        return texture.get();
    }

    void WriteConstants(const std::string& common) {
        testing_support::WriteFile(folder / "GameplayConst.xml", GameplayConst(common));
    }

    static std::vector<std::string> Queued() { return testing_support::TakeQueuedMessages(); }
    static int Played(const std::string& sample) { return testing_support::TimesPlayed(sample); }

    // Where a recorded draw's vertex lands on screen (world transform applied).
    static Point Corner(const platform::gpu::RecordedDraw& draw, int vertex) {
        const TexturedVertex v = draw.At<TexturedVertex>(vertex);
        float out[4];
        draw.state.Get(platform::gpu::TransformState::World).Transform(v.x, v.y, v.z, out);
        return Point(static_cast<int>(std::lround(out[0])), static_cast<int>(std::lround(out[1])));
    }
    // The screen rectangle a quad covers (its corners' smallest and largest x and y).
    static Rect Covered(const platform::gpu::RecordedDraw& draw) {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
        for (int i = 0; i < draw.VertexCount(); ++i) {
            Point p = Corner(draw, i);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

}  // namespace window_test
