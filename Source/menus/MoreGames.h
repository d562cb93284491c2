#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Spline.h"
#include "ui/HandButtonContainer.h"
#include "ui/Widget.h"

class RectangleTexture;
class TiXmlElement;
class ToolTip;

// One game of the more-games page: its picture in a frame that grows and glows under the mouse, a description in
// a tool-tip, and its address opened in the browser on a click. It flies in from the middle of the page and back.
class MoreGamesCell : public Widget {
public:
    enum Motion { FLYING_IN = 0, FLYING_OUT = 1, AT_REST = 2 };

    explicit MoreGamesCell(const TiXmlElement* link);
    ~MoreGamesCell() override;

    bool MouseDown(const Point& p) override;
    void MouseDoubleClick(const Point&) override {}
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Update(float dt) override;
    void Draw() override;

    void SetHome(int x, int y);
    void FlyIn();
    void FlyOut();
    void SetShown(bool shown) { _shown = shown; }

    const std::string& EntryName() const { return _entryName; }
    const std::string& Link() const { return _link; }
    const std::string& Description() const { return _description; }
    bool IsShown() const { return _shown; }
    int Motion() const { return _motion; }
    float Alpha() const { return _alpha; }
    float Glow() const { return _glow; }
    float Scale() const { return _scale; }
    Point Centre() const { return Point(_cx, _cy); }
    Point Home() const { return Point(_homeX, _homeY); }
    const Rect& HitRect() const { return _hit; }
    ToolTip* Tip() const { return _tip.get(); }

private:
    void UpdateHitRect();
    bool Inside(const Point& p) const;
    void SetPaths(float fromX, float fromY, float toX, float toY);

    std::unique_ptr<RectangleTexture> _picture;
    RectangleTexture* _frame = nullptr;
    std::string _link;
    std::string _description;
    std::unique_ptr<ToolTip> _tip;
    int _cx = 0, _cy = 0;
    int _homeX = 0, _homeY = 0;
    float _alpha = 1.0f;
    float _glow = 0.0f;
    float _scale = 1.0f;
    Rect _hit;
    SplinePath<float> _pathX, _pathY;
    float _clock = 0.0f;
    bool _mouseOver = false;
    bool _pressed = false;
    float _hover = 0.0f;
    float _flyInStart = 0.0f, _flyInDuration = 0.0f;
    float _flyOutStart = 0.0f, _flyOutDuration = 0.0f;
    std::string _entryName;
    bool _shown = false;  // on the page that is shown, or flying
    int _motion = AT_REST;
};

struct MoreGamesPage {
    std::vector<std::unique_ptr<MoreGamesCell>> cells;  // at most six
    int rows = 1;
};

// The page of the maker's other games: pages of up to six entries read from the optional advertisement folder,
// turned with the layer's buttons, and a large "try" button when the cross-promotion settings ask for it.
class MoreGames : public Widget {
public:
    MoreGames(const std::string& name, const TiXmlElement* element);
    ~MoreGames() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Update(float dt) override;
    void Draw() override;
    void Reset() override {}
    void AcceptMessage(const Message& message) override;
    virtual void LoadLinks(const TiXmlElement* root);

    const std::vector<std::unique_ptr<MoreGamesPage>>& Pages() const { return _pages; }
    size_t CurrentPage() const { return _current; }
    HandButtonContainer& Buttons() { return _buttons; }

private:
    static void LayOut(MoreGamesPage& page);
    void Turn(int step);

    std::vector<std::unique_ptr<MoreGamesPage>> _pages;
    RectangleTexture* _background = nullptr;
    HandButtonContainer _buttons;
    std::unique_ptr<RectangleTexture> _bigNormal, _bigActive, _bigPressed;
    size_t _current = 0;
};
