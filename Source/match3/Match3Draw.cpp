// Drawing the field: the frame and squares, the panels that slide in, the chips with their locks and
// special kinds, the effects.
#include <algorithm>
#include <cmath>

#include "artefacts/Artefact.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "core/Color.h"
#include "core/Log.h"
#include "core/Math.h"
#include "fx/AnimatedLetterText.h"
#include "fx/EffectsContainer.h"
#include "sound/SoundSystem.h"
#include "levels/ISpyEffects.h"
#include "match3/ArtefactEffects.h"
#include "match3/FieldEffects.h"
#include "match3/Match3.h"
#include "render/FrameAnimation.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "render/ResourceManager.h"
#include "state/GameInfo.h"
#include "ui/HandButton.h"
#include "ui/HandButtonContainer.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"
#include "ui/TutorialWindow.h"

namespace {

constexpr float kPi = 3.14159265f;
// The special and glow batches: every square of the field can need one quad of each, and more is flushed.
constexpr int kBatchQuads = 128;
// "#squares_texture" is 256 x 256: 40-pixel cells, 6 a row, and a row of four 64-pixel glows on top.
constexpr float kCellUV = 40.0f / 256.0f;
// The bonus hint box wraps its text at this width.
constexpr int kBonusHintWidth = 260;

enum Cell {
    CELL_DEBRIS = 16,
    CELL_BLOCK = 17,
};

struct FrameTile {
    int code;
    int width, height;
    int x, y;
};

// The pieces each corner mask adds, relative to (40 ci - 20, 40 cj - 20).
const std::vector<FrameTile>& TilesOfMask(int mask) {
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

void CellRect(int cell, float& u1, float& u2, float& v1, float& v2) {
    u1 = float(cell % 6) * kCellUV;
    u2 = u1 + kCellUV;
    v1 = 1.0f - float(cell / 6 + 1) * kCellUV;
    v2 = v1 + kCellUV;
}

void DrawAt(RectangleTexture* texture, int x, int y) {
    if (!texture) return;
    Texture::Bind(texture);
    TheRenderDevice().DrawTexturedQuad(x, y, texture->_textureWidth, texture->_textureHeight);
}

}  // namespace

void Match3::BuildCellTextureTable(int columns, int rows) {
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            CellUV& uv = _cellUV[i][j];
            uv.u1 = float(200 - 40 * (columns / 2) + 40 * i) / 512.0f;
            uv.u2 = uv.u1 + 40.0f / 512.0f;
            uv.v1 = float(200 - 40 * (rows / 2) + 40 * j) / 512.0f;
            uv.v2 = uv.v1 + 40.0f / 512.0f;
        }
    }
    _grid.BuildColumnTables();
}

void Match3::BuildFieldFrame() {
    _framePieces.clear();
    auto present = [this](int i, int j) { return Field::ValidCell(i, j) && _grid.At(i, j).bg != Square::NONE; };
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
                piece.v1 = 1.0f - float((tile.code / 11) * 40 + 40) / 256.0f;
                piece.v2 = piece.v1 + float(tile.height) / 256.0f;
                _framePieces.push_back(piece);
            }
        }
    }
    for (FramePiece& piece : _framePieces) piece.alpha = 255;
}

void Match3::PrepareTitlePanel(const std::string& countryName) {
    _countryName = countryName;
    _roundText = GetStringResource("Round") + " " + std::to_string(gameInfo.GetRound());
    int stage = gameInfo.ActivePlayer().stage;
    if (stage > 7) stage = 1;
    _stageOne = stage == 1;
}

void Match3::StartLevelEffects() {
    _fieldEffects.Add(FieldEffects::FieldAppearance(*this, 0.5f, false, 1.0f));
    Sound::soundSystem.PlaySample("PanelSlide");
    if (_letterTitle) {
        _letterTitle->Start(0.8f, 1.0f);
        _titleRunning = true;
    }
    _screenEffects.Add(FieldEffects::GoText(*this, -4.5f, Core::resourceManager.GetTexture("#GoText"), Point(525, 300)));
}

