#pragma once

#include "sound/SoundSystem.h"

namespace window_test {

// The controls' sounds, known to the sound system (without files) as the game's sound list has them, so
// that asking for them is no fault.
inline void KnowControlSamples() {
    for (const char* id : {"ButtonClick", "MouseOverButton", "CheckboxClick", "SliderClick", "FlyWindow",
                           "PushCrossSlide", "PopCrossSlide", "WindowFade", "ShowTooltip", "TipWindow"})
        if (!Sound::soundSystem.HasSample(id)) Sound::soundSystem.AddSample(id, "", 2, 1.0f, -1.0f, 0.0f, -101);
}

}  // namespace window_test
