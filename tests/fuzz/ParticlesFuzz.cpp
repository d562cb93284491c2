// A particle file, as "LoadParticles" reads it: every emitter it defines is started, run for a few
// frames and drawn.
// Seeds: Particles.xml
#include <string>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"
#include "fx/FxModule.h"
#include "fx/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The text is parsed twice: here to register the definitions, and below for a tree that
    // supplies the names to ask for.
    LoadParticlesFromText(text);
    Xml::TiXmlDocument doc;
    if (ParseXmlDocument(text, doc) && doc.RootElement()) {
        int started = 0;
        // The limit counts emitters started, not elements seen: skipped elements do not use up any
        // of the 16.
        for (const Xml::TiXmlElement* e = doc.RootElement()->FirstChildElement("ParticleSystem"); e && started < 16;
             e = e->NextSiblingElement("ParticleSystem")) {
            const char* name = e->Attribute("name");
            if (!name || !HasParticleSystemDefinition(name)) continue;
            ++started;
            ParticleSystem emitter = GetParticleSystemDefinition(name);
            emitter._x = 400.0f;
            emitter._y = 300.0f;
            emitter.Reset();
            for (int frame = 0; frame < 5; ++frame) {
                emitter.Update(0.1f);
                emitter.Draw();
            }
            // After five steps of 0.1 the emitter is stopped, then given 5.0 in a single step, ten
            // times its whole run so far.
            emitter.StopAndCount();
            emitter.Update(5.0f);
        }
    }
    Fx::Shutdown();
    fuzz::EndInput();
    return 0;
}
