/*
 * Draws the field's frame and squares, and collects rotated quads from one squares texture into
 * two batches. BuildCellTextureTable and BuildFrame prepare the texture rectangles and border
 * pieces that DrawBackground later reads, so they must run before it and again when the layout
 * changes. DrawBackground joins the squares into large blocks while all of them rest, and draws
 * them one by one as soon as any is still turning in. The batches have their own cycle:
 * BeginBatches, any number of added quads, then Flush, without which the last quads are not drawn.
 */
#include "match3/FieldDrawing.h"

#include <algorithm>

#include "core/Color.h"
#include "core/Log.h"
#include "core/Math.h"
#include "match3/FieldGrid.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

namespace Match3Parts {

namespace {

constexpr float kPi = 3.14159265f;
// Every square of the field can need one quad of each batch; more is flushed.
constexpr int kBatchQuads = 128;
// "#squares_texture" is 256 x 256: 40-pixel cells, 6 a row, and a row of four 64-pixel glows on top.
constexpr float kCellUV = 40.0f / 256.0f;

struct FrameTile {
    int code;
    int width, height;
    int x, y;
};

// The pieces each corner mask adds, relative to (40 ci - 20, 40 cj - 20).
const std::vector<FrameTile>& TilesOfMask(int mask) {
    // Indexed by which of the four squares around a corner exist: 1 upper left, 2 upper right, 4
    // lower left, 8 lower right. Masks 0 and 15 have no border there, and the diagonal pairs 6 and
    // 9 need two pieces.
    static const std::vector<FrameTile> kTiles[16] = {
        {},
        {{47, 80, 80, 0, -40}},
        {{44, 80, 80, -40, -40}},
        {{46, 40, 80, 0, -40}},
        {{14, 80, 80, 0, 0}},
        {{25, 80, 40, 0, 0}},
        {{5, 40, 40, 0, 0}, {17, 40, 40, 0, 0}},
        {{5, 40, 40, 0, 0}},
        {{11, 80, 80, -40, 0}},
        {{6, 40, 40, 0, 0}, {16, 40, 40, 0, 0}},
        {{22, 80, 40, -40, 0}},
        {{6, 40, 40, 0, 0}},
        {{13, 40, 80, 0, 0}},
        {{16, 40, 40, 0, 0}},
        {{17, 40, 40, 0, 0}},
        {},
    };
    return kTiles[mask & 15];
}

}  // namespace

void FieldDrawing::CellRect(int cell, float& u1, float& u2, float& v1, float& v2) {
    u1 = float(cell % 6) * kCellUV;
    u2 = u1 + kCellUV;
    // Cells count from the top row while v grows upwards: cell 7 is column 1, row 1, so v runs
    // from 176/256 to 216/256.
    v1 = 1.0f - float(cell / 6 + 1) * kCellUV;
    v2 = v1 + kCellUV;
}

void FieldDrawing::BuildCellTextureTable(int columns, int rows) {
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            CellUV& uv = _cellUV[i][j];
            // Centres the field on the picture by whole cells: 8 columns start at texel 40, 11 at
            // texel 0. The halving is an integer one, so 6 and 7 columns both start at 80.
            uv.u1 = float(200 - 40 * (columns / 2) + 40 * i) / 512.0f;
            uv.u2 = uv.u1 + 40.0f / 512.0f;
            uv.v1 = float(200 - 40 * (rows / 2) + 40 * j) / 512.0f;
            uv.v2 = uv.v1 + 40.0f / 512.0f;
        }
    }
}

void FieldDrawing::BuildFrame(const FieldGrid& grid) {
    _framePieces.clear();
    // Squares outside the grid count as absent, which lets the outer edge get its border by the
    // same masks as holes inside the field.
    auto present = [&grid](int i, int j) { return Field::ValidCell(i, j) && grid.At(i, j).bg != Square::NONE; };
    // Corners are visited, not squares, so there is one more of them than squares in each
    // direction.
    for (int ci = 0; ci <= Field::WIDTH; ++ci) {
        for (int cj = 0; cj <= Field::HEIGHT; ++cj) {
            const int mask = (present(ci - 1, cj) ? 1 : 0) | (present(ci, cj) ? 2 : 0) |
                             (present(ci - 1, cj - 1) ? 4 : 0) | (present(ci, cj - 1) ? 8 : 0);
            for (const FrameTile& tile : TilesOfMask(mask)) {
                FramePiece piece;
                piece.x = 40 * ci - 20 + tile.x;
                piece.y = 40 * cj - 20 + tile.y;
                piece.code = tile.code;
                piece.width = tile.width;
                piece.height = tile.height;
                piece.u1 = float((tile.code % 11) * 40) / 512.0f;
                piece.u2 = piece.u1 + float(tile.width) / 512.0f;
                // The code names the tile's lower left 40-pixel cell, 11 to a row from the top,
                // and larger tiles reach up and right from it. Code 47 is column 3, row 4: u
                // starts at 120/512 and v at 56/256.
                piece.v1 = 1.0f - float((tile.code / 11) * 40 + 40) / 256.0f;
                piece.v2 = piece.v1 + float(tile.height) / 256.0f;
                _framePieces.push_back(piece);
            }
        }
    }
    for (FramePiece& piece : _framePieces) piece.alpha = 255;
}

