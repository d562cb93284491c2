/*
 * Works out, without drawing, where the border pictures beside the game picture go:
 * LayoutSideBorders sizes the bar and BorderQuadsFor turns that into quads.
 */
#include "app/SideBorders.h"

#include <algorithm>

namespace App {

SideBorderLayout LayoutSideBorders(float unitsPerPixel, float pictureLeft) {
    SideBorderLayout layout;
    layout.barWidth = unitsPerPixel * pictureLeft;
    layout.width = std::max(layout.barWidth, 100.0f);
    return layout;
}

bool BorderQuadsFor(const SideBorderLayout& layout, bool wide, int imageWidth, int imageHeight, int textureWidth,
                    int textureHeight, int logicalHeight, BorderQuads& out) {
    int iw = wide ? imageWidth - 11 : imageWidth;
    if (iw <= 0 || imageHeight <= 0) return false;
    out.height = static_cast<float>(textureHeight) * logicalHeight / imageHeight;
    // The quad spans the whole texture, so it is widened until the counted columns alone fill the
    // border: 800 columns in a 1024 texture over 100 units give 128.
    out.leftWidth = static_cast<float>(textureWidth) * layout.width / iw;
    float shift = layout.barWidth - layout.width;
    out.leftX = wide ? shift - 1.0f : shift + 1.0f;
    out.rightX = wide ? -2.0f : 2.0f;
    out.rightWidth = wide ? (layout.width + 1.0f) * textureWidth / iw : out.leftWidth;
    return true;
}

}  // namespace App
