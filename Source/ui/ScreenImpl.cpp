/*
 * Keeps the stack of layers, bottom first, and runs the frame on it: messages go to the top layer,
 * updates to the whole stack, and drawing goes from the bottom up. Changes that leave a layer on
 * the stack end in OnLayersChanged(), which points the input at the new top and empties the
 * message queue. The stack holds plain pointers and deletes none of them, so a layer must outlive
 * its place in the stack and in the saved copy.
 */
#include "ui/ScreenImpl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/Log.h"
#include "core/LuaCall.h"
#include "core/MessageManager.h"
#include "render/ResourceManager.h"
#include "core/TimeScale.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "state/GameInfo.h"
#include "ui/ControllerManager.h"
#include "ui/IController.h"
#include "ui/Layer.h"
#include "ui/ScreenDebugInfo.h"
#include "ui/TextResources.h"
#include "ui/UiHooks.h"
#include "ui/Widget.h"
#include "ui/WidgetObserver.h"

namespace Core {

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
    // An empty stack has no top to hand over; the observer is told at the next push or restore.
    if (!_layers.empty()) OnLayersChanged();
}

// Searches from the top, so of two layers with the same name the upper one goes.
void ScreenImpl::RemoveLayer(const std::string& name) {
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) {
        if ((*it)->GetName() == name) {
            // erase() needs a forward iterator, and base() points one element further on. In the
            // stack A, B, C with it at B, it.base() is C and std::next(it).base() is B.
            _layers.erase(std::next(it).base());
            if (!_layers.empty()) OnLayersChanged();
            return;
        }
    }
    Assert(false);
}

// Does not call OnLayersChanged(): the observer and the message queue stay as they are until a
// layer is pushed.
void ScreenImpl::Clear() {
    _layers.clear();
    CallLuaFunction("ResetFadeScreens");
}

// The count of fade screens is saved with the layers because Clear() resets it on the script side.
// There is one saved state, and a second call overwrites it.
void ScreenImpl::SaveLayers() {
    _savedLayers = _layers;
    _fadeScreens = CallLuaIntFunction("GetFadeScreensNumber");
}

void ScreenImpl::RestoreLayers() {
    Assert(_savedLayers.size() > 0);
    if (_savedLayers.empty()) return;
    // Copied, not moved, so the same saved state can be restored again.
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
    // The reverse walk starts at the top, so one step on is the layer below it.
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
    // A layer popped during the walk still gets this update, and one pushed waits for the next
    // frame. The layers must therefore stay alive until the walk ends.
    for (Layer* layer : layers) {
        // Goes by index and reads the size anew at each step, so a widget may add others to its
        // layer without breaking the loop.
        for (size_t i = 0; i < layer->_widgets.size(); ++i) layer->_widgets[i]->Update(dt);
    }
    gameInfo.ActivePlayer().totalTime += dt;
}

// Works in two passes. The first goes from the top down and notes for each layer the window that
// the layers above leave open; the second draws from the bottom up within those windows. The pause
// veil, the time scale and the debug text follow, each over what came before.
void ScreenImpl::Draw() {
    RenderDevice& device = TheRenderDevice();
    // What shows of each layer: the window left by the layers over it that hide the rest (y up), when any does.
    const std::vector<Layer*> layers(_layers.begin(), _layers.end());
    std::vector<Rect> shown(layers.size());
    std::vector<bool> clipped(layers.size(), false);
    Rect window(0, 0, device.LogicalWidth(), device.LogicalHeight());
    bool covered = false;
    // The layers under one that hides the whole screen are not drawn at all.
    size_t first = 0;
    for (size_t i = layers.size(); i-- > 0;) {
        // Noted before the layer's own hole narrows the window, since a layer is clipped only by
        // those above it.
        shown[i] = window;
        clipped[i] = covered;
        if (_clipUnderCovers && device.LogicalWidth() == 800 && device.LogicalHeight() == 600 &&
            layers[i]->HidesAll()) {
            // Drawing starts with this layer, so the entries below it need no window.
            first = i;
            break;
        }
        Rect hole;
        // Windows are told in the game's 800 by 600; the screensaver's preview scales those into its own size.
        if (!_clipUnderCovers || device.LogicalWidth() != 800 || device.LogicalHeight() != 600 ||
            !layers[i]->HidesOutside(hole))
            continue;
        // Holes of several layers are intersected. One at (200, 150) sized 400 by 300 and a lower
        // one at (100, 100) sized 200 by 200 leave (200, 150) sized 100 by 150.
        const int x0 = std::max(window.x, hole.x), y0 = std::max(window.y, hole.y);
        const int x1 = std::min(window.x + window.width, hole.x + hole.width);
        const int y1 = std::min(window.y + window.height, hole.y + hole.height);
        // Windows that do not meet: no saving worth a special case.
        if (x1 <= x0 || y1 <= y0) break;
        window = Rect(x0, y0, x1 - x0, y1 - y0);
        covered = true;
    }
    for (size_t i = first; i < layers.size(); ++i) {
        Layer* layer = layers[i];
        // The clip call gets its y from the top edge, while the windows count from the bottom: y
        // 150 and height 200 on a screen of 600 become 250.
        if (clipped[i])
            device.BeginClip(shown[i].x, device.LogicalHeight() - shown[i].y - shown[i].height, shown[i].width,
                             shown[i].height);
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(layer->_posX, layer->_posY, layer->_posZ);
        // The centre is moved to the origin before turning and scaling and back afterwards, so in
        // x and y the layer turns and grows about that point. The calls stand in reverse, as the
        // last one acts on the points first.
        device.Translate(layer->_rotateCenterX, layer->_rotateCenterY, layer->_rotateCenterZ);
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), layer->_angle);
        device.ScaleUniform(layer->_scale);
        device.Translate(-layer->_rotateCenterX, -layer->_rotateCenterY, 0.0f);
        layer->Draw();
        // Set again in case the layer's drawing changed the mode; the pop must hit the stack that
        // was pushed.
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.PopMatrix();
        if (clipped[i]) device.EndClip();
    }
    if (Ui::GamePaused()) DrawPauseVeil();
    timeScale.Draw();
    DrawDebugInfo();
    ScreenDebugInfo::DrawLastOverlay();
}

