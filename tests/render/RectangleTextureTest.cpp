#include "render/RectangleTexture.h"

#include <memory>

#include "RecordingRender.h"
#include "core/Xml.h"
#include "render/TexturedVertex.h"

using namespace platform::gpu;

namespace {

class RectangleTextureTest : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        // 100 x 50, opaque green. Alpha: the bottom row is x (0..99), every
        // other row x + 100 (at most 255); written top row first.
        FrameImage image;
        image.width = 100;
        image.height = 50;
        for (int row = 0; row < 50; ++row) {
            const int y = 49 - row;
            for (int x = 0; x < 100; ++x) {
                const int alpha = y == 0 ? x : std::min(255, x + 100);
                image.rgba.insert(image.rgba.end(), {0, 200, 0, static_cast<std::uint8_t>(alpha)});
            }
        }
        path = dir / "picture.png";
        ASSERT_TRUE(WritePng(image, path));
    }

    TiXmlElement Element(std::initializer_list<std::pair<const char*, const char*>> attrs) const {
        TiXmlElement e("texture2D");
        e.SetAttribute("path", path.c_str());
        for (const auto& a : attrs) e.SetAttribute(a.first, a.second);
        return e;
    }

    testing_support::TempDir dir;
    std::string path;
};

}  // namespace

// A texture that goes without being released takes its mask with it (the leak check at exit sees it otherwise).
TEST_F(RectangleTextureTest, TheMaskGoesWithItsTexture) {
    auto texture = std::make_unique<RectangleTexture>(path, true);
    ASSERT_NE(texture->_biteMask, nullptr);
    texture.reset();
}

TEST_F(RectangleTextureTest, LoadPadsToPowersOfTwoAndBuildsTheMask) {
    RectangleTexture t(path, true);
    EXPECT_EQ(t._imageWidth, 100);
    EXPECT_EQ(t._imageHeight, 50);
    EXPECT_EQ(t._textureWidth, 128);
    EXPECT_EQ(t._textureHeight, 64);
    EXPECT_TRUE(t._image.alphaChannel);
    EXPECT_EQ(t._image.textureKind, 1);
    EXPECT_EQ(t._biteMaskStride, 13);
    EXPECT_EQ(t._biteMaskRows, 50);
    ASSERT_NE(t._biteMask, nullptr);
    EXPECT_EQ(t._texture, nullptr);  // not uploaded by the load

    // The default limit 0: alpha 1 and more is solid.
    EXPECT_FALSE(t.HitTest(Point(0, 0)));
    EXPECT_TRUE(t.HitTest(Point(1, 0)));
    EXPECT_TRUE(t.HitTest(Point(0, 1)));
    EXPECT_TRUE(t.HitTest(Point(99, 49)));
    EXPECT_FALSE(t.HitTest(Point(100, 10)));
    EXPECT_FALSE(t.HitTest(Point(-1, 10)));
    EXPECT_FALSE(t.HitTest(Point(10, 50)));

    // The upload is the padded picture: green with its alpha, zero beyond.
    t.Upload();
    ASSERT_NE(t._texture, nullptr);
    EXPECT_EQ(t._texture->Width(), 128);
    EXPECT_EQ(t._texture->Height(), 64);
    platform::gpu::Texture::LockedRect r;
    ASSERT_TRUE(t._texture->Lock(r));
    const auto* texels = static_cast<const std::uint32_t*>(r.bits);
    EXPECT_EQ(texels[0 * 128 + 5], 0x0500C800u);   // bottom row, x 5: alpha 5, green 200
    EXPECT_EQ(texels[10 * 128 + 5], 0x6900C800u);  // alpha 105
    EXPECT_EQ(texels[10 * 128 + 100], 0u);         // padding on the right
    EXPECT_EQ(texels[50 * 128 + 5], 0u);           // padding above
    t._texture->Unlock();
    t.Release();
    t.ReleaseBiteMask();
    EXPECT_EQ(t._biteMask, nullptr);
}

TEST_F(RectangleTextureTest, AlphaLimitDecidesWhatIsSolid) {
    RectangleTexture t;
    t._isBiteMask = true;
    t._alphaLimit = 128;
    ASSERT_TRUE(t.Load(path));
    EXPECT_FALSE(t.HitTest(Point(28, 5)));  // alpha 128
    EXPECT_TRUE(t.HitTest(Point(29, 5)));   // alpha 129
    t.ReleaseBiteMask();
}

TEST_F(RectangleTextureTest, WithoutAMaskHitTestsAreReportedAndFalse) {
    RectangleTexture t(path, false);
    EXPECT_EQ(t._biteMask, nullptr);
    EXPECT_FALSE(t.HitTest(Point(50, 25)));
    EXPECT_TRUE(Reported("_isBiteMask"));
    EXPECT_TRUE(Reported("_biteMask != NULL"));
    ClearLog();
    t.ReleaseBiteMask();  // no mask wanted: nothing to report
    EXPECT_FALSE(Reported("Assertion failed"));
}