void Match3::Draw() {
    if (_previewMode || !_levelLoaded) return;
    RenderDevice& device = TheRenderDevice();
    // A look at the background fades the squares and chips with everything the level's fade covers.
    const float levelAlpha = _globalAlphaFactor;
    _globalAlphaFactor = levelAlpha * std::clamp(_fieldPanels.lookFieldFade, 0.0f, 1.0f);
    DrawFieldBackground();

    Assert(0 <= _shadeAlpha && _shadeAlpha <= 1);
    if (_shadePanel && _shadeAlpha > 0.0f) {
        device.PushAlpha(std::clamp(_shadeAlpha, 0.0f, 1.0f));
        DrawAt(_shadePanel, 0, 0);
        device.PopAlpha();
    }
    if (_frameTexture) _frameTexture->_filter = 1;

    device.PushMatrix();
    device.Translate(0.0f, -_verticalOffset, 0.0f);
    DrawPanel(4);
    _fieldPanels.DrawBonusSlots(_slots, _squaresTexture);
    _fieldPanels.DrawSunMeter(*this);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(-_appearOffset, 0.0f, 0.0f);
    DrawPanel(0);
    if (EffectsContainer* flying = _namedEffects->Get("FlyAssembled")) flying->Draw();
    _fieldPanels.DrawScore(_scoreShown[0].Current());
    if (!_editor) {
        if (_assembled) _assembled->Draw();
    } else if (gameInfo.getDevOption() && _squaresTexture) {
        Texture::Bind(_squaresTexture);
        for (const PaletteTile& tile : _editorPalette) DrawEditorPalette(tile);
    }
    if (_assembling) {
        for (int i = 0; i < _assembling->Count(); ++i) {
            if (ISpyArtefactsAssembling::Entry entry = _assembling->GetArtefact(i)) entry->DrawFlight();
        }
    }
    // Once the won level's artefact has gathered it flies into the stage's panel: its picture is gone.
    const bool artefactLeft = _levelEndSequence && _levelOver;
    if (!artefactLeft || _fieldPanels.collecting) DrawArtefactPicture(!artefactLeft);
    device.PopMatrix();

    DrawChips();
    _globalAlphaFactor = levelAlpha;

    device.PushMatrix();
    device.Translate(0.0f, _verticalOffset, 0.0f);
    DrawPanel(2);
    const float buttonAlpha = std::clamp(_fieldPanels.firstFade, 0.0f, 1.0f);
    for (HandButton* button : _buttons[1]->Buttons()) {
        button->SetAlpha(buttonAlpha);
        button->Draw(Point(0, 0), 1.0f);
    }
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(_appearOffset, 0.0f, 0.0f);
    DrawPanel(3);
    _fieldPanels.DrawTimeBar(*this);
    if (_firstButtonsEnabled) {
        for (HandButton* button : _buttons[0]->Buttons()) {
            button->SetAlpha(buttonAlpha);
            button->Draw(Point(0, 0), 1.0f);
        }
    }
    device.PopMatrix();

    DrawPanelToolTips();
    if (_sunToolTip) _sunToolTip->Draw();
    if (_bonusToolTip) _bonusToolTip->Draw();
    if (_timeToolTip && !gameInfo.getRelaxedMode() && _relaxedLabelAlpha == 0.0f) _timeToolTip->Draw();
    if (_eyeToolTip) _eyeToolTip->Draw();

    const Point& origin = _grid.Origin();
    device.PushMatrix();
    device.Translate(float(origin.x), float(origin.y), 0.0f);
    _fieldEffects.Draw();
    device.PopMatrix();
    _widgetParticles.Draw();
    _screenEffects.Draw();
    // Above the effects too, as every tool-tip is.
    DrawPanelToolTips();
    if (_tutorialWindow) _tutorialWindow->Draw();
    if (!_editor && !_bonusHint.text.empty()) {
        if (!_bonusHintWindow) {
            // The text wraps as wide as the hint box always did; the window's margins come round it.
            _bonusHintWindow = std::make_unique<ToolTip>("", "#HintWindow", Point(0, 0), Point(0, 0), Point(0, 0),
                                                         kBonusHintWidth + 42, false);
            _bonusHintLaidOut.clear();
        }
        if (_bonusHintLaidOut != _bonusHint.text) {
            _bonusHintWindow->SetText(_bonusHint.text);
            _bonusHintLaidOut = _bonusHint.text;
        }
        FieldPanels::DrawHintBox(*_bonusHintWindow, 255.0f * _bonusHint.alpha, _mousePoint, gameInfo.getCustomCursor(),
                                 _globalAlphaFactor);
    }
    DrawDeveloperOverlay();
    if (!_bonusUsed && _lastBonus >= 0 && _cursorIcon >= 0) {
        device.PushAlpha(std::clamp(_cursorIconAlpha / 255.0f, 0.0f, 1.0f));
        FieldPanels::DrawDragIcon(_squaresTexture, _slots[_cursorIcon].kind, _bonusDragAlpha, _bonusDragPoint,
                                  BonusDragScale());
        device.PopAlpha();
    }
}

