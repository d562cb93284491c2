// The menu layout file: parsed from the input, every section a reader asks for and its lists walked; the map's
// layout and the altar's seal presses read by their own readers.
// Seeds: MenuEffect.xml
#include <string>

#include "FuzzSupport.h"
#include "hidden_object/AltarCeremony.h"
#include "levels/MenuEffectFile.h"
#include "map/MapLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Levels::MenuEffectFile file = Levels::MenuEffectFile::FromText(text, "fuzz.xml");
    const char* const lists[][3] = {{"MainMenuFon", "Stone", "Stone"}, {"MainMenuFon", "Clouds", "Cloud"},
                                    {"MainMenuFon", "Button", "Button"}, {"Mult", "Press", "Press"},
                                    {"MultCountry", "Button", "Button"}, {"MoreGames", "Button", "Button"}};
    size_t attributes = 0;
    for (const auto& list : lists) {
        for (const Xml::TiXmlElement* item : file.List(list[0], list[1], list[2]))
            for (const Xml::TiXmlAttribute* a = item->FirstAttribute(); a; a = a->Next()) attributes += a->NameTStr().size();
    }
    const Map::MapLayout layout = Map::MapLayout::Read(file, "Map", "fuzz.xml");
    attributes += layout.buttons.size() + layout.marks.size() + layout.boats.size();
    attributes += HiddenObject::ReadAltarPresses(file).size();
    fuzz::WriteInput(data, size, "MenuEffect.xml");
    fuzz::WorkInScratch();
    const Levels::MenuEffectFile fromDisk;
    (void)fromDisk.Section("Mult");
    (void)attributes;
    fuzz::EndInput();
    return 0;
}
