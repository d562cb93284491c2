/*
 * Walks a ring of factors with two keys, one stopping only at factors up to 1 and the other only
 * at factors from 1 up; GetScale parses the current text on each call.
 */
#include "core/TimeScale.h"

#include <charconv>

#include "core/Log.h"

namespace {

// The factors are written as text, as the readout shows them; read in the "C" form.
float ParseScale(const std::string& text) {
    float value = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

TimeScale::TimeScale()
    : _scales{"1.0", "0.5", "0.3", "0.2", "0.1", "3.0", "10.0", "30.0", "100.0"}, _fontName("arial") {
    Assert(ParseScale(_scales[0]) == 1.0f);
}

float TimeScale::GetScale() const { return ParseScale(_scales[static_cast<size_t>(_index)]); }

void TimeScale::Step() { _index = (_index + 1) % static_cast<int>(_scales.size()); }

void TimeScale::OnKey(int virtualKey) {
    if (virtualKey == kSlowerKey) {
        // The 1.0 entry can end both loops: from 0.1 this one passes 3.0 to 100.0 and stops at
        // 1.0.
        do Step();
        while (GetScale() > 1.0f);
    } else if (virtualKey == kFasterKey) {
        do Step();
        while (GetScale() < 1.0f);
    }
}

void TimeScale::Draw() const {
    if (_index == 0 || !_drawer) return;
    _drawer(_fontName, "time scale " + _scales[static_cast<size_t>(_index)], 790, 500, 1.0f);
}
