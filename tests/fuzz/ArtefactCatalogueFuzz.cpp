// The artefact catalogue "Artefact.xml": every artefact read, its elements asked for, its pictures
// uploaded and released, and its pieces, lights and flashes drawn.
// Seeds: Artefact.xml
#include <string>

#include "FuzzSupport.h"
#include "artefacts/Artefacts.h"
#include "core/Geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    {
        Artefacts catalogue;
        catalogue.LoadFromText(std::string(reinterpret_cast<const char*>(data), size));
        for (int i = 0; i < catalogue.Count(); ++i) {
            Artefact& artefact = catalogue.GetArtefact(i);
            catalogue.GetIndexById(artefact.GetId());
            artefact.GetDescription();
            // The game's own catalogue names some eighty artefacts: the pictures of the first few are enough
            // to try every path through the reader, and keep the runs quick.
            if (i >= 4) continue;
            artefact.UploadTextures();
            artefact.UploadElementTextures();
            artefact.UploadSmallTextures();
            artefact.GenerateLightColors();
            // One past the end as well: a caller's stray index must be refused.
            for (int k = 0; k <= artefact.GetElementCount(); ++k) {
                artefact.DrawElement(k, 10, 10);
                artefact.DrawSmallElement(k, 10, 10);
                artefact.DrawElementLights(k, 0.5f, 1.0f, 1.0f, 0, 0);
            }
            artefact.DrawCollectedFlash(0.4f, Point(100, 100), true);
            artefact.DrawAssembleEffect(0.7f, Point(100, 100));
            artefact.ReleaseSmallTextures();
            artefact.ReleaseElementTextures();
            artefact.ReleaseTextures();
        }
        catalogue.GetArtefact(catalogue.Count());
        catalogue.FindById("no such artefact");
    }
    fuzz::EndInput();
    return 0;
}
