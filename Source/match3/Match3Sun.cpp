// The sun: its meter fed by big matches, the ready sun, and the burner that strikes chips across the field.
#include <algorithm>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "match3/Match3.h"
#include "match3/PlayEffects.h"
#include "match3/SunTargets.h"
#include "state/GameInfo.h"
#include "ui/ToolTip.h"

// The sun is pressed where its meter is drawn.
bool Match3::IsOnSun(const Point& p) {
    const long long dx = p.x - FieldPanels::kSunCentreX, dy = p.y - FieldPanels::kSunCentreY;
    return dx * dx + dy * dy < FieldPanels::kSunRadius * FieldPanels::kSunRadius;
}

void Match3::SetSunToolTipText() {
    const float target = _sunMeter.Target();
    if (target <= 0.0f) {
        _sunToolTipText = Text("NotReady");
    } else if (target < 1.0f) {
        _sunToolTipText = Text("SunNotExist") + " " + std::to_string(TruncateToInt(100.0 * double(target))) +
                          Text("Procent");
    } else {
        _sunToolTipText = Text("ReadyToUse");
    }
    if (_sunToolTip) _sunToolTip->SetText(_sunToolTipText);
}

// Sun energy arrives a moment after a big match.
void Match3::TakeSun() {
    Assert(_numChipsToSun.size());
    if (_numChipsToSun.empty()) return;
    const int n = _numChipsToSun.front();
    _numChipsToSun.pop_front();
    const int stage = gameInfo.ActivePlayer().stage;
    if (stage == 0 || (stage >= 2 && stage <= 7) || gameInfo.GetRound() != 1) {
        RequestTutorial("TutorialTakeSun", FPoint(509.0f, 87.0f), 2);
    }
    if (_sunReady || _sunBurning || n <= 0) return;
    const float increment = _sunIncrements[std::min(n, 15)];
    _sunMeter.AddToTarget(increment);
    const float column = StringToFloat(gameInfo.GetLevelStat("Sun")) + increment;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", double(column));
    gameInfo.SetLevelStat("Sun", buffer);
    if (_sunMeter.Target() >= 1.0f) {
        _sunMeter.SetTarget(1.0f);
        RequestTutorial("TutorialFullSun", FPoint(509.0f, 87.0f), 2);
        _sunReady = true;
    }
    SetSunToolTipText();
}

// Each sector of the meter that fills is greeted with sparkles; the seventh lights once the meter is full and
// the sun announces itself until it is used. A sector that empties may be greeted again.
void Match3::UpdateSunSectors() {
    SunSymbol* sectors = _fieldPanels.symbols;
    for (int k = 0; k < 6; ++k) {
        SunSymbol& sector = sectors[k];
        if (!sector.announced && sector.alpha >= 255) {
            sector.announced = true;
            _screenEffects.Add(PlayEffects::NewSector(*this, k));
        } else if (sector.announced && sector.alpha < 10) {
            sector.announced = false;
        }
    }
    if (_sunComplete || !(_sunMeter.Current() >= 1.0f)) return;
    _sunComplete = true;
    for (int k = 0; k < 6; ++k) sectors[k].announced = true;
    Sound::soundSystem.PlaySample("SunComplete");
    if (ParticleEffect* active = _widgetParticles.AddEffect("SunActive")) {
        active->posX = 511.0f;
        active->posY = 49.0f;
        active->Reset();
    }
    _screenEffects.Add(PlayEffects::SunBurner(*this, 0.5f));
}

// The ready sun's pulse asks for a ring each time it swells (the meter's drawing sets the stage to 1).
void Match3::UpdateSunRing() {
    if (_bumpTimer > 0.0f || _slideTimer > 0.0f || _fieldPanels.sunRingStage != 1) return;
    const std::uint32_t red = std::uint32_t(RandomInt(50, 255)), green = std::uint32_t(RandomInt(50, 255));
    _screenEffects.Add(PlayEffects::SunRing(*this, 0xFF000000u | red << 16 | green << 8));
    _screenEffects.Add(PlayEffects::ActiveSun(*this));
    _fieldPanels.sunRingStage = 2;
}

void Match3::SunStart() {
    _chain = 0;
    _timerRunning = true;
    _fieldBusy = true;
    Sound::soundSystem.PlaySample("SunStart");
    const std::vector<Point> targets = ChooseSunTargets(_grid);
    _screenEffects.Add(PlayEffects::KillerSun(*this, targets));
    if (_sunToolTip) _sunToolTip->Hide();
}

void Match3::SunBurnStarted() {
    _sunBurning = true;
    _sunReady = false;
    gameInfo.IncLevelStat("SunU");
}

void Match3::SunBurnEnded() {
    Collapse();
    _sunComplete = false;
    _fieldBusy = false;
    _sunBurning = false;
}

void Match3::SunHitSquare(int i, int j) {
    if (!Field::ValidCell(i, j)) {
        Assert(false);
        return;
    }
    Square& sq = _grid.At(i, j);
    Assert(sq.bg == Square::CELL);
    Assert(sq.chip);
    if (sq.bg != Square::CELL || !sq.chip) return;
    Chip* chip = sq.chip.get();
    if (chip->GetLock() != Chip::FREE) {
        HitLock(chip, false, 0.0f, true, 0.0f, 0.0f);
        return;
    }
    if (chip == _grid.Selected()) Deselect();
    _fieldEffects.Add(PlayEffects::SquareDestroyer(*this, chip->getType(), "",
                                                   0.0f, FPoint(float(chip->x + 20), float(chip->y + 20))));
    sq.chip.reset();
}
