// The player's hand on the field. Points arrive in game space (800 by 600, y up) whatever the window's
// size, as the layer hands them on.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "core/MessageManager.h"
#include "sound/SoundSystem.h"
#include "match3/Match3.h"
#include "state/GameInfo.h"
#include "ui/HandButton.h"
#include "ui/HandButtonContainer.h"
#include "ui/Input.h"
#include "ui/ToolTip.h"
#include "ui/TutorialWindow.h"

namespace {

// A drag of this many units from the press swaps the selected chip with its neighbour that way.
constexpr int kDragSwap = 20;
// Mouse moves of the screensaver preview: the fourth one larger than this ends it.
constexpr int kPreviewJitter = 16;

bool ValidCell(const Point& cell) { return Field::ValidCell(cell.x, cell.y); }

}  // namespace

// Only the button panels are held back by these four effects. The field below them is guarded
// separately by fieldBusy, so a press can still reach a chip while one of them runs.
bool Match3::EffectBlocksInput() const {
    return _fieldEffects.Contains("ArtefactMover") || _fieldEffects.Contains("Flash") ||
           _screenEffects.Contains("BonusMover") || _screenEffects.Contains("TimeBonus");
}

// Returns true when the press is used up. The order of the tests is the order of priority: preview
// exit, hidden panels, tutorial, buttons, editor, right button, bonus slots, cells, sun. A false
// result does not mean nothing changed, because a press outside the cells still deselects and
// drops a bonus.
bool Match3::MouseDown(const Point& p) {
    if (_destroying) return false;
    if (_previewMode && !gameInfo.isScreensaverPreview()) {
        Core::messageManager.putMessage(Message("PreviewSSExit"));
        return true;
    }
    // While the background is looked at a press only brings the panels back.
    if (_fieldPanels.inputLock) {
        _state.mouseDown = true;
        _mousePoint = p;
        return true;
    }
    if (_flow.AppearOffset() != 0.0f || !_state.levelLoaded) return false;
    // A press during the tutorial is not used up; it goes on to the buttons and chips below. In
    // states other than HIDDEN and SHOWN the highlight and the hint stay.
    if (_tutorialWindow) {
        const int state = _tutorialWindow->GetState();
        if (state == TutorialWindow::HIDDEN || state == TutorialWindow::SHOWN) {
            if (state == TutorialWindow::SHOWN) _tutorialWindow->Hide();
            ClearPiecesHighlight();
            HideHint();
        }
    }
    if (_state.levelOver) return false;
    // Buttons are asked before the fieldBusy test, so they answer while the field is busy.
    if (!_bonus.IsDragging() && !EffectBlocksInput()) {
        if (_firstButtonsEnabled && _buttons[0]->MouseDown(p)) return true;
        if (_buttons[1]->MouseDown(p)) return true;
    }
    if (_state.fieldBusy) return false;
    // DragSwap measures the drag from this point, so it is set together with mouseDown and only
    // for presses the field accepts.
    _pressPoint = p;
    _mousePoint = p;
    _state.mouseDown = true;
    if (_editor) {
        EditorPress(p);
        return true;
    }
    if (Input::Record().rightButton) {
        Deselect();
        if (_bonus.Selected() >= 0) DropBonus(true);
        return true;
    }
    if (PressOnSlots(p)) return true;
    if (_bonus.IsDragging()) BonusAim(p);
    const int i = _grid.ColumnAt(p.x);
    const int j = _grid.RowAt(p.y);
    // When PressOnCell returns false, as for a locked chip, control falls through to the sun test.
    if (Field::ValidCell(i, j) && _grid.At(i, j).bg == Square::CELL) {
        if (PressOnCell(i, j)) return true;
    } else {
        if (_bonus.Selected() >= 0) DropBonus(false);
        Deselect();
    }
    if (!_state.fieldBusy && _sun.IsReady() && IsOnSun(p)) {
        Deselect();
        // The press only marks the sun; SunStart runs in MouseUp.
        _sun.SetPressed(true);
        return true;
    }
    return false;
}

