#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/IController.h"

// Dips one music track's volume for a while and brings it back, so that a jingle or a voice is
// heard over the music. Several controllers may dip the same track in one frame: the quietest
// request of the frame is the one heard.
class MusicVolumeController : public IController {
public:
    // The track's factor runs from normalFactor through dipFactor (halfway) back to normalFactor
    // over `seconds`.
    MusicVolumeController(const std::string& track, float seconds, float dipFactor, float normalFactor);

    void Update(float dt) override;
    bool IsFinished() override;
    // Progress, speed and the two factors as raw 4-byte values; the track is not written.
    virtual void Save(std::ostream& out) const;
    // False (and nothing changed) when the four values are not all there and finite.
    virtual bool Load(std::istream& in);

    // The start of a frame's controller updates: this frame's requests begin empty.
    static void StartUpdateCycle();
    // The developer overlay of this frame's requests (only with the developer option).
    static void DrawDebug();
    // Its lines: text and the height it is written at.
    static std::vector<std::pair<std::string, int>> DebugLines();
    static const std::map<std::string, float>& Requests() { return _requests; }

    // The game state's player music volume option (0..100) and developer option, which live on a
    // floor above; without them the sound system's music volume stands in and the overlay is off.
    static void SetOptionQueries(int (*musicVolumeOption)(), bool (*developerOption)());
    static bool OptionQueriesInstalled();
    // Has the controller manager start each frame's cycle and the screen draw the overlay.
    static void InstallHooks();
    // Forgets the requests, that a cycle began and that a step before it was reported (a fresh start).
    static void ResetCycle();

private:
    int VolumeFor(float factor) const;

    std::string _track;
    float _dipFactor;
    float _normalFactor;
    float _speed;

    static std::map<std::string, float> _requests;
    static bool _wasUpdateCycleStarted;
};
