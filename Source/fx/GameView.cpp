/*
 * Keeps a plain pointer to the installed view and falls back to a default GameView while it is
 * null, so an installed view must stay alive until it is replaced.
 */
#include "fx/GameView.h"

#include "state/GameInfo.h"

namespace Fx {

namespace {
const GameView kGameStateOnly;
const GameView* g_view = nullptr;
}  // namespace

int GameView::Stage() const { return gameInfo.ActivePlayer().stage; }
int GameView::Round() const { return gameInfo.GetRound(); }
bool GameView::Screensaver() const { return gameInfo.isScreensaver(); }

void SetGameView(const GameView* view) { g_view = view; }

bool GameViewInstalled() { return g_view != nullptr; }

const GameView& Game() { return g_view ? *g_view : kGameStateOnly; }

}  // namespace Fx
