/*
 * Runs the start-up pictures as a small state machine over _index: 0 up to the picture count, then
 * kLoadingIndex, then kEndIndex. Update() alone advances it, when a fade ends; a click or the
 * stand time merely starts a fade-out. Draw() shows what belongs to the current index and, at the
 * end, tells the host to leave its loop. The host has to be set before the widget is built, since
 * the picture count is read once, in the constructor.
 */
#include "menus/SplashesWidget.h"

#include <algorithm>

#include "core/Math.h"
#include "menus/SplashHost.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

SplashHost* g_host = nullptr;

const char* const kSplashPaths[3] = {"..\\screenbranding\\loading.jpg", "..\\screenbranding\\splash2.jpg",
                                     "..\\screenbranding\\splash3.jpg"};
// Each picture stands this long after it has come (or was last clicked) before it fades.
const float kStandSeconds = 3.5f;

void DrawPicture(const RectangleTexture* picture, int x, int y) {
    if (!picture || !picture->_texture) return;
    Texture::Bind(picture);
    TheRenderDevice().DrawTexturedQuad(x, y, picture->_textureWidth, picture->_textureHeight);
}

}  // namespace

void SetSplashHost(SplashHost* host) { g_host = host; }
SplashHost* GetSplashHost() { return g_host; }

SplashesWidget::SplashesWidget(const std::string& name, const TiXmlElement*)
    : Widget(name), _numOfSplashes(std::clamp(g_host ? g_host->NumOfSplashes() : 0, 0, 3)) {
    for (int i = 0; i < _numOfSplashes; ++i) _pictures[size_t(i)] = Menus::LoadOwnedPicture(kSplashPaths[i]);
    _loadingBackground = Menus::LoadOwnedPicture(Menus::kLoadingBackgroundPath);
    _loadingLabel = Menus::LoadOwnedPicture(Menus::kLoadingLabelPath);
    _logoText = Menus::LoadOwnedPicture(Menus::kLogoTextPath);
    // With no pictures the sequence begins at the loading background, whose fade-in the member
    // defaults have already started.
    if (_numOfSplashes == 0) _index = kLoadingIndex;
}

void SplashesWidget::StartFadeOut() {
    _time = 0.0f;
    _fadeProgress = 0.0f;
    _fading = true;
    _fadeOut = true;
    _fadeIn = false;
}

void SplashesWidget::Update(float dt) {
    Widget::Update(dt);
    if (_fading) {
        // Each fade takes half a second, whatever the frame rate.
        _fadeProgress += 2.0f * dt;
        if (_fadeProgress >= 1.0f) {
            if (_fadeIn) {
                _fadeProgress = 0.0f;
                _fading = _fadeIn = _fadeOut = false;
                if (_index == kLoadingIndex) {
                    if (g_host) g_host->SetSplashState(3);
                    _index = kEndIndex;
                }
            } else if (_fadeOut) {
                const int old = _index;
                ++_index;
                _fadeProgress = 0.0f;
                _fadeOut = false;
                _fadeIn = true;
                // With two pictures the host hears 1 after the first, 2 after the second and 3
                // once the background is in; with one picture, 1 and 2 come in the same update.
                if (old == 0 && g_host) g_host->SetSplashState(1);
                if (_index == _numOfSplashes) {
                    if (g_host) g_host->SetSplashState(2);
                    _index = kLoadingIndex;
                }
            }
        }
    }
    // The clock restarts only in StartFadeOut() and runs on through the fades, so their time is
    // part of the 3.5 seconds.
    _time += dt;
    if (_time > kStandSeconds && !_fading && _index < kLoadingIndex) StartFadeOut();
}

bool SplashesWidget::MouseDown(const Point&) {
    if (!_fading && _index < kLoadingIndex) StartFadeOut();
    return true;
}

int SplashesWidget::GetFadeAlpha() const {
    const float p = std::clamp(_fadeProgress, 0.0f, 1.0f);
    if (!_fading) return 0;
    // A fade-in starts black: at progress 0.25 it gives 255 - 63 = 192, where a fade-out gives 63.
    if (_fadeIn) return 255 - TruncateToInt(255.0 * p);
    if (_fadeOut) return TruncateToInt(255.0 * p);
    return 0;
}

void SplashesWidget::DrawFadeOverlay() {
    if (!g_host || !g_host->Windowed()) return;
    RenderDevice& device = TheRenderDevice();
    platform::gpu::Texture* bound = device.GetCurrentTexture();
    // Without a texture the quad is plain black; the texture bound before is put back afterwards.
    device.SetCurrentTexture(nullptr);
    device.SetColor(Color(0, 0, 0, GetFadeAlpha()));
    device.DrawTexturedQuad(0, 0, 800, 600);
    device.ResetColor();
    device.SetCurrentTexture(bound);
}

void SplashesWidget::Draw() {
    RenderDevice& device = TheRenderDevice();
    if (_index >= 0 && _index < 3) {
        DrawPicture(_pictures[size_t(_index)].get(), 0, 0);
        DrawFadeOverlay();
        return;
    }
    DrawPicture(_loadingBackground.get(), 0, 0);
    if (const RectangleTexture* label = _loadingLabel.get()) {
        DrawPicture(label, 410 - label->_imageWidth / 2, 40 - label->_imageHeight / 2);
    }
    device.ResetColor();
    if (_index == kLoadingIndex) {
        DrawFadeOverlay();
    } else if (g_host) {
        // Comes after the background has been drawn, and again on each further Draw() at the end
        // index.
        g_host->EndSplashLoop();
    }
}

void SplashesWidget::AcceptMessage(const Message& message) {
    if (!message.is("Release")) return;
    for (auto& picture : _pictures) picture.reset();
    _loadingBackground.reset();
    _loadingLabel.reset();
    _logoText.reset();
}
