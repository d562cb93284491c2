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

// Used by the scale curve of the flight to the sun in DrawChip.
constexpr float kPi = 3.14159265f;
// The bonus hint box wraps its text at this width.
constexpr int kBonusHintWidth = 260;
// Where the top band and the right column stand; the bottom band stands at the screen's corner.
constexpr int kTopPanelY = 557;
constexpr int kRightPanelX = 734, kRightPanelY = 18;
// Size of the screen's layout, from which DrawShade works out the part left open between the
// panels.
constexpr int kScreenWidth = 800, kScreenHeight = 600;

// Picture numbers in the squares texture. The bonus chips stand just before them: DrawSpecialChip
// uses 9 - type, so type -3 is picture 12 and type -6 is picture 15.
enum Cell {
    CELL_DEBRIS = 16,
    CELL_BLOCK = 17,
};

// Draws a picture at its texture's full size with its corner at x, y. A missing picture is
// skipped, so the panels need no tests of their own.
void DrawAt(RectangleTexture* texture, int x, int y) {
    if (!texture) return;
    Texture::Bind(texture);
    TheRenderDevice().DrawTexturedQuad(x, y, texture->_textureWidth, texture->_textureHeight);
}

}  // namespace

// The column tables are rebuilt together with the texture table, so a caller need not remember the
// second step.
void Match3::BuildCellTextureTable(int columns, int rows) {
    _drawing.BuildCellTextureTable(columns, rows);
    _grid.BuildColumnTables();
}

void Match3::BuildFieldFrame() { _drawing.BuildFrame(_grid); }

// Prepares the texts and the stage mark once, so that DrawPanel and Draw need not look up strings
// every frame.
void Match3::PrepareTitlePanel(const std::string& countryName) {
    _countryName = countryName;
    _roundText = GetStringResource("Round") + " " + std::to_string(gameInfo.GetRound());
    _livesText = GetStringResource("Lives");
    int stage = gameInfo.ActivePlayer().stage;
    // Stages above 7 are treated as stage 1, so a player at stage 8 also gets the extra picture
    // that DrawPanel adds for the first stage.
    if (stage > 7) stage = 1;
    _stageOne = stage == 1;
}

void Match3::StartLevelEffects() {
    _fieldEffects.Add(FieldEffects::FieldAppearance(*this, 0.5f, false, 1.0f));
    Sound::soundSystem.PlaySample("PanelSlide");
    if (_letterTitle) {
        _letterTitle->Start(0.8f, 1.0f);
        // DrawChips shows the title only while this flag is set, so a level without a title never
        // enters that branch.
        _state.titleRunning = true;
    }
    _screenEffects.Add(FieldEffects::GoText(*this, -4.5f, Core::resourceManager.GetTexture("#GoText"), Point(525, 300)));
}

