/*
 * Cuts pictures into equal chunks and checks their pixels, their textures on the device and their
 * place when drawn. Each test writes a PNG into the fixture's temporary folder and builds a
 * BigTexture from an XML element that names it. A chunk has two lives: loading fills its pixels in
 * memory, while Upload makes the device texture and Release frees that texture alone. The
 * recording device shows the second half by counting live textures and keeping the draws. Rows
 * count from the bottom, in the chunks as in their offsets.
 */
#include "render/BigTexture.h"

#include <cstring>

#include "AnimationFixture.h"
#include "PictureFiles.h"
#include "platform/gpu/Device.h"
#include "render/Texture.h"
#include "render/TexturedVertex.h"

using namespace picture_files;

namespace {

class BigTextureTest : public AnimationFixture {
protected:
    // The bytes of picture pixel (x, y from the bottom) as the loader leaves them.
    static std::vector<uint8_t> PicturePixel(const Rgba& p, int x, int yFromBottom) {
        // Rgba keeps its top row first, so the row is turned over: in a picture 300 high, row 0
        // from the bottom is stored row 299.
        const uint8_t* px = p.At(x, p.height - 1 - yFromBottom);
        // Red and blue change places, as the loaded pixels are in blue, green, red, alpha order.
        return {px[2], px[1], px[0], px[3]};
    }
    // Reads the pixels in memory, not the device texture. Rows follow each other without padding
    // at four bytes a pixel. Neither the pointer nor the range is checked, so pixels must be set
    // and x and y must lie inside the chunk.
    static std::vector<uint8_t> ChunkPixel(const BigTexture::Chunk& chunk, int x, int y) {
        const ImageInfo& info = chunk.texture->_image;
        const uint8_t* px = info.pixels + (size_t(y) * info.width + x) * 4;
        return {px[0], px[1], px[2], px[3]};
    }
};

}  // namespace

TEST_F(BigTextureTest, PictureIsCutIntoChunksFromTheBottomLeft) {
    // With the default chunk of 256 by 256, a width of 600 needs 3 columns and a height of 300
    // needs 2 rows.
    Rgba p = Pattern(600, 300);
    WritePng("big.png", p, PngKind::Rgba);
    auto big = BigTexture::CreateFromXml(Element("<big id='b' path='big.png'/>"));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->ChunkWidth(), 256);
    EXPECT_EQ(big->ChunkHeight(), 256);
    EXPECT_EQ(big->Columns(), 3);
    EXPECT_EQ(big->Rows(), 2);
    ASSERT_EQ(big->Chunks().size(), 6u);
    // Chunks run left to right, the bottom row first, so the index is row * 3 + column: chunk 4 is
    // row 1, column 1, at (256, 256).
    const int offsets[6][2] = {{0, 0}, {256, 0}, {512, 0}, {0, 256}, {256, 256}, {512, 256}};
    for (int i = 0; i < 6; ++i) {
        const BigTexture::Chunk& chunk = big->Chunks()[i];
        EXPECT_EQ(chunk.x, offsets[i][0]) << i;
        EXPECT_EQ(chunk.y, offsets[i][1]) << i;
        // Chunks at the right and top edges keep the full size too, though the picture does not
        // fill them.
        EXPECT_EQ(chunk.texture->_image.width, 256);
        EXPECT_EQ(chunk.texture->_image.height, 256);
        EXPECT_EQ(chunk.texture->_image.components, 4);
        EXPECT_TRUE(chunk.texture->_image.alphaChannel);
        ASSERT_NE(chunk.texture->_image.pixels, nullptr);
    }
    const BigTexture::Chunk& first = big->Chunks()[0];
    EXPECT_EQ(ChunkPixel(first, 0, 0), PicturePixel(p, 0, 0));
    EXPECT_EQ(ChunkPixel(first, 255, 255), PicturePixel(p, 255, 255));
    const BigTexture::Chunk& middle = big->Chunks()[4];
    // Chunk 4 starts at (256, 256), so its pixel (10, 43) is picture pixel (266, 299), in the
    // topmost row.
    EXPECT_EQ(ChunkPixel(middle, 10, 43), PicturePixel(p, 266, 299));

    // top right: the picture ends 88 pixels in and 44 rows up; the rest is zero
    const BigTexture::Chunk& topRight = big->Chunks()[5];
    EXPECT_EQ(ChunkPixel(topRight, 0, 0), PicturePixel(p, 512, 256));
    EXPECT_EQ(ChunkPixel(topRight, 87, 43), PicturePixel(p, 599, 299));
    const std::vector<uint8_t> zero(4, 0);
    EXPECT_EQ(ChunkPixel(topRight, 88, 0), zero);
    EXPECT_EQ(ChunkPixel(topRight, 0, 44), zero);
    EXPECT_EQ(ChunkPixel(topRight, 255, 255), zero);
    // The bottom right chunk is full in height but has just 600 - 512 = 88 columns of picture, so
    // column 88 is zero even in its top row.
    EXPECT_EQ(ChunkPixel(big->Chunks()[2], 88, 255), zero);
}

