#pragma once

// Whether pictures land on whole pixels: a picture placed by shifts alone lands where its corners' places, shift
// added, are whole units; there the device draws it texel for texel instead of filtering it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "RecordingRenderDevice.h"
#include "TestSupport.h"
#include "core/Message.h"
#include "platform/image/PictureWriter.h"
#include "render/ResourceManager.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/recording/RecordingBackend.h"
#include "render/TexturedVertex.h"
#include "ui/Widget.h"

namespace menus_test {

// A white 32 by 32 picture in the folder under each of the ids, listed in the resource manager in the group and
// read (a recording device must be the program's one).
inline void LoadWhitePictures(const testing_support::TempDir& dir, std::initializer_list<const char*> ids,
                              const std::string& group) {
    std::vector<std::uint8_t> rgba(32 * 32 * 4, 255);
    ASSERT_TRUE(platform::image::WriteRgbaPng(dir / "white.png", 32, 32, rgba));
    std::string resources = "<Resources><Textures2D>";
    for (const char* id : ids)
        resources += std::string("<texture2D id=\"") + id + "\" path=\"white.png\" group=\"" + group + "\"/>";
    testing_support::WriteFile(dir / "Resources.xml", resources + "</Textures2D></Resources>");
    Core::resourceManager.LoadResourceFile("Resources.xml");
    Core::resourceManager.UploadGroup(group);
}

// Checks every corner of the pictures (quads of four corners; strips of a shine or a bent roll are filtered by
// design) recorded from `from` on that are placed by shifts alone (a turned or scaled one is filtered whatever its
// place); the corners checked, or -1 after the first that is not whole (reported).
inline long long CornersOnWholePixels(const platform::gpu::RecordingDevice& device, std::size_t from,
                                      const std::string& when) {
    const auto& draws = device.Draws();
    long long checked = 0;
    for (std::size_t d = from; d < draws.size(); ++d) {
        const platform::gpu::Matrix& w = draws[d].state.Get(platform::gpu::TransformState::World);
        if (draws[d].VertexCount() != 4) continue;
        if (w.m[0][0] != 1.0f || w.m[1][1] != 1.0f || w.m[0][1] != 0.0f || w.m[1][0] != 0.0f) continue;
        for (int i = 0; i < draws[d].VertexCount(); ++i) {
            const TexturedVertex v = draws[d].At<TexturedVertex>(i);
            const float x = v.x + w.m[3][0], y = v.y + w.m[3][1];
            if (x != std::round(x) || y != std::round(y)) {
                ADD_FAILURE() << "draw " << d - from << " corner " << i << " at (" << x << ", " << y << ") " << when;
                return -1;
            }
            ++checked;
        }
    }
    return checked;
}

// A menu told both steps of its slide and drawn once: the corners of its pictures on whole pixels, or -1.
inline long long SlidCornersOnWholePixels(Widget& menu, testing_support::RecordingRenderDevice& device,
                                          const char* step) {
    menu.AcceptMessage(Message("SetStepX", step));
    menu.AcceptMessage(Message("SetStepY", step));
    device.Render().EndFrame();
    const std::size_t mark = device.Device().Draws().size();
    menu.Draw();
    device.Render().EndFrame();
    return CornersOnWholePixels(device.Device(), mark, std::string("at step ") + step);
}

}  // namespace menus_test
