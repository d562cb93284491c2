// A hidden-object level file: its pictures, items, scene effects and draw order read from the input, the
// pieces linked to an assembling row of four artefacts, then a few seconds of play: presses over the scene,
// hints, finds without a click, the pieces' flights drawn, and the level let go.
// Seeds: ISpy/Level_*.xml
#include <string>

#include "FuzzSupport.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "core/XmlDocument.h"
#include "hidden_object/ISpyItemCommon.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyLevelFile.h"
#include "levels/ISpyEffects.h"
#include "levels/ISpyProcessesLayers.h"
#include "state/ISpyConstants.h"

namespace {

const char* const kRow = "<AssemblingArtefacts><pos x=\"470\" y=\"10\"/><spacing x=\"155\" y=\"145\"/></AssemblingArtefacts>";
const char* const kSettings =
    "<ItemSettings type=\"artefact\"><pulse><time value=\"0.5\"/><addKey value=\"1\"/><addKey value=\"1.3\"/>"
    "</pulse><fly><baseTime value=\"0.6\"/><speed value=\"450\"/><rps value=\"1\"/></fly><hideTime value=\"0.5\"/>"
    "</ItemSettings>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    static ISpyConstants constants("GameplayConst.xml", "HiddenObject");
    const std::string text(reinterpret_cast<const char*>(data), size);
    Xml::TiXmlDocument doc;
    if (ParseXmlDocument(text, doc)) {
        Xml::TiXmlDocument parts;
        ParseXmlDocument(std::string("<Parts>") + kRow + kSettings + "</Parts>", parts);
        ISpyEffects effects;
        for (const char* name : {"FindItem", "ShowHint"}) effects.Add(name);
        ISpyProcessesLayers processes;
        ISpyArtefactsAssembling row(parts.RootElement()->FirstChildElement("AssemblingArtefacts"), &constants, &effects);
        row.SetProcesses(&processes);
        // The first stage's hidden-object artefacts, as the levels list names them.
        row.CreateForArtefactIds({"Artefact_1_3", "Artefact_1_4", "Artefact_1_5", "Artefact_1_6"});
        ISpyItemCommon common(parts.RootElement()->FirstChildElement("ItemSettings"), "ISpyFieldControl");
        ISpyLevel level;
        if (level.Read(doc.RootElement(), "fuzz input", &common, &effects, &constants)) {
            level.items->SetAssemblingArtefacts(&row);
            level.items->SetEffects(&effects);
            for (int frame = 0; frame < 40; ++frame) {
                const Point p(40 + (frame * 97) % 720, 30 + (frame * 61) % 540);
                level.layers->MouseMove(p);
                level.layers->MouseDown(p);
                if (frame % 9 == 0) level.items->ShowHint();
                if (frame % 13 == 0) level.items->FindNextItem();
                if (frame == 20) level.items->EnableTrainItem();
                if (frame == 25) level.items->EnableAll();
                level.items->Update(0.25f);
                row.Update(0.25f);
                level.layers->Draw(frame % 2 == 0);
                level.items->DrawFlying();
            }
            level.Release();
        }
        row.ReleaseAll();
    }
    fuzz::EndInput();
    return 0;
}
