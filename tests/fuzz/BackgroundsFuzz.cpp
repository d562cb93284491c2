// "backgrounds.xml" given the input: the Troy and Babylon screens read their sections from it and run some
// frames across the day, in the rain, drawing every cloud, light, flame, tree, ripple, boat and worm.
// Seeds: backgrounds.xml
#include <string>

#include "FuzzSupport.h"
#include "core/Message.h"
#include "core/Xml.h"
#include "fx/FxModule.h"
#include "fx/PlaneRain.h"
#include "map/Babylon.h"
#include "map/Troy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    fuzz::WorkInScratch();
    fuzz::WriteInput(data, size, "backgrounds.xml");
    {
        Xml::TiXmlElement troyElement("Troy");
        Xml::TiXmlElement babylonElement("Babylon");
        Troy troy("Background", &troyElement);
        Babylon babylon("Background", &babylonElement);
        ThePlaneRain()._raining = true;
        ThePlaneRain()._intensity = 1.0f;
        for (int frame = 0; frame < 12; ++frame) {
            const std::string time = std::to_string(frame / 12.0f);
            troy.AcceptMessage(Message("SetTime", time));
            babylon.AcceptMessage(Message("SetTime", time));
            troy.Update(0.05f);
            babylon.Update(0.05f);
            troy.DrawAll();
            babylon.DrawAll();
        }
        ThePlaneRain()._raining = false;
        ThePlaneRain()._intensity = 0.0f;
    }
    Fx::Shutdown();
    fuzz::EndInput();
    return 0;
}
