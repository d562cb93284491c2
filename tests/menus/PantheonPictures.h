#pragma once

// Pictures for the Pantheon scene's tests: written once into a folder that lives as long as the test program,
// listed in the resource manager under the group "PantheonTests" and read for each test from that folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingRenderDevice.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "core/Xml.h"
#include "platform/image/PictureWriter.h"
#include "render/ResourceManager.h"

namespace pantheon_test {

// A 64 x 32 stone, solid on its left half and clear on its right half; the same picture without a hit
// mask; a 32 x 32 hot-spot mask solid in its lower half; a 16 x 64 ray.
constexpr int kStoneWidth = 64;
constexpr int kStoneHeight = 32;

inline const testing_support::TempDir& SharedFolder() {
    static testing_support::TempDir shared;
    return shared;
}

// rows top first; solid(x, yUp) with y counted from the bottom as the game does.
template <class Solid>
inline void WritePicture(const std::string& path, int width, int height, Solid solid) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
            p[0] = 200, p[1] = 180, p[2] = 150;
            p[3] = solid(x, height - 1 - row) ? 255 : 0;
        }
    ASSERT_TRUE(platform::image::WriteRgbaPng(path, width, height, rgba));
}

inline void PrepareSharedPictures() {
    static bool done = false;
    if (done) return;
    done = true;
    const testing_support::TempDir& shared = SharedFolder();
    WritePicture(shared / "stone.png", kStoneWidth, kStoneHeight, [](int x, int) { return x < kStoneWidth / 2; });
    WritePicture(shared / "spot.png", 32, 32, [](int, int y) { return y < 16; });
    WritePicture(shared / "ray.png", 16, 64, [](int, int) { return true; });
    testing_support::WriteFile(
        shared / "Resources.xml",
        "<Resources><Textures2D>"
        "<texture2D id=\"PhanteonStoneZeus\" path=\"stone.png\" group=\"PantheonTests\" biteMask=\"true\"/>"
        "<texture2D id=\"PhanteonStoneHera\" path=\"stone.png\" group=\"PantheonTests\" biteMask=\"true\"/>"
        "<texture2D id=\"PhanteonStonePlain\" path=\"stone.png\" group=\"PantheonTests\"/>"
        "<texture2D id=\"PantheonSpot\" path=\"spot.png\" group=\"PantheonTests\" biteMask=\"true\"/>"
        "<texture2D id=\"PantheonRay\" path=\"ray.png\" group=\"PantheonTests\"/>"
        "</Textures2D></Resources>");
    testing_support::ScopedWorkingDir cwd(shared.Path());
    Core::resourceManager.LoadResourceFile("Resources.xml");
}

inline Xml::TiXmlElement ParseElement(const std::string& text) {
    Xml::TiXmlDocument doc;
    doc.Parse(text.c_str());
    EXPECT_NE(doc.RootElement(), nullptr) << text;
    return doc.RootElement() ? *doc.RootElement() : Xml::TiXmlElement("");
}

// A recording device, a fresh log and the pictures read from the shared folder.
class PantheonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareSharedPictures();
        _cwd = std::make_unique<testing_support::ScopedWorkingDir>(SharedFolder().Path());
        Core::resourceManager.UploadGroup("PantheonTests");
    }
    void TearDown() override {
        Core::resourceManager.ReleaseGroup("PantheonTests");
        _cwd.reset();
    }

    testing_support::RecordingRenderDevice device;
    testing_support::ReportLog log;

private:
    std::unique_ptr<testing_support::ScopedWorkingDir> _cwd;
};

}  // namespace pantheon_test
