/*
 * Shows _numOfItems rows of a longer list of strings and lets the mouse and messages select and
 * scroll. The selected item is _first + _selected, since _selected and _hovered count visible
 * rows, not items. A scroll message hands a ScrollTextController to the controller manager; it
 * animates _scrollOffset and _scrollFade, which Draw reads, and moves _first only when the step
 * ends. All lists share one ListController, whose Update yields the glow of the selected row and
 * the alpha of the hint, and one hovered player name.
 */
#include "ui/TextList.h"

#include <algorithm>
#include <cmath>

#include "core/Interpolation.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/ControlSupport.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/TextureLookup.h"
#include "ui/ToolTip.h"
#include "ui/TextResources.h"

namespace GUI {

ListController* TextList::_hintController = nullptr;
std::string TextList::_hoveredPlayer;
bool TextList::_hideHint = false;

TextList::TextList(const std::string& name, const TiXmlElement* elem) : Widget(name) {
    _freeze = true;
    ReadXmlCoordinateAttribute(elem, _width, "width");
    ReadXmlCoordinateAttribute(elem, _step, "step");
    ReadXmlIntAttribute(elem, _numOfItems, "numOfItems");
    // Rows of one unit over the whole screen are the most a list can show.
    if (_numOfItems < 0 || _numOfItems > kMaxRows) {
        // A negative count becomes 0 and one above kMaxRows becomes kMaxRows: -5 gives 0, 1000
        // gives 600.
        const int bounded = _numOfItems < 0 ? 0 : kMaxRows;
        Log::WriteErrorOnce("ListBox rows", name, "ListBox",
                            name + ": numOfItems " + std::to_string(_numOfItems) + " taken as " + std::to_string(bounded));
        _numOfItems = bounded;
    }
    for (const TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string kind = child->Value();
        if (kind == "position") {
            ReadControlPosition(*this, child);
        } else if (kind == "items") {
            for (const TiXmlElement* item = child->FirstChildElement("item"); item;
                 item = item->NextSiblingElement("item")) {
                _items.push_back(item->GetText() ? item->GetText() : "");
            }
        } else if (kind == "font") {
            ReadXmlStringAttribute(child, _normalFont, "normal");
            ReadXmlStringAttribute(child, _activeFont, "active");
        } else if (kind == "buttonScrollUp") {
            _buttonUp = child->GetText() ? child->GetText() : "";
        } else if (kind == "buttonScrollDown") {
            _buttonDown = child->GetText() ? child->GetText() : "";
        }
    }
    // The first list makes the controller and later ones reuse it, so the selected rows of all
    // lists glow in step.
    if (!_hintController) {
        _hintController = new ListController;
        Core::controllerManager.addController(_hintController);
    }
}

void TextList::ReleaseHintController() {
    // The pointer is cleared after the deletion because Draw and MouseMove test it, and the next
    // constructor makes a new controller only when it is null.
    Core::controllerManager.Delete(_hintController);
    _hintController = nullptr;
}

int TextList::RowAt(const Point& p) const {
    // _x is the middle of the list, so the rows reach half the width to either side. The sums are
    // made in long long so that extreme coordinates cannot overflow an int.
    const long long left = static_cast<long long>(_x) - _width / 2;
    if (p.x < left || p.x > left + _width) return -1;
    // Row i covers y - i * step .. y - i * step + step - 1; rows without height cover nothing.
    if (_step <= 0) return -1;
    // Counts down from the top edge of row 0. With _y 300 and _step 60, a point at 359 gives 0 and
    // one at 300 gives 59, both row 0; 299 gives 60, which is row 1.
    const long long below = static_cast<long long>(_y) + _step - 1 - p.y;
    if (below < 0) return -1;
    const long long row = below / _step;
    return row < _numOfItems ? static_cast<int>(row) : -1;
}

bool TextList::MouseDown(const Point& p) {
    Widget::MouseDown(p);
    if (_numOfItems <= 0) return false;
    const int row = RowAt(p);
    // A list with fewer items than rows has empty rows at the bottom; a press there is not taken
    // and leaves the selection alone.
    if (row < 0 || !IsItem(_first + row)) return false;
    _selected = row;
    return true;
}

void TextList::MouseDoubleClick(const Point& p) {
    // MouseDown selects the row first, so whoever handles the message can already ask for the
    // current item.
    if (MouseDown(p)) Core::messageManager.putMessage(Message(_name, "DoubleClick"));
}

void TextList::MouseMove(const Point& p) {
    // The old row is kept because _hovered is cleared before the base class runs; the comparison
    // below then restarts the hint only when the mouse enters another row, not at every move.
    const int remembered = _hovered;
    _hovered = -1;
    Widget::MouseMove(p);
    const int row = RowAt(p);
    if (row >= 0) {
        _hovered = row;
        if (row != remembered && IsItem(_first + row)) {
            _hoveredPlayer = _items[_first + row];
            if (_hintController) _hintController->RestartHint();
        }
    } else if (_hintController) {
        // This state leaves the hint's alpha at its last value; the window goes away because
        // _hovered is now -1 and Draw finds no hovered row.
        _hintController->HideHint();
    }
}

void TextList::SelectIndex(int index) {
    if (!IsItem(index)) return;
    // Puts the item in the bottom row, or counts from the top when too few items precede it. With
    // three rows, index 5 gives _first 3 and _selected 2; index 1 would give _first -1, so _first
    // becomes 0 and _selected 1.
    _first = index - _numOfItems + 1;
    _selected = _numOfItems - 1;
    if (_first < 0) {
        _first = 0;
        _selected = index;
    }
}

void TextList::SelectItem(const std::string& text) {
    // Of equal strings the first one is selected; a text that is not in the list changes nothing.
    for (size_t i = 0; i < _items.size(); ++i) {
        if (_items[i] == text) {
            SelectIndex(static_cast<int>(i));
            return;
        }
    }
}

void TextList::UpdateButtons() {
    // The buttons are widgets of the same layer, found by name at each call; a layer or button
    // that does not exist is passed over.
    if (_layerName.empty() || (_buttonUp.empty() && _buttonDown.empty())) return;
    Layer* layer = Core::guiManager.getLayer(_layerName);
    if (!layer) return;
    const int count = static_cast<int>(_items.size());
    if (!_buttonUp.empty() && layer->IsWidgetExists(_buttonUp)) {
        layer->getWidget(_buttonUp)->AcceptMessage(Message("Active", _first < count - _numOfItems ? 1 : 0));
    }
    if (!_buttonDown.empty() && layer->IsWidgetExists(_buttonDown)) {
        layer->getWidget(_buttonDown)->AcceptMessage(Message("Active", _first != 0 ? 1 : 0));
    }
}

void TextList::AcceptMessage(const Message& message) {
    const std::string& word = message.publisher;
    if (word == "ScrollUp") {
        // The controller's constructor sets _scrolling at once, so a second scroll message during
        // a step is dropped, not queued.
        if (_first >= 1 && !_scrolling) {
            // While the rows move down the top row shows the item above, so the
            // selection counts one row further.
            _selected += 1;
            Core::controllerManager.addController(new ScrollTextController(this, 0));
        }
    } else if (word == "ScrollDown") {
        if (_first < static_cast<int>(_items.size()) - _numOfItems && !_scrolling) {
            Core::controllerManager.addController(new ScrollTextController(this, 1));
        }
    } else if (word == "UpdateButtons") {
        UpdateButtons();
    } else if (word == "Add") {
        _items.push_back(message.data);
        SelectIndex(static_cast<int>(_items.size()) - 1);
        UpdateButtons();
    } else if (word == "SetNeedHideHint") {
        _hideHint = message.integerParam > 0;
    } else if (word == "Set") {
        SelectItem(message.data);
        UpdateButtons();
    } else if (word == "Delete") {
        for (size_t i = 0; i < _items.size(); ++i) {
            if (_items[i] != message.data) continue;
            // Only the first match goes, and the loop must end after it because the erase has
            // shifted the items behind it.
            _items.erase(_items.begin() + static_cast<long>(i));
            const int next = static_cast<int>(i);
            // Selects the item that moved into the gap, or the new last one: deleting the third of
            // three items selects index 1. With nothing left the index is -1, which SelectIndex
            // ignores.
            SelectIndex(IsItem(next) ? next : static_cast<int>(_items.size()) - 1);
            break;
        }
        UpdateButtons();
    }
}

Message TextList::QueryState(const Message& message) {
    if (!message.is("CurrentItem")) return Message();
    const int index = _first + _selected;
    // A selection without an item, as in an empty list, is answered with an empty string.
    return Message(_name, IsItem(index) ? _items[index] : std::string());
}

TextList::PlayerHint TextList::HintFor(const PlayerInfo& player, int round) {
    int stage = player.stage;
    // Past the last level of the last country the player stands before the first again.
    if (stage == 7 && player.level == 4) {
        stage = 1;
        round = 1;
    }
    PlayerHint hint;
    // Stages 1 to 7 take icons 0 to 6 and stage 0, the altar, takes icon 7; the next line caps
    // higher stages at 7 too.
    hint.icon = stage - 1 < 0 ? 7 : stage - 1;
    if (hint.icon > 7) hint.icon = 7;
    // Above stage 7 there is an icon but no text, and DrawHint then leaves both lines out.
    if (stage > 7) return hint;
    hint.hasText = true;
    if (stage == 0) {
        hint.country = GetStringResource("AltarOfPoseidon");
    } else {
        hint.country = GetStringResource("Country" + ToString(stage)) + " - " + ToString(round) + " " +
                       GetStringResource("RoundSmall");
    }
    hint.cycle = " " + GetStringResource("Cycle") + ToString(player.cycle);
    return hint;
}

void TextList::IconUV(int icon, float& uLeft, float& uRight, float& vBottom, float& vTop) {
    // The integer division picks the column, four icons in each, and the remainder the row from
    // the top. Icon 6 is column 1, row 2: u 0.5 to 1, v 0.25 to 0.5.
    uLeft = (icon / 4) / 2.0f;
    uRight = uLeft + 0.5f;
    vBottom = 1.0f - (icon % 4 + 1) / 4.0f;
    vTop = vBottom + 0.25f;
}

void TextList::Draw() {
    if (gameInfo.isScreensaver()) return;
    RenderDevice& device = TheRenderDevice();
    int rows = _numOfItems;
    int item = _first;
    int top = _y;
    // A positive offset moves the rows up and needs one more row at the bottom. With _step 60 and
    // offset 20, the top row stands at _y + 20 and the extra fourth of three rows at _y - 160.
    if (_scrollOffset > 0) {
        rows = _numOfItems + 1;
        top = _y + _scrollOffset;
    } else if (_scrollOffset < 0) {
        rows = _numOfItems + 1;
        item = _first - 1;
        // The item above is drawn first and comes down from one step higher: with _step 60 and
        // offset -20 it stands at _y + 40, and it reaches _y when the offset is -60.
        top = _y + _step + _scrollOffset;
    }
    const int glow = _hintController ? _hintController->Glow() : 0;
    for (int i = 0; i < rows && item + i < static_cast<int>(_items.size()); ++i) {
        if (item + i < 0) continue;
        const std::string& text = _items[item + i];
        const int rowY = top - i * _step;
        device.BindFont(_normalFont);
        device.SetColor(_color);
        // The row that comes in fades in, the one that goes fades out.
        if (_scrollOffset > 0) {
            if (i == 0) device.SetAlpha(255 - _scrollFade);
            if (i == rows - 1) device.SetAlpha(_scrollFade);
        } else if (_scrollOffset < 0) {
            if (i == 0) device.SetAlpha(_scrollFade);
            if (i == rows - 1) device.SetAlpha(255 - _scrollFade);
        }
        if (i == _selected) device.BindFont(_activeFont);
        device.DrawString(_x - 4, rowY, text, 0.8f, false, 2);
        // The selected row is drawn a second time, added onto the first, with the shared glow as
        // its strength. The current alpha is multiplied in, so a selected row that is fading glows
        // less as well.
        if (i == _selected) {
            const int alpha = static_cast<int>(device.GetCurrentColor() >> 24);
            device.SetAlpha(TruncateToInt(alpha / 255.0 * glow));
            device.SetBlendMode(RenderDevice::BLEND_ADD);
            device.DrawString(_x - 4, rowY, text, 0.8f, false, 2);
            device.SetBlendMode(RenderDevice::BLEND_NORMAL);
            device.ResetColor();
        }
        // No hint is drawn during a scroll step, when the rows lie between their resting places.
        if (i == _hovered && !_scrolling && _hintController && _hintController->Hint()) {
            const ToolTip& tip = *_hintController->Hint();
            const int alpha = TruncateToInt(_color.alpha / 255.0 * _hintController->HintAlpha());
            DrawHint(Rect(_x - 4 + 180, rowY - 35, tip._width + tip._extraWidth, 137),
                     Color(255, 255, 255, static_cast<unsigned char>(alpha)));
        }
    }
    device.ResetColor();
}

void TextList::DrawHint(const Rect& rect, const Color& color) const {
    // The flag is static, so "SetNeedHideHint" sent to one list hides the hint of all.
    if (_hideHint) return;
    RenderDevice& device = TheRenderDevice();
    device.SetColor(color);
    ToolTip& tip = *_hintController->Hint();
    tip._anchor = Point(rect.x, rect.y);
    // The anchor is written directly, without ShowAt, so the mirror axis that the tool-tip derives
    // from it has to be worked out here again.
    tip._centreX = rect.x + (tip._leftOffset.x + tip._rightOffset.x) / 2;
    // The window is never shown the tool-tip's way; the colour fades it.
    tip._alpha = 1.0f;
    tip.Draw();

    // The player is looked up by name at each drawing, so the hint follows changes in the record
    // while it is open.
    const PlayerInfo& player = gameInfo.GetPlayer(_hoveredPlayer);
    const PlayerHint hint = HintFor(player, gameInfo.GetRoundNumber(player));
    const int centreX = rect.x + rect.width / 2;
    if (RectangleTexture* icons = _hintController->Icons()) {
        float uLeft, uRight, vBottom, vTop;
        IconUV(hint.icon, uLeft, uRight, vBottom, vTop);
        Texture::Bind(icons);
        device.DrawTexturedQuadUV(Rect(centreX - 64, rect.y + rect.height / 2 - 46, 128, 128), uLeft, uRight,
                                  vBottom, vTop);
    }
    if (hint.hasText) {
        device.BindFont("bonus");
        device.DrawString(centreX, rect.y + 25, hint.country, 1.0f, false, 2);
        device.DrawString(centreX, rect.y + 10, hint.cycle, 1.0f, false, 2);
    }
    device.ResetColor();
}

TextList::ScrollTextController::ScrollTextController(TextList* list, int direction)
    : _list(list), _direction(direction) {
    // Set here, not in Update, so that the list refuses further steps from the moment the
    // controller exists.
    _list->_scrolling = true;
}

void TextList::ScrollTextController::Update(float dt) {
    const float f = _time / _duration;
    int offset = TruncateToInt(f * _list->_step);
    // At least one unit, because Draw takes the direction from the sign of the offset and an
    // offset of 0 means no scrolling. Halfway through with _step 60 the offset is 30 and the fade
    // 127.
    if (offset < 1) offset = 1;
    _list->_scrollOffset = _direction == 0 ? -offset : offset;
    _list->_scrollFade = TruncateToInt(f * 255);
    _time += dt;
}

// Asking also completes the step: once the time is up, each call moves _first by one, so it must
// not be asked again after it has returned true.
bool TextList::ScrollTextController::IsFinished() {
    if (_time < _duration) return false;
    TextList& list = *_list;
    list._scrollOffset = 0;
    if (_direction == 1) {
        list._first += 1;
        // _first has gone up by one, so the row goes down by one to keep the same item: _first 2
        // with row 1 becomes _first 3 with row 0, item 3 both times. A selection already in row 0
        // stays there and passes to the next item.
        list._selected -= 1;
        if (list._selected < 0) list._selected = 0;
    } else {
        list._first -= 1;
        // "ScrollUp" has already added one to the row, which keeps the item selected once _first
        // drops. From the last of three rows it stands at 3 and is cut back to 2, so the selection
        // passes to the item above.
        if (list._selected > list._numOfItems - 1) list._selected = list._numOfItems - 1;
    }
    list._scrolling = false;
    // Comes after _first has changed, since the buttons are switched according to it.
    list.UpdateButtons();
    return true;
}

}  // namespace GUI

