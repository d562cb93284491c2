/*
 * Checks how a run of numbered picture files becomes a run of textures. Make turns an attribute
 * string into a sequence; that settles the frame count and file names but reads no picture. Load
 * then brings the files onto the device, and Release drops the frames until the next Load. The
 * tests write their own files under the working directory and use the device's live texture count
 * to see what was loaded or let go.
 */
#include "render/TextureSequence.h"

#include <sys/stat.h>

#include "AnimationFixture.h"
#include "PictureFiles.h"
#include "render/RectangleTexture.h"

using namespace picture_files;

namespace {

class TextureSequenceTest : public AnimationFixture {
protected:
    // Gives null when the attributes are refused, so callers assert on the result before using it.
    std::unique_ptr<TextureSequence> Make(const std::string& attributes) {
        return TextureSequence::CreateFromXml(Element("<seq id='s' " + attributes + "/>"));
    }
};

}  // namespace

TEST_F(TextureSequenceTest, FileNamesTakeTwoDigitsBelowTen) {
    // The run crosses from one digit to two: 8 and 9 are padded to 08 and 09, while 10 stands as
    // it is.
    auto seq = Make("path='anim/' prefix='fire' format='png' keys='3' start='8'");
    ASSERT_TRUE(seq);
    EXPECT_EQ(seq->Count(), 3);
    EXPECT_EQ(seq->FileName(0), "anim/fire08.png");
    EXPECT_EQ(seq->FileName(1), "anim/fire09.png");
    EXPECT_EQ(seq->FileName(2), "anim/fire10.png");

    // With no start the numbers begin at 0 and grow by the step, so index 3 gives 0 + 3 * 5 = 15.
    auto stepped = Make("path='' prefix='f' format='jpg' keys='4' step='5'");
    ASSERT_TRUE(stepped);
    EXPECT_EQ(stepped->FileName(0), "f00.jpg");
    EXPECT_EQ(stepped->FileName(1), "f05.jpg");
    EXPECT_EQ(stepped->FileName(3), "f15.jpg");
}

TEST_F(TextureSequenceTest, FramesAreMadeEmptyAndLoadedOnUpload) {
    ::mkdir("anim", 0700);
    WritePng("anim/fire08.png", Pattern(20, 10), PngKind::Rgba);
    WritePng("anim/fire09.png", Pattern(30, 40), PngKind::Rgba);
    WritePng("anim/fire10.png", Pattern(5, 5), PngKind::Rgba);
    // The path ends in a backslash here, though the files were written with a forward slash; Load
    // must still find them.
    auto seq = Make("path='anim\\' prefix='fire' format='png' keys='3' start='8'");
    ASSERT_TRUE(seq);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(seq->Frame(i), nullptr);
        EXPECT_EQ(seq->Frame(i)->_texture, nullptr) << "nothing loaded yet";
    }
    // An index just past either end gives null.
    EXPECT_EQ(seq->Frame(3), nullptr);
    EXPECT_EQ(seq->Frame(-1), nullptr);

    // Picture width and height, then texture width and height. Each texture side is the next power
    // of two that holds the picture: 20 by 10 needs 32 by 16.
    const int sizes[3][4] = {{20, 10, 32, 16}, {30, 40, 32, 64}, {5, 5, 8, 8}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        seq->Load();
        EXPECT_EQ(device->LiveTextures(), 3);
        for (int i = 0; i < 3; ++i) {
            RectangleTexture* frame = seq->Frame(i);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->_imageWidth, sizes[i][0]);
            EXPECT_EQ(frame->_imageHeight, sizes[i][1]);
            EXPECT_EQ(frame->_textureWidth, sizes[i][2]);
            EXPECT_EQ(frame->_textureHeight, sizes[i][3]);
            EXPECT_TRUE(frame->_image.alphaChannel);
            EXPECT_EQ(frame->_filter, 1);
            EXPECT_NE(frame->_texture, nullptr);
            // The decoded pixels are not kept once the device has its copy.
            EXPECT_EQ(frame->_image.pixels, nullptr);
        }
        // A released sequence loads again on its next upload.
        seq->Release();
        EXPECT_EQ(seq->Frame(0), nullptr);
        EXPECT_EQ(device->LiveTextures(), 0);
    }
}

TEST_F(TextureSequenceTest, MissingFrameIsSkippedTheOthersLoad) {
    WritePng("s00.png", Pattern(8, 8), PngKind::Rgba);
    // Two kinds of failure: s01.png exists but is no picture, and s02.png is never written.
    WriteBytes("s01.png", {'x'});
    WritePng("s03.png", Pattern(8, 8), PngKind::Rgba);
    auto seq = Make("path='' prefix='s' format='png' keys='4'");
    ASSERT_TRUE(seq);
    seq->Load();
    EXPECT_NE(seq->Frame(0)->_texture, nullptr);
    // A frame that failed keeps its object and its index, just without a device texture.
    EXPECT_EQ(seq->Frame(1)->_texture, nullptr);
    EXPECT_EQ(seq->Frame(2)->_texture, nullptr);
    EXPECT_NE(seq->Frame(3)->_texture, nullptr);
    EXPECT_EQ(device->LiveTextures(), 2);
    EXPECT_TRUE(Reported("Can't load texture s01.png")) << reports->Text();
}

TEST_F(TextureSequenceTest, RequiredAttributesAndCountBounds) {
    // The first four each leave out one required attribute; the last two have a count below and
    // far above the range.
    const char* refused[] = {
        "prefix='s' format='png' keys='2'",
        "path='' format='png' keys='2'",
        "path='' prefix='s' keys='2'",
        "path='' prefix='s' format='png'",
        "path='' prefix='s' format='png' keys='-1'",
        "path='' prefix='s' format='png' keys='2000000000'",
    };
    for (const char* attributes : refused) EXPECT_FALSE(Make(attributes)) << attributes;
    EXPECT_TRUE(Reported("frames is out of range"));
    // Zero is the lowest count accepted, and loading such a sequence does nothing.
    auto empty = Make("path='' prefix='s' format='png' keys='0'");
    ASSERT_TRUE(empty);
    empty->Load();
    EXPECT_EQ(device->LiveTextures(), 0);
}
