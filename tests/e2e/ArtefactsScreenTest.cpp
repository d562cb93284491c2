// The gallery's artefacts screen in the running game: the row of a hidden-object level assembling as its
// elements arrive, the finished artefact flying into its slot, a slot picked, dragged and sent back, and
// the whole panel of the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "artefacts/Artefact.h"
#include "artefacts/ArtefactTrajectory.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "gallery/ArtefactsDemo.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

Gallery::ArtefactsDemo* DemoScreen() {
    Layer* layer = Core::guiManager.getLayer("ArtefactsLayer");
    return layer ? dynamic_cast<Gallery::ArtefactsDemo*>(layer->getWidget("GameField")) : nullptr;
}

struct Seen {
    std::string layer;
    int rowState = -1;
    int remaining = -1;
    int slotState = -1;  // the slot of the row's first artefact
    bool dragging = false;
    int landed = 0;
    int slotsWithArtefacts = 0;
    int slotsFlashing = 0;
};

// The slot the row's first artefact flies into.
ISpyArtefactsAssembled::Slot FirstArtefactsSlot(Gallery::ArtefactsDemo* screen) {
    if (!screen || !screen->Row() || !screen->Panel()) return nullptr;
    auto first = screen->Row()->GetArtefact(0);
    return first && first->GetArtefact() ? screen->Panel()->FindSlotById(first->GetArtefact()->GetId()) : nullptr;
}

Seen Look() {
    Seen seen;
    seen.layer = ScreenLayerNames().back();
    Gallery::ArtefactsDemo* screen = DemoScreen();
    if (!screen || !screen->Row() || !screen->Panel()) return seen;
    if (auto first = screen->Row()->GetArtefact(0)) {
        seen.rowState = first->GetState();
        seen.remaining = first->GetRemaining();
    }
    if (auto slot = FirstArtefactsSlot(screen)) seen.slotState = slot->_state;
    seen.dragging = screen->Panel()->IsDragging();
    seen.landed = screen->Landed();
    for (int i = 0; i < screen->Panel()->SlotCount(); ++i) {
        auto slot = screen->Panel()->GetSlot(i);
        if (slot->GetArtefact()) ++seen.slotsWithArtefacts;
        if (slot->_state == ISpyArtefactAssembled::STATE_COLLECTED) ++seen.slotsFlashing;
    }
    return seen;
}

// Pixels of the box (window pixels from the top-left) that differ between two frames.
int Changed(const platform::gpu::FrameImage& a, const platform::gpu::FrameImage& b, int left, int top, int right,
            int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (a.PixelRgba(x, y) != b.PixelRgba(x, y)) ++n;
    return n;
}

int Played(const std::vector<std::string>& samples, const std::string& id) {
    return static_cast<int>(std::count(samples.begin(), samples.end(), id));
}