void Match3::DrawFieldBackground() {
    RenderDevice& device = TheRenderDevice();
    const Point& origin = _grid.Origin();
    if (_frameTexture) {
        device.PushAlpha(std::clamp(_fieldFade, 0.0f, 1.0f));
        Texture::Bind(_frameTexture);
        device.PushMatrix();
        device.Translate(float(origin.x), float(origin.y), 0.0f);
        for (const FramePiece& piece : _framePieces) {
            device.PushAlpha(float(piece.alpha) * _globalAlphaFactor / 255.0f);
            device.DrawTexturedQuadUVOriented(Rect(piece.x, piece.y, piece.width, piece.height), piece.u1, piece.u2,
                                              piece.v1, piece.v2, piece.orientation);
            device.PopAlpha();
        }
        device.PopMatrix();
        device.PopAlpha();
        device.ResetColor();
    }
    if (!_fieldBackground) return;
    Texture::Bind(_fieldBackground);
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Square& sq = _grid.At(i, j);
            if (sq.bg == Square::NONE) continue;
            const int a = sq.alpha;
            int alpha = Round(255.0f * _globalAlphaFactor);
            if (a < 50) {
                Assert(a >= 0);
                const float f = float(a) * _globalAlphaFactor / 50.0f;
                alpha = f <= 0.0f ? 0 : f >= 1.0f ? 255 : int(255.0f * f);
            }
            device.SetColor(Color(255, 255, 255, static_cast<unsigned char>(std::clamp(alpha, 0, 255))));
            device.PushMatrix();
            device.Translate(float(origin.x + 40 * i + 20), float(origin.y + 40 * j + 20), 0.0f);
            float g = 1.0f;
            if (a < 1) {
                device.Rotate(Vector3(1, 0, 0), 90.0f);
                g = 0.0f;
            } else {
                g = std::clamp(float(a) / 255.0f, 0.0f, 1.0f);
                device.Rotate(Vector3(1, 0, 0), 90.0f * (1.0f - g));
                device.Rotate(Vector3(0, 1, 0), -170.0f * (1.0f - g));
                device.Rotate(Vector3(0, 0, 1), -100.0f * (1.0f - g));
            }
            const float side = 40.0f + float(20 - int(20.0f * g));
            const CellUV& uv = _cellUV[i][j];
            device.DrawTexturedQuadUVF(-side / 2, -side / 2, side, side, uv.u1, uv.u2, uv.v1, uv.v2);
            device.PopMatrix();
        }
    }
    device.ResetColor();
}

void Match3::AddSpecialQuad(float cx, float cy, float w, float h, float angle, int alpha, int cell) {
    if (_specialCount >= _specialQuads.QuadCount()) FlushQuads();
    if (_specialCount >= _specialQuads.QuadCount()) return;
    float u1, u2, v1, v2;
    CellRect(cell, u1, u2, v1, v2);
    _specialQuads.SetRotatedQuad(_specialCount++, cx, cy, w, h, angle * kPi / 180.0f,
                                 Color(255, 255, 255, static_cast<unsigned char>(std::clamp(alpha, 0, 255))), u1, u2,
                                 v1, v2);
}

void Match3::AddGlowQuad(float cx, float cy, float side, float angle, int alpha, int cell) {
    if (_glowCount >= _glowQuads.QuadCount()) FlushQuads();
    if (_glowCount >= _glowQuads.QuadCount()) return;
    const float u1 = float(cell) * 0.25f;
    _glowQuads.SetRotatedQuad(_glowCount++, cx, cy, side, side, angle * kPi / 180.0f,
                              Color(255, 255, 255, static_cast<unsigned char>(std::clamp(alpha, 0, 255))), u1,
                              u1 + 0.25f, 0.75f, 1.0f);
}

