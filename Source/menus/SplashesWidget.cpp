#include "menus/SplashesWidget.h"

#include "menus/SplashHost.h"

namespace {
SplashHost* g_host = nullptr;
}  // namespace

void SetSplashHost(SplashHost* host) { g_host = host; }
SplashHost* GetSplashHost() { return g_host; }

SplashesWidget::SplashesWidget(const std::string& name)
    : Widget(name), _numOfSplashes(g_host ? g_host->NumOfSplashes() : 0) {}

void SplashesWidget::Update(float dt) {
    Widget::Update(dt);
    if (_done) return;
    // Without pictures the first picture starts, is the last and ends at once.
    _done = true;
    _fadeAlpha = 0;
    if (!g_host) return;
    g_host->SetSplashState(3);
    g_host->EndSplashLoop();
}