// Draws the level from back to front: background and shade, bottom and left panels, chips, top and
// right panels, tool-tips, effects, hint and dragged icon. Each sliding group has its own matrix,
// so its offset does not reach the next one.
void Match3::Draw() {
    if (_previewMode || !_state.levelLoaded) return;
    RenderDevice& device = TheRenderDevice();
    // A look at the background fades the squares and chips with everything the level's fade covers.
    const float levelAlpha = _flow.GlobalAlpha();
    // The lowered alpha holds up to and including DrawChips and is then put back. Between these
    // points nothing may return early, or the fade would be multiplied in again on the next frame.
    _flow.SetGlobalAlpha(levelAlpha * std::clamp(_fieldPanels.lookFieldFade, 0.0f, 1.0f));
    DrawFieldBackground();

    Assert(0 <= _flow.ShadeAlpha() && _flow.ShadeAlpha() <= 1);
    if (_shadePanel && _flow.ShadeAlpha() > 0.0f) DrawShade();
    if (_frameTexture) _frameTexture->_filter = 1;

    device.PushMatrix();
    // Y grows upwards, so the bottom band leaves downwards and the top band, with the opposite
    // sign below, upwards. With an offset of 100 they stand at -100 and 657.
    device.Translate(0.0f, -_flow.VerticalOffset(), 0.0f);
    DrawPanel(4);
    _fieldPanels.DrawBonusSlots(_bonus.Slots(), _squaresTexture);
    _fieldPanels.DrawSunMeter(*this);
    device.PopMatrix();

    device.PushMatrix();
    // The left panel and what lies on it leave to the left; the right column uses the same offset
    // with the other sign.
    device.Translate(-_flow.AppearOffset(), 0.0f, 0.0f);
    DrawPanel(0);
    // Drawn inside the left panel's matrix, so these flying pictures slide together with the
    // panel.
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
            // An entry may be empty, hence the test before its flight is drawn.
            if (ISpyArtefactsAssembling::Entry entry = _assembling->GetArtefact(i)) entry->DrawFlight();
        }
    }
    // Once the won level's artefact has gathered it flies into the stage's panel: its picture is gone.
    const bool artefactLeft = _state.levelEndSequence && _state.levelOver;
    // Even after the win the picture is drawn while its parts are still collecting; the argument
    // tells the drawing whether the artefact is still in its ordinary place.
    if (!artefactLeft || _fieldPanels.collecting) DrawArtefactPicture(!artefactLeft);
    device.PopMatrix();

    DrawChips();
    // The panels and effects from here on follow the level's own fade, not the look at the
    // background.
    _flow.SetGlobalAlpha(levelAlpha);

    device.PushMatrix();
    device.Translate(0.0f, _flow.VerticalOffset(), 0.0f);
    DrawPanel(2);
    // The lives the level may cost, at the left of the top bar.
    device.BindFont("NamePanel");
    device.DrawString(24, 571, _livesText + " " + std::to_string(_livesShown), 0.8f, false, 0);
    // The fade may run outside 0 to 1, so it is limited once here for the buttons of both panels.
    const float buttonAlpha = std::clamp(_fieldPanels.firstFade, 0.0f, 1.0f);
    for (HandButton* button : _buttons[1]->Buttons()) {
        button->SetAlpha(buttonAlpha);
        button->Draw(Point(0, 0), 1.0f);
    }
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(_flow.AppearOffset(), 0.0f, 0.0f);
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
    // The time tip makes no sense without a time limit, and it also waits until the relaxed label
    // has faded completely.
    if (_timeToolTip && !gameInfo.getRelaxedMode() && _flow.RelaxedLabelAlpha() == 0.0f) _timeToolTip->Draw();
    if (_eyeToolTip) _eyeToolTip->Draw();

    const Point& origin = _grid.Origin();
    device.PushMatrix();
    // Field effects are given in field coordinates and need the origin added; the screen effects
    // below are drawn without it. An effect put in the wrong container would appear shifted by the
    // origin.
    device.Translate(float(origin.x), float(origin.y), 0.0f);
    _fieldEffects.Draw();
    device.PopMatrix();
    _widgetParticles.Draw();
    _screenEffects.Draw();
    // Above the effects too, as every tool-tip is.
    DrawPanelToolTips();
    if (_tutorialWindow) _tutorialWindow->Draw();
    if (!_editor && !_bonus.Hint().text.empty()) {
        // The window is made at its first use and kept. Clearing the remembered text forces a
        // layout even if the same hint was set before.
        if (!_bonusHintWindow) {
            // The text wraps as wide as the hint box always did; the window's margins come round it.
            _bonusHintWindow = std::make_unique<ToolTip>("", "#HintWindow", Point(0, 0), Point(0, 0), Point(0, 0),
                                                         kBonusHintWidth + 42, false);
            _bonusHintLaidOut.clear();
        }
        // The text is laid out again only when it changes, not on every frame.
        if (_bonusHintLaidOut != _bonus.Hint().text) {
            _bonusHintWindow->SetText(_bonus.Hint().text);
            _bonusHintLaidOut = _bonus.Hint().text;
        }
        Match3Parts::FieldPanels::DrawHintBox(*_bonusHintWindow, 255.0f * _bonus.Hint().alpha, _mousePoint, gameInfo.getCustomCursor(),
                                 _flow.GlobalAlpha());
    }
    DrawDeveloperOverlay();
    // The icon at the cursor disappears as soon as the bonus is marked used, though its effect may
    // still be running.
    if (!_bonus.IsUsed() && _bonus.Last() >= 0 && _bonus.CursorIcon() >= 0) {
        device.PushAlpha(std::clamp(_bonus.CursorIconAlpha() / 255.0f, 0.0f, 1.0f));
        Match3Parts::FieldPanels::DrawDragIcon(_squaresTexture, _bonus.Slot(_bonus.CursorIcon()).kind, _bonus.DragAlpha(), _bonus.DragPoint(),
                                  BonusDragScale());
        device.PopAlpha();
    }
}