// Builds the hint window with no text of its own, as DrawHint paints the icon and the lines over
// it. The extra height and width make room for them, and _silent keeps the tool-tip's sound off.
ListController::ListController()
    : _hint(new ToolTip("", "#HintWindow", Point(470, 341), Point(0, 0), Point(0, 0), 174, false)),
      _icons(FindTexture("#CountryIcons")) {
    _hint->_alpha = 0.0f;
    _hint->SetFont("Hint");
    _hint->_extraHeight = 80;
    _hint->_extraWidth = 122;
    _hint->_silent = true;
    // Wide enough for the longest country line.
    int widest = 0;
    // Measures the line of each of the seven countries with a two-digit round number.
    for (int n = 1; n <= 7; ++n) {
        const std::string line =
            GetStringResource("Country" + ToString(n)) + " - " + ToString(10) + " " + GetStringResource("RoundSmall");
        widest = std::max(widest, TheRenderDevice().GetStringWidth(line, "Help"));
    }
    // Leaves 30 units beyond the widest line. With a window of 60 and a line of 200, 60 + 122
    // falls short of 230, so the extra width becomes 170.
    if (_hint->_width + _hint->_extraWidth < widest + 30) _hint->_extraWidth = widest + 30 - _hint->_width;
}

ListController::~ListController() = default;

void ListController::Update(float dt) {
    // One rise or fall takes 1 / 1.4, about 0.7 seconds; each time the phase wraps, the direction
    // turns.
    _phase += 1.4f * dt;
    if (_phase >= 1.0f) {
        _phase -= std::floor(_phase);
        _rising = !_rising;
    }
    float e = ease(_phase, 0.3f, 0.3f);
    int level = e <= 0.0f ? 0 : e >= 1.0f ? 255 : TruncateToInt(e * 255.0f);
    // A fall uses the same curve turned over: level 60 gives a glow of 60 when rising and 195 when
    // falling.
    _glow = _rising ? level : 255 - level;

    if (_hintState == 0) {
        // The hint is fully there after half a second; a quarter of a second gives 127. In state
        // -1 neither branch runs and the alpha stays put.
        _hintTimer += 2.0f * dt;
        if (_hintTimer >= 1.0f) {
            _hintState = 1;
        } else {
            _hintAlpha = TruncateToInt(_hintTimer * 255.0f);
        }
    } else if (_hintState == 1) {
        _hintAlpha = 255;
    }
}
