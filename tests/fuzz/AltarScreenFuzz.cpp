// The altar screen's section: the input read as "MenuEffect.xml" by the screen (stones, blinds, clouds, light
// masks, rays, key stones, buttons, the shake's keys and the hot spots), then opened for a player on a stage,
// sent a new stone and the developer keys, driven through the new stone's arrival and the credits, drawn and
// moused over.
// Seeds: MenuEffect.xml
#include <string>

#include "FuzzSupport.h"
#include "core/Message.h"
#include "hidden_object/PrepareAltarEffects.h"
#include "state/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    const std::string path = fuzz::WriteInput(data, size, "MenuEffect.xml");
    {
        if (!gameInfo.isPlayerExist("Fuzz")) gameInfo.AddNewPlayer("Fuzz");
        // The first byte picks the stage, so that every count of open stones is met.
        gameInfo.setStage(size > 0 ? data[0] % 9 : 3);
        HiddenObject::PrepareAltarEffects screen("PrepareAltarEffects", path);
        screen.Update(0.1f);
        screen.Draw();
        screen.AcceptMessage(Message("NewArtefact"));
        for (int frame = 0; frame < 90; ++frame) {
            screen.Update(0.1f);
            screen.MouseMove(Point(40 + 7 * frame, 120 + 5 * frame));
            if (frame % 10 == 0) screen.Draw();
        }
        screen.StartFinishing();
        screen.ShowStoneDust("PhanteonRome");
        screen.AcceptMessage(Message("SkipMegaScroll"));
        screen.AcceptMessage(Message("HideTrainWindow"));
        for (int frame = 0; frame < 30; ++frame) screen.Update(0.2f);
        screen.Draw();
        screen.ResetRaySpeed();
        screen.AcceptMessage(Message("ReleaseResources"));
    }
    fuzz::EndInput();
    return 0;
}
