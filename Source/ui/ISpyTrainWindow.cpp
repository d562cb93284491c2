/*
 * Runs a tutorial window with a text, an optional OK button and arrows pointing into the screen.
 * The constructor reads the XML, and Layout derives the window's rectangle from the size of the
 * text. Update drives the fade from a timer that "Init" restarts; "Hide" begins the fade-out,
 * which ends with a queued "KillMe". Clicks beside the window are offered to the layer below, and
 * an answer goes out as a "press" message, as if a button had sent it. ShowTrainWindow pushes the
 * layer first and then sends "Init".
 */
#include "ui/ISpyTrainWindow.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "sound/SoundSystem.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "state/ISpyConstants.h"
#include "ui/GUIManager.h"
#include "ui/HandButtonSimple.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"


namespace {

// Until the seconds pass, a click beside the window does not answer it.
constexpr float kDefaultNotKillTime = 1.0f;
constexpr float kPi = 3.14159265358979f;
const Vector3 kTurnAxis(0.0f, 0.0f, 1.0f);

RectangleTexture* ClampedTexture(const char* id) {
    RectangleTexture* texture = FindTexture(id);
    if (texture) texture->_addressMode = 1;
    return texture;
}

}  // namespace

ISpyTrainWindow::ISpyTrainWindow(const std::string& name, const TiXmlElement* elem)
    : Widget(name),
      _windowTex(ClampedTexture("#HintWindow")),
      _shadeTex(ClampedTexture("#HintWindowShade")),
      _arrowTex(ClampedTexture("#ARROW")) {
    _x = -1;
    _y = -1;
    _width = 0;
    _height = -1;
    if (_arrowTex) _arrowTex->_colorMode = 1;
    // From half size through a slight overshoot to full size. Update samples the curve with the
    // fade fraction, so hiding plays it backwards.
    _scaleCurve.addKey(0.5f);
    _scaleCurve.addKey(1.1f);
    _scaleCurve.addKey(1.0f);
    _scaleCurve.CalculateGradient(false);

    ReadXmlBoolAttribute(elem, _hasOkButton, "continue");
    ReadXmlBoolAttribute(elem, _canSkip, "skip");
    // A training window has no skip button.
    Assert(!_canSkip);
    ReadXmlBoolAttribute(elem, _continueWithoutButton, "continueWithoutButton");
    const char* textId = elem ? elem->Attribute("textId") : nullptr;
    Assert(textId != NULL);

    _notKillTime = ISpyConstants::GetCommon().GetFloat("TutorialNotKillTime", kDefaultNotKillTime);
    Ui::CheckNinePatchGeometry(_windowTex, _fixed, _indent);

    if (_hasOkButton) {
        // The button sits at (0, 0) of its own coordinates. Draw translates it to its place in the
        // window and ButtonPoint converts mouse points to match.
        _buttonOK.reset(new HandButtonSimple(_okName, this, FindTexture("#OkNormal"), FindTexture("#OkActive"),
                                             FindTexture("#OkPressed"), 0, 0));
        // Height kept free for the button below the text. Layout adds it in, so it must be set
        // before Layout runs.
        _buttonBand = 50;
    }
    // Arrows are read before the position, because a relative position refers to one of them by
    // index.
    ReadArrows(elem);
    ReadPosition(elem);
    _scale = _scaleCurve.getGlobalFrame(0.0f);
    // Without a text id the window stays without a layout until "SetTextId" supplies a text.
    if (textId && *textId) {
        _text = GetTextResource(textId);
        Layout();
    }
}

ISpyTrainWindow::~ISpyTrainWindow() = default;


