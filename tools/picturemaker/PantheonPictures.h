#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "MenuPaint.h"

// The Pantheon above the main menu's sea, as the view rests on it: its sky with the holy mountain, the columns and
// the beam with the sun the energy flies into (game (285, 539)), the arch of seven sockets, its clouds, the altar
// and the vines; the cloth blinds; and each stage's stone with its symbol, inlay and fragments, the light over an
// empty socket and the socket's hot-spot mask. Names are file names below "textures/MainMenu".
namespace menupaint {

struct StoneSlot {
    const char* name;      // picture names and the stone's name (the texture id after its 14 first characters)
    std::uint32_t colour;  // the country's colour: the inlay, the energy, the rays
};
// The stages' stones in order: Rome, Greece, Troy, Phoenicia, Babylon, Egypt, Carthage.
extern const StoneSlot kStones[7];
constexpr int kStoneW = 58, kStoneH = 76;
// Slot i's centre in game space.
void StoneCentre(int i, float& x, float& y);

std::map<std::string, std::function<Picture()>> PantheonPainters();

}  // namespace menupaint
