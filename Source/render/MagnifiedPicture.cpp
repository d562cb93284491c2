/*
 * Enlarges a wrap-addressed picture by whole factors with a bilinear filter. Taps works out for
 * one axis which two source texels each result texel mixes and how much; MagnifyRepeating applies
 * these tables across and then down, holding the half-done rows as floats. MagnifyRepeatingInPlace
 * runs the same over the shared pixel buffer and changes the record only once the result is
 * stored.
 */
#include "render/MagnifiedPicture.h"

#include <cmath>
#include <cstring>

#include "render/PixelBuffers.h"

namespace {

// Where the filter reads for the centre of each magnified texel along one axis: the two texels (wrapped) and
// the weight of the second, as a linear filter places a sample at coordinate * size - 0.5.
struct Tap {
    int first, second;
    float weight;
};

// With size 2 and factor 2, entry 0 reads at 0.5 / 2 - 0.5 = -0.25: first wraps to texel 1, second
// is texel 0, weight 0.75. Factor 1 gives weight 0 throughout, a plain copy.
std::vector<Tap> Taps(int size, int factor) {
    std::vector<Tap> taps(static_cast<size_t>(size) * factor);
    for (size_t j = 0; j < taps.size(); ++j) {
        const double at = (static_cast<double>(j) + 0.5) / factor - 0.5;
        const double below = std::floor(at);
        const int i = static_cast<int>(below);
        // The remainder of a negative number is negative in C++, so size is added before the
        // second remainder: -1 becomes size - 1.
        taps[j].first = ((i % size) + size) % size;
        taps[j].second = (taps[j].first + 1) % size;
        taps[j].weight = static_cast<float>(at - below);
    }
    return taps;
}

}  // namespace

std::vector<std::uint8_t> MagnifyRepeating(const std::uint8_t* bgra, int width, int height, int factorX, int factorY) {
    std::vector<std::uint8_t> out;
    if (!bgra || width <= 0 || height <= 0 || factorX <= 0 || factorY <= 0) return out;
    const std::vector<Tap> across = Taps(width, factorX), down = Taps(height, factorY);
    const size_t rowValues = across.size() * 4;
    // Each row filtered across first, then the rows blended down: the filter is the product of the two.
    std::vector<float> rows(rowValues * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = bgra + static_cast<size_t>(y) * width * 4;
        float* to = &rows[rowValues * static_cast<size_t>(y)];
        for (const Tap& column : across) {
            const std::uint8_t* a = from + column.first * 4;
            const std::uint8_t* b = from + column.second * 4;
            for (int k = 0; k < 4; ++k) *to++ = a[k] + (b[k] - a[k]) * column.weight;
        }
    }
    // Rounding happens once, in this pass; weights below 1 keep the blend within 0 to 255.
    out.resize(rowValues * down.size());
    std::uint8_t* to = out.data();
    for (const Tap& row : down) {
        const float* a = &rows[rowValues * static_cast<size_t>(row.first)];
        const float* b = &rows[rowValues * static_cast<size_t>(row.second)];
        for (size_t i = 0; i < rowValues; ++i)
            *to++ = static_cast<std::uint8_t>(a[i] + (b[i] - a[i]) * row.weight + 0.5f);
    }
    return out;
}

bool MagnifyRepeatingInPlace(ImageInfo& info, int factorX, int factorY) {
    if (info.components != 4 || info.width <= 0 || info.height <= 0 || factorX <= 0 || factorY <= 0) return false;
    const size_t bytes = static_cast<size_t>(info.width) * info.height * 4;
    if (bytes > PixelBuffers::PixelsSize()) return false;
    const size_t magnified = bytes * factorX * factorY;
    if (magnified > PixelBuffers::kMaxSize) return false;
    std::vector<std::uint8_t> out =
        MagnifyRepeating(PixelBuffers::Pixels(), info.width, info.height, factorX, factorY);
    // Growing may move the buffer, so the result sits in its own vector and Pixels() is asked for
    // again.
    if (!PixelBuffers::ReservePixels(out.size())) return false;
    std::memcpy(PixelBuffers::Pixels(), out.data(), out.size());
    info.width *= factorX;
    info.height *= factorY;
    return true;
}
