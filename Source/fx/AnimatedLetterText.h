#pragma once

#include <string>
#include <vector>

#include "core/Spline.h"
#include "fx/EffectsContainer.h"

class RectangleTexture;

// The title a level opens with: the word for a round and the player's round number, whose letters
// fly in one after another, rest, grow a little, then turn and shrink away into a pulsing glow,
// some of them leaving a sparkle behind. The owner updates and draws it and reads whether it is over.
class AnimatedLetterText {
public:
    struct Letter {
        int flyX = 0, flyY = 0;  // where the letter starts, from its place
        float cellX = 0.0f, cellY = 16.0f;
        float landing = 0.0f;  // reaches 0 when the letter has landed, then runs on to 1
        float glowProgress = 0.0f;
        bool glowStarted = false;
        float glowPhase = 0.0f;
        std::string letter;
        float timer = 0.0f;  // negative while the letter waits
        bool noSparkle = false;
        bool first = false;
        std::string font = "Round";
        float baseAlpha = 0.0f;
        int width = 0;       // the letter's own width in the font
        int fontHeight = 0;  // the font's line height
    };

    // At (525, 250), started at speed 1 after 2 units.
    AnimatedLetterText();
    AnimatedLetterText(const AnimatedLetterText&) = delete;
    AnimatedLetterText& operator=(const AnimatedLetterText&) = delete;

    // New letters for the active player's round; times are in units of 1 / speed seconds.
    void Start(float speed, float delay);
    void Update(float dt);
    // Also decides whether the title is over: every letter has glowed out.
    void Draw();

    bool IsFinished() const { return _finished; }
    const std::vector<Letter>& Letters() const { return _letters; }
    const std::string& Caption() const { return _caption; }
    EffectsContainer& Sparkles() { return _sparkles; }

    int _x = 525;
    int _y = 250;

private:
    // The letter's turn in degrees; the letter pass leaves out the very first instant of the arrival.
    float Rotation(const Letter& letter, bool fromZero) const;

    SplinePath<float> _rotation;
    SplinePath<float> _shrink;
    bool _finished = false;
    std::vector<Letter> _letters;
    RectangleTexture* _glow = nullptr;
    EffectsContainer _sparkles;
    float _speed = 1.0f;
    float _time = 0.0f;
    std::string _caption;
};