void Match3::FlushQuads() {
    RenderDevice& device = TheRenderDevice();
    if (_squaresTexture && (_glowCount > 0 || _specialCount > 0)) {
        Texture::Bind(_squaresTexture);
        device.PushAlpha(std::clamp(_globalAlphaFactor, 0.0f, 1.0f));
        device.SetBlendMode(RenderDevice::BLEND_ADD);
        _glowQuads.DrawWithAlpha(_glowCount);
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        _specialQuads.DrawWithAlpha(_specialCount);
        device.PopAlpha();
    }
    _glowCount = 0;
    _specialCount = 0;
}

void Match3::DrawChips() {
    RenderDevice& device = TheRenderDevice();
    if (_specialQuads.QuadCount() < kBatchQuads) _specialQuads.Create(kBatchQuads);
    if (_glowQuads.QuadCount() < kBatchQuads) _glowQuads.Create(kBatchQuads);
    _specialCount = 0;
    _glowCount = 0;
    const Point& origin = _grid.Origin();
    device.PushMatrix();
    device.Translate(float(origin.x), float(origin.y), 0.0f);

    if (Chip* selected = _grid.Selected()) {
        Texture::Bind(nullptr);
        device.PushAlpha(0.313f * _globalAlphaFactor);
        device.DrawTexturedQuad(selected->SquareI() * 40, selected->SquareJ() * 40, 40, 40);
        device.PopAlpha();
    }
    if (_chipLayerAlpha > 0.0f) {
        device.PushAlpha(std::clamp(_chipLayerAlpha, 0.0f, 1.0f));
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                const Square& sq = _grid.At(i, j);
                const Chip* chip = sq.chip.get();
                if (chip && chip->highlighted) {
                    Texture::Bind(nullptr);
                    device.SetBlendMode(RenderDevice::BLEND_ADD);
                    const int pulse = std::min(int(48.0f - 40.0f * std::cos(8.0f * _animationClock)), 255);
                    device.PushAlpha(float(pulse) / 255.0f);
                    device.DrawTexturedQuad(40 * i, 40 * j, 40, 40);
                    device.PopAlpha();
                    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
                }
                if (sq.bg == Square::BLOCK) {
                    AddSpecialQuad(40.0f * i + 20.0f, 40.0f * j + 20.0f, 40.0f, 40.0f, 0.0f,
                                   int(float(sq.alpha) * _globalAlphaFactor), CELL_BLOCK);
                } else if (sq.bg == Square::CELL && chip) {
                    float jx = 0.0f, jy = 0.0f;
                    if (chip->highlighted) {
                        const float c = _animationClock;
                        jx = 0.5f * std::sin((3 * std::sin(1.4f * i) + 55 + 3 * std::sin(2.2f * j)) * c + i + 3.3f * j);
                        jy = 0.5f * std::sin((2 * std::sin(3.4f * i) + 63 + 2 * std::sin(1.2f * j)) * c + 2.7f * i + 1.3f * j);
                    }
                    device.PushMatrix();
                    device.Translate(jx, jy, 0.0f);
                    device.PushAlpha(std::clamp(_globalAlphaFactor, 0.0f, 1.0f));
                    DrawSpecialChip(*chip, i, j);
                    device.PopAlpha();
                    device.PopMatrix();
                }
            }
        }
        FlushQuads();
        for (const auto& chip : _grid.Removed()) DrawChip(*chip, _globalAlphaFactor);
        device.PopAlpha();
    }
    _fieldParticles.Draw();
    device.PopMatrix();
    device.ResetColor();
    if (_letterTitle && _titleRunning && !_letterTitle->IsFinished()) _letterTitle->Draw();
}

