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

// Gives the middle of the chip's square in field coordinates. The chip's falling offset is not
// added, so effects placed here sit on the square even when the picture is displaced.
FPoint CentreOf(const Chip& chip) {
    return FPoint(float(chip.x + Field::CELL / 2), float(chip.y + Field::CELL / 2));
}

}  // namespace

// Spends one bonus. The saved count is written only when Use accepts the request, so a refused use
// leaves both counts alone.
void Match3::UseBonus(int kind) {
    if (_bonus.Use(kind)) gameInfo.setBonusCount(kind, _bonus.Slot(kind).count);
}

// Books a bonus that has reached its slot and copies the new count to gameInfo. The tutorial is
// asked for by chip type, so the kind is turned back with -3 - kind: kind 0 is type -3, kind 2 is
// type -5.
void Match3::BonusArrived(int kind) {
    if (kind < 0 || kind >= kBonusSlotCount) return;
    _bonus.Arrived(kind);
    gameInfo.setBonusCount(kind, _bonus.Slot(kind).count);
    RequestTakeTutorial(-3 - kind);
}

// Positions are field coordinates, because the field particles are drawn under the field's own
// translation. A positive delay only queues the request; UpdatePendingParticles calls back here
// with delay 0 when its time is up.
void Match3::StartParticle(const std::string& name, float x, float y, float delay) {
    if (delay > 0.0f) {
        _state.pendingParticles.push_back(Match3Parts::LevelState::PendingParticle{name, x, y, delay});
        return;
    }
    // When AddEffect gives no effect, the request is dropped without a message.
    if (ParticleEffect* effect = _fieldParticles.AddEffect(name)) {
        effect->posX = x;
        effect->posY = y;
        effect->Reset();
    }
}

// Counts the waiting particles down by t and starts those whose delay has reached zero or less.
// With t = 0.1, an entry at 0.05 starts in this call and one at 0.25 stays with 0.15.
void Match3::UpdatePendingParticles(float t) {
    std::vector<Match3Parts::LevelState::PendingParticle> due;
    for (auto it = _state.pendingParticles.begin(); it != _state.pendingParticles.end();) {
        it->delay -= t;
        if (it->delay > 0.0f) {
            ++it;
            continue;
        }
        // Due entries are copied out before erasing, and started only after the walk is over.
        // StartParticle can push into the same vector, which would invalidate the iterator if it
        // were called from inside this loop.
        due.push_back(*it);
        it = _state.pendingParticles.erase(it);
    }
    for (const Match3Parts::LevelState::PendingParticle& start : due) StartParticle(start.name, start.x, start.y, 0.0f);
}

// --- Collecting at the bottom of the columns ---

bool Match3::CollectBottomChips() {
    // Each column is read from row 0, the bottom, upwards. The walk goes on after a chip is taken,
    // so a stack of special chips at the bottom leaves in one call; the first ordinary, missing or
    // unsettled chip ends that column.
    bool collected = false;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Square& sq = _grid.At(i, j);
            // Squares outside the field's shape are passed over, so the bottom of a column is its
            // lowest real square, not necessarily row 0.
            if (sq.bg == Square::NONE) continue;
            if (sq.bg == Square::BLOCK || !sq.chip || !sq.chip->IsSettled()) break;
            const int type = sq.chip->getType();
            if (type >= 0) break;
            if (type < -2) {
                // Selection is cleared before the chip is destroyed two lines below, otherwise the
                // grid would keep a pointer to a dead chip.
                if (sq.chip.get() == _grid.Selected()) Deselect();
                // CollectChip has to take what it needs from the chip during this call, since the
                // chip is gone straight afterwards.
                CollectChip(*sq.chip);
                sq.chip.reset();
            } else if (type == Chip::DEBRIS) {
                // This reference outlives the move below: ownership passes to the Removed list
                // while the chip object itself stays where it is.
                Chip& chip = *sq.chip;
                chip.SetState(Chip::FLYING_OFF);
                chip.velocityY = 0.0f;
                // The spin falls between -100 and just under 100 for a random value from 0 to 1,
                // so debris may turn either way; 0.75 gives about 50.
                chip.angularSpeed = float(RandomUnit() * 199.999 - 100.0);
                if (&chip == _grid.Selected()) Deselect();
                // Debris is not destroyed here. The square becomes empty, and the chip is drawn
                // from the Removed list, above the field, while it flies off.
                _grid.Removed().push_back(std::move(sq.chip));
            } else {
                // -2 is no chip type of a level; it stays where it lies.
                break;
            }
            // A short wait marks the emptied square; the bonuses in ApplyBonus pass over or refuse
            // squares whose removalWait is still positive.
            sq.removalWait = 0.1f;
            collected = true;
        }
    }
    return collected;
}

