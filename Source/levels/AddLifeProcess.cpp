/*
 * Grants the life and starts the sound and the effect in the constructor, so Update and Draw only
 * run the show that follows. Both work from one clock, _time, which climbs from -1; the number
 * appears at 0 and the process is finished at 1.
 */
#include "levels/AddLifeProcess.h"

#include <algorithm>
#include <cmath>

#include "core/Math.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "levels/ISpyPanel.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"

namespace {

const float kTwoPi = 6.283185f;
const float kPulsesPerSecond = 1.5f;

}  // namespace

AddLifeProcess::AddLifeProcess(ISpyPanel* panel) : _panel(panel) {
    const Point livesPos = panel ? panel->LivesPos() : Point();
    if (ParticleEffect* effect = _effects.AddEffect("LifeBonus")) {
        effect->posX = static_cast<float>(livesPos.x);
        effect->posY = static_cast<float>(livesPos.y);
        effect->Reset();
    }
    PlayerInfo& player = gameInfo.GetPlayer(gameInfo.getName());
    // At the largest int the count stays put instead of overflowing.
    if (player.lives < Int::MAX_VALUE) ++player.lives;
    if (_panel) _panel->_lives = player.lives;
    Sound::soundSystem.PlaySample("AddLife");
}

// The wait runs in real seconds, the pulsing at half speed, so the way from 0 to 1 takes two.
void AddLifeProcess::Update(float dt) { _time += _time < 0.0f ? dt : _speed * dt; }

void AddLifeProcess::Draw() {
    if (_time >= 0.0f && _panel) {
        RenderDevice& render = TheRenderDevice();
        render.SetBlendMode(RenderDevice::BLEND_ADD);
        render.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        render.PushMatrix();
        // The absolute cosine peaks twice a turn, giving three pulses over the show. At _time 0
        // the scale is 1.00 and alpha 32/255; at 1/6 they reach 1.05 and 192/255.
        const float s = 1.05f - std::fabs(0.05f * std::cos(_time * kTwoPi * kPulsesPerSecond));
        const float a = TruncateToInt((s - 1.0f) * 160.0f / 0.05f + 32.0f) / 255.0f;
        render.PushAlpha(std::min(std::max(a, 0.0f), 1.0f));
        render.Translate(static_cast<float>(_panel->LivesPos().x), static_cast<float>(_panel->LivesPos().y), 0.0f);
        render.ScaleUniform(s);
        render.BindFont("ScoreBig");
        render.DrawString(0, 0, ToString(gameInfo.GetPlayer(gameInfo.getName()).lives), 1.0f, true, 2);
        render.SetBlendMode(RenderDevice::BLEND_NORMAL);
        render.PopMatrix();
        render.PopAlpha();
    }
    _effects.Draw();
}
