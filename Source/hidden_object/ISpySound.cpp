/*
 * Reads one sound from an action's attributes and starts it when the action locks its target. Load
 * fixes the kind, the id and the optional music dip, Lock branches on the kind, and Reset stops
 * what Lock started. _playing links the last two and is set for tracks alone, so Reset leaves
 * samples be.
 */
#include "hidden_object/ISpySound.h"

#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "fx/MusicVolumeController.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/ControllerManager.h"

ISpySound::ISpySound(const TiXmlElement* action) { Load(action, nullptr); }

void ISpySound::Load(const TiXmlElement* action, const TiXmlElement* defaults) {
    // Cleared first, so a reload keeps no id or dip of the previous element, even when the new one
    // is null.
    _kind = KIND_NONE;
    _id.clear();
    _fadeTime = 0.0f;
    _fadeLevel = 0.0f;
    Assert(action != NULL);
    if (!action) return;
    const char* sampleId = action->Attribute("sampleId");
    const char* trackId = action->Attribute("trackId");
    if (sampleId) {
        Assert(trackId == NULL);
        _kind = KIND_SAMPLE;
        _id = sampleId;
    } else if (trackId) {
        _kind = KIND_TRACK;
        _id = trackId;
    } else {
        Assert(false);
    }
    if (!action->Attribute("fadeTime")) return;
    ScanFloat(action->Attribute("fadeTime"), _fadeTime);
    const char* fadeLevel = action->Attribute("fadeLevel");
    Assert(fadeLevel);
    if (fadeLevel) ScanFloat(fadeLevel, _fadeLevel);
    // A dip that never ends would keep the music down for good.
    if (!std::isfinite(_fadeTime) || _fadeTime < 0.0f || !std::isfinite(_fadeLevel)) {
        Log::WriteError("ISpySound", "The music dip of " + _id + " is no time and level: not made");
        _fadeTime = 0.0f;
        _fadeLevel = 0.0f;
    }
}

void ISpySound::Lock(bool live) {
    ISpyObject::Lock(live);
    switch (_kind) {
    case KIND_SAMPLE:
        if (live) Sound::soundSystem.PlaySample(_id);
        break;
    case KIND_TRACK:
        Sound::soundSystem.FadeInTrack(_id, _trackFadeIn, true);
        _playing = true;
        break;
    default:
        Assert(false);
        // Returning instead of breaking keeps a sound without a kind from dipping the music.
        return;
    }
    // Zero means no dip. A track locked with live false starts, but without one.
    if (_fadeTime != 0.0f && live) {
        Core::controllerManager.addController(
            new MusicVolumeController(gameInfo.GetGameTrackName(""), _fadeTime, _fadeLevel, 1.0f));
    }
}

void ISpySound::Reset() {
    if (_kind == KIND_TRACK && _playing) {
        Sound::soundSystem.StopTrack(_id);
        _playing = false;
    }
}