// Starts the flight of a collected chip, to the artefact picture for a piece or to its slot for a
// bonus. The chip stays owned by the caller, which destroys it after this returns.
void Match3::CollectChip(Chip& chip) {
    const int type = chip.getType();
    const Point& origin = _grid.Origin();
    // Bonus chips fly among the screen effects, which are drawn without the field's translation,
    // so the field origin is added here. The piece's flight below is a field effect and leaves the
    // origin out.
    const FPoint screen(origin.x + chip.x + chip.offsetX, origin.y + chip.y + chip.offsetY);
    if (type <= Chip::ARTEFACT_FIRST) {
        // Piece types run downwards from ARTEFACT_FIRST: that type is piece 0, the type one lower
        // is piece 1.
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
        // The piece is only in flight for now. It is listed here so that the completeness test
        // below can count it before PieceArrived has run.
        _state.piecesInFlight.push_back(piece);
        // A second piece leaving while the first is still listed brings up a text ending in \"
        // x2\", a third one \" x3\", and so on.
        if (_state.piecesInFlight.size() >= 2) {
            const std::string text = GetStringResource("PiecesOfArtefact") + " x" + std::to_string(_state.piecesInFlight.size());
            _fieldEffects.Add(FieldEffects::LetterText(*this, text, Point(chip.x, chip.y + Field::CELL), 0.5f, 8,
                                                       "ActiveFont"));
        }
        Schedule<&Match3::PieceArrived>(3500);
        // The mask joins the pieces already in place with those still flying, one bit each.
        // Numbers outside the mask's range are left out so that the shift stays valid.
        int mask = _state.collectedPieces;
        for (int n : _state.piecesInFlight) {
            if (n >= 0 && n < Field::MAX_ARTEFACT_NUM) mask |= 1 << n;
        }
        // One bit is set for each piece of the level: three pieces give (1 << 3) - 1 = 7. With
        // piece 0 in place and pieces 1 and 2 in flight the mask is 1 | 2 | 4 = 7, and the level
        // is won.
        const int all = (1 << std::clamp(_pieceCount, 0, Field::MAX_ARTEFACT_NUM)) - 1;
        // A level without pieces cannot be won this way, and levelOver makes sure that the closing
        // steps run once.
        if (_pieceCount > 0 && (mask & all) == all && !_state.levelOver) {
            _state.levelOver = true;
            // Play stops before the last piece has landed, so hover states, tool-tips and a bonus
            // in hand are all put away now rather than left on screen during the ending.
            for (BonusSlot& slot : _bonus.Slots()) {
                if (slot.state == BonusSlot::HOVERED) slot.state = BonusSlot::NORMAL;
            }
            EndArtefactHovers();
            if (_sunToolTip) _sunToolTip->Hide();
            if (_eyeToolTip) _eyeToolTip->Hide();
            if (_bonusToolTip) _bonusToolTip->Hide();
            CancelBonus();
            Sound::soundSystem.PlaySample("DropBonus");
            _bonus.Release();
            // The check is scheduled later than the arrival above, 4500 against 3500, so the last
            // piece is due to be handled first.
            Schedule<&Match3::CheckAllPieces>(4500);
        }
        return;
    }
    // The inverse of the mapping in BonusArrived: type -3 is kind 0, type -6 is kind 3.
    const int kind = -3 - type;
    if (kind < 0 || kind >= kBonusSlotCount) return;
    _screenEffects.Add(PlayEffects::BonusMover(*this, screen, _bonus.Slot(kind), 0.6f));
}

// --- Aiming ---

