// The bonuses: the four slots, bonus chips collected at the bottom of the field, aiming, and what each
// bonus does to the field when it is released on it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Log.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "match3/FieldEffects.h"
#include "match3/Match3.h"
#include "match3/PlayEffects.h"
#include "state/GameInfo.h"
#include "state/UsersGameExp.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"

namespace {

// Colour chips a Swap bonus may take: types of the chip pictures.
bool IsSwappableType(int type) { return type >= 0 && type <= 17; }

FPoint CentreOf(const Chip& chip) {
    return FPoint(float(chip.x + Field::CELL / 2), float(chip.y + Field::CELL / 2));
}

}  // namespace

void Match3::UseBonus(int kind) {
    BonusSlot& slot = Slot(kind);
    if (slot.count <= 0) return;
    --slot.count;
    gameInfo.setBonusCount(kind, slot.count);
}

void Match3::BonusArrived(int kind) {
    if (kind < 0 || kind >= kBonusSlotCount) return;
    BonusSlot& slot = _slots[kind];
    ++slot.count;
    gameInfo.setBonusCount(kind, slot.count);
    RequestTakeTutorial(-3 - kind);
}

void Match3::StartParticle(const std::string& name, float x, float y, float delay) {
    if (delay > 0.0f) {
        _pendingParticles.push_back(PendingParticle{name, x, y, delay});
        return;
    }
    if (ParticleEffect* effect = _fieldParticles.AddEffect(name)) {
        effect->posX = x;
        effect->posY = y;
        effect->Reset();
    }
}

void Match3::UpdatePendingParticles(float t) {
    std::vector<PendingParticle> due;
    for (auto it = _pendingParticles.begin(); it != _pendingParticles.end();) {
        it->delay -= t;
        if (it->delay > 0.0f) {
            ++it;
            continue;
        }
        due.push_back(*it);
        it = _pendingParticles.erase(it);
    }
    for (const PendingParticle& start : due) StartParticle(start.name, start.x, start.y, 0.0f);
}

// --- Collecting at the bottom of the columns ---

bool Match3::CollectBottomChips() {
    bool collected = false;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Square& sq = _grid.At(i, j);
            if (sq.bg == Square::NONE) continue;
            if (sq.bg == Square::BLOCK || !sq.chip || !sq.chip->IsSettled()) break;
            const int type = sq.chip->getType();
            if (type >= 0) break;
            if (type < -2) {
                if (sq.chip.get() == _grid.Selected()) Deselect();
                CollectChip(*sq.chip);
                sq.chip.reset();
            } else if (type == Chip::DEBRIS) {
                Chip& chip = *sq.chip;
                chip.SetState(Chip::FLYING_OFF);
                chip.velocityY = 0.0f;
                chip.angularSpeed = float(RandomUnit() * 199.999 - 100.0);
                if (&chip == _grid.Selected()) Deselect();
                _grid.Removed().push_back(std::move(sq.chip));
            } else {
                // -2 is no chip type of a level; it stays where it lies.
                break;
            }
            sq.removalWait = 0.1f;
            collected = true;
        }
    }
    return collected;
}

