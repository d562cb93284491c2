/*
 * Turns key presses and large mouse moves into a "ShutDown" message and swaps the background on a
 * timer. Both ways out meet in ShutDown(), which stays silent in the preview. "Enable" and
 * "Disable" gate only the timer in Update(); moves and keys count either way.
 */
#include "menus/ScreensaverWidget.h"

#include <cstdlib>

#include "core/MessageManager.h"
#include "core/Random.h"
#include "levels/GameRain.h"
#include "state/GameInfo.h"
#include "ui/Input.h"

namespace {

// A move counts as large beyond this many game units (across plus up).
const int kLargeMove = 16;
// The move after this many large ones ends the screensaver: a nudged desk is not a user.
const int kMovesTolerated = 3;

// Starts at 0, so the first enabled update with a positive dt switches at once.
float g_countdown = 0.0f;

void ShutDown() {
    if (!gameInfo.isScreensaverPreview()) Core::messageManager.putMessage(Message("ShutDown"));
}

}  // namespace

float Screensaver::Countdown() { return g_countdown; }
void Screensaver::SetCountdown(float seconds) { g_countdown = seconds; }

Screensaver::Screensaver(const std::string& name, const TiXmlElement*) : Widget(name) {
    const InputRecord& input = Input::Record();
    // The recorded y is flipped so that the first move is measured from where the pointer already
    // is.
    _lastMouse = Point(input.x, 600 - input.y);
}

bool Screensaver::MouseDown(const Point&) { return true; }

void Screensaver::MouseUp(const Point&) {}

void Screensaver::MouseMove(const Point& p) {
    const long long distance = std::llabs(static_cast<long long>(p.x) - _lastMouse.x) +
                               std::llabs(static_cast<long long>(p.y) - _lastMouse.y);
    if (distance > kLargeMove) {
        ++_moveCount;
        // The count never goes down: moves of 20, 5, 20, 20 and 20 units queue the message at the
        // last one.
        if (_moveCount > kMovesTolerated) ShutDown();
    }
    _lastMouse = p;
}

void Screensaver::Draw() {}

void Screensaver::Update(float dt) {
    if (!_enabled) return;
    g_countdown -= dt;
    if (g_countdown >= 0.0f) return;
    g_countdown = 10.0f + static_cast<float>(RandomUnit() * 9.999);
    Levels::GameRain::RunNextScreensaverBG(gameInfo);
}

void Screensaver::AcceptMessage(const Message& message) {
    if (message.is("Enable")) {
        _enabled = true;
    } else if (message.is("Disable")) {
        _enabled = false;
    } else if (message.is("KeyPress")) {
        ShutDown();
    }
}
