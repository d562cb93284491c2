/*
 * Shows the hi-score table as rows that fade in one after another, with a title effect sweeping
 * down. A "Start" message copies the table into ready-made row texts and gives each row a later
 * negative start time; Update then moves the rows and the title until every row is fully shown,
 * and Draw turns each row's time into an alpha. The end of the animation goes through the same
 * "Finish" message that can also be sent from outside to skip it. "Clear" empties the rows, and
 * without rows the buttons take no mouse input.
 */
#include "menus/HiScores.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "fx/ParticleEffect.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/HandButtonSimple.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

namespace Menus {

std::string HiScorePlace(int stage, int round) {
    const int country = stage >= 1 && stage <= 7 ? stage : 1;
    // The country's text is looked up by a key built here, so the text resources need "Country1"
    // to "Country7".
    return GetStringResource("Country" + std::to_string(country)) + " - " + GetStringResource("Round") + " " +
           std::to_string(std::max(1, round));
}

}  // namespace Menus

namespace {
const int kRows = 10;

// A row's columns: the centre from the row's start and the widest a text may be drawn. Each column keeps clear
// of the next; a longer name or place ("Phoenicia - Round 10") is drawn smaller to fit.
struct Column {
    int centre;
    int width;
};
// Measured from the row's start, the columns span -7 to 19, 27 to 147, 157 to 337, 350 to 440 and
// 450 to 530. Moving or widening one means checking its neighbours.
const Column kNumber{6, 26}, kName{87, 120}, kPlace{247, 180}, kJourney{395, 90}, kScore{490, 80};

// Draws text in the bound font centred in its column, shrunk when it would be wider.
void DrawInColumn(const Column& column, const HiScoresRow& row, int dy, const std::string& text) {
    RenderDevice& device = TheRenderDevice();
    const int width = device.GetTextWidth(text);
    const float scale = width > column.width ? static_cast<float>(column.width) / static_cast<float>(width) : 1.0f;
    device.DrawString(row.x + column.centre, row.y + dy, text, scale, false, 2);
}
}  // namespace

HiScores::HiScores(const std::string& name, const TiXmlElement* element) : Widget(name) {
    _x = 0;
    _y = 0;
    _width = 800;
    _height = 600;
    _background = FindTexture("#HiScoresBackGround");
    if (_background) _background->_filter = 1;
    _buttons.Add(new HandButtonSimple("Ok", this, FindTexture("#HiScoresOkNormal"), FindTexture("#HiScoresOkActive"),
                                      FindTexture("#HiScoresOkPressed"), 402, 90));
    const TiXmlElement* text = element ? element->FirstChildElement("Text") : nullptr;
    // The layout may name another title text and move it; without a "position" the title stays at
    // the header's default place.
    if (text) {
        std::string id;
        ReadXmlStringAttribute(text, id, "name");
        _title = GetStringResource(id);
        if (const TiXmlElement* position = text->FirstChildElement("position")) {
            ReadXmlCoordinateAttribute(position, _titlePos.x, "x");
            ReadXmlCoordinateAttribute(position, _titlePos.y, "y");
        }
    } else {
        _title = GetStringResource("HiScores");
    }
    _cycleWord = GetStringResource("Cycle");
    // The word may carry the space other screens join it by; here the number follows after one space.
    while (!_cycleWord.empty() && _cycleWord.back() == ' ') _cycleWord.pop_back();
}

// Texts are copied here, so a later change to the table shows only after the next "Start". Table
// lines are counted from 1.
void HiScores::Start() {
    _rows.clear();
    const std::vector<HiScoresElem>& table = gameInfo.HiScores();
    for (int i = 1; i <= kRows && i <= static_cast<int>(table.size()); ++i) {
        const HiScoresElem entry = gameInfo.getHiScoresLine(i);
        HiScoresRow row;
        row.x = 40;
        row.y = 310 - 30 * (i - 1);
        // Update adds 1.4 a second, so the first row appears after about 0.36 s and each further
        // one 0.18 s later; the tenth starts at -2.75 and is full after about 2.7 s.
        row.time = -0.5f - 0.25f * float(i - 1);
        row.name = entry.name;
        row.score = std::to_string(entry.score);
        row.cycle = std::to_string(entry.cycle);
        row.place = Menus::HiScorePlace(entry.stage, entry.round);
        _rows.push_back(row);
    }
    _finished = false;
    _titleTime = -0.25f;
    Sound::soundSystem.PlaySample("HighScores");
}