void Match3::CollectChip(Chip& chip) {
    const int type = chip.getType();
    const Point& origin = _grid.Origin();
    const FPoint screen(origin.x + chip.x + chip.offsetX, origin.y + chip.y + chip.offsetY);
    if (type <= Chip::ARTEFACT_FIRST) {
        const int piece = Chip::ARTEFACT_FIRST - type;
        gameInfo.ActivePlayer().pieces += 1;
        ParticleEffect* flame = _fieldParticles.AddEffect("ArtefactFlame1");
        const FPoint from(chip.x + chip.offsetX, chip.y + chip.offsetY);
        // The flame starts where the piece leaves; its mover carries it on.
        if (flame) {
            flame->posX = from._x + Field::CELL / 2;
            flame->posY = from._y + Field::CELL / 2;
        }
        // The piece flies into its place in the artefact picture.
        const FPoint to(float(_artefactOrigin.x - origin.x), float(_artefactOrigin.y - origin.y));
        _fieldEffects.Add(PlayEffects::ArtefactMover(*this, piece, 0.25f, flame, from, to));
        _piecesInFlight.push_back(piece);
        if (_piecesInFlight.size() >= 2) {
            const std::string text = GetStringResource("PiecesOfArtefact") + " x" + std::to_string(_piecesInFlight.size());
            _fieldEffects.Add(FieldEffects::LetterText(*this, text, Point(chip.x, chip.y + Field::CELL), 0.5f, 8,
                                                       "ActiveFont"));
        }
        Schedule<&Match3::PieceArrived>(3500);
        int mask = _collectedPieces;
        for (int n : _piecesInFlight) {
            if (n >= 0 && n < Field::MAX_ARTEFACT_NUM) mask |= 1 << n;
        }
        const int all = (1 << std::clamp(_pieceCount, 0, Field::MAX_ARTEFACT_NUM)) - 1;
        if (_pieceCount > 0 && (mask & all) == all && !_levelOver) {
            _levelOver = true;
            for (BonusSlot& slot : _slots) {
                if (slot.state == BonusSlot::HOVERED) slot.state = BonusSlot::NORMAL;
            }
            EndArtefactHovers();
            if (_sunToolTip) _sunToolTip->Hide();
            if (_eyeToolTip) _eyeToolTip->Hide();
            if (_bonusToolTip) _bonusToolTip->Hide();
            CancelBonus();
            Sound::soundSystem.PlaySample("DropBonus");
            _selectedBonus = -1;
            _bonusDragging = false;
            Schedule<&Match3::CheckAllPieces>(4500);
        }
        return;
    }
    const int kind = -3 - type;
    if (kind < 0 || kind >= kBonusSlotCount) return;
    _screenEffects.Add(PlayEffects::BonusMover(*this, screen, _slots[kind], 0.6f));
}

// --- Aiming ---

bool Match3::IsCurrentBonusApplicable(int x, int y) const {
    if (!Field::ValidCell(x, y)) return false;
    const Square& sq = _grid.At(x, y);
    switch (_selectedBonus) {
        case FLASH_BONUS: return sq.bg == Square::CELL && sq.chip && sq.chip->getType() >= 0;
        case SWAP_BONUS: return sq.chip && sq.chip->getType() >= 0;
        case BOMB_BONUS:
        case TIME_BONUS_KIND: return true;
        default: return false;
    }
}

void Match3::BonusAim(const Point& p) {
    const Point cell(_grid.ColumnAt(p.x), _grid.RowAt(p.y));
    if (cell == _bonusTarget) return;
    _bonusTarget = cell;
    ClearBonusHighlight();
    if (Field::ValidCell(cell.x, cell.y) && _grid.At(cell.x, cell.y).bg == Square::CELL &&
        IsCurrentBonusApplicable(cell.x, cell.y)) {
        HighlightBonusArea(cell.x, cell.y);
    }
}

void Match3::HighlightBonusArea(int x, int y) {
    Assert(IsCurrentBonusApplicable(x, y));
    if (!Field::ValidCell(x, y)) return;
    auto mark = [](Square& sq) {
        if (sq.bg != Square::CELL || !sq.chip) return;
        if (!sq.chip->highlighted) sq.chip->highlightTime = 0.0f;
        sq.chip->highlighted = true;
    };
    if (_selectedBonus == FLASH_BONUS) {
        const Chip* target = _grid.At(x, y).chip.get();
        if (!target) return;
        const int type = target->getType();
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                Square& sq = _grid.At(i, j);
                if (sq.chip && sq.chip->getType() == type) mark(sq);
            }
        }
    } else if (_selectedBonus == BOMB_BONUS) {
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                if (std::abs(dx) + std::abs(dy) > 2 || !Field::ValidCell(x + dx, y + dy)) continue;
                mark(_grid.At(x + dx, y + dy));
            }
        }
    }
}

void Match3::ClearBonusHighlight() {
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Square& sq = _grid.At(i, j);
            if (sq.bg == Square::CELL && sq.chip) sq.chip->highlighted = false;
        }
    }
}

// --- Taking and dropping ---