// Draws the dark layer over the background. Both the place and the texture coordinates come from
// the same rectangle, so cutting the area down does not move or stretch the picture.
void Match3::DrawShade() {
    RenderDevice& device = TheRenderDevice();
    // The bands and the column, in their places and opaque, hide the shade's edges: only the screen between
    // them is shaded, which spares blending the dark rim under them every frame.
    Rect open(0, 0, _shadePanel->_textureWidth, _shadePanel->_textureHeight);
    // The short cut needs fully opaque panels at rest. While they slide or fade, the unshaded edge
    // would show, so the whole picture is drawn then.
    const bool panelsInPlace = _flow.VerticalOffset() == 0.0f && _flow.AppearOffset() == 0.0f &&
                               (device.GetCurrentColor() >> 24) == 0xFF && _panels[2] && _panels[3] && _panels[4];
    if (panelsInPlace) {
        open = Match3Parts::FieldPanels::OpenBetweenBands(
            Rect(0, kTopPanelY, _panels[2]->_imageWidth, _panels[2]->_imageHeight),
            Rect(kRightPanelX, kRightPanelY, _panels[3]->_imageWidth, _panels[3]->_imageHeight),
            Rect(0, 0, _panels[4]->_imageWidth, _panels[4]->_imageHeight), kScreenWidth, kScreenHeight);
    }
    device.PushAlpha(std::clamp(_flow.ShadeAlpha(), 0.0f, 1.0f));
    Texture::Bind(_shadePanel);
    // The sizes are kept at 1 or more because they are divisors. An open.x of 100 in a texture
    // 1000 wide gives u = 0.1.
    const float w = float(std::max(_shadePanel->_textureWidth, 1)), h = float(std::max(_shadePanel->_textureHeight, 1));
    device.DrawTexturedQuadUVF(float(open.x), float(open.y), float(open.width), float(open.height), open.x / w,
                               (open.x + open.width) / w, open.y / h, (open.y + open.height) / h);
    device.PopAlpha();
}

// The global alpha passed here is the one Draw has already lowered for a look at the background.
void Match3::DrawFieldBackground() {
    _drawing.DrawBackground(_grid, _frameTexture, _fieldBackground, _flow.FieldFade(), _flow.GlobalAlpha());
}

