// The screen's managers; core/GlobalOrder.h gives their place among the game's.
#include "core/GlobalOrder.h"
#include "ui/ControllerManager.h"
#include "ui/Factories.h"
#include "ui/GUIManager.h"
#include "ui/IController.h"
#include "ui/ScreenImpl.h"

namespace Core {
ControllerManager controllerManager GAME_GLOBAL(ControllerManager);
ScreenImpl mainScreen GAME_GLOBAL(Screen);
ControllerFactory controllerFactory GAME_GLOBAL(ControllerFactory);
XmlObjectFactory widgetFactory GAME_GLOBAL(WidgetFactory);
GUIManager guiManager GAME_GLOBAL(GuiManager);
}  // namespace Core
