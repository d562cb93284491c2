#pragma once

#include <memory>

#include "Canvas.h"

// The pictures of the spinning-ring transitions. The ring pairs are sized so
// that, at the moment the layers change, the frame cut from the background and
// the two rings together hide the whole 800 x 600 screen.
std::unique_ptr<Canvas> CrossBackground();
std::unique_ptr<Canvas> CrossBigRing();
std::unique_ptr<Canvas> CrossMiddleDisc();
std::unique_ptr<Canvas> StartCrossBackground();
std::unique_ptr<Canvas> StartCrossBigRing();
std::unique_ptr<Canvas> StartCrossMiddleDisc();