bool Match3::IsCurrentBonusApplicable(int x, int y) const {
    if (!Field::ValidCell(x, y)) return false;
    const Square& sq = _grid.At(x, y);
    switch (_bonus.Selected()) {
        case FLASH_BONUS: return sq.bg == Square::CELL && sq.chip && sq.chip->getType() >= 0;
        case SWAP_BONUS: return sq.chip && sq.chip->getType() >= 0;
        case BOMB_BONUS:
        case TIME_BONUS_KIND: return true;
        default: return false;
    }
}

// Follows the mouse with the aim. The target is stored even when it lies off the field, which is
// why ReleaseBonus checks it again.
void Match3::BonusAim(const Point& p) {
    const Point cell(_grid.ColumnAt(p.x), _grid.RowAt(p.y));
    // Nothing is done while the mouse stays within one square, so the highlight is rebuilt only
    // when the target changes.
    if (cell == _bonus.Target()) return;
    _bonus.SetTarget(cell);
    // The old marks go first; highlighting only adds marks, so without this the areas of earlier
    // targets would stay lit.
    ClearBonusHighlight();
    if (Field::ValidCell(cell.x, cell.y) && _grid.At(cell.x, cell.y).bg == Square::CELL &&
        IsCurrentBonusApplicable(cell.x, cell.y)) {
        HighlightBonusArea(cell.x, cell.y);
    }
}

// Marks the chips that the bonus would reach: for the flash all chips of the target's type, for
// the bomb a diamond around the target. Other bonuses mark nothing.
void Match3::HighlightBonusArea(int x, int y) {
    Assert(IsCurrentBonusApplicable(x, y));
    if (!Field::ValidCell(x, y)) return;
    auto mark = [](Square& sq) {
        if (sq.bg != Square::CELL || !sq.chip) return;
        // The highlight clock restarts only for a chip that was not lit before, so marking a lit
        // chip again does not make its trembling jump.
        if (!sq.chip->highlighted) sq.chip->highlightTime = 0.0f;
        sq.chip->highlighted = true;
    };
    if (_bonus.Selected() == FLASH_BONUS) {
        const Chip* target = _grid.At(x, y).chip.get();
        if (!target) return;
        const int type = target->getType();
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                Square& sq = _grid.At(i, j);
                if (sq.chip && sq.chip->getType() == type) mark(sq);
            }
        }
    } else if (_bonus.Selected() == BOMB_BONUS) {
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                // Steps along both axes may add up to at most 2, which gives a diamond of 1 + 3 +
                // 5 + 3 + 1 = 13 squares. The bomb in ApplyBonus uses the same test; change both
                // together or the preview will not match the blast.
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
    Sound::soundSystem.PlaySample("DropBonus");
    _bonus.Take(kind);
    Sound::soundSystem.PlaySample("TakeBonus");
    const BonusKindInfo& info = BonusInfo(kind);
    // A kind with an empty hint name has no tip. Otherwise the tip over the field appears on each
    // taking until gameInfo reports the hint as shown.
    if (info.tipHint[0] && !gameInfo.IsHintShow(info.tipHint)) ShowBonusHint(Text(info.tipText));
    if (info.takeHint[0] && !gameInfo.IsHintShow(info.takeHint)) gameInfo.ShowHint(info.takeHint);
}

void Match3::DropBonus(bool withSound) {
    ClearBonusHighlight();
    HideBonusHint();
    if (withSound) Sound::soundSystem.PlaySample("DropBonus");
    if (Chip* chip = _grid.Selected()) {
        // Only a chip chosen as the first half of a swap is unselected here, and this is tested
        // before Drop is called on the bonus.
        if (_bonus.SwapFirst().x >= 0 && chip->IsSelected()) chip->Unselect();
    }
    _bonus.Drop();
}

void Match3::CancelBonus() {
    HideBonusHint();
    _bonus.Cancel();
}

// Returns true only when a bonus was taken. Pressing the slot of the bonus already in hand puts it
// back, and the result is then false.
bool Match3::PressOnSlots(const Point& p) {
    for (int kind = 0; kind < kBonusSlotCount; ++kind) {
        // The time bonus has no use without a running limit, so its slot is dead in relaxed mode;
        // HoverSlots skips it in the same way.
        if (kind == TIME_BONUS_KIND && gameInfo.getRelaxedMode()) continue;
        BonusSlot& slot = _bonus.Slot(kind);
        if (!slot.Contains(p.x, p.y) || slot.count <= 0) continue;
        slot.state = BonusSlot::PRESSED;
        if (_bonus.Selected() != kind) {
            TakeBonus(kind);
            // The mouse has not moved, but the hand now holds something else, so the position is
            // sent through the move handling again.
            MouseMove(p);
            return true;
        }
        DropBonus(true);
        MouseMove(p);
    }
    return false;
}

