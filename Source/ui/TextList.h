#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/IController.h"
#include "ui/Widget.h"

class ListController;
class RectangleTexture;
class TiXmlElement;
class ToolTip;
struct Color;
struct Rect;
struct PlayerInfo;

namespace GUI {

// A scrolling list of strings ("ListBox" in layer XML), the player profiles:
// numOfItems visible rows, a selected row that glows, one-row scroll steps
// driven by two scroll buttons, and a hint with the hovered player's progress.
// The scripts fill it with "Add", "Set" and "Delete", scroll it with
// "ScrollUp" and "ScrollDown" and ask "CurrentItem"; a double click on an
// item queues (name, "DoubleClick").
class TextList : public Widget {
public:
    TextList(const std::string& name, const TiXmlElement* elem);

    bool MouseDown(const Point& p) override;
    void MouseDoubleClick(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // One scroll step of a list: the rows move by one over 0.2 s.
    class ScrollTextController : public IController {
    public:
        // direction 0 shows the item above ("ScrollUp"), 1 the one below.
        ScrollTextController(TextList* list, int direction);
        void Update(float dt) override;
        bool IsFinished() override;

    private:
        TextList* _list;
        int _direction;
        float _duration = 0.2f;
    };

    const std::vector<std::string>& Items() const { return _items; }
    int First() const { return _first; }
    int Selected() const { return _selected; }
    int Hovered() const { return _hovered; }
    bool Scrolling() const { return _scrolling; }
    int ScrollOffset() const { return _scrollOffset; }
    int ScrollFade() const { return _scrollFade; }
    int NumOfItems() const { return _numOfItems; }
    // numOfItems from a file is bounded to 0 .. kMaxRows.
    static constexpr int kMaxRows = 600;
    // The row under p, -1 for none (rows below the last item count as rows).
    int RowAt(const Point& p) const;

    // The name of the hovered player, whose record the hint shows; the
    // record itself is looked up when it is needed, as profiles may go.
    static const std::string& HoveredPlayer() { return _hoveredPlayer; }
    static bool HideHint() { return _hideHint; }
    // The controller shared by all lists; null until the first list is made.
    static ListController* HintController() { return _hintController; }
    // At shut-down: the shared controller is taken from the controller manager
    // and deleted (no update follows to do it). The next list makes a new one.
    static void ReleaseHintController();

    // What the hint says of a player: the country (or the altar) with the
    // round, the cycle, and which of the eight country icons to show.
    struct PlayerHint {
        bool hasText = false;
        std::string country;
        std::string cycle;
        int icon = 0;
    };
    static PlayerHint HintFor(const PlayerInfo& player, int round);
    // The icon's place in the 2 x 4 sheet of country icons.
    static void IconUV(int icon, float& uLeft, float& uRight, float& vBottom, float& vTop);

private:
    // The hovered player's progress in the shared hint window over rect.
    void DrawHint(const Rect& rect, const Color& color) const;
    void SelectIndex(int index);
    void SelectItem(const std::string& text);
    void UpdateButtons();
    bool IsItem(int index) const { return 0 <= index && index < static_cast<int>(_items.size()); }

    std::vector<std::string> _items;
    std::string _activeFont = "ButtonActive";
    std::string _normalFont = "ButtonNormal";
    std::string _buttonUp;
    std::string _buttonDown;
    int _step = 60;
    int _numOfItems = 3;
    int _first = 0;
    int _scrollOffset = 0;
    int _scrollFade = 0;
    int _selected = 0;
    int _hovered = -1;
    bool _scrolling = false;

    static ListController* _hintController;
    static std::string _hoveredPlayer;
    static bool _hideHint;
};

}  // namespace GUI

// The one controller that makes the selected rows of all lists glow and fades
// the hint in; it never finishes.
class ListController : public IController {
public:
    ListController();
    ~ListController() override;

    void Update(float dt) override;
    bool IsFinished() override { return false; }

    // The hovered row changed: the hint fades in from nothing.
    void RestartHint() {
        _hintState = 0;
        _hintTimer = 0.0f;
    }
    void HideHint() { _hintState = -1; }

    int Glow() const { return _glow; }
    int HintAlpha() const { return _hintAlpha; }
    int HintState() const { return _hintState; }

    // The window of the hint and the sheet of country icons, shared by all lists.
    ToolTip* Hint() const { return _hint.get(); }
    RectangleTexture* Icons() const { return _icons; }

private:
    int _glow = 0;
    bool _rising = true;
    float _phase = 0.0f;
    int _hintAlpha = 0;
    int _hintState = -1;
    float _hintTimer = 0.0f;
    std::unique_ptr<ToolTip> _hint;
    RectangleTexture* _icons = nullptr;
};
