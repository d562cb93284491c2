#include "match3/PlayEffects.h"

#include "match3/ArtefactEffects.h"
#include "match3/BonusSlot.h"
#include "match3/FieldMovers.h"
#include "match3/Match3.h"

// The game effects fill these in; until then the field carries out each outcome itself.
namespace PlayEffects {

std::unique_ptr<GameEffectNew> BonusMover(Match3&, const FPoint&, const BonusSlot&, float) { return nullptr; }
std::unique_ptr<GameEffectNew> Flash(Match3&, const FPoint&, const FPoint&, float, float, float) { return nullptr; }
std::unique_ptr<GameEffectNew> SquareDestroyer(Match3&, int, const std::string&, float, const FPoint&) {
    return nullptr;
}
std::unique_ptr<GameEffectNew> SwapBonusSquareMover(Match3&, float, const Point&, const Point&) { return nullptr; }
std::unique_ptr<GameEffectNew> TimeBonus(Match3&, float, float) { return nullptr; }
std::unique_ptr<GameEffectNew> KillerSun(Match3&, const std::vector<Point>&) { return nullptr; }
std::unique_ptr<GameEffectNew> SunBurner(Match3&, float) { return nullptr; }
std::unique_ptr<GameEffectNew> ArtefactMover(Match3& field, int piece, float, ParticleEffect* flame, const FPoint& from,
                                             const FPoint& to) {
    return std::make_unique<ArtefactMoverNew>(field, piece, flame, from, to);
}
std::unique_ptr<GameEffectNew> ArtefactCollecting(Match3& field) { return std::make_unique<ArtefactCollectingNew>(field); }
std::unique_ptr<GameEffectNew> ArtefactFlash(Match3& field, int piece, int, int) {
    float* light = field.PieceLight(piece);
    return light ? std::make_unique<ArtefactFlashNew>(field, light) : nullptr;
}
std::unique_ptr<GameEffectNew> LevelCompleteLetter(Match3&, const std::string&, const FPoint&, float) {
    return nullptr;
}
std::unique_ptr<GameEffectNew> TimeScore(Match3&, int) { return nullptr; }

}  // namespace PlayEffects
