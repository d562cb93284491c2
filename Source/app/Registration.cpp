#include "app/Registration.h"

#include "app/AppModule.h"
#include "artefacts/ArtefactsModule.h"
#include "core/CoreModule.h"
#include "fx/FxModule.h"
#include "hidden_object/HiddenObjectModule.h"
#include "match3/Match3Module.h"
#include "menus/MenusModule.h"
#include "render/RenderModule.h"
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
    Artefacts::RegisterTypes();
    Match3::RegisterTypes();
    Menus::RegisterTypes();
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
