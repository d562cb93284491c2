#include "artefacts/Artefact.h"

#include "core/Bool.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "fx/MovieXml.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "ui/TextResources.h"

namespace {

RectangleTexture* s_lightTexture = nullptr;

// The catalogue's integer attributes use the strict reader; a coordinate still stays within game space.
bool ReadStrictCoordinate(const TiXmlElement* elem, const char* name, int& value) {
    const char* text = elem->Attribute(name);
    if (!text) return false;
    value = BoundXmlCoordinate(elem, name, Int::Parse(text));
    return true;
}

// A required coordinate whose absence is reported; it then stays 0.
int RequiredStrictCoordinate(const TiXmlElement* elem, const char* name) {
    int value = 0;
    // A catalogue of thousands of elements lacking it is one fault: told once, the rest counted.
    if (!ReadStrictCoordinate(elem, name, value))
        AssertOnceAbout(false, "Artefact.xml", std::string("no \"") + name + "\"",
                        std::string("attribute \"") + name + "\" of <" + elem->Value() + ">");
    return value;
}

// Two attributes that count only together: both read, or the pair keeps its default.
void ReadCoordinatePair(const TiXmlElement* elem, const char* xName, const char* yName, Point& out) {
    if (!elem->Attribute(xName) || !elem->Attribute(yName)) return;
    ReadStrictCoordinate(elem, xName, out.x);
    ReadStrictCoordinate(elem, yName, out.y);
}

bool ReadRequiredBool(const TiXmlElement* elem, const char* name) {
    const char* text = elem->Attribute(name);
    if (!text) {
        AssertionReportOnce("Artefact.xml", std::string("no \"") + name + "\"", "Assertion failed",
                            std::string("xmlElem->Attribute(\"") + name + "\")", SourcePathOf(__FILE__), __LINE__);
        return false;
    }
    return ParseBool(text);
}

// Every picture of an artefact is filtered linearly; the name tells which file a report is about.
void Configure(RectangleTexture& texture, const std::string& file, int addressMode) {
    texture._filter = 1;
    texture._addressMode = addressMode;
    texture.name = file;
}

// Only the picture's header: sizes are known from load on, the pixels come with the upload.
void ReadHeader(RectangleTexture& texture, const std::string& file, int addressMode) {
    Configure(texture, file, addressMode);
    if (!file.empty()) texture.ReadImageInfo(file);
}

// Pixels read, padded, uploaded and let go; a picture that cannot be read stays without device data.
void UploadPicture(RectangleTexture& texture, const std::string& file, int addressMode) {
    Configure(texture, file, addressMode);
    if (file.empty() || !texture.Load(file)) return;
    texture.Upload();
    texture._image.FreePixels();
}

void ReleasePicture(RectangleTexture& texture) {
    texture.Release();
    if (texture._biteMask) texture.ReleaseBiteMask();
}

void DrawPicture(const RectangleTexture& texture, int x, int y) {
    if (!texture._texture) return;
    Texture::Bind(&texture);
    TheRenderDevice().DrawTexturedQuad(x, y, texture._textureWidth, texture._textureHeight);
}

constexpr int kClamp = 1;
constexpr int kWrap = 0;

}  // namespace

Artefact::Artefact(int index) : _index(index) { GenerateLightColors(); }

Artefact::~Artefact() = default;

RectangleTexture* Artefact::LightTexture() { return s_lightTexture; }

const std::string& Artefact::GetId() const {
    Assert(_id.size() > 0);
    return _id;
}

ArtefactElement& Artefact::GetElement(int i) {
    Assert(0 <= i && i < (int)_elements.size());
    if (IsElementIndex(i)) return _elements[static_cast<size_t>(i)];
    static ArtefactElement none;
    return none;
}

std::string Artefact::GetDescription() const { return GetStringResource(_id + "-Desc"); }

std::string Artefact::ImageFile(const std::string& ending) const {
    return _pathInGameFolder ? _path + ending : std::string();
}

void Artefact::LoadFromXml(const TiXmlElement* elem, int& elementCounter) {
    _hasSmallElements = ReadRequiredBool(elem, "hasSmallElements");
    _isPrepareLevel = ReadRequiredBool(elem, "isPrepareLevel");
    // Taken again at every catalogue load: one kept from an earlier start of the game in this process is gone.
    s_lightTexture = Core::resourceManager.GetTexture("#Light");
    if (s_lightTexture) s_lightTexture->_filter = 1;
    ReadXmlStringAttribute(elem, _path, "path");
    ReadXmlStringAttribute(elem, _id, "idArtefact");
    if (_id.empty()) _id = FilePath::GetFileName(_path);
    // The prefix names files of the game folder only; an artefact whose pictures would lie elsewhere keeps
    // its place in the catalogue but shows nothing.
    _pathInGameFolder = IsGameFolderPath(_path + "full.png");
    if (!_pathInGameFolder) {
        Log::WriteError("Artefact.xml", "The pictures of artefact " + _id + " lie outside the game folder: " + _path);
    }
    if (!_isPrepareLevel) {
        _fullTex.reset(new RectangleTexture());
        ReadHeader(*_fullTex, ImageFile("full.png"), kClamp);
        _substrTex.reset(new RectangleTexture());
        ReadHeader(*_substrTex, ImageFile("substr.png"), kWrap);
    }
    int k = 1;
    for (const TiXmlElement* e = elem->FirstChildElement("element"); e; e = e->NextSiblingElement("element"), ++k) {
        ReadElement(e, k, elementCounter);
    }
    _center = Point(-13, -13);
    ReadCoordinatePair(elem, "cx", "cy", _center);
    _bigShift = Point(0, 0);
    ReadCoordinatePair(elem, "bigShiftX", "bigShiftY", _bigShift);
    ReadStrictCoordinate(elem, "smallSubstrX", _smallSubstrShift.x);
    ReadStrictCoordinate(elem, "smallSubstrY", _smallSubstrShift.y);
}

