/*
 * Turns the "picture" elements of a level into placed images and answers where they are, what they
 * cover and how they are drawn. The constructor reads placement and texture, then collects the
 * attributes and may derive an artefact id from the object id. Placement rests on two points,
 * _center and _corner, whose difference is the pivot in image pixels. Draw maps image pixels to
 * the scene through that pivot and HitTest runs the same mapping backwards, so a change to one
 * needs the matching change in the other.
 */
#include "hidden_object/ISpyPictures.h"

#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "hidden_object/ISpyResourceManager.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

namespace {

const char* const kPicture = "ISpyPicture";
const float kPi = 3.14159265358979f;
const Color kHighlight(0, 255, 0, 255);

// Digits from text[i] on into value; false when there is none. Reading stops at a number past 1023 that
// goes on (overflow set): no artefact has that many pieces, and the next digit could leave the int range.
bool ReadNumber(const std::string& text, size_t& i, int& value, bool& overflow) {
    const size_t first = i;
    value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // The test comes before the digit is added, so the largest result is 1023 * 10 + 9 =
        // 10239. For "10245" the value is 1024 when the 5 is met, and the call fails with value
        // left at 1024.
        if (value >= 1024) {
            overflow = true;
            return false;
        }
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    return i > first;
}

}  // namespace

ISpyPicture::ISpyPicture(const std::string& artPrefix, const TiXmlElement* picture, ISpyResourceManager* resources) {
    Assert(picture != NULL);
    if (!picture) return;
    float x = 0.0f;
    float y = 0.0f;
    ReadXmlFloatAttribute(picture, x, "x");
    ReadXmlFloatAttribute(picture, y, "y");
    AssertOnce(picture->Attribute("x") != NULL, kPicture, "x");
    AssertOnce(picture->Attribute("y") != NULL, kPicture, "y");
    _center = FPoint(x, y);
    const char* color = picture->Attribute("color");
    AssertOnce(picture->Attribute("color") != NULL, kPicture, "color");
    if (color) _color = Color::FromString(color);
    ReadXmlFloatAttribute(picture, _angle, "angle");
    ReadXmlFloatAttribute(picture, _xZoom, "xZoom");
    ReadXmlFloatAttribute(picture, _yZoom, "yZoom");
    AssertOnce(_xZoom != 0, kPicture, "_xZoom != 0");
    AssertOnce(_yZoom != 0, kPicture, "_yZoom != 0");
    int alpha = 255;
    ReadXmlIntAttribute(picture, alpha, "alpha");
    AssertOnce(0 <= alpha && alpha <= 255, kPicture, "0 <= alpha && alpha <= 255");
    // An alpha out of range would be reported again by every frame that draws the picture.
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    _alpha = alpha / 255.0f;
    const char* textureId = picture->Attribute("textureId");
    if (textureId && resources) _texture = resources->GetTexture(textureId);
    // The corner is where image pixel (0, 0) would lie without turn or zoom, which puts the pivot
    // at the image centre. Without a texture both points coincide and the pivot is (0, 0).
    if (_texture) _corner = _center - FPoint(_texture->_imageWidth / 2, _texture->_imageHeight / 2);
    else _corner = _center;
    ReadAttributes(artPrefix, picture);
}

void ISpyPicture::ReadAttributes(const std::string& artPrefix, const TiXmlElement* picture) {
    static const char* const kStored[][2] = {{"enabled", "isEnabled"}, {"visible", "isVisible"}, {"objectId", "objectId"}};
    // These go in before the "attributes" element is read, so on a clash the value on the picture
    // element itself is kept.
    for (const auto& stored : kStored) {
        const char* value = picture->Attribute(stored[0]);
        if (value) AddAttribute(stored[1], value);
    }
    const Xml::TiXmlElement* attributes = picture->FirstChildElement("attributes");
    if (attributes) {
        for (const Xml::TiXmlAttribute* a = attributes->FirstAttribute(); a; a = a->Next()) AddAttribute(a->Name(), a->Value());
    }
    // An explicit idArtefact switches the derivation off. An nElement without it is reported and
    // also stops the derivation, so the two values do not come from different sources.
    if (!IsAttribute("idArtefact")) {
        AssertOnce(!IsAttribute("nElement"), kPicture, "!IsAttribute(\"nElement\")");
        if (!IsAttribute("nElement")) DeriveArtefactElement(artPrefix);
    }
}

