// The map's step each frame: the flag's journey and the scroll following it, the rewind of a new journey, the
// names and covers fading, the sea, the rain, the sweep of light over the marks and the artefacts appearing.
#include <algorithm>
#include <cmath>

#include "artefacts/ISpyArtefactAssembled.h"
#include "core/Log.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "map/Map.h"
#include "map/PieceFrame.h"
#include "render/RectangleTexture.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/HandButton.h"
#include "ui/HandButtonSimple.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/ToolTip.h"

namespace Map {

namespace {
constexpr float kPi = 3.1415925f;

// Returns the exact end value outside 0..1, so the flag lands on its target without rounding
// error.
float Lerp(float from, float to, float p) {
    if (p <= 0.0f) return from;
    if (p >= 1.0f) return to;
    return from + (to - from) * p;
}
}  // namespace

// The order matters in places: the scroll steps before the flag and so sees the delay left by the
// previous frame, while the flag steps before the fades, so a cover it opens starts fading in the
// same frame. In _multMode the crystals take over from the blink timer and the piece frame.
void Map::Update(float dt) {
    // The music fades in at 0.3 per second, about 3.3 seconds from silence. Once the factor is 1
    // the volume is no longer set from here.
    if (_musicFactor < 1.0f) {
        _musicFactor = std::min(1.0f, _musicFactor + 0.3f * dt);
        Sound::soundSystem.SetMusicTrackVolume("Map", static_cast<int>(gameInfo.getMusicVolume() * _musicFactor));
    }
    UpdateRewind(dt);
    if (_journeyPulseTime >= 0.0f) {
        _journeyPulseTime += 2.0f * dt;
        // One pulse runs from 0 to pi in about 1.6 seconds. It starts over while _journeyPulse is
        // set; otherwise it plays to its end and -1 switches it off.
        if (_journeyPulseTime > kPi) _journeyPulseTime = _journeyPulse ? 0.0f : -1.0f;
    }
    UpdateToolTip(dt);
    if (_newCycleTimer > 0.0f) {
        _newCycleTimer -= dt;
        if (_newCycleTimer <= 0.0f) {
            // Zero means no countdown, so the window opens once for each time the timer is set.
            _newCycleTimer = 0.0f;
            ShowTrainWindow("MapNewCycle", "");
            _inputBlocked = true;
            _unblockTimer = 1.0f;
        }
    }
    for (MapCountryMarks& marks : _layout.marks) {
        if (marks.blink) {
            marks.blinkTime += dt;
            if (marks.blinkTime > 2.0f) {
                marks.blink = false;
                marks.blinkTime = -1.0f;
            }
        }
        if (!marks.effectStarted) {
            // Set before the name is looked at, so a country without an effect, or one whose
            // effect could not be added, is not tried again each frame.
            marks.effectStarted = true;
            if (!marks.effectName.empty() && marks.effects) {
                if (ParticleEffect* e = marks.effects->AddEffect(marks.effectName)) {
                    e->posX = static_cast<float>(marks.position.x + 18);
                    e->posY = static_cast<float>(marks.position.y + 20);
                }
            }
        }
    }
    if (!_multMode) {
        if (Running("NewCountry")) {
            // At 0.55 per second the effect is ended after about 1.8 seconds; the age goes back to
            // zero for the next one.
            _newCountryAge += 0.55f * dt;
            if (_newCountryAge > 1.0f) {
                _newCountryAge = 0.0f;
                _effects.Finish("NewCountry");
            }
        }
        _blinkTimer -= dt;
        if (_blinkTimer < 0.0f) {
            if (!_flagMoving && _countryIndex >= 0 && _countryIndex < static_cast<int>(_layout.marks.size())) {
                _layout.marks[static_cast<size_t>(_countryIndex)].blink = true;
                _layout.marks[static_cast<size_t>(_countryIndex)].blinkTime = 0.0f;
            }
            // Drawn anew even when the blink was skipped, so a moving flag costs the country one
            // blink and does not leave it waiting to fire on landing.
            _blinkTimer = RandomFloat(2.5f, 6.5f);
        }
        if (_pieceFrame) _pieceFrame->Update(dt);
    }
    _artefactPanel->Update(dt);
    UpdateRain(dt);
    if (_scroll.Update(dt, _flagDelay)) UpdateScrollButtons();
    UpdateFlag(dt);
    for (HandButton* button : _buttons.Buttons()) button->Update(dt);
    if (_startButton) _startButton->Update(dt);
    _layout.flag.time += _layout.flag.timeScale * dt;
    for (MapWave& wave : _layout.waves) wave.phase += wave.timeScale * dt;
    for (MapBoat& boat : _layout.boats) boat.phase += boat.timeScale * dt;
    for (MapCountryText& text : _layout.texts) {
        // Fading in takes about 2.9 seconds, fading out from full about 1.4.
        if (text.state == 2) {
            text.alpha += 0.35f * dt;
            if (text.alpha > 1.0f) text.state = 0;
        } else if (text.state == 3) {
            text.alpha -= 0.7f * dt;
            if (text.alpha < 0.0f) {
                text.state = 1;
                text.alpha = 0.0f;
            }
        }
    }
    for (MapCountryCover& cover : _layout.covers) {
        // Covers come in over 2 seconds and go in about 1.4. Alpha is set to the exact end value
        // when the state changes to shown or hidden.
        if (cover.state == 2) {
            cover.alpha += 0.5f * dt;
            if (cover.alpha >= 1.0f) {
                cover.state = 0;
                cover.alpha = 1.0f;
            }
        } else if (cover.state == 3) {
            cover.alpha -= 0.7f * dt;
            if (cover.alpha <= 0.0f) {
                cover.state = 1;
                cover.alpha = 0.0f;
            }
        }
    }
    if (_unblockTimer > 0.0f) {
        _unblockTimer -= dt;
        if (_unblockTimer < 0.0f) _inputBlocked = false;
    }
    UpdateSweep(dt);
    UpdateFlights(dt);
    if (_multMode) UpdateCrystals(dt);
}

// Moves each crystal through waiting, flying, splash and arrival. Arrived crystals stay in the
// list and are skipped, so index k goes on matching flag key k. At the default speed of 0.4 a
// flight takes 2.5 seconds.
void Map::UpdateCrystals(float dt) {
    for (size_t k = 0; k < _crystals.size(); ++k) {
        MapCrystal& crystal = _crystals[k];
        if (crystal.arrived) continue;
        if (crystal.delay > 0.0f) {
            crystal.delay -= dt;
            // The frame that uses up the delay does not move the crystal yet; the flight begins on
            // the next one.
            continue;
        }
        crystal.progress = std::min(1.0f, crystal.progress + crystal.speed * dt);
        // The flame is fetched from the container each frame and may be missing, so the crystal
        // can fly without one.
        ParticleEffect* flame = crystal.trail->Count() > 0 ? crystal.trail->At(0) : nullptr;
        if (!crystal.started) {
            crystal.started = true;
            flame = crystal.trail->AddEffect("BonusFlame");
        }
        const float cx = crystal.x.getGlobalFrame(crystal.progress), cy = crystal.y.getGlobalFrame(crystal.progress);
        if (flame) {
            flame->posX = cx;
            flame->posY = cy;
        }
        // With the default speed this point comes after about 2 seconds. The flag is needed
        // because progress stays above 0.8 until arrival.
        if (crystal.progress > 0.8f && !crystal.passedSplash) {
            crystal.passedSplash = true;
            if (k < _layout.flag.keys.size())
                AddEffect("MapSplash", static_cast<float>(_layout.flag.keys[k].x + 7), static_cast<float>(_layout.flag.keys[k].y + 3));
            if (k < _layout.marks.size()) {
                _layout.marks[k].blink = true;
                _layout.marks[k].blinkTime = 0.0f;
            }
            _blinkTimer = RandomFloat(25.0f, 35.0f);
            // The cover effect goes by _countryIndex and not by k, and in this method that index
            // moves on just when a crystal arrives.
            if (_countryIndex >= 0 && _countryIndex < static_cast<int>(_layout.covers.size())) {
                const Point at = _layout.covers[static_cast<size_t>(_countryIndex)].effectPosition;
                AddEffect("NewCountry3", static_cast<float>(at.x), static_cast<float>(at.y));
            }
        }
        // Progress was capped at 1, so this test is met exactly once before arrived takes the
        // crystal out of the loop.
        if (crystal.progress >= 1.0f) {
            crystal.arrived = true;
            if (crystal.picture) crystal.picture->Release();
            crystal.trail->FinishAll();
            if (_countryIndex >= 0 && _countryIndex < static_cast<int>(_layout.texts.size())) {
                _layout.texts[static_cast<size_t>(_countryIndex)].state = 2;
                _layout.texts[static_cast<size_t>(_countryIndex)].alpha = 0.0f;
            }
            if (_countryIndex >= 0 && _countryIndex < static_cast<int>(_layout.covers.size())) {
                _layout.covers[static_cast<size_t>(_countryIndex)].alpha = 1.0f;
                _layout.covers[static_cast<size_t>(_countryIndex)].state = 3;
            }
            // Comes last, because the name and the cover above still need the old index; the next
            // arrival then opens the following country.
            ++_countryIndex;
        }
    }
}

void Map::UpdateRewind(float dt) {
    if (!_rewindRunning) return;
    _rewindClock += 30.0f * dt;
    if (_rewindClock <= 1.0f) return;
    // Set to zero and not reduced by 1, so a slow frame still takes back a single mark and the
    // rewind slows down with the frame rate.
    _rewindClock = 0.0f;
    --_markIndex;
    if (_markIndex <= -1) {
        // Going back from country index 2 continues at index 1, mark 8; from index 1 it continues
        // at index 0, mark 4, as the first country has fewer rounds. Running out of marks in
        // country 0 ends the rewind with mark -1, for which UpdateFlag adds no standing effect.
        if (_countryIndex >= 2) {
            --_countryIndex;
            _markIndex = 8;
        } else if (_countryIndex == 1) {
            _countryIndex = 0;
            _markIndex = 4;
        } else {
            _markIndex = -1;
            _rewindRunning = false;
        }
    }
}

void Map::UpdateToolTip(float dt) {
    if (!_toolTipShown || !_toolTip) return;
    _arrowTime += dt;
    // One timer serves two phases. Its first run-out shows the tip and reloads the timer with the
    // display time; the second hides the tip and notes that it is no longer needed. _toolTipShown
    // therefore has to be true during the wait already.
    if (_toolTipTimer >= 0.0f) {
        _toolTipTimer -= dt;
        if (_toolTipTimer < 0.0f) {
            if (_toolTip->IsShown()) {
                _toolTip->Hide();
                _toolTipShown = false;
                gameInfo.SetNeedShowMapAltarTip(false);
            } else {
                MouseMove(Point(0, 0));
                _toolTip->Show();
                _toolTipTimer = gameInfo.Constants().timeShowHint;
                _inputBlocked = true;
                _unblockTimer = 1.0f;
            }
        }
    }
    _toolTip->Update(dt);
}

void Map::UpdateRain(float dt) {
    // At 0.2 per second the limit of 7 is reached after 35 seconds, so dry and rainy spells of
    // that length take turns.
    _rainTimer += 0.2f * dt;
    ParticleEffect* rain = Running("MapRain");
    if (_rainTimer > 7.0f) {
        _rainTimer = 0.0f;
        if (rain) {
            _effects.Finish("MapRain");
        } else {
            // The first place lies over the first country's coast: no rain there while it is the player's.
            const int stage = gameInfo.getStage();
            // getStage counts from 1, so 1 is the first country; a stage beyond the seventh is
            // treated in the same way.
            const bool skipFirst = stage == 1 || stage > kCountries;
            int index = static_cast<int>(RandomFloat(skipFirst ? 1.0f : 0.0f, 4.0f));
            // Cutting off the fraction gives 0 to 3, or 1 to 3 without the first place. The clamp
            // covers a draw of exactly 4, which would lie past the last index used.
            index = std::clamp(index, skipFirst ? 1 : 0, 3);
            _rainIndex = index;
            _rainPos = _rainPlaces[static_cast<size_t>(index)];
            AddEffect("MapRain", static_cast<float>(_rainPos.x), static_cast<float>(_rainPos.y));
        }
    } else if (rain) {
        // Worked out from the fixed start place, so no error builds up: the rain drifts 130 pixels
        // to the right, about 92 of them by half time.
        rain->posX = static_cast<float>(_rainPos.x) + 130.0f * std::sin(_rainTimer * kPi / 2.0f / 7.0f);
    }
}

void Map::UpdateFlag(float dt) {
    if (!_flagMoving) {
        // The standing flag's effect is added again whenever none is running, except in _multMode
        // or with no current mark.
        if (_flagShown && _markIndex != -1 && !Running("FlagEffect") && !_multMode)
            AddEffect("FlagEffect", _flagPos._x + 9.0f, _flagPos._y + 2.0f);
        return;
    }
    ParticleEffect* move = Running("FlagMove");
    if (!move) move = AddEffect("FlagMove", 0.0f, 0.0f);
    if (move) {
        // The trail uses the position of the previous frame, since _flagPos is set at the end, and
        // it already shows while the start delay runs.
        move->posX = _flagPos._x + 4.0f;
        move->posY = _flagPos._y + 4.0f;
    }
    if (_flagDelay > 0.0f) {
        _flagDelay -= dt;
        return;
    }
    // Progress is exactly zero just before the first step of the flight, so the sounds mark the
    // start and not the delay.
    if (_flagProgress == 0.0f) {
        Sound::soundSystem.PlaySample("MoveRollInMap");
        Sound::soundSystem.PlaySample("MoveFlagInMap");
    }
    _flagProgress += 0.7f * dt;
    if (_flagProgress > 1.0f) {
        _flagProgress = 1.0f;
        _flagMoving = false;
        _effects.Finish("FlagMove");
    }
    // Reached after about 0.86 of the 1.43 seconds of flight; _splashMade keeps it to once
    // although the test stays true.
    if (_flagProgress > 0.6f && !_splashMade) {
        _splashMade = true;
        AddEffect("MapSplash", static_cast<float>(_flagFrom.x + 7), static_cast<float>(_flagFrom.y + 3));
        // Round 1 means that the flag is entering a new country, so its cover starts to fade from
        // full and its name comes in from nothing. The stage counts from 1 and the lists from 0,
        // hence the minus 1.
        if (gameInfo.GetRound() == 1) {
            Sound::soundSystem.PlaySample("NewCountry");
            const int country = gameInfo.getStage() - 1;
            if (country >= 0 && country < static_cast<int>(_layout.covers.size())) {
                MapCountryCover& cover = _layout.covers[static_cast<size_t>(country)];
                AddEffect("NewCountry3", static_cast<float>(cover.effectPosition.x),
                          static_cast<float>(cover.effectPosition.y));
                cover.alpha = 1.0f;
                cover.state = 3;
            }
            if (country >= 0 && country < static_cast<int>(_layout.texts.size())) {
                _layout.texts[static_cast<size_t>(country)].state = 2;
                _layout.texts[static_cast<size_t>(country)].alpha = 0.0f;
            }
        }
    }
    const float p = _flagProgress;
    // The sine adds up to 15 to y in the middle and practically nothing at the ends: from y 200 to
    // 300 the halfway value is 265.
    _flagPos = FPoint(Lerp(static_cast<float>(_flagFrom.x), static_cast<float>(_flagTarget.x), p),
                      Lerp(static_cast<float>(_flagFrom.y), static_cast<float>(_flagTarget.y), p) +
                          15.0f * std::sin(p * kPi));
}

// Sends a light from the current mark over the rounds still ahead, country by country. Its own
// country and mark counters leave the player's position untouched.
void Map::UpdateSweep(float dt) {
    // At the last mark of the last country there is nothing ahead to sweep.
    if (_countryIndex == 6 && _markIndex == 9) return;
    _sweepTimer -= dt;
    if (_sweepTimer < 0.0f) {
        // The next wait is drawn even if the flag is moving, which drops this sweep. A start
        // during a running sweep sends the light back to the current mark.
        _sweepTimer = RandomFloat(14.0f, 24.0f);
        if (!_flagMoving) {
            Sound::soundSystem.FadeInTrack("AllPointFlash", 0.3f, true);
            _sweepRunning = true;
            _sweepCountry = _countryIndex;
            _sweepMark = _markIndex;
            _sweepClock = 0.0f;
        }
    }
    if (!_sweepRunning) return;
    // A mark takes about 0.07 seconds, or 0.25 in _multMode, and never less than a frame.
    _sweepClock += (_multMode ? 4.0f : 15.0f) * dt;
    if (_sweepClock > 1.0f) {
        _sweepClock = 0.0f;
        ++_sweepMark;
        const int rounds = RoundsOfCountry(_sweepCountry);
        if (_sweepMark >= rounds) {
            ++_sweepCountry;
            // This tick goes to the blink of the new country's picture; -1 makes the next tick
            // begin with mark 0.
            _sweepMark = -1;
            if (_sweepCountry >= kCountries) {
                _sweepRunning = false;
                Sound::soundSystem.FadeOutTrack("AllPointFlash", 2.0f);
                return;
            }
            if (_sweepCountry < static_cast<int>(_layout.marks.size())) {
                _layout.marks[static_cast<size_t>(_sweepCountry)].blink = true;
                _layout.marks[static_cast<size_t>(_sweepCountry)].blinkTime = 0.0f;
            }
            _blinkTimer = RandomFloat(2.5f, 3.5f);
            return;
        }
        // The sweep counts the planned rounds, not the listed ones, so a missing mark takes its
        // time without a light.
        if (_sweepCountry < static_cast<int>(_layout.marks.size()) &&
            _sweepMark < static_cast<int>(_layout.marks[static_cast<size_t>(_sweepCountry)].rounds.size())) {
            const Point at = _layout.marks[static_cast<size_t>(_sweepCountry)].rounds[static_cast<size_t>(_sweepMark)];
            // Judged by the planned number of rounds, so a short list does not shift which marks
            // count as big.
            const bool big = IsBigMark(_sweepMark, rounds);
            AddEffect("AllPointMove", static_cast<float>(at.x + (big ? 12 : 8)), static_cast<float>(at.y + (big ? 14 : 8)));
        }
    }
}

void Map::UpdateFlights(float dt) {
    // Leaving early on an empty list makes the closing steps below run once, in the frame in which
    // the last flight lands.
    if (_flights.empty()) return;
    for (auto it = _flights.begin(); it != _flights.end();) {
        it->progress += it->speed * dt;
        if (it->progress > 1.0f) {
            if (it->slot) it->slot->SetNormal();
            // erase returns the following flight, so the iterator is advanced just in the other
            // branch.
            it = _flights.erase(it);
        } else {
            ++it;
        }
    }
    if (!_flights.empty()) return;
    const int count = gameInfo.GetStageArtefactCount(), round = gameInfo.GetRound();
    // The flash needs both numbers to fit: 8 artefacts at round 6 or 12 at round 10. The piece
    // frame below is made in either case.
    if ((count == 8 && round == 6) || (count == 12 && round == 10)) {
        _artefactPanel->StartCollectedFlash();
        Sound::soundSystem.PlaySample("MapAllCollected");
    }
    MakePieceFrame(PlayerSlotIndex());
}

}  // namespace Map