void ISpyTrainWindow::ReadArrows(const TiXmlElement* elem) {
    if (!elem) return;
    for (const TiXmlElement* arrow = elem->FirstChildElement("arrow"); arrow;
         arrow = arrow->NextSiblingElement("arrow")) {
        Point tip;
        ReadXmlCoordinateAttribute(arrow, tip.x, "x");
        ReadXmlCoordinateAttribute(arrow, tip.y, "y");
        // An arrow without a direction points down, and so also gets the drop from above the
        // screen in ArrowPlace.
        std::string direction = "down";
        ReadXmlStringAttribute(arrow, direction, "direction");
        // The two vectors run in parallel: index i in both describes the same arrow, so they must
        // grow together.
        _arrows.push_back(tip);
        _arrowDirections.push_back(direction);
    }
}

void ISpyTrainWindow::ReadPosition(const TiXmlElement* elem) {
    const TiXmlElement* posXml = elem ? elem->FirstChildElement("pos") : nullptr;
    Assert(posXml != NULL);
    if (!posXml) return;
    // Absolute coordinates win when both forms are present. The relative form needs "rel" and a
    // zero-based "arrow" index.
    if (posXml->Attribute("x") && posXml->Attribute("y")) {
        ReadXmlCoordinateAttribute(posXml, _position.x, "x");
        ReadXmlCoordinateAttribute(posXml, _position.y, "y");
    } else if (posXml->Attribute("rel") && posXml->Attribute("arrow")) {
        int iArrow = -1;
        ReadXmlIntAttribute(posXml, iArrow, "arrow");
        Assert(0 <= iArrow && iArrow < (int)_arrows.size());
        // An arrow the window does not have leaves it at its absolute place.
        if (0 <= iArrow && iArrow < static_cast<int>(_arrows.size())) {
            _relative = true;
            _arrowPos = _arrows[iArrow];
            ReadXmlStringAttribute(posXml, _relativeTo, "rel");
        }
    } else {
        Assert(false);
    }
    posXml = posXml->NextSiblingElement("pos");
    Assert(posXml == NULL);
}

void ISpyTrainWindow::Layout() {
    Assert(_text != NULL);
    if (!_text) return;
    _width = _indent.left + _indent.right + _text->width;
    _halfWidth = _width / 2;
    Assert(_width > _fixed.left + _fixed.right);
    // The height covers the text, its indents and the button band, but does not go below the fixed
    // top and bottom borders of the nine-patch, which would otherwise overlap.
    _height = std::max(_indent.bottom + _indent.top + _buttonBand + _text->height, _fixed.bottom + _fixed.top);
    _centre = _position;
    if (_relative) {
        const int ax = _arrowPos.x, ay = _arrowPos.y, w = _width, h = _height;
        // The name tells which part of the window lies near the arrow. For "center-bottom" with
        // the tip at (400, 200) and a height of 100, the centre is at y = 200 + 50 + 55 = 305, so
        // the bottom edge is at 255, 55 above the tip. The "right-bottom" case puts the right edge
        // 35 past the tip, and "left-bottom" the left edge 35 before it.
        if (_relativeTo == "center-bottom") {
            _centre = Point(ax, ay + h / 2 + 55);
        } else if (_relativeTo == "right-bottom") {
            _centre = Point(ax - w / 2 + 35, ay + h / 2 + 55);
        } else if (_relativeTo == "left-bottom") {
            _centre = Point(ax + w / 2 - 35, ay + h / 2 + 55);
        } else if (_relativeTo == "right-top") {
            // Here the right edge ends 50 to the left of the tip and the top edge lies 55 above
            // it.
            _centre = Point(ax - w / 2 - 50, ay - h / 2 + 55);
        } else {
            Assert(false);
        }
    }
    _x = _centre.x - _width / 2;
    _y = _centre.y - _height / 2;
}

