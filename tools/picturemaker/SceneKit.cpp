/*
 * Paints surface grains, works out where pictures stand, and sends them either to a preview or to
 * the level file. Scene pixels count rows downwards from the top left, while a Placement holds its
 * centre in game space with y upwards, so Stand and PlaceAt convert one way and Compose converts
 * back. The Dresser sets a placement's zoom and angle first and then calls Stand, which reads
 * both. Its random choices come from one shared Dice, so the order of calls decides the layout.
 */
#include "SceneKit.h"

#include <cmath>
#include <cstdio>

#include "Materials.h"
#include "platform/image/PictureWriter.h"
#include "Shapes.h"

namespace scenekit {

// Odd courses shift by half a block so that the joints don't line up. With blocks of 40 x 20, the
// point (5, 25) is in row 1, shifts to 25 and lies 5 from the nearest edge, past the 2.8 where the
// joint's shading ends.
Canvas::Paint Bricks(Rgba base, int seed, float bw, float bh, float mortarShade) {
    return [=](float x, float y) {
        const int row = int(std::floor(y / bh));
        const float shifted = x + (row % 2 ? bw * 0.5f : 0.0f);
        const int col = int(std::floor(shifted / bw));
        const float bx = shifted - col * bw, by = y - row * bh;
        const float edge = std::min(std::min(bx, bw - bx), std::min(by, bh - by));
        // Noise is sampled by column and row, so a block keeps one shade; the Fractal term varies
        // within it.
        const float shade = 0.85f + 0.3f * Noise(col * 3.3f + 0.5f, row * 4.1f + 0.5f, seed) +
                            0.12f * (Fractal(x / 7.0f, y / 7.0f, seed + 3, 2) - 0.5f);
        const float joint = std::clamp((edge - 0.8f) / 2.0f, 0.0f, 1.0f);
        return Scaled(base, shade * (mortarShade + (1 - mortarShade) * joint));
    };
}

Canvas::Paint Mottled(Rgba base, int seed, float amount, float scale) {
    return [=](float x, float y) {
        const float n = Fractal(x / scale, y / scale, seed, 3) - 0.5f;
        return Scaled(base, 1.0f + amount * n);
    };
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A turned box is |w sin a| + |h cos a| high, so angle and zoom must be set before the call.
// Upright, 100 high at zoom 0.5 on row 500, the centre is on row 475, game y 125.
void Stand(Placement& p, float x, float ground, float w, float h) {
    const float a = p.angle * kPi / 180.0f;
    const float halfHeight = 0.5f * p.zoom * (std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a)));
    p.x = kSceneLeft + x;
    p.y = float(kSceneSize) - (ground - halfHeight);
}

bool WritePng(const std::string& path, const Canvas& canvas) {
    if (platform::image::WriteRgbaPng(path, canvas.Width(), canvas.Height(), canvas.ToBytes())) return true;
    std::fprintf(stderr, "picturemaker: can't write %s\n", path.c_str());
    return false;
}

// The colour must be a # followed by hex digits, or stoul throws, and zoom must not be zero.
void Compose(Canvas& scene, const Canvas& sprite, const Placement& p) {
    const float a = p.angle * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
    const float cx = p.x - kSceneLeft, cy = float(kSceneSize) - p.y;
    // Half the diagonal covers the sprite at any angle: 30 x 40 at zoom 1 reaches 25, plus one
    // pixel of margin.
    const float reach = 0.5f * p.zoom * std::hypot(float(sprite.Width()), float(sprite.Height())) + 1;
    const unsigned tint = unsigned(std::stoul(p.colour.substr(1), nullptr, 16));
    const Rgba t = Hex(tint);
    const Shape box = Rectangle(cx - reach, cy - reach, 2 * reach, 2 * reach);
    scene.Fill(Intersection(box, box), [&](float x, float y) {
        const float u = x - cx, v = cy - y;
        // Turns the scene point back into the sprite, so no holes appear. At 90 degrees a point 10
        // above the centre reads the sprite 10 to the right of its middle.
        const float su = (u * ca + v * sa) / p.zoom, sv = (-u * sa + v * ca) / p.zoom;
        const int sx = int(std::floor(sprite.Width() / 2 + su)), sy = int(std::floor(sprite.Height() / 2 - sv));
        if (sx < 0 || sy < 0 || sx >= sprite.Width() || sy >= sprite.Height()) return Rgba();
        const Rgba c = sprite.At(sx, sy);
        return Rgba{c.r * t.r, c.g * t.g, c.b * t.b, c.a};
    }, 0.001f);
}
void PlaceAt(Placement& p, float x, float y) {
    p.x = kSceneLeft + x;
    p.y = float(kSceneSize) - y;
}

