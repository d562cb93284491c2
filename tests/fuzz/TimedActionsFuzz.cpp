// A region file's timed actions: every "region" element of the input made into its list of steps over a
// small scene (items "jar", "pot", "vase" and the piece "a1e1" in the draw list), played in fixed steps,
// rewound, reloaded from the same elements and played again.
// Seeds: (a region file of every kind of step, made at start)
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "hidden_object/ISpyActions.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItemCommon.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyPictures.h"

namespace {

const char* const kScene = R"(<objects artPrefix="p">
  <picture x="100" y="100" color="#FFFFFF" enabled="false" visible="false" objectId="jar"/>
  <picture x="200" y="100" color="#FFFFFF" enabled="false" visible="true" objectId="pot"/>
  <picture x="300" y="100" color="#FFFFFF" enabled="false" visible="true" objectId="vase"/>
  <picture x="400" y="100" color="#FFFFFF" enabled="true" visible="true" objectId="a1e1"/>
</objects>)";

const char* const kSeed = R"(<Regions>
  <defaultAction start="0" duration="1"/>
  <region idRegion="r1" idArtefact="p5">
    <action type="show" objectId="jar" start="0.5" duration="2"/>
    <action type="hide" objectId="pot"/>
    <action type="show" objectId="jar" start="1"/>
    <action type="effect" effectId="IspyHint" x="120" y="80" drawAfter="vase"><color r="255" g="0" b="0"/></action>
    <action type="effect" effectId="Smoke" x="1" y="2" insertAfter="jar" start="3"/>
    <action type="sound" sampleId="Chime" start="0.25"/>
    <action type="sound" trackId="Waves" fadeTime="2" fadeLevel="0.3"/>
  </region>
</Regions>)";

// A second of play in quarter seconds, and then some.
void Play(ISpyActions& actions) {
    actions.Start();
    for (int frame = 0; frame < 24 && actions.IsRunning(); ++frame) actions.Update(0.25f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (fuzz::SeedDir().empty()) return 0;
    std::ofstream seed(fuzz::SeedDir() + "/regions.xml");
    seed << kSeed;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    Xml::TiXmlDocument sceneDoc;
    sceneDoc.Parse(kScene);
    ISpyItemCommon common(nullptr, "ISpyFieldControl");
    ISpyPictures pictures(sceneDoc.RootElement(), nullptr);
    ISpyItems items(&common, &pictures, nullptr, nullptr);
    ISpyLayers layers;
    for (const auto& entry : items.Items()) layers.Append(entry.second);

    Xml::TiXmlDocument doc;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ParseXmlDocument(text, doc) && doc.RootElement()) {
        const Xml::TiXmlElement* root = doc.RootElement();
        const Xml::TiXmlElement* defaults = root->FirstChildElement("defaultAction");
        int regions = 0;
        // The steps go before the draw list that holds their effects.
        for (const Xml::TiXmlElement* region = root->FirstChildElement("region"); region && regions < 16;
             region = region->NextSiblingElement("region"), ++regions) {
            ISpyActions actions(region, &items, defaults, &layers);
            Play(actions);
            actions.Rewind();
            actions.Reload(region, defaults);
            Play(actions);
            layers.Draw(false);
            actions.Rewind();
        }
    }
    fuzz::EndInput();
    return 0;
}