void Match3::DrawSpecialChip(const Chip& chip, int i, int j) {
    if (chip.CurrentAnimation() && chip.CurrentAnimation()->Exists()) {
        DrawChip(chip, 1.0f);
        return;
    }
    const int state = chip.GetState();
    if (state == Chip::WAITING_REMOVAL || state == Chip::REMOVED) return;
    const float w = state == Chip::TRANSFORMING ? std::min(40.0f * std::fabs(chip.delay), 40.0f) : 40.0f;
    const float cx = float(chip.x) + chip.offsetX + 20.0f;
    const float cy = float(chip.y) + chip.offsetY + 20.0f;
    const int alpha = int(chip.alpha);
    const int type = chip.getType();
    if (type <= Chip::LIGHT && type >= Chip::TIME_BONUS) {
        const float k = std::sin(2.0f * type + 2.0f + 0.1f * chip.phase) * std::sin(4.0f * chip.phase + type);
        AddGlowQuad(cx, cy, 64.0f + 8.0f * k, chip.angle, alpha, -type - 3);
        AddSpecialQuad(cx, cy, 40.0f, w, chip.angle, alpha, 9 - type);
    } else if (type == Chip::DEBRIS) {
        AddSpecialQuad(cx, cy, 40.0f, w, chip.angle, alpha, CELL_DEBRIS);
    } else if (chip.IsArtefactPiece()) {
        const int piece = Chip::ARTEFACT_FIRST - type;
        Assert(-10 - chip.getType() < Field::MAX_ARTEFACT_NUM);
        // The pieces are drawn one by one, over the batched specials drawn so far.
        FlushQuads();
        TheRenderDevice().PushAlpha(std::clamp(chip.alpha / 255.0f, 0.0f, 1.0f));
        DrawArtefactPiece(chip, float(chip.x) + chip.offsetX, float(chip.y) + chip.offsetY,
                          piece < Field::MAX_ARTEFACT_NUM);
        TheRenderDevice().PopAlpha();
    }
    (void)i;
    (void)j;
}

void Match3::DrawArtefactPiece(const Chip& chip, float cornerX, float cornerY, bool lifted) {
    RenderDevice& device = TheRenderDevice();
    const int piece = Chip::ARTEFACT_FIRST - chip.getType();
    if (lifted && chip.highlighted) {
        cornerX += 1.1f * std::sin(40.0f * chip.highlightTime);
        cornerY += 1.1f * std::cos(45.0f * chip.highlightTime);
    }
    if (!_artefact || !_artefact->IsElementIndex(piece)) {
        // A level whose artefact the catalogue lacks shows a shard picture for each piece.
        if (!_artefactPieceTexture) return;
        Texture::Bind(_artefactPieceTexture);
        const float w = float(_artefactPieceTexture->_imageWidth);
        const float h = float(_artefactPieceTexture->_imageHeight);
        const float uMax = w / float(std::max(_artefactPieceTexture->_textureWidth, 1));
        const float vMax = h / float(std::max(_artefactPieceTexture->_textureHeight, 1));
        device.DrawTexturedQuadUVF(cornerX + 20.0f - w / 2, cornerY + 20.0f - h / 2, w, h, 0.0f, uMax, 0.0f, vMax);
        return;
    }
    const ArtefactElement& element = _artefact->GetElement(piece);
    const bool small = _artefact->HasSmallElements();
    const float scale = small ? SmallPictureScale(element) : 0.5f;
    const float light = lifted && piece < Field::MAX_ARTEFACT_NUM ? _pieceLight[piece] : 2.0f;
    const float brightness = std::fabs(std::sin(3.5f * chip.phase) * std::sin(1.1f * chip.phase)) * 0.5f + light;
    // The piece's own centre lands on the chip's centre.
    device.PushMatrix();
    device.Translate(cornerX + 20.0f - float(element.cx) * scale, cornerY + 20.0f - float(element.cy) * scale, 0.0f);
    device.PushMatrix();
    device.ScaleUniform(scale);
    _artefact->DrawElementLights(piece, chip.phase, 1.0f, brightness, 0, 0);
    device.PopMatrix();
    // A flash lifts the piece towards the viewer a little.
    const float e = lifted ? std::clamp((light - 2.0f) / 2.0f, 0.0f, 1.0f) : 0.0f;
    device.Translate(-3.0f * e, 3.0f * e, 0.0f);
    // And the tutorial's highlight raises it, holds it trembling and lets it settle.
    if (lifted) {
        const FPoint lift = chip.PieceLift(piece, _animationClock);
        device.Translate(lift._x, lift._y, 0.0f);
    }
    if (small) {
        _artefact->DrawSmallElement(piece, 0, 0);
    } else {
        device.ScaleUniform(scale);
        _artefact->DrawElement(piece, 0, 0);
    }
    device.PopMatrix();
}

