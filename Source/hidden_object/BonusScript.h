#pragma once

#include <string>

#include "core/Geometry.h"

class RectangleTexture;
class Text;

// The paper scroll at the left of a bonus level: the country's god above its crystal, each with a caption,
// behind a window in the paper. When the crystal breaks the scroll unrolls for two seconds (eased at both
// ends) until the crystal fills the window, the paper strips running and the rollers wobbling.
class BonusScript {
public:
    static constexpr float MOVE_DURATION = 2.0f;
    static constexpr int WINDOW_HEIGHT = 180;

    // How far the two roller edges and the rollers shift at unroll progress p.
    struct Wobble {
        float topShift = 0.0f;     // A1: the top edge of each roller, in x
        float bottomShift = 0.0f;  // A2: the bottom edge, in x (the other way)
        float lift = 0.0f;         // B: the rollers move apart by this, in y
    };

    BonusScript();
    BonusScript(const BonusScript&) = delete;
    BonusScript& operator=(const BonusScript&) = delete;

    // The stage's god and crystal (stages 1..7), rolled up. Another stage is reported and shows no pictures.
    void SetCountry(int stage);
    void StartMoving();
    // Open at once: the crystal in the window, no motion.
    void SetOpened();
    void Update(float dt);
    void Draw();

    float GetProgress() const { return _progress; }
    bool IsMoving() const { return _isMoving; }
    float GetMoveTime() const { return _moveTime; }
    // How far the pictures have moved up behind the window.
    float GetPicturesShift() const { return WINDOW_HEIGHT * _progress; }
    const std::string& GetGodTextId() const { return _godTextId; }
    const std::string& GetCrystalTextId() const { return _crystalTextId; }
    RectangleTexture* GetGodPicture() const { return _god; }
    RectangleTexture* GetCrystalPicture() const { return _crystal; }
    static Wobble WobbleAt(float p);

private:
    void DrawRoller(RectangleTexture* texture, float bottomY, const Wobble& w);

    RectangleTexture* _paper;
    RectangleTexture* _paperStrip;
    RectangleTexture* _topRoller;
    RectangleTexture* _topRollerShade;
    RectangleTexture* _bottomRoller;
    RectangleTexture* _bottomRollerShade;
    float _progress = 0.0f;
    Point _position{-50, 321};
    RectangleTexture* _god = nullptr;
    RectangleTexture* _crystal = nullptr;
    bool _isMoving = false;
    float _moveTime = 0.0f;
    std::string _godTextId;
    std::string _crystalTextId;
    // Looked up once per country: a missing caption is reported once, not every frame.
    const Text* _godText = nullptr;
    const Text* _crystalText = nullptr;
};
