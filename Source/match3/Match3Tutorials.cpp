// The tutorial windows the field shows one at a time, when it is quiet, the first time a player meets
// something new.
#include <algorithm>

#include "core/Log.h"
#include "core/Random.h"
#include "sound/SoundSystem.h"
#include "match3/FieldEffects.h"
#include "match3/Match3.h"
#include "state/GameInfo.h"
#include "ui/TutorialWindow.h"

// Takes at most one request per call, and only while the window is hidden, so queued tutorials
// follow one another.
void Match3::UpdateTutorials() {
    if (!_tutorialWindow || _state.fieldBusy || _tutorialDelay > 0.0f || _state.levelOver) return;
    if (_tutorialWindow->GetState() != TutorialWindow::HIDDEN || _state.tutorialQueue.empty()) return;
    // Copied, since popping the queue destroys the front element.
    const std::pair<std::string, FPoint> request = _state.tutorialQueue.front();
    // The placements form a second queue in step with the requests, so both must be popped
    // together. A missing placement counts as 0.
    const int placement = _state.tutorialPlacement.empty() ? 0 : _state.tutorialPlacement.front();
    _state.tutorialQueue.pop_front();
    if (!_state.tutorialPlacement.empty()) _state.tutorialPlacement.pop_front();
    // A tutorial learnt while it waited is dropped; the next request gets its turn on a later
    // call.
    if (_tutorialWindow->IsHintDone(request.first)) return;
    HideHint();
    if (request.first == "TutorialMatch3") {
        ShowTutorialMatch3();
    } else if (request.first == "TutorialTimer") {
        ShowTimerTutorial();
    } else if (request.first == "TutorialPieces") {
        ShowPiecesTutorial();
    } else {
        ShowTutorial(request.first, request.second, placement);
    }
}

// Returns false, leaving the window as it was, when there is no window, tutorials are off or this
// hint has been shown before.
bool Match3::OpenTutorialWindow(const std::string& name) {
    if (!_tutorialWindow || _tutorialsOff || gameInfo.IsHintShow(name)) return false;
    _tutorialWindow->Show(name);
    // The move tutorial counts as learnt only once a level has been won.
    if (name == "TutorialMatch3") gameInfo.ActivePlayer().Hints.erase(name);
    return true;
}

// Needs an existing window, which UpdateTutorials has checked. Placement 0 prefers the left of the
// point, 1 the right, and other values go above it.
void Match3::ShowTutorial(const std::string& name, const FPoint& point, int placement) {
    _tutorialWindow->SetArrow(Point(int(point._x), int(point._y)), 0.0f);
    OpenTutorialWindow(name);
    const float halfWidth = float(_tutorialWindow->Width() / 2);
    if (placement == 0) {
        _tutorialWindow->PlaceLeftOf(point._x - 30.0f, point._y);
        // Pushed back onto the screen: there is no room on the left.
        if (_tutorialWindow->Center()._x > point._x - 30.0f - halfWidth + 0.5f) {
            _tutorialWindow->PlaceRightOf(point._x + 30.0f, point._y);
        }
    } else if (placement == 1) {
        _tutorialWindow->PlaceRightOf(point._x + 30.0f, point._y);
        // The mirrored test: a centre left of where it belongs means the right side had no room.
        if (_tutorialWindow->Center()._x < point._x + 30.0f + halfWidth - 0.5f) {
            _tutorialWindow->PlaceLeftOf(point._x - 30.0f, point._y);
        }
    } else {
        _tutorialWindow->PlaceAbove(point._x, point._y + 45.0f);
    }
}

void Match3::ShowTutorialMatch3() {
    // The pair must be looked up afresh, and without one the tutorial is given up, though its
    // request has already left the queue.
    FindHint();
    if (_state.hintFirst.x < 0) return;
    const Point a = _state.hintFirst, b = _state.hintSecond;
    // Set after FindHint, which clears it, and keeps UpdateHint from adding a second frame.
    _state.hintShown = true;
    // The frame covers both cells: for (2,3) and (3,3) it is two cells wide and one high. The
    // second cell must not lie before the first, or the size would shrink.
    _fieldEffects.Add(FieldEffects::HintFrame(
        *this, Rect(Field::CELL * a.x, Field::CELL * a.y, Field::CELL * (b.x - a.x) + Field::CELL,
                    Field::CELL * (b.y - a.y) + Field::CELL),
        10.0f, a, b, 1));
    Sound::soundSystem.PlaySample("Hint");
    const Point& origin = _grid.Origin();
    // The middle of the pair's edge with the larger y. From the origin, (2,3) and (3,3) give 120,
    // 160; (2,3) and (2,4) give 100, 200.
    const Point point = a.y != b.y ? Point(origin.x + 40 * a.x + 20, origin.y + 40 * a.y + 80)
                                   : Point(origin.x + 40 * a.x + 40, origin.y + 40 * a.y + 40);
    _tutorialWindow->SetArrow(point, 0.0f);
    OpenTutorialWindow("TutorialMatch3");
    _tutorialWindow->PlaceAbove(float(point.x), float(point.y + 45));
    const float halfWidth = float(_tutorialWindow->Width() / 2);
    // A window reaching the screen's right edge at 800 is moved so that it ends at 790.
    if (float(point.x) + halfWidth >= 800.0f) {
        _tutorialWindow->SetCenter(FPoint(790.0f - halfWidth, _tutorialWindow->Center()._y));
    }
}

void Match3::ShowTimerTutorial() {
    _tutorialWindow->SetArrow(Point(760, 300), 90.0f);
    OpenTutorialWindow("TutorialTimer");
    _tutorialWindow->PlaceLeftOf(710.0f, 300.0f);
}

void Match3::ShowPiecesTutorial() {
    // Stops the periodic flash while the tutorial marks the pieces; ClearPiecesHighlight lifts it.
    _state.piecesHighlighted = true;
    _artefactFlashTimer = 10.0f + float(9.999 * RandomUnit());
    const Point& origin = _grid.Origin();
    std::vector<FPoint> path;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Chip* chip = _grid.At(i, j).chip.get();
            if (!chip || !chip->IsArtefactPiece()) continue;
            chip->highlighted = true;
            chip->highlightTime = 0.0f;
            chip->phase = 0.0f;
            // The path climbs from the piece's own row to row 0, one point per row. A piece in row
            // 2 adds three points, at 43, 3 and -37 from the origin's y.
            for (int k = j; k >= 0; --k) {
                path.emplace_back(float(origin.x + 40 * i + 20), float(origin.y + 40 * k - 37));
            }
        }
    }
    const size_t nArrows = path.size();
    Assert(nArrows > 0);
    _tutorialWindow->HideArrow();
    _tutorialWindow->SetPath(path);
    OpenTutorialWindow("TutorialPieces");
    _tutorialWindow->SetCenter(FPoint(400.0f, 450.0f));
}

// Does nothing unless a highlight is on, so another tutorial's window keeps its state. Otherwise
// it unmarks the pieces on the field and empties the path.
void Match3::ClearPiecesHighlight() {
    if (!_state.piecesHighlighted) return;
    _state.piecesHighlighted = false;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Chip* chip = _grid.At(i, j).chip.get();
            if (chip && chip->IsArtefactPiece()) chip->highlighted = false;
        }
    }
    if (_tutorialWindow) _tutorialWindow->SetPath({});
}
