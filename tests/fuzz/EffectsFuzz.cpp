// An effect file, as "LoadEffects" reads it (after "LoadParticles" read the same file, for the effects
// that name their emitters): every effect is started in a container, run and drawn, paused, finished.
// Seeds: Particles.xml
#include <string>

#include "FuzzSupport.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "fx/FxModule.h"
#include "fx/ParticleEffect.h"
#include "fx/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    LoadParticlesFromText(text);
    LoadEffectsFromText(text);
    {
        EffectsContainer effects;
        int started = 0;
        for (const std::string& name : EffectDefinitionNames()) {
            if (++started > 16) break;
            ParticleEffect* effect = effects.AddEffect(name);
            effect->posX = 400.0f;
            effect->posY = 300.0f;
            effect->Reset();
        }
        Core::EffectObserver& observer = Core::TheEffectObserver();
        for (int frame = 0; frame < 6; ++frame) {
            observer.Update(0.1f);
            effects.Draw();
            if (frame == 2) effects.Pause();
            if (frame == 3) effects.Resume();
        }
        effects.FinishAll();
        for (int frame = 0; frame < 3; ++frame) {
            observer.Update(2.0f);
            effects.Draw();
        }
    }
    Fx::Shutdown();
    fuzz::EndInput();
    return 0;
}
