#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/Registration.h"
#include "core/Log.h"
#include "core/MessageManager.h"
#include "platform/gpu/recording/RecordingBackend.h"
#include "render/FontSet.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/ScreenImpl.h"
#include "ui/TextList.h"
#include "ui/WidgetObserver.h"

namespace fuzz {

namespace {

std::string g_scratch;
RenderDevice* g_render = nullptr;
platform::gpu::RecordingDevice* g_device = nullptr;

// At exit, before the game's managers go: what they hold is let go as the program's shut-down
// does, so that the leak check at the end sees only real leaks.
void Stop() {
    Core::mainScreen.Clear();
    Core::guiManager.Release();
    GUI::TextList::ReleaseHintController();
    Core::controllerManager.FlushPending();
    Core::controllerManager.Update(0.0f);
    Core::resourceManager.Release();
    Render::FontSet::Instance().Clear();
    SetTheRenderDevice(nullptr);
    delete g_render;
    g_render = nullptr;
    std::error_code ignored;
    if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ignored);
}

}  // namespace

const std::string& GameDir() {
    static const std::string dir = ORVANDEL_GAME_DIR;
    return dir;
}

const std::string& ScratchDir() { return g_scratch; }

std::string SeedDir() {
    const char* dir = std::getenv("ORVANDEL_FUZZ_SEEDS");
    return dir ? dir : "";
}

void WorkInScratch() {
    if (::chdir(g_scratch.c_str()) != 0) throw std::runtime_error("can't work in " + g_scratch);
}

void Start() {
    if (!g_scratch.empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "orvandel-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    g_scratch = pattern;
    // Made before Stop is registered, so that it is destroyed after Stop has run.
    Render::FontSet::Instance();
    std::atexit(Stop);
    // Whatever a loader writes for the user stays in the scratch folder.
    ::setenv("XDG_DATA_HOME", (g_scratch + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_scratch + "/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", g_scratch.c_str(), 1);
    // Millions of inputs would fill a log; the reports themselves still run.
    Log::Init("");
    if (::chdir(GameDir().c_str()) != 0) throw std::runtime_error("no game folder at " + GameDir());

    auto* backend = new platform::gpu::RecordingBackend();
    g_render = new RenderDevice(backend);
    SetTheRenderDevice(g_render);
    if (!g_render->Init(nullptr, 800, 600)) throw std::runtime_error("no recording render device");
    g_device = backend->LastDevice();
    RegisterFactoryTypes();
}

std::string WriteInput(const uint8_t* data, size_t size, const std::string& name) {
    const std::string path = g_scratch + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) throw std::runtime_error("can't write " + path);
    if (size > 0) std::fwrite(data, 1, size, fp);
    std::fclose(fp);
    return path;
}

void LoadGameResources() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    Core::resourceManager.LoadResourceFile("Resources.xml");
}

void RunFrames(int frames) {
    // Corners, the centre and points just outside the screen.
    static const Point kPoints[] = {{0, 0}, {400, 300}, {799, 599}, {-1, 600}, {800, -1}, {123, 456}, {620, 80}};
    for (int frame = 0; frame < frames; ++frame) {
        const Point& p = kPoints[frame % (sizeof kPoints / sizeof kPoints[0])];
        WidgetObserver::MouseMove(p);
        WidgetObserver::MouseDown(p);
        WidgetObserver::MouseMove(Point(p.x + 5, p.y - 5));
        WidgetObserver::MouseUp(p);
        WidgetObserver::MouseDoubleClick(p);
        WidgetObserver::KeyPress(frame % 2 ? 13 : -65);
        Core::mainScreen.ProcessMessages();
        Core::controllerManager.FlushPending();
        Core::controllerManager.Update(0.05f);
        Core::mainScreen.Update(0.05f);
        Core::mainScreen.Draw();
    }
}

void EndInput() {
    // Controllers that still run (a list's scroll step, a transition) end first: they point at widgets.
    for (int i = 0; i < 4; ++i) {
        Core::controllerManager.FlushPending();
        Core::controllerManager.Update(1.0f);
    }
    Core::messageManager.Clear();
    if (g_device) g_device->ClearRecord();
}

}  // namespace fuzz