void FieldDrawing::DrawBackground(const FieldGrid& grid, RectangleTexture* frame, RectangleTexture* background,
                                  float fieldFade, float alpha) const {
    RenderDevice& device = TheRenderDevice();
    const Point& origin = grid.Origin();
    if (frame) {
        // The field fade applies to the frame alone; the squares below follow only alpha. Each
        // push here needs its pop, or the fade and the shift would leak into later drawing.
        device.PushAlpha(std::clamp(fieldFade, 0.0f, 1.0f));
        Texture::Bind(frame);
        device.PushMatrix();
        device.Translate(float(origin.x), float(origin.y), 0.0f);
        for (const FramePiece& piece : _framePieces) {
            device.PushAlpha(float(piece.alpha) * alpha / 255.0f);
            device.DrawTexturedQuadUVOriented(Rect(piece.x, piece.y, piece.width, piece.height), piece.u1, piece.u2,
                                              piece.v1, piece.v2, piece.orientation);
            device.PopAlpha();
        }
        device.PopMatrix();
        device.PopAlpha();
        device.ResetColor();
    }
    if (!background) return;
    Texture::Bind(background);
    // False means that nothing was drawn, either because a square is still turning in or because
    // there are none, and the loop below takes over. The background has to be bound before this
    // call.
    if (DrawRestingSquares(grid, alpha)) return;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Square& sq = grid.At(i, j);
            if (sq.bg == Square::NONE) continue;
            const int a = sq.alpha;
            int squareAlpha = Round(255.0f * alpha);
            // A square that turns in while it appears fades in over its first steps.
            if (a < 50) {
                Assert(a >= 0);
                const float f = float(a) * alpha / 50.0f;
                // With alpha 1, a square at 25 gets 0.5 and so 127; from 50 on it has the full
                // field alpha while it goes on turning.
                squareAlpha = f <= 0.0f ? 0 : f >= 1.0f ? 255 : int(255.0f * f);
            }
            device.SetColor(Color(255, 255, 255, static_cast<unsigned char>(std::clamp(squareAlpha, 0, 255))));
            device.PushMatrix();
            // The origin moves to the middle of the square so that it turns and shrinks about its
            // own centre.
            device.Translate(float(origin.x + 40 * i + 20), float(origin.y + 40 * j + 20), 0.0f);
            float g = 1.0f;
            if (a < 1) {
                device.Rotate(Vector3(1, 0, 0), 90.0f);
                g = 0.0f;
            } else {
                // g goes from 0, edge-on and unseen, to 1, flat in place, where all three angles
                // reach zero.
                g = std::clamp(float(a) / 255.0f, 0.0f, 1.0f);
                device.Rotate(Vector3(1, 0, 0), 90.0f * (1.0f - g));
                device.Rotate(Vector3(0, 1, 0), -170.0f * (1.0f - g));
                device.Rotate(Vector3(0, 0, 1), -100.0f * (1.0f - g));
            }
            // The side shrinks from 60 to 40 pixels as the square settles; at alpha 128 it is 50.
            const float side = 40.0f + float(20 - int(20.0f * g));
            const CellUV& uv = _cellUV[i][j];
            device.DrawTexturedQuadUVF(-side / 2, -side / 2, side, side, uv.u1, uv.u2, uv.v1, uv.v2);
            device.PopMatrix();
        }
    }
    device.ResetColor();
}

// Splits the squares into rectangles that do not overlap and together cover each square once. The
// result is empty if any square is below alpha 255, so callers can't tell that case from a field
// without squares.
std::vector<FieldDrawing::SquareBlock> FieldDrawing::RestingBlocks(const FieldGrid& grid) {
    std::vector<SquareBlock> blocks;
    bool present[Field::WIDTH][Field::HEIGHT] = {};
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Square& sq = grid.At(i, j);
            if (sq.bg == Square::NONE) continue;
            // A square still turning in is drawn on its own, over its neighbours.
            if (sq.alpha < 255) return {};
            present[i][j] = true;
        }
    }
    // Runs along a row, each grown upwards as far as the same run of squares goes on.
    for (int j = 0; j < Field::HEIGHT; ++j) {
        for (int i = 0; i < Field::WIDTH;) {
            if (!present[i][j]) {
                ++i;
                continue;
            }
            SquareBlock block{i, j, 0, 1};
            while (i + block.columns < Field::WIDTH && present[i + block.columns][j]) ++block.columns;
            // Only the columns of the run are checked, so a wider row above still joins and its
            // remainder forms blocks of its own. Three full columns with the top right square
            // missing from three rows give a 3 x 2 block and a 2 x 1 block.
            auto rowFree = [&](int row) {
                for (int k = 0; k < block.columns; ++k)
                    if (!present[i + k][row]) return false;
                return true;
            };
            while (j + block.rows < Field::HEIGHT && rowFree(j + block.rows)) ++block.rows;
            // Taken squares are cleared so that the later rows do not cover them again, which
            // would show as double drawing when alpha is below 1.
            for (int k = 0; k < block.columns; ++k)
                for (int r = 0; r < block.rows; ++r) present[i + k][j + r] = false;
            blocks.push_back(block);
            i += block.columns;
        }
    }
    return blocks;
}

