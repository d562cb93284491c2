#pragma once

#include <functional>
#include <string>
#include <vector>

// A developer aid: every frame step is multiplied by a factor chosen with two
// keys, with a readout on screen while the factor is not the first one.
class TimeScale {
public:
    // The readout's one call into the render device: bind the font, draw the
    // text right-aligned at (right, y) with the given scale.
    using TextDrawer =
        std::function<void(const std::string& font, const std::string& text, int right, int y, float scale)>;

    static constexpr int kSlowerKey = 19;   // Pause
    static constexpr int kFasterKey = 145;  // Scroll Lock

    TimeScale();

    float GetScale() const;
    int GetIndex() const { return _index; }

    // Called with the virtual-key code of every key press while "dev" is on.
    void OnKey(int virtualKey);

    void SetTextDrawer(TextDrawer drawer) { _drawer = std::move(drawer); }
    void Draw() const;

private:
    void Step();

    std::vector<std::string> _scales;
    int _index = 0;
    std::string _fontName;
    TextDrawer _drawer;
};

// The developer time scale of the running game.
extern TimeScale timeScale;