// Draws the chips and what belongs to them in field coordinates. Squares and bonus chips are
// gathered into batches, while animated chips and pieces are drawn at once; removed chips,
// particles and the title come after the batches.
void Match3::DrawChips() {
    RenderDevice& device = TheRenderDevice();
    _drawing.BeginBatches(_squaresTexture, _flow.GlobalAlpha());
    const Point& origin = _grid.Origin();
    device.PushMatrix();
    device.Translate(float(origin.x), float(origin.y), 0.0f);

    if (Chip* selected = _grid.Selected()) {
        Texture::Bind(nullptr);
        device.PushAlpha(0.313f * _flow.GlobalAlpha());
        // The light patch marks the selected chip's square, not its picture, so it does not move
        // with the chip's offset.
        device.DrawTexturedQuad(selected->SquareI() * 40, selected->SquareJ() * 40, 40, 40);
        device.PopAlpha();
    }
    if (_flow.ChipLayerAlpha() > 0.0f) {
        device.PushAlpha(std::clamp(_flow.ChipLayerAlpha(), 0.0f, 1.0f));
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                const Square& sq = _grid.At(i, j);
                const Chip* chip = sq.chip.get();
                if (chip && chip->highlighted) {
                    Texture::Bind(nullptr);
                    device.SetBlendMode(RenderDevice::BLEND_ADD);
                    // The glow swings between 48 - 40 = 8 and 48 + 40 = 88 out of 255, so it never
                    // goes out entirely while the chip is highlighted.
                    const int pulse = std::min(int(48.0f - 40.0f * std::cos(8.0f * _state.animationClock)), 255);
                    device.PushAlpha(float(pulse) / 255.0f);
                    device.DrawTexturedQuad(40 * i, 40 * j, 40, 40);
                    device.PopAlpha();
                    // Normal blending has to return at once, because the chips drawn next would
                    // otherwise be added to the background.
                    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
                }
                if (sq.bg == Square::BLOCK) {
                    // A block has its own alpha from 0 to 255, and the level's fade is multiplied
                    // in before the quad is batched.
                    _drawing.AddSpecialQuad(40.0f * i + 20.0f, 40.0f * j + 20.0f, 40.0f, 40.0f, 0.0f,
                                   int(float(sq.alpha) * _flow.GlobalAlpha()), CELL_BLOCK);
                } else if (sq.bg == Square::CELL && chip) {
                    float jx = 0.0f, jy = 0.0f;
                    if (chip->highlighted) {
                        const float c = _state.animationClock;
                        // Highlighted chips tremble by up to half a pixel. Column and row enter
                        // both the speed and the phase, so neighbours do not move in step.
                        jx = 0.5f * std::sin((3 * std::sin(1.4f * i) + 55 + 3 * std::sin(2.2f * j)) * c + i + 3.3f * j);
                        jy = 0.5f * std::sin((2 * std::sin(3.4f * i) + 63 + 2 * std::sin(1.2f * j)) * c + 2.7f * i + 1.3f * j);
                    }
                    device.PushMatrix();
                    device.Translate(jx, jy, 0.0f);
                    device.PushAlpha(std::clamp(_flow.GlobalAlpha(), 0.0f, 1.0f));
                    DrawSpecialChip(*chip, i, j);
                    device.PopAlpha();
                    device.PopMatrix();
                }
            }
        }
        // The batches must be drawn before the removed chips, or chips flying off would pass
        // behind the field.
        _drawing.Flush();
        // These chips are outside the per-square alpha pushed above, so the level's fade is handed
        // over as a factor.
        for (const auto& chip : _grid.Removed()) DrawChip(*chip, _flow.GlobalAlpha());
        device.PopAlpha();
    }
    _fieldParticles.Draw();
    device.PopMatrix();
    // The title that follows lies outside the field's matrix and starts from a clean colour.
    device.ResetColor();
    if (_letterTitle && _state.titleRunning && !_letterTitle->IsFinished()) _letterTitle->Draw();
}

// Chooses how a chip in a square is drawn: with an animation through DrawChip, otherwise as a
// batched bonus or debris quad, or as an artefact piece.
void Match3::DrawSpecialChip(const Chip& chip, int i, int j) {
    if (chip.CurrentAnimation() && chip.CurrentAnimation()->Exists()) {
        // The caller has already pushed the level's alpha; a factor of 1 keeps it from counting
        // twice.
        DrawChip(chip, 1.0f);
        return;
    }
    const int state = chip.GetState();
    if (state == Chip::WAITING_REMOVAL || state == Chip::REMOVED) return;
    // A transforming chip narrows to a line and opens again as its delay passes through zero: 0.5
    // gives 20, 0 gives 0 and -0.5 gives 20. The limit of 40 keeps longer delays at full size.
    const float w = state == Chip::TRANSFORMING ? std::min(40.0f * std::fabs(chip.delay), 40.0f) : 40.0f;
    const float cx = float(chip.x) + chip.offsetX + 20.0f;
    const float cy = float(chip.y) + chip.offsetY + 20.0f;
    const int alpha = int(chip.alpha);
    const int type = chip.getType();
    if (type <= Chip::LIGHT && type >= Chip::TIME_BONUS) {
        // A product of two sines stays between -1 and 1, so the glow measures 56 to 72. The type
        // shifts both waves, which lets different bonuses pulse differently.
        const float k = std::sin(2.0f * type + 2.0f + 0.1f * chip.phase) * std::sin(4.0f * chip.phase + type);
        // The glow is added before the chip's own picture. Its number is the bonus kind, 0 for
        // type -3, while the picture number is 9 - type.
        _drawing.AddGlowQuad(cx, cy, 64.0f + 8.0f * k, chip.angle, alpha, -type - 3);
        _drawing.AddSpecialQuad(cx, cy, 40.0f, w, chip.angle, alpha, 9 - type);
    } else if (type == Chip::DEBRIS) {
        _drawing.AddSpecialQuad(cx, cy, 40.0f, w, chip.angle, alpha, CELL_DEBRIS);
    } else if (chip.IsArtefactPiece()) {
        const int piece = Chip::ARTEFACT_FIRST - type;
        Assert(-10 - chip.getType() < Field::MAX_ARTEFACT_NUM);
        // The pieces are drawn one by one, over the batched specials drawn so far.
        _drawing.Flush();
        TheRenderDevice().PushAlpha(std::clamp(chip.alpha / 255.0f, 0.0f, 1.0f));
        // The last argument also switches on the use of the piece's light value, so it is true
        // only for pieces within the range of that table.
        DrawArtefactPiece(chip, float(chip.x) + chip.offsetX, float(chip.y) + chip.offsetY,
                          piece < Field::MAX_ARTEFACT_NUM);
        TheRenderDevice().PopAlpha();
    }
    (void)i;
    (void)j;
}

