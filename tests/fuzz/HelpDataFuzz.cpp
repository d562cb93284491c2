// The help screen's "HelpData.xml": read as the screen reads it at construction, then shown ("Init"), its pages
// turned both ways past either end while the examples run and draw, read again by the developer key, and let go.
// Seeds: HelpData.xml
#include <string>

#include "FuzzSupport.h"
#include "core/Message.h"
#include "menus/Help.h"
#include "state/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    fuzz::WorkInScratch();
    fuzz::WriteInput(data, size, "HelpData.xml");
    {
        Help help("Help", nullptr);
        help.AcceptMessage(Message("Init"));
        help.AcceptMessage(Message("Set1"));
        const char* turns[] = {"Right", "Right", "Right", "Left", "Left", "Left", "Left", "Right"};
        for (const char* turn : turns) {
            help.AcceptMessage(Message(turn, "press"));
            for (float dt : {0.0f, 0.05f, 0.4f}) {
                help.Update(dt);
                help.Draw();
            }
            help.MouseMove(Point(400, 60));
            help.MouseDown(Point(400, 60));
            help.MouseUp(Point(400, 60));
        }
        const bool dev = gameInfo.getDevOption();
        gameInfo.setDevOption(true);
        help.AcceptMessage(Message("KeyPress", "117"));
        help.AcceptMessage(Message("KeyPress", "43"));
        gameInfo.setDevOption(dev);
        help.Update(0.1f);
        help.Draw();
        help.AcceptMessage(Message("Release"));
    }
    fuzz::EndInput();
    return 0;
}
