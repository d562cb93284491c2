/*
 * Turns names and counts into coloured text lines with fixed positions, y growing upwards, and
 * leaves the drawing to the caller. It also keeps two function pointers, the last overlay and the
 * source of particle effect names, through which other code plugs in; both start as null and are
 * tested before a call.
 */
#include "ui/ScreenDebugInfo.h"

namespace ScreenDebugInfo {

namespace {

const std::uint32_t kWhite = 0xFFFFFFFF;
const std::uint32_t kGreen = 0xFF00FF00;
const std::uint32_t kYellow = 0xFFFFFF00;
const std::uint32_t kDimGroup = 0xFF808020;

NamesSource g_particleEffects = nullptr;

// A heading and its entries below it, one step apart.
void Column(Overlay& overlay, const std::string& title, int x, const std::vector<std::string>& entries, int step) {
    overlay.lines.push_back({title + "(" + std::to_string(entries.size()) + "):", x, 580, kWhite});
    int y = 560;
    for (const std::string& entry : entries) {
        overlay.lines.push_back({entry, x, y, kGreen});
        y -= step;
    }
}

void (*g_lastOverlay)() = nullptr;

}  // namespace

void SetLastOverlay(void (*draw)()) { g_lastOverlay = draw; }

bool LastOverlayInstalled() { return g_lastOverlay != nullptr; }

void DrawLastOverlay() {
    if (g_lastOverlay) g_lastOverlay();
}

void SetParticleEffectSource(NamesSource source) { g_particleEffects = source; }

bool ParticleEffectSourceInstalled() { return g_particleEffects != nullptr; }

std::vector<std::string> ParticleEffectNames() {
    return g_particleEffects ? g_particleEffects() : std::vector<std::string>();
}

Overlay Lists(const std::vector<std::string>& controllers, const std::vector<std::string>& layersTopFirst,
              int fadeScreens, const std::vector<std::string>& uploadedTextureGroups,
              const std::vector<std::string>& particleEffects) {
    Overlay overlay;
    overlay.lines.push_back({"Controllers (" + std::to_string(controllers.size()) + "):", 30, 580, kWhite});
    int y = 560;
    for (const std::string& name : controllers) {
        overlay.lines.push_back({name, 30, y, kGreen});
        y -= 15;
    }

    overlay.lines.push_back({"Layers(" + std::to_string(layersTopFirst.size()) + "):", 280, 580, kWhite});
    // Declared outside the loop because the fade-screen line uses it too: white with no layers,
    // yellow with one, green with more. For two layers the names stand at 560 and 545 and that
    // line at 515, one row left free.
    std::uint32_t colour = kWhite;
    y = 560;
    for (size_t i = 0; i < layersTopFirst.size(); ++i) {
        colour = i == 0 ? kYellow : kGreen;
        overlay.lines.push_back({layersTopFirst[i], 280, y, colour});
        y -= 15;
    }
    // In the colour the last layer name was written in.
    overlay.lines.push_back({"fadeScreens: " + std::to_string(fadeScreens), 280,
                             545 - 15 * static_cast<int>(layersTopFirst.size()), colour});

    Column(overlay, "Resource groups", 400, uploadedTextureGroups, 15);
    Column(overlay, "Particle Effects", 600, particleEffects, 12);
    return overlay;
}

Overlay Resources(const std::vector<Group>& groups, int mouseX, int mouseYFromTop) {
    Overlay overlay;
    int y = 580;
    for (const Group& group : groups) {
        overlay.lines.push_back({group.name, 10, y, group.uploaded.empty() ? kDimGroup : kYellow});
        y -= 20;
    }
    // Rows are 20 high, as the names are spaced. A mouse 45 below the top gives row 2, whose name
    // and bar are both at y 540.
    const int row = mouseYFromTop / 20;
    // The sign is tested on the mouse position, since -5 / 20 rounds to 0 and would pass for the
    // first row.
    if (mouseX >= 120 || mouseYFromTop < 0 || row >= static_cast<int>(groups.size())) return overlay;
    overlay.bar = true;
    overlay.barY = 580 - 20 * row;
    // Only the group names are in the list so far, so the bar is drawn over them and under the
    // identifiers added next.
    overlay.barAt = overlay.lines.size();
    int x = 120;
    y = 580;
    for (const std::string& id : groups[row].uploaded) {
        overlay.lines.push_back({id, x, y, kGreen});
        y -= 12;
        // A column holds 48 identifiers, from 580 down to 16; the 49th starts the next one at x
        // 240.
        if (y < 12) {
            x += 120;
            y = 580;
        }
    }
    return overlay;
}

}  // namespace ScreenDebugInfo
