/*
 * Checks the path of a texture from pixels to drawing: Upload copies the shared pixel buffer into
 * a device texture, Bind and BindAlpha put it on stage zero with the states its settings ask for,
 * and Release gives it back. The pixel buffer must be filled before Upload, and a texture must be
 * uploaded before it is bound, or the bind logs an error and draws without one. The tests read the
 * results from the recording device's stage states, counters and log.
 */
#include "render/Texture.h"

#include <cstring>

#include "RecordingRender.h"
#include "core/Xml.h"
#include "render/PixelBuffers.h"
#include "render/RectangleTexture.h"

using namespace platform::gpu;

namespace {

class TextureTest : public RecordingRender {
protected:
    std::uint32_t Stage(TextureStageState s) const { return device->GetTextureStageState(0, s); }

    // A device texture that is not null, for binds that must not log.
    ::Texture Uploaded(int addressMode, int filter, int colorMode) {
        ::Texture t;
        t._addressMode = addressMode;
        t._filter = filter;
        t._colorMode = colorMode;
        // One texel of four components is enough, because the tests that use this helper look at
        // states and pointers and not at the uploaded picture.
        t._image.width = t._image.height = 1;
        t._image.components = 4;
        // The returned object carries the device texture made here, so the caller has to release
        // it.
        t.Upload();
        return t;
    }

    static TiXmlElement Element(const char* name, std::initializer_list<std::pair<const char*, const char*>> attrs) {
        TiXmlElement e(name);
        for (const auto& a : attrs) e.SetAttribute(a.first, a.second);
        return e;
    }
};

}  // namespace

TEST_F(TextureTest, BindSetsStageZeroFromTheTextureSettings) {
    struct Case {
        int address, filter, colorMode;
        std::uint32_t wantAddress, wantFilter, wantOp;
    };
    // Address 0 wraps and 1 clamps, filter 0 is point and 1 linear, colour mode 1 modulates and 0
    // adds. The third row joins clamp with point, so the address mode and the filter can't be read
    // from the same setting unnoticed.
    const Case cases[] = {
        {0, 0, 1, AddressWrap, FilterPoint, OpModulate},
        {1, 1, 0, AddressClamp, FilterLinear, OpAdd},
        {1, 0, 1, AddressClamp, FilterPoint, OpModulate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.address) + std::to_string(c.filter) + std::to_string(c.colorMode));
        ::Texture t = Uploaded(c.address, c.filter, c.colorMode);
        ::Texture::Bind(&t);
        // The renderer's own record and the device must name the same texture.
        EXPECT_EQ(render->GetCurrentTexture(), t._texture);
        EXPECT_EQ(device->GetTexture(0), t._texture);
        EXPECT_EQ(Stage(TextureStageState::AddressU), c.wantAddress);
        EXPECT_EQ(Stage(TextureStageState::AddressV), c.wantAddress);
        EXPECT_EQ(Stage(TextureStageState::MagFilter), c.wantFilter);
        EXPECT_EQ(Stage(TextureStageState::MinFilter), c.wantFilter);
        EXPECT_EQ(Stage(TextureStageState::ColorOp), c.wantOp);
        // From here on the states are the same for every case, whatever the texture's settings.
        EXPECT_EQ(Stage(TextureStageState::ColorArg1), ArgTexture);
        EXPECT_EQ(Stage(TextureStageState::AlphaOp), OpModulate);
        EXPECT_EQ(Stage(TextureStageState::MipFilter), FilterNone);
        EXPECT_EQ(Stage(TextureStageState::TextureTransformFlags), TransformCount2);
        t.Release();
    }
    EXPECT_FALSE(Reported("Assertion failed"));
    EXPECT_EQ(device->LiveTextures(), 0);
}