void ISpyTrainWindow::AcceptMessage(const Message& message) {
    // Clears what an earlier showing left behind, so the same loaded window can be shown again.
    // Alpha 0 keeps it invisible until the first Update.
    if (message.is("Init")) {
        _timer = 0.0f;
        _hiding = false;
        _killed = false;
        _hideStart = -1.0f;
        _scale = 1.0f;
        _alpha = 0.0f;
        Sound::soundSystem.PlaySample("TipWindow");
        if (_text) Layout();
    } else if (message.is("SetTextId")) {
        _text = GetTextResource(message.getData());
        Layout();
    } else if (message.is("Hide")) {
        // A repeated "Hide" must not move the start time, or the fade-out would begin again.
        if (_hiding) return;
        _hiding = true;
        _hideStart = _timer;
    } else if (message.is("KeyPress")) {
        // Key-downs come as negative virtual-key codes.
        const int code = StringToInt(message.getData());
        // Enter (13) and Space (32) stand for the OK button and count only when the window has
        // one; Escape (27) sends the skip answer.
        if ((code == -13 || code == -32) && _hasOkButton) {
            Answer(_okName);
        } else if (code == -27) {
            Answer(_skipName);
        }
    } else {
        Assert(false);
    }
}

// Only queues the answer. The window stays up until a "Hide" message reaches it.
void ISpyTrainWindow::Answer(const std::string& publisher) {
    Core::messageManager.putMessage(Message(publisher, "press"));
}

void ISpyTrainWindow::Update(float dt) {
    _timer += dt;
    if (_buttonOK) _buttonOK->Update(dt);
    float f = 0.0f;
    if (!_hiding) {
        f = _timer / _fadeTime;
    } else if (_killed) {
        // Gone; the layer's handler is expected to take the layer away.
        _alpha = 0.0f;
        return;
    } else {
        const float end = _hideStart + _fadeTime;
        // The killed flag makes "KillMe" go out once per hiding; later updates only hold alpha at
        // 0 until "Init" clears the flag.
        if (_timer > end) {
            Core::messageManager.putMessage(Message("KillMe"));
            _killed = true;
            return;
        }
        // Falls from 1 to 0. With a fade time of 0.5 and hiding begun at 3.0, the timer at 3.2
        // gives (3.5 - 3.2) / 0.5 = 0.6.
        f = (end - _timer) / _fadeTime;
    }
    if (f < 1.0f) {
        _scale = _scaleCurve.getGlobalFrame(f);
        _alpha = f;
    } else {
        _scale = _alpha = 1.0f;
    }
}

bool ISpyTrainWindow::Inside(const Point& p) const {
    return _x <= p.x && p.x <= _x + _width && _y <= p.y && p.y <= _y + _height;
}

// With the window's left edge at 100 and a half width of 150, a mouse x of 260 becomes 10, that is
// 10 right of the button's centre.
Point ISpyTrainWindow::ButtonPoint(const Point& p) const {
    return Point(p.x - (_x + _halfWidth), p.y - (_y + _okButtonY));
}

Layer* ISpyTrainWindow::LayerBelow() const {
    // With fewer than two layers there is nothing below to ask for. Callers take null to mean that
    // the input is not passed on.
    if (Core::mainScreen.Layers().size() < 2) {
        AssertionReport("Assertion failed", "underLayer != NULL", SourcePathOf(__FILE__), __LINE__);
        return nullptr;
    }
    Layer* underLayer = Core::mainScreen.GetLayerUnderTop();
    Assert(underLayer != NULL);
    Assert(underLayer != Core::mainScreen.GetTopLayer());
    // The window's own layer never gets its input back: it would come straight here again.
    if (!underLayer || underLayer == Core::mainScreen.GetTopLayer() || underLayer->GetName() == _layerName)
        return nullptr;
    return underLayer;
}

// A click inside the window reaches the OK button at most and is kept from the layer below. A
// click outside is offered to that layer first, and what follows depends on whether it was taken
// and on the time shown.
bool ISpyTrainWindow::MouseDown(const Point& p) {
    if (Inside(p)) return _buttonOK ? _buttonOK->MouseDown(ButtonPoint(p)) : false;
    Layer* below = LayerBelow();
    const bool taken = below && below->MouseDown(p);
    if (_continueWithoutButton) {
        // A click the game took answers at once. One that hit nothing answers only after the
        // waiting time: with 1 second, a click at 0.5 is refused and one at 1.2 answers.
        if (!taken && !(_timer > _notKillTime)) return false;
        Answer(_okName);
        return true;
    }
    // Without that option a click the game took leaves the window unanswered.
    if (taken) return true;
    if (_hasOkButton && _timer > _notKillTime) {
        Answer(_okName);
        return true;
    }
    return false;
}