// Expects a valid square of kind CELL. A press on the selected chip deselects it, one on a movable
// neighbour swaps, and one on another free, idle chip moves the selection there. While a bonus is
// selected none of the last two happens and the result is false.
bool Match3::PressOnCell(int i, int j) {
    _state.idleTime = 0.0f;
    Chip* chip = _grid.At(i, j).chip.get();
    if (chip && chip->getType() >= 0) chip->BlinkAnimation().Stop();
    Chip* selected = _grid.Selected();
    if (chip && chip == selected) {
        Deselect();
        return true;
    }
    if (_bonus.Selected() < 0 && selected && chip && chip != selected && chip->IsMovable()) {
        const int si = selected->SquareI();
        const int sj = selected->SquareJ();
        // The sum of both distances is 1 only for the four side neighbours. With (3,4) selected,
        // (4,4) gives 1 and swaps; (4,5) gives 2 and is handled as a new selection.
        if (std::abs(si - i) + std::abs(sj - j) == 1) {
            TrySwap(si, sj, i, j);
            return true;
        }
    }
    if (_bonus.Selected() < 0 && chip && chip != selected) {
        if (chip->GetLock() == Chip::FREE && chip->GetState() == Chip::IDLE) {
            // The old selection is dropped only once the new chip proves selectable, so a press on
            // a locked chip keeps it.
            Deselect();
            chip->Select();
            _grid.Context().selectedChip = chip;
            Sound::soundSystem.PlaySample("ChipSelect");
            return true;
        }
        if (chip->GetLock() == Chip::LOCK || chip->GetLock() == Chip::DOUBLE_LOCK) {
            Sound::soundSystem.PlaySample("LockClick");
        } else if (chip->GetLock() == Chip::ICE || chip->GetLock() == Chip::DOUBLE_ICE) {
            Sound::soundSystem.PlaySample("IceLockClick");
        }
    }
    return false;
}

// The second press of a quick pair may arrive as a double click, so it counts as an ordinary
// press: two quick ones on a free chip select it and then deselect it.
void Match3::MouseDoubleClick(const Point& p) { MouseDown(p); }

// Lets the button panels go without a real mouse event, by replaying a move and a release at the
// last known point. The loop starts at 1 when the first panel is disabled.
void Match3::ReleaseButtons() {
    for (int k = _firstButtonsEnabled ? 0 : 1; k < 2; ++k) {
        _buttons[k]->MouseMove(_mousePoint);
        _buttons[k]->MouseUp(_mousePoint);
    }
}

void Match3::MouseUp(const Point& p) {
    if (_destroying) return;
    // Cleared before the other guards, so a release during a locked or busy field still ends the
    // drag; otherwise later moves would go on swapping chips.
    _state.mouseDown = false;
    if (_state.levelOver || !_state.levelLoaded || _fieldPanels.inputLock) return;
    if (_firstButtonsEnabled) _buttons[0]->MouseUp(p);
    _buttons[1]->MouseUp(p);
    if (_state.fieldBusy) return;
    if (_sun.IsPressed()) {
        // SunStart runs before the pressed flag and the energy are reset, so it still sees both as
        // they were.
        SunStart();
        _sun.SetPressed(false);
        gameInfo.ActivePlayer().sunEnergy = 0.0f;
        _screenEffects.Close("SunBurner");
    }
    ReleaseBonus(p);
    // Refreshes hover and tool tips at the release point. With mouseDown already false, this
    // cannot start a swap.
    MouseMove(p);
}

