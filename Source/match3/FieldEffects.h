#pragma once

#include <memory>
#include <string>

#include "core/Geometry.h"
#include "match3/GameEffect.h"

class IController;
class Match3;
class RectangleTexture;

// The effects the field starts when something happens on it, by what they show. Each answers the effect
// for one of the field's lists (the caller knows which), or null where no effect of that kind is made:
// the field's rules never depend on them.
namespace FieldEffects {

// The fading in (or out) of the squares, which also drives the field's own fade.
std::unique_ptr<GameEffectNew> FieldAppearance(Match3& field, float speed, bool disappear, float delay);

// Screen list: the level's title dropping in at the point, at its own speed.
std::unique_ptr<GameEffectNew> LevelStartText(Match3& field, const Point& at, float speed, RectangleTexture* title);
// Screen list: the "Go" title, starting at startTime (negative: a delay).
std::unique_ptr<GameEffectNew> GoText(Match3& field, float startTime, RectangleTexture* texture, const Point& at);
// Field list: a glowing frame around the squares of two cells (field pixels); kind 0 the move hint.
std::unique_ptr<GameEffectNew> HintFrame(Match3& field, const Rect& rect, float lifetime, const Point& first,
                                         const Point& second, int kind);
// A text of letters at the point (in the coordinates of the list it joins), in a font and mode.
std::unique_ptr<GameEffectNew> LetterText(Match3& field, const std::string& text, const Point& at, float value,
                                          int mode, const std::string& font);
// Field list: the image of a chain at the point.
std::unique_ptr<GameEffectNew> ComboText(Match3& field, const Point& at, RectangleTexture* image);
// Field list: "+15" rising from a match, or "x3" of a chain (rise false).
std::unique_ptr<GameEffectNew> ScoreLevitation(Match3& field, const Point& at, const std::string& text, bool rise,
                                               int size);
// Field list: a matched chip bursting at its centre.
std::unique_ptr<GameEffectNew> ChipBurst(Match3& field, const Point& centre);
// Field list: a lock or ice breaking on a chip after the delay ("IceBreak" or "ChipUnlock" sounds it).
std::unique_ptr<GameEffectNew> LockBreak(Match3& field, int chipType, const std::string& sample, float delay, int i,
                                         int j, const Point& centre);
// For the controller manager: the field's panels slide away to show the stage behind them.
IController* LookBackground(Match3& field);

}  // namespace FieldEffects
