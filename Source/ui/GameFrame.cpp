#include "ui/GameFrame.h"

#include "core/Math.h"
#include "ui/TextureLookup.h"

GameFrame::GameFrame(const std::string& name)
    : Widget(name),
      _left(FindTexture("#RamkaLeft")),
      _right(FindTexture("#RamkaRight")),
      _down(FindTexture("#RamkaDown")),
      _up(FindTexture("#RamkaUp")) {}

void GameFrame::AcceptMessage(const Message& message) {
    if (message.is("setScale")) ScanFloat(message.getData().c_str(), _scale);
}

void GameFrame::Draw() {}
