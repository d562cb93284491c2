// The cut-scene screen's sections of "MenuEffect.xml": the input is the file; the screen reads its layings,
// scenes, captions and buttons ("MultCountry") and the intro's camera ("Mult"), then every stage's cut-scene
// and the history screen are started and stepped, clicked and drawn.
// Seeds: MenuEffect.xml
#include <string>

#include "FuzzSupport.h"
#include "levels/MenuEffectFile.h"
#include "menus/MultCountry.h"
#include "menus/MultCountryData.h"
#include "state/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::WriteInput(data, size, "MenuEffect.xml");
    fuzz::WorkInScratch();
    {
        const Levels::MenuEffectFile file;
        (void)Menus::ReadIntro(file);
        MultCountry screen("MultCountry", nullptr);
        for (int stage = 0; stage <= 8; ++stage) {
            gameInfo.setStage(stage);
            screen.AcceptMessage(Message("InitMult"));
            for (int i = 0; i < 8; ++i) {
                screen.Update(0.7f);
                screen.Draw();
            }
            (void)screen.MouseDown(Point(400, 300));
            screen.AcceptMessage(Message("SkipScene"));
            screen.Update(0.1f);
            screen.AcceptMessage(Message("ReleaseResources"));
        }
        screen.AcceptMessage(Message("InitHistory"));
        for (int i = 0; i < 16; ++i) {
            const Point p(50 * i, 40 + 10 * i);
            screen.MouseMove(p);
            (void)screen.MouseDown(p);
            screen.MouseUp(p);
            screen.Update(0.5f);
            screen.Draw();
        }
        screen.AcceptMessage(Message("ReleaseResources"));
    }
    fuzz::EndInput();
    return 0;
}
