#include "fx/ParticleEffect.h"

void ParticleEffect::Reset() {
    _time = 0.0f;
    _finished = false;
}
