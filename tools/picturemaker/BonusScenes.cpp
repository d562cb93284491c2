#include "BonusScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "ArtefactPictures.h"
#include "Materials.h"
#include "platform/image/PictureWriter.h"
#include "SceneKit.h"
#include "ScenePictures.h"
#include "Shapes.h"

using namespace scenekit;

namespace {

using Picture = std::unique_ptr<Canvas>;

// Scene layout (pixels of the 600 x 600 picture, y down). The stage's panel lies over the lower left
// (x 10..190, y 326..570) and the crystal is put together on the dais at the lower right, so no place is there.
constexpr float kFloorTop = 410;
constexpr float kDoorLeft = 252, kDoorRight = 348, kDoorSpring = 142;  // the doorway and where its arch springs
constexpr float kLedgeTop = 246;                                        // the ledge along the right wall
constexpr float kLintelTop = 86;                                        // the shelf over the doorway
constexpr float kDaisX = 511, kDaisY = 566;                             // the crystal's dais
constexpr float kArtefactZoom = 0.46f;                                  // a placed artefact, of its 141 x 141
constexpr float kLampZoom = 0.55f;

struct Shrine {
    const char* place;  // what the shrine is, for the level file's comment
    Rgba stone;         // the walls
    Rgba accent;        // friezes and painted panels
    Rgba accentMark;
    Rgba floorA, floorB;
    float blockWidth, blockHeight;
    Rgba light;  // the colour a place glows with when it comes alive
};

Shrine StageShrine(int stage) {
    switch (stage) {
    case 1:
        return {"the lararium of a Roman house", Hex(0xD8C49A), Hex(0x8A2A22), Hex(0xE0B860), Hex(0xC8B490),
                Hex(0x7A3A2A), 58, 28, Hex(0xFFD890)};
    case 2:
        return {"a marble shrine above the harbour", Hex(0xE4DED0), Hex(0x2A4A8A), Hex(0xE8E0D0), Hex(0xD8D0C0),
                Hex(0x8A8478), 64, 30, Hex(0xFFE0A0)};
    case 3:
        return {"a sanctuary inside the walls of Troy", Hex(0xB89E7A), Hex(0x6A4A2A), Hex(0xD8A850), Hex(0xA89070),
                Hex(0x6A5440), 70, 34, Hex(0xFFC878)};
    case 4:
        return {"a harbour shrine of Tyre", Hex(0xE0D2AC), Hex(0x5A2470), Hex(0x40A0A0), Hex(0xD0C0A0),
                Hex(0x4A2A5A), 62, 30, Hex(0xFFD0C0)};
    case 5:
        return {"a chapel of the ziggurat", Hex(0x3A66A8), Hex(0xD8A830), Hex(0x2A4A8A), Hex(0xC8A870),
                Hex(0x5A4A30), 30, 15, Hex(0xFFE0A0)};
    case 6:
        return {"a chapel of the temple by the river", Hex(0xD8C294), Hex(0x2A8A8A), Hex(0xC83A2A), Hex(0xD8C090),
                Hex(0x8A6A40), 66, 32, Hex(0xFFE8B0)};
    default:
        return {"a temple court of Carthage", Hex(0xD8B482), Hex(0x5A2A4A), Hex(0xE8D0A0), Hex(0xE0C8A0),
                Hex(0x6A3A5A), 60, 28, Hex(0xFFD8A0)};
    }
}

// Flagstones in rows, alternately of the two stones, with worn edges.
Canvas::Paint Flagstones(Rgba a, Rgba b, int seed) {
    return [=](float x, float y) {
        const float rowH = 20 + (y - kFloorTop) * 0.12f;  // rows widen towards the front
        const int row = int(std::floor((y - kFloorTop) / rowH));
        const float w = 74, shifted = x + (row % 2 ? w * 0.5f : 0.0f);
        const int col = int(std::floor(shifted / w));
        const float bx = shifted - col * w, by = (y - kFloorTop) - row * rowH;
        const float edge = std::min(std::min(bx, w - bx), std::min(by, rowH - by));
        const Rgba base = (row + col) % 2 ? a : b;
        const float shade = 0.92f + 0.14f * Noise(col * 2.3f + 0.5f, row * 4.9f + 0.5f, seed) +
                            0.08f * (Fractal(x / 9.0f, y / 9.0f, seed + 7, 3) - 0.5f);
        return Scaled(base, shade * (0.7f + 0.3f * std::clamp((edge - 0.5f) / 1.5f, 0.0f, 1.0f)));
    };
}

// The lower wall, each country's own: painted panels in Rome, a meander in Greece, shields in Troy, palmettes in
// Carthage, waves in Tyre, rosettes on glazed brick in Babylon, lotus and signs by the Nile.
void PaintDado(Canvas& c, const Shrine& s, int stage, const Shape& opening) {
    constexpr float top = 340, bottom = kFloorTop;
    const Shape band = Ring(Rectangle(0, top, kSceneSize, bottom - top), Grown(opening, 8));
    const Shape rail = Ring(Rectangle(0, top - 6, kSceneSize, 6), Grown(opening, 8));
    c.Fill(rail, Vertical(top - 6, top, Scaled(s.stone, 1.2f), Scaled(s.stone, 0.8f)));
    auto inBand = [&](const Shape& shape) { return Intersection(shape, band); };
    switch (stage) {
    case 1:  // red panels framed in black
        c.Fill(band, Mottled(Hex(0x9A2A20), 91, 0.15f));
        for (float x = 8; x < kSceneSize; x += 74) c.Fill(inBand(Outline(Rectangle(x, top + 10, 60, 52), 1.5f)), Hex(0x1A1010));
        for (float x = 8; x < kSceneSize; x += 74) c.Fill(inBand(Circle(x + 30, top + 36, 4)), s.accentMark);
        break;
    case 2:  // a blue band with a white meander
        c.Fill(band, Mottled(Hex(0x2A4A8A), 92, 0.1f));
        for (float x = 0; x < kSceneSize; x += 24)
            c.Fill(inBand(Stroke({x, top + 46, x, top + 22, x + 16, top + 22, x + 16, top + 38, x + 8, top + 38, x + 8, top + 30}, 2, 2)),
                   Hex(0xE8E0D0));
        break;
    case 3:  // bronze shields hung along the wall
        c.Fill(band, Mottled(Scaled(s.stone, 0.8f), 93, 0.12f));
        for (float x = 30; x < kSceneSize; x += 62) {
            c.Fill(inBand(Circle(x + 3, top + 38, 21)), Hex(0x000000, 0.35f), 4);
            c.Fill(inBand(Circle(x, top + 35, 20)), GoldAround(x, top + 35, 0.75f));
            c.Fill(inBand(Outline(Circle(x, top + 35, 14), 1.2f)), Hex(0x5A3A14));
            c.Fill(inBand(Circle(x, top + 35, 4)), Gold(top + 31, top + 39, 1.0f));
        }
        break;
    case 4:  // sea-green with purple waves
        c.Fill(band, Mottled(Hex(0x3A8A88), 95, 0.12f));
        for (float row : {22.0f, 44.0f}) {
            std::vector<float> wave;
            for (float x = 0; x <= kSceneSize; x += 6) wave.insert(wave.end(), {x, top + row + 6 * std::sin(x / 12.0f)});
            c.Fill(inBand(Stroke(wave, 2.2f, 2.2f)), Hex(0x5A2470));
        }
        break;
    case 5:  // glazed brick with white and yellow rosettes
        c.Fill(band, Bricks(Hex(0x2A4A8A), 96, 30, 15, 0.6f));
        for (float x = 22; x < kSceneSize; x += 44) {
            for (int petal = 0; petal < 8; ++petal) {
                const float a = petal * 0.785f;
                c.Fill(inBand(Circle(x + 8 * std::cos(a), top + 34 + 8 * std::sin(a), 4)), Hex(0xF4F0E0));
            }
            c.Fill(inBand(Circle(x, top + 34, 4.5f)), Hex(0xE8B830));
        }
        break;
    case 6:  // ochre with lotus flowers and painted signs
        c.Fill(band, Mottled(Hex(0xC89A50), 97, 0.12f));
        for (float x = 16; x < kSceneSize; x += 36) {
            c.Fill(inBand(Polygon({x, top + 52, x - 9, top + 30, x, top + 36, x + 9, top + 30})), Hex(0x2A8A8A));
            c.Fill(inBand(Stroke({x, top + 52, x, top + 64}, 1.2f, 1.2f)), Hex(0x3A6A2A));
            c.Fill(inBand(Circle(x + 18, top + 22, 3)), Hex(0xC83A2A));
            c.Fill(inBand(Stroke({x + 14, top + 44, x + 22, top + 44}, 1.2f, 1.2f)), Hex(0x1A1410));
        }
        break;
    default:  // purple with gold palmettes
        c.Fill(band, Mottled(Hex(0x5A2A4A), 94, 0.12f));
        for (float x = 20; x < kSceneSize; x += 40) {
            for (int leaf = -2; leaf <= 2; ++leaf) {
                const float a = leaf * 0.35f;
                c.Fill(inBand(Stroke({x, top + 50, x + 22 * std::sin(a), top + 50 - 26 * std::cos(a)}, 2.2f, 0.8f)),
                       Hex(0xE0C070));
            }
        }
        break;
    }
    c.Fill(Ring(Rectangle(0, top, kSceneSize, 3), Grown(opening, 8)), Hex(0x000000, 0.25f), 3);
}

// ---- The places

struct Place {
    enum Kind { NICHE, BRACKET, PLINTH, ALTAR, LINTEL };
    Kind kind;
    float cx, base;  // the middle of the surface the artefact stands on, and its row
};

// Eight places for a stage of eight artefacts, twelve for one of twelve: niches either side of the doorway,
// brackets under the left ones, plinths on the right, then two on the altar before the doorway and two on the shelf
// over it. The left ones keep clear of the god scroll's rollers, which reach a little into the scene.
std::vector<Place> Places(size_t count) {
    std::vector<Place> places = {
        {Place::NICHE, 80, 190},    {Place::NICHE, 186, 190},   {Place::NICHE, 418, 190},
        {Place::NICHE, 528, 190},   {Place::BRACKET, 80, 298},  {Place::BRACKET, 186, 298},
        {Place::PLINTH, 425, 332},  {Place::PLINTH, 540, 332},  {Place::ALTAR, 262, 394},
        {Place::ALTAR, 338, 394},   {Place::LINTEL, 266, kLintelTop}, {Place::LINTEL, 334, kLintelTop},
    };
    places.resize(std::min(count, places.size()));
    return places;
}

constexpr float kNicheWidth = 88, kNicheHeight = 116;

Shape NicheShape(float cx, float base) {
    const float r = kNicheWidth / 2, top = base - kNicheHeight;
    return Union(Rectangle(cx - r, top + r, kNicheWidth, kNicheHeight - r), Circle(cx, top + r, r));
}

// Where an artefact is dropped on a place: the niche itself, or the space over the surface it stands on.
Shape PlaceArea(const Place& p, float dx = 0, float dy = 0) {
    if (p.kind == Place::NICHE) return NicheShape(p.cx + dx, p.base + dy);
    // Two places share the altar and the shelf: narrower, so that they keep apart.
    const float half = p.kind == Place::ALTAR ? 35 : p.kind == Place::LINTEL ? 32 : 46;
    // Under the frieze the shelf's places have less room above them.
    const float above = p.kind == Place::LINTEL ? 76 : 84;
    return RoundRect(p.cx - half + dx, p.base - above + dy, 2 * half, above + 4, 14);
}

float ArtefactCentreY(const Place& p) { return p.base - 141 * kArtefactZoom / 2 + 2; }
float LampX(const Place& p) { return p.kind == Place::NICHE ? p.cx - 46 : p.cx - 42; }

void PaintNiche(Canvas& c, const Shrine& s, const Place& p) {
    const Shape niche = NicheShape(p.cx, p.base);
    c.Fill(Grown(niche, 9), Hex(0x000000, 0.25f), 6);
    c.Fill(Grown(niche, 7), Scaled(s.stone, 1.12f));
    c.Fill(Outline(Grown(niche, 7), 0.7f), Hex(0x000000, 0.35f));
    c.Fill(niche, Vertical(p.base - kNicheHeight, p.base, Scaled(s.stone, 0.3f), Scaled(s.stone, 0.55f)));
    // The shade the arch throws into the recess, and a painted band at its back.
    c.Fill(Intersection(niche, Rectangle(p.cx - 60, p.base - kNicheHeight - 10, 120, 56)), Hex(0x000000, 0.3f), 14);
    c.Fill(Intersection(niche, Rectangle(p.cx - 50, p.base - 58, 100, 6)), WithAlpha(Scaled(s.accent, 0.7f), 0.7f));
    // The sill.
    c.Fill(Rectangle(p.cx - 56, p.base + 9, 112, 7), Hex(0x000000, 0.35f), 5);
    c.Fill(Rectangle(p.cx - 56, p.base, 112, 9), Vertical(p.base, p.base + 9, Scaled(s.stone, 1.25f), Scaled(s.stone, 0.85f)));
}

void PaintBracket(Canvas& c, const Shrine& s, const Place& p) {
    // A blind arch painted on the wall behind it, then the slab on its carved corbel.
    const Shape arch = Union(Rectangle(p.cx - 40, p.base - 64, 80, 64), Circle(p.cx, p.base - 64, 40));
    c.Fill(arch, WithAlpha(Scaled(s.stone, 0.8f), 0.8f));
    c.Fill(Outline(arch, 2.2f), WithAlpha(s.accent, 0.85f));
    const Shape corbel = Polygon({p.cx - 36, p.base + 9, p.cx + 36, p.base + 9, p.cx + 14, p.base + 40, p.cx - 14, p.base + 40});
    c.Fill(Polygon({p.cx - 30, p.base + 15, p.cx + 44, p.base + 15, p.cx + 20, p.base + 48, p.cx - 8, p.base + 48}),
           Hex(0x000000, 0.35f), 6);
    c.Fill(corbel, Vertical(p.base + 9, p.base + 40, Scaled(s.stone, 1.05f), Scaled(s.stone, 0.7f)));
    for (float k : {0.35f, 0.7f}) {
        const float y = p.base + 9 + 31 * k, half = 36 - 22 * k;
        c.Fill(Rectangle(p.cx - half, y, 2 * half, 1.5f), Hex(0x000000, 0.3f));
    }
    c.Fill(Rectangle(p.cx - 54, p.base + 9, 108, 5), Hex(0x000000, 0.3f), 4);
    c.Fill(Rectangle(p.cx - 54, p.base, 108, 9), Vertical(p.base, p.base + 9, Scaled(s.stone, 1.25f), Scaled(s.stone, 0.85f)));
}

void PaintPlinth(Canvas& c, const Shrine& s, const Place& p) {
    const float bottom = kFloorTop + 22;
    c.Fill(Ellipse(p.cx + 8, bottom, 56, 8), Hex(0x000000, 0.4f), 8);
    c.Fill(Rectangle(p.cx - 48, bottom - 12, 96, 12), Vertical(bottom - 12, bottom, Scaled(s.stone, 1.1f), Scaled(s.stone, 0.75f)));
    c.Fill(Rectangle(p.cx - 40, p.base + 14, 80, bottom - 12 - p.base - 14),
           [&](float x, float) { return Scaled(s.stone, 1.1f - 0.45f * (x - (p.cx - 40)) / 80.0f); });
    c.Fill(Outline(Rectangle(p.cx - 30, p.base + 26, 60, bottom - 50 - p.base), 1.6f), WithAlpha(s.accent, 0.8f));
    c.Fill(Circle(p.cx, (p.base + bottom) / 2 + 2, 7), WithAlpha(s.accentMark, 0.8f));
    c.Fill(Rectangle(p.cx - 44, p.base + 9, 88, 6), Scaled(s.stone, 0.9f));
    c.Fill(Rectangle(p.cx - 50, p.base, 100, 9), Vertical(p.base, p.base + 9, Scaled(s.stone, 1.25f), Scaled(s.stone, 0.85f)));
}

// The altar before the doorway holds two places; on a stage of eight it is an offering table.
void PaintAltar(Canvas& c, const Shrine& s, float top) {
    c.Fill(Rectangle(226, top + 58, 156, 10), Hex(0x000000, 0.4f), 8);
    c.Fill(Rectangle(232, top + 9, 136, 52), [&](float x, float y) {
        return Scaled(s.stone, (1.05f - 0.3f * (x - 232) / 136.0f) * (0.95f + 0.1f * Fractal(x / 6, y / 6, 77, 2)));
    });
    c.Fill(Rectangle(240, top + 18, 120, 12), WithAlpha(s.accent, 0.9f));
    for (float x = 246; x < 356; x += 14) c.Fill(Circle(x + 3, top + 24, 3), s.accentMark);
    c.Fill(Rectangle(222, top, 156, 9), Vertical(top, top + 9, Scaled(s.stone, 1.25f), Scaled(s.stone, 0.85f)));
}

void PaintLintel(Canvas& c, const Shrine& s, float top) {
    for (float x = 238; x < 362; x += 10) c.Fill(Rectangle(x, top + 8, 6, 5), Scaled(s.stone, 0.8f));
    c.Fill(Rectangle(232, top + 8, 136, 6), Hex(0x000000, 0.3f), 5);
    c.Fill(Rectangle(232, top, 136, 8), Vertical(top, top + 8, Scaled(s.stone, 1.25f), Scaled(s.stone, 0.85f)));
}

// ---- What a place shows when it comes alive

Picture Flame() {
    auto c = std::make_unique<Canvas>(22, 34);
    c->Fill(Circle(11, 22, 9), Hex(0xFFB040, 0.35f), 8);
    c->Fill(Polygon({11, 4, 16, 17, 17, 24, 14, 29, 8, 29, 5, 24, 6, 17}), Hex(0xF07018), 1.5f);
    c->Fill(Polygon({11, 11, 14, 20, 14, 25, 11, 28, 8, 25, 8, 20}), Hex(0xFFE080), 1.5f);
    c->Fill(Ellipse(11, 27, 2, 2.5f), Hex(0xFFFFF0));
    return c;
}

Picture Glow(const Rgba& light) {
    auto c = std::make_unique<Canvas>(150, 150);
    c->Fill(Everywhere(), [light](float x, float y) {
        const float d = std::min(1.0f, std::hypot(x - 75, y - 80) / 74.0f);
        return WithAlpha(light, 0.75f * (1 - d) * (1 - d));
    });
    return c;
}

// A picture of a place's area with a margin round it: where its top left corner lies in the scene, and its size
// (even, so that its middle falls on a whole pixel as the game counts it).
struct PlaceBox {
    float left, top;
    int width, height;
    float MiddleX() const { return left + width / 2; }
    float MiddleY() const { return top + height / 2; }
};

PlaceBox BoxOf(const Place& p, float margin) {
    const Shape area = PlaceArea(p);
    PlaceBox box{area.left - margin, area.top - margin, int(std::ceil(area.right - area.left + 2 * margin)),
                 int(std::ceil(area.bottom - area.top + 2 * margin))};
    box.width += box.width % 2;
    box.height += box.height % 2;
    return box;
}

// The mask is the area itself, with hardly a margin: the masks of neighbouring places keep apart.
Picture Mask(const Place& p) {
    const PlaceBox box = BoxOf(p, 2);
    auto c = std::make_unique<Canvas>(box.width, box.height);
    c->Fill(PlaceArea(p, -box.left, -box.top), Hex(0xFFFFFF));
    return c;
}

// The outline is a band of light along the area's edge, drawn added to the scene; its glow needs room.
Picture Outline(const Place& p, const Rgba& light) {
    const PlaceBox box = BoxOf(p, 12);
    auto c = std::make_unique<Canvas>(box.width, box.height);
    const Shape area = PlaceArea(p, -box.left, -box.top);
    c->Fill(Outline(area, 5), WithAlpha(light, 0.45f), 7);
    c->Fill(Outline(area, 1.6f), Mix(light, Hex(0xFFFFFF), 0.5f));
    return c;
}

// The stage's artefacts in the catalogue's order (the crystal apart), or its crystal alone.
std::vector<ArtefactDesign> StageDesigns(int stage, bool crystal) {
    std::vector<ArtefactDesign> found;
    for (const ArtefactDesign& d : GameArtefacts())
        if (d.stage == stage && (d.kind == ArtefactDesign::CRYSTAL) == crystal) found.push_back(d);
    return found;
}

std::string Texture(const std::string& id, const std::string& path) {
    return "        <texture2D id=\"" + id + "\" path=\"" + path + "\"/>\n";
}

// What is brought to a shrine: the country's vessels, fruit and bread, music and writing; no tools, no fish.
bool IsOffering(const std::string& kind) {
    static const char* const kinds[] = {"amphora", "jug",    "bowl",  "plate",  "goblet", "vase",  "basket",
                                        "scroll",  "grapes", "apple", "pomegranate", "pear", "lemon", "bread",
                                        "lyre",    "flask",  "candle", "chest", "purse",  "tablet",
                                        "mirror",  "shell"};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

struct Layout {
    std::vector<Placement> scenery;            // drawn from the start
    std::vector<std::vector<Placement>> alive;  // per place: shown when it comes alive, then its region's pictures
    std::vector<Placement> pieces;
};

bool WriteFile(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (out.flush()) return true;
    std::fprintf(stderr, "picturemaker: can't write %s\n", file.c_str());
    return false;
}

bool WriteBonusScene(const std::string& folder, int stage, const std::string& previewFolder) {
    const Shrine shrine = StageShrine(stage);
    const std::string name = "Bonus_" + std::to_string(stage);
    const std::string dir = folder + "/ISpy/" + name;
    const std::string pathPrefix = "ISpy\\" + name + "\\";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::map<std::string, Picture> sprites;  // every texture of the scene, by id, for the previews
    std::ostringstream resources;
    auto keep = [&](const std::string& id, Picture picture) {
        if (!picture || !WritePng(dir + "/" + id + ".png", *picture)) return false;
        resources << Texture(id, pathPrefix + id + ".png");
        sprites[id] = std::move(picture);
        return true;
    };

    Picture background = PaintShrineBackground(stage);
    if (!platform::image::WriteRgbaJpeg(dir + "/background.jpg", background->Width(), background->Height(),
                                         background->ToBytes(), 92)) {
        std::fprintf(stderr, "picturemaker: can't write %s/background.jpg\n", dir.c_str());
        return false;
    }
    resources << Texture("Background", pathPrefix + "background.jpg");

    const std::vector<ArtefactDesign> artefacts = StageDesigns(stage, false);
    const ArtefactDesign crystal = StageDesigns(stage, true).front();
    const std::vector<Place> places = Places(artefacts.size());
    if (places.size() != artefacts.size()) {
        std::fprintf(stderr, "picturemaker: stage %d has %zu artefacts and places for %zu\n", stage, artefacts.size(),
                     places.size());
        return false;
    }
    if (!keep("flame", Flame()) || !keep("glow", Glow(shrine.light))) return false;
    Layout layout;
    std::ostringstream actions;
    for (size_t i = 0; i < places.size(); ++i) {
        const Place& place = places[i];
        const ArtefactDesign& d = artefacts[i];
        const std::string k = std::to_string(d.n);
        // The artefact is the catalogue's own whole picture.
        resources << Texture(d.id, "artefacts\\" + d.id + "\\full.png");
        sprites[d.id] = std::move(PaintArtefact(d).whole);
        if (!keep("mask_" + k, Mask(place)) || !keep("outline_" + k, Outline(place, shrine.light))) return false;

        std::vector<Placement> alive;
        Placement glow;
        glow.texture = "glow";
        glow.objectId = "glow_" + k;
        PlaceAt(glow, place.cx, ArtefactCentreY(place) - 6);
        alive.push_back(glow);
        Placement artefact;
        artefact.texture = d.id;
        artefact.objectId = "placed_" + k;
        artefact.zoom = kArtefactZoom;
        PlaceAt(artefact, place.cx + 4, ArtefactCentreY(place));
        alive.push_back(artefact);
        Placement flame;
        flame.texture = "flame";
        flame.objectId = "flame_" + k;
        PlaceAt(flame, LampX(place) + 16, place.base - 21);
        alive.push_back(flame);
        Placement mask;
        mask.texture = mask.objectId = "mask_" + k;
        PlaceAt(mask, BoxOf(place, 2).MiddleX(), BoxOf(place, 2).MiddleY());
        Placement outline;
        outline.texture = outline.objectId = "outline_" + k;
        PlaceAt(outline, BoxOf(place, 12).MiddleX(), BoxOf(place, 12).MiddleY());
        alive.push_back(outline);
        alive.push_back(mask);
        layout.alive.push_back(alive);

        // What the place does when its artefact is put there: the light comes up, the artefact fades in, the lamp
        // catches, a shower of sparks and a chime.
        const int sparkX = int(std::lround(artefact.x)), sparkY = int(std::lround(artefact.y));
        actions << "    <region idRegion=\"region_" << k << "\" idArtefact=\"" << d.id << "\">\n"
                << "        <action type=\"sound\" sampleId=\"place_alive\" start=\"0\"/>\n"
                << "        <action type=\"show\" objectId=\"glow_" << k << "\" start=\"0\" duration=\"1.4\"/>\n"
                << "        <action type=\"show\" objectId=\"placed_" << k << "\" start=\"0.1\" duration=\"0.8\"/>\n"
                << "        <action type=\"effect\" effectId=\"PlaceSparkle\" x=\"" << sparkX << "\" y=\"" << sparkY
                << "\" start=\"0.2\" drawAfter=\"placed_" << k << "\"/>\n"
                << "        <action type=\"show\" objectId=\"flame_" << k << "\" start=\"0.7\" duration=\"0.5\"/>\n"
                << "        <scoreShift x=\"0\" y=\"" << int(std::lround(BoxOf(place, 12).MiddleY() - ArtefactCentreY(place) + 36)) << "\"/>\n"
                << "    </region>\n";
    }

    // The offerings along the walls, and the crystal's pieces among them.
    Dice dice(unsigned(stage) * 104729u);
    const std::vector<std::pair<std::string, int>> kinds = StageSceneThings(stage);
    std::vector<Sprite> things;
    for (const auto& kind : kinds) {
        if (!IsOffering(kind.first)) continue;
        Picture picture = PaintSceneThing(kind.first, kind.second);
        if (!picture) continue;
        things.push_back({kind.first, picture->Width(), picture->Height()});
        if (!keep(kind.first, std::move(picture))) return false;
    }
    std::vector<Placement> pieces;
    std::vector<Sprite> pieceSprites;
    {
        PaintedArtefact painted = PaintArtefact(crystal);
        for (size_t k = 0; k < painted.pieces.size(); ++k) {
            Placement p;
            p.texture = crystal.id + "_" + std::to_string(k + 1);
            p.objectId = "crystal_" + std::to_string(k + 1);
            p.artefact = crystal.id;
            p.element = int(k);
            resources << Texture(p.texture, "artefacts\\" + crystal.id + "\\" + std::to_string(k + 1) + ".png");
            pieceSprites.push_back({p.texture, painted.pieces[k].picture->Width(), painted.pieces[k].picture->Height()});
            sprites[p.texture] = std::move(painted.pieces[k].picture);
            pieces.push_back(p);
        }
    }
    Dresser dresser(dice, things, pieces, pieceSprites, layout.scenery, layout.pieces);
    dresser.SetPieceLook(0.4f, 0.5f, 40);
    dresser.SetJitter(0.2f);
    // Things no taller than tallest, so that they hide no place.
    auto row = [&](float left, float right, float ground, int count, std::vector<int> piecesAt, float zoomLo,
                   float zoomHi, float tallest, const char* colour) {
        dresser.Row(left, right, ground, count, piecesAt, zoomLo, zoomHi, 6, colour, tallest);
    };
    const char* shade = "#C8C0B8";  // against the wall, out of the doorway's light
    const char* lit = "#F8F2EA";
    row(362, 598, kLedgeTop, 7, {1, 5}, 0.5f, 0.62f, 40, shade);
    // Along the wall's foot, and a second row in front of it.
    row(196, 432, kFloorTop + 44, 5, {3}, 0.7f, 0.85f, 56, shade);
    row(200, 436, kFloorTop + 96, 5, {1}, 0.8f, 0.95f, 66, lit);
    if (places.size() <= 8) {
        row(230, 370, 394, 4, {2}, 0.55f, 0.65f, 40, lit);  // the offering table
        row(240, 360, kLintelTop, 3, {}, 0.42f, 0.5f, 40, shade);   // the shelf over the doorway
    }
    row(586, 600, kFloorTop + 44, 1, {}, 0.7f, 0.8f, 56, shade);
    while (dresser.PiecesLeft()) dresser.Piece(dice.Between(240, 420), kFloorTop + 52, lit);

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- " << shrine.place
        << ": made with its pictures by the picture tool. Every artefact of the stage has its place here; the"
           " crystal's pieces hide among the offerings once it breaks. -->\n<Level>\n    <Resources>\n"
        << resources.str() << "    </Resources>\n    <objects>\n";
    Placement back;
    back.texture = "Background";
    back.objectId = "background";
    PlaceAt(back, 300, 300);
    WritePicture(xml, back, false, true);
    for (const Placement& p : layout.scenery) WritePicture(xml, p, false, true);
    for (const std::vector<Placement>& place : layout.alive) {
        for (const Placement& p : place) {
            const std::string k = p.objectId.substr(p.objectId.find('_') + 1);
            if (p.objectId.rfind("mask_", 0) == 0) {
                WritePicture(xml, p, false, false, "regionId=\"region_" + k + "\" type=\"mask\"");
            } else if (p.objectId.rfind("outline_", 0) == 0) {
                WritePicture(xml, p, false, false, "regionId=\"region_" + k + "\" type=\"outline\"");
            } else {
                WritePicture(xml, p, false, false);
            }
        }
    }
    for (const Placement& p : layout.pieces) WritePicture(xml, p, true, true);
    xml << "    </objects>\n</Level>\n";
    if (!WriteFile(folder + "/ISpy/" + name + ".xml", xml.str())) return false;

    std::ostringstream regions;
    regions << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The places of " << shrine.place
            << ": which artefact belongs where, and how the place comes alive. Made by the picture tool with the"
               " scene. -->\n<BonusActions>\n    <defaultAction start=\"0\" duration=\"1\"/>\n"
            << actions.str() << "</BonusActions>\n";
    if (!WriteFile(folder + "/ISpy/BonusActions_" + std::to_string(stage) + ".xml", regions.str())) return false;

    if (!previewFolder.empty()) {
        Picture start = PaintShrineBackground(stage);
        for (const Placement& p : layout.scenery) Compose(*start, *sprites[p.texture], p);
        if (!WritePng(previewFolder + "/" + name + "_start.png", *start)) return false;
        for (const std::vector<Placement>& place : layout.alive)
            for (const Placement& p : place)
                if (p.texture.rfind("mask_", 0) != 0 && p.texture.rfind("outline_", 0) != 0)
                    Compose(*start, *sprites[p.texture], p);
        for (const Placement& p : layout.pieces) Compose(*start, *sprites[p.texture], p);
        if (!WritePng(previewFolder + "/" + name + "_alive.png", *start)) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Canvas> PaintShrineBackground(int stage) {
    const Shrine s = StageShrine(stage);
    auto c = std::make_unique<Canvas>(kSceneSize, kSceneSize);
    const float size = float(kSceneSize);
    const float r = (kDoorRight - kDoorLeft) / 2, doorX = (kDoorLeft + kDoorRight) / 2;
    const Shape opening = Union(Rectangle(kDoorLeft, kDoorSpring, kDoorRight - kDoorLeft, kFloorTop - kDoorSpring),
                                Circle(doorX, kDoorSpring, r));
    // The country through the doorway, then the walls around it.
    PaintStageView(*c, stage, kDoorLeft, kDoorSpring - r, kDoorRight, kFloorTop);
    c->Fill(Ring(Rectangle(0, 0, size, kFloorTop), opening), Bricks(s.stone, 400 + stage, s.blockWidth, s.blockHeight, 0.72f));
    c->Fill(Rectangle(0, kFloorTop, size, size - kFloorTop), Flagstones(s.floorA, s.floorB, 500 + stage));
    // Daylight falling in through the doorway onto the floor.
    c->Fill(Polygon({kDoorLeft, kFloorTop, kDoorRight, kFloorTop, kDoorRight + 70, size, kDoorLeft - 70, size}),
            Hex(0xFFF0D0, 0.16f), 24);
    // The frieze under the roof.
    c->Fill(Rectangle(0, 0, size, 26), s.accent);
    for (float x = 4; x < size; x += 20) {
        c->Fill(Stroke({x, 20, x, 8, x + 12, 8, x + 12, 16, x + 6, 16}, 1.3f, 1.3f), s.accentMark);
    }
    c->Fill(Rectangle(0, 26, size, 4), Scaled(s.stone, 1.2f));
    c->Fill(Rectangle(0, 30, size, 6), Hex(0x000000, 0.3f), 6);
    // The doorway's frame and its steps.
    c->Fill(Ring(Grown(opening, 8), opening), Vertical(kDoorSpring - r, kFloorTop, Scaled(s.stone, 1.2f), Scaled(s.stone, 0.95f)));
    c->Fill(Outline(Grown(opening, 8), 0.7f), Hex(0x000000, 0.35f));
    c->Fill(Rectangle(kDoorLeft - 14, kFloorTop - 2, kDoorRight - kDoorLeft + 28, 10), Scaled(s.stone, 1.15f));
    c->Fill(Rectangle(kDoorLeft - 26, kFloorTop + 8, kDoorRight - kDoorLeft + 52, 10), Scaled(s.stone, 1.0f));
    c->Fill(Rectangle(kDoorLeft - 26, kFloorTop + 18, kDoorRight - kDoorLeft + 52, 4), Hex(0x000000, 0.3f), 4);
    // The ledge along the right wall, and the painted band on the left one.
    c->Fill(Rectangle(kDoorRight + 8, kLedgeTop + 8, size, 6), Hex(0x000000, 0.35f), 5);
    c->Fill(Rectangle(kDoorRight + 8, kLedgeTop, size, 8), Vertical(kLedgeTop, kLedgeTop + 8, Scaled(s.stone, 1.25f), Scaled(s.stone, 0.85f)));
    c->Fill(Rectangle(0, 222, kDoorLeft - 8, 12), WithAlpha(s.accent, 0.85f));
    for (float x = 6; x < kDoorLeft - 14; x += 16) c->Fill(Circle(x + 4, 228, 2.5f), s.accentMark);
    PaintDado(*c, s, stage, opening);
    // The wall's foot in shadow, and the dark corners.
    c->Fill(Rectangle(0, kFloorTop, size, 8), Hex(0x000000, 0.35f), 8);
    c->Fill(Everywhere(), [](float x, float y) {
        const float d = std::hypot((x - 300) / 430.0f, (y - 250) / 400.0f);
        return Rgba{0, 0, 0, std::clamp(d * d * 0.7f, 0.0f, 0.55f)};
    });
    // The dais at the lower right on which the crystal is put together.
    c->Fill(Ellipse(kDaisX + 6, kDaisY + 10, 92, 24), Hex(0x000000, 0.45f), 10);
    c->Fill(Rectangle(kDaisX - 84, kDaisY, 168, size - kDaisY), [&](float x, float) {
        return Scaled(s.stone, 1.1f - 0.45f * std::fabs(x - kDaisX + 20) / 104.0f);
    });
    c->Fill(Ellipse(kDaisX, kDaisY, 84, 20), Radial(kDaisX - 20, kDaisY - 6, 90, Scaled(s.stone, 1.3f), Scaled(s.stone, 0.9f)));
    c->Fill(Outline(Ellipse(kDaisX, kDaisY, 66, 15), 1.5f), WithAlpha(s.accent, 0.8f));

    // The empty places, and the unlit lamp beside each.
    const std::vector<Place> places = Places(StageDesigns(stage, false).size());
    for (const Place& p : places) {
        if (p.kind == Place::NICHE) PaintNiche(*c, s, p);
        if (p.kind == Place::BRACKET) PaintBracket(*c, s, p);
        if (p.kind == Place::PLINTH) PaintPlinth(*c, s, p);
    }
    // The altar and the shelf stand in every shrine; on a stage of eight they hold offerings only.
    PaintAltar(*c, s, 394);
    PaintLintel(*c, s, kLintelTop);
    const Picture lamp = PaintSceneThing("lamp", 6);  // bronze
    for (const Place& p : places) {
        Placement l;
        l.zoom = kLampZoom;
        Stand(l, LampX(p), p.base + 1, float(lamp->Width()), float(lamp->Height()));
        Compose(*c, *lamp, l);
    }
    return c;
}

bool WriteBonusScenes(const std::string& folder, const std::string& previewFolder) {
    for (int stage = 1; stage <= 7; ++stage)
        if (!WriteBonusScene(folder, stage, previewFolder)) return false;
    return true;
}
