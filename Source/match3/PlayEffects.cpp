/*
 * Builds the concrete effect objects behind a set of plain functions, so callers see only
 * GameEffectNew. The caller owns each result through the unique_ptr and must put it on the right
 * list itself, since nothing here does so. Parameters left unnamed in a definition have no
 * influence on the effect. Centres given as FPoint are rounded to whole pixels for the lightning
 * and the chip burst, and passed on unrounded to the movers.
 */
#include "match3/PlayEffects.h"

#include "core/Math.h"
#include "match3/ArtefactEffects.h"
#include "match3/BonusSlot.h"
#include "match3/FieldMovers.h"
#include "match3/LetterTextNew.h"
#include "match3/Match3.h"
#include "match3/SunEffects.h"
#include "match3/TimeEffects.h"

namespace PlayEffects {

std::unique_ptr<GameEffectNew> BonusMover(Match3& field, const FPoint& from, const BonusSlot& slot, float) {
    return std::make_unique<BonusMoverNew>(from._x, from._y, slot.x, slot.y, slot.kind, field);
}

std::unique_ptr<GameEffectNew> Flash(Match3& field, const FPoint& from, const FPoint& to, float value, float start,
                                     float lifetime) {
    return std::make_unique<FlashNew>(field, value, start, lifetime, Round(from._x), Round(from._y), Round(to._x),
                                      Round(to._y));
}

std::unique_ptr<GameEffectNew> SquareDestroyer(Match3& field, int chipType, const std::string& name, float delay,
                                               const FPoint& centre) {
    SquareDestroyerDNew::Record record;
    record.chipType = chipType;
    record.sample = name;
    record.delay = delay;
    // The record holds the field's address, not a copy, so the field must outlive the record.
    record.field = &field;
    record.x = Round(centre._x);
    record.y = Round(centre._y);
    return std::make_unique<SquareDestroyerDNew>(record);
}

std::unique_ptr<GameEffectNew> SwapBonusSquareMover(Match3& field, float speed, const Point& from, const Point& to) {
    return std::make_unique<SwapBonusSquareMoverNew>(field, speed, from, to);
}

std::unique_ptr<GameEffectNew> TimeBonus(Match3& field, float seconds, float clockReading) {
    return std::make_unique<TimeBonusNew>(seconds, clockReading, field);
}

std::unique_ptr<GameEffectNew> KillerSun(Match3& field, const std::vector<Point>& targets) {
    // Making this effect already reports the start of the burn to the field, so make it only when
    // it will really be run. The order of the targets decides each ray's colour and starting
    // point.
    return std::make_unique<KillerSunNew>(targets, field);
}

std::unique_ptr<GameEffectNew> SunBurner(Match3& field, float value) {
    // The value goes to the base class as its speed; the waves themselves move at a fixed rate in
    // SunBurnerNew::Update.
    return std::make_unique<SunBurnerNew>(value, field);
}

std::unique_ptr<GameEffectNew> NewSector(Match3& field, int sector) {
    return std::make_unique<NewSectorNew>(field, 0.4f, SunSectorColour(sector), sector, 1.0f);
}

std::unique_ptr<GameEffectNew> SunRing(Match3& field, std::uint32_t colour) {
    return std::make_unique<SunRingNew>(field, 0.2f, colour);
}

std::unique_ptr<GameEffectNew> ActiveSun(Match3& field) { return std::make_unique<ActiveSunNew>(field); }

std::unique_ptr<GameEffectNew> ArtefactMover(Match3& field, int piece, float, ParticleEffect* flame, const FPoint& from,
                                             const FPoint& to) {
    return std::make_unique<ArtefactMoverNew>(field, piece, flame, from, to);
}

std::unique_ptr<GameEffectNew> ArtefactCollecting(Match3& field) { return std::make_unique<ArtefactCollectingNew>(field); }

std::unique_ptr<GameEffectNew> ArtefactFlash(Match3& field, int piece, int, int) {
    // A piece without a light gives a null effect, so the caller must test the result before using
    // it.
    float* light = field.PieceLight(piece);
    return light ? std::make_unique<ArtefactFlashNew>(field, light) : nullptr;
}

std::unique_ptr<GameEffectNew> LevelCompleteLetter(Match3&, const std::string& letter, int offset, float delay) {
    // The delay goes in negated: 0.5 is passed as -0.5.
    auto text = std::make_unique<LetterTextNew>(letter, Point(525, 300), Point(offset, 0), -delay, 0.25f);
    text->SetMode(9);
    text->SetFont("LevelComplete");
    text->SetSample("LevelComplete");
    return text;
}

std::unique_ptr<GameEffectNew> TimeScore(Match3& field, int points) {
    return std::make_unique<TimeScoreNew>(field, float(points), 0.0f);
}

}  // namespace PlayEffects
