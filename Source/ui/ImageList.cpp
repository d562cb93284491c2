/*
 * Shows a strip of seven switchable pictures by laying a bright strip over a plain one, cell by
 * cell, with a hint beside the mouse. Clicks and messages set a flag per cell, Update moves the
 * cell's alpha toward its flag, and Draw uses that alpha for the bright overlay. The active
 * player's stage and cycle decide how many cells are open, which limits the clicks and the bright
 * drawing. Flags and messages count cells from 0, while the hover and hint code counts them from
 * 1.
 */
#include "ui/ImageList.h"

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "state/GameInfo.h"
#include "ui/ControlSupport.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"
#include "ui/ToolTip.h"
#include "ui/WidgetObserver.h"

namespace {

// The strip's cells lie at a pitch of 42 units and the row ends here.
const int kCellPitch = 42;
const int kRowEnd = 292;

// A full fade takes about a quarter second.
const float kFadeSpeed = 1024.0f;

int ActiveCycle() { return gameInfo.getCycle(); }

}  // namespace

ImageList::ImageList(const std::string& name, const TiXmlElement* elem)
    : Widget(name),
      _lock(FindLinearTexture("#Lock")),
      _strip(FindLinearTexture("#SmallBackgrounds")),
      _brightStrip(FindLinearTexture("#SmallBackgroundsActive")),
      _toolTip(new ToolTip("", "#HintWindow", Point(0, 0), Point(0, 0), Point(0, 0), 90, false)) {
    // Never shown the tool-tip's way: at alpha 0 its window stays away and only the hint's own text,
    // drawn beside the mouse, shows.
    _toolTip->_alpha = 0.0f;
    _toolTip->SetFont("Hint");
    _toolTip->_extraHeight = -5;
    _toolTip->_silent = true;
    _freeze = true;
    if (_strip) SetControlSize(*this, _strip->_imageWidth, _strip->_imageHeight);
    if (const TiXmlElement* position = elem->FirstChildElement("position")) ReadControlPosition(*this, position);
}

ImageList::~ImageList() = default;

// From the second cycle on the stage no longer matters and all cells are open. In the first cycle
// a stage of 3 gives 3, a negative one 0 and a stage of 9 is cut to 7.
int ImageList::OpenCells() const {
    int n = gameInfo.getMaxStage();
    if (n < 0) n = 0;
    if (ActiveCycle() > 1) n = kCells;
    // A stage beyond the last country opens no cell that does not exist.
    return n > kCells ? kCells : n;
}

bool ImageList::MouseDown(const Point& p) {
    if (!HitTest(p)) return false;
    // The quotient can be 7 when the strip is wider than 287 units (offset 290 / 41 = 7), so
    // IsCell must guard the array below.
    const int k = (p.x - _x) / _cellWidth;
    // A click on a locked cell is taken without any change, so it does not fall through to a
    // widget beneath.
    if (k >= gameInfo.getMaxStage() && ActiveCycle() < 2) return true;
    if (IsCell(k)) _enabled[k] = !_enabled[k];
    return true;
}

void ImageList::Update(float dt) {
    for (int i = 0; i < kCells; ++i) {
        // The flag only gives the direction. With dt 0.1 the step is 102.4, so a fade runs 102.4,
        // 204.8, 255; the clamps keep the range that Draw asserts.
        _imagesAlpha[i] += _enabled[i] ? kFadeSpeed * dt : -kFadeSpeed * dt;
        if (_imagesAlpha[i] < 0.0f) _imagesAlpha[i] = 0.0f;
        if (_imagesAlpha[i] > 255.0f) _imagesAlpha[i] = 255.0f;
    }
}

void ImageList::AcceptMessage(const Message& message) {
    const int cell = message.getIntegerParam();
    if (!IsCell(cell)) return;
    // Messages set the alpha along with the flag, so the cell jumps to its end state instead of
    // fading as after a click. Locked cells can be set too, but Draw shows no bright picture for
    // them until they open.
    if (message.is("EnableBackground")) {
        _enabled[cell] = true;
        _imagesAlpha[cell] = 255.0f;
    } else if (message.is("DisableBackground")) {
        _enabled[cell] = false;
        _imagesAlpha[cell] = 0.0f;
    }
}

