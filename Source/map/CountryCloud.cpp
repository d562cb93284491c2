/*
 * Reads cloud bands from XML and draws them as wide scrolling strips, tinted either by the day
 * colour or by colour keys that follow the hour. ReadSection builds the bands through Read.
 * UpdateKeys mixes the colours that DrawKeyed uses later, so it has to run first, while Draw works
 * from the colour it is given. Both ways end in DrawBand, which turns x into a scroll position.
 */
#include "map/CountryCloud.h"

#include <algorithm>

#include "core/Random.h"
#include "map/CountryXml.h"
#include "map/FonSky.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace Country;

namespace {

// Keys are addressed by their place in this list, so their order in the document counts.
std::vector<Color> ReadKeys(const Xml::TiXmlElement* part) {
    std::vector<Color> keys;
    const Xml::TiXmlElement* list = part ? part->FirstChildElement("Keys") : nullptr;
    for (const Xml::TiXmlElement* key = list ? list->FirstChildElement("Key") : nullptr; key;
         key = key->NextSiblingElement("Key"))
        keys.push_back(Color::FromXml(key));
    return keys;
}

}  // namespace

// An index outside the list gives opaque white, so a wrong KeyID or a missing key list does no
// harm to the lookup.
Color KeyColor(const std::vector<Color>& keys, int index) {
    if (index < 0 || index >= static_cast<int>(keys.size())) return Color(255, 255, 255, 255);
    return keys[static_cast<size_t>(index)];
}

// Splits the band where the texture ends, so u never passes 1. With width 1024 and shift 100, a
// 924 wide quad shows texels 100 to 1024 and a 100 wide one at x = 924 shows texels 0 to 100. A
// shift outside 0 to width - 1 draws nothing. The caller binds the texture.
void DrawWrappedBand(const RectangleTexture& texture, float bottom, int shift, float height, float vTop) {
    const int width = texture._textureWidth;
    if (width <= 0 || shift < 0 || shift >= width) return;
    const float w = static_cast<float>(width);
    RenderDevice& device = TheRenderDevice();
    device.DrawTexturedQuadUVF(0.0f, bottom, static_cast<float>(width - shift), height, static_cast<float>(shift) / w,
                               1.0f, 0.0f, vTop);
    if (shift > 0)
        device.DrawTexturedQuadUVF(static_cast<float>(width - shift), bottom, static_cast<float>(shift), height, 0.0f,
                                   static_cast<float>(shift) / w, 0.0f, vTop);
}

CountryCloud CountryCloud::Read(const Xml::TiXmlElement* elem) {
    CountryCloud cloud;
    cloud.x = FloatAttr(elem, "x");
    cloud.y = IntAttr(elem, "y");
    cloud.speed = FloatAttr(elem, "v");
    const float w = FloatAttr(elem, "vVariation");
    const float r = static_cast<float>(RandomUnit());
    // Spreads the speed from v - w up to just under v + w: v = 10 and w = 2 give 8 at r = 0 and
    // 11.999 at r = 1.
    cloud.speed += r * (2.0f * w - 0.001f) - w;
    const std::string night = StringAttr(elem, "texture");
    if (!night.empty()) cloud.nightTexture = CountryTexture("#" + night);
    const std::string day = StringAttr(elem, "textureLight");
    if (!day.empty()) cloud.dayTexture = CountryTexture("#" + day);
    const Xml::TiXmlElement* normal = elem->FirstChildElement("Normal");
    cloud.keys = ReadKeys(normal);
    const Xml::TiXmlElement* list = normal ? normal->FirstChildElement("KeyList") : nullptr;
    for (const Xml::TiXmlElement* id = list ? list->FirstChildElement("KeyID") : nullptr; id;
         id = id->NextSiblingElement("KeyID"))
        cloud.keyList.push_back(IntAttr(id, "value"));
    // Light keys are needed only with a day texture; UpdateKeys and DrawKeyed make the same test
    // before using the light colour.
    if (cloud.dayTexture) cloud.lightKeys = ReadKeys(elem->FirstChildElement("Light"));
    return cloud;
}

