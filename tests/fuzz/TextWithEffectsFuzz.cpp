// The statistics panel's "TextWithEffects.xml": read as the panel reads it, its items restarted, run through
// their start animations in steps of several sizes and drawn at every step; then the panel itself made from it.
// Seeds: TextWithEffects.xml
#include <string>

#include "FuzzSupport.h"
#include "core/Xml.h"
#include "fx/EffectsContainer.h"
#include "menus/GameStatistics.h"
#include "menus/TextWithEffects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        TiXmlDocument doc;
        doc.Parse(text.c_str());
        EffectsContainer container;
        TextWithEffects texts;
        if (!doc.Error() && doc.RootElement()) texts.Load(doc.RootElement()->FirstChildElement("Text"));
        texts.SetContainer(&container);
        texts.ShowAll();
        texts.DrawAll(Point(0, 5));
        texts.ResetAll();
        for (float dt : {0.0f, 0.05f, 0.3f, 1.0f, 10.0f}) {
            texts.UpdateAll(dt);
            texts.DrawAll(Point(0, 5));
        }
        // A restart while the flames burn drops them at once.
        texts.ResetAll();
        texts.UpdateAll(0.1f);
        texts.ResetAll();
    }
    fuzz::WorkInScratch();
    fuzz::WriteInput(data, size, "TextWithEffects.xml");
    {
        GameStatistics panel("GameStatistics", nullptr);
        for (const char* type : {"TYPE_MATCH3", "TYPE_ISPY"}) {
            panel.AcceptMessage(Message("SetLevelType", type));
            panel.AcceptMessage(Message("Start"));
            for (int i = 0; i < 4; ++i) {
                panel.Update(0.4f);
                panel.Draw();
            }
            panel.MouseDown(Point(0, 0));
            panel.Draw();
        }
    }
    fuzz::EndInput();
    return 0;
}
