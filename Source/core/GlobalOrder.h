#pragma once

// The game's managers are built before the program starts, in the order below, whichever floor's file
// defines them; they are destroyed in the opposite order after it ends, so each may still use those built
// before it on its way out. The render device is made when the start-up first asks for it and goes after
// all of these.
#define GAME_GLOBAL(place) __attribute__((init_priority(GlobalOrder::place)))

namespace GlobalOrder {
enum : int {
    CursorState = 2001,
    CursorPictures,
    ExperienceLog,
    ControllerManager,
    Screen,
    MessageQueue,
    ResourceManager,
    TimeScale,
    ControllerFactory,
    WidgetFactory,
    GameState,
    GuiManager,
    SoundSystem,
    EventScheduler,
    ArtefactCatalogue,
};
}  // namespace GlobalOrder
