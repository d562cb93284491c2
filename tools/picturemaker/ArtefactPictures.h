#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The artefacts of the seven stages and their pictures. Every stage has its own kind of object (Roman
// coins, Greek amphorae, Trojan helmets, Phoenician amulets, Babylonian statuettes, Egyptian ankhs and
// scarabs, Carthaginian masks) and a faceted crystal; the artefacts of a stage differ in colour, ornament
// and proportion. An artefact is painted whole (141 x 141, the size the artefact panel's geometry assumes
// against its 56 x 56 small picture) and cut into pieces that fit together into the whole.

struct ArtefactDesign {
    enum Kind { MATCH3, HIDDEN_OBJECT, CRYSTAL };
    std::string id;  // "Artefact_<stage>_<n>" or "Crystal_<stage>"
    int stage = 1;   // 1..7
    int n = 0;       // place in the stage from 1; 0 for the crystal
    Kind kind = HIDDEN_OBJECT;
    int elements = 4;
    float scale = 1.0f;  // the object's size in its picture
    float dx = 0.0f;     // and how far it is moved right
};

// The artefacts the levels list names, stage by stage: match-3 artefacts first and last, the hidden-object
// level's four between them, then the crystal.
std::vector<ArtefactDesign> GameArtefacts();
// The help screen's own: a coin of three pieces whose first two are also chips, a coin of five, a helmet and
// a crystal.
std::vector<ArtefactDesign> HelpArtefacts();

// One piece of a painted artefact: its picture, where it lies in the whole (lower-left corner, y up, as the
// catalogue counts), its centre from there, and the light points inside it.
struct ArtefactPiece {
    std::unique_ptr<Canvas> picture;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::vector<std::pair<int, int>> lights;
};

struct PaintedArtefact {
    std::unique_ptr<Canvas> whole;
    std::unique_ptr<Canvas> substrate;  // the empty place the missing pieces leave
    std::vector<ArtefactPiece> pieces;
};

PaintedArtefact PaintArtefact(const ArtefactDesign& design);

// The picture scaled to width x height, each new pixel the average of what it covers.
std::unique_ptr<Canvas> Downscaled(const Canvas& source, int width, int height);

// Writes every artefact's pictures below <folder>/artefacts and then the catalogue <folder>/Artefact.xml;
// false (with a message) when a file cannot be written.
bool WriteGameArtefacts(const std::string& folder);

// The pictures of the artefact screens: the sparkle of the lights, the medallion behind an artefact that is
// assembled (and its finished form), the tick it flips to, a panel cell lit and dark, and the tick of a
// placed artefact.
std::unique_ptr<Canvas> ArtefactLight();
std::unique_ptr<Canvas> ArtefactBack(bool complete);
std::unique_ptr<Canvas> ArtefactTick();
std::unique_ptr<Canvas> ArtefactCell(bool lit);
std::unique_ptr<Canvas> ArtefactTickPlaced();