bool FieldDrawing::DrawRestingSquares(const FieldGrid& grid, float alpha) const {
    const std::vector<SquareBlock> blocks = RestingBlocks(grid);
    if (blocks.empty()) return false;
    // Side by side on the screen, the squares show side by side pieces of the picture: a block of them is one
    // picture drawn texel for texel, which the device draws without blending where the picture is opaque.
    RenderDevice& device = TheRenderDevice();
    const Point& origin = grid.Origin();
    device.SetColor(Color(255, 255, 255, static_cast<unsigned char>(std::clamp(Round(255.0f * alpha), 0, 255))));
    for (const SquareBlock& block : blocks) {
        // Neighbouring cells have adjoining texture rectangles, so the first cell's lower left and
        // the last cell's upper right span the whole block at one texel per pixel.
        const CellUV& first = _cellUV[block.i][block.j];
        const CellUV& last = _cellUV[block.i + block.columns - 1][block.j + block.rows - 1];
        device.DrawTexturedQuadUVF(float(origin.x + 40 * block.i), float(origin.y + 40 * block.j),
                                   float(40 * block.columns), float(40 * block.rows), first.u1, last.u2, first.v1,
                                   last.v2);
    }
    device.ResetColor();
    return true;
}

void FieldDrawing::BeginBatches(RectangleTexture* squares, float alpha) {
    // The buffers are kept between rounds and created only when too small. Quads still waiting
    // from a round that was not flushed are dropped by the zeroed counts below.
    if (_specialQuads.QuadCount() < kBatchQuads) _specialQuads.Create(kBatchQuads);
    if (_glowQuads.QuadCount() < kBatchQuads) _glowQuads.Create(kBatchQuads);
    _squares = squares;
    _alpha = alpha;
    _specialCount = 0;
    _glowCount = 0;
}

void FieldDrawing::AddSpecialQuad(float cx, float cy, float w, float h, float angle, int alpha, int cell) {
    if (_specialCount >= _specialQuads.QuadCount()) Flush();
    // Flush empties the count, so this holds only for a buffer with no quads at all, as when it
    // was not created; the quad is then skipped.
    if (_specialCount >= _specialQuads.QuadCount()) return;
    float u1, u2, v1, v2;
    CellRect(cell, u1, u2, v1, v2);
    // Angles come in degrees and are turned into radians here.
    _specialQuads.SetRotatedQuad(_specialCount++, cx, cy, w, h, angle * kPi / 180.0f,
                                 Color(255, 255, 255, static_cast<unsigned char>(std::clamp(alpha, 0, 255))), u1, u2,
                                 v1, v2);
}

void FieldDrawing::AddGlowQuad(float cx, float cy, float side, float angle, int alpha, int cell) {
    // A full glow batch flushes the specials as well, so glows added afterwards are drawn over the
    // specials already out.
    if (_glowCount >= _glowQuads.QuadCount()) Flush();
    if (_glowCount >= _glowQuads.QuadCount()) return;
    // Glow cells 0 to 3 are quarters of the top strip: cell 2 spans u 0.5 to 0.75.
    const float u1 = float(cell) * 0.25f;
    _glowQuads.SetRotatedQuad(_glowCount++, cx, cy, side, side, angle * kPi / 180.0f,
                              Color(255, 255, 255, static_cast<unsigned char>(std::clamp(alpha, 0, 255))), u1,
                              u1 + 0.25f, 0.75f, 1.0f);
}

void FieldDrawing::Flush() {
    // These counts describe the latest flush only, not a sum over the round, and stay 0 when
    // nothing could be drawn.
    _specialsDrawn = _glowsDrawn = 0;
    if (_squares && (_glowCount > 0 || _specialCount > 0)) {
        RenderDevice& device = TheRenderDevice();
        Texture::Bind(_squares);
        device.PushAlpha(std::clamp(_alpha, 0.0f, 1.0f));
        // Glows go first and add their light, then normal blending is restored so the specials
        // cover them and later drawing is not left additive.
        device.SetBlendMode(RenderDevice::BLEND_ADD);
        _glowQuads.DrawWithAlpha(_glowCount);
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        _specialQuads.DrawWithAlpha(_specialCount);
        device.PopAlpha();
        _specialsDrawn = _specialCount;
        _glowsDrawn = _glowCount;
    }
    // Cleared even without a texture, so the waiting quads are discarded and a full batch has room
    // again.
    _glowCount = 0;
    _specialCount = 0;
}

}  // namespace Match3Parts
