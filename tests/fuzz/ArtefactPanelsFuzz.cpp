// The match-3 screen's constants file "GameConstants.xml": its artefact panels' section read as the field
// reads it, and the two panels built from it as a level builds them.
// Seeds: GameConstants.xml
#include <string>

#include "FuzzSupport.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "levels/ISpyEffects.h"
#include "match3/ArtefactPanelSections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    Match3Parts::ArtefactPanelSections sections;
    Match3Parts::ReadArtefactPanelSectionsFromText(std::string(reinterpret_cast<const char*>(data), size), sections);
    ISpyEffects effects;
    effects.Add("FlyAssembled");
    {
        ISpyArtefactsAssembled assembled(&sections.constants, sections.assembled.get(), true);
        ISpyArtefactsAssembling assembling(sections.assembling.get(), &sections.constants, &effects);
        const Point half = sections.constants.GetPoint("AssemblingCenterPos");
        assembling.SetPos(125 - half.x, 345 - half.y);
        assembling.MouseMove(Point(125, 345));
        assembled.MouseMove(Point(125, 345), true);
    }
    fuzz::EndInput();
    return 0;
}