void ISpyPicture::DeriveArtefactElement(const std::string& artPrefix) {
    int nArtefact = 0;
    int nElement = 0;
    if (!IsAttribute("objectId") || !ParseObjectId(GetAttribute("objectId"), nArtefact, nElement)) return;
    AssertOnce(!artPrefix.empty(), kPicture, "!artPrefix.empty()");
    // Without a prefix the id would name no artefact of the level.
    if (artPrefix.empty()) return;
    // With the prefix "lv" the object id "a2e3" gives idArtefact "lv6" and nElement "2". Artefact
    // numbers 1 to 4 become the suffixes 5 to 8, and elements count from 0 in the attribute but
    // from 1 in the object id.
    AddAttribute("idArtefact", artPrefix + ToString(nArtefact + 4));
    AddAttribute("nElement", ToString(nElement - 1));
}

// Text of another form returns false and leaves both outputs alone. Numbers that parse but are out
// of range are still written to the outputs, so a caller must go by the result and not by the
// values.
bool ISpyPicture::ParseObjectId(const std::string& objectId, int& nArtefact, int& nElement) {
    size_t i = 0;
    if (objectId.empty() || objectId[i++] != 'a') return false;
    int artefact = 0;
    bool overflow = false;
    if (!ReadNumber(objectId, i, artefact, overflow)) {
        // ReadNumber fails in two ways, told apart by the value. Without digits, as in "ax", it is
        // 0 and nothing is reported, since the id simply has another form; a number that is too
        // long leaves at least 1024 and is reported.
        AssertOnceAbout(artefact < 1024, kPicture, "artefact < 1024", "object id \"" + objectId + "\"");
        return false;
    }
    if (i >= objectId.size() || objectId[i++] != 'e') return false;
    int element = 0;
    if (!ReadNumber(objectId, i, element, overflow)) {
        AssertOnceAbout(element < 1024, kPicture, "element < 1024", "object id \"" + objectId + "\"");
        return false;
    }
    // Text after the second number disqualifies the id: "a1e2" is accepted, "a1e2b" is not.
    if (i != objectId.size()) return false;
    nArtefact = artefact;
    nElement = element;
    AssertOnceAbout(1 <= nArtefact && nArtefact <= 4, kPicture, "nArtefact", "object id \"" + objectId + "\"");
    AssertOnceAbout(1 <= nElement, kPicture, "nElement", "object id \"" + objectId + "\"");
    return 1 <= nArtefact && nArtefact <= 4 && 1 <= nElement;
}

std::string ISpyPicture::GetAttribute(const std::string& name) const {
    auto iter = _attributes.find(name);
    AssertOnceAbout(iter != _attributes.end(), kPicture, "attribute " + name, "picture attribute \"" + name + "\"");
    return iter == _attributes.end() ? std::string() : iter->second;
}

void ISpyPicture::AddAttribute(const std::string& name, const std::string& value) {
    // Inserting into a map does not overwrite an existing key, which is what makes the first value
    // stay.
    auto result = _attributes.insert(std::make_pair(name, value));
    AssertOnceAbout(result.second, kPicture, "repeated " + name, "picture attribute \"" + name + "\"");
}

// The lower bound is tested as a negated comparison so that NaN, which fails every ordering test,
// becomes 0 too. Otherwise 1.5 becomes 1 and -0.2 becomes 0.
void ISpyPicture::SetAlpha(float alpha) {
    AssertOnce(0.f <= alpha && alpha <= 1.f, kPicture, "0.f <= alpha && alpha <= 1.f");
    // A value out of range would be reported again by every frame that draws the picture.
    _alpha = !(alpha >= 0.0f) ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
}

// Moves the centre to where the new pivot pixel already appears, so the image does not jump. With
// centre (100, 100), pivot (50, 50), zoom 2 and no turn, pixel (60, 50) lies 20 to the right: the
// centre becomes (120, 100) and the corner (60, 50), whose difference is the new pivot.
void ISpyPicture::SetPivot(const Point& pixel) {
    // The old pivot must be taken before _center and _corner change, as it is computed from them.
    const FPoint pivot = GetPivot();
    float wx = (pixel.x - pivot._x) * _xZoom;
    float wy = (pixel.y - pivot._y) * _yZoom;
    const float a = _angle * kPi / 180.0f;
    const float turnedX = std::cos(a) * wx - std::sin(a) * wy;
    const float turnedY = std::sin(a) * wx + std::cos(a) * wy;
    _center = _center + FPoint(turnedX, turnedY);
    _corner = _center - FPoint(pixel.x, pixel.y);
}

