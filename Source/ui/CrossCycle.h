#pragma once

#include <string>

#include "ui/Widget.h"

class RectangleTexture;

namespace Ui {

// The widgets a cross fade drives with "SetTime" (0 to 2): a full-screen
// picture, whole or as a frame along the screen edges, and two rings that
// spin and zoom in the middle of the screen. They never take a press.
class CrossCycleBase : public Widget {
public:
    bool MouseDown(const Point& p) override;

    float Phase() const { return _phase; }

    // The frame of the picture along the edges: d wide at the sides, e high at
    // top and bottom, leaving a centred hole of 800 - 2d by 600 - 2e.
    struct FrameSize {
        int d = 0;
        int e = 0;
    };
    // Eight pieces of the background, each with the texture coordinates of its
    // own place on the screen (the picture holds the screen at 1024 x 1024).
    static void DrawFrame(const RectangleTexture* background, const FrameSize& size);
    // The frame's hole, when a frame of that size is drawn: the opaque picture hides all the rest.
    bool FrameHides(bool hasFrame, const FrameSize& size, Rect& window) const;

    // Whether a big ring drawn centred at (x, y) on the 800 x 600 screen at that scale shows anywhere: one so
    // large that the whole screen lies in its clear middle (`clearShare` of the picture's width across, a
    // texel of filtering kept aside) would only blend clear texels over every pixel.
    static bool RingShows(const RectangleTexture* ring, float clearShare, float x, float y, float scale);
    // The clear middle of each big ring picture, as a share of its width.
    static const float kCrossRingClear;
    static const float kStartRingClear;

protected:
    CrossCycleBase(const std::string& name, const char* background, const char* bigRing, const char* middleRing);

    RectangleTexture* _background = nullptr;
    RectangleTexture* _bigRing = nullptr;
    RectangleTexture* _middleRing = nullptr;
    float _phase = 0.0f;
};

}  // namespace Ui

// The rings fly in from fifteen times their size while turning once, the
// inner ring shows only at the very end, and the picture closes in around
// them; the phase folds the time 0..2 into 0..1..0.
class CrossCycle : public Ui::CrossCycleBase {
public:
    explicit CrossCycle(const std::string& name);

    void AcceptMessage(const Message& message) override;
    void Draw() override;
    bool HidesOutside(Rect& window) const override;

    struct Pose {
        FrameSize frame;
        bool hasFrame = false;
        float scale = 1.0f;
        float angle = 0.0f;
        float innerAlpha = 1.0f;
    };
    static Pose PoseAt(float phase);
};

// The game's first transition: the picture and the rings fade in at rest,
// then the rings sink, spin and grow away while the frame opens.
class StartCrossCycle : public Ui::CrossCycleBase {
public:
    explicit StartCrossCycle(const std::string& name);

    void AcceptMessage(const Message& message) override;
    void Draw() override;
    bool HidesOutside(Rect& window) const override;

    struct Pose {
        // Before the middle of the way: everything at rest at this alpha.
        bool fadingIn = false;
        float alpha = 1.0f;
        FrameSize frame;
        bool hasFrame = false;
        float offset = 0.0f;
        float angle = 0.0f;
        float scale = 1.0f;
        float innerAlpha = 1.0f;
    };
    static Pose PoseAt(float phase);
};