void Match3::TakeBonus(int kind) {
    if (kind < 0 || kind >= kBonusSlotCount) return;
    Deselect();
    HideBonusHint();
    if (_selectedBonus >= 0 && _slots[_selectedBonus].count > 0) _slots[_selectedBonus].state = BonusSlot::NORMAL;
    Sound::soundSystem.PlaySample("DropBonus");
    _selectedBonus = kind;
    _lastBonus = kind;
    _bonusDragging = true;
    _bonusUsed = false;
    _bonusTarget = Point(-1, -1);
    _bonusPos = FPoint(_slots[kind].x, _slots[kind].y);
    _swapFirst = Point(-1, -1);
    _slots[kind].state = BonusSlot::PRESSED;
    Sound::soundSystem.PlaySample("TakeBonus");
    const BonusKindInfo& info = BonusInfo(kind);
    if (info.tipHint[0] && !gameInfo.IsHintShow(info.tipHint)) ShowBonusHint(Text(info.tipText));
    if (info.takeHint[0] && !gameInfo.IsHintShow(info.takeHint)) gameInfo.ShowHint(info.takeHint);
}

void Match3::DropBonus(bool withSound) {
    if (_selectedBonus >= 0 && _selectedBonus < kBonusSlotCount) _slots[_selectedBonus].state = BonusSlot::NORMAL;
    ClearBonusHighlight();
    HideBonusHint();
    if (withSound) Sound::soundSystem.PlaySample("DropBonus");
    if (Chip* chip = _grid.Selected()) {
        if (_swapFirst.x >= 0 && chip->IsSelected()) chip->Unselect();
    }
    _selectedBonus = -1;
    _bonusDragging = false;
    _bonusTarget = Point(-1, -1);
    _swapFirst = Point(-1, -1);
}

void Match3::CancelBonus() {
    HideBonusHint();
    if (_selectedBonus >= 0 && _selectedBonus < kBonusSlotCount && _slots[_selectedBonus].count > 0) {
        _slots[_selectedBonus].state = BonusSlot::NORMAL;
    }
    _selectedBonus = -1;
    _bonusDragging = false;
}

bool Match3::PressOnSlots(const Point& p) {
    for (int kind = 0; kind < kBonusSlotCount; ++kind) {
        if (kind == TIME_BONUS_KIND && gameInfo.getRelaxedMode()) continue;
        BonusSlot& slot = _slots[kind];
        if (!slot.Contains(p.x, p.y) || slot.count <= 0) continue;
        slot.state = BonusSlot::PRESSED;
        if (_selectedBonus != kind) {
            TakeBonus(kind);
            MouseMove(p);
            return true;
        }
        DropBonus(true);
        MouseMove(p);
    }
    return false;
}

void Match3::ReleaseBonus(const Point& p) {
    if (!_bonusDragging || _selectedBonus < 0) return;
    const int kind = _selectedBonus;
    BonusSlot& slot = _slots[kind];
    if (kind == TIME_BONUS_KIND) {
        if (slot.Contains(p.x, p.y) && slot.count > 0) {
            slot.state = BonusSlot::PRESSED;
            ApplyBonus(TIME_BONUS_KIND, -1, -1);
            slot.state = BonusSlot::NORMAL;
            UseBonus(kind);
        } else {
            ClearBonusHighlight();
            HideBonusHint();
            slot.state = BonusSlot::NORMAL;
        }
        _selectedBonus = -1;
        _bonusDragging = false;
        return;
    }
    if (!Field::ValidCell(_bonusTarget.x, _bonusTarget.y)) return;
    if (!ApplyBonus(kind, _bonusTarget.x, _bonusTarget.y)) return;
    _chain = 0;
    ClearBonusHighlight();
    HideBonusHint();
    slot.state = BonusSlot::NORMAL;
    UseBonus(kind);
    _selectedBonus = -1;
    _bonusDragging = false;
}

