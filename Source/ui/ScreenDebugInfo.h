#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"

// The screen's developer overlay as text lines, worked out apart from the
// drawing so that what it shows can be checked without fonts.
namespace ScreenDebugInfo {

struct Line {
    std::string text;
    int x = 0;
    int y = 0;
    std::uint32_t colour = 0xFFFFFFFF;
};

// A resource group of the picture tables, with the identifiers of its uploaded resources.
struct Group {
    std::string name;
    std::vector<std::string> uploaded;
};

struct Overlay {
    std::vector<Line> lines;
    // The bar over the group the mouse points at (mode 2), drawn after the
    // first barAt lines.
    bool bar = false;
    int barY = 0;
    size_t barAt = 0;
};

// Mode 1: controllers, layers (top first) with the fade-screen count, the
// groups with uploaded rectangle textures, running particle effects.
Overlay Lists(const std::vector<std::string>& controllers, const std::vector<std::string>& layersTopFirst,
              int fadeScreens, const std::vector<std::string>& uploadedTextureGroups,
              const std::vector<std::string>& particleEffects);

// The overlay drawn last, after the screen's own (the music volume requests of the frame),
// installed by a floor above; null draws nothing.
void SetLastOverlay(void (*draw)());
bool LastOverlayInstalled();
void DrawLastOverlay();

// The names of the running particle effects, from the floor that runs them (above this one); none
// while it has installed nothing.
using NamesSource = std::vector<std::string> (*)();
void SetParticleEffectSource(NamesSource source);
bool ParticleEffectSourceInstalled();
std::vector<std::string> ParticleEffectNames();

// Mode 2: every group, sorted by name; the mouse (y counted from the top)
// left of x 120 opens the group on its row.
Overlay Resources(const std::vector<Group>& groups, int mouseX, int mouseYFromTop);

}  // namespace ScreenDebugInfo
