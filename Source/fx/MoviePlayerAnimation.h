#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ImageInfo;
class RectangleTexture;
class TiXmlElement;

// The frames of one movie animation, each its own uploaded texture; owned here and released when the last
// holder lets go.
class MoviePlayerAnimationResource {
public:
    MoviePlayerAnimationResource() = default;
    ~MoviePlayerAnimationResource();
    MoviePlayerAnimationResource(const MoviePlayerAnimationResource&) = delete;
    MoviePlayerAnimationResource& operator=(const MoviePlayerAnimationResource&) = delete;

    // Null entries stand for frames that could not be made.
    std::vector<RectangleTexture*> frames;
};

using MovieAnimationPtr = std::shared_ptr<MoviePlayerAnimationResource>;

// An "Animation" or a "FrameAnimation" element of a movie's resources by the element's name; any other name
// is reported ("false") and gives null.
MovieAnimationPtr LoadMovieAnimation(const TiXmlElement* element);
// Frames cut from one sheet picture ("path", "width", "height", "count", "first", "last"). Null when the
// element cannot describe any frame (a bad number, the sheet missing or too small), after the report.
MovieAnimationPtr LoadMovieSheetAnimation(const TiXmlElement* element);
// One picture file per frame ("path", "prefix", "start", "count", "step", "extension"). Null when the numbers
// cannot name any file, after the report; a file that cannot be read leaves its frame empty.
MovieAnimationPtr LoadMovieFrameAnimation(const TiXmlElement* element);

// The file of frame t: path + prefix + the number start + t x step, written with as many digits as
// start + count has (zeros in front), "." and extension.
std::string MovieFrameFileName(const std::string& path, const std::string& prefix, const std::string& extension,
                               int start, int count, int step, int t);

// One frame cut out of a sheet picture (four bytes a pixel, rows bottom first): frames are numbered left to
// right, then row by row from the top of the picture.
class MoviePlayerTextureCutter {
public:
    MoviePlayerTextureCutter(const ImageInfo& image, const std::uint8_t* pixels, int width, int height, int number);

    // Whether frame number of width x height lies inside a sheet of imageWidth x imageHeight.
    static bool CheckData(int imageWidth, int imageHeight, int width, int height, int number);

    bool IsValid() const { return !_pixels.empty(); }
    // A new texture of the cut, padded to power-of-two sizes in the pixel buffer and not yet uploaded; null
    // for a cut that failed.
    RectangleTexture* CreateTexture() const;

    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

private:
    std::vector<std::uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    int _components = 4;
    bool _alpha = false;
};

// A loaded frame or picture made ready to draw: smooth, clamped at its edges, uploaded, the kept copy freed.
void UploadMovieTexture(RectangleTexture& texture);

// A new texture of width x height pixels of four bytes, copied into the pixel buffer (which grows to hold
// them) and padded to power-of-two sizes there; not uploaded. Null when the buffer or a texture cannot hold
// the picture.
RectangleTexture* NewPaddedTexture(const std::uint8_t* pixels, int width, int height, bool alphaChannel);