void Match3::HoverSlots(const Point& p) {
    bool onSlot = false;
    for (int kind = 0; kind < kBonusSlotCount; ++kind) {
        if (kind == TIME_BONUS_KIND && gameInfo.getRelaxedMode()) continue;
        BonusSlot& slot = _slots[kind];
        const bool inside = slot.Contains(p.x, p.y);
        if (inside && slot.count > 0 && _bonusToolTip && !LookingAtBackground()) {
            onSlot = true;
            if (!_bonusToolTip->IsShown()) _bonusToolTip->SetText(Text(BonusInfo(kind).nameText));
            if (_bonusDragAlpha <= 0.0f) _bonusToolTip->ShowAt(p);
        }
        if (slot.count >= 1 && slot.state != BonusSlot::PRESSED) {
            slot.state = inside ? BonusSlot::HOVERED : BonusSlot::NORMAL;
        }
    }
    if (!onSlot && _bonusToolTip) _bonusToolTip->Hide();
    if (_sunToolTip && !LookingAtBackground()) {
        if (IsOnSun(p)) _sunToolTip->ShowAt(p);
        else _sunToolTip->Hide();
    }
}

void Match3::UpdateBonusDrag(float t) {
    const bool dragged = _selectedBonus >= 0 && _selectedBonus != TIME_BONUS_KIND;
    _bonusDragAlpha = dragged ? std::min(1.0f, _bonusDragAlpha + 8.0f * t) : std::max(0.0f, _bonusDragAlpha - 8.0f * t);
    // The icon by the pointer is the bonus in the hand; a bonus taken instead fades the old icon out first.
    if (dragged) _nextCursorIcon = _selectedBonus;
    if (_cursorIcon != _nextCursorIcon) {
        _cursorIconAlpha = std::max(0.0f, _cursorIconAlpha - 1024.0f * t);
        if (_cursorIconAlpha <= 0.0f) _cursorIcon = _nextCursorIcon;
    } else {
        _cursorIconAlpha = std::min(255.0f, _cursorIconAlpha + 1024.0f * t);
    }
    // The game's own cursor is wider than the system's: the icon keeps clear of it.
    _cursorIconPoint = FPoint(float(_mousePoint.x + 15 + (gameInfo.getCustomCursor() ? 8 : 0)),
                              float(_mousePoint.y - 20));
    if (_cursorIcon < 0) _cursorIconPoint = FPoint(_cursorIconPoint._x - 2.0f, _cursorIconPoint._y - 5.0f);
    const FPoint& cursor = _cursorIconPoint;
    _bonusDragPoint = FPoint(_bonusPos._x + (cursor._x - _bonusPos._x) * _bonusDragAlpha,
                             _bonusPos._y + (cursor._y - _bonusPos._y) * _bonusDragAlpha);
}

// --- The tip over the field ---

void Match3::ShowBonusHint(const std::string& text) {
    if (!_bonusHint.text.empty() && _bonusHint.alpha > 0.0f) {
        _bonusHint.appearing = false;
        _bonusHint.next = text;
        return;
    }
    _bonusHint.text = text;
    _bonusHint.next.clear();
    _bonusHint.alpha = 0.0f;
    _bonusHint.appearing = true;
}

void Match3::HideBonusHint() {
    _bonusHint.appearing = false;
    _bonusHint.next.clear();
}

void Match3::UpdateBonusHint(float t) {
    BonusHint& hint = _bonusHint;
    if (hint.appearing) {
        hint.alpha = std::min(1.0f, hint.alpha + 2.0f * t);
        return;
    }
    if (hint.alpha > 0.0f) {
        hint.alpha = std::max(0.0f, hint.alpha - 2.0f * t);
        if (hint.alpha > 0.0f) return;
    }
    if (!hint.next.empty()) {
        hint.text = hint.next;
        hint.next.clear();
        hint.appearing = true;
    } else {
        hint.text.clear();
    }
}

// --- What each bonus does ---

