#include "match3/FieldEffects.h"

#include <algorithm>
#include <cstdlib>

#include "match3/Match3.h"

namespace {

// Fades every square of the field in (or out), the middle first, and the field's own fade with them.
class FieldAppearanceNew : public GameEffectNew {
public:
    FieldAppearanceNew(float speed, Match3& field, bool disappear, float delay)
        : GameEffectNew("FieldAppearance", speed), _field(field), _disappear(disappear), _delay(delay) {}

    void Update(float dt) override {
        _delay -= dt;
        if (_delay >= 0.0f) return;
        _time += _speed * dt;
        if (_time >= 1.0f) {
            _time = 1.0f;
            _done = true;
        }
        const int base = int(_disappear ? 510.0f - 510.0f * _time : 510.0f * _time);
        _field.FieldFade() = _disappear ? 1.0f - _time : _time;
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                const int a = std::abs((5 - i) + std::abs(5 - j));
                _field.Grid().At(i, j).alpha = std::clamp(base - a * 255 / 22, 0, 255);
            }
        }
    }
    bool IsFinished() override { return _killed || _done; }
    void Draw() override {}

private:
    Match3& _field;
    bool _disappear;
    float _delay;
    bool _done = false;
};

}  // namespace

namespace FieldEffects {

std::unique_ptr<GameEffectNew> FieldAppearance(Match3& field, float speed, bool disappear, float delay) {
    return std::make_unique<FieldAppearanceNew>(speed, field, disappear, delay);
}

// The effects below come with their pictures and classes; until they are there the field starts none of
// them and plays on the same.
std::unique_ptr<GameEffectNew> LevelStartText(Match3&, const Point&, float, RectangleTexture*) { return nullptr; }
std::unique_ptr<GameEffectNew> GoText(Match3&, float, RectangleTexture*, const Point&) { return nullptr; }
std::unique_ptr<GameEffectNew> HintFrame(Match3&, const Rect&, float, const Point&, const Point&, int) { return nullptr; }
std::unique_ptr<GameEffectNew> LetterText(Match3&, const std::string&, const Point&, float, int, const std::string&) {
    return nullptr;
}
std::unique_ptr<GameEffectNew> ComboText(Match3&, const Point&, RectangleTexture*) { return nullptr; }
std::unique_ptr<GameEffectNew> ScoreLevitation(Match3&, const Point&, const std::string&, bool, int) { return nullptr; }
std::unique_ptr<GameEffectNew> ChipBurst(Match3&, const Point&) { return nullptr; }
std::unique_ptr<GameEffectNew> LockBreak(Match3&, int, const std::string&, float, int, int, const Point&) {
    return nullptr;
}
IController* LookBackground(Match3&) { return nullptr; }

}  // namespace FieldEffects
