#pragma once

#include <vector>

#include "core/Geometry.h"

namespace Match3Parts { class FieldGrid; }

namespace Match3Parts {

// The squares the sun burner strikes, in column-then-row order: the colour chip under each bonus chip
// and artefact piece (so they are freed), one debris chip drawn at random, and up to `extra` further
// colour chips drawn at random from those left. A field with fewer colour chips gives fewer targets.
// Only squares whose removal wait has run out are taken.
std::vector<Point> ChooseSunTargets(const FieldGrid& grid, int extra = 14);

}  // namespace Match3Parts
