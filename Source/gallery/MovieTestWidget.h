#pragma once

#include <memory>
#include <string>

#include "ui/Widget.h"

class MoviePlayerControl;

// The developer's movie widget (layer type "Test"): a press anywhere plays the test movie "video\666.xml", or
// stops it when it plays; the press goes on to the widgets below. Without a movie it writes "stopped".
class Test : public Widget {
public:
    explicit Test(const std::string& name);
    ~Test() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override {}
    void MouseMove(const Point& p) override {}
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override {}

    MoviePlayerControl& Player() { return *_player; }

private:
    std::unique_ptr<MoviePlayerControl> _player;
};