namespace {

// The casts keep the low eight bits of each shift: 0xAF000000 becomes black with alpha 175.
Color FromArgb(std::uint32_t argb) {
    return Color(static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                 static_cast<unsigned char>(argb), static_cast<unsigned char>(argb >> 24));
}

// Every group of the two picture tables, sorted, with the identifiers uploaded on its behalf.
std::vector<ScreenDebugInfo::Group> PictureGroups() {
    std::map<std::string, std::vector<std::string>> groups;
    auto visit = [&groups](const std::string& id, const auto& entry) {
        // The lookup creates the group even when nothing is uploaded for it, so that it still
        // appears in the list.
        std::vector<std::string>& first = groups[entry.group];
        if (entry.uploaded) first.push_back(id);
        if (entry.group2.empty()) return;
        std::vector<std::string>& second = groups[entry.group2];
        if (entry.uploaded2) second.push_back(id);
    };
    resourceManager.Textures2D().ForEach(visit);
    resourceManager.Textures().ForEach(visit);
    std::vector<ScreenDebugInfo::Group> result;
    for (auto& group : groups) result.push_back({group.first, std::move(group.second)});
    return result;
}

}  // namespace

void ScreenImpl::DrawPauseVeil() {
    RenderDevice& device = TheRenderDevice();
    platform::gpu::Texture* bound = device.GetCurrentTexture();
    // Without a texture the quad is a plain colour; the former texture is put back before the text
    // is drawn.
    device.SetCurrentTexture(nullptr);
    device.PushColor(FromArgb(0xAF000000));
    device.DrawTexturedQuad(0, 0, 800, 600);
    device.PopColor();
    device.SetCurrentTexture(bound);
    device.BindFont("ActiveFont");
    device.DrawString(400, 300, GetStringResource("Paused"), 1.0f, true, 2);
}

void ScreenImpl::DrawDebugInfo() {
    const int mode = gameInfo.getDebugScreen();
    // The lists ask a script function for the fade-screen count, so nothing is shown until the
    // scripts have started.
    if (mode == 0 || !gameInfo.getScriptsStarted()) return;

    ScreenDebugInfo::Overlay overlay;
    if (mode == 2) {
        const Point mouse = WidgetObserver::LastMousePoint();
        // The mouse counts y from the bottom and the list from the top: 555 becomes 45.
        overlay = ScreenDebugInfo::Resources(PictureGroups(), mouse.x, 600 - mouse.y);
    } else {
        std::vector<std::string> controllers;
        for (IController* controller : controllerManager.Controllers()) controllers.push_back(controller->GetName());
        std::vector<std::string> layers;
        for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) layers.push_back((*it)->GetName());
        overlay = ScreenDebugInfo::Lists(controllers, layers, CallLuaIntFunction("GetFadeScreensNumber"),
                                         resourceManager.UploadedTextureGroups(),
                                         ScreenDebugInfo::ParticleEffectNames());
    }

    RenderDevice& device = TheRenderDevice();
    Texture::Bind(nullptr);
    device.BindFont("arialSmall");
    // Runs one step past the last line, because the bar belongs after the final line when the
    // chosen group has nothing uploaded. The break below keeps that extra step from reading a
    // line.
    for (size_t i = 0; i <= overlay.lines.size(); ++i) {
        if (overlay.bar && i == overlay.barAt) {
            // A plain bar: the font page must not shine through it.
            Texture::Bind(nullptr);
            device.SetColor(FromArgb(0x500000FF));
            device.DrawTexturedQuad(0, overlay.barY, 100, 20);
            device.BindFont("arialSmall");
        }
        if (i == overlay.lines.size()) break;
        const ScreenDebugInfo::Line& line = overlay.lines[i];
        device.SetColor(FromArgb(line.colour));
        device.DrawString(line.x, line.y, line.text, 1.0f, false, 0);
    }
    device.ResetColor();
}

// The last mouse position is sent again so that the new top layer reacts to a mouse that has not
// moved. The queue is emptied last, which keeps messages meant for the former top from the new one
// and also drops those queued by the mouse move.
void ScreenImpl::OnLayersChanged() {
    Assert(_layers.size() > 0);
    if (_layers.empty()) return;
    Layer* top = _layers.back();
    WidgetObserver::SetLayer(top);
    WidgetObserver::MouseMoveAll(top, WidgetObserver::LastMousePoint());
    messageManager.Clear();
}

}  // namespace Core
