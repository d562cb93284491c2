// The developer editor's overlay over the field: the edited level, its keys, its list of levels and what
// the level still lacks.
#include "core/Color.h"
#include "match3/Match3.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "state/GameInfo.h"

void Match3::DrawDeveloperOverlay() {
    if (!_editor || !gameInfo.getDeveloper()) return;
    RenderDevice& device = TheRenderDevice();
    // The edited level may lie outside the button list, and a dash is then drawn in place of its
    // name.
    const bool edited = _editedLevel >= 0 && _editedLevel < static_cast<int>(_editorLevelButtons.size());
    device.BindFont("TextInPanel17");
    device.DrawString(50, 470, "current level : " + (edited ? _editorLevelButtons[_editedLevel].first : std::string("-")),
                      1.0f, false, 0);
    device.DrawString(50, 450, "s - save level", 1.0f, false, 0);
    device.DrawString(50, 430, _editorListShown ? "l - hide level list" : "l - show level list", 1.0f, false, 0);
    // The list takes over the screen: a half-transparent black sheet goes under the names, and the
    // return below leaves out the time and piece lines. Both ways out reset the colour, so the
    // tint does not spread to later drawing.
    if (_editorListShown) {
        Texture::Bind(nullptr);
        device.SetColor(Color(0, 0, 0, 0x82));
        device.DrawTexturedQuad(0, 0, 800, 600);
        for (size_t k = 0; k < _editorLevelButtons.size(); ++k) {
            const auto& button = _editorLevelButtons[k];
            device.SetColor(static_cast<int>(k) == _editedLevel ? Color(255, 0, 0, 255) : Color(255, 255, 255, 255));
            device.DrawString(button.second.x, button.second.y, button.first, 1.0f, false, 0);
        }
        device.ResetColor();
        return;
    }
    const auto& table = gameInfo.LevelMap();
    // Checked apart from the button list, because the level table is another container and may
    // have another length.
    const bool inTable = _editedLevel >= 0 && _editedLevel < static_cast<int>(table.size());
    device.SetColor(Color(255, 0, 0, 255));
    device.DrawString(10, 10, "time level = " + (inTable ? table[static_cast<size_t>(_editedLevel)].time : std::string("-")),
                      1.0f, false, 0);
    int placed = 0;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Chip* chip = _grid.At(i, j).chip.get();
            // Adds one for a piece and nothing for an empty square or another chip; the null test
            // has to come first.
            placed += chip && chip->IsArtefactPiece();
        }
    }
    // Too many pieces count as wrong just as too few do. The number shown is the level's full
    // requirement, not what remains: with three required and one placed it says 3.
    if (_pieceCount != placed) {
        device.DrawString(10, 40, "You need locale " + std::to_string(_pieceCount) + " pieces of artefact", 1.0f, false, 0);
    } else {
        device.SetColor(Color(0, 255, 0, 255));
        device.DrawString(10, 40, "All pieces of artefact is locale", 1.0f, false, 0);
    }
    device.ResetColor();
}
