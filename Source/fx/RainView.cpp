#include "fx/RainView.h"

#include "fx/PlaneRain.h"
#include "render/RenderDevice.h"

namespace Fx {

RainView::RainView(const std::string& name, const TiXmlElement*) : Widget(name) {}

void RainView::Update(float dt) { ThePlaneRain().Update(dt); }

void RainView::Draw() {
    PlaneRain& rain = ThePlaneRain();
    rain.Draw();
    rain.DrawFlash();
    TheRenderDevice().ResetColor();
}

}  // namespace Fx
