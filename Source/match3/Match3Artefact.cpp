// The level's artefact on the field: its panels, its picture filling with the pieces that came home, the
// won level's description of it, and the developer editor's palette beside it.
#include <algorithm>

#include "artefacts/Artefact.h"
#include "artefacts/Artefacts.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "core/Color.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "fx/EffectsContainer.h"
#include "levels/ISpyEffects.h"
#include "core/XmlDocument.h"
#include "match3/ArtefactPanelSections.h"
#include "match3/LetterTextNew.h"
#include "match3/Match3.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "state/GameInfo.h"

namespace {

// A cell is 40 pixels of a 256-pixel side, 0.15625 in texture coordinates. Six cells take 240
// pixels, so a row holds six and the last 16 pixels stay unused.
constexpr float kCellUV = 40.0f / 256.0f;

// The editor's brushes and the cells of "#squares_texture" that show them: the four bonus chips, the four
// locks, an artefact piece and a block.
struct Brush {
    int brush;
    // Cells are numbered along rows of six, the first row starting at v = 1: cell 13 is column 1
    // of row 2, both counted from 0.
    int cell;
};
// The order here is the order of the tiles on screen, four to a row.
constexpr Brush kBrushes[] = {{1, 12}, {2, 13}, {3, 14}, {4, 15}, {8, 30}, {9, 31}, {10, 33}, {11, 34}, {12, 35}, {13, 17}};

}  // namespace

// The size is (0, 0) while the level has no artefact or its full picture has no texture, so
// callers must expect an empty size.
Point Match3::ArtefactPictureSize() const {
    if (!_artefact) return Point(0, 0);
    if (const RectangleTexture* full = _artefact->GetFullTexture()) return Point(full->_imageWidth, full->_imageHeight);
    return Point(0, 0);
}

// Both sections start as empty elements, so a constants file that lacks one of them still leaves
// the panels an element to read.
Match3Parts::ArtefactPanelSections::ArtefactPanelSections()
    : assembling(new TiXmlElement("AssemblingArtefacts")), assembled(new TiXmlElement("AssembledArtefacts")) {}

Match3Parts::ArtefactPanelSections::~ArtefactPanelSections() = default;

// Only a missing "ArtefactPanels" (or a null root) fails. A missing child section leaves what was
// already in out.
bool Match3Parts::ReadArtefactPanelSections(const TiXmlElement* root, Match3Parts::ArtefactPanelSections& out) {
    const TiXmlElement* panels = root ? root->FirstChildElement("ArtefactPanels") : nullptr;
    if (!panels) {
        Log::WriteErrorOnce("Match3File", "ArtefactPanels", "GameConstants.xml", "No section ArtefactPanels");
        return false;
    }
    if (const TiXmlElement* constants = panels->FirstChildElement("Constants")) out.constants.LoadElement(constants);
    if (const TiXmlElement* section = panels->FirstChildElement("AssemblingArtefacts")) {
        // The element is copied because the document owns the original, and in
        // ReadArtefactPanelSectionsFromText that document is gone on return.
        out.assembling.reset(new TiXmlElement(*section));
    }
    if (const TiXmlElement* section = panels->FirstChildElement("AssembledArtefacts")) {
        out.assembled.reset(new TiXmlElement(*section));
    }
    return true;
}

bool Match3Parts::ReadArtefactPanelSectionsFromText(const std::string& text, Match3Parts::ArtefactPanelSections& out) {
    Xml::TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc) || !doc.RootElement()) return false;
    return Match3Parts::ReadArtefactPanelSections(doc.RootElement(), out);
}

// The old panels go first, so each early exit leaves the field with no panels, no artefact and the
// origin back at the assembling centre. The assembled panel is made before the assembling one
// because each assembling artefact is handed a pointer to it.
void Match3::CreateArtefactPanels() {
    ReleaseArtefactPanels();
    _artefactId = gameInfo.GetCurrentMatch3ArtefactId();
    if (!_panelSections || _artefactId.empty() || !artefacts.IsLoaded()) return;
    ISpyConstants* constants = &_panelSections->constants;
    _assembled = std::make_unique<ISpyArtefactsAssembled>(constants, _panelSections->assembled.get(), true);
    _assembled->CreateSlots(false);
    _assembling = std::make_unique<ISpyArtefactsAssembling>(_panelSections->assembling.get(), constants,
                                                            _namedEffects.get());
    // The panel's box (its hover area) is centred on the field's point; the artefact's centre lands there.
    const Point half = constants->GetPoint("AssemblingCenterPos");
    _assembling->SetPos(_assemblingCenter.x - half.x, _assemblingCenter.y - half.y);
    _assembling->CreateForMatch3Level();
    for (int i = 0; i < _assembling->Count(); ++i) {
        if (ISpyArtefactsAssembling::Entry entry = _assembling->GetArtefact(i)) entry->SetAssembledPanel(_assembled.get());
    }
    // The field draws one artefact, so _artefact is set only when the panel holds exactly one.
    // Otherwise it stays null and DrawArtefactPicture draws nothing.
    if (_assembling->Count() == 1) {
        ISpyArtefactsAssembling::Entry entry = _assembling->GetArtefact(0);
        _artefact = entry->GetArtefact();
        const Point& shift = _artefact->GetBigShift();
        _artefactOrigin = Point(entry->GetPos().x + shift.x, entry->GetPos().y + shift.y);
    }
}

