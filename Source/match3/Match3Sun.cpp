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

bool Match3::IsOnSun(const Point& p) { return Match3Parts::FieldSun::IsOnSun(p); }

void Match3::SetSunToolTipText() {
    _sunToolTipText = _sun.ToolTipText([this](const std::string& id) { return Text(id); });
    if (_sunToolTip) _sunToolTip->SetText(_sunToolTipText);
}

// Sun energy arrives a moment after a big match.
void Match3::TakeSun() {
    const std::deque<int>& numChipsToSun = _sun.Queue();
    Assert(numChipsToSun.size());
    const int n = _sun.PopQueued();
    if (n < 0) return;
    const int stage = gameInfo.ActivePlayer().stage;
    if (stage == 0 || (stage >= 2 && stage <= 7) || gameInfo.GetRound() != 1) {
        RequestTutorial("TutorialTakeSun", FPoint(509.0f, 87.0f), 2);
    }
    const Match3Parts::FieldSun::Gain gain = _sun.Feed(n);
    if (!gain.taken) return;
    const float column = StringToFloat(gameInfo.GetLevelStat("Sun")) + gain.increment;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", double(column));
    gameInfo.SetLevelStat("Sun", buffer);
    if (gain.becameReady) RequestTutorial("TutorialFullSun", FPoint(509.0f, 87.0f), 2);
    SetSunToolTipText();
}

// Each sector of the meter that fills is greeted with sparkles; once the meter is full the sun announces
// itself until it is used.
void Match3::UpdateSunSectors() {
    const Match3Parts::FieldSun::SectorNews news = _sun.UpdateSectors(_fieldPanels.symbols);
    for (int k : news.filled) _screenEffects.Add(PlayEffects::NewSector(*this, k));
    if (!news.completed) return;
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
    if (_flow.IsBumping() || _flow.IsSliding() || _fieldPanels.sunRingStage != 1) return;
    const std::uint32_t red = std::uint32_t(RandomInt(50, 255)), green = std::uint32_t(RandomInt(50, 255));
    _screenEffects.Add(PlayEffects::SunRing(*this, 0xFF000000u | red << 16 | green << 8));
    _screenEffects.Add(PlayEffects::ActiveSun(*this));
    _fieldPanels.sunRingStage = 2;
}

void Match3::SunStart() {
    _state.chain = 0;
    _state.timerRunning = true;
    _state.fieldBusy = true;
    Sound::soundSystem.PlaySample("SunStart");
    const std::vector<Point> targets = Match3Parts::ChooseSunTargets(_grid);
    _screenEffects.Add(PlayEffects::KillerSun(*this, targets));
    if (_sunToolTip) _sunToolTip->Hide();
}

void Match3::SunBurnStarted() {
    _sun.BurnStarted();
    gameInfo.IncLevelStat("SunU");
}

void Match3::SunBurnEnded() {
    Collapse();
    _sun.BurnEnded();
    _state.fieldBusy = false;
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
