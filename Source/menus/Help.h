#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Spline.h"
#include "fx/EffectsContainer.h"
#include "menus/HelpFlight.h"
#include "ui/HandButtonContainer.h"
#include "ui/Widget.h"

class Artefact;
class ISpyArtefactAssembling;
class ISpyConstants;
class ISpyEffects;
class ISpyHintButton;
class ParticleEffect;
class PieceFrame;
class RectangleTexture;
class Text;
class TiXmlElement;

// One page of the manual: a picture and the text blocks laid over it.
struct HelpPage {
    RectangleTexture* picture = nullptr;
    Point position;
    std::vector<Text*> texts;
    std::vector<Point> textPositions;  // relative to the picture's position
};

// What the examples of the first three pages are doing; each start command sets what its example needs.
struct HelpExampleState {
    int artefact = -1;  // catalogue index of the example's artefact
    int nextElement = 0;
    int crystalElement = 0;
    bool complete = false;
    bool fading = false;
    float flashTime = 0.0f;
    float artAlpha = 255.0f;
    float pause = 0.0f;
    float hopPhase = -4.0f;
    float shinePos = -1.0f;
    float sunFill = 0.0f;
    int sunBurstsStarted = 0;
    float hintClock = 0.0f;
    bool hintPressed = false;
    bool hintUsed = false;
    float itemX = 585.0f, itemY = 360.0f, itemZ = 0.0f;
    Point arrow;
    float arrowAngle = 0.0f;
};

// The help screen: the pages of "HelpData.xml" turned with "Left" and "Right" in a short cross-fade, a caption and
// the buttons; "Back" is the layer script's. Turning onto one of the first three pages sends the screen the start
// of that page's example ("Set1".."Set3"): the first three pages each play a looping example of the game drawn
// over the page (HelpExamples.cpp). An artefact or picture the examples need that the game folder lacks is
// reported once where it is looked up and its part of the example draws nothing.
class Help : public Widget {
public:
    static constexpr int kSunPieces = 8;

    Help(const std::string& name, const TiXmlElement* element);
    ~Help() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Update(float dt) override;
    void Draw() override;
    void Reset() override {}
    void AcceptMessage(const Message& message) override;

    void LoadHelpData();

    const std::vector<HelpPage>& Pages() const { return _pages; }
    int CurrentPage() const { return _current; }
    int PreviousPage() const { return _previous; }
    bool IsCrossFading() const { return _fading; }
    float CrossFadeTime() const { return _fadeTime; }
    float StartDelay() const { return _startDelay; }
    // The example commands the screen has sent itself, oldest first (for the examples and their tests).
    const std::vector<std::string>& StartedExamples() const { return _started; }
    const std::string& Caption() const { return _caption; }
    HandButtonContainer& Buttons() { return _buttons; }
    float Clock() const { return _clock; }
    const HelpExampleState& Example() const { return _example; }
    const HelpFlyingElement* Flight() const { return _flight.get(); }
    const std::vector<HelpSparkle>& Bursts() const { return _bursts; }
    const ISpyArtefactAssembling* Crystal() const { return _crystal.get(); }
    const ISpyHintButton* HintButton() const { return _hintButton.get(); }

private:
    void ShowNextPage();
    void ShowPreviousPage();
    void StartCrossFade();
    void SendSet(int page);
    void DrawPage(const HelpPage& page, int alpha);

    // The examples (HelpExamples.cpp).
    void BuildExamples();
    void StartSet1();
    void StartSet2();
    void StartSet3();
    void UpdateSet1(float dt);
    void UpdateSet2(float dt);
    void UpdateSet3(float dt);
    void DrawSet1();
    void DrawSet2();
    void DrawSet3();
    void DrawArrow();
    void DrawAssembledArtefact(Artefact* artefact, int x, int y);
    void DrawChips();
    void DrawSun();
    void StartFlight(int kind, int element, int dx, int dy);
    void UploadExampleTextures();
    void ReleaseExampleTextures();
    // Draws inside a window of the widget (lower-left corner and size relative to it); the content keeps the
    // widget's coordinates moved by the shift.
    void BeginWindow(int x, int y, int width, int height, float shiftX, float shiftY);
    void EndWindow();

    EffectsContainer _effects;
    std::string _caption;
    Point _captionPos;
    std::string _captionFont;
    std::vector<HelpPage> _pages;
    HandButtonContainer _buttons;
    int _current = 0;
    int _previous = -1;
    float _fadeTime = 0.0f;
    bool _fading = false;
    RectangleTexture* _background = nullptr;
    float _startDelay = 0.0f;
    float _clock = 0.0f;
    std::vector<std::string> _started;

    EffectsContainer _flames;
    RectangleTexture* _bonus = nullptr;
    RectangleTexture* _helmetLight = nullptr;
    RectangleTexture* _arrow = nullptr;
    RectangleTexture* _artForHint = nullptr;
    RectangleTexture* _overlay = nullptr;
    RectangleTexture* _cursor = nullptr;
    struct SunPiece {
        RectangleTexture* texture = nullptr;
        int x = 0;
        int y = 0;
    };
    std::array<SunPiece, kSunPieces> _sunPieces;
    std::array<Color, kSunPieces> _burstColors;
    Artefact* _rome4 = nullptr;
    Artefact* _rome5 = nullptr;
    Artefact* _greece1 = nullptr;
    Artefact* _crystalArtefact = nullptr;
    // Which artefacts "Init" uploaded, so that "Release" gives back only those.
    std::array<bool, 4> _uploaded{};  // Rome4, Rome5, Greece1, the crystal
    std::unique_ptr<ISpyConstants> _constants;
    std::unique_ptr<ISpyEffects> _effectMap;
    std::unique_ptr<ISpyHintButton> _hintButton;
    std::unique_ptr<ISpyArtefactAssembling> _crystal;
    std::unique_ptr<PieceFrame> _frame;
    std::unique_ptr<HelpFlyingElement> _flight;
    std::vector<HelpSparkle> _bursts;
    SplinePath<float> _hopCurve;
    SplinePath<float> _cursorX;
    SplinePath<float> _cursorY;
    HelpExampleState _example;
};
