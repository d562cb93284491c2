#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Canvas.h"

// What the scene painters share: the placing of pictures in a 600 x 600 scene that lies right of the level's
// 200 wide panel, the level file's picture lines, and the preview that lays the pictures over the background.
namespace scenekit {

constexpr float kPi = 3.14159265f;
constexpr int kSceneSize = 600;    // the scene, square, right of the 200 wide panel
constexpr float kSceneLeft = 200;  // its left edge in game space

// A small generator of our own, so that the scenes come out the same with every compiler.
class Dice {
public:
    explicit Dice(unsigned seed) : _state(seed * 2654435761u + 12345u) {}
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        return float((_state >> 8) & 0xFFFFFF) / float(0x1000000);
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }
    int Below(int n) { return std::min(n - 1, int(Next() * n)); }

private:
    unsigned _state;
};

struct Placement {
    std::string texture;
    std::string objectId;
    float x = 0, y = 0;  // game space, the centre
    float angle = 0, zoom = 1;
    std::string colour = "#FFFFFF";
    std::string artefact;  // pieces only
    int element = -1;
};

struct Sprite {
    std::string id;
    int width = 0, height = 0;
};

// Bricks or dressed stone in courses, each block its own shade with a fine grain; the joints are mortarShade as
// light as the blocks.
Canvas::Paint Bricks(Rgba base, int seed, float bw, float bh, float mortarShade);

// A flat surface with a grain of noise: plaster, cloth, clay.
Canvas::Paint Mottled(Rgba base, int seed, float amount, float scale = 14.0f);

std::string Number(float v);

// A thing of size w x h at zoom, turned by angle degrees, standing with its lowest point on row `ground`
// (picture pixels) around column x: its centre in game space.
void Stand(Placement& p, float x, float ground, float w, float h);

// p's centre at the picture pixel (x, y) of the scene.
void PlaceAt(Placement& p, float x, float y);

bool WritePng(const std::string& path, const Canvas& canvas);

// Lays a placed picture over the scene as the game shows it: turned about its centre (counter-clockwise for a
// positive angle), zoomed and tinted.
void Compose(Canvas& scene, const Canvas& sprite, const Placement& p);

// The level file's <picture> line of p; a piece carries its artefact and element, and `extra` (attribute text
// such as regionId="..." type="...") goes into its <attributes> child.
void WritePicture(std::ostream& xml, const Placement& p, bool enabled, bool visible, const std::string& extra = "");

// Dresses a scene's surfaces: things picked at random from a set, and the pieces of artefacts (shuffled when the
// dresser is made) at the places a row asks for. Things go to `things`, pieces to `pieces` (which may be the same
// list: then the level file holds them in the order they were put).
class Dresser {
public:
    Dresser(Dice& dice, std::vector<Sprite> things, std::vector<Placement> pieces, std::vector<Sprite> pieceSprites,
            std::vector<Placement>& thingsOut, std::vector<Placement>& piecesOut);

    // The size a piece is shown at, and how far it may lean.
    void SetPieceLook(float zoomLo, float zoomHi, float tilt) { _pieceZoomLo = zoomLo, _pieceZoomHi = zoomHi, _pieceTilt = tilt; }
    // How far a thing of a row may stray from its even place, as a share of the step.
    void SetJitter(float share) { _jitter = share; }

    // A thing standing on row `ground` round column x, zoomed between the two but never taller than tallest,
    // leaning up to tilt degrees.
    void Thing(float x, float ground, float zoomLo, float zoomHi, float tilt, const std::string& colour,
               float tallest = 1e9f);
    // The next piece, if any is left.
    void Piece(float x, float ground, const std::string& colour);
    // A row along a surface: things at an even step, with pieces at the given places.
    void Row(float left, float right, float ground, int count, const std::vector<int>& piecesAt, float zoomLo,
             float zoomHi, float tilt, const std::string& colour, float tallest = 1e9f);
    bool PiecesLeft() const { return _next < _pieces.size(); }
    const std::vector<Sprite>& Things() const { return _things; }

private:
    Dice& _dice;
    std::vector<Sprite> _things;
    std::vector<Placement> _pieces;
    std::vector<Sprite> _pieceSprites;
    std::vector<Placement>& _thingsOut;
    std::vector<Placement>& _piecesOut;
    size_t _next = 0;
    int _serial = 0;
    float _pieceZoomLo = 0.62f, _pieceZoomHi = 0.8f, _pieceTilt = 35, _jitter = 0.25f;
};

}  // namespace scenekit
