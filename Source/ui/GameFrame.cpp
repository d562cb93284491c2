/*
 * Draws four border textures at fixed places of an 800 by 600 screen, scaled about its centre by a
 * factor that a message can change.
 */
#include "ui/GameFrame.h"

#include "core/Math.h"
#include "render/RenderDevice.h"
#include "ui/ControlSupport.h"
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

void GameFrame::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    // The two translations keep (400, 300) fixed: at scale 1.1, x = 0 lands at 400 - 440 = -40.
    device.Translate(400.0f, 300.0f, 0.0f);
    device.ScaleUniform(_scale);
    device.Translate(-400.0f, -300.0f, 0.0f);
    DrawTextureAt(_left, -2, 16);
    DrawTextureAt(_right, 783, 16);
    DrawTextureAt(_down, 0, 0);
    DrawTextureAt(_up, 0, 583);
    device.PopMatrix();
}