// Draws a piece with its centre in the middle of the 40 by 40 square at the given corner. When
// lifted is false, as from DrawChip, the piece gets the plain light and no trembling or raising.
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
        // The picture may fill only part of its texture: an image 50 wide in a texture 64 wide
        // ends at u = 0.78125. The sizes are kept at 1 or more for the division.
        const float uMax = w / float(std::max(_artefactPieceTexture->_textureWidth, 1));
        const float vMax = h / float(std::max(_artefactPieceTexture->_textureHeight, 1));
        device.DrawTexturedQuadUVF(cornerX + 20.0f - w / 2, cornerY + 20.0f - h / 2, w, h, 0.0f, uMax, 0.0f, vMax);
        return;
    }
    const ArtefactElement& element = _artefact->GetElement(piece);
    const bool small = _artefact->HasSmallElements();
    const float scale = small ? SmallPictureScale(element) : 0.5f;
    // A light of 2 is the resting value, used whenever the table does not apply; a flash raises
    // it.
    const float light = lifted && piece < Field::MAX_ARTEFACT_NUM ? _pieceLight[piece] : 2.0f;
    // The shimmer adds between 0 and 0.5 to the light, so a piece at rest stays between 2 and 2.5.
    const float brightness = std::fabs(std::sin(3.5f * chip.phase) * std::sin(1.1f * chip.phase)) * 0.5f + light;
    // The piece's own centre lands on the chip's centre.
    device.PushMatrix();
    // The element's centre is scaled before it is taken off. With a corner at 80, cx = 60 and a
    // scale of 0.5 the shift is 80 + 20 - 30 = 70, and the centre lands at 70 + 30 = 100, the
    // middle of the square.
    device.Translate(cornerX + 20.0f - float(element.cx) * scale, cornerY + 20.0f - float(element.cy) * scale, 0.0f);
    // The inner matrix confines the scale to the lights. The shifts that follow are then in screen
    // pixels, and the lights stay in place while the piece rises from them.
    device.PushMatrix();
    device.ScaleUniform(scale);
    _artefact->DrawElementLights(piece, chip.phase, 1.0f, brightness, 0, 0);
    device.PopMatrix();
    // A flash lifts the piece towards the viewer a little.
    const float e = lifted ? std::clamp((light - 2.0f) / 2.0f, 0.0f, 1.0f) : 0.0f;
    device.Translate(-3.0f * e, 3.0f * e, 0.0f);
    // And the tutorial's highlight raises it, holds it trembling and lets it settle.
    if (lifted) {
        const FPoint lift = chip.PieceLift(piece, _state.animationClock);
        device.Translate(lift._x, lift._y, 0.0f);
    }
    // The small picture is drawn at its own size; for it the scale serves only the lights and the
    // centring. The ordinary picture is scaled here, after the shifts.
    if (small) {
        _artefact->DrawSmallElement(piece, 0, 0);
    } else {
        device.ScaleUniform(scale);
        _artefact->DrawElement(piece, 0, 0);
    }
    device.PopMatrix();
}

