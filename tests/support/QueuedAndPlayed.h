#pragma once

#include <string>
#include <vector>

#include "core/MessageManager.h"
#include "sound/SoundSystem.h"

namespace testing_support {

// Every message queued since the last call, taken off the queue, as "publisher" or "publisher:data".
inline std::vector<std::string> TakeQueuedMessages() {
    std::vector<std::string> out;
    while (!Core::messageManager.IsEmpty()) {
        Message m = Core::messageManager.PopMessage();
        out.push_back(m.getData().empty() ? m.getPublisher() : m.getPublisher() + ":" + m.getData());
    }
    return out;
}

// How often the sample has been played since the sound system last forgot what it played.
inline int TimesPlayed(const std::string& sample) {
    int n = 0;
    for (const std::string& id : Sound::soundSystem.PlayedSamples()) n += id == sample;
    return n;
}

}  // namespace testing_support
