#pragma once

#include <vector>

#include "match3/FieldConstants.h"
#include "render/QuadBuffer.h"

namespace Match3Parts { class FieldGrid; }
class RectangleTexture;

namespace Match3Parts {

// What the match-3 field draws from tables made when a level loads: the squares' pieces of the stage's
// background, the frame around the squares, and the batches that draw the special squares and chips and
// their glows in two calls instead of one per square.
class FieldDrawing {
public:
    // A square of the field drawn from a piece of the stage's background picture.
    struct CellUV {
        float u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    };
    // One piece of the frame around the field's squares, placed relative to the field origin.
    struct FramePiece {
        int alpha = 255;
        int x = 0, y = 0;
        int orientation = 0;
        int code = 0;
        int width = 0, height = 0;
        float u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    };

    // Where a cell of "#squares_texture" lies: 40-pixel cells, six a row.
    static void CellRect(int cell, float& u1, float& u2, float& v1, float& v2);

    // The field of columns x rows stands centred on the background picture's middle.
    void BuildCellTextureTable(int columns, int rows);
    const CellUV& CellTexture(int i, int j) const { return _cellUV[i][j]; }
    // The frame follows the outline of the grid's squares (a square without cell has none).
    void BuildFrame(const FieldGrid& grid);
    const std::vector<FramePiece>& FramePieces() const { return _framePieces; }

    // The frame (faded by fieldFade) and the squares of the grid, each turning in while its alpha rises;
    // alpha is the level's opacity. A missing picture leaves its part out.
    void DrawBackground(const FieldGrid& grid, RectangleTexture* frame, RectangleTexture* background, float fieldFade,
                        float alpha) const;

    // Squares at rest (every one fully turned in) in rectangles of squares, bottom row first: what one quad
    // each draws. Empty while any square is still turning in.
    struct SquareBlock {
        int i = 0, j = 0;
        int columns = 0, rows = 0;
    };
    static std::vector<SquareBlock> RestingBlocks(const FieldGrid& grid);

    // The batches of one drawing of the chips, drawn from "#squares_texture" at the given opacity; a batch
    // that fills up is drawn and started again. Without a texture nothing is drawn.
    void BeginBatches(RectangleTexture* squares, float alpha);
    // A rotated cell of the squares texture (angle in degrees, alpha 0..255).
    void AddSpecialQuad(float cx, float cy, float w, float h, float angle, int alpha, int cell);
    // One of the four glows on the texture's top row.
    void AddGlowQuad(float cx, float cy, float side, float angle, int alpha, int cell);
    // The glows, added, under the specials.
    void Flush();
    // The level is let go, and the batches' buffers with it.
    void ReleaseBatches() {
        _specialQuads.Release();
        _glowQuads.Release();
    }
    int SpecialCount() const { return _specialCount; }
    int GlowCount() const { return _glowCount; }
    // How many quads the last flush drew.
    int SpecialsDrawn() const { return _specialsDrawn; }
    int GlowsDrawn() const { return _glowsDrawn; }

private:
    // The squares at rest, a block of them a quad; false (nothing drawn) while any square turns in.
    bool DrawRestingSquares(const FieldGrid& grid, float alpha) const;

    CellUV _cellUV[Field::WIDTH][Field::HEIGHT];
    std::vector<FramePiece> _framePieces;
    QuadBuffer _specialQuads;
    QuadBuffer _glowQuads;
    RectangleTexture* _squares = nullptr;
    float _alpha = 1.0f;
    int _specialCount = 0;
    int _glowCount = 0;
    int _specialsDrawn = 0;
    int _glowsDrawn = 0;
};

}  // namespace Match3Parts
