// The rain's two files, "RainSettings.xml" and "CountryRain.xml", each given the input: the rain is set
// up from them, held in a storm and run for some frames with its drops, splashes and a flash.
// Seeds: RainSettings.xml CountryRain.xml
#include <string>

#include "FuzzSupport.h"
#include "fx/FxModule.h"
#include "fx/PlaneRain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::WorkInScratch();
    fuzz::WriteInput(data, size, "RainSettings.xml");
    fuzz::WriteInput(data, size, "CountryRain.xml");
    {
        PlaneRain rain;
        rain.SetThunderPlayer([](const std::string&, float) {});
        rain.Init();
        rain._raining = true;
        rain._paused = true;
        rain._phase = 0.5f;
        rain._nextLightning = 0.0f;
        for (int frame = 0; frame < 20; ++frame) {
            rain.Update(0.05f);
            rain.Draw();
            rain.DrawFlash();
            rain.LowerAudibleLevel(0.05f);
        }
    }
    Fx::Shutdown();
    fuzz::EndInput();
    return 0;
}