void HiScores::AcceptMessage(const Message& message) {
    if (message.is("Start")) {
        Start();
    } else if (message.is("Clear")) {
        _rows.clear();
        _effects.Clear();
        // The effect belongs to _effects, so the pointer must not outlive the clearing.
        _titleEffect = nullptr;
    } else if (message.is("Finish")) {
        for (HiScoresRow& row : _rows) row.time = 2.0f;
        _finished = true;
    }
}

// Returns false whether or not a button took the press.
bool HiScores::MouseDown(const Point& p) {
    if (!_rows.empty()) _buttons.MouseDown(p);
    return false;
}

void HiScores::MouseUp(const Point& p) {
    if (!_rows.empty()) _buttons.MouseUp(p);
}

void HiScores::MouseMove(const Point& p) {
    if (!_rows.empty()) _buttons.MouseMove(p);
}

void HiScores::Update(float dt) {
    Widget::Update(dt);
    // The buttons are updated before the early return below, so they stay alive once the rows are
    // shown.
    for (HandButton* button : _buttons.Buttons()) button->Update(dt);
    if (_finished) return;
    // Assumed finished until a row proves otherwise. A row is tested before it is moved, so one
    // that reaches 1 in this update still holds the end back until the next.
    _finished = true;
    for (HiScoresRow& row : _rows) {
        if (row.time < 1.0f) {
            row.time += 1.4f * dt;
            _finished = false;
        } else {
            row.time += dt;
        }
        row.time = std::min(row.time, 2.0f);
    }
    _titleTime += 0.57f * dt;
    // The effect exists only while the title time is between 0 and 1, about 1.75 s, and sinks from
    // 420 to 150. If it can't be added, the next update in that span tries again.
    if (_titleTime > 0.0f && _titleTime <= 1.0f) {
        if (!_titleEffect) {
            _titleEffect = _effects.AddEffect("HiScores");
            if (_titleEffect) {
                _titleEffect->posX = 400.0f;
                _titleEffect->posY = 440.0f;
                _titleEffect->Reset();
            }
        }
        if (_titleEffect) _titleEffect->posY = 420.0f - 270.0f * _titleTime;
    } else if (_titleTime > 1.0f && _titleEffect) {
        _titleEffect->Finish();
        _titleEffect = nullptr;
    }
    if (_finished) AcceptMessage(Message("Finish"));
}

void HiScores::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.PushColor(_color);
    if (_background) {
        Texture::Bind(_background);
        // Centred by the image size but drawn at the texture size, so the picture itself sits on
        // the panel's position even if its texture is larger.
        device.DrawTexturedQuad(_panelPos.x - _background->_imageWidth / 2, _panelPos.y - _background->_imageHeight / 2,
                                _background->_textureWidth, _background->_textureHeight);
    }
    device.BindFont("NamePanel");
    device.DrawString(_titlePos.x, _titlePos.y, _title, 1.0f, false, 2);
    _buttons.Draw(Point(0, 0), 1.0f);
    for (size_t i = 0; i < _rows.size(); ++i) {
        const HiScoresRow& row = _rows[i];
        if (row.time < 0.0f) continue;
        const float time = std::min(row.time, 1.0f);
        AssertOnce(0 <= time && time <= 1, "HiScores row", _name);
        // A slow start to the fade: half way through, the alpha is only about 0.29.
        const float a = std::min(1.0f, 1.0f - std::cos(time * 3.14159265f / 2.0f));
        device.PushAlpha(std::clamp(a, 0.0f, 1.0f));
        device.PushMatrix();
        // With this shift the first row is drawn at height 414 and the tenth at 144.
        device.Translate(98.0f, 104.0f, 0.0f);
        device.BindFont("TextInPanel17");
        DrawInColumn(kNumber, row, 0, std::to_string(i + 1));
        device.BindFont("HiScore");
        DrawInColumn(kName, row, -3, row.name);
        device.BindFont("TextInPanel17");
        DrawInColumn(kPlace, row, 0, row.place);
        DrawInColumn(kJourney, row, 0, _cycleWord + " " + row.cycle);
        device.BindFont("HiScore");
        DrawInColumn(kScore, row, -3, row.score);
        device.PopMatrix();
        device.PopAlpha();
    }
    // Drawn after the rows, so the title effect passes over them.
    _effects.Draw();
    device.PopColor();
}
