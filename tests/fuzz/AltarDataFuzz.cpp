// The altar level's data: the input read as the level's element (the amulet, its sectors and the flash
// paths; the ceremony charged through whole when the data allows it) and as the "ElementsWanted" file of
// the altar's artefact panel (its slots placed, locked, picked and returned).
// Seeds: ISpy/PrepareAltar*.xml ISpy/ElementsWanted*.xml
#include <string>

#include "FuzzSupport.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "core/XmlDocument.h"
#include "hidden_object/AltarCeremony.h"
#include "state/ISpyConstants.h"

// Each half sits in a block of its own, so its documents and objects are destroyed before EndInput
// clears up. The same bytes feed both halves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        Xml::TiXmlDocument doc;
        ParseXmlDocument(text, doc, "fuzz.xml");
        const TiXmlElement* root = doc.RootElement();
        HiddenObject::AltarAmulet amulet;
        HiddenObject::AltarCharge charge;
        // Text without any element leaves root null, and the readers are then called with null.
        amulet.Read(root ? root->FirstChildElement("Amulet") : nullptr, "fuzz.xml");
        charge.SetPaths(HiddenObject::ReadAmuletFlashPaths(root, "fuzz.xml"));
        if (charge.IsComplete(amulet, "fuzz.xml")) {
            amulet.Start();
            // 200 steps of 0.05 make ten seconds of game time; each arrival a flash reports lowers
            // the amulet's scale by 0.02.
            for (int frame = 0; frame < 200; ++frame) {
                amulet.Update(0.05f);
                charge.Update(0.05f, amulet);
                for (auto& flash : charge.Flashes())
                    if (flash.TakeArrival()) amulet.LowerScale(0.02f);
            }
        }
    }
    {
        // WriteInput builds its path from the scratch folder, so it works before the folder
        // change; the panel's bare file name resolves only after it.
        fuzz::WriteInput(data, size, "ElementsWanted.xml");
        fuzz::WorkInScratch();
        const std::string file = "ElementsWanted.xml";
        Xml::TiXmlDocument panelDoc;
        // Only the file named here comes from the input; the panel's section and the constants are
        // fixed, well-formed text.
        ParseXmlDocument("<AssembledArtefacts><pos x=\"560\" y=\"100\"/><ElementsWanted file=\"" + file +
                             "\"/></AssembledArtefacts>",
                         panelDoc);
        Xml::TiXmlDocument constantsDoc;
        ParseXmlDocument("<Constants><TrainArtefactId value=\"a1\"/><DropMaxX value=\"800\"/></Constants>", constantsDoc);
        // The panel is handed a pointer to these constants, so they are declared first and outlive
        // it.
        ISpyConstants constants(constantsDoc.RootElement());
        ISpyArtefactsAssembled panel(&constants, panelDoc.RootElement(), true);
        panel.LoadElementsFile();
        panel.LockAll();
        panel.UnlockTrainArtefact();
        panel.UnlockAll();
        panel.StartCollectedFlash();
        // Each slot is pressed at its own position, and a piece is placed only when that press
        // began a drag.
        for (int i = 0; i < panel.SlotCount(); ++i) {
            const Point at = panel.GetSlotPosition(i);
            panel.MouseDown(at);
            if (panel.IsDragging()) panel.PlaceCaptured();
        }
        panel.FindLastPlaced();
        panel.AreAllPlaced();
        for (int frame = 0; frame < 10; ++frame) {
            panel.Update(0.1f);
            panel.Draw();
        }
        panel.Clear();
    }
    fuzz::EndInput();
    return 0;
}
