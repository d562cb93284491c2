// "backgrounds.xml" given the input: every country screen reads its section from it and runs some frames across
// the day, in the rain and under lightning, drawing every cloud, light, flame, tree, ripple, boat, wave, cypress
// and worm.
// Seeds: backgrounds.xml
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Message.h"
#include "core/Xml.h"
#include "fx/FxModule.h"
#include "fx/PlaneRain.h"
#include "map/Babylon.h"
#include "map/EgyptNew.h"
#include "map/Greece.h"
#include "map/Karfagen.h"
#include "map/Phoenicia.h"
#include "map/Rome.h"
#include "map/Troy.h"

namespace {

template <class Screen>
std::unique_ptr<Country::SuperCountry> Make(const char* type) {
    Xml::TiXmlElement element(type);
    return std::make_unique<Screen>("Background", &element);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    fuzz::WorkInScratch();
    fuzz::WriteInput(data, size, "backgrounds.xml");
    {
        std::vector<std::unique_ptr<Country::SuperCountry>> screens;
        screens.push_back(Make<Troy>("Troy"));
        screens.push_back(Make<Babylon>("Babylon"));
        screens.push_back(Make<Phoenicia>("Phoenicia"));
        screens.push_back(Make<Rome>("Rome"));
        screens.push_back(Make<Greece>("Greece"));
        screens.push_back(Make<Karfagen>("Karfagen"));
        screens.push_back(Make<EgyptNew>("EgyptNew"));
        PlaneRain& rain = ThePlaneRain();
        rain._raining = true;
        rain._intensity = 1.0f;
        for (int frame = 0; frame < 12; ++frame) {
            const std::string time = std::to_string(frame / 12.0f);
            rain._lightningActive = frame % 3 == 0;
            rain._lightningTimer = 0.1f;
            for (auto& screen : screens) {
                screen->AcceptMessage(Message("SetTime", time));
                screen->Update(0.05f);
                screen->DrawAll();
                screen->QueryState(Message("Time"));
            }
        }
        rain._raining = false;
        rain._intensity = 0.0f;
        rain._lightningActive = false;
    }
    Fx::Shutdown();
    fuzz::EndInput();
    return 0;
}