// Tries to use the bonus in hand. The time bonus is released on its own slot, the others on the
// target square stored by BonusAim; p matters only for the time bonus.
void Match3::ReleaseBonus(const Point& p) {
    if (!_bonus.IsDragging() || _bonus.Selected() < 0) return;
    const int kind = _bonus.Selected();
    BonusSlot& slot = _bonus.Slot(kind);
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
        _bonus.Release();
        return;
    }
    if (!Field::ValidCell(_bonus.Target().x, _bonus.Target().y)) return;
    // A false result keeps the bonus in hand and its count unchanged. The swap depends on this:
    // its first click only chooses a chip and returns false, and the second click does the work.
    if (!ApplyBonus(kind, _bonus.Target().x, _bonus.Target().y)) return;
    _state.chain = 0;
    ClearBonusHighlight();
    HideBonusHint();
    slot.state = BonusSlot::NORMAL;
    // The bonus is paid for only here, after it has taken effect.
    UseBonus(kind);
    _bonus.Release();
}

// Updates slot states and tool-tips for a mouse position. Empty slots get no tip and keep their
// state.
void Match3::HoverSlots(const Point& p) {
    bool onSlot = false;
    for (int kind = 0; kind < kBonusSlotCount; ++kind) {
        if (kind == TIME_BONUS_KIND && gameInfo.getRelaxedMode()) continue;
        BonusSlot& slot = _bonus.Slot(kind);
        const bool inside = slot.Contains(p.x, p.y);
        if (inside && slot.count > 0 && _bonusToolTip && !LookingAtBackground()) {
            onSlot = true;
            if (!_bonusToolTip->IsShown()) _bonusToolTip->SetText(Text(BonusInfo(kind).nameText));
            // While a dragged bonus is still visible, the tip is not brought up, though the mouse
            // counts as being on the slot.
            if (_bonus.DragAlpha() <= 0.0f) _bonusToolTip->ShowAt(p);
        }
        // A pressed slot keeps its look; hovering must not overwrite it before the press has been
        // dealt with.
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

void Match3::UpdateBonusDrag(float t) { _bonus.UpdateDrag(t, _mousePoint, gameInfo.getCustomCursor()); }

// --- The tip over the field ---

void Match3::ShowBonusHint(const std::string& text) { _bonus.ShowHint(text); }

void Match3::HideBonusHint() { _bonus.HideHint(); }

void Match3::UpdateBonusHint(float t) { _bonus.UpdateHint(t); }

// --- What each bonus does ---

bool Match3::ApplyBonus(int kind, int x, int y) {
    if (_state.fieldBusy) return false;
    State::LevelExp& exp = LevelRecord();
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
                    // Chips waiting for removal are left out, and so is the target, which is put
                    // at the head of the order separately.
                    if (sq.bg != Square::CELL || sq.removalWait > 0.0f || !sq.chip || sq.chip.get() == target) continue;
                    if (sq.chip->getType() == type) others.push_back(sq.chip.get());
                }
            }
            std::vector<Chip*> order{target};
            while (!others.empty()) {
                // Draws the others in random order without repeats: each pick is erased from the
                // list. The 0.001 keeps a random value of 1 inside the list, and std::min guards
                // the index once more.
                const size_t k = size_t(RandomUnit() * (double(others.size()) - 0.001));
                order.push_back(others[std::min(k, others.size() - 1)]);
                others.erase(others.begin() + std::min(k, others.size() - 1));
            }
            const int n = static_cast<int>(order.size());
            std::vector<FPoint> centres;
            // The field stays busy until the last lightning has struck; set before any can report.
            _state.fieldBusy = true;
            _state.timerRunning = true;
            _bonus.SetUsed();
            Deselect();
            for (int k = 0; k < n; ++k) {
                Chip* chip = order[size_t(k)];
                // Bursts follow one another by 0.1, after a lead that grows with the number of
                // chips. With three chips the delays are 0.24, 0.34 and 0.44.
                const float d = 0.1f * float(k) + 0.08f * float(n);
                const FPoint centre = CentreOf(*chip);
                // The centre is stored before the lock is tested, so centres[k] belongs to
                // order[k] even for chips that stay, and the lightning passes through them too.
                centres.push_back(centre);
                StartParticle("FlashExplode", centre._x, centre._y, d);
                // A locked chip stays and its lock falls after the delay; a free one bursts and is gone.
                if (!HitLock(chip, false, d, true, 0.0f, 0.0f)) continue;
                _fieldEffects.Add(PlayEffects::SquareDestroyer(*this, type, "Boom", d, centre));
                Square* sq = _grid.GetSquare(chip->SquareI(), chip->SquareJ());
                // The square is emptied only if it still holds this very chip. Each chip occurs
                // once in the order, so no later step touches the destroyed one.
                if (sq && sq->chip.get() == chip) sq->chip.reset();
            }
            for (int k = 1; k < n; ++k) {
                // The last two values add up to the burst delay of chip k: 0.08k + 0.08(n - k) +
                // 0.1k = 0.08n + 0.1k. For n = 3 and k = 1 that is 0.08 + 0.26 = 0.34, the moment
                // when that chip bursts.
                _fieldEffects.Add(PlayEffects::Flash(*this, centres[size_t(k - 1)], centres[size_t(k)], 1.0f, 0.08f * float(k),
                                                     0.08f * float(n - k) + 0.1f * float(k)));
            }
            exp.FlashBonus += 1;
            Sound::soundSystem.PlaySample("FlashStart");
            Sound::soundSystem.PlaySample("Flash");
            gameInfo.ShowHint("FlashBonusTip");
            // A lone target gives no pair of chips and so no lightning that could report its end;
            // the finish is then announced here.
            if (_bonus.RunningFlashes() == 0) AcceptMessage(Message("FlashFinish"));
            return true;
        }
        case BOMB_BONUS: {
            if (!Field::ValidCell(x, y) || _grid.At(x, y).bg != Square::CELL) return false;
            for (int dx = -2; dx <= 2; ++dx) {
                for (int dy = -2; dy <= 2; ++dy) {
                    const int i = x + dx, j = y + dy;
                    if (std::abs(dx) + std::abs(dy) > 2 || !Field::ValidCell(i, j)) continue;
                    Square& sq = _grid.At(i, j);
                    // Gaps, blocks and squares already being cleared are passed over without
                    // stopping the blast.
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
            // Chips above the new holes are set falling before Collapse runs on the field.
            LoosenAboveHoles();
            Collapse();
            gameInfo.ShowHint("BombBonusTip");
            _bonus.SetUsed();
            _state.timerRunning = true;
            return true;
        }
        // Works in two clicks, with SwapFirst holding the first square and x = -1 meaning that
        // none is chosen. A second click on the same square withdraws the choice; one on a chip of
        // another type starts the exchange.
        case SWAP_BONUS: {
            if (!Field::ValidCell(x, y)) return false;
            Square& sq = _grid.At(x, y);
            const bool choosable = sq.removalWait <= 0.0f && sq.chip && IsSwappableType(sq.chip->getType());
            if (_bonus.SwapFirst().x < 0) {
                if (!choosable) {
                    Sound::soundSystem.PlaySample("ChipWrongMove");
                    return false;
                }
                _bonus.SetSwapFirst(Point(x, y));
                if (!gameInfo.IsHintShow("SwapBonusTip")) ShowBonusHint(Text("SwapBonusTip2"));
                Chip* chip = sq.chip.get();
                _grid.Context().selectedChip = chip;
                // A locked or moving chip can be chosen but does not get the selected look, which
                // is why the later steps ask IsSelected before Unselect.
                if (chip->GetLock() == Chip::FREE && chip->GetState() == Chip::IDLE) chip->Select();
                return false;
            }
            if (_bonus.SwapFirst() == Point(x, y)) {
                if (Chip* chip = sq.chip.get()) {
                    if (chip->IsSelected()) chip->Unselect();
                }
                _grid.Context().selectedChip = nullptr;
                _bonus.SetSwapFirst(Point(-1, -1));
                HideBonusHint();
                if (!gameInfo.IsHintShow("SwapBonusTip")) ShowBonusHint(Text("SwapBonusTip1"));
                return false;
            }
            Square& first = _grid.At(_bonus.SwapFirst().x, _bonus.SwapFirst().y);
            // Swapping two chips of one type would change nothing, so it is refused, and the first
            // choice stays for another try.
            if (!choosable || !first.chip || sq.chip->getType() == first.chip->getType()) {
                Sound::soundSystem.PlaySample("ChipWrongMove");
                return false;
            }
            exp.SwapBonus += 1;
            Sound::soundSystem.PlaySample("Swap");
            if (first.chip->IsSelected()) first.chip->Unselect();
            if (sq.chip->IsSelected()) sq.chip->Unselect();
            _grid.Context().selectedChip = nullptr;
            // The first square is copied before SwapFirst is reset, as both movers still need it.
            const Point a = _bonus.SwapFirst();
            const Point b(x, y);
            _bonus.SetSwapFirst(Point(-1, -1));
            // The field is marked busy before the movers are added, so no further bonus can act on
            // the two squares meanwhile.
            _state.fieldBusy = true;
            _bonus.StartSwapMovers();
            gameInfo.ShowHint("SwapBonusTip");
            _bonus.SetUsed();
            _state.timerRunning = true;
            _screenEffects.Add(PlayEffects::SwapBonusSquareMover(*this, 1.0f, a, b));
            _screenEffects.Add(PlayEffects::SwapBonusSquareMover(*this, 1.0f, b, a));
            return true;
        }
        case TIME_BONUS_KIND: {
            Sound::soundSystem.PlaySample("TimeBonus");
            exp.TimeBonus += 1;
            // The countdown stands still while the bonus flies; TimeBonusArrived starts it again.
            _state.timerRunning = false;
            // The bonus is worth three tenths of the level's full time, whatever is left: 60 in a
            // level of 200.
            const float seconds = 0.3f * _flow.LevelTime();
            _screenEffects.Add(PlayEffects::TimeBonus(*this, seconds, _flow.Time().Current()));
            FadeOutTimeOutTrack(2.0f);
            return false;
        }
        default:
            Assert(false);
            return false;
    }
}

