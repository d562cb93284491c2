#include "fx/GameView.h"

namespace Fx {

namespace {
const GameView kNoGame;
const GameView* g_view = nullptr;
}  // namespace

void SetGameView(const GameView* view) { g_view = view; }

const GameView& Game() { return g_view ? *g_view : kNoGame; }

}  // namespace Fx
