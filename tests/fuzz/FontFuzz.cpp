// A font description ("font\<name>.txt"), read at three scales over a small page of
// its own, then measured and drawn with every byte, in short and long strings.
// Seeds: font/*.txt
#include <string>

#include "FuzzSupport.h"
#include "render/FontFile.h"
#include "render/FontSet.h"
#include "render/RenderDevice.h"

namespace {

// Every byte once, and a string far longer than the string buffer.
const std::string& Sample() {
    static const std::string sample = [] {
        std::string s;
        for (int c = 1; c < 256; ++c) s += static_cast<char>(c);
        std::string all;
        for (int i = 0; i < 12; ++i) all += s;
        return all;
    }();
    return sample;
}

// An 8 x 8 raw TGA page in the scratch folder: the harness reads it at every input.
void WritePage() {
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 8;
    tga[14] = 8;
    tga[16] = 32;
    tga += std::string(8 * 8 * 4, '\x7F');
    fuzz::WriteInput(reinterpret_cast<const uint8_t*>(tga.data()), tga.size(), "font/Fuzz.tga");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    static bool page = false;
    if (!page) {
        page = true;
        WritePage();
        // Fonts are read from the working folder's "font" folder.
        fuzz::WorkInScratch();
    }
    fuzz::WriteInput(data, size, "font/Fuzz.txt");
    RenderDevice& device = TheRenderDevice();
    for (float scale : {1.0f, 64.0f, -0.5f}) {
        FontFile file;
        file.spaceSize = 7;
        if (!file.Load("Fuzz", false, scale)) continue;
        Render::FontSet::Instance().Clear();
        device.AddFont(file);
        device.BindFont("Fuzz");
        device.GetStringWidth(Sample(), "Fuzz");
        device.GetTextWidth("#Missing# ab  c");
        device.GetFontHeight("Fuzz");
        device.DrawString(10, 10, Sample(), 1.0f, true, 1);
        device.DrawString(10, 10, "Ab c", scale, false, 2);
        std::vector<std::string> lines;
        device.WrapString("Fuzz", 100, Sample(), lines);
        Render::FontSet::Instance().Clear();
    }
    fuzz::EndInput();
    return 0;
}
