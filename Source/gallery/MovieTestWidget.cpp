/*
 * A press flips the player between loaded and unloaded, and that same flag decides whether a frame
 * shows the movie or the word.
 */
#include "gallery/MovieTestWidget.h"

#include "fx/MoviePlayerControl.h"
#include "render/RenderDevice.h"

Test::Test(const std::string& name) : Widget(name), _player(std::make_unique<MoviePlayerControl>()) {}

Test::~Test() = default;

bool Test::MouseDown(const Point& p) {
    if (_player->_loaded) {
        _player->Unload();
    } else {
        _player->Load("video\\666.xml");
        // Clears a pause left over from earlier use, so the movie runs at once.
        _player->_paused = false;
    }
    return false;
}

void Test::Draw() {
    if (_player->_loaded) {
        _player->Draw(0, 1.0f);
        return;
    }
    RenderDevice& render = TheRenderDevice();
    render.BindFont("arial");
    render.DrawString(100, 10, "stopped", 1.0f, false, 0);
}

void Test::Update(float dt) { _player->Update(dt); }