// Rounding comes before the wrap: -0.04 becomes 0.0, where wrapping first would print 360.0. The
// strings go in unescaped, so they must already suit an XML attribute.
void WritePicture(std::ostream& xml, const Placement& p, bool enabled, bool visible, const std::string& extra) {
    // The game takes angles in 0..360 (a found piece counts its spins from there): a tilt to the left is written
    // as the same turn to the right, rounded as it is written.
    const float angle = std::fmod(std::round(p.angle * 10.0f) / 10.0f + 360.0f, 360.0f);
    xml << "        <picture x=\"" << Number(p.x) << "\" y=\"" << Number(p.y) << "\" color=\"" << p.colour
        << "\" angle=\"" << Number(angle) << "\" xZoom=\"" << Number(p.zoom) << "\" yZoom=\"" << Number(p.zoom)
        << "\" alpha=\"255\" textureId=\"" << p.texture << "\" enabled=\"" << (enabled ? "true" : "false")
        << "\" visible=\"" << (visible ? "true" : "false") << "\" objectId=\"" << p.objectId << "\"";
    if (p.artefact.empty() && extra.empty()) {
        xml << "/>\n";
        return;
    }
    xml << ">\n            <attributes";
    if (!p.artefact.empty()) xml << " idArtefact=\"" << p.artefact << "\" nElement=\"" << p.element << "\"";
    if (!extra.empty()) xml << " " << extra;
    xml << "/>\n        </picture>\n";
}

// Both piece lists must be equally long, as they are swapped and read by one index. The dice and
// output lists are held by reference and must outlive the dresser.
Dresser::Dresser(Dice& dice, std::vector<Sprite> things, std::vector<Placement> pieces, std::vector<Sprite> pieceSprites,
                 std::vector<Placement>& thingsOut, std::vector<Placement>& piecesOut)
    : _dice(dice), _things(std::move(things)), _pieces(std::move(pieces)), _pieceSprites(std::move(pieceSprites)),
      _thingsOut(thingsOut), _piecesOut(piecesOut) {
    // Shuffle the pieces over the places they can hide in.
    for (size_t i = _pieces.size(); i > 1; --i) {
        const size_t j = size_t(_dice.Below(int(i)));
        std::swap(_pieces[i - 1], _pieces[j]);
        std::swap(_pieceSprites[i - 1], _pieceSprites[j]);
    }
}

void Dresser::Thing(float x, float ground, float zoomLo, float zoomHi, float tilt, const std::string& colour,
                    float tallest) {
    if (_things.empty()) return;
    const Sprite& s = _things[size_t(_dice.Below(int(_things.size())))];
    Placement p;
    p.texture = s.id;
    char id[16];
    std::snprintf(id, sizeof id, "thing_%02d", ++_serial);
    p.objectId = id;
    // The cap applies to the upright height: 200 high with tallest 100 gives zoom 0.5 at most.
    p.zoom = std::min(_dice.Between(zoomLo, zoomHi), tallest / float(s.height));
    p.angle = _dice.Between(-tilt, tilt);
    p.colour = colour;
    Stand(p, x, ground, float(s.width), float(s.height));
    _thingsOut.push_back(p);
}

void Dresser::Piece(float x, float ground, const std::string& colour) {
    if (_next >= _pieces.size()) return;
    Placement p = _pieces[_next];
    const Sprite& s = _pieceSprites[_next++];
    p.zoom = _dice.Between(_pieceZoomLo, _pieceZoomHi);
    p.angle = _dice.Between(-_pieceTilt, _pieceTilt);
    p.colour = colour;
    Stand(p, x, ground, float(s.width), float(s.height));
    _piecesOut.push_back(p);
}

void Dresser::Row(float left, float right, float ground, int count, const std::vector<int>& piecesAt, float zoomLo,
                  float zoomHi, float tilt, const std::string& colour, float tallest) {
    const float step = (right - left) / count;
    for (int i = 0; i < count; ++i) {
        const float x = left + step * (i + 0.5f) + _dice.Between(-step * _jitter, step * _jitter);
        // Places count from 0. One that asks for a piece after the last is used stays empty.
        if (std::find(piecesAt.begin(), piecesAt.end(), i) != piecesAt.end()) {
            Piece(x, ground, colour);
        } else {
            Thing(x, ground, zoomLo, zoomHi, tilt, colour, tallest);
        }
    }
}

}  // namespace scenekit
