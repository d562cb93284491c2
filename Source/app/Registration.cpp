#include "app/Registration.h"

#include "app/AppModule.h"
#include "artefacts/ArtefactsModule.h"
#include "core/CoreModule.h"
#include "fx/FxModule.h"
#include "fx/GameView.h"
#include "fx/PlaneRain.h"
#include "gallery/GalleryModule.h"
#include "hidden_object/HiddenObjectModule.h"
#include "match3/Match3Module.h"
#include "menus/MenusModule.h"
#include "render/RenderModule.h"
#include "state/GameInfo.h"
#include "state/StateModule.h"
#include "ui/UiModule.h"

void RegisterFactoryTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Ui::RegisterTypes();
    Fx::RegisterTypes();
    State::RegisterTypes();
    HiddenObject::RegisterTypes();
    Match3::RegisterTypes();
    Menus::RegisterTypes();
    Gallery::RegisterTypes();
}

namespace {

// What the rain reads of the game state beyond the player's stage and round.
class RainGameView : public Fx::GameView {
public:
    int LevelRainVolume() const override { return gameInfo.GetLevelRainVolume(); }
    bool MenuBackground() const override { return gameInfo.introStormMode; }
    bool PreviewSSMode() const override { return gameInfo.getPreviewSSMode(); }
    int PreviewStage() const override { return gameInfo.GetPreviewStage(); }
};

const RainGameView g_rainView;

}  // namespace

void InstallProgramSeams() {
    RegisterFactoryTypes();
    GameInfoHooks& hooks = gameInfo.Hooks();
    hooks.rainDrySpell = [] { ThePlaneRain().StartDrySpell(); };
    hooks.setRainForced = [](bool on) { ThePlaneRain()._forced = on; };
    hooks.setRainEnabled = [](bool on) { ThePlaneRain()._enabled = on; };
    Fx::SetGameView(&g_rainView);
}

void RegisterLuaApi(lua_State* L) {
    Core::RegisterLua(L);
    Render::RegisterLua(L);
    Ui::RegisterLua(L);
    Fx::RegisterLua(L);
    State::RegisterLua(L);
    Artefacts::RegisterLua(L);
    App::RegisterLua(L);
}
