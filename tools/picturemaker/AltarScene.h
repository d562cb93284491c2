#pragma once

#include <memory>
#include <string>

#include "Canvas.h"

// The altar level's scene: the sanctuary at the end of every stage, a stepped altar under an apse, lit by two
// braziers, with seven sockets for the seven altar stones (three on the stele, four in the altar's face). Each
// socket is closed by a carved lid until its stone is brought; its drop region is a mask and a glowing outline.

// The altar stone of stage 1..7: a dark disc with the stage's gem and its gilded sign (141 x 141).
std::unique_ptr<Canvas> PaintAltarStone(int stage);

// The sanctuary with every socket open and empty (532 x 600, the scene left of the level's side panel).
std::unique_ptr<Canvas> PaintAltarBackground();

// Writes below <folder>/Levels/PrepareAltar the scene's pictures, then the level file "Levels/PrepareAltar.xml",
// its region file "Levels/PrepareAltarActions.xml" and the side panel's elements file "Levels/PrepareAltarElements.xml".
// The pictures the game's resources name go there too: the amulet and its eight gems, the frame and the side panel,
// the seal presses and the light under each socket's fire. The stones are the catalogue's (WriteGameArtefacts writes
// it first). With a preview folder, the scene is also written there closed (PrepareAltar_start.png), under the seal
// presses (PrepareAltar_seals.png), with every stone in place and the amulet over it (PrepareAltar_done.png), and as
// the whole screen in its frame (PrepareAltar_screen.png). False, with a message, when a file cannot be written.
bool WriteAltarScene(const std::string& folder, const std::string& previewFolder = "");
