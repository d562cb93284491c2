/*
 * Loads and draws the mouse cursor and the pictures that fill the bars beside a narrower game
 * picture. The main loop calls UpdateCursorVisibility first, which picks the custom or the system
 * cursor from the input record, and then DrawCursor if the custom one won. DrawSideBorders runs
 * once a frame's 2D drawing has ended, works on the whole back buffer and finally sets the game's
 * viewport again.
 */
#include "app/Application.h"

#include "app/CursorPictures.h"
#include "core/CursorSet.h"
#include "ui/Input.h"
#include "core/Log.h"
#include "app/MainWindow.h"
#include "app/SideBorders.h"
#include "menus/SplashesWidget.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

namespace {

// A picture that cannot be read stays without device data: it is never drawn.
void LoadPicture(RectangleTexture& texture, const char* fileName, bool linear) {
    if (texture.Load(fileName)) texture.Upload();
    if (linear) texture._filter = 1;
}

void ShowSystemCursor(Application& app, bool show) {
    // Starts at -1, which matches neither value, so the first call gets through; after that only a
    // change reaches the window.
    static int shown = -1;
    if (shown == static_cast<int>(show)) return;
    shown = show;
    if (MainWindow* window = app.GetMainWindow()) window->Window().ShowSystemCursor(show);
}

}  // namespace

void Application::LoadCursors() {
    LoadPicture(App::cursorPictures.normal, "textures\\cur_normal.png", true);
    LoadPicture(App::cursorPictures.active, "textures\\cur_active.png", true);
    LoadPicture(App::cursorPictures.press, "textures\\cur_press.png", true);
    cursorState.Reset();
    // DrawCursor and the frame loop test this pointer and leave the cursor set alone until it is
    // filled here.
    Core::cursorSet = &cursorState;
}

void Application::LoadBorders() {
    LoadPicture(_wideBorder, "textures\\wide_left.png", true);
    LoadPicture(_splashBorder, "textures\\widep_left.jpg", false);
}

void Application::UpdateCursorVisibility() {
    const InputRecord& mouse = Input::Record();
    bool shown;
    if (!_fullscreen) {
        // The system reports the mouse over the client area only; there the custom cursor stands in.
        bool inside = _pointerInside && mouse.x >= 0 && mouse.x <= _logicalWidth && mouse.y >= 0 &&
                      mouse.y <= _logicalHeight;
        shown = inside && _customCursorOption;
    } else if (!_customCursorOption && !gameInfo.isScreensaver()) {
        shown = false;
    } else {
        // A full-screen screensaver comes here even without the custom cursor option. For it,
        // shown only hides the system cursor, as the main loop draws no custom one.
        int x = mouse.x;
        // Turns y over: a record y of 590 gives 10 and counts as inside, 600 gives 0 and does not.
        int y = 600 - mouse.y;
        shown = x >= -20 && x <= _logicalWidth && y > 0 && y <= _logicalHeight;
    }
    _customCursorShown = shown;
    ShowSystemCursor(*this, !shown);
}

void Application::DrawCursor(const Point& p) {
    if (!Core::cursorSet) return;
    App::CursorPlacement place = App::CursorPlacementOf(Core::cursorSet->Current());
    RectangleTexture& picture = App::cursorPictures.Picture(Core::cursorSet->Current());
    // A cursor picture that could not be read stays invisible.
    if (!picture._texture) return;
    Texture::Bind(&picture);
    // The offset takes the image's height but the quad the texture's size, as the two may differ.
    TheRenderDevice().DrawTexturedQuad(p.x + place.dx, p.y + place.dy - picture._imageHeight, picture._textureWidth,
                                       picture._textureHeight);
}

void Application::DrawSideBorders() {
    RenderDevice& device = TheRenderDevice();
    platform::gpu::Device* gpu = device.GetDevice();
    if (!gpu || !device.IsPillarboxed()) return;
    // Read before the viewport is widened: left and width must still describe the game's area.
    platform::gpu::Viewport viewport = gpu->GetViewport();
    const float left = static_cast<float>(viewport.x);
    const float width = static_cast<float>(viewport.width);
    const int backWidth = device.Width();
    const int backHeight = device.Height();
    platform::gpu::Viewport whole = viewport;
    whole.x = 0;
    whole.y = 0;
    whole.width = backWidth;
    whole.height = backHeight;
    whole.minZ = 0.0f;
    whole.maxZ = 1.0f;
    gpu->SetViewport(whole);
    device.Begin2D();

    // Logical units per back-buffer pixel: 800 units over 1600 pixels give 0.5, so a bar of 200
    // pixels is 100 units wide.
    const float s = static_cast<float>(_logicalWidth) / static_cast<float>(backWidth);
    App::SideBorderLayout layout = App::LayoutSideBorders(s, left);
    device.PushMatrix();
    int fadeAlpha = 255;
    bool wide = _splashState >= 2;
    RectangleTexture& texture = wide ? _wideBorder : _splashBorder;
    bool fading = _splashState != 3 && !gameInfo.isScreensaver();
    if (fading) {
        Layer* top = Core::mainScreen.Layers().empty() ? nullptr : Core::mainScreen.Layers().back();
        Widget* widget = top && top->IsWidgetExists("Splashes") ? top->getWidget("Splashes") : nullptr;
        // Without a splash widget on the top layer fadeAlpha stays 255, a fully opaque black.
        if (auto* splashes = dynamic_cast<SplashesWidget*>(widget)) fadeAlpha = splashes->GetFadeAlpha();
    }
    if (_splashState == 1) device.SetColor(Color(0, 0, 0, 255));
    App::BorderQuads quads;
    if (texture._texture && App::BorderQuadsFor(layout, wide, texture._imageWidth, texture._imageHeight, texture._textureWidth,
                       texture._textureHeight, _logicalHeight, quads)) {
        Texture::Bind(&texture);
        device.DrawTexturedQuadF(quads.leftX, 0.0f, quads.leftWidth, quads.height);
        device.PushMatrix();
        // The left-hand picture serves both sides. After the move to the right bar, the next three
        // steps mirror it about the bar's middle: x becomes layout.width - x, so in a bar 100 wide
        // 10 lands at 90.
        device.Translate((left + width) * s, 0.0f, 0.0f);
        device.Translate(layout.width * 0.5f, 0.0f, 0.0f);
        device.Scale(-1.0f, 1.0f, 1.0f);
        device.Translate(-layout.width * 0.5f, 0.0f, 0.0f);
        device.DrawTexturedQuadF(quads.rightX, 0.0f, quads.rightWidth, quads.height);
        device.PopMatrix();
    }
    if (fading) {
        device.PushMatrix();
        using platform::gpu::RenderState;
        gpu->SetRenderState(RenderState::AlphaBlendEnable, 1);
        gpu->SetRenderState(RenderState::SrcBlend, platform::gpu::BlendSrcAlpha);
        gpu->SetRenderState(RenderState::DestBlend, platform::gpu::BlendInvSrcAlpha);
        platform::gpu::Texture* bound = device.GetCurrentTexture();
        // With no texture bound the quad is plain black. It starts at the corner and covers the
        // game's area too, so picture and bars fade together; the earlier texture is bound again
        // afterwards.
        device.SetCurrentTexture(nullptr);
        device.SetColor(Color(0, 0, 0, fadeAlpha));
        device.DrawTexturedQuad(0, 0, backWidth, backHeight);
        device.ResetColor();
        device.SetCurrentTexture(bound);
        device.PopMatrix();
    }
    device.ResetColor();
    device.PopMatrix();
    device.End2D();
    device.SetViewport(0, 0, _logicalWidth, _logicalHeight);
}
