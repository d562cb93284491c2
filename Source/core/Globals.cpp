// The game's global objects, in the order they are built before the program
// starts; they are destroyed in the opposite order after it ends, so each may
// still use those above it on its way out. The render device is made when the
// start-up first asks for it and goes after all of these.
#include "core/CursorPictures.h"
#include "core/CursorSet.h"
#include "core/EventScheduler.h"
#include "core/FactoryTypes.h"
#include "core/MessageManager.h"
#include "core/ResourceManager.h"
#include "core/TimeScale.h"
#include "fx/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/ScreenImpl.h"

CursorSet cursorState;
CursorPictures cursorPictures;
namespace Core {
ControllerManager controllerManager;
ScreenImpl mainScreen;
MessageManagerImpl messageManager;
ResourceManagerImpl resourceManager;
}  // namespace Core
TimeScale timeScale;
namespace Core {
ControllerFactory controllerFactory;
XmlObjectFactory widgetFactory;
}  // namespace Core
GameInfo gameInfo;
namespace Core {
GUIManager guiManager;
}  // namespace Core
namespace Sound {
SoundSystemImpl soundSystem;
}  // namespace Sound
EventScheduler eventScheduler;
