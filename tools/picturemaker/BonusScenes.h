#pragma once

#include <memory>
#include <string>

#include "Canvas.h"

// The bonus scenes, one a stage: a shrine of the country whose walls hold an empty place for every artefact of the
// stage (niches, wall brackets, plinths, the altar, the shelf over the doorway). Each place gets a drop region
// (a mask that decides the hits and an outline that glows while an artefact hovers over it) and the scenery that
// shows when its artefact is put there: the artefact itself, the light it brings and the lamp beside it lit. The
// pieces of the stage's crystal hide among the offerings along the walls.

// The shrine of stage 1..7 with every place still empty (600 x 600).
std::unique_ptr<Canvas> PaintShrineBackground(int stage);

// Writes, for every stage, the pictures below <folder>/ISpy/Bonus_<stage>, the level file
// <folder>/ISpy/Bonus_<stage>.xml and the region file <folder>/ISpy/BonusActions_<stage>.xml. The artefacts are the
// catalogue's (WriteGameArtefacts writes it first). With a preview folder, each scene is also written there as the
// player first sees it (Bonus_<stage>_start.png) and with every place come alive and the crystal's pieces hidden
// (Bonus_<stage>_alive.png). False, with a message, when a file cannot be written.
bool WriteBonusScenes(const std::string& folder, const std::string& previewFolder = "");
