/*
 * Connects the lower parts of the program to the application, the game state and the platform
 * through callbacks, and registers the modules' types and Lua functions. InstallProgramSeams sets
 * callbacks, and MissingProgramSeams later asks each row of kProgramSeams whether its hook is
 * there. A new hook needs a row in that table, or its absence goes unreported.
 */
#include "app/Registration.h"

#include <algorithm>

#include "app/AppModule.h"
#include "app/Application.h"
#include "core/LoadingProgress.h"
#include "core/LuaState.h"
#include "fx/MusicVolumeController.h"
#include "platform/window/Window.h"
#include "sound/SoundSystem.h"
#include "ui/ControllerManager.h"
#include "ui/EditBox.h"
#include "ui/ScreenDebugInfo.h"
#include "ui/UiHooks.h"
#include "ui/WidgetEffects.h"
#include "artefacts/ArtefactsModule.h"
#include "core/CoreModule.h"
#include "fx/FxModule.h"
#include "gallery/GalleryModule.h"
#include "hidden_object/HiddenObjectModule.h"
#include "map/MapModule.h"
#include "match3/Match3Module.h"
#include "menus/MenusModule.h"
#include "menus/WebLink.h"
#include "platform/shell/WebLink.h"
#include "render/RenderModule.h"
#include "state/GameInfo.h"
#include "levels/GameInfoApi.h"
#include "ui/UiModule.h"

// The flag makes a repeated call harmless: a second InstallProgramSeams in the same process sets
// the callbacks again but registers no type twice.
void RegisterFactoryTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Ui::RegisterTypes();
    Fx::RegisterTypes();
    HiddenObject::RegisterTypes();
    Match3::RegisterTypes();
    Map::RegisterTypes();
    Menus::RegisterTypes();
    Gallery::RegisterTypes();
}

namespace {

// One hook a lower floor calls up through, and whether it is installed now.
struct ProgramSeam {
    const char* name;
    // A plain function pointer, so a lambda fits only without captures; the sound's row uses one
    // to ask an object.
    bool (*installed)();
};

// Also lists hooks that InstallProgramSeams doesn't set by a call of its own, such as the widgets'
// effects.
const ProgramSeam kProgramSeams[] = {
    {"pause question of the screen", &Ui::PausedQueryInstalled},
    {"effects of the widgets", &Ui::WidgetEffectsMakerInstalled},
    {"particle effects of the debug overlay", &ScreenDebugInfo::ParticleEffectSourceInstalled},
    {"music overlay of the debug screen", &ScreenDebugInfo::LastOverlayInstalled},
    {"frame start of the controllers", &Core::ControllerManager::FrameStartHookInstalled},
    {"shift key of the edit boxes", &GUI::EditBox::ShiftQueryInstalled},
    {"options of the music volume controller", &MusicVolumeController::OptionQueriesInstalled},
    {"screensaver preview volumes of the sound", [] { return Sound::soundSystem.HasPreviewVolumes(); }},
    {"Lua API of the game", &LuaApiRegistrationInstalled},
    {"widgets' Lua conversions", &WidgetConversionsInstalled},
    {"widgets' Lua effects", &Ui::EffectBinderInstalled},
    {"loading screen of the loaders", &LoadingProgressViewInstalled},
    {"web link opener of the menus", &Menus::WebLinkOpenerInstalled},
};

}  // namespace

// The callbacks look at application and gameInfo when they are called, not here, so they can be
// set while application is still null.
void InstallProgramSeams() {
    RegisterFactoryTypes();
    // The pause veil asks the application, which exists only while the game runs.
    Ui::SetPausedQuery([] { return application && application->IsInactive() && !application->IsInSplashLoop(); });
    GUI::EditBox::SetShiftQuery(&platform::Window::IsShiftDown);
    // The sound reads the player's options and the screensaver's volumes from the game state.
    MusicVolumeController::SetOptionQueries([] { return gameInfo.getMusicVolume(); },
                                            [] { return gameInfo.getDevOption(); });
    Sound::soundSystem.SetPreviewVolumes([](unsigned& music, unsigned& environment) {
        // False leaves both volumes untouched.
        if (!gameInfo.isScreensaverPreview()) return false;
        // Held at 0 before the cast: -1 would otherwise become 4294967295.
        music = static_cast<unsigned>(std::max(0, gameInfo.SSOptions().musicVolume));
        environment = static_cast<unsigned>(std::max(0, gameInfo.SSOptions().environmentVolume));
        return true;
    });
    SetLuaApiRegistration(&RegisterLuaApi);
    // The loaders draw the loading screen while the start's long loads run.
    SetLoadingProgressView([](int stepsCounted) {
        // Turns a count into an index from 0: with one step counted, step 0 is drawn. Without an
        // application nothing is drawn.
        if (application) application->DrawLoadingStep(stepsCounted - 1);
    });
    // The banner and the more-games page open their addresses in the user's browser.
    Menus::SetWebLinkOpener(&platform::OpenInBrowser);
}

// Gives the names in table order; an empty list means that every listed hook is installed. It asks
// afresh on each call, so it belongs after all the installing is done.
std::vector<std::string> MissingProgramSeams() {
    std::vector<std::string> missing;
    for (const ProgramSeam& seam : kProgramSeams) {
        if (!seam.installed()) missing.push_back(seam.name);
    }
    return missing;
}

// Reached through the hook set in InstallProgramSeams. Unlike RegisterFactoryTypes it keeps no
// flag, since each Lua state needs its own registration.
void RegisterLuaApi(lua_State* L) {
    Core::RegisterLua(L);
    Render::RegisterLua(L);
    Ui::RegisterLua(L);
    Fx::RegisterLua(L);
    State::RegisterLua(L);
    Artefacts::RegisterLua(L);
    App::RegisterLua(L);
}