void ISpyTrainWindow::MouseUp(const Point& p) {
    // The button gets the release even outside the window, so that its pressed flag does not stay
    // set.
    if (_buttonOK) _buttonOK->MouseUp(ButtonPoint(p));
    if (Inside(p)) return;
    Layer* below = LayerBelow();
    if (!below) return;
    for (auto it = below->_widgets.rbegin(); it != below->_widgets.rend(); ++it) (*it)->MouseUp(p);
}

void ISpyTrainWindow::MouseMove(const Point& p) {
    Layer* below = LayerBelow();
    if (_buttonOK) _buttonOK->MouseMove(ButtonPoint(p));
    if (!below) return;
    // Over the window the game below loses its hover.
    const Point passed = Inside(p) ? Point(-1, -1) : p;
    for (auto it = below->_widgets.rbegin(); it != below->_widgets.rend(); ++it) (*it)->MouseMove(passed);
}

void ISpyTrainWindow::Draw() {
    // Without a text there is no window laid out to draw.
    if (_text) {
        Assert(_text->Lines().size() > 0);
        RenderDevice& render = TheRenderDevice();
        render.PushMatrix();
        // Moving to the centre, scaling and moving back makes the window grow around its middle
        // instead of the screen's origin.
        render.Translate(static_cast<float>(_centre.x), static_cast<float>(_centre.y), 0.0f);
        render.Scale(_scale, _scale, 1.0f);
        render.Translate(static_cast<float>(-_centre.x), static_cast<float>(-_centre.y), 0.0f);
        Assert(0 <= _alpha && _alpha <= 1);
        render.PushAlpha(std::clamp(_alpha, 0.0f, 1.0f));
        _targetRect = WindowRect();
        Assert(_targetRect.width >= _fixed.left + _fixed.right);
        Assert(_targetRect.height >= _fixed.bottom + _fixed.top);
        if (_windowTex) {
            render.PushMatrix();
            // The shade is the same nine-patch shifted right and down, drawn first so that the
            // window covers most of it.
            render.Translate(8.0f, -12.0f, 0.0f);
            render.SetBlendMode(RenderDevice::BLEND_NORMAL);
            if (_shadeTex) Texture::Bind(_shadeTex);
            Ui::DrawNinePatch(*_windowTex, _fixed, _targetRect);
            render.PopMatrix();
            Texture::Bind(_windowTex);
            Ui::DrawNinePatch(*_windowTex, _fixed, _targetRect);
        }
        // Centred in the part of the window above the button band.
        const int tx = _x + (_indent.left + _width - _indent.right) / 2;
        // For a height of 200, a band of 50, indents of 20 and a text 80 high, 30 are spare, so
        // the text starts at _y + 50 + 20 + 15. Something is spare only when Layout had to raise
        // the height to the fixed borders.
        const int ty = _y + _buttonBand + _indent.bottom +
                       (_height - _indent.top - _indent.bottom - _text->height - _buttonBand) / 2;
        render.DrawText(Point(tx, ty), *_text, 2, 2);
        if (_buttonOK) {
            render.PushMatrix();
            render.Translate(static_cast<float>(_x + _halfWidth), static_cast<float>(_y + _okButtonY), 0.0f);
            // Origin (0, 0) and scale 1 keep the hit rectangle in the button's own coordinates,
            // the ones ButtonPoint produces.
            _buttonOK->Draw(Point(0, 0), 1.0f);
            render.PopMatrix();
        }
        render.PopAlpha();
        render.PopMatrix();
    }
    // Outside the window's matrix and alpha, so the arrows neither scale nor fade with it and
    // appear even without a text.
    DrawArrows();
}