bool Match3::ApplyBonus(int kind, int x, int y) {
    if (_fieldBusy) return false;
    LevelExp& exp = LevelRecord();
    switch (kind) {
        case FLASH_BONUS: {
            if (!Field::ValidCell(x, y)) return false;
            Chip* target = _grid.At(x, y).chip.get();
            if (!target || target->getType() < 0) return false;
            const int type = target->getType();
            std::vector<Chip*> others;
            for (int i = 0; i < Field::WIDTH; ++i) {
                for (int j = 0; j < Field::HEIGHT; ++j) {
                    Square& sq = _grid.At(i, j);
                    if (sq.bg != Square::CELL || sq.removalWait > 0.0f || !sq.chip || sq.chip.get() == target) continue;
                    if (sq.chip->getType() == type) others.push_back(sq.chip.get());
                }
            }
            std::vector<Chip*> order{target};
            while (!others.empty()) {
                const size_t k = size_t(RandomUnit() * (double(others.size()) - 0.001));
                order.push_back(others[std::min(k, others.size() - 1)]);
                others.erase(others.begin() + std::min(k, others.size() - 1));
            }
            const int n = static_cast<int>(order.size());
            std::vector<FPoint> centres;
            // The field stays busy until the last lightning has struck; set before any can report.
            _fieldBusy = true;
            _timerRunning = true;
            _bonusUsed = true;
            Deselect();
            for (int k = 0; k < n; ++k) {
                Chip* chip = order[size_t(k)];
                const float d = 0.1f * float(k) + 0.08f * float(n);
                const FPoint centre = CentreOf(*chip);
                centres.push_back(centre);
                StartParticle("FlashExplode", centre._x, centre._y, d);
                // A locked chip stays and its lock falls after the delay; a free one bursts and is gone.
                if (!HitLock(chip, false, d, true, 0.0f, 0.0f)) continue;
                _fieldEffects.Add(PlayEffects::SquareDestroyer(*this, type, "Boom", d, centre));
                Square* sq = _grid.GetSquare(chip->SquareI(), chip->SquareJ());
                if (sq && sq->chip.get() == chip) sq->chip.reset();
            }
            for (int k = 1; k < n; ++k) {
                _fieldEffects.Add(PlayEffects::Flash(*this, centres[size_t(k - 1)], centres[size_t(k)], 1.0f, 0.08f * float(k),
                                                     0.08f * float(n - k) + 0.1f * float(k)));
            }
            exp.FlashBonus += 1;
            Sound::soundSystem.PlaySample("FlashStart");
            Sound::soundSystem.PlaySample("Flash");
            gameInfo.ShowHint("FlashBonusTip");
            if (_runningFlashes == 0) AcceptMessage(Message("FlashFinish"));
            return true;
        }
        case BOMB_BONUS: {
            if (!Field::ValidCell(x, y) || _grid.At(x, y).bg != Square::CELL) return false;
            for (int dx = -2; dx <= 2; ++dx) {
                for (int dy = -2; dy <= 2; ++dy) {
                    const int i = x + dx, j = y + dy;
                    if (std::abs(dx) + std::abs(dy) > 2 || !Field::ValidCell(i, j)) continue;
                    Square& sq = _grid.At(i, j);
                    if (sq.bg != Square::CELL || sq.removalWait > 0.0f || !sq.chip) continue;
                    Chip* chip = sq.chip.get();
                    const FPoint centre = CentreOf(*chip);
                    if (chip->GetLock() == Chip::LOCK || chip->GetLock() == Chip::DOUBLE_LOCK) {
                        StartParticle("ChipUnlock", centre._x, centre._y, 0.0f);
                    }
                    // Bonus chips and pieces stand the blast; a lock only loses a step.
                    const int type = chip->getType();
                    if (!HitLock(chip, false, 0.0f, true, 0.0f, 0.0f)) continue;
                    _fieldEffects.Add(PlayEffects::SquareDestroyer(*this, type, "", 0.0f, centre));
                    Assert(sq.chip.get() != _grid.Selected());
                    sq.chip.reset();
                }
            }
            StartParticle("BombExplode", float(40 * x + 20), float(40 * y + 20), 0.0f);
            exp.BombBonus += 1;
            Sound::soundSystem.PlaySample("Bomb");
            LoosenAboveHoles();
            Collapse();
            gameInfo.ShowHint("BombBonusTip");
            _bonusUsed = true;
            _timerRunning = true;
            return true;
        }
        case SWAP_BONUS: {
            if (!Field::ValidCell(x, y)) return false;
            Square& sq = _grid.At(x, y);
            const bool choosable = sq.removalWait <= 0.0f && sq.chip && IsSwappableType(sq.chip->getType());
            if (_swapFirst.x < 0) {
                if (!choosable) {
                    Sound::soundSystem.PlaySample("ChipWrongMove");
                    return false;
                }
                _swapFirst = Point(x, y);
                if (!gameInfo.IsHintShow("SwapBonusTip")) ShowBonusHint(Text("SwapBonusTip2"));
                Chip* chip = sq.chip.get();
                _grid.Context().selectedChip = chip;
                if (chip->GetLock() == Chip::FREE && chip->GetState() == Chip::IDLE) chip->Select();
                return false;
            }
            if (_swapFirst == Point(x, y)) {
                if (Chip* chip = sq.chip.get()) {
                    if (chip->IsSelected()) chip->Unselect();
                }
                _grid.Context().selectedChip = nullptr;
                _swapFirst = Point(-1, -1);
                HideBonusHint();
                if (!gameInfo.IsHintShow("SwapBonusTip")) ShowBonusHint(Text("SwapBonusTip1"));
                return false;
            }
            Square& first = _grid.At(_swapFirst.x, _swapFirst.y);
            if (!choosable || !first.chip || sq.chip->getType() == first.chip->getType()) {
                Sound::soundSystem.PlaySample("ChipWrongMove");
                return false;
            }
            exp.SwapBonus += 1;
            Sound::soundSystem.PlaySample("Swap");
            if (first.chip->IsSelected()) first.chip->Unselect();
            if (sq.chip->IsSelected()) sq.chip->Unselect();
            _grid.Context().selectedChip = nullptr;
            const Point a = _swapFirst;
            const Point b(x, y);
            _swapFirst = Point(-1, -1);
            _fieldBusy = true;
            _swapMovers = 2;
            gameInfo.ShowHint("SwapBonusTip");
            _bonusUsed = true;
            _timerRunning = true;
            _screenEffects.Add(PlayEffects::SwapBonusSquareMover(*this, 1.0f, a, b));
            _screenEffects.Add(PlayEffects::SwapBonusSquareMover(*this, 1.0f, b, a));
            return true;
        }
        case TIME_BONUS_KIND: {
            Sound::soundSystem.PlaySample("TimeBonus");
            exp.TimeBonus += 1;
            _timerRunning = false;
            const float seconds = 0.3f * _levelTime;
            _screenEffects.Add(PlayEffects::TimeBonus(*this, seconds, _time.Current()));
            FadeOutTimeOutTrack(2.0f);
            return false;
        }
        default:
            Assert(false);
            return false;
    }
}