// The assembling panel goes first because its artefacts were given a raw pointer to the assembled
// panel. The named effects are only emptied, since the next level's panel uses the same object.
// _artefact is merely forgotten, not deleted, and _artefactId keeps its value.
void Match3::ReleaseArtefactPanels() {
    _assembling.reset();
    if (_assembled) _assembled->Clear();
    _assembled.reset();
    _artefact = nullptr;
    _artefactOrigin = _assemblingCenter;
    if (_namedEffects) _namedEffects->ClearAll();
}

void Match3::EndArtefactHovers() {
    const Point nowhere(0, 0);
    if (_assembled) _assembled->MouseMove(nowhere, true);
    if (!_assembling) return;
    _assembling->MouseMove(nowhere);
    for (int i = 0; i < _assembling->Count(); ++i) {
        if (ISpyArtefactsAssembling::Entry entry = _assembling->GetArtefact(i)) entry->MouseMove(nowhere);
    }
}

void Match3::ShowArtefactDescription() {
    if (!_assembling || _artefactId.empty()) return;
    const std::string description = _assembling->GetDescription(_artefactId);
    if (description.empty()) return;
    auto text = std::make_unique<LetterTextNew>(description, Point(125, 345), Point(0, 0), 0.0f, 0.3f);
    text->SetMode(11);
    text->SetFont("UnderArtefact");
    text->SetNoShadow(true);
    // The leading :: is needed: inside Match3 the plain name Text finds the member function that
    // looks up a string, not the class.
    text->SetTextBlock(std::make_shared<::Text>(description, "UnderArtefact", 200, 0.7f));
    _screenEffects.Add(std::move(text));
}

void Match3::DrawArtefactPicture(bool withBackground) {
    if (!_artefact) return;
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    // From here positions are relative to the picture's origin, so each element is drawn at its
    // own offset within the artefact.
    device.Translate(float(_artefactOrigin.x), float(_artefactOrigin.y), 0.0f);
    // While the pieces gather the artefact draws itself whole, and neither the background nor the
    // collected mask is looked at.
    if (_fieldPanels.collecting) {
        _artefact->DrawCollectedFlash(_fieldPanels.collectingGlow, Point(0, 0), true);
    } else {
        if (withBackground) {
            if (const RectangleTexture* back = _artefact->GetSubstrTexture(); back && back->_texture) {
                Texture::Bind(back);
                device.DrawTexturedQuad(0, 0, back->_textureWidth, back->_textureHeight);
            }
        }
        for (int i = 0; i < _artefact->GetElementCount() && i < Field::MAX_ARTEFACT_NUM; ++i) {
            // Bit i of the mask stands for piece i: a value of 5 (binary 101) draws pieces 0 and 2
            // and skips piece 1.
            if (!(_state.collectedPieces & (1 << i))) continue;
            const ArtefactElement& element = _artefact->GetElement(i);
            _artefact->DrawElement(i, element.x, element.y);
        }
    }
    device.PopMatrix();
}

void Match3::DrawPanelToolTips() {
    if (_editor) return;
    if (_assembled) _assembled->DrawTooltips();
    if (_assembling) _assembling->DrawTooltips();
}

void Match3::BuildEditorPalette() {
    _editorPalette.clear();
    int k = 0;
    for (const Brush& brush : kBrushes) {
        PaletteTile tile;
        // Tiles are 40 wide on a step of 50, leaving gaps of 10. The sixth tile (k = 5) stands at
        // x = 80, y = 200.
        tile.x = 30 + 50 * (k % 4);
        tile.y = 250 - 50 * (k / 4);
        tile.brush = brush.brush;
        tile.u = float(brush.cell % 6) * kCellUV;
        // This is the cell's edge with the smaller v, one row further from v = 1 than its row
        // number: cell 13 lies in row 2, so v = 1 - 3 * 0.15625 = 0.53125.
        tile.v = 1.0f - float(brush.cell / 6 + 1) * kCellUV;
        tile.selected = brush.brush == _editorBrush;
        _editorPalette.push_back(tile);
        ++k;
    }
}

// Pressing the selected tile again drops the brush (-1). A press in a gap or outside returns false
// and keeps the current brush.
bool Match3::PressOnPalette(const Point& p) {
    for (PaletteTile& tile : _editorPalette) {
        // The far edges are excluded: a tile at x = 30 takes 30 to 69.
        if (tile.x <= p.x && p.x < tile.x + 40 && tile.y <= p.y && p.y < tile.y + 40) {
            _editorBrush = tile.selected ? -1 : tile.brush;
            // The flags follow the brush, so at most one tile is selected, and none when it is -1.
            for (PaletteTile& other : _editorPalette) other.selected = other.brush == _editorBrush;
            return true;
        }
    }
    return false;
}

void Match3::DrawEditorPalette(const PaletteTile& tile) {
    RenderDevice& device = TheRenderDevice();
    // Tiles that are not selected are drawn dimmed and half transparent. The push and the pop
    // below test the same flag and must stay paired, or the colour would leak into later drawing.
    if (!tile.selected) device.PushColor(Color(0xC8, 0xC8, 0xC8, 0x96));
    device.DrawTexturedQuadUVF(float(tile.x), float(tile.y), 40.0f, 40.0f, tile.u, tile.u + kCellUV, tile.v,
                               tile.v + kCellUV);
    if (!tile.selected) device.PopColor();
}
