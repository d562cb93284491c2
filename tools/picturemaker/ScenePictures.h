#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The hidden-object scenes, one a stage: a store-room of the country (wall, shelves, a window on the land
// outside, the counter in front on which the artefacts are put together), the things that stand and hang in
// it, and the level file that places them with the pieces of the stage's four artefacts hidden among them.
// The scene fills the screen right of the level's left panel: 600 x 600 from game point (200, 0).

// The things a scene is furnished with, by name ("jug", "basket", ...); null for a name that is no thing.
// variant picks the colours; the stages give their own.
std::unique_ptr<Canvas> PaintSceneThing(const std::string& kind, int variant);
std::vector<std::string> SceneThingKinds();

// The things of stage 1..7's country (kind and colour variant), for every scene of that stage.
std::vector<std::pair<std::string, int>> StageSceneThings(int stage);

// The stage's country as seen through a window or a doorway, into the box (left, top, right, bottom).
void PaintStageView(Canvas& c, int stage, float left, float top, float right, float bottom);

// The scene's background (600 x 600) of stage 1..7.
std::unique_ptr<Canvas> PaintSceneBackground(int stage);

// Writes the pictures of every stage's scene below <folder>/ISpy/Level_<stage> and its level file
// <folder>/ISpy/Level_<stage>.xml; the artefacts' pieces are those the catalogue beside them names
// (WriteGameArtefacts makes them). With a preview folder, each scene is also written there as the game first
// shows it (<folder>/Level_<stage>_preview.png), for the painter's eye. False, with a message, when a file
// cannot be written.
bool WriteHiddenObjectScenes(const std::string& folder, int lastStage = 7, const std::string& previewFolder = "");
