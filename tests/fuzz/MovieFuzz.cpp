// A cut-scene movie file such as "video\Intro.xml": read with its resources, objects and key tracks, then
// played in frames of the game's step and drawn, plain and scaled, to its end or a few seconds in.
// Seeds: video/*.xml
#include <string>

#include "FuzzSupport.h"
#include "fx/FxModule.h"
#include "fx/MoviePlayerControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    {
        MoviePlayerControl movie;
        if (movie.LoadFromText(std::string(reinterpret_cast<const char*>(data), size))) {
            movie._paused = false;
            for (int frame = 0; frame < 40 && movie._loaded; ++frame) {
                movie.Update(frame == 20 ? 0.5f : 0.05f);
                movie.Draw(0, frame % 2 ? 1.0f : 0.8f);
            }
        }
    }
    Fx::Shutdown();
    fuzz::EndInput();
    return 0;
}