TEST_F(RectangleTextureTest, AMissingPictureLeavesNothingPadded) {
    RectangleTexture t(dir / "missing.png", true);
    EXPECT_EQ(t._textureWidth, 0);
    EXPECT_EQ(t._biteMask, nullptr);
    EXPECT_FALSE(t.Load(dir / "missing.png"));
}

TEST_F(RectangleTextureTest, HorizontalPartDrawsTheLeftShareAtFullPaddedHeight) {
    RectangleTexture t(path, false);
    t.DrawHorizontalPart(Point(10, 20), 0.5f);
    ASSERT_EQ(device->Draws().size(), 1u);
    const RecordedDraw& d = device->Draws()[0];
    const TexturedVertex tr = d.At<TexturedVertex>(3);
    EXPECT_FLOAT_EQ(tr.x, 60.0f);
    EXPECT_FLOAT_EQ(tr.y, 84.0f);
    EXPECT_FLOAT_EQ(tr.u, 0.390625f);
    EXPECT_FLOAT_EQ(tr.v, 1.0f);
}

TEST_F(RectangleTextureTest, FromXml) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<const char*, const char*>> attrs;
        bool mask;
        int filter;
        int alphaLimit;
        const char* report;  // null: nothing reported
    };
    const Case cases[] = {
        {"defaults", {}, false, 1, 0, nullptr},
        {"mask", {{"biteMask", "true"}}, true, 1, 0, nullptr},
        {"mask needs exactly true", {{"biteMask", "1"}}, false, 1, 0, nullptr},
        {"nearest", {{"filter", "nearest"}}, false, 0, 0, nullptr},
        {"bilinear", {{"filter", "bilinear"}}, false, 1, 0, nullptr},
        {"capitals", {{"filter", "NEAREST"}}, false, 0, 0, "false"},
        {"limit", {{"biteMask", "true"}, {"alphaLimit", "128"}}, true, 1, 128, nullptr},
        {"limit without mask", {{"alphaLimit", "7"}}, false, 1, 7, "res->_isBiteMask"},
        {"limit out of range", {{"biteMask", "true"}, {"alphaLimit", "300"}}, true, 1, 300,
         "0 <= res->_alphaLimit && res->_alphaLimit <= 254"},
        {"limit not a number", {{"biteMask", "true"}, {"alphaLimit", "x5"}}, true, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        TiXmlElement e = Element(c.attrs);
        std::unique_ptr<RectangleTexture> t(RectangleTexture::CreateFromXml(&e));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->_isBiteMask, c.mask);
        EXPECT_EQ(t->_filter, c.filter);
        EXPECT_EQ(t->_alphaLimit, c.alphaLimit);
        EXPECT_EQ(t->_imageWidth, 100);
        EXPECT_EQ(t->_textureWidth, 128);
        EXPECT_EQ(t->_textureHeight, 64);
        EXPECT_EQ(t->_biteMask, nullptr);  // only the header was read
        if (c.report) EXPECT_TRUE(Reported(std::string("Assertion failed: ") + c.report));
        else EXPECT_FALSE(Reported("Assertion failed"));
    }
    TiXmlElement noPath("texture2D");
    EXPECT_EQ(RectangleTexture::CreateFromXml(&noPath), nullptr);
}

// A picture is known to be opaque once read only when every one of its pixels is: one pixel short of full alpha, a
// picture with transparent parts or one that could not be read is not; reading another picture decides again.
TEST_F(RectangleTextureTest, APictureIsOpaqueOnlyWhenEveryPixelIs) {
    struct Case {
        const char* name;
        int softX, softY;  // the one pixel below full alpha, -1 for none
        std::uint8_t softAlpha;
        bool opaque;
    } cases[] = {{"all opaque", -1, -1, 255, true},
                 {"one pixel at 254", 99, 49, 254, false},
                 {"one clear pixel in the middle", 40, 20, 0, false},
                 {"first pixel clear", 0, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameImage image;
        image.width = 100;
        image.height = 50;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) {
                const std::uint8_t alpha = x == c.softX && y == c.softY ? c.softAlpha : 255;
                image.rgba.insert(image.rgba.end(), {10, 20, 30, alpha});
            }
        const std::string file = dir / (std::string("opaque") + std::to_string(&c - cases) + ".png");
        ASSERT_TRUE(WritePng(image, file));
        RectangleTexture t(file, false);
        EXPECT_EQ(t._opaque, c.opaque);
        // The picture of the fixture, with its soft row, read into the same texture.
        ASSERT_TRUE(t.Load(path));
        EXPECT_FALSE(t._opaque);
        ASSERT_TRUE(t.Load(file));
        EXPECT_EQ(t._opaque, c.opaque);
        EXPECT_FALSE(t.Load(dir / "missing.png"));
        EXPECT_FALSE(t._opaque);
    }
}
