#include "ui/ScreenImpl.h"

#include <cstddef>

#include "core/Log.h"
#include "core/LuaCall.h"
#include "core/MessageManager.h"
#include "core/TimeScale.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/Layer.h"
#include "ui/Widget.h"
#include "ui/WidgetObserver.h"

namespace Core {

ScreenImpl mainScreen;

void ScreenImpl::pushLayer(Layer* layer) {
    Assert(layer != NULL);
    // A layer that failed to load is not worth a broken stack.
    if (!layer) return;
    _layers.push_back(layer);
    OnLayersChanged();
}

void ScreenImpl::popLayer() {
    Assert(_layers.size() > 0);
    if (_layers.empty()) return;
    _layers.pop_back();
    if (!_layers.empty()) OnLayersChanged();
}

void ScreenImpl::RemoveLayer(const std::string& name) {
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) {
        if ((*it)->GetName() == name) {
            _layers.erase(std::next(it).base());
            if (!_layers.empty()) OnLayersChanged();
            return;
        }
    }
    Assert(false);
}

void ScreenImpl::Clear() {
    _layers.clear();
    CallLuaFunction("ResetFadeScreens");
}

void ScreenImpl::SaveLayers() {
    _savedLayers = _layers;
    _fadeScreens = CallLuaIntFunction("GetFadeScreensNumber");
}

void ScreenImpl::RestoreLayers() {
    Assert(_savedLayers.size() > 0);
    if (_savedLayers.empty()) return;
    _layers = _savedLayers;
    CallLuaFunction("SetFadeScreensNumber", _fadeScreens);
    OnLayersChanged();
}

std::string ScreenImpl::getMainLayerName() const {
    Assert(_layers.size() > 0);
    return _layers.empty() ? std::string() : _layers.back()->GetName();
}

Layer* ScreenImpl::GetTopLayer() const {
    Assert(_layers.size() >= 1);
    return _layers.empty() ? nullptr : _layers.back();
}

Layer* ScreenImpl::GetLayerUnderTop() const {
    Assert(_layers.size() >= 2);
    if (_layers.size() < 2) return nullptr;
    return *std::next(_layers.rbegin());
}

void ScreenImpl::ProcessMessages() {
    Assert(_layers.size() > 0);
    if (_layers.empty()) return;
    _layers.back()->ProcessMessages();
}

void ScreenImpl::Update(float dt) {
    // Layers under the top one keep moving too. A widget may change the
    // stack while it updates, so the walk works on the stack as it stood.
    const std::list<Layer*> layers = _layers;
    for (Layer* layer : layers) {
        for (size_t i = 0; i < layer->_widgets.size(); ++i) layer->_widgets[i]->Update(dt);
    }
    gameInfo.GetPlayer(gameInfo.getName()).totalTime += dt;
}

void ScreenImpl::Draw() {
    RenderDevice& device = TheRenderDevice();
    for (Layer* layer : _layers) {
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(layer->_posX, layer->_posY, layer->_posZ);
        device.Translate(layer->_rotateCenterX, layer->_rotateCenterY, layer->_rotateCenterZ);
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), layer->_angle);
        device.ScaleUniform(layer->_scale);
        device.Translate(-layer->_rotateCenterX, -layer->_rotateCenterY, 0.0f);
        layer->Draw();
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.PopMatrix();
    }
    timeScale.Draw();
}

void ScreenImpl::OnLayersChanged() {
    Assert(_layers.size() > 0);
    if (_layers.empty()) return;
    Layer* top = _layers.back();
    WidgetObserver::SetLayer(top);
    WidgetObserver::MouseMoveAll(top, WidgetObserver::LastMousePoint());
    messageManager.Clear();
}

}  // namespace Core
