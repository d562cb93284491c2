/*
 * Schedules the way from the main menu through the gallery into a level, and fetches the frame
 * kept there after the run.
 */
#include "GalleryEntry.h"

#include "TestSupport.h"
#include "state/GameInfo.h"

void EnterFromGallery(GameDriver& game, const GalleryEntry& entry, GalleryEntrySeen& seen,
                      std::function<void()> look) {
    game.SetDevOption();
    game.OpenGalleryAt(5);
    // Frame 100 leaves the transition begun at 5 time to finish.
    game.ClickAt(100, entry.x, entry.y);
    game.CaptureAt(kGalleryEntryShown);
    // Runs after this function has returned: `look` is copied, but the caller's `seen` must
    // outlive Run.
    game.At(kGalleryEntryShown, [&seen, look] {
        seen.top = TopLayerName();
        seen.player = gameInfo.getName();
        if (look) look();
    });
}

const platform::gpu::FrameImage* GalleryEntryPicture(const GameDriver& game, const GalleryEntry& entry,
                                                     const std::string& prefix) {
    const platform::gpu::FrameImage* picture = game.Captured(kGalleryEntryShown);
    if (picture) platform::gpu::WritePng(*picture, testing_support::OutputDir() + "/" + prefix + entry.name + ".png");
    return picture;
}
