// A bonus level's region file over a small scene of two drop places and a few things: read, the places
// hovered, dropped on, used by artefact, played, drawn, enabled again and the file read once more.
// Seeds: ISpy/*Actions*.xml ISpy/Bonus*.xml
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"
#include "hidden_object/ISpyActions.h"
#include "hidden_object/ISpyItemCommon.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyRegions.h"
#include "hidden_object/ISpyResourceManager.h"
#include "levels/ISpyEffects.h"
#include "state/ISpyConstants.h"

namespace {

// Region ids r1 and r2 each have a mask and an outline at one spot, and r1's spot, (100, 100), is
// where the pointer goes below. The pictures t1 and t2 start disabled and with zero alpha.
const char* const kScene = R"(<Level><Resources/><objects artPrefix="p">
  <picture x="100" y="100" color="#ffffff" objectId="m1"><attributes regionId="r1" type="mask"/></picture>
  <picture x="100" y="100" color="#ffffff" objectId="o1"><attributes regionId="r1" type="outline"/></picture>
  <picture x="200" y="100" color="#ffffff" objectId="m2"><attributes regionId="r2" type="mask"/></picture>
  <picture x="200" y="100" color="#ffffff" objectId="o2"><attributes regionId="r2" type="outline"/></picture>
  <picture x="300" y="300" color="#ffffff" alpha="0" enabled="false" objectId="t1"/>
  <picture x="320" y="300" color="#ffffff" alpha="0" enabled="false" objectId="t2"/>
</objects></Level>)";

// The tooltip delay of 0.1 is shorter than the 0.25 frame step used below, so a single step
// outlasts it.
const char* const kConstants = R"(<Constants><AccuracyRadius value="3"/><IsAdditiveOutline value="true"/>
  <TooltipShowDelayRegion value="0.1"/></Constants>)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The documents are declared ahead of the objects built from their elements, and so are
    // destroyed after them. Their texts are constants, which is why the roots are used without a
    // null check; the input first comes in at LoadText.
    Xml::TiXmlDocument scene;
    ParseXmlDocument(kScene, scene);
    Xml::TiXmlDocument constantsDoc;
    ParseXmlDocument(kConstants, constantsDoc);
    ISpyConstants constants(constantsDoc.RootElement());
    Xml::TiXmlDocument settings;
    ParseXmlDocument(R"(<ItemSettings type="scene"/>)", settings);
    ISpyItemCommon common(settings.RootElement(), "ISpyBonusField");
    ISpyResourceManager resources(scene.RootElement()->FirstChildElement("Resources"));
    ISpyPictures pictures(scene.RootElement()->FirstChildElement("objects"), &resources);
    ISpyEffects effects;
    ISpyItems items(&common, &pictures, &effects, &constants);
    {
        // The actions' own effects leave the draw list as they go: the list outlives the regions.
        ISpyLayers layers;
        ISpyRegions regions(&pictures, &items, &constants);
        regions.LoadText(text, "fuzz.xml", &layers);
        // The ids are gathered up front, so the later loops walk this list and not the regions'
        // own container while regions are used and enabled. Two regions with the same artefact put
        // its id in twice, and the second call then meets a region already used.
        std::vector<std::string> artefacts;
        for (const auto& entry : regions.Regions()) artefacts.push_back(entry.second->GetArtefactIdRaw());
        regions.MouseMove(Point(100, 100), false);
        // Calling front() on an empty vector is undefined, so an input that yields no regions
        // passes an empty string instead.
        regions.TryUse(Point(100, 100), artefacts.empty() ? std::string() : artefacts.front());
        for (const std::string& artefact : artefacts) regions.UseRegion(artefact);
        regions.FlashAll();
        // Twenty steps of 0.25 make 5 in all, run after the uses and the flash so that what they
        // started is stepped and drawn.
        for (int frame = 0; frame < 20; ++frame) {
            regions.Update(0.25f);
            layers.Draw(false);
            regions.DrawTooltips();
        }
        if (!artefacts.empty()) regions.GetCurrentScorePos();
        for (const std::string& artefact : artefacts) regions.EnableRegion(artefact);
        // Reload takes a path where LoadText took the text, so the same bytes are written out
        // first. It runs on regions already used and enabled again, and the Update after it steps
        // the result.
        regions.Reload(fuzz::WriteInput(data, size, "Regions.xml"));
        regions.Update(0.25f);
    }
    fuzz::EndInput();
    return 0;
}
