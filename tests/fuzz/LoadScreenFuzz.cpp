// The loading screen's "LoadScreen.xml": its stones read as places, then the loading screen made from it,
// drawn loading and drawn asking for the click to start, and the loaders' copy drawn at every fill.
// Seeds: LoadScreen.xml
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "menus/LoadScreen.h"
#include "state/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Menus::StonePlace> places;
    Menus::ReadStonePlacesFromText(text, places);
    for (int drawn = -1; drawn <= 12; ++drawn) Menus::LoadingStoneFill(drawn, 10, static_cast<int>(places.size()));
    fuzz::WorkInScratch();
    fuzz::WriteInput(data, size, "LoadScreen.xml");
    {
        LoadScreenWidget screen("LoadScreen", nullptr);
        screen.Update(0.1f);
        screen.Draw();
        screen.AcceptMessage(Message("SetMode", "1"));
        screen.Draw();
        screen.AcceptMessage(Message("SetMode", "0"));
        screen.Update(0.6f);
        screen.Draw();
        screen.AcceptMessage(Message("Release"));
        screen.Draw();
    }
    gameInfo.SetLoadingScreenActive(true);
    Menus::LoadLoadingScreenTextures();
    for (int drawn = 0; drawn <= 10; ++drawn) Menus::DrawLoadingStep(drawn, 10);
    Menus::ReleaseLoadingScreenTextures();
    fuzz::EndInput();
    return 0;
}
