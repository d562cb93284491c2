// Artefact pieces on their way home and the level's end: the won level's show and statistics panel.
#include <algorithm>

#include "core/Log.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "match3/FieldEffects.h"
#include "match3/Match3.h"
#include "match3/PlayEffects.h"
#include "platform/text/Utf8.h"
#include "render/FontSet.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

// Pieces land in the order they were queued, so the front entry is the one arriving now. A number
// outside 0 to MAX_ARTEFACT_NUM - 1 leaves the queue but sets no bit, which keeps the shift in
// range.
void Match3::PieceArrived() {
    if (_state.piecesInFlight.empty()) return;
    const int piece = _state.piecesInFlight.front();
    _state.piecesInFlight.pop_front();
    if (piece >= 0 && piece < Field::MAX_ARTEFACT_NUM) _state.collectedPieces |= 1 << piece;
}

void Match3::CheckAllPieces() {
    const int count = std::clamp(_pieceCount, 0, Field::MAX_ARTEFACT_NUM);
    // The sum equals the power of two only when bits 0 to count - 1 are set and no other. With
    // three pieces the mask must be 7, since 7 + 1 == 1 << 3; a mask of 5 gives 6 and the level
    // goes on.
    if (_state.collectedPieces + 1 == (1 << count)) FinishLevel(0);
}

void Match3::FlashArtefactPieces() {
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Square& sq = _grid.At(i, j);
            if (sq.bg != Square::CELL || !sq.chip || !sq.chip->IsArtefactPiece()) continue;
            // Piece types run downwards from ARTEFACT_FIRST: that type is piece 0, the type one
            // below it is piece 1.
            const int piece = Chip::ARTEFACT_FIRST - sq.chip->getType();
            Assert(-10 - sq.chip->getType() < Field::MAX_ARTEFACT_NUM);
            if (piece >= Field::MAX_ARTEFACT_NUM) continue;
            _pieceLight[piece] = 0.0f;
            _fieldEffects.Add(PlayEffects::ArtefactFlash(*this, piece, i, j));
        }
    }
}

void Match3::UpdateArtefactFlash(float t) {
    if (_editor) return;
    _artefactFlashTimer -= t;
    if (_artefactFlashTimer >= 0.0f) return;
    // Rearmed even while the tutorial highlights the pieces, so that flash is skipped rather than
    // saved up for later.
    _artefactFlashTimer = 10.0f + float(RandomUnit() * 9.999);
    if (!_state.piecesHighlighted) FlashArtefactPieces();
}

void Match3::ShowLevelCompleteText(const std::string& text) {
    const std::vector<std::string> letters = platform::text::Letters(text);
    const int n = static_cast<int>(letters.size());
    Render::FontSet& fonts = Render::FontSet::Instance();
    // Without its font the letters stand at the centre, measured as nothing.
    const bool measured = fonts.Find("LevelComplete") != nullptr;
    const int whole = measured ? fonts.GetLiteralWidth(text, "LevelComplete") : 0;
    std::vector<int> upTo(size_t(n) + 1, 0);  // width of the first k letters
    std::string prefix;
    for (int k = 0; k < n && measured; ++k) {
        prefix += letters[size_t(k)];
        // Measuring growing prefixes instead of single letters makes each difference between
        // neighbours the room that letter takes inside the whole text.
        upTo[size_t(k) + 1] = fonts.GetLiteralWidth(prefix, "LevelComplete");
    }
    std::vector<int> order;
    // The left half is added from the middle outwards, then the right half from the middle
    // outwards: five letters go in as 1, 0, 2, 3, 4.
    for (int i = n / 2 - 1; i >= 0; --i) order.push_back(i);
    for (int i = n / 2; i < n; ++i) order.push_back(i);
    for (int i : order) {
        const int w = upTo[size_t(i) + 1] - upTo[size_t(i)];
        // The letter's middle relative to the text's middle, plus 3 for each letter before it. In
        // a text 100 wide, letter 2 spanning 40 to 60 gets 6 - 50 - 10 + 60 = 6.
        const int dx = 3 * i - whole / 2 - w / 2 + upTo[size_t(i) + 1];
        _screenEffects.Add(PlayEffects::LevelCompleteLetter(*this, letters[size_t(i)], dx, 0.08f * float(i)));
    }
}

void Match3::ShowStatistics() {
    Layer* layer = Core::guiManager.getLayer("Statistics");
    if (!layer || !layer->IsWidgetExists("GameStatistics")) {
        Log::WriteErrorOnce("Match3Statistics", "GameStatistics", "Match3", "No widget GameStatistics in Statistics");
    } else {
        Widget* panel = layer->getWidget("GameStatistics");
        panel->AcceptMessage(Message("SetBonusLevel", 1));
        panel->AcceptMessage(Message("InitView"));
        panel->AcceptMessage(Message("SetLevelType", gameInfo.getRelaxedMode() ? "TYPE_MATCH3_RELAXED" : "TYPE_MATCH3"));
        panel->AcceptMessage(Message("Start"));
    }
    // Sent even when the panel was not found. When it was, it has its view and level type set and
    // has been started by now.
    Core::messageManager.putMessage(Message("ShowStatistics"));
}
