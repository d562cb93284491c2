// The screensaver's options, its options page, its cycle of country backgrounds and its installation.
#include <string>

#include "core/Log.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "render/ResourceManager.h"
#include "platform/registry/RegistryKey.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

namespace {

const char kOptionsLayer[] = "SSOptions";

std::string StageLayerName(int index) { return "StageLayer_" + ToString(index + 1); }

// A widget of a layer, or null (reported once) when the layer lacks it: the options page then skips it.
Widget* FindWidget(Layer* layer, const std::string& layerName, const std::string& name) {
    if (!layer) return nullptr;
    if (!layer->IsWidgetExists(name)) {
        Log::WriteErrorOnce("widget", layerName + "/" + name, "Screensaver", "No widget " + name + " in " + layerName);
        return nullptr;
    }
    return layer->getWidget(name);
}

void Send(Widget* widget, const Message& message) {
    if (widget) widget->AcceptMessage(message);
}

// The answer's data as "%d" reads it; 0 when the widget is missing.
int Ask(Widget* widget, const Message& question) {
    return widget ? StringToInt(widget->QueryState(question).data) : 0;
}

void SendToBackground(int index, const Message& message) {
    const std::string name = StageLayerName(index);
    Layer* layer = Core::guiManager.getLayer(name);
    Send(FindWidget(layer, name, "Background"), message);
}

}  // namespace

bool GameInfo::isAnyBackgroundSelected() {
    const PlayerInfo& player = ActivePlayer();
    int n = player.cycle > 1 ? 7 : getStage();
    if (n > ScreensaverOptions::kBackgrounds) n = ScreensaverOptions::kBackgrounds;
    for (int i = 0; i < n; ++i) {
        if (_ssOptions.backgrounds[static_cast<size_t>(i)]) return true;
    }
    return false;
}

void GameInfo::NewSSOptions() {
    const int stage = getStage();
    if (stage >= 1 && stage <= ScreensaverOptions::kBackgrounds) _ssOptions.backgrounds[static_cast<size_t>(stage) - 1] = true;
    ActivePlayer().numShowSS = 1;
}

bool GameInfo::SetSSOptionsToLayer() {
    Layer* layer = Core::guiManager.getLayer(kOptionsLayer);
    if (!layer) return false;
    auto widget = [layer](const std::string& name) { return FindWidget(layer, kOptionsLayer, name); };
    Send(widget("EnableScreensaver"), Message("SetState", ToString(_ssOptions.ssEnable ? 1 : 0)));
    Widget* countries = widget("ZCountries");
    for (int i = 0; i < ScreensaverOptions::kBackgrounds; ++i) {
        const bool on = _ssOptions.backgrounds[static_cast<size_t>(i)];
        Send(countries, Message(on ? "EnableBackground" : "DisableBackground", i));
    }
    Send(widget("Music"), Message("SetPos", ToString(_ssOptions.musicVolume)));
    Send(widget("Environment"), Message("SetPos", ToString(_ssOptions.environmentVolume)));
    Send(widget("RealTime"), Message("SetState", _ssOptions.timeMode == ScreensaverOptions::RealTime ? "1" : "0"));
    Send(widget("EnableRain"), Message("SetState", _ssOptions.rainMode == ScreensaverOptions::Sometimes ? "1" : "0"));
    return true;
}

void GameInfo::ReadSSOptionsFromLayer() {
    Layer* layer = Core::guiManager.getLayer(kOptionsLayer);
    if (!layer) return;
    auto widget = [layer](const std::string& name) { return FindWidget(layer, kOptionsLayer, name); };
    _ssOptions.ssEnable = Ask(widget("EnableScreensaver"), Message("GetState")) > 0;
    Widget* countries = widget("ZCountries");
    for (int i = 0; i < ScreensaverOptions::kBackgrounds; ++i) {
        _ssOptions.backgrounds[static_cast<size_t>(i)] = Ask(countries, Message("GetBackgroundState", i)) > 0;
    }
    _ssOptions.timeMode = Ask(widget("RealTime"), Message("GetState")) > 0 ? ScreensaverOptions::RealTime
                                                                           : ScreensaverOptions::FastTime;
    // The page has one switch for the rain: on is "Sometimes", off is "Never".
    _ssOptions.rainMode = Ask(widget("EnableRain"), Message("GetState")) > 0 ? ScreensaverOptions::Sometimes
                                                                             : ScreensaverOptions::Never;
    _ssOptions.musicVolume = Ask(widget("Music"), Message("GetPos"));
    _ssOptions.environmentVolume = Ask(widget("Environment"), Message("GetPos"));
}

void GameInfo::EnableScreensaver() {
    SetButtonClickStat("ScreenSaver", "1");
    _ssOptions.ssEnable = true;
    Install(isAnyBackgroundSelected());
}

void GameInfo::DisableScreensaver() {
    SetButtonClickStat("ScreenSaver", "0");
    _ssOptions.ssEnable = false;
    Install(false);
}

void GameInfo::UpdateInstallSSInfo() { Install(_ssOptions.ssEnable && isAnyBackgroundSelected()); }

// Installing writes no system file and changes no desktop setting: the switch lives in the game's own
// registry file, which the screensaver run reads before it starts.
void GameInfo::Install(bool install) {
    platform::RegistryKey::GameKey().WriteNumber(platform::kScreenSaverValue, install ? 1u : 0u);
}

Message GameInfo::RunFirstScreensaverBG() {
    _ssCurrent = -1;
    return RunNextScreensaverBG();
}

Message GameInfo::RunNextScreensaverBG() {
    const PlayerInfo& player = ActivePlayer();
    int n = player.cycle > 1 ? 7 : getStage();
    if (n < 0) n = 0;
    if (n > ScreensaverOptions::kBackgrounds) n = ScreensaverOptions::kBackgrounds;
    for (int draw = 0; draw < 10; ++draw) {
        const int i = static_cast<int>(RandomUnit() * (n - 0.001));
        if (i < 0 || i >= ScreensaverOptions::kBackgrounds) continue;
        if (!_ssOptions.backgrounds[static_cast<size_t>(i)] || i == _ssCurrent) continue;
        _ssPrevious = _ssCurrent;
        _ssCurrent = _ssNext = i;
        _previewStage = i + 1;
        Message message("RunNextBackground", StageLayerName(i));
        Core::messageManager.putMessage(message);
        return message;
    }
    return Message();
}

void GameInfo::UploadScreensaverBG() {
    RandomizeDriftFactor();
    if (_ssPrevious >= 0) {
        Core::resourceManager.ReleaseGroup(StageLayerName(_ssPrevious));
        SendToBackground(_ssPrevious, Message("SoundOff", ToString(_ssPrevious + 1)));
    }
    if (_ssNext < 0) return;
    SendToBackground(_ssNext, Message("SoundOn", ToString(_ssNext + 1)));
    Core::resourceManager.UploadGroup(StageLayerName(_ssNext));
}

void GameInfo::ReleaseLastSS() {
    if (_ssNext >= 0) Core::resourceManager.ReleaseGroup(StageLayerName(_ssNext));
}

void GameInfo::RandomizeDriftFactor() {
    const double a = RandomUnit();
    const double b = RandomUnit();
    const float magnitude = static_cast<float>(a * 0.199 + 0.9);
    _countryDriftFactor = static_cast<int>(b * 1.999) == 0 ? -magnitude : magnitude;
}