TEST_F(TextureTest, UnknownSettingsAreReportedAndLeaveTheirStates) {
    ::Texture t = Uploaded(1, 1, 0);
    ::Texture::Bind(&t);
    // None of these values has a state of its own. The bind before set clamp, linear and add, and
    // those must still be there afterwards.
    t._addressMode = 5;
    t._filter = 9;
    t._colorMode = 3;
    ::Texture::Bind(&t);
    EXPECT_TRUE(Reported("Assertion failed: false"));
    EXPECT_EQ(Stage(TextureStageState::AddressU), AddressClamp);
    EXPECT_EQ(Stage(TextureStageState::MagFilter), FilterLinear);
    EXPECT_EQ(Stage(TextureStageState::ColorOp), OpAdd);
    t.Release();
}

TEST_F(TextureTest, BindingATextureNeverUploadedIsLoggedAndDrawsUntextured) {
    ::Texture first = Uploaded(0, 0, 1);
    ::Texture::Bind(&first);
    ::Texture t;
    // The name goes into the log after a '#', which is how the report tells which texture was not
    // uploaded.
    t.name = "Sky";
    ::Texture::Bind(&t);
    EXPECT_TRUE(Reported("Ошибка Bind"));
    EXPECT_TRUE(Reported("Не вызван Upload текстуры #Sky"));
    // The first texture was bound before, so null here shows that the failed bind cleared it and
    // did not leave the old picture in place.
    EXPECT_EQ(render->GetCurrentTexture(), nullptr);
    EXPECT_EQ(device->GetTexture(0), nullptr);
    ClearLog();
    ::Texture::BindAlpha(&t);
    EXPECT_TRUE(Reported("Ошибка BindAlpha"));
    // Drawn frame after frame, the missing picture is told once, not in every frame.
    ClearLog();
    ::Texture::Bind(&t);
    ::Texture::BindAlpha(&t);
    EXPECT_FALSE(Reported("Не вызван Upload текстуры #Sky"));
    // The silence is only in the log; the bind still takes the texture off.
    EXPECT_EQ(render->GetCurrentTexture(), nullptr);
    first.Release();
}

TEST_F(TextureTest, BindAlphaTakesOnlyAlphaFromTheTexture) {
    ::Texture clamp = Uploaded(1, 0, 0);
    ::Texture::Bind(&clamp);
    ::Texture t = Uploaded(0, 5, 1);
    ::Texture::BindAlpha(&t);
    EXPECT_EQ(render->GetCurrentTexture(), t._texture);
    // The second texture asks for wrap (0), so clamp shows that BindAlpha does not touch the
    // address mode.
    EXPECT_EQ(Stage(TextureStageState::AddressU), AddressClamp);  // the last bind's stays
    // Filter 5 counts as linear here without an assertion, whereas Bind reports an unknown filter
    // and leaves the state. The bind before had set point, so this value comes from BindAlpha.
    EXPECT_EQ(Stage(TextureStageState::MagFilter), FilterLinear);
    // Selecting the first argument, the diffuse colour, keeps the texture's colour out of the
    // result, while its alpha is still multiplied in.
    EXPECT_EQ(Stage(TextureStageState::ColorArg1), ArgDiffuse);
    EXPECT_EQ(Stage(TextureStageState::ColorOp), OpSelectArg1);
    EXPECT_EQ(Stage(TextureStageState::AlphaOp), OpModulate);
    EXPECT_FALSE(Reported("Assertion failed"));
    t._filter = 0;
    ::Texture::BindAlpha(&t);
    EXPECT_EQ(Stage(TextureStageState::MinFilter), FilterPoint);
    t.Release();
    clamp.Release();
}