TEST(ArtefactsScreen, TheRowAssemblesTheArtefactFliesIntoItsSlotAndTheSlotIsPickedAndReturned) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    Seen start, mid, flying, landed, picked, returning, back, whole, gallery;
    std::vector<std::string> samples;
    int slotX = 0, slotY = 0;
    game.OpenGalleryAt(5);  // the developer key: the gallery
    // The player has found the whole fourth stage already: the screen stands in for a player who has not,
    // and leaves the real progress as it was.
    std::vector<std::string> foundBefore, foundAfter;
    game.At(95, [&] {
        for (int n = 1; n <= 12; ++n)
            gameInfo.ActivePlayer().ArtefactsFound.push_back("Artefact_4_" + std::to_string(n));
        foundBefore = gameInfo.ActivePlayer().ArtefactsFound;
    });
    game.ClickAt(100, 130, 434);  // gallery: Artefacts; the screen's clock starts with the press
    game.At(110, [&] {
        start = Look();
        game.MoveMouse(470, 90);  // off the row, whose artefacts show tool-tips under the mouse
    });
    // Elements arrive every 0.4 s from 0.6 s: the third has just come.
    game.CaptureAt(195);
    game.At(195, [&] { mid = Look(); });
    // The last came at 1.8 s; the flight starts 3.5 s later and lasts 1.6 s: this is near its end.
    game.CaptureAt(495);
    FPoint flightAt(-1000.0f, -1000.0f);
    game.At(495, [&] {
        flying = Look();
        Gallery::ArtefactsDemo* screen = DemoScreen();
        auto first = screen && screen->Row() ? screen->Row()->GetArtefact(0) : nullptr;
        if (first && first->Trajectory()) {
            ArtefactTrajectory path = *first->Trajectory();
            flightAt = path.GetPosition(first->Timer() - first->StartFlyTime());
        }
        Sound::soundSystem.ClearPlayedSamples();
    });
    game.At(540, [&] {
        landed = Look();
        if (auto slot = FirstArtefactsSlot(DemoScreen())) {
            // The cell's middle, game space (y up) to window pixels.
            slotX = slot->GetCellPosition().x + ISpyArtefactsAssembled::kCellSize / 2;
            slotY = 600 - (slot->GetCellPosition().y + ISpyArtefactsAssembled::kCellSize / 2);
        }
        game.MoveMouse(slotX, slotY);
    });
    game.At(542, [&] { game.Press(slotX, slotY); });
    game.At(544, [&] { game.Release(slotX, slotY); });
    for (int f = 546; f <= 570; f += 2)
        game.At(f, [&, f] { game.MoveMouse(slotX - (f - 544) * 12, slotY + (f - 544) * 4); });
    game.CaptureAt(580);
    game.At(580, [&] { picked = Look(); });
    // A press away from the panel sends the artefact back to its slot.
    game.At(582, [&] { game.Press(slotX - 312, slotY + 104); });
    game.At(583, [&] { returning = Look(); });
    game.At(584, [&] { game.Release(slotX - 312, slotY + 104); });
    game.At(640, [&] {
        back = Look();
        const auto& played = Sound::soundSystem.PlayedSamples();
        samples.assign(played.begin(), played.end());
    });
    game.ClickAt(645, 610, 520);  // "Whole stage"
    game.CaptureAt(700);
    game.At(700, [&] { whole = Look(); });
    game.ClickAt(710, 190, 520);  // Back
    game.At(800, [&] {
        gallery = Look();
        foundAfter = gameInfo.ActivePlayer().ArtefactsFound;
    });
    game.At(802, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(900), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    EXPECT_EQ(mid.layer, "ArtefactsLayer");
    EXPECT_EQ(start.remaining, 4);
    EXPECT_EQ(mid.rowState, ISpyArtefactAssembling::STATE_SHOW);
    EXPECT_EQ(mid.remaining, 1);
    EXPECT_EQ(flying.rowState, ISpyArtefactAssembling::STATE_FLY);
    EXPECT_EQ(flying.slotState, ISpyArtefactAssembled::STATE_FLYING_IN);
    EXPECT_EQ(landed.rowState, ISpyArtefactAssembling::STATE_DONE);
    EXPECT_EQ(landed.slotState, ISpyArtefactAssembled::STATE_NORMAL);
    EXPECT_EQ(landed.landed, 1) << "the screen heard the artefact land once";
    EXPECT_EQ(picked.slotState, ISpyArtefactAssembled::STATE_DRAGGING);
    EXPECT_TRUE(picked.dragging);
    EXPECT_EQ(returning.slotState, ISpyArtefactAssembled::STATE_DROPPED);
    EXPECT_EQ(back.slotState, ISpyArtefactAssembled::STATE_NORMAL);
    EXPECT_FALSE(back.dragging);
    EXPECT_EQ(Played(samples, "artefact_picked"), 1);
    EXPECT_EQ(Played(samples, "artefact_dropped"), 1);
    EXPECT_EQ(whole.slotsWithArtefacts, 12) << "the fourth stage's panel holds twelve";
    EXPECT_EQ(whole.slotsFlashing, 12) << "every slot flashes in turn";
    EXPECT_EQ(gallery.layer, "Gallery");
    EXPECT_EQ(foundAfter, foundBefore);
    EXPECT_EQ(foundBefore.size(), 12u);

    const platform::gpu::FrameImage* midFrame = game.Captured(195);
    const platform::gpu::FrameImage* flightFrame = game.Captured(495);
    const platform::gpu::FrameImage* pickedFrame = game.Captured(580);
    const platform::gpu::FrameImage* wholeFrame = game.Captured(700);
    ASSERT_TRUE(midFrame && flightFrame && pickedFrame && wholeFrame);
    platform::gpu::WritePng(*midFrame, OutputDir() + "/artefacts-row-mid-assembly.png");
    platform::gpu::WritePng(*flightFrame, OutputDir() + "/artefacts-in-flight.png");
    platform::gpu::WritePng(*pickedFrame, OutputDir() + "/artefacts-slot-dragged.png");
    platform::gpu::WritePng(*wholeFrame, OutputDir() + "/artefacts-full-panel.png");
    // Dragged: the artefact (a crimson amulet) hangs under the mouse, its slot in the panel stands empty; the
    // whole stage puts it back in its slot.
    auto crimson = [](int r, int g, int b) { return r > 100 && g < 60 && b < 80 && r - g > 70; };
    const int mouseX = slotX - 312, mouseY = slotY + 104;
    EXPECT_GT(CountPixels(*pickedFrame, mouseX - 25, mouseY - 25, mouseX + 25, mouseY + 25, crimson), 200)
        << "the artefact under the mouse";
    EXPECT_LT(CountPixels(*pickedFrame, slotX - 15, slotY - 15, slotX + 15, slotY + 15, crimson), 20)
        << "its slot is empty while it is dragged";
    EXPECT_GT(CountPixels(*wholeFrame, slotX - 15, slotY - 15, slotX + 15, slotY + 15, crimson), 200)
        << "and holds it again";
    // The panel (right of x = 590) changes once the stage is whole: the empty cells fill.
    EXPECT_GT(Changed(*midFrame, *wholeFrame, 600, 80, 800, 540), 5000);
    // The flying artefact is drawn where its path is (game space, y up, to window pixels).
    const int fx = static_cast<int>(flightAt._x), fy = 600 - static_cast<int>(flightAt._y);
    ASSERT_TRUE(fx >= 35 && fx <= 765 && fy >= 35 && fy <= 565) << fx << ", " << fy;
    EXPECT_GT(Changed(*midFrame, *flightFrame, fx - 35, fy - 35, fx + 35, fy + 35), 1200);
}

}  // namespace
