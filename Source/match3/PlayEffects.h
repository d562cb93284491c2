#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "match3/GameEffect.h"

class Match3;
class ParticleEffect;
struct BonusSlot;

// The effects that carry out the bonuses, the sun burner and the artefact pieces. Each answers the effect
// for the list named beside it, and the effect carries the outcome (the count of a slot, the chips a swap
// moves, the burner's hits). Points are field pixels for the field list and game space for the screen list.
namespace PlayEffects {

// Screen list, "BonusMover": a collected bonus flies to its slot; its end calls field.BonusArrived(slot.kind).
std::unique_ptr<GameEffectNew> BonusMover(Match3& field, const FPoint& from, const BonusSlot& slot, float speed);
// Field list, "Flash": a lightning between two chips' centres. It calls field.FlashStarted() when made and
// field.FlashEnded() when it ends (the last one ends the Flash bonus).
std::unique_ptr<GameEffectNew> Flash(Match3& field, const FPoint& from, const FPoint& to, float value, float start,
                                     float lifetime);
// Field list: a chip of the type bursting at the centre after the delay; name "Boom" for a Flash, "" else.
std::unique_ptr<GameEffectNew> SquareDestroyer(Match3& field, int chipType, const std::string& name, float delay,
                                               const FPoint& centre);
// Screen list, "SwapBonusSquareMover": takes the chip off `from` when made, puts a chip of its type on `to`
// when it lands, and delivers "SwapFinish" to the field's AcceptMessage when it is destroyed.
std::unique_ptr<GameEffectNew> SwapBonusSquareMover(Match3& field, float speed, const Point& from, const Point& to);
// Screen list, "TimeBonus": adds the seconds to the level clock (up to the level's time) a moment later and
// restarts the clock.
std::unique_ptr<GameEffectNew> TimeBonus(Match3& field, float seconds, float clockReading);
// Screen list, "KillerSun": calls field.SunBurnStarted() when made, field.SunHitSquare(i, j) for each target
// in turn (lowering the sun meter by 1.2 / targets each), and field.SunBurnEnded() at its end.
std::unique_ptr<GameEffectNew> KillerSun(Match3& field, const std::vector<Point>& targets);
// Screen list, "SunBurner": the full sun's glow until it is used.
std::unique_ptr<GameEffectNew> SunBurner(Match3& field, float value);
// Screen list, "NewSector": sparkles greeting a sector of the sun meter that has just filled.
std::unique_ptr<GameEffectNew> NewSector(Match3& field, int sector);
// Screen list, "SunRing": rings flashing round the ready sun, in the colour (ARGB).
std::unique_ptr<GameEffectNew> SunRing(Match3& field, std::uint32_t colour);
// Screen list, "ActiveSun": the ready sun's flares and rays.
std::unique_ptr<GameEffectNew> ActiveSun(Match3& field);
// Field list, "ArtefactMover": piece n flies from the field to the assembling centre with its flame.
std::unique_ptr<GameEffectNew> ArtefactMover(Match3& field, int piece, float value, ParticleEffect* flame,
                                             const FPoint& from, const FPoint& to);
// Screen list: the won level's artefact gathering its pieces.
std::unique_ptr<GameEffectNew> ArtefactCollecting(Match3& field);
// Field list: one piece lying on the field flashes.
std::unique_ptr<GameEffectNew> ArtefactFlash(Match3& field, int piece, int i, int j);
// Screen list: one letter of the won level's title, `offset` right of the title's centre, appearing after
// the delay.
std::unique_ptr<GameEffectNew> LevelCompleteLetter(Match3& field, const std::string& letter, int offset, float delay);
// Field list: the time left turned into score, `points` in all.
std::unique_ptr<GameEffectNew> TimeScore(Match3& field, int points);

}  // namespace PlayEffects
