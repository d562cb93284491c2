/*
 * Picks a layer by script-given name or by its place in the stack and calls its widget's
 * AcceptMessage directly, within the sender's own call.
 */
#include "artefacts/LevelMessages.h"

#include "core/LuaCall.h"
#include "core/Log.h"
#include "core/Message.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/Widget.h"

void SendToCurrentGameField(const std::string& publisher) {
    const std::string layerName = CallLuaStringFunction("getCurrentLayer");
    Layer* layer = Core::guiManager.getLayer(layerName);
    if (!layer) return;
    // Checked before getWidget so that a missing widget ends in a report carrying the layer's
    // name.
    if (!layer->IsWidgetExists("GameField")) {
        AssertionReportOnce("GameField", layerName, "Assertion failed", "widget != NULL", SourcePathOf(__FILE__),
                            __LINE__);
        return;
    }
    layer->getWidget("GameField")->AcceptMessage(Message(publisher));
}

void SendToGameFieldUnderTop(const std::string& publisher) {
    // With fewer than two layers, none lies under the top.
    if (Core::mainScreen.Layers().size() < 2) return;
    Layer* layer = Core::mainScreen.GetLayerUnderTop();
    if (layer && layer->IsWidgetExists("GameField")) layer->getWidget("GameField")->AcceptMessage(Message(publisher));
}
