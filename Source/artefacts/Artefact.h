#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "render/RectangleTexture.h"

class TiXmlElement;

// One piece of an artefact picture: where its big image lies in the whole picture, its centre, the
// points at which it sparkles and its big and small images (sizes known from load, pixels only while
// uploaded). Pieces live in place inside their artefact and are never copied.
struct ArtefactElement {
    float smallScale = 0.0f;  // small image width / big image width; 0 without small images
    int x = 0;
    int y = 0;
    int number = 0;  // running number over the whole catalogue file
    std::vector<Point> lights;
    RectangleTexture smallTexture;
    RectangleTexture bigTexture;
    int cx = 0;
    int cy = 0;
    int small_cx = 0;
    int small_cy = 0;
};

// One artefact of the catalogue: its identifier, the prefix of its image files, the geometry of its
// elements, its light colours and the textures of its pictures. It never uploads by itself: the screens
// that show it upload what they need and release it again. A missing or unreadable picture leaves its
// texture without device data, and every draw of it is skipped.
class Artefact {
public:
    explicit Artefact(int index);
    ~Artefact();
    Artefact(const Artefact&) = delete;
    Artefact& operator=(const Artefact&) = delete;

    // One "Artefact" element of the catalogue file; elementCounter numbers the elements across the file.
    void LoadFromXml(const TiXmlElement* elem, int& elementCounter);

    // Reported when empty.
    const std::string& GetId() const;
    int GetIndex() const { return _index; }
    const std::string& GetPath() const { return _path; }
    const Point& GetCenter() const { return _center; }
    const Point& GetBigShift() const { return _bigShift; }
    void SetBigShift(const Point& shift) { _bigShift = shift; }
    const Point& GetSmallSubstrShift() const { return _smallSubstrShift; }
    bool HasSmallElements() const { return _hasSmallElements; }
    bool IsPrepareLevel() const { return _isPrepareLevel; }
    // The text resource named by the identifier followed by "-Desc".
    std::string GetDescription() const;

    int GetElementCount() const { return static_cast<int>(_elements.size()); }
    bool IsElementIndex(int i) const { return 0 <= i && i < GetElementCount(); }
    // An index outside is reported and answered with an empty piece that draws nothing.
    ArtefactElement& GetElement(int i);

    // Null where the artefact has no such picture (prepare-level artefacts, small pictures not uploaded).
    RectangleTexture* GetFullTexture() const { return _fullTex.get(); }
    RectangleTexture* GetFullSmallTexture() const { return _fullSmallTex.get(); }
    RectangleTexture* GetSubstrTexture() const { return _substrTex.get(); }
    RectangleTexture* GetSmallSubstrTexture() const { return _smallSubstrTex.get(); }
    bool AreTexturesUploaded() const { return _texUploaded; }
    bool AreElementTexturesUploaded() const { return _elementTexUploaded; }
    bool AreSmallTexturesUploaded() const { return _smallTexUploaded; }

    // Each uploads once; a second call does nothing. UploadSmallTextures must alternate with its release.
    void UploadTextures();
    void UploadElementTextures();
    void UploadSmallTextures();
    void ReleaseTextures();
    void ReleaseElementTextures();
    void ReleaseSmallTextures();

    // At (x, y) as given: the element's own position is not added.
    void DrawElement(int i, int x, int y);
    void DrawSmallElement(int i, int x, int y);

    // The light colours and the timed effects drawn from them (ArtefactLights.cpp).
    void GenerateLightColors();
    void DrawElementLights(int i, float t, float alphaFactor, float scale, int dx, int dy);
    void DrawCollectedFlash(float t, const Point& pos, bool smallLightOffset);
    void DrawAssembleEffect(float t, const Point& pos);

    const SplinePath<float>& AlphaCurve() const { return _alphaCurve; }
    const SplinePath<float>& RedCurve() const { return _redCurve; }
    const SplinePath<float>& GreenCurve() const { return _greenCurve; }
    const SplinePath<float>& BlueCurve() const { return _blueCurve; }

    // The texture of "#Light" that every artefact's lights share; null until the first artefact is read.
    static RectangleTexture* LightTexture();

private:
    // The image file of this artefact with that ending; "" when the path leaves the game folder.
    std::string ImageFile(const std::string& ending) const;
    void ReadElement(const TiXmlElement* elem, int k, int& elementCounter);
    // One piece of the pop-and-shake of both timed effects, drawn at the current transform.
    void DrawShakenElement(int i, float pushOut, float lightTime, float lightScale, const Point& lightOffset,
                           float angle, float alpha, const Point& pos);

    std::deque<ArtefactElement> _elements;
    std::unique_ptr<RectangleTexture> _fullTex;
    std::unique_ptr<RectangleTexture> _fullSmallTex;
    std::unique_ptr<RectangleTexture> _substrTex;
    std::unique_ptr<RectangleTexture> _smallSubstrTex;
    bool _texUploaded = false;
    bool _elementTexUploaded = false;
    bool _smallTexUploaded = false;
    std::string _path;
    bool _pathInGameFolder = true;
    SplinePath<float> _alphaCurve;
    SplinePath<float> _redCurve;
    SplinePath<float> _greenCurve;
    SplinePath<float> _blueCurve;
    int _index = 0;
    std::string _id;
    Point _center;
    Point _bigShift;
    Point _smallSubstrShift;
    bool _hasSmallElements = false;
    bool _isPrepareLevel = true;
};
