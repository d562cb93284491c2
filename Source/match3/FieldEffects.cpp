/*
 * Turns the field's requests into effect objects: plain arguments go in, and a concrete effect
 * comes out behind its base type, so callers need to know nothing about the effect classes.
 * Nothing is kept between calls and nothing is started or put on a list here. The effects come
 * back in a unique_ptr that the caller owns, while the background view is a plain pointer to a
 * controller.
 */
#include "match3/FieldEffects.h"

#include "match3/FieldMovers.h"
#include "match3/FieldTexts.h"
#include "match3/LetterTextNew.h"
#include "match3/Match3.h"
#include "render/RectangleTexture.h"

namespace FieldEffects {

std::unique_ptr<GameEffectNew> FieldAppearance(Match3& field, float speed, bool disappear, float delay) {
    return std::make_unique<FieldAppearanceNew>(speed, field, disappear, delay);
}

std::unique_ptr<GameEffectNew> LevelStartText(Match3&, const Point& at, float speed, RectangleTexture* title) {
    return std::make_unique<LevelStartTextNew>(at, speed, title);
}

std::unique_ptr<GameEffectNew> GoText(Match3&, float startTime, RectangleTexture* texture, const Point& at) {
    return std::make_unique<GoTextNew>(startTime, texture, float(at.x), float(at.y));
}

std::unique_ptr<GameEffectNew> HintFrame(Match3& field, const Rect& rect, float lifetime, const Point& first,
                                         const Point& second, int kind) {
    // The effect gets only a yes or no for the kind: 0 becomes false and every other value true,
    // so kinds 1 and 2 look the same to it.
    return std::make_unique<SimpleFrameNew>(field, lifetime, kind != 0, rect, first, second);
}

std::unique_ptr<GameEffectNew> LetterText(Match3&, const std::string& text, const Point& at, float value, int mode,
                                          const std::string& font) {
    auto letters = std::make_unique<LetterTextNew>(text, at, Point(0, 0), 0.0f, value);
    letters->SetMode(mode);
    letters->SetFont(font);
    // The warnings and counts that stand on the panels carry no shadow.
    letters->SetNoShadow(mode == 6 || mode == 10 || mode == 11);
    return letters;
}

std::unique_ptr<GameEffectNew> ComboText(Match3&, const Point& at, RectangleTexture* image) {
    // Without an image the size is 0 by 0, so the pointer is not read here, but the null itself is
    // still handed on to the effect.
    const int w = image ? image->_imageWidth : 0;
    const int h = image ? image->_imageHeight : 0;
    return std::make_unique<ComboTextNew>(at, image, w, h);
}

std::unique_ptr<GameEffectNew> ScoreLevitation(Match3& field, const Point& at, const std::string& text, bool rise,
                                               int size) {
    ScoreLevitationNew::Record record;
    record.text = text;
    record.rise = rise;
    record.size = size;
    // The record carries a pointer to the field, not a copy of it.
    record.field = &field;
    return std::make_unique<ScoreLevitationNew>(record, at);
}

std::unique_ptr<GameEffectNew> ChipBurst(Match3&, const Point& centre) {
    return std::make_unique<SquareDestroyerMyNew>(centre.x, centre.y);
}

std::unique_ptr<GameEffectNew> LockBreak(Match3& field, int chipType, const std::string& sample, float delay, int i,
                                         int j, const Point& centre) {
    SquareDestroyerDNew::Record record;
    record.chipType = chipType;
    record.sample = sample;
    record.delay = delay;
    record.field = &field;
    record.i = i;
    record.j = j;
    record.x = centre.x;
    record.y = centre.y;
    return std::make_unique<SquareDestroyerDNew>(record);
}

// Nothing here deletes the controller, so whoever receives the pointer has to take care of its
// lifetime.
IController* LookBackground(Match3& field) { return new LookBackgroundNew(field); }

}  // namespace FieldEffects
