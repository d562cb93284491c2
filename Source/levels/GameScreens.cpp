/*
 * Carries the screensaver options, the active player's name and the game track between the game
 * state and the user interface, sound and picture resources. Options travel both ways as messages:
 * one function sends each value to its control, the other queries the controls and writes the
 * answers back. Both find controls by name through the same helper, and the send and ask helpers
 * accept the null it returns, so a missing control does not stop the rest.
 */
#include "levels/GameScreens.h"

#include "core/Log.h"
#include "core/Math.h"
#include "render/ResourceManager.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

namespace Levels {

namespace GameScreens {

namespace {

const char kOptionsLayer[] = "SSOptions";

// A widget of a layer, or null (reported once) when the layer lacks it: the options page then skips it.
Widget* FindWidget(Layer* layer, const std::string& layerName, const std::string& name) {
    if (!layer) return nullptr;
    if (!layer->IsWidgetExists(name)) {
        Log::WriteErrorOnce("widget", layerName + "/" + name, "Screensaver", "No widget " + name + " in " + layerName);
        return nullptr;
    }
    return layer->getWidget(name);
}

// Takes null so that the result of FindWidget can be passed on unchecked.
void Send(Widget* widget, const Message& message) {
    if (widget) widget->AcceptMessage(message);
}

// The answer's data as "%d" reads it; 0 when the widget is missing.
int Ask(Widget* widget, const Message& question) {
    return widget ? StringToInt(widget->QueryState(question).data) : 0;
}

// The index is zero-based and selects the stage layer, whose name is needed twice: to find the
// layer and to report a missing widget.
void SendToBackground(int index, const Message& message) {
    const std::string name = ScreensaverStageLayer(index);
    Layer* layer = Core::guiManager.getLayer(name);
    Send(FindWidget(layer, name, "Background"), message);
}

void ShowActivePlayer(const GameInfo& info) {
    Core::guiManager.SetProperty("ActivePlayer", info.getName());
    Core::guiManager.UpdateTexts();
}

}  // namespace

// The name shown is read back from the game state, so the state has to change before the texts are
// refreshed.
void SetActivePlayer(GameInfo& info, const std::string& name) {
    info.setActivePlayer(name);
    ShowActivePlayer(info);
}

// When the game state refuses the name, the texts are left untouched and the caller gets false.
bool AddNewPlayer(GameInfo& info, const std::string& name) {
    if (!info.AddNewPlayer(name)) return false;
    ShowActivePlayer(info);
    return true;
}

void FadeInGameTrack(GameInfo& info) {
    const std::string track = info.GameTrack();
    // An empty track name means there is nothing to fade in, and the music stays as it is.
    if (!track.empty()) Sound::soundSystem.FadeInTrack(track, 2.0f, true);
}

bool SetSSOptionsToLayer(GameInfo& info) {
    Layer* layer = Core::guiManager.getLayer(kOptionsLayer);
    if (!layer) return false;
    const ScreensaverOptions& ss = info.SSOptions();
    auto widget = [layer](const std::string& name) { return FindWidget(layer, kOptionsLayer, name); };
    Send(widget("EnableScreensaver"), Message("SetState", ToString(ss.ssEnable ? 1 : 0)));
    Widget* countries = widget("ZCountries");
    for (int i = 0; i < ScreensaverOptions::kBackgrounds; ++i) {
        const bool on = ss.backgrounds[static_cast<size_t>(i)];
        Send(countries, Message(on ? "EnableBackground" : "DisableBackground", i));
    }
    Send(widget("Music"), Message("SetPos", ToString(ss.musicVolume)));
    Send(widget("Environment"), Message("SetPos", ToString(ss.environmentVolume)));
    Send(widget("RealTime"), Message("SetState", ss.timeMode == ScreensaverOptions::RealTime ? "1" : "0"));
    // The switch can show only two states: a mode other than Sometimes appears as off, and
    // ReadSSOptionsFromLayer then stores it as Never.
    Send(widget("EnableRain"), Message("SetState", ss.rainMode == ScreensaverOptions::Sometimes ? "1" : "0"));
    return true;
}

// Writes into the game state's own options through the reference. Because a missing control
// answers 0, a page without "RealTime" yields FastTime and one without "Music" yields volume 0; a
// missing page leaves the options unchanged.
void ReadSSOptionsFromLayer(GameInfo& info) {
    Layer* layer = Core::guiManager.getLayer(kOptionsLayer);
    if (!layer) return;
    ScreensaverOptions& ss = info.SSOptions();
    auto widget = [layer](const std::string& name) { return FindWidget(layer, kOptionsLayer, name); };
    ss.ssEnable = Ask(widget("EnableScreensaver"), Message("GetState")) > 0;
    Widget* countries = widget("ZCountries");
    for (int i = 0; i < ScreensaverOptions::kBackgrounds; ++i) {
        ss.backgrounds[static_cast<size_t>(i)] = Ask(countries, Message("GetBackgroundState", i)) > 0;
    }
    ss.timeMode = Ask(widget("RealTime"), Message("GetState")) > 0 ? ScreensaverOptions::RealTime
                                                                   : ScreensaverOptions::FastTime;
    // The page has one switch for the rain: on is "Sometimes", off is "Never".
    ss.rainMode = Ask(widget("EnableRain"), Message("GetState")) > 0 ? ScreensaverOptions::Sometimes
                                                                     : ScreensaverOptions::Never;
    ss.musicVolume = Ask(widget("Music"), Message("GetPos"));
    ss.environmentVolume = Ask(widget("Environment"), Message("GetPos"));
}

// A negative index means no such background, as before the first one is shown. The old group is
// released before the new one is uploaded, so the two sets of pictures need not be held together.
void UploadScreensaverBG(GameInfo& info) {
    info.RandomizeDriftFactor();
    const int previous = info.PreviousScreensaverBG();
    if (previous >= 0) {
        Core::resourceManager.ReleaseGroup(ScreensaverStageLayer(previous));
        // The sound messages count from one while the layers count from zero: background 0 is sent
        // "1".
        SendToBackground(previous, Message("SoundOff", ToString(previous + 1)));
    }
    const int shown = info.ShownScreensaverBG();
    if (shown < 0) return;
    SendToBackground(shown, Message("SoundOn", ToString(shown + 1)));
    Core::resourceManager.UploadGroup(ScreensaverStageLayer(shown));
}

void ReleaseLastSS(GameInfo& info) {
    const int shown = info.ShownScreensaverBG();
    if (shown >= 0) Core::resourceManager.ReleaseGroup(ScreensaverStageLayer(shown));
}

}  // namespace GameScreens

}  // namespace Levels
