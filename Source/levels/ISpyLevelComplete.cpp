/*
 * Starts the level-complete show: it measures the caption, places one process per letter around a
 * common centre, then plays the sample and hands the music dip to the controller manager. The font
 * is bound before measuring, as the widths depend on it.
 */
#include "levels/ISpyLevelComplete.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "fx/MusicVolumeController.h"
#include "sound/SoundSystem.h"
#include "levels/ISpyProcessesLayers.h"
#include "levels/LetterTextProcess.h"
#include "platform/text/Utf8.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/ControllerManager.h"
#include "ui/TextResources.h"

namespace {

const char* const kFont = "LevelComplete";
const Point kCentre(490, 300);
const float kLetterDelay = 0.08f;
const float kLetterSpeed = 0.4f;
const int kLetterSpacing = 3;

}  // namespace

void StartLevelComplete(ISpyProcessesLayers* processes, const std::string& gameType) {
    Assert(processes != NULL);
    if (!processes) return;
    const std::string caption = GetStringResource("LevelComplete");
    const std::vector<std::string> letters = platform::text::Letters(caption);
    const int n = static_cast<int>(letters.size());
    std::shared_ptr<ISpyProcessesLayer> layer = processes->GetLayer("LevelComplete");
    RenderDevice& render = TheRenderDevice();
    render.BindFont(kFont);
    const int captionWidth = render.GetTextWidth(caption);
    std::string upTo;
    std::vector<int> centres;
    for (int b = 0; b < n; ++b) {
        upTo += letters[b];
        // The width up to and including this letter, less half the caption and half the letter, is
        // its centre relative to the caption's middle. Three letters 10 wide give -10, 0 and 10,
        // and with the spacing -10, 3 and 16.
        centres.push_back(render.GetTextWidth(upTo) - captionWidth / 2 - render.GetTextWidth(letters[b]) / 2 +
                          kLetterSpacing * b);
    }
    // From the middle leftwards, then from the middle rightwards.
    for (int i = 0; i < n; ++i) {
        // For five letters the order of b is 1, 0, 2, 3, 4. The delay uses b, so this order does
        // not affect the timing.
        const int b = i < n / 2 ? n / 2 - i - 1 : i;
        auto letter = std::make_shared<LetterTextProcess>(letters[b], kCentre, -kLetterDelay * b, kLetterSpeed,
                                                          Point(centres[b], 0));
        letter->SetFont(kFont);
        letter->SetMode(LetterTextProcess::MODE_LEVEL_COMPLETE);
        if (layer) layer->AddProcess(letter);
    }
    Sound::soundSystem.PlaySample("ispy_level_complete");
    Core::controllerManager.addController(
        new MusicVolumeController(gameInfo.GetGameTrackName(gameType), 6.0f, -2.0f, 1.0f));
}
