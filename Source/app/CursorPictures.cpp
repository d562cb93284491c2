#include "app/CursorPictures.h"

namespace App {

RectangleTexture& CursorPictures::Picture(Core::CursorSet::Image image) {
    switch (image) {
    case Core::CursorSet::Active: return active;
    case Core::CursorSet::Press: return press;
    case Core::CursorSet::Normal: break;
    }
    return normal;
}

void CursorPictures::Release() {
    normal.Release();
    active.Release();
    press.Release();
}

CursorPlacement CursorPlacementOf(Core::CursorSet::Image image) {
    // The hot spots: the arrow's point at (1, 1), the finger tips at (12, 0) and (13, 1).
    switch (image) {
    case Core::CursorSet::Active: return {-12, 0};
    case Core::CursorSet::Press: return {-13, 1};
    case Core::CursorSet::Normal: break;
    }
    return {-1, 1};
}

}  // namespace App