bool ISpyPicture::HitTest(const Point& p) const {
    // A picture zoomed to nothing covers no pixel.
    if (!_texture || _xZoom == 0 || _yZoom == 0) return false;
    float dx = static_cast<float>(p.x) - _center._x;
    float dy = static_cast<float>(p.y) - _center._y;
    // Undoes the drawing steps in reverse order: the offset from the centre is turned back by the
    // negated angle, then divided by the zoom, then counted from the pivot.
    const float a = -_angle * kPi / 180.0f;
    const float backX = std::cos(a) * dx - std::sin(a) * dy;
    const float backY = std::sin(a) * dx + std::cos(a) * dy;
    const FPoint pivot = GetPivot();
    // With centre x 100, pivot x 50, zoom 2 and no turn, the point x 120 gives 20 / 2 + 50 = image
    // pixel 60.
    const float qx = backX / _xZoom + pivot._x;
    const float qy = backY / _yZoom + pivot._y;
    // Far outside the image there is nothing to round (and nothing to report).
    if (!(qx > -1.0f && qy > -1.0f && qx < _texture->_imageWidth + 1.0f && qy < _texture->_imageHeight + 1.0f)) {
        return false;
    }
    // The coordinates may still lie just past an edge, such as -0.6, so the texture's own HitTest
    // can be handed a pixel slightly outside the image.
    return _texture->HitTest(Point(Round(qx), Round(qy)));
}

void ISpyPicture::Draw(bool highlight, const FPoint& corner, float xZoom, float yZoom, float extraAngle,
                       const Color& color) const {
    // Leaves before the first push, so the matrix, alpha and colour stacks stay balanced.
    if (!_texture) return;
    RenderDevice& render = TheRenderDevice();
    render.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    render.PushMatrix();
    const FPoint pivot = GetPivot();
    // With the picture's own corner passed in, the difference is zero and the pivot lands on
    // _center.
    const FPoint at = _center + (corner - _corner);
    // The call made last applies first: the pivot to the origin, zoom, turn, then to its place.
    render.Translate(at._x, at._y, 0.0f);
    render.Rotate(Vector3(0.0f, 0.0f, 1.0f), _angle + extraAngle);
    render.Scale(xZoom, yZoom, 1.0f);
    render.Translate(-pivot._x, -pivot._y, 0.0f);
    Assert(0 <= _alpha && _alpha <= 1);
    render.PushAlpha(_alpha);
    render.PushColor(highlight ? kHighlight : color);
    Texture::Bind(_texture);
    render.DrawTexturedQuad(0, 0, _texture->_textureWidth, _texture->_textureHeight);
    // Each push above needs its pop here, because the render device is shared and later drawing
    // would inherit what is left on it.
    render.PopMatrix();
    render.PopColor();
    render.PopAlpha();
}

// Turns t into the position of the band. Kind 1 runs from -1 at t = 0 to 1 at t = 0.5 and back to
// -1 at t = 1; kind 2 runs from -1 through 0.5 at t = 0.5 to 2 at t = 1. Another kind is reported
// and draws nothing, while a t outside 0..1 is reported but still used.
void ISpyPicture::DrawFlash(float t, int kind) const {
    AssertOnce(0 <= t && t <= 1, kPicture, "0 <= t && t <= 1");
    float position = 0.0f;
    if (kind == 1) {
        position = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
    } else if (kind == 2) {
        position = 3.0f * t - 1.0f;
    } else {
        AssertOnce(false, kPicture, "flash kind");
        return;
    }
    if (!_texture) return;
    RenderDevice& render = TheRenderDevice();
    render.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    render.PushMatrix();
    render.Translate(_corner._x, _corner._y, 0.0f);
    Texture::Bind(_texture);
    render.DrawShineStrips(static_cast<float>(_texture->_imageWidth), static_cast<float>(_texture->_imageHeight),
                           static_cast<float>(_texture->_textureWidth), static_cast<float>(_texture->_textureHeight),
                           24, position);
    render.PopMatrix();
}

ISpyPictures::ISpyPictures(const TiXmlElement* objects, ISpyResourceManager* resources) {
    // Each fault of the file is told once with its first picture; the rest are counted.
    Log::RepeatCount repeats;
    if (objects) {
        const char* prefix = objects->Attribute("artPrefix");
        const std::string artPrefix = prefix ? prefix : "";
        for (const Xml::TiXmlElement* e = objects->FirstChildElement(); e; e = e->NextSiblingElement()) {
            // Child elements with another name are passed over without a report. A faulty picture
            // still gets its entry, so indices follow the picture elements of the file.
            if (std::strcmp(e->Value(), "picture") == 0) _pictures.push_back(new ISpyPicture(artPrefix, e, resources));
        }
    }
    AssertOnce(size() > 0, "ISpyPictures", "size() > 0");
}

ISpyPictures::~ISpyPictures() {
    // The pictures die with this list. Whatever keeps a pointer from GetPicture, such as a
    // region's mask or outline, must not use it afterwards.
    for (ISpyPicture* picture : _pictures) delete picture;
}

ISpyPicture* ISpyPictures::GetPicture(int index) const {
    AssertOnce(0 <= index && index < Count(), "ISpyPictures", "GetPicture");
    return 0 <= index && index < Count() ? _pictures[index] : nullptr;
}
