/*
 * Turns a movie's animation element into a shared list of frame textures, either cut from one
 * sheet picture or loaded from a row of numbered files. The element's name picks the loader, which
 * checks the attributes before it opens a picture. Sheet frames pass through the shared pixel
 * buffer twice, once as the loaded sheet and once for each frame's own texture, so the cutter
 * keeps copies in between. A frame that cannot be made stays null in its place, and users of the
 * list have to expect that.
 */
#include "fx/MoviePlayerAnimation.h"

#include <cstring>

#include "core/Log.h"
#include "core/Xml.h"
#include "fx/MovieXml.h"
#include "render/ImageInfo.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "render/RectangleTexture.h"

namespace {

// More frames than this are no animation of ours: a file must not make us load files without end.
constexpr int kMaxFrames = 4096;

// A missing attribute fails the check but still gives an empty string, so the caller can go on to
// check the remaining attributes.
std::string StringAttribute(const TiXmlElement* root, const char* name, const char* expression) {
    const char* text = root->Attribute(name);
    MOVIE_CHECK(text != nullptr, expression);
    return text ? text : "";
}

}  // namespace

MoviePlayerAnimationResource::~MoviePlayerAnimationResource() {
    for (RectangleTexture* frame : frames) {
        // Places whose texture could not be made or loaded are null.
        if (!frame) continue;
        frame->Release();
        delete frame;
    }
}

void UploadMovieTexture(RectangleTexture& texture) {
    texture._filter = 1;
    texture._addressMode = 1;
    texture.Upload();
    // The pixels are given up only after Upload has used them.
    texture._image.FreePixels();
}

MovieAnimationPtr LoadMovieAnimation(const TiXmlElement* element) {
    // A null element gives an empty name, which matches neither kind and ends in the failed check
    // and a null result.
    const std::string name = element && element->Value() ? element->Value() : "";
    if (name == "Animation") return LoadMovieSheetAnimation(element);
    if (name == "FrameAnimation") return LoadMovieFrameAnimation(element);
    MOVIE_CHECK(false, "false");
    return nullptr;
}

// Frames are numbered from 0, and only whole ones count: a 256 x 128 sheet with 64 x 64 frames has
// 4 x 2 = 8, so 7 passes and 8 does not. The size tests come first because they keep the divisions
// below from dividing by zero.
bool MoviePlayerTextureCutter::CheckData(int imageWidth, int imageHeight, int width, int height, int number) {
    if (width < 1 || height < 1 || width > imageWidth || height > imageHeight || number < 0) return false;
    const long long frames = static_cast<long long>(imageWidth / width) * (imageHeight / height);
    return number < frames;
}

MoviePlayerTextureCutter::MoviePlayerTextureCutter(const ImageInfo& img, const std::uint8_t* pixels, int width,
                                                   int height, int number) {
    // When a check fails, _pixels stays empty, and CreateTexture then answers null.
    if (!MOVIE_CHECK(pixels && CheckData(img.width, img.height, width, height, number),
                     "CheckData(img, width, height, number)")) {
        return;
    }
    if (!MOVIE_CHECK(img.components == 3 || img.components == 4, "img.components == 3 || img.components == 4")) return;
    _width = width;
    _height = height;
    _components = img.components;
    _alpha = img.alphaChannel;
    const int columns = img.width / width;
    const size_t stride = static_cast<size_t>(img.width) * 4;
    const size_t left = static_cast<size_t>(width) * (number % columns) * 4;
    // Frame 0 sits at the left of the last rows in the buffer, and higher numbers move towards its
    // start. With a 256 x 128 sheet and 64 x 64 frames, number 5 is column 1 of the second row of
    // frames: left is 64 * 1 * 4 = 256 bytes and bottomRow is 128 - 64 * 2 = 0. When the height
    // does not divide evenly, the spare rows are the first ones in the buffer.
    const int bottomRow = img.height - height * (number / columns + 1);
    _pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        std::memcpy(&_pixels[static_cast<size_t>(row) * width * 4], pixels + (bottomRow + row) * stride + left,
                    static_cast<size_t>(width) * 4);
    }
}