void Match3::TimeBonusArrived(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    _time.SetTarget(std::min(_time.Target() + seconds, _levelTime));
    if (_time.Target() > 30.0f && !_levelEndSequence) _hurryUpShown = false;
    _timerRunning = true;
}

void Match3::FlashEnded() {
    if (_runningFlashes > 0) --_runningFlashes;
    if (_runningFlashes == 0) AcceptMessage(Message("FlashFinish"));
}

void Match3::LoosenAboveHoles() {
    for (int i = 0; i < Field::WIDTH; ++i) {
        const Square& bottom = _grid.At(i, 0);
        bool hole = bottom.bg == Square::CELL && !bottom.chip;
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Square& sq = _grid.At(i, j);
            if (sq.bg == Square::BLOCK) {
                hole = false;
            } else if (sq.bg == Square::CELL && !sq.chip) {
                hole = true;
            } else if (sq.bg == Square::CELL && hole) {
                Chip& chip = *sq.chip;
                if (chip.GetLock() >= Chip::ICE) {
                    hole = false;
                    continue;
                }
                chip.fallTime = 0.0f;
                chip.bounced = false;
                chip.fallStartOffset = chip.offsetY;
                if (chip.GetState() != Chip::FALLING) {
                    chip.fallSpeed = 150.0f;
                    chip.SetState(Chip::FALLING);
                }
            }
        }
    }
}

void Match3::RequestTakeTutorial(int chipType) {
    if (chipType < Chip::TIME_BONUS || chipType > Chip::LIGHT) {
        Assert(false);
        return;
    }
    const BonusKindInfo& info = BonusInfo(-3 - chipType);
    RequestTutorial(info.takeTutorial, FPoint(info.tutorialX, info.tutorialY), info.tutorialPlacement);
}