void Match3::MouseMove(const Point& p) {
    if (_destroying) return;
    if (_previewMode && !gameInfo.isScreensaverPreview()) {
        // Distance is the sum of both axes since the previous move: from (100,100) to (110,108) is
        // 18 and counts, to (108,108) is 16 and does not.
        if (std::abs(p.x - _previewLast.x) + std::abs(p.y - _previewLast.y) > kPreviewJitter) {
            if (++_previewMoves > 3) Core::messageManager.putMessage(Message("PreviewSSExit"));
        }
        _previewLast = p;
        return;
    }
    if (_fieldPanels.inputLock) _mousePoint = p;
    if (_state.fieldBusy || _state.levelOver || !_state.levelLoaded || _fieldPanels.inputLock) return;
    if (_firstButtonsEnabled) {
        // The panel takes the move before its buttons are asked, so IsMouseOver answers for this
        // point.
        _buttons[0]->MouseMove(p);
        bool eyeHovered = false;
        for (HandButton* button : _buttons[0]->Buttons()) {
            if (button->GetName() == "Eye" && button->IsMouseOver()) eyeHovered = true;
        }
        if (_eyeToolTip) {
            if (_bonus.Selected() < 0 && eyeHovered && !LookingAtBackground()) _eyeToolTip->ShowAt(p);
            else _eyeToolTip->Hide();
        }
    }
    _buttons[1]->MouseMove(p);
    HoverSlots(p);
    if (_timeToolTip && !gameInfo.getRelaxedMode() && _flow.RelaxedLabelAlpha() <= 0.0f) {
        // The bounds are exclusive: x = 775 can show the tip, x = 774 hides it.
        if (774 < p.x && p.x < 792 && 62 < p.y && p.y < 526 && !LookingAtBackground()) _timeToolTip->ShowAt(p);
        else _timeToolTip->Hide();
    }
    if (!LookingAtBackground()) {
        if (_assembled) _assembled->MouseMove(p, true);
        if (_assembling) _assembling->MouseMove(p);
    }
    if (!LookingAtBackground()) {
        const Point cell(_grid.ColumnAt(p.x), _grid.RowAt(p.y));
        if (ValidCell(cell) && !_bonus.IsDragging() && _grid.At(cell.x, cell.y).IsCellWithChip()) {
            // Blinks only on entering a cell, not on each move inside it. Leaving for a place
            // without a chip resets hover to (-1,-1), so coming back blinks again.
            if (cell != _state.hover) _grid.At(cell.x, cell.y).chip->Blink(0.0f);
            _state.hover = cell;
        } else {
            _state.hover = Point(-1, -1);
        }
    }
    DragSwap(p);
    _mousePoint = p;
}

// The longer axis of the drag picks the direction, and a tie goes to the vertical. From a press at
// (400,300), a move to (425,310) gives dx 25 and dy 10, so the chip swaps with column i + 1; a
// move to (420,320) swaps with row j + 1.
void Match3::DragSwap(const Point& p) {
    if (_bonus.IsDragging()) {
        BonusAim(p);
        return;
    }
    Chip* selected = _grid.Selected();
    if (!_state.mouseDown || !selected || _bonus.Selected() >= 0) return;
    const int dx = p.x - _pressPoint.x;
    const int dy = p.y - _pressPoint.y;
    const int i = selected->SquareI();
    const int j = selected->SquareJ();
    if (std::abs(dy) < std::abs(dx) && std::abs(dx) >= kDragSwap) {
        TrySwap(i, j, i + (dx > 0 ? 1 : -1), j);
    } else if (std::abs(dy) >= kDragSwap) {
        TrySwap(i, j, i, j + (dy > 0 ? 1 : -1));
    }
}

