/*
 * Plays a movie with an optional video over it, started and stopped by messages whose publisher is
 * "Play" or "Stop", and announces when the movie runs out.
 */
#include "gallery/MovieDemo.h"

#include "core/MessageManager.h"
#include "core/Xml.h"
#include "fx/MoviePlayerControl.h"

namespace Gallery {

MovieDemo::MovieDemo(const std::string& name, const TiXmlElement* elem)
    : Widget(name), _player(std::make_unique<MoviePlayerControl>()), _movie("video\\Intro.xml") {
    if (!elem) return;
    if (const char* movie = elem->Attribute("movie")) _movie = movie;
    if (const char* video = elem->Attribute("video")) _video = video;
    _player->LoadVideos(elem->FirstChildElement("Videos"));
}

MovieDemo::~MovieDemo() = default;

void MovieDemo::AcceptMessage(const Message& message) {
    if (message.publisher == "Play") {
        _player->Load(_movie);
        _player->_paused = false;
        // Follows the result of the load, so a movie that did not load never reports an end.
        _playing = _player->_loaded;
        if (_player->HasVideo(_video)) _player->PlayVideo(_video);
    } else if (message.publisher == "Stop") {
        _player->Unload();
        if (_player->CurrentVideoPlayer()) _player->StopVideo();
        _playing = false;
    }
}

void MovieDemo::Update(float dt) {
    _player->Update(dt);
    // The player dropping its movie while _playing is still set means it ended by itself. Stop
    // clears the flag first, so it sends no MovieEnded.
    if (_playing && !_player->_loaded) {
        _playing = false;
        Core::messageManager.putMessage(Message(_name, "MovieEnded"));
    }
}

void MovieDemo::Draw() {
    // The movie is the video's setting: its frame lies around the picture that comes over it.
    _player->Draw(0, 1.0f);
    _player->DrawVideo();
}

}  // namespace Gallery
