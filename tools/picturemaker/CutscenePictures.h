#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The cut-scene screen's pictures, below "textures/Mult": the two full-screen panels with the window the scenes
// play in (the history screen's and the cut-scene's), the gilded frame, the history tiles of the intro and the
// seven countries (lit and locked), the marker and the glow behind a lit tile, the stills shown while nothing
// plays, the seven parchment rolls and their rod, the light disc behind the crystal, the two buttons, and the
// countries by day and by night that the scene movies pan over.
std::vector<std::string> CutscenePictureNames();
// Null for a name this painter does not know.
std::unique_ptr<Canvas> PaintCutscenePicture(const std::string& name);
