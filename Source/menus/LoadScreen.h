#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fx/EffectsContainer.h"
#include "ui/Widget.h"

class RectangleTexture;
class TiXmlElement;

namespace Menus {

// A picture the front end reads from its own file (not a resource of the lists): loaded, uploaded at once,
// filtered linearly; its device texture goes with it.
struct PictureRelease {
    void operator()(RectangleTexture* picture) const;
};
using OwnedPicture = std::unique_ptr<RectangleTexture, PictureRelease>;
OwnedPicture LoadOwnedPicture(const std::string& path);

// The loading screen's pictures, as the splashes and the load screen share them.
extern const char* const kLoadingBackgroundPath;
extern const char* const kLoadingLabelPath;
extern const char* const kLogoTextPath;

// One stone of "LoadScreen.xml": its picture's path and where it stands in game space.
struct StonePlace {
    std::string picture;
    int x = 0;
    int y = 0;
};
// The "Stone" elements of the root, in order; a stone without a picture or a place is left out.
std::vector<StonePlace> ReadStonePlaces(const TiXmlElement* root);
// The same from the file's text; false (and nothing) when it is no XML document.
bool ReadStonePlacesFromText(const std::string& text, std::vector<StonePlace>& stones);

// How much of the bar of stones a step shows: the first `full` stones opaque, the next at `partialAlpha`.
struct StoneFill {
    int full = 0;
    int partialAlpha = 0;  // of stone `full`, when there is one
};
// stepsDrawn of stepsExpected, over a bar of `stones` (at most eight count); an expectation of 0 or less
// counts as one step.
StoneFill LoadingStoneFill(int stepsDrawn, int stepsExpected, int stones = 8);

// The program-wide copy of the loading screen that the loaders' steps draw while they work.
void LoadLoadingScreenTextures();
// Frees it and ends the loading screen for good; only the first call acts, and none for the screensaver.
void ReleaseLoadingScreenTextures();
// Whether a step now draws: pictures loaded, not yet released, not the screensaver.
bool LoadingScreenDrawable();
// The loading screen after stepsDrawn earlier steps, into the frame the caller has begun.
void DrawLoadingStep(int stepsDrawn, int stepsExpected);

}  // namespace Menus

struct LoadingStone {
    Menus::OwnedPicture picture;
    int x = 0;
    int y = 0;
};

// The loading screen as a layer's widget: the background, the stones, the "Loading" picture, and once it
// is told "SetMode" the pulsing click-to-start text; a press anywhere queues "Start" for the scripts.
class LoadScreenWidget : public Widget {
public:
    LoadScreenWidget(const std::string& name, const TiXmlElement* element);
    ~LoadScreenWidget() override;

    bool MouseDown(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    int Mode() const { return _mode; }
    float ModeFade() const { return _modeFade; }
    size_t StoneCount() const { return _stones.size(); }
    // The "Loading" picture's alpha and the click-to-start text's, as drawn now.
    int LoadingLabelAlpha() const;
    int ClickToStartAlpha() const;

private:
    void Release();

    float _time = 0.0f;
    float _modeFade = -1.0f;
    Menus::OwnedPicture _background;
    Menus::OwnedPicture _logoText;
    Menus::OwnedPicture _loadingLabel;
    EffectsContainer _effects;
    std::vector<std::unique_ptr<LoadingStone>> _stones;
    std::string _clickToStart;
    int _mode = 0;
};
