#pragma once

#include <memory>
#include <string>

#include "state/PlayerInfo.h"
#include "ui/Widget.h"

class Match3;
class TiXmlElement;

namespace Gallery {

// The gallery's field screen: a match-3 level in play on which every game effect and panel of the field
// shows in turn, over and over: combo images and rising scores, lightning and bursting chips, the sun's
// rays and ring and its killer rays, the time bonus filling the bar and the time turning into score,
// flying bonuses and swapped chips, the warnings' letters. "Init" starts the level and the round anew.
class FieldEffectsDemo : public Widget {
public:
    // Seconds of one round of effects.
    static constexpr float kRound = 8.0f;
    // Seconds of the level's intro before the first round.
    static constexpr float kIntro = 5.0f;

    FieldEffectsDemo(const std::string& name, const TiXmlElement* elem);
    ~FieldEffectsDemo() override;

    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;

    // Null until the screen was first opened.
    Match3* Field() const { return _field.get(); }
    float Clock() const { return _clock; }

private:
    void Start();
    // Every effect whose moment lies in (from, to] of the round.
    void StartEffects(float from, float to);

    // The field plays on the active player's record; what it was is put back when the show is left.
    void KeepPlayerRecord();
    void RestorePlayerRecord();

    std::unique_ptr<Match3> _field;
    float _clock = 0.0f;
    std::unique_ptr<PlayerInfo> _playerRecord;
    std::string _playerName;
};

}  // namespace Gallery
