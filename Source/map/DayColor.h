#pragma once

#include "core/Color.h"

namespace Country {

// The colour of the hour h (0..24): red, green and blue the tint of the sky's light, alpha how much of the
// day pictures shows over the night ones (0 by night, 255 by full day).
Color DayColorAt(float h);
// The day amount alone, 0..255 before it is cut to a whole number.
float DayAmountAt(float h);

}  // namespace Country