void Match3::DrawChip(const Chip& chip, float alphaFactor) {
    const int state = chip.GetState();
    if (state == Chip::REMOVED) return;
    RenderDevice& device = TheRenderDevice();
    float cx = float(chip.x) + chip.offsetX + 20.0f;
    float cy = float(chip.y) + chip.offsetY + 20.0f;
    float scale = 1.0f;
    if (state == Chip::WAITING_REMOVAL) {
        scale = chip.delay > 0.3f ? (chip.delay - 0.3f) / 0.2f : 0.0f;
    } else if (state == Chip::TO_SUN && chip.delay > 0.0f) {
        const float p = std::min(chip.delay, 1.0f);
        cx = chip.flightX.getValue(p) + 20.0f;
        cy = chip.flightY.getValue(p) + 20.0f;
        scale = p <= 0.3f ? 1.0f + 0.05f * std::sin(p / 0.3f * kPi / 2.0f)
                          : 1.05f - 0.45f * std::sin((p - 0.3f) / 0.7f * kPi / 2.0f);
    }
    if (scale <= 0.0f) return;
    device.PushMatrix();
    device.Translate(cx, cy, 0.0f);
    device.Rotate(Vector3(0, 0, 1), chip.angle);
    device.ScaleUniform(scale);
    device.Translate(-20.0f, -20.0f, 0.0f);
    device.PushAlpha(std::clamp(chip.alpha / 255.0f * alphaFactor, 0.0f, 1.0f));
    const ChipAnimation* animation = chip.CurrentAnimation();
    if (animation && animation->Exists()) animation->Draw(0.0f, 0.0f, 40.0f, 40.0f);
    if (chip.blinkTimer > 0.0f) {
        const FrameAnimation* sheet = _pictures->Sheet(chip.getType(), false);
        if (sheet && sheet->Texture()) {
            device.DrawShineCell(sheet->Texture(), 6.283185f, chip.ShinePosition(),
                                 int(255.0f * std::clamp(alphaFactor, 0.0f, 1.0f)), 0xFFFFFFFFu);
        }
    }
    if (chip.IsArtefactPiece()) {
        DrawArtefactPiece(chip, 0.0f, 0.0f, false);
    } else if (chip.getType() == Chip::DEBRIS && _squaresTexture) {
        float u1, u2, v1, v2;
        CellRect(CELL_DEBRIS, u1, u2, v1, v2);
        Texture::Bind(_squaresTexture);
        device.DrawTexturedQuadUVF(0.0f, 0.0f, 40.0f, 40.0f, u1, u2, v1, v2);
    }
    const int lock = chip.GetLock();
    if (lock > 0 && _squaresTexture) {
        float u1, u2, v1, v2;
        CellRect(lock <= 2 ? lock + 29 : lock + 30, u1, u2, v1, v2);
        Texture::Bind(_squaresTexture);
        device.DrawTexturedQuadUVF(0.0f, 0.0f, 40.0f, 40.0f, u1, u2, v1, v2);
    }
    device.PopAlpha();
    device.PopMatrix();
}

void Match3::DrawPanel(int mode) {
    RenderDevice& device = TheRenderDevice();
    switch (mode) {
        case 4: DrawAt(_panels[4], 0, 0); break;
        case 0:
            DrawAt(_panels[0], 0, 19);
            if (_stageOne) DrawAt(_panels[1], 0, 0);
            device.BindFont("CountryName");
            device.DrawString(_panelTitlePos.x, _panelTitlePos.y, _countryName, 1.0f, false, 2);
            device.BindFont("TextInPanel20");
            device.DrawString(_panelTitlePos.x, _panelTitlePos.y - 15, _roundText, 1.0f, false, 2);
            break;
        case 2: DrawAt(_panels[2], 0, 557); break;
        case 3: DrawAt(_panels[3], 734, 18); break;
        default: break;
    }
}
