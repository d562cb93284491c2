#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"

class ISpyResourceManager;
class RectangleTexture;
class TiXmlElement;

// One placed image of a hidden-object scene: a piece, a decoy, a region's mask or outline, an effect anchor.
// Image pixel u lies at centre + R(angle) * Z * (u - pivot): the picture turns (counter-clockwise, degrees) and
// zooms about its pivot pixel, which starts at the image centre. What the picture is, the level file says
// through free-form attributes ("objectId", "idArtefact", "nElement", "regionId", "effectId" ...).
//
// Failure: a missing "x", "y" or "color", a zoom of 0, an alpha outside 0..255 and a repeated attribute are
// reported and loading goes on (the alpha is brought into range; a picture zoomed to 0 is never hit). A
// texture id the level lacks leaves the picture without an image: it draws nothing and is never hit.
class ISpyPicture {
public:
    ISpyPicture(const std::string& artPrefix, const TiXmlElement* picture, ISpyResourceManager* resources);
    ISpyPicture(const ISpyPicture&) = delete;
    ISpyPicture& operator=(const ISpyPicture&) = delete;

    RectangleTexture* GetTexture() const { return _texture; }
    const FPoint& GetCenter() const { return _center; }
    const FPoint& GetCorner() const { return _corner; }
    // In image pixels from the image's origin corner.
    FPoint GetPivot() const { return _center - _corner; }
    float GetAngle() const { return _angle; }
    float GetXZoom() const { return _xZoom; }
    float GetYZoom() const { return _yZoom; }
    float GetAlpha() const { return _alpha; }
    const Color& GetColor() const { return _color; }

    bool IsAttribute(const std::string& name) const { return _attributes.count(name) != 0; }
    // The stored text; "" (reported) for a name the picture lacks.
    std::string GetAttribute(const std::string& name) const;
    // A name stored already is reported and keeps its first value.
    void AddAttribute(const std::string& name, const std::string& value);

    // 0..1; a value outside is reported and brought into range.
    void SetAlpha(float alpha);
    // Rotation and zoom act about this image pixel from now on; the picture stays where it is on screen.
    void SetPivot(const Point& pixel);

    // Whether the world point falls on an opaque pixel of the image.
    bool HitTest(const Point& p) const;
    // corner shifts the whole picture by corner - GetCorner(); zoom and extraAngle (added to the picture's
    // own) act about the pivot. highlight draws it opaque green. The picture's own placement is
    // Draw(h, GetCorner(), GetXZoom(), GetYZoom(), 0, GetColor()).
    void Draw(bool highlight, const FPoint& corner, float xZoom, float yZoom, float extraAngle,
              const Color& color) const;
    // A shine band across the unturned image at its corner: kind 1 sweeps in and back out over t in 0..1,
    // kind 2 sweeps once.
    void DrawFlash(float t, int kind) const;

    // "a<N>e<M>": true with N and M when the text has that form and both are in range (N 1..4, M >= 1).
    // Out-of-range numbers are reported and give false: such a picture belongs to no artefact of the level.
    static bool ParseObjectId(const std::string& objectId, int& nArtefact, int& nElement);

private:
    void ReadAttributes(const std::string& artPrefix, const TiXmlElement* picture);
    void DeriveArtefactElement(const std::string& artPrefix);

    RectangleTexture* _texture = nullptr;
    float _xZoom = 1.0f;
    float _yZoom = 1.0f;
    FPoint _center;
    float _angle = 0.0f;
    FPoint _corner;
    float _alpha = 1.0f;
    std::map<std::string, std::string> _attributes;
    Color _color{255, 255, 255, 255};
};

// The pictures of a level file's "objects" element, in file order, owned. "artPrefix" on the element begins
// the artefact ids that pictures derive from their object ids. An element without pictures is reported.
class ISpyPictures {
public:
    ISpyPictures(const TiXmlElement* objects, ISpyResourceManager* resources);
    ISpyPictures(const ISpyPictures&) = delete;
    ISpyPictures& operator=(const ISpyPictures&) = delete;
    ~ISpyPictures();

    int Count() const { return static_cast<int>(_pictures.size()); }
    // Null (reported) outside 0..Count() - 1.
    ISpyPicture* GetPicture(int index) const;

private:
    size_t size() const { return _pictures.size(); }

    std::vector<ISpyPicture*> _pictures;
};