// Overwrites the shared pixel buffer, so pixels must point to memory outside it. The caller owns
// the result; null means a size below 1, no room in the buffer or failed padding.
RectangleTexture* NewPaddedTexture(const std::uint8_t* pixels, int width, int height, bool alphaChannel) {
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    if (width < 1 || height < 1 || !PixelBuffers::ReservePixels(bytes)) return nullptr;
    std::memcpy(PixelBuffers::Pixels(), pixels, bytes);
    auto texture = std::make_unique<RectangleTexture>();
    texture->_image.width = texture->_imageWidth = width;
    texture->_image.height = texture->_imageHeight = height;
    texture->_image.components = 4;
    texture->_image.alphaChannel = alphaChannel;
    if (!PadToPowerOfTwo(texture->_image)) return nullptr;
    // The texture size is read from _image after the padding, while _imageWidth and _imageHeight
    // keep the frame's own size.
    texture->_textureWidth = texture->_image.width;
    texture->_textureHeight = texture->_image.height;
    return texture.release();
}

RectangleTexture* MoviePlayerTextureCutter::CreateTexture() const {
    // The cut holds four bytes a pixel whatever the sheet's file had.
    return _pixels.empty() ? nullptr : NewPaddedTexture(_pixels.data(), _width, _height, _alpha);
}

