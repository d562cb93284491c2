#include "app/CursorPictures.h"

RectangleTexture& CursorPictures::Picture(CursorSet::Image image) {
    switch (image) {
    case CursorSet::Active: return active;
    case CursorSet::Press: return press;
    case CursorSet::Normal: break;
    }
    return normal;
}

void CursorPictures::Release() {
    normal.Release();
    active.Release();
    press.Release();
}

CursorPlacement CursorPlacementOf(CursorSet::Image image) {
    // The hot spots: the arrow's point at (1, 1), the finger tips at (12, 0) and (13, 1).
    switch (image) {
    case CursorSet::Active: return {-12, 0};
    case CursorSet::Press: return {-13, 1};
    case CursorSet::Normal: break;
    }
    return {-1, 1};
}