// Adds the time brought by the bonus. A negative or non-finite amount counts as zero, and the
// countdown is restarted even then, since it was stopped when the bonus was used.
void Match3::TimeBonusArrived(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // The target never rises above the level's full time: 170 + 60 in a level of 200 gives 200.
    _flow.Time().SetTarget(std::min(_flow.Time().Target() + seconds, _flow.LevelTime()));
    // With more than 30 on the clock again, the hurry-up warning may appear a second time, unless
    // the level is already ending.
    if (_flow.Time().Target() > 30.0f && !_state.levelEndSequence) _state.hurryUpShown = false;
    _state.timerRunning = true;
}

void Match3::FlashEnded() {
    if (_bonus.FlashEnded()) AcceptMessage(Message("FlashFinish"));
}

// Sets every chip that has lost its support falling. Going up a column, an empty square opens a
// hole and a block closes it; squares outside the field's shape leave it as it was.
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
                // A chip with a lock of ICE or higher holds its place and carries those above it.
                // With row 0 empty, a free chip in row 1, an iced one in row 2 and a free one in
                // row 3, only row 1 falls.
                if (chip.GetLock() >= Chip::ICE) {
                    hole = false;
                    continue;
                }
                chip.fallTime = 0.0f;
                chip.bounced = false;
                chip.fallStartOffset = chip.offsetY;
                // A chip already falling keeps its speed; only its fall clock and starting offset
                // are renewed. Others start at 150.
                if (chip.GetState() != Chip::FALLING) {
                    chip.fallSpeed = 150.0f;
                    chip.SetState(Chip::FALLING);
                }
            }
        }
    }
}

// Takes the type of a bonus chip, not a slot number. The range test comes first because the type
// is turned into an index for BonusInfo.
void Match3::RequestTakeTutorial(int chipType) {
    if (chipType < Chip::TIME_BONUS || chipType > Chip::LIGHT) {
        Assert(false);
        return;
    }
    const BonusKindInfo& info = BonusInfo(-3 - chipType);
    RequestTutorial(info.takeTutorial, FPoint(info.tutorialX, info.tutorialY), info.tutorialPlacement);
}
