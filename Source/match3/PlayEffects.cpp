#include "match3/PlayEffects.h"

#include "match3/BonusSlot.h"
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
std::unique_ptr<GameEffectNew> ArtefactMover(Match3&, int, float, ParticleEffect*, const FPoint&, const FPoint&) {
    return nullptr;
}
std::unique_ptr<GameEffectNew> ArtefactCollecting(Match3&) { return nullptr; }
std::unique_ptr<GameEffectNew> ArtefactFlash(Match3&, int, int, int) { return nullptr; }
std::unique_ptr<GameEffectNew> LevelCompleteLetter(Match3&, const std::string&, const FPoint&, float) {
    return nullptr;
}
std::unique_ptr<GameEffectNew> TimeScore(Match3&, int) { return nullptr; }

}  // namespace PlayEffects