void Artefact::ReadElement(const TiXmlElement* elem, int k, int& elementCounter) {
    _elements.emplace_back();
    ArtefactElement& element = _elements.back();
    element.number = elementCounter;
    // A file of billions of pieces cannot exist; the count still never wraps.
    if (elementCounter < Int::MAX_VALUE) ++elementCounter;
    ReadXmlCoordinateAttribute(elem, element.x, "x");
    ReadXmlCoordinateAttribute(elem, element.y, "y");
    element.cx = RequiredStrictCoordinate(elem, "cx");
    element.cy = RequiredStrictCoordinate(elem, "cy");
    element.small_cx = RequiredStrictCoordinate(elem, "small_cx");
    element.small_cy = RequiredStrictCoordinate(elem, "small_cy");
    const std::string number = ToString(k);
    ReadHeader(element.bigTexture, ImageFile(number + ".png"), kClamp);
    if (_hasSmallElements) {
        ReadHeader(element.smallTexture, ImageFile(number + "_small.png"), kClamp);
        const int bigWidth = element.bigTexture._imageWidth;
        element.smallScale = bigWidth > 0 ? static_cast<float>(element.smallTexture._imageWidth) / bigWidth : 0.0f;
    }
    element.lights.clear();
    if (const TiXmlElement* points = elem->FirstChildElement("Points")) {
        for (const TiXmlElement* p = points->FirstChildElement("Point"); p; p = p->NextSiblingElement("Point")) {
            element.lights.push_back(Point(p));
        }
    }
}

void Artefact::UploadTextures() {
    if (_texUploaded) return;
    if (_fullTex) UploadPicture(*_fullTex, ImageFile("full.png"), kClamp);
    if (_substrTex) UploadPicture(*_substrTex, ImageFile("substr.png"), kWrap);
    _texUploaded = true;
}

void Artefact::UploadElementTextures() {
    if (_elementTexUploaded) return;
    int k = 1;
    for (ArtefactElement& element : _elements) {
        const std::string number = ToString(k++);
        if (_hasSmallElements) UploadPicture(element.smallTexture, ImageFile(number + "_small.png"), kClamp);
        UploadPicture(element.bigTexture, ImageFile(number + ".png"), kClamp);
    }
    _elementTexUploaded = true;
}

void Artefact::UploadSmallTextures() {
    Assert(!_smallTexUploaded);
    Assert(_fullSmallTex == NULL);
    // The earlier pictures go first, so that an unpaired upload leaks nothing.
    if (_fullSmallTex) ReleasePicture(*_fullSmallTex);
    if (_smallSubstrTex) ReleasePicture(*_smallSubstrTex);
    _fullSmallTex.reset(new RectangleTexture());
    _fullSmallTex->_isBiteMask = true;
    UploadPicture(*_fullSmallTex, ImageFile("small.png"), kClamp);
    _smallSubstrTex.reset();
    if (!_isPrepareLevel) {
        _smallSubstrTex.reset(new RectangleTexture());
        UploadPicture(*_smallSubstrTex, ImageFile("smallSubstr.png"), kWrap);
    }
    _smallTexUploaded = true;
}

void Artefact::ReleaseTextures() {
    if (!_texUploaded) return;
    if (_fullTex) _fullTex->Release();
    if (_substrTex) _substrTex->Release();
    _texUploaded = false;
}

void Artefact::ReleaseElementTextures() {
    if (!_elementTexUploaded) return;
    for (ArtefactElement& element : _elements) {
        if (_hasSmallElements) element.smallTexture.Release();
        element.bigTexture.Release();
    }
    _elementTexUploaded = false;
}

void Artefact::ReleaseSmallTextures() {
    if (!_smallTexUploaded) return;
    Assert(_fullSmallTex != NULL);
    if (_fullSmallTex) ReleasePicture(*_fullSmallTex);
    if (_smallSubstrTex) ReleasePicture(*_smallSubstrTex);
    _fullSmallTex.reset();
    _smallSubstrTex.reset();
    _smallTexUploaded = false;
}

void Artefact::DrawElement(int i, int x, int y) {
    if (!IsElementIndex(i)) {
        Assert(0 <= i && i < (int)_elements.size());
        return;
    }
    DrawPicture(_elements[static_cast<size_t>(i)].bigTexture, x, y);
}

void Artefact::DrawSmallElement(int i, int x, int y) {
    Assert(_hasSmallElements);
    if (!_hasSmallElements) return;
    if (!IsElementIndex(i)) {
        Assert(0 <= i && i < (int)_elements.size());
        return;
    }
    DrawPicture(_elements[static_cast<size_t>(i)].smallTexture, x, y);
}