std::vector<CountryCloud> CountryCloud::ReadSection(const Xml::TiXmlElement* section) {
    std::vector<CountryCloud> clouds;
    const Xml::TiXmlElement* group = section ? section->FirstChildElement("Clouds") : nullptr;
    const Xml::TiXmlElement* inner = group ? group->FirstChildElement("Clouds") : nullptr;
    // Starts at the first "Cloud" but then takes each following element, whatever its name.
    for (const Xml::TiXmlElement* e = inner ? inner->FirstChildElement("Cloud") : nullptr; e;
         e = e->NextSiblingElement())
        clouds.push_back(Read(e));
    return clouds;
}

// Spreads the key list evenly over the day, first entry at 0 and last at 24. With five entries and
// h = 9, e is 4 * 9 / 24 = 1.5: halfway between entries 1 and 2. An empty list leaves the colours
// as they were.
void CountryCloud::UpdateKeys(float h) {
    if (keyList.empty()) return;
    h = std::clamp(h, 0.0f, 24.0f);
    const int n = static_cast<int>(keyList.size());
    const float e = static_cast<float>(n - 1) * h / 24.0f;
    int i = static_cast<int>(e);
    if (i > n - 1) i = n - 1;
    // At hour 24 the last entry is reached with t = 0, so wrapping to entry 0 only keeps the index
    // valid. The colour jumps at midnight unless first and last entry name equal colours.
    const int next = i + 1 == n ? 0 : i + 1;
    const float t = e - static_cast<float>(i);
    normalColor = lerp<Color>(KeyColor(keys, keyList[static_cast<size_t>(i)]),
                              KeyColor(keys, keyList[static_cast<size_t>(next)]), t);
    if (dayTexture)
        lightColor = lerp<Color>(KeyColor(lightKeys, keyList[static_cast<size_t>(i)]),
                                 KeyColor(lightKeys, keyList[static_cast<size_t>(next)]), t);
}

// The texture must not be null; both drawing methods test it first.
void CountryCloud::DrawBand(const RectangleTexture* texture) const {
    if (texture->_textureWidth <= 0 || texture->_textureHeight <= 0) return;
    const float W = static_cast<float>(texture->_textureWidth);
    const float H = static_cast<float>(texture->_textureHeight);
    Texture::Bind(texture);
    if (texture->_imageWidth == texture->_textureWidth) {
        // Scrolled by whole texels, the band is the same picture until it has drifted a texel on (never more
        // than half a texel from its exact place): between those frames nothing under it needs drawing again.
        DrawWrappedBand(*texture, static_cast<float>(y), FonCloud::ScrollTexels(x, texture->_textureWidth), H,
                        static_cast<float>(texture->_imageHeight) / H);
        return;
    }
    // An image narrower than its texture is stretched to the full texture width: 800 texels in a
    // 1024 wide texture cover 1024 pixels. As x grows u passes 1, so this path relies on the
    // texture repeating.
    TheRenderDevice().DrawTexturedQuadUVF(0.0f, static_cast<float>(y), W, H, x / W,
                                          (x + static_cast<float>(texture->_imageWidth)) / W, 0.0f,
                                          static_cast<float>(texture->_imageHeight) / H);
}

void CountryCloud::Draw(const Color& dayColor) const {
    RenderDevice& device = TheRenderDevice();
    device.ResetColor();
    // A band the hour shows at no strength is not drawn at all: the scene moves every frame, and each band
    // costs a pass over its whole width.
    if (nightTexture && dayColor.alpha != 255) {
        device.PushAlpha(static_cast<float>(255 - dayColor.alpha) / 255.0f);
        DrawBand(nightTexture);
        device.PopAlpha();
    }
    if (dayTexture && dayColor.alpha != 0) {
        device.SetColor(dayColor);
        DrawBand(dayTexture);
    }
    device.ResetColor();
}

void CountryCloud::DrawKeyed(float alphaOverride) const {
    RenderDevice& device = TheRenderDevice();
    Color normal = normalColor;
    Color light = lightColor;
    // 300 lies outside the alpha range and means "keep the alpha of the keys". Other values
    // replace it in both colours after clamping: 400 becomes 255 and -5 becomes 0.
    if (alphaOverride != 300.0f) {
        const int a = std::clamp(static_cast<int>(alphaOverride), 0, 255);
        normal.alpha = static_cast<unsigned char>(a);
        light.alpha = static_cast<unsigned char>(a);
    }
    if (nightTexture) {
        device.SetColor(normal);
        DrawBand(nightTexture);
    }
    if (dayTexture) {
        device.SetColor(light);
        DrawBand(dayTexture);
    }
    device.ResetColor();
}
