#pragma once

#include <memory>

#include "Canvas.h"

// The pictures of the option controls, the panel, the training window's OK
// plate and the screen frame.
std::unique_ptr<Canvas> CheckBoxOff();
// The tick, drawn by the check box 7 units right of and 8 up from the box's corner.
std::unique_ptr<Canvas> CheckBoxOn();
std::unique_ptr<Canvas> SliderTrack();
// The filled part of the groove, drawn 7 right of and 6 up from the track's corner.
std::unique_ptr<Canvas> SliderFill();
std::unique_ptr<Canvas> SliderHandle();
std::unique_ptr<Canvas> GalleryPanel();
// Parchment in a gilded wooden frame, of any size: the windows over the main menu.
std::unique_ptr<Canvas> FramedParchment(float w, float h);

enum class PlateState { Normal, Active, Pressed };
std::unique_ptr<Canvas> OkPlate(PlateState state);

// The frame round the screen, in the four pieces the game draws at its edges.
enum class FrameSide { Left, Right, Up, Down };
std::unique_ptr<Canvas> FramePiece(FrameSide side);
