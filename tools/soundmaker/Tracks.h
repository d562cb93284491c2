#pragma once

#include <string>
#include <vector>

#include "Synth.h"

// A stereo loop: the two sides are equally long, and the last sample runs on into the first,
// so that the loop can be played round and round without a seam.
struct StereoWave {
    Wave left;
    Wave right;
    std::size_t Frames() const { return left.size(); }
    // Left, right, left, right...
    Wave Interleaved() const;
};

// The game folder's music and ambience by their file name below "sound" ("menu.ogg",
// "stage1.ogg".."stage7.ogg", "stage_start.ogg", "rain.ogg", ...); empty for a name this program
// does not know how to make. Each has its own seeds, so a file comes out the same whatever else is
// made with it.
StereoWave MakeTrack(const std::string& name);
// Every name MakeTrack makes.
std::vector<std::string> TrackNames();