MovieAnimationPtr LoadMovieSheetAnimation(const TiXmlElement* root) {
    if (!MOVIE_CHECK(root && root->Value() == std::string("Animation"), "root->Value() == std::string(\"Animation\")")) {
        return nullptr;
    }
    const std::string path = StringAttribute(root, "path", "root->Attribute(\"path\")");
    int width = 0, height = 0, count = 0, first = 0, last = 0;
    bool ok = MOVIE_CHECK(MovieInt(root, "width", width), "root->QueryIntAttribute(\"width\", &width) == TIXML_SUCCESS");
    // The check stands before "&& ok" so that it runs even after an earlier failure, and one load
    // goes through all the numbers.
    ok = MOVIE_CHECK(width >= 1, "width >= 1") && ok;
    ok = MOVIE_CHECK(MovieInt(root, "height", height), "root->QueryIntAttribute(\"height\", &height) == TIXML_SUCCESS") &&
         ok;
    ok = MOVIE_CHECK(height >= 1, "height >= 1") && ok;
    ok = MOVIE_CHECK(MovieInt(root, "count", count), "root->QueryIntAttribute(\"count\", &count) == TIXML_SUCCESS") && ok;
    ok = MOVIE_CHECK(count >= 1, "count >= 1") && ok;
    ok = MOVIE_CHECK(MovieInt(root, "first", first), "root->QueryIntAttribute(\"first\", &first) == TIXML_SUCCESS") && ok;
    ok = MOVIE_CHECK(0 <= first && first < count, "0 <= first && first < count") && ok;
    ok = MOVIE_CHECK(MovieInt(root, "last", last), "root->QueryIntAttribute(\"last\", &last) == TIXML_SUCCESS") && ok;
    ok = MOVIE_CHECK(0 <= last && last < count && first <= last, "0 <= last && last < count && first <= last") && ok;
    if (!ok || path.empty() || !MoviePathInGameFolder(path, "animation")) return nullptr;

    ImageInfo image;
    if (!LoadImageFile(path, image)) {
        Log::WriteErrorOnce("Movie animation", path, "MoviePlayerAnimation", "Can't load " + path);
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(image.width) * image.height * 4;
    // The frames are cut from the shared buffer at four bytes a pixel, so the whole picture has to
    // fit in it. Testing last alone is enough, since first is neither negative nor greater than
    // last.
    if (bytes > PixelBuffers::PixelsSize() ||
        !MOVIE_CHECK(MoviePlayerTextureCutter::CheckData(image.width, image.height, width, height, last),
                     "CheckData(img, width, height, number)")) {
        return nullptr;
    }
    // Every frame is cut before the first texture is made: making one overwrites the pixel buffer.
    std::vector<MoviePlayerTextureCutter> cuts;
    cuts.reserve(static_cast<size_t>(last - first + 1));
    // Both ends belong to the animation: first 2 and last 5 give four cuts, numbers 2 to 5.
    for (int i = 0; i <= last - first; ++i) {
        cuts.emplace_back(image, PixelBuffers::Pixels(), width, height, first + i);
    }
    auto resource = std::make_shared<MoviePlayerAnimationResource>();
    resource->frames.resize(cuts.size(), nullptr);
    for (size_t i = 0; i < cuts.size(); ++i) {
        RectangleTexture* texture = cuts[i].CreateTexture();
        // The place stays null instead of closing up, so later frames keep their index.
        if (!texture) continue;
        UploadMovieTexture(*texture);
        resource->frames[i] = texture;
    }
    image.FreePixels();
    return resource;
}

std::string MovieFrameFileName(const std::string& path, const std::string& prefix, const std::string& extension,
                               int start, int count, int step, int t) {
    // The number is padded with zeros to the digits of start + count; step plays no part in that.
    // Start 1, count 12 and step 2 give 13, so two digits, and t = 3 becomes 1 + 3 * 2 = 7,
    // written "07". A number that is already longer is left as it is.
    const size_t digits = std::to_string(static_cast<long long>(start) + count).size();
    std::string number = std::to_string(static_cast<long long>(start) + static_cast<long long>(t) * step);
    if (number.size() < digits) number.insert(0, digits - number.size(), '0');
    return path + prefix + number + "." + extension;
}

MovieAnimationPtr LoadMovieFrameAnimation(const TiXmlElement* root) {
    if (!MOVIE_CHECK(root && root->Value() == std::string("FrameAnimation"),
                     "root->Value() == std::string(\"FrameAnimation\")")) {
        return nullptr;
    }
    const std::string path = StringAttribute(root, "path", "root->Attribute(\"path\")");
    const std::string prefix = StringAttribute(root, "prefix", "root->Attribute(\"prefix\")");
    const std::string extension = StringAttribute(root, "extension", "root->Attribute(\"extension\")");
    int numKeys = 0, startKey = 0, keyStep = 0;
    bool ok = MOVIE_CHECK(MovieInt(root, "count", numKeys),
                          "root->QueryIntAttribute(\"count\", &numKeys) == TIXML_SUCCESS");
    ok = MOVIE_CHECK(numKeys >= 1, "numKeys >= 1") && ok;
    ok = MOVIE_CHECK(MovieInt(root, "start", startKey),
                     "root->QueryIntAttribute(\"start\", &startKey) == TIXML_SUCCESS") && ok;
    ok = MOVIE_CHECK(startKey >= 1, "startKey >= 1") && ok;
    ok = MOVIE_CHECK(MovieInt(root, "step", keyStep), "root->QueryIntAttribute(\"step\", &keyStep) == TIXML_SUCCESS") &&
         ok;
    ok = MOVIE_CHECK(keyStep >= 1, "keyStep >= 1") && ok;
    // From here "ok" comes first, so the limits are tested only on numbers that were read and
    // passed their own checks.
    ok = ok && MOVIE_CHECK(numKeys <= kMaxFrames, "numKeys <= 4096");
    // The last file's number must still be an int.
    ok = ok && MOVIE_CHECK(static_cast<long long>(startKey) + static_cast<long long>(numKeys) * keyStep <= 0x7FFFFFFF,
                           "startKey + numKeys * keyStep <= INT_MAX");
    if (!ok || !MoviePathInGameFolder(path + prefix + "." + extension, "animation")) return nullptr;

    auto resource = std::make_shared<MoviePlayerAnimationResource>();
    resource->frames.resize(static_cast<size_t>(numKeys), nullptr);
    for (int t = 0; t < numKeys; ++t) {
        const std::string file = MovieFrameFileName(path, prefix, extension, startKey, numKeys, keyStep, t);
        auto texture = std::make_unique<RectangleTexture>();
        // A missing file costs only its own frame: the place stays null, the unique_ptr deletes
        // the texture and the loop goes on.
        if (!texture->Load(file)) {
            Log::WriteErrorOnce("Movie animation", file, "MoviePlayerAnimation", "Can't load " + file);
            continue;
        }
        UploadMovieTexture(*texture);
        // From here the resource owns the texture and deletes it in its destructor.
        resource->frames[static_cast<size_t>(t)] = texture.release();
    }
    return resource;
}
