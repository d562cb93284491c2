#pragma once

namespace Gallery {

// The developer's gallery: its screens' widget types into the widget factory — the cut-scene players "Test"
// and "MovieDemo", the effects screen "EffectsDemo", the artefact panel "ArtefactsDemo", the level pieces
// "ToolkitDemo", the field "FieldEffectsDemo" and the windows screen "ScreenObjectsDemo". The game's own
// screens use none of them; the gallery's layer files name them. Once, before the first layer file is read;
// calling it again changes nothing.
void RegisterTypes();

}  // namespace Gallery
