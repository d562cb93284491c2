// The developer key map "KeyMap.xml", every key asked for its script.
// Seeds: KeyMap.xml
#include "FuzzSupport.h"
#include "core/KeyMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    KeyMap keys;
    keys.Load(fuzz::WriteInput(data, size, "KeyMap.xml"));
    for (int code = -2; code <= KeyMap::kSize + 1; ++code) keys.Script(code);
    fuzz::EndInput();
    return 0;
}
