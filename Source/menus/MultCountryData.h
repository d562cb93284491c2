#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "levels/MenuEffectFile.h"

class MultCountry;
class RectangleTexture;
class Text;

namespace Menus {

// One caption line of a scene: shown `time` seconds after a `pause`, centred on `pos`. A line whose text id
// names no text keeps its timing and draws nothing.
struct SceneTextLine {
    Text* text = nullptr;
    std::string textId;
    float time = 0.0f;
    float pause = 0.0f;
    Point pos;
};

// The caption sequencer of a scene: one line after the other, each fading in at 250 alpha a second and out
// during its last second, with one silent second before the first.
class SceneTexts {
public:
    void Reset();
    void Update(float dt);
    void Draw() const;
    // The line shown now, or null.
    const SceneTextLine* Current() const;

    float _alpha = 0.0f;
    float _pause = 0.0f;
    float _time = 1.0f;
    int _index = -1;
    std::vector<SceneTextLine> _lines;
};

// The soft dark band a caption stands on, so that it reads over a bright picture: the line's box (width and height
// in screen units, centred there) with a margin that fades out; alpha (0..1) follows the line's own fade.
void DrawCaptionBand(const Point& centre, int width, int height, float alpha);
// Each of the band's nested layers; where all of them lie, behind the letters, the shade is about half black.
constexpr float kCaptionBandLayerAlpha = 48.0f;

// A further track of a scene, started `pause` seconds after the scene; a negative countdown is disarmed.
struct SceneMusic {
    std::string name;
    float pause = 0.0f;
    float countdown = -1.0f;
};

// One part of a cut-scene: a movie file with its music, captions and timed tracks.
class Scene {
public:
    void Reset();
    void Update(float dt);
    void StopSounds(bool all);
    // Reset and the scene's music started.
    void Start();

    std::string _movieName;
    std::string _musicName;
    SceneTexts _texts;
    std::vector<SceneMusic> _music;
};

enum LayingState { STATE_CURRENT = 0, STATE_OPENING = 1, STATE_CLOSING = 2, STATE_HOVER = 3, STATE_IDLE = 4 };

// One cut-scene: its tile on the history screen, its scenes or video, its crystal.
class Laying {
public:
    void SetState(int state);
    void Update(float dt);
    // The tile's glow for the switch between layings at the widget's switch clock; an opening laying becomes
    // the current one and a closing one idle once the clock has passed 1.
    float SwitchGlow(float layTime);
    // The hover glow; a finished fall returns the laying to idle.
    float HoverGlow();
    void HoverEnter();
    void HoverLeave();
    // The current scene, or null when the laying has none of that index.
    Scene* CurrentScene();
    void Draw(float offset, bool withTile) const;

    RectangleTexture* _texture = nullptr;
    RectangleTexture* _textureNoOpen = nullptr;
    RectangleTexture* _textureNoMult = nullptr;
    bool _isOpen = false;
    bool _isSelected = false;
    bool _isHover = false;
    Rect _rect;
    MultCountry* _owner = nullptr;
    std::string _countryName;
    std::string _videoName;
    std::string _crystalName;
    std::vector<Scene> _scenes;
    int _currentScene = 0;
    Point _position;
    Point _posCrystal;
    float _alpha = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    float _textAlpha = 0.0f;
    int _state = STATE_IDLE;
    bool _hoverAnim = false;
    float _hoverTime = 0.0f;
    float _hoverFrom = 0.0f;
};

// The intro's camera of section "Mult".
struct MultIntroData {
    float endScaleSity = 0.0f;
    float startScaleSity = 0.0f;
    float scaleAltar = 0.0f;
    float mapTimerScale = 0.0f;
    SplinePath<float> sityX, sityY, mapX, mapY;
    std::vector<float> timeIntro;
    float posAltar[3] = {0.0f, 0.0f, 0.0f};
};

constexpr int kLayingCount = 8;       // the intro and the seven countries
constexpr int kIntroScenes = 5;       // the intro plays scenes 0 to 4
constexpr int kCountryScenes = 3;     // a country without a video plays three
constexpr int kIntroKeys = 7;         // the intro's time keys 0 to 6

// A picture of the screen, switched to linear filtering (and clamped addressing when asked); null for an empty
// id or one nobody has (the lookup tells that).
RectangleTexture* MultTexture(const std::string& id, bool clamp = false);

// Reads the layings of section "MultCountry". Whatever the file lacks is reported once, naming the file and
// the laying: a laying or scene without its required attributes, a caption line without "Text" or a music entry
// without "Name" is left out (a scene left out ends its cut-scene there); fewer layings or scenes than the
// game plays are told too.
std::vector<Laying> ReadLayings(const Levels::MenuEffectFile& file, MultCountry* owner);
// The section's buttons ("Button" and "ButtonSkip" of its first "Button").
std::vector<Levels::MenuButtonLayout> ReadMultButtons(const Levels::MenuEffectFile& file, const std::string& inner);
// Reads the intro's camera of section "Mult"; fewer than seven time keys are reported once.
MultIntroData ReadIntro(const Levels::MenuEffectFile& file);

}  // namespace Menus
