/*
 * Lays out and draws the frame, and passes updates and mouse events to the menu button. Load looks
 * up the pictures and builds the button and the scroll; before it there is nothing to press and no
 * picture to draw. SetParent and Load may come in either order, because the parent is kept for a
 * button built later and handed on to one already built. Draw takes one of two paths by the fade:
 * settled in place, or sliding with a matrix for each moving piece.
 */
#include "hidden_object/PrepareAltarLevelPanel.h"

#include "core/Log.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "state/ISpyConstants.h"
#include "ui/ControlSupport.h"
#include "ui/HandButtonSimple.h"
#include "ui/Scroll.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

namespace {

void DrawAt(const RectangleTexture* texture, const Point& corner) { DrawTextureAt(texture, corner.x, corner.y); }

}  // namespace

// The constants are kept by reference and read again in Load, so they must outlive the panel.
PrepareAltarLevelPanel::PrepareAltarLevelPanel(const ISpyConstants& constants)
    : _constants(constants), _buttonMenuPos(constants.GetPoint("ButtonMenuPos")) {}

void PrepareAltarLevelPanel::Load() {
    // The flag is set before the lookups: a second call neither rebuilds the button and the scroll
    // nor retries a picture that was missing.
    if (_loaded) return;
    _loaded = true;
    _shade = FindTexture("#AltarShade");
    _left = FindTexture("#AltarMenuLeft");
    _right = FindTexture("#AltarMenuRight");
    _top = FindTexture("#AltarMenuTop");
    _bottom = FindTexture("#AltarMenuBottom");
    _title = FindTexture(_constants.GetString("TitleTextureId"));
    RectangleTexture* normal = FindTexture("#AltarMenuNormal");
    RectangleTexture* active = FindTexture("#AltarMenuActive");
    RectangleTexture* pressed = FindTexture("#AltarMenuPressed");
    // A button without its pictures could not be drawn nor hit: the panel then goes without one.
    if (normal && active && pressed) {
        // The button stands centred on its point.
        _menuButton.reset(new HandButtonSimple("MenuButton", _parent, normal, active, pressed, _buttonMenuPos.x,
                                               _buttonMenuPos.y));
    }
    // The constant gives the title's centre, while drawing needs its corner: a 200 by 40 title
    // centred at (600, 500) is drawn from (500, 480).
    const Point titleCentre = _constants.GetPoint("PanelTitlePos");
    _titlePos = _title ? Point(titleCentre.x - _title->_imageWidth / 2, titleCentre.y - _title->_imageHeight / 2)
                       : titleCentre;
    _scroll.reset(new Scroll(true));
    _scroll->SetContent(GetTextResource("ScrollAltarText"), FindTexture("#PhanteonScrollAmulet"));
}

// Defined here because the header only declares the button and scroll classes, and unique_ptr
// needs the whole type to delete them.
PrepareAltarLevelPanel::~PrepareAltarLevelPanel() = default;

void PrepareAltarLevelPanel::SetParent(Widget* parent) {
    _parent = parent;
    if (_menuButton) _menuButton->SetParent(parent);
    _isParentSet = true;
}

void PrepareAltarLevelPanel::CheckParent(const char* what) const {
    AssertOnce(_isParentSet, "PrepareAltarLevelPanel", what);
}

void PrepareAltarLevelPanel::Update(float dt) {
    CheckParent("update");
    if (_menuButton) _menuButton->Update(dt);
    if (_scroll) _scroll->Update(dt);
}

bool PrepareAltarLevelPanel::MouseDown(const Point& p) {
    CheckParent("press");
    return _menuButton && _menuButton->MouseDown(p);
}

void PrepareAltarLevelPanel::MouseUp(const Point& p) {
    CheckParent("release");
    if (_menuButton) _menuButton->MouseUp(p);
}

void PrepareAltarLevelPanel::MouseMove(const Point& p) {
    CheckParent("move");
    if (_menuButton) _menuButton->MouseMove(p);
}

void PrepareAltarLevelPanel::DrawShade() { DrawAt(_shade, Point(0, 0)); }
void PrepareAltarLevelPanel::DrawLeft() { DrawAt(_left, _leftPos); }
void PrepareAltarLevelPanel::DrawTop() { DrawAt(_top, _topPos); }

void PrepareAltarLevelPanel::DrawBottom() {
    DrawAt(_bottom, _bottomPos);
    if (_menuButton) _menuButton->Draw(Point(0, 0), 1.0f);
}

void PrepareAltarLevelPanel::DrawRight(float xShift) {
    DrawAt(_right, _rightPos);
    DrawAt(_title, _titlePos);
    if (_scroll) _scroll->Draw(xShift);
}

void PrepareAltarLevelPanel::Draw(float xShift, float yShift, float fade) {
    CheckParent("draw");
    RenderDevice& render = TheRenderDevice();
    // At exactly 1 the frame pieces ignore both shifts, and xShift reaches the scroll alone. The
    // fade must therefore stay below 1 while the pieces are still sliding, or they would jump to
    // their places.
    if (fade == 1.0f) {
        DrawShade();
        DrawLeft();
        DrawTop();
        DrawBottom();
        DrawRight(xShift);
        return;
    }
    render.PushAlpha(fade);
    DrawShade();
    render.PopAlpha();
    auto moved = [&render](float dx, float dy, auto draw) {
        render.PushMatrix();
        render.Translate(dx, dy, 0.0f);
        draw();
        render.PopMatrix();
    };
    // With shifts of 100 and 40 the left piece is drawn at x -100, the right one at 611, the top
    // one at y 609 and the bottom one at -40.
    moved(-xShift, 0.0f, [this] { DrawLeft(); });
    moved(0.0f, yShift, [this] { DrawTop(); });
    moved(0.0f, -yShift, [this] { DrawBottom(); });
    // The scroll is handed the shift already applied by the matrix: it moves with the right piece.
    moved(xShift, 0.0f, [this] { DrawRight(0.0f); });
}
