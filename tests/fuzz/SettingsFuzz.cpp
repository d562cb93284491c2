// "settings.ini": its pairs, what the start-up takes from them, and the working folder
// its "path" may lead to.
// Seeds: settings.ini
#include "FuzzSupport.h"
#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::map<std::string, std::string> pairs = App::ReadSettingsFile(fuzz::WriteInput(data, size, "settings.ini"));
    const App::StartSettings settings = App::InterpretSettings(pairs);
    if (settings.hasPath) App::WorkingFolderBelow(fuzz::GameDir(), settings.path);
    fuzz::EndInput();
    return 0;
}
