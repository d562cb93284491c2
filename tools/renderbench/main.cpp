// Draws N textured quads a frame through the render device, one by one and
// through a quad batch, as fast as it can (no frame pacing), and prints frames
// and quads per second, the frame times and the finished-frame times. Headless
// with SDL_VIDEODRIVER=offscreen. Usage: renderbench [quads per frame] [frames]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchsupport/FrameTimes.h"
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

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Frames as they are handed over, then as many again each finished before it is shown.
template <class DrawQuads>
double Run(RenderDevice& render, int frames, DrawQuads drawQuads, FrameTimes& times) {
    gpu::Device* device = render.GetDevice();
    auto frame = [&](int f, bool finish) {
        const Clock::time_point start = Clock::now();
        device->SetRenderState(gpu::RenderState::AlphaBlendEnable, 1);
        render.SetBlendMode(RenderDevice::BLEND_NORMAL);
        render.BeginFrame();
        render.ResetViewport();
        render.Begin2D();
        drawQuads(f);
        render.End2D();
        if (finish) {
            device->Finish();
            times.finished.push_back(MsSince(start));
        }
        render.EndFrame();
        if (finish) times.AddStats(device->LastFrameStats());
        else times.handOver.push_back(MsSince(start));
    };
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < frames; ++f) frame(f, false);
    // The last frames may still be queued in the driver.
    gpu::FrameImage image;
    device->ReadBackBuffer(image);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (int f = 0; f < frames; ++f) frame(f, true);
    return seconds;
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
    // As fast as it can draw: the game itself would wait for the display's next frame.
    render.GetDevice()->SetFramePacing(false);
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

    FrameTimes singleTimes;
    const double single = Run(
        render, frames,
        [&](int f) {
            bindSprite();
            for (int i = 0; i < quads; ++i) render.DrawTexturedQuadF(xs[i] + (f % 8), ys[i], 32, 32);
        },
        singleTimes);
    Report("one quad a draw", quads, frames, single);
    singleTimes.Print("  frames");

    QuadBuffer batch;
    batch.Create(quads, &render);
    const Color tint(255, 255, 255, 255);
    FrameTimes batchedTimes;
    const double batched = Run(
        render, frames,
        [&](int f) {
            bindSprite();
            for (int i = 0; i < quads; ++i)
                batch.SetRotatedQuad(i, xs[i] + 16 + (f % 8), ys[i] + 16, 32, 32, 0.01f * (i + f), tint, 0, 1, 0, 1);
            batch.Draw(quads);
        },
        batchedTimes);
    Report("quad buffer", quads, frames, batched);
    batchedTimes.Print("  frames");

    batch.Release();
    sprite->Release();
    SetTheRenderDevice(nullptr);
    return 0;
}