TEST_F(BigTextureTest, ChunkSizesAreRoundedUpToPowersOfTwo) {
    WritePng("pic.png", Pattern(40, 30), PngKind::Rgba);
    struct Case {
        const char* attributes;
        int width, height;
    } cases[] = {
        {"chunkWidth='100' chunkHeight='300'", 128, 512},
        {"chunkWidth='64'", 64, 256},
        {"chunkWidth='0' chunkHeight='-8'", 256, 256},
        {"chunkWidth='1' chunkHeight='3'", 1, 4},
        {"chunkWidth='100000'", 4096, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto big = BigTexture::CreateFromXml(Element(std::string("<big path='pic.png' ") + c.attributes + "/>"));
        ASSERT_TRUE(big);
        EXPECT_EQ(big->ChunkWidth(), c.width);
        EXPECT_EQ(big->ChunkHeight(), c.height);
        // Division rounded up: a width of 1 gives 40 columns, and a height of 4 gives (30 + 3) / 4
        // = 8 rows.
        EXPECT_EQ(big->Columns(), (40 + c.width - 1) / c.width);
        EXPECT_EQ(big->Rows(), (30 + c.height - 1) / c.height);
        EXPECT_EQ(int(big->Chunks().size()), big->Columns() * big->Rows());
    }
}

TEST_F(BigTextureTest, UploadReleaseAndUploadAgain) {
    Rgba p = Pattern(300, 20);
    WritePng("wide.png", p, PngKind::Rgba);
    auto big = BigTexture::CreateFromXml(Element("<big path='wide.png' chunkWidth='128' chunkHeight='32'/>"));
    ASSERT_TRUE(big);
    ASSERT_EQ(big->Chunks().size(), 3u);
    // The second round shows that Release leaves the pixels in memory, since Upload has to build
    // the same textures from them again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        big->Upload();
        EXPECT_EQ(device->LiveTextures(), 3);
        for (const BigTexture::Chunk& chunk : big->Chunks()) {
            platform::gpu::Texture* uploaded = chunk.texture->_texture;
            ASSERT_NE(uploaded, nullptr);
            EXPECT_EQ(uploaded->Width(), 128);
            EXPECT_EQ(uploaded->Height(), 32);
            platform::gpu::Texture::LockedRect locked;
            ASSERT_TRUE(uploaded->Lock(locked));
            // Compares all 16384 bytes in one run, which relies on locked rows of exactly 128 * 4
            // bytes.
            EXPECT_EQ(0, std::memcmp(locked.bits, chunk.texture->_image.pixels, 128 * 32 * 4))
                << "chunk at " << chunk.x;
            uploaded->Unlock();
        }
        big->Release();
        EXPECT_EQ(device->LiveTextures(), 0);
        EXPECT_EQ(big->Chunks().size(), 3u) << "a release keeps the chunks";
    }
    // Gives the destructor live textures to free.
    big->Upload();
    big.reset();
    EXPECT_EQ(device->LiveTextures(), 0) << "deleting frees the device textures too";
}

TEST_F(BigTextureTest, DrawsEveryChunkAtItsOffset) {
    WritePng("pic.png", Pattern(300, 100), PngKind::Rgba);
    auto big = BigTexture::CreateFromXml(Element("<big path='pic.png' chunkWidth='128' chunkHeight='64'/>"));
    ASSERT_TRUE(big);
    big->Upload();
    // Forgets what was recorded so far, so that the draws below count from 0.
    device->ClearRecord();
    big->Draw(Point(5, 7));
    ASSERT_EQ(device->Draws().size(), 6u);
    const auto& last = device->Draws()[5];
    const auto& first = device->Draws()[0];
    // Both values come from vertex 0 of a quad, so the draw position (5, 7) cancels out and the
    // chunk offset remains: chunk 5 of 3 by 2 lies at (256, 64).
    float dx = last.At<TexturedVertex>(0).x - first.At<TexturedVertex>(0).x;
    float dy = last.At<TexturedVertex>(0).y - first.At<TexturedVertex>(0).y;
    EXPECT_FLOAT_EQ(dx, 256.0f);
    EXPECT_FLOAT_EQ(dy, 64.0f);
    EXPECT_FLOAT_EQ(first.At<TexturedVertex>(3).x - first.At<TexturedVertex>(0).x, 128.0f);
}

TEST_F(BigTextureTest, MissingOrBrokenPictureGivesNoChunks) {
    // Two outcomes to keep apart: without a path there is no object at all, while a picture that
    // can't be read gives an object without chunks.
    EXPECT_FALSE(BigTexture::CreateFromXml(Element("<big chunkWidth='128'/>"))) << "no path, no object";
    picture_files::WriteBytes("junk.png", {1, 2, 3});
    for (const char* path : {"missing.png", "junk.png"}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so the message must come from this load.
        ClearLog();
        auto big = BigTexture::CreateFromXml(Element(std::string("<big path='") + path + "'/>"));
        ASSERT_TRUE(big);
        EXPECT_TRUE(big->Chunks().empty());
        EXPECT_TRUE(Reported(std::string("Can't load ") + path));
        // Uploading and drawing without chunks must be harmless; callers may do so after a failed
        // load.
        big->Upload();
        big->Draw(Point(0, 0));
    }
    EXPECT_EQ(device->LiveTextures(), 0);
}

TEST_F(BigTextureTest, LoadingAgainReplacesTheChunks) {
    WritePng("a.png", Pattern(300, 20), PngKind::Rgba);
    WritePng("b.png", Pattern(100, 20), PngKind::Rgba);
    auto big = BigTexture::CreateFromXml(Element("<big path='a.png' chunkWidth='128' chunkHeight='32'/>"));
    ASSERT_TRUE(big);
    big->Upload();
    EXPECT_EQ(device->LiveTextures(), 3);
    // Loads over chunks that are still uploaded. The 100 pixel picture fits one chunk of 128, and
    // that chunk has no device texture until the next Upload, hence the count of 0.
    ASSERT_TRUE(big->Load("b.png"));
    EXPECT_EQ(big->Chunks().size(), 1u);
    EXPECT_EQ(device->LiveTextures(), 0) << "the old chunks' device textures are freed";
}
