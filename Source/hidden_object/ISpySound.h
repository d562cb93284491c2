#pragma once

#include <string>

#include "hidden_object/ISpyObject.h"

// A sample or a music track that a timed action plays ("sampleId" or "trackId"), optionally dipping the
// level's music for "fadeTime" seconds towards "fadeLevel" while it sounds. It draws nothing and has no
// name. A sample plays only while the scene plays (Lock(true)); a track always starts and is stopped by
// Reset.
class ISpySound : public ISpyObject {
public:
    enum Kind { KIND_NONE, KIND_SAMPLE, KIND_TRACK };

    explicit ISpySound(const TiXmlElement* action);

    void Draw(bool highlight) override {}
    std::string GetName() const override { return std::string(); }
    void Lock(bool live) override;
    void Reset() override;
    // Both ids is reported and reads as a sample; neither is reported and plays nothing. A fade time that
    // is no finite number of seconds or below 0 is reported and read as none.
    void Load(const TiXmlElement* action, const TiXmlElement* defaults) override;

    Kind GetKind() const { return _kind; }
    const std::string& Id() const { return _id; }
    bool IsPlaying() const { return _playing; }
    float FadeTime() const { return _fadeTime; }
    float FadeLevel() const { return _fadeLevel; }

private:
    Kind _kind = KIND_NONE;
    std::string _id;
    float _trackFadeIn = 0.5f;
    bool _playing = false;
    float _fadeTime = 0.0f;
    float _fadeLevel = 0.0f;
};
