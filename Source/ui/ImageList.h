#pragma once

#include <memory>
#include <string>

#include "ui/Widget.h"

class RectangleTexture;
class TiXmlElement;
class ToolTip;

// A row of seven small country pictures that the player switches on and off
// one by one: the choice of screensaver backgrounds ("ImageList" in layer
// XML). Countries the active player has not reached yet are locked. The
// scripts set the cells with "EnableBackground" / "DisableBackground" and read
// them with "GetBackgroundState", the cell index as the message's integer; an
// index outside the seven cells changes and answers nothing about any cell.
class ImageList : public Widget {
public:
    static const int kCells = 7;

    ImageList(const std::string& name, const TiXmlElement* elem);
    ~ImageList() override;

    bool MouseDown(const Point& p) override;
    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    bool IsEnabled(int cell) const { return IsCell(cell) && _enabled[cell]; }
    float CellAlpha(int cell) const { return IsCell(cell) ? _imagesAlpha[cell] : 0.0f; }
    // How many cells, from the first, the active player may switch.
    int OpenCells() const;
    // The text that the hint over cell k (counted from 1) shows.
    std::string HintTextId(int k) const;

    // The strip's x span of a cell, relative to the widget.
    static void CellSpan(int cell, int& left, int& right);
    // The cell, counted from 1, that the hint would speak of at the mouse point; 0 for none.
    int HoveredCell(const Point& mouse) const;

private:
    static bool IsCell(int cell) { return 0 <= cell && cell < kCells; }

    RectangleTexture* _lock = nullptr;
    RectangleTexture* _strip = nullptr;
    RectangleTexture* _brightStrip = nullptr;
    bool _enabled[kCells] = {};
    float _imagesAlpha[kCells] = {};
    std::unique_ptr<ToolTip> _toolTip;
    int _cellWidth = 41;
};
