#pragma once

#include <memory>
#include <string>

#include "ui/Widget.h"

class MoviePlayerControl;
class TiXmlElement;

namespace Gallery {

// The gallery's cut-scene screen: a movie file ("movie", default "video\Intro.xml") with one of its videos
// ("video", from the "Videos" child's "VideoPlayer" entries) playing over it. "Play" starts both from the
// beginning, "Stop" ends both; when the movie has run out the widget queues "MovieEnded" under its name.
class MovieDemo : public Widget {
public:
    MovieDemo(const std::string& name, const TiXmlElement* elem);
    ~MovieDemo() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    MoviePlayerControl& Player() { return *_player; }

private:
    std::unique_ptr<MoviePlayerControl> _player;
    std::string _movie;
    std::string _video;
    bool _playing = false;
};

}  // namespace Gallery
