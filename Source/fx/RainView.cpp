#include "fx/RainView.h"

#include "fx/PlaneRain.h"
#include "render/RenderDevice.h"

namespace Fx {

RainView::RainView(const std::string& name, const TiXmlElement*) : Widget(name) {}

void RainView::Update(float dt) {
    // Put away, it leaves the rain to the screens that show it.
    if (!_visible) return;
    ThePlaneRain().Update(dt);
}

void RainView::Draw() {
    if (!_visible) return;
    PlaneRain& rain = ThePlaneRain();
    rain.Draw();
    rain.DrawFlash();
    TheRenderDevice().ResetColor();
}

}  // namespace Fx