Message ImageList::QueryState(const Message& message) {
    if (!message.is("GetBackgroundState")) return Message();
    // An index outside the cells answers "0", because IsEnabled checks the range.
    return Message(_name, IsEnabled(message.getIntegerParam()) ? "1" : "0");
}

std::string ImageList::HintTextId(int k) const {
    const PlayerInfo& player = gameInfo.ActivePlayer();
    const int openStage = player.cycle == 1 ? player.stage : kCells;
    // k counts from 1 and the flags from 0. In cycle 1 at stage 2, k = 3 gives "CountryLocked3",
    // while k = 2 looks at flag 1 and gives "CountryOn2" or "CountryOff2".
    if (k > openStage && player.cycle == 1) return "CountryLocked" + ToString(k);
    return (IsEnabled(k - 1) ? "CountryOn" : "CountryOff") + ToString(k);
}

void ImageList::CellSpan(int cell, int& left, int& right) {
    // The first cell starts one unit in and is 40 wide; the others are 41 wide. Cell 2 spans 84 to
    // 125, which leaves a gap of one unit before cell 3 at 126.
    left = cell == 0 ? 1 : kCellPitch * cell;
    right = cell == 0 ? 41 : left + 41;
}

int ImageList::HoveredCell(const Point& mouse) const {
    const int height = _strip ? _strip->_imageHeight : _height;
    if (mouse.y < _y || mouse.y > _y + height) return 0;
    for (int k = 1; k <= kCells; ++k) {
        // Both edges count as inside, so on a shared edge the lower cell wins: offset 41 gives 1.
        if (_x + (k - 1) * _cellWidth <= mouse.x && mouse.x <= _x + k * _cellWidth) return k;
    }
    return 0;
}

void ImageList::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.PushColor(_color);
    if (_strip) {
        DrawTextureAt(_strip, _x, _y);
        const float textureWidth = static_cast<float>(_strip->_textureWidth);
        const float vTop = _strip->_imageHeight / static_cast<float>(_strip->_textureHeight);
        const int open = OpenCells();
        // With 3 open cells the lock picture covers 124 to 292. With all 7 open it would start at
        // 292, the row's end, and is not drawn.
        const int lockFrom = kCellPitch * open - 2;
        if (_lock && lockFrom < kRowEnd) {
            Texture::Bind(_lock);
            device.DrawTexturedQuadUV(Rect(_x + lockFrom, _y, kRowEnd - lockFrom, _strip->_imageHeight),
                                      lockFrom / textureWidth, _strip->_imageWidth / textureWidth, 0.0f, vTop);
        }
        for (int i = 0; i < open && _brightStrip; ++i) {
            Assert(0 <= _imagesAlpha[i] && _imagesAlpha[i] <= 255);
            int left = 0, right = 0;
            CellSpan(i, left, right);
            device.PushAlpha(_imagesAlpha[i] / 255.0f);
            Texture::Bind(_brightStrip);
            // The same offsets serve the screen and the texture, so the bright slice lands exactly
            // on its plain twin. They are divided by the plain strip's texture width, so both
            // strips need the same layout and size.
            device.DrawTexturedQuadUV(Rect(_x + left, _y, right - left, _strip->_imageHeight), left / textureWidth,
                                      right / textureWidth, 0.0f, vTop);
            device.PopAlpha();
        }
    }
    const Point mouse = WidgetObserver::LastMousePoint();
    if (const int k = HoveredCell(mouse)) {
        if (const Text* text = GetTextResource(HintTextId(k))) {
            ToolTip& tip = *_toolTip;
            // One tool-tip serves all cells, so its place and width are worked out again for the
            // current text on each draw.
            tip._anchor = Point(mouse.x + 10, mouse.y - text->height - 36);
            tip._centreX = tip._anchor.x + (tip._leftOffset.x + tip._rightOffset.x) / 2;
            tip._width = tip._indent.left + tip._indent.right + text->width;
            tip.Draw();
            device.DrawText(Point(mouse.x + 36 + text->width / 2, mouse.y - 26), *text, 0, 2);
        }
    }
    device.PopColor();
}
