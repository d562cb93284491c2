#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Geometry.h"

class EffectsContainer;
class ParticleEffect;
class TiXmlElement;

namespace Menus {

// How far a burning text has lit its letters at one moment: the alpha of every glyph and where the
// flames ride (a glyph and the fraction across it; glyph -1 leaves that flame where it is).
struct BurnFrame {
    std::vector<int> alpha;
    int rightGlyph = -1;
    float rightFraction = 0.0f;
    int leftGlyph = -1;
    float leftFraction = 0.0f;
};

// Left to right: the glyphs before the burning one are lit, it glows by how far the burn is across it.
BurnFrame RightBurnFrame(int glyphs, float progress);
// From the middle out to both ends. A single glyph simply lights by the progress; with an odd count the
// last glyph waits for the end.
BurnFrame CenterBurnFrame(int glyphs, float progress);
// The whole string fading in.
int StringBoomAlpha(float progress);

}  // namespace Menus

// One line of text that appears after its delay with a start animation: a burn with flames riding the
// burning edges, or a fade with a burst.
struct TextWithEffectsItem {
    enum Mode { CENTER_BURN = 0, RIGHT_BURN = 1, STRING_BOOM = 3 };
    enum State { WAITING = 0, APPEARING = 1, SHOWN = 2 };
    enum Align { LEFT = 0, RIGHT = 1, CENTRE = 2 };

    bool startEffectOn = false;
    bool rightFlameOn = false;
    bool leftFlameOn = false;
    bool startSoundOn = false;
    std::string startEffect;
    std::string rightFlame;
    std::string leftFlame;
    std::string startSound;
    ParticleEffect* rightFlameEffect = nullptr;  // owned by the effect observer
    ParticleEffect* leftFlameEffect = nullptr;
    std::string text;
    std::string font = "TextInPanel17";
    float showTime = 0.0f;
    float startTime = 0.0f;
    float elapsed = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    EffectsContainer* container = nullptr;
    int align = LEFT;
    bool shown = false;
    float x = 0.0f;
    float y = 0.0f;
    bool visible = true;
    int startMode = RIGHT_BURN;
    int state = WAITING;

    // Sets the text and measures it in the item's font.
    void SetText(const std::string& value);
    void Update(float dt);
    void Draw();
    // How far the start animation has come, 0..1; a start time of 0 or less is over at once.
    float Progress() const;
    // Ends the running flames: at once (they vanish), or letting their sparks die out.
    void DropFlames(bool atOnce);

private:
    float AlignedLeft() const;
    void MoveFlame(ParticleEffect* flame, int glyph, float fraction, bool fromRight);
};

// The named one-line texts of "TextWithEffects.xml", updated and drawn in name order.
class TextWithEffects {
public:
    // The items of a "Text" element: its first "FromText" child, or else its "String" children.
    void Load(const TiXmlElement* element);
    void SetContainer(EffectsContainer* container);
    void ShowAll();
    void ResetAll();
    void UpdateAll(float dt);
    void DrawAll(const Point& offset);
    // A missing name makes an item of the defaults.
    TextWithEffectsItem& GetItem(const std::string& name);
    bool AllShown() const { return _allShown; }
    const std::map<std::string, TextWithEffectsItem>& Items() const { return _items; }

private:
    void LoadStrings(const TiXmlElement* element);
    void LoadFromText(const TiXmlElement* fromText);

    std::map<std::string, TextWithEffectsItem> _items;
    bool _allShown = false;
};
