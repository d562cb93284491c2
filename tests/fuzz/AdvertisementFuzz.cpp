// The advertisement files: the input is cut into the settings, resources and
// links files at the first two bytes 0x1e; they are read from text and from the
// folder, and every banner they name is made (its pictures looked for inside
// the folder only). Seeds: (made at start from a folder of two banners)
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "menus/CrossPromotion.h"
#include "menus/MainBanner.h"

namespace {

const char kSeed[] =
    "<promo><settings promo_exists=\"1\" mb_exists=\"true\" "
    "promo_links=\"1\" promo_BigButton_is_draw=\"true\" "
    "promo_BigButton=\"big\"/></promo>\x1e"
    "<r><ButtonLink name=\"big\" "
    "path=\"big\"/><MainBannerLink name=\"a\" path=\"a\"/>"
    "<MainBannerLink name=\"b\" path=\"..\\\\b\"/></r>\x1e"
    "<l><ButtonLink name=\"big\"><trackingLink "
    "value=\"https://x.example/\"/></ButtonLink>"
    "<MainBannerLink name=\"a\"><trackingLink "
    "value=\"https://x.example/a\"/></MainBannerLink></l>";

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string seeds = fuzz::SeedDir();
    if (!seeds.empty()) WriteText(seeds + "/advertisement.txt", kSeed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t cut = i < 2 ? input.find('\x1e', start) : std::string::npos;
        parts[i] = input.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        if (cut == std::string::npos) {
            start = input.size();
        } else {
            start = cut + 1;
        }
    }
    const Menus::CrossPromotion fromText = Menus::ReadCrossPromotion(&parts[0], &parts[1], &parts[2]);
    for (const Menus::BannerEntry& banner : fromText.banners)
        (void)Menus::BannerPicturePath(banner.path, "maine_baner_normal.png");

    fuzz::WorkInScratch();
    std::filesystem::create_directories("screenbranding/advertisement");
    WriteText("screenbranding/advertisement/promo_settings.xml", parts[0]);
    WriteText("screenbranding/advertisement/promo_resources.xml", parts[1]);
    WriteText("screenbranding/advertisement/promo_links.xml", parts[2]);
    const Menus::CrossPromotion fromFiles = Menus::ReadCrossPromotionFiles();
    Menus::MainBannerCarousel carousel;
    carousel.Build(fromFiles.banners, nullptr);
    for (int i = 0; i < 40; ++i) carousel.Update(0.5f);
    (void)carousel.GetLink();
    fuzz::EndInput();
    return 0;
}
