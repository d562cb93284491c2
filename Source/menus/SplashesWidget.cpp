#include "menus/SplashesWidget.h"

#include "core/Application.h"
#include "core/Settings.h"

SplashesWidget::SplashesWidget(const std::string& name) : Widget(name), _numOfSplashes(GetNumOfSplashes()) {}

void SplashesWidget::Update(float dt) {
    Widget::Update(dt);
    if (_done) return;
    // Without pictures the first picture starts, is the last and ends at once.
    _done = true;
    _fadeAlpha = 0;
    if (!application) return;
    application->SetSplashState(3);
    application->EndSplashLoop();
}