// Draws one chip by itself, with its animation, shine, special picture and lock. It handles the
// states in which a chip shrinks or leaves its square, and multiplies alphaFactor into the chip's
// own alpha.
void Match3::DrawChip(const Chip& chip, float alphaFactor) {
    const int state = chip.GetState();
    if (state == Chip::REMOVED) return;
    RenderDevice& device = TheRenderDevice();
    float cx = float(chip.x) + chip.offsetX + 20.0f;
    float cy = float(chip.y) + chip.offsetY + 20.0f;
    float scale = 1.0f;
    if (state == Chip::WAITING_REMOVAL) {
        // The chip shrinks while its delay runs from 0.5 down to 0.3: at 0.4 it has half its size.
        // From 0.3 on the scale is 0 and nothing is drawn.
        scale = chip.delay > 0.3f ? (chip.delay - 0.3f) / 0.2f : 0.0f;
    } else if (state == Chip::TO_SUN && chip.delay > 0.0f) {
        // Here the delay is the position along the flight path, held at its end once it passes 1.
        const float p = std::min(chip.delay, 1.0f);
        cx = chip.flightX.getValue(p) + 20.0f;
        cy = chip.flightY.getValue(p) + 20.0f;
        // The chip first swells to 1.05 at p = 0.3 and then shrinks to 0.6 at p = 1. Both curves
        // give 1.05 where they meet, so the size does not jump.
        scale = p <= 0.3f ? 1.0f + 0.05f * std::sin(p / 0.3f * kPi / 2.0f)
                          : 1.05f - 0.45f * std::sin((p - 0.3f) / 0.7f * kPi / 2.0f);
    }
    if (scale <= 0.0f) return;
    device.PushMatrix();
    device.Translate(cx, cy, 0.0f);
    device.Rotate(Vector3(0, 0, 1), chip.angle);
    device.ScaleUniform(scale);
    // Turning and scaling happen around the chip's centre; this step goes back to the corner, from
    // which the pictures below are drawn.
    device.Translate(-20.0f, -20.0f, 0.0f);
    device.PushAlpha(std::clamp(chip.alpha / 255.0f * alphaFactor, 0.0f, 1.0f));
    const Match3Parts::ChipAnimation* animation = chip.CurrentAnimation();
    if (animation && animation->Exists()) animation->Draw(0.0f, 0.0f, 40.0f, 40.0f);
    if (chip.blinkTimer > 0.0f) {
        // The shine needs the chip's sheet picture, so a chip type without a sheet goes without
        // it.
        const FrameAnimation* sheet = _pictures->Sheet(chip.getType(), false);
        if (sheet && sheet->Texture()) {
            device.DrawShineCell(sheet->Texture(), 6.283185f, chip.ShinePosition(),
                                 int(255.0f * std::clamp(alphaFactor, 0.0f, 1.0f)), 0xFFFFFFFFu);
        }
    }
    if (chip.IsArtefactPiece()) {
        // The matrix already stands at the chip's corner, hence the zero position.
        DrawArtefactPiece(chip, 0.0f, 0.0f, false);
    } else if (chip.getType() == Chip::DEBRIS && _squaresTexture) {
        float u1, u2, v1, v2;
        Match3Parts::FieldDrawing::CellRect(CELL_DEBRIS, u1, u2, v1, v2);
        Texture::Bind(_squaresTexture);
        device.DrawTexturedQuadUVF(0.0f, 0.0f, 40.0f, 40.0f, u1, u2, v1, v2);
    }
    const int lock = chip.GetLock();
    // The lock is drawn last so that it lies over the chip. Its picture numbers skip one place:
    // locks 1 and 2 use 30 and 31, lock 3 uses 33.
    if (lock > 0 && _squaresTexture) {
        float u1, u2, v1, v2;
        Match3Parts::FieldDrawing::CellRect(lock <= 2 ? lock + 29 : lock + 30, u1, u2, v1, v2);
        Texture::Bind(_squaresTexture);
        device.DrawTexturedQuadUVF(0.0f, 0.0f, 40.0f, 40.0f, u1, u2, v1, v2);
    }
    device.PopAlpha();
    device.PopMatrix();
}

// The mode is the index of the panel picture. Panel 1 has no mode of its own; it is laid over
// panel 0 for the first stage. Sliding is left to the matrix that Draw has set.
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
            // The round is written 15 below the country name, since y grows upwards.
            device.DrawString(_panelTitlePos.x, _panelTitlePos.y - 15, _roundText, 1.0f, false, 2);
            break;
        case 2: DrawAt(_panels[2], 0, kTopPanelY); break;
        case 3: DrawAt(_panels[3], kRightPanelX, kRightPanelY); break;
        default: break;
    }
}
