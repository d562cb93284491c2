// Draws N textured quads a frame through the render device, one by one and
// through a quad batch, and prints frames and quads per second. Headless with
// SDL_VIDEODRIVER=offscreen. Usage: renderbench [quads per frame] [frames]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/Color.h"
#include "platform/gpu/Device.h"
#include "platform/window/Window.h"
#include "render/QuadBuffer.h"
#include "render/RenderDevice.h"

namespace gpu = platform::gpu;

namespace {

gpu::Texture* MakeSprite(gpu::Device* device) {
    const int size = 32;
    gpu::Texture* t = device->CreateTexture(size, size, gpu::Format::A8R8G8B8);
    if (!t) return nullptr;
    gpu::Texture::LockedRect r;
    if (t->Lock(r)) {
        auto* texels = static_cast<std::uint32_t*>(r.bits);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = x - 15.5f, dy = y - 15.5f;
                const int a = std::max(0, 255 - static_cast<int>(std::sqrt(dx * dx + dy * dy) * 16));
                texels[y * size + x] = static_cast<std::uint32_t>(a) << 24 | 0xFFC080;
            }
        t->Unlock();
    }
    return t;
}

template <class DrawQuads>
double Run(RenderDevice& render, int frames, DrawQuads drawQuads) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        render.GetDevice()->SetRenderState(gpu::RenderState::AlphaBlendEnable, 1);
        render.SetBlendMode(RenderDevice::BLEND_NORMAL);
        render.BeginFrame();
        render.ResetViewport();
        render.Begin2D();
        drawQuads(f);
        render.End2D();
        render.EndFrame();
    }
    // The last frames may still be queued in the driver.
    gpu::FrameImage image;
    render.GetDevice()->ReadBackBuffer(image);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(const char* name, int quads, int frames, double seconds) {
    std::printf("%-22s %6d quads x %4d frames: %8.1f frames/s  %11.0f quads/s\n", name, quads, frames,
                frames / seconds, static_cast<double>(quads) * frames / seconds);
}

}  // namespace

int main(int argc, char** argv) {
    const int quads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;

    platform::Window window;
    if (!window.Create("renderbench", 800, 600, false, false)) return 1;
    RenderDevice render;
    SetTheRenderDevice(&render);
    if (!render.Init(&window, 800, 600)) return 1;
    gpu::Texture* sprite = MakeSprite(render.GetDevice());
    if (!sprite) return 1;

    std::vector<float> xs(quads), ys(quads);
    for (int i = 0; i < quads; ++i) {
        xs[i] = static_cast<float>((i * 37) % 768);
        ys[i] = static_cast<float>((i * 53) % 568);
    }
    auto bindSprite = [&] {
        render.SetCurrentTexture(sprite);
        render.GetDevice()->SetTextureStageState(0, gpu::TextureStageState::AlphaOp, gpu::OpModulate);
    };

    const double single = Run(render, frames, [&](int f) {
        bindSprite();
        for (int i = 0; i < quads; ++i) render.DrawTexturedQuadF(xs[i] + (f % 8), ys[i], 32, 32);
    });
    Report("one quad a draw", quads, frames, single);

    QuadBuffer batch;
    batch.Create(quads, &render);
    const Color tint(255, 255, 255, 255);
    const double batched = Run(render, frames, [&](int f) {
        bindSprite();
        for (int i = 0; i < quads; ++i)
            batch.SetRotatedQuad(i, xs[i] + 16 + (f % 8), ys[i] + 16, 32, 32, 0.01f * (i + f), tint, 0, 1, 0, 1);
        batch.Draw(quads);
    });
    Report("quad buffer", quads, frames, batched);

    batch.Release();
    sprite->Release();
    SetTheRenderDevice(nullptr);
    return 0;
}
