// The menu scene's sections of "MenuEffect.xml": the input is the file; the scene is built from it (its own
// section and "MainMenuFon"), the intro started from "Mult", the view sent up and back, and frames stepped and
// drawn with the mouse over the scene.
// Seeds: MenuEffect.xml
#include <string>

#include "FuzzSupport.h"
#include "menus/MainMenuFon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::WriteInput(data, size, "MenuEffect.xml");
    fuzz::WorkInScratch();
    {
        MainMenuFon scene("MainMenuFon", nullptr);
        scene.AcceptMessage(Message("Init"));
        scene.AcceptMessage(Message("StartMult"));
        scene.AcceptMessage(Message("MultMoveDown"));
        scene.AcceptMessage(Message("MultStorm"));
        for (int i = 0; i < 12; ++i) {
            scene.Update(0.5f);
            scene.MouseMove(Point(40 * i, 50 * i));
            scene.Draw();
        }
        scene.AcceptMessage(Message("EndMult"));
        scene.AcceptMessage(Message("NaDno"));
        for (int i = 0; i < 12; ++i) {
            scene.Update(0.5f);
            scene.MouseMove(Point(60 * i, 40 * i));
            scene.Draw();
        }
        (void)scene.MouseDown(Point(288, 23));
        scene.MouseUp(Point(288, 23));
    }
    fuzz::EndInput();
    return 0;
}
