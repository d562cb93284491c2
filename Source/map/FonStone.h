#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Xml.h"

class EffectsContainer;
class RectangleTexture;
class Text;

// A fragment of a Pantheon stone: it trembles in place, shakes when the stone breaks, then falls away
// to its end point, turning, scaling and fading as the element gives.
struct FonStonePiece {
    enum State { Appear = 0, Shake = 1, Fall = 2 };

    RectangleTexture* texture = nullptr;
    Point position;
    Point toPosition;
    float scale = 1.0f;
    float alpha = 1.0f;
    float rotation = 0.0f;
    float time = 0.0f;
    float maxTime = 0.0f;
    int state = Appear;

    // "tex", "MAX_TIME", "scale", "alpha", "rotation" and the first "Position" and "ToPosition" children.
    void Read(const Xml::TiXmlElement* elem);
    void Update(float dt);
    void Draw() const;

    // The offset along the fragment's direction and the turn (degrees) of the tremble or shake now.
    void Swing(float& offset, float& angle) const;
};

// One carved stone of the Pantheon: a picture with an engraved symbol, an inserted element and an optional
// highlight. It glows additively, plays its own looping track while the mouse is over it, can fade its
// symbol out and can crumble into its fragments. The owners (the main menu's scene, the altar) decide when.
struct FonStone {
    // What MouseMove answers.
    enum Hover { Entered = 1, Left = 2, Outside = 3, Still = 4 };
    // The characters of the "texture" identifier that come before the stone's name.
    static constexpr size_t kNamePrefixLength = 14;

    RectangleTexture* texture = nullptr;
    RectangleTexture* textureOver = nullptr;
    RectangleTexture* symbolTexture = nullptr;
    RectangleTexture* middleSymbolTexture = nullptr;
    RectangleTexture* elementTexture = nullptr;
    RectangleTexture* scrollTexture = nullptr;
    Text* text = nullptr;
    Rect hitRect;
    bool hovered = false;
    float symbolAlpha = 255.0f;
    bool symbolFading = false;
    float glow = 1.0f;
    float fragmentAlpha = 1.0f;
    Point position;
    Point positionOver;
    Point symbolPosition;
    Point elementPosition;
    int elementX = 0;
    int elementY = 0;
    float elementRotation = 0.0f;
    float elementWidth = 0.0f;
    int number = 0;
    std::string soundName;
    std::string fallTextureName;
    std::string name;
    float breakTimer = 0.0f;
    float fallTimer = 0.0f;
    bool broken = false;
    bool falling = false;
    std::vector<FonStonePiece> pieces;
    // Held by pointer so that the stone can live by value in its owner's vector.
    std::unique_ptr<EffectsContainer> effects;
    bool symbolVisible = true;

    FonStone();
    FonStone(FonStone&&) noexcept;
    FonStone& operator=(FonStone&&) noexcept;
    ~FonStone();

    // Fills the stone from one "Stone" element; a missing picture is reported by the resource manager and
    // leaves that picture out of the drawing.
    void Read(const Xml::TiXmlElement* elem);
    // The owner's list from the "Stone" children of a "Stone" element, emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonStone>& list);

    void Update(float dt);
    // Stone, element, highlight, glow and, once broken, dust and fragments; stores the hit rectangle.
    void Draw();
    void DrawFragments();
    void DrawSymbol() const;
    // mouse in game space; disabled: an earlier stone already has the mouse. See Hover.
    int MouseMove(const Point& mouse, bool disabled);
    // True on the one frame the fading symbol reaches 0.
    bool UpdateSymbolFade(float dt);
    void StartCrumble();
    void ShowDust(float alpha);

    // The additive pass's alpha for a glow level.
    static float GlowAlpha(float glow);
    // The "texture" identifier without its prefix; empty when it is no longer than the prefix.
    static std::string NameFromTextureId(const std::string& id);
    // "ElementFullParam"'s rotation as the stone keeps it.
    static float ElementRotation(float rotation);
    // The stone picture's centre (where the dust rises).
    FPoint Centre() const;
};

// A copy of a stone that the main menu's intro fades out: it waits, rises into view, then fades.
struct FonIntroStone {
    RectangleTexture* texture = nullptr;
    RectangleTexture* textureOver = nullptr;
    RectangleTexture* symbolTexture = nullptr;
    RectangleTexture* elementTexture = nullptr;
    Point position;
    Point positionOver;
    Point symbolPosition;
    Point elementPosition;
    // A negative start is a wait in seconds.
    float progress = 0.0f;
    float alpha = 1.0f;
    float fadeTime = 1.5f;
    float symbolAlpha = 255.0f;
    bool symbolFading = false;

    FonIntroStone() = default;
    // The pictures and places of the stone; progress starts at pause ("pauseStone").
    FonIntroStone(const FonStone& stone, float pause);

    void Update(float dt);
    void Draw() const;
};