bool ISpyTrainWindow::ArrowPlace(size_t i, Point& at, float& phase) const {
    if (i >= _arrows.size() || _timer < _arrowDelay) return false;
    const float t = _timer - _arrowDelay;
    at = _arrows[i];
    phase = t;
    if (_arrowDirections[i] == "down") {
        // A falling arrow drops in from above the screen before it bobs.
        const float drop = static_cast<float>(800 - at.y);
        if (drop > _arrowFallSpeed * t) {
            at.y = 800 - Round(_arrowFallSpeed * t);
            phase = 0.0f;
        } else {
            phase = t - drop / _arrowFallSpeed;
        }
    }
    return true;
}

void ISpyTrainWindow::DrawArrows() {
    if (!_arrowTex) return;
    RenderDevice& render = TheRenderDevice();
    Texture::Bind(_arrowTex);
    for (size_t i = 0; i < _arrows.size(); ++i) {
        Point at;
        float phase = 0.0f;
        // The delay is shared by all arrows, so if one is not due yet, none is.
        if (!ArrowPlace(i, at, phase)) return;
        const float m = _bobFrequency * phase * kPi;
        // Squash stays between 0 and 0.1, so the width factor runs from 1.1 to 1.2 while the
        // height factor drops from 1 to 0.91. The eighth-turn shift of pi leaves the arrow
        // slightly squashed when the bob is at its lowest.
        const float squash = std::fabs(0.1f * std::sin(m + kPi / 8.0f));
        const float bob = std::fabs(8.0f * std::sin(m));
        float turn = 0.0f;
        if (_arrowDirections[i] == "left") turn = -90.0f;
        if (_arrowDirections[i] == "up-right") turn = 135.0f;
        // The shadow from the texture's right half, then the arrow from its left half.
        const int shift[2] = {5, 0};
        const float uLeft[2] = {0.5f, 0.0f};
        for (int pass = 0; pass < 2; ++pass) {
            render.PushMatrix();
            render.Translate(static_cast<float>(at.x + shift[pass]), static_cast<float>(at.y - shift[pass]), 0.0f);
            if (turn != 0.0f) render.Rotate(kTurnAxis, turn);
            // Applied inside the rotation, so a turned arrow bobs along its own axis.
            render.Translate(0.0f, bob, 0.0f);
            render.Scale(1.1f + squash, 1.0f - 0.9f * squash, 1.0f);
            render.DrawTexturedQuadUV(Rect(-32, -6, 64, 64), uLeft[pass], uLeft[pass] + 0.5f, 0.0f, 1.0f);
            render.PopMatrix();
        }
    }
}

void ShowTrainWindow(const std::string& layerName, const std::string& textId) {
    Layer* top = Core::mainScreen.Layers().empty() ? nullptr : Core::mainScreen.GetTopLayer();
    if (top) {
        // The game field or map is told before the push, while its layer is still on top.
        if (top->IsWidgetExists("GameField")) {
            top->getWidget("GameField")->AcceptMessage(Message("OnShowWindow"));
        } else if (top->IsWidgetExists("Map")) {
            top->getWidget("Map")->AcceptMessage(Message("OnShowWindow"));
        }
        // One training window at a time.
        Assert(!top->IsWidgetExists("TrainWindow"));
    }
    Layer* layer = Core::guiManager.getLayer(layerName);
    Assert(layer != NULL);
    if (!layer) return;
    Core::mainScreen.pushLayer(layer);
    if (!layer->IsWidgetExists("TrainWindow")) return;
    Widget* window = layer->getWidget("TrainWindow");
    window->AcceptMessage(Message("Init"));
    // An empty id keeps the text named in the layer's XML.
    if (!textId.empty()) window->AcceptMessage(Message("SetTextId", textId));
}
