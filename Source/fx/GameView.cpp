#include "fx/GameView.h"

#include "ui/GameStateView.h"

namespace Fx {

namespace {
const GameView kGameStateOnly;
const GameView* g_view = nullptr;
}  // namespace

int GameView::Stage() const { return Ui::GameState().ActivePlayer().stage; }
int GameView::Round() const { return Ui::GameState().ActivePlayer().round; }
bool GameView::Screensaver() const { return Ui::GameState().IsScreensaver(); }

void SetGameView(const GameView* view) { g_view = view; }

bool GameViewInstalled() { return g_view != nullptr; }

const GameView& Game() { return g_view ? *g_view : kGameStateOnly; }

}  // namespace Fx
