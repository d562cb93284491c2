/*
 * Cuts a frame picture into three columns and three rows and draws the nine pieces as separate
 * quads, so that only the middle ones change size. The same border sizes cut both the target, in
 * pixels, and the picture, in texture coordinates. The checks are separate from the drawing, which
 * does not repeat them.
 */
#include "ui/NinePatch.h"

#include "core/Log.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

namespace Ui {

namespace {

// The caller passes its own line, since __LINE__ in here would be the same for every check.
void Check(bool ok, const char* expression, int line) {
    if (!ok) AssertionReport("Assertion failed", expression, SourcePathOf(__FILE__), line);
}

}  // namespace

void DrawNinePatch(const RectangleTexture& texture, const Borders& fixed, const Rect& target) {
    if (texture._textureWidth <= 0 || texture._textureHeight <= 0) return;
    const float tw = static_cast<float>(texture._textureWidth), th = static_cast<float>(texture._textureHeight);
    // For x 50, width 200, left 10 and right 20 the cuts are 50, 60, 230 and 250. The target must
    // be at least left + right wide, or the middle column gets a negative width; the same holds
    // for its height.
    const int xs[4] = {target.x, target.x + fixed.left, target.x + target.width - fixed.right,
                       target.x + target.width};
    const int ys[4] = {target.y, target.y + fixed.bottom, target.y + target.height - fixed.top,
                       target.y + target.height};
    // The picture may fill only part of its texture, so the last cut need not be 1. A picture 100
    // wide in a texture of 128, with borders of 10, gives 0, 0.078, 0.703 and 0.781.
    const float us[4] = {0.0f, fixed.left / tw, (texture._imageWidth - fixed.right) / tw, texture._imageWidth / tw};
    const float vs[4] = {0.0f, fixed.bottom / th, (texture._imageHeight - fixed.top) / th,
                         texture._imageHeight / th};
    RenderDevice& render = TheRenderDevice();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            render.DrawTexturedQuadUV(Rect(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]),
                                      us[column], us[column + 1], vs[row], vs[row + 1]);
}

void CheckNinePatchGeometry(const RectangleTexture* texture, const Borders& fixed, const Borders& indent) {
    if (texture) {
        const Rect texRect(0, 0, texture->_imageWidth, texture->_imageHeight);
        Check(0 <= fixed.left && fixed.left < texRect.width, "0 <= _fixed.left && _fixed.left < texRect.width",
              __LINE__);
        Check(0 <= fixed.bottom && fixed.bottom < texRect.height,
              "0 <= _fixed.bottom && _fixed.bottom < texRect.height", __LINE__);
        Check(0 <= fixed.right && fixed.right < texRect.width, "0 <= _fixed.right && _fixed.right < texRect.width",
              __LINE__);
        Check(0 <= fixed.top && fixed.top < texRect.height, "0 <= _fixed.top && _fixed.top < texRect.height",
              __LINE__);
        // Strictly less, so that at least one pixel is left for the centre: in a picture 64 wide,
        // 32 + 32 fails and 32 + 31 passes.
        Check(fixed.left + fixed.right < texRect.width, "_fixed.left + _fixed.right < texRect.width", __LINE__);
        Check(fixed.top + fixed.bottom < texRect.height, "_fixed.top + _fixed.bottom < texRect.height", __LINE__);
    }
    Check(indent.bottom >= 0, "_indent.bottom >= 0", __LINE__);
    Check(indent.left >= 0, "_indent.left >= 0", __LINE__);
    Check(indent.right >= 0, "_indent.right >= 0", __LINE__);
    Check(indent.top >= 0, "_indent.top >= 0", __LINE__);
}

}  // namespace Ui