void Match3::EditorPress(const Point& p) {
    if (!gameInfo.getDeveloper()) return;
    const bool right = Input::Record().rightButton;
    if (_editorListShown && !right) {
        for (size_t k = 0; k < _editorLevelButtons.size(); ++k) {
            const Rect& box = _editorLevelButtons[k].second;
            if (box.x < p.x && p.x < box.x + box.width && box.y < p.y && p.y < box.y + box.height) {
                const std::string& name = _editorLevelButtons[k].first;
                // LoadLevel uses this number as an index into the level map, so the buttons must
                // stand in the map's order. For "level_23" the stage becomes 2 and the level 3.
                _editedLevel = static_cast<int>(k);
                // "level_" + stage + level, each one digit.
                gameInfo.setStage(name[6] - '0');
                gameInfo.setLevel(name[7] - '0');
                gameInfo.setNumber(1);
                Core::messageManager.putMessage(Message("GoToLevel"));
                return;
            }
        }
    }
    if (!right && gameInfo.getDevOption() && PressOnPalette(p)) return;
    const int i = _grid.ColumnAt(p.x);
    const int j = _grid.RowAt(p.y);
    if (!Field::ValidCell(i, j)) return;
    Square& sq = _grid.At(i, j);
    if (right) {
        if (sq.bg == Square::NONE) return;
        sq.chip.reset();
        sq.bg = Square::NONE;
        // The field shrinks from its last column and its top row while they are empty.
        auto columnEmpty = [this](int c) {
            for (int r = 0; r < Field::HEIGHT; ++r) if (_grid.At(c, r).bg != Square::NONE) return false;
            return true;
        };
        auto rowEmpty = [this](int r) {
            for (int c = 0; c < Field::WIDTH; ++c) if (_grid.At(c, r).bg != Square::NONE) return false;
            return true;
        };
        int columns = _grid.Columns(), rows = _grid.Rows();
        // One press takes off at most one column and one row, even when more of them are empty.
        if (columns > 0 && columnEmpty(columns - 1)) --columns;
        if (rows > 0 && rowEmpty(rows - 1)) --rows;
        _grid.SetSize(columns, rows);
    } else if (sq.bg == Square::NONE) {
        sq.bg = Square::CELL;
        if (Chip* chip = _grid.CreateRandomChip(i, j, 0)) {
            // Shows the chip at once in its place, fully opaque and idle, without an arrival.
            chip->alpha = 255.0f;
            chip->offsetY = 0.0f;
            chip->SetState(Chip::IDLE);
        }
        // Dropping the brush makes the next press on this new cell leave it alone instead of
        // painting it.
        _editorBrush = -1;
        _grid.SetSize(std::max(_grid.Columns(), i + 1), std::max(_grid.Rows(), j + 1));
    } else if (_editorBrush >= 8 && _editorBrush <= 11) {
        // Brushes 8 to 11 become lock values 1 to 4; a cell without a chip is left as it is.
        if (sq.chip) sq.chip->SetLock(_editorBrush - 7);
    } else if (_editorBrush >= 0) {
        sq.chip.reset();
        // The leading 0 is padding that lets the brush number serve as the index. Brushes that are
        // neither 1 to 4 nor 12 turn the square into a block, its chip already removed.
        const int special[] = {0, Chip::LIGHT, Chip::BOMB, Chip::SWAP, Chip::TIME_BONUS};
        if (_editorBrush >= 1 && _editorBrush <= 4) {
            sq.bg = Square::CELL;
            _grid.CreateChip(0, special[_editorBrush], i, j);
        } else if (_editorBrush == 12) {
            sq.bg = Square::CELL;
            _grid.CreateChip(0, Chip::ARTEFACT_FIRST, i, j);
        } else {
            sq.bg = Square::BLOCK;
        }
    }
    // Keeps the field centred on (514,312) with 20 units per half cell: 10 columns and 8 rows put
    // the origin at (314,152). The tables and the frame are rebuilt afterwards because they depend
    // on the new size.
    _grid.SetOrigin(Point(int(std::lround(514.0 - 20.0 * _grid.Columns())), int(std::lround(312.0 - 20.0 * _grid.Rows()))));
    _grid.BuildColumnTables();
    BuildCellTextureTable(_grid.Columns(), _grid.Rows());
    BuildFieldFrame();
}
