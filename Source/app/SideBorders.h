#pragma once

namespace App {

// Where the borders beside a 4:3 picture go on a wide display, in logical
// units. A bar narrower than 100 units still gets a 100-unit border, pushed
// outwards so that its inner edge meets the picture.
struct SideBorderLayout {
    float barWidth = 0.0f;  // the bar left of the picture
    float width = 0.0f;     // the border drawn in it, at least 100
};

// unitsPerPixel: logical units per back-buffer pixel; pictureLeft: where the picture starts, in pixels.
SideBorderLayout LayoutSideBorders(float unitsPerPixel, float pictureLeft);

// The two quads of a border picture: the left one at (leftX, 0), the right one
// at (rightX, 0) in the mirrored frame of the right bar.
struct BorderQuads {
    float leftX = 0.0f;
    float leftWidth = 0.0f;
    float rightX = 0.0f;
    float rightWidth = 0.0f;
    float height = 0.0f;
};

// wide: the border of the game (its picture's last 11 columns are not counted),
// else the splash border. False when the picture has no size: nothing to draw.
bool BorderQuadsFor(const SideBorderLayout& layout, bool wide, int imageWidth, int imageHeight, int textureWidth,
                    int textureHeight, int logicalHeight, BorderQuads& out);

}  // namespace App