TEST_F(TextureTest, UploadCopiesThePixelBufferInTheRightFormat) {
    // Upload takes its pixels from this shared buffer: 2 * 2 texels of 4 bytes make 16.
    PixelBuffers::ReservePixels(16);
    const std::uint8_t bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::memcpy(PixelBuffers::Pixels(), bytes, 16);
    ::Texture t;
    t._image.width = 2;
    t._image.height = 2;
    t._image.components = 4;
    t._image.alphaChannel = true;
    t.Upload();
    ASSERT_NE(t._texture, nullptr);
    EXPECT_EQ(t._texture->Format(), Format::A8R8G8B8);
    EXPECT_EQ(t._texture->Width(), 2);
    platform::gpu::Texture::LockedRect r;
    ASSERT_TRUE(t._texture->Lock(r));
    // Comparing both rows as one block expects the second row to follow the first without padding,
    // 8 bytes on.
    EXPECT_EQ(std::memcmp(r.bits, bytes, 16), 0);
    t._texture->Unlock();
    // Uploading again replaces the device texture; releasing twice is harmless.
    t._image.alphaChannel = false;
    t.Upload();
    // The alpha flag alone changed, and it picks the format: with it A8R8G8B8, without it
    // X8R8G8B8.
    EXPECT_EQ(t._texture->Format(), Format::X8R8G8B8);
    EXPECT_EQ(device->LiveTextures(), 1);
    t.Release();
    t.Release();
    EXPECT_EQ(t._texture, nullptr);
    EXPECT_EQ(device->LiveTextures(), 0);
}

TEST_F(TextureTest, CopiesShareTheDeviceTextureButNotThePixels) {
    ::Texture t = Uploaded(1, 1, 0);
    t.name = "copy me";
    // Four bytes are the whole picture, since Uploaded made it 1 by 1 with four components.
    t._image.pixels = new std::uint8_t[4]{9, 8, 7, 6};
    ::Texture copy(t);
    EXPECT_EQ(copy._texture, t._texture);
    EXPECT_EQ(copy.name, "copy me");
    EXPECT_EQ(copy._addressMode, 1);
    ASSERT_NE(copy._image.pixels, nullptr);
    EXPECT_NE(copy._image.pixels, t._image.pixels);
    EXPECT_EQ(copy._image.pixels[2], 7);
    ::Texture assigned;
    assigned = t;
    EXPECT_NE(assigned._image.pixels, t._image.pixels);
    // One release serves all three objects, because they name the same device texture.
    t.Release();
}

TEST_F(TextureTest, TextureFromXml) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> attrs;
        bool made;
        int filter;
    };
    // An id without a path makes no texture. The filter's spelling is case sensitive: "NEAREST" or
    // no filter gives 0, while "nearest" falls to 1 just as "LINEAR" does.
    const Case cases[] = {
        {{{"id", "a"}}, false, 0},
        {{{"path", "a.png"}}, true, 0},
        {{{"path", "a.png"}, {"filter", "NEAREST"}}, true, 0},
        {{{"path", "a.png"}, {"filter", "nearest"}}, true, 1},
        {{{"path", "a.png"}, {"filter", "LINEAR"}}, true, 1},
    };
    for (const Case& c : cases) {
        TiXmlElement e = Element("texture", c.attrs);
        std::unique_ptr<::Texture> t(::Texture::CreateFromXml(&e));
        ASSERT_EQ(t != nullptr, c.made);
        if (t) {
            EXPECT_EQ(t->_filter, c.filter);
            EXPECT_EQ(t->_colorMode, 1);
            // Reading the XML uploads nothing; that stays a separate step.
            EXPECT_EQ(t->_texture, nullptr);
        }
    }
}

TEST_F(TextureTest, UploadSendsThePictureInOneWriteWithoutReadingItBack) {
    // The alpha values differ and one is zero, so a lost or forced alpha byte would show in the
    // comparison.
    const std::uint32_t texels[4] = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0};
    ASSERT_TRUE(PixelBuffers::ReservePixels(sizeof texels));
    std::memcpy(PixelBuffers::Pixels(), texels, sizeof texels);
    ::Texture t;
    t._image.width = t._image.height = 2;
    t._image.components = 4;
    t._image.alphaChannel = true;
    t.Upload();
    ASSERT_NE(t._texture, nullptr);
    // Both counters are read before the test takes its own lock below, so they tell of Upload's
    // work alone.
    EXPECT_EQ(device->TextureWrites(), 1);
    EXPECT_EQ(device->TextureLocks(), 0) << "nothing read back or copied through a lock";
    platform::gpu::Texture::LockedRect r;
    ASSERT_TRUE(t._texture->Lock(r));
    EXPECT_EQ(std::memcmp(r.bits, texels, sizeof texels), 0);
    t._texture->Unlock();
    t.Release();
}
