#pragma once

#include <functional>
#include <string>

#include "GameDriver.h"

// The developer gallery's buttons into a level of each kind (hidden-object, bonus, altar), one for a new player
// and one for a trained player: what the level kinds' tests share to start one.
struct GalleryEntry {
    const char* name;  // "new" or "trained": the end of the picture's name
    int x, y;          // the button, in window pixels
    bool trained;
};

// The frame by which the entry's level stands on the screen, after the cross-fade and the level's opening caption.
constexpr int kGalleryEntryShown = 420;

// What the entry shows at kGalleryEntryShown.
struct GalleryEntrySeen {
    std::string top;     // the top layer
    std::string player;  // the player the gallery made for the level
};

// Before Run: the developer option, the gallery opened by its key and the entry's button clicked; at
// kGalleryEntryShown the picture is kept, `seen` filled and then `look` run (the level's own state).
void EnterFromGallery(GameDriver& game, const GalleryEntry& entry, GalleryEntrySeen& seen,
                      std::function<void()> look = {});

// After Run: the kept picture, written to the output folder as <prefix><entry name>.png; null when none was drawn.
const platform::gpu::FrameImage* GalleryEntryPicture(const GameDriver& game, const GalleryEntry& entry,
                                                     const std::string& prefix);
