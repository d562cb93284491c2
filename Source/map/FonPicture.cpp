/*
 * Draws a whole texture as one quad, either directly or through a moved and scaled world matrix,
 * and answers whether a picture is solid at a given point.
 */
#include "map/FonPicture.h"

#include <string>

#include "core/Log.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

namespace Menus {

void DrawPictureAt(const RectangleTexture* texture, float x, float y) {
    if (!texture) return;
    Texture::Bind(texture);
    TheRenderDevice().DrawTexturedQuadF(x, y, static_cast<float>(texture->_textureWidth),
                                        static_cast<float>(texture->_textureHeight));
}

void DrawPictureMoved(const RectangleTexture* texture, float x, float y, float scale) {
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    // Scaling after the move keeps the corner at (x, y): at 0.9, a texture 100 wide covers x to x
    // + 90.
    if (scale != 1.0f) device.Scale(scale, scale, 1.0f);
    DrawPictureAt(texture, 0.0f, 0.0f);
    device.PopMatrix();
}

bool PictureSolidAt(RectangleTexture* texture, const Point& p) {
    // No picture is simply not solid; this must come before the message below, which reads the
    // texture's name.
    if (!texture) return false;
    // A shared picture not drawn yet builds its mask when it is read (HitTest does that).
    if (!texture->_isBiteMask || (!texture->_uploadPending && !texture->_biteMask)) {
        Log::ErrorOnce("picture without hit mask", texture->name, "Pantheon scene",
                       "The picture \"" + texture->name +
                           "\" has no hit mask (biteMask=\"true\"): the mouse never finds it");
        return false;
    }
    return texture->HitTest(p);
}

}  // namespace Menus
