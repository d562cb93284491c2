// A player's element with its hidden-object statistics, and the same text read as the finds log: both read
// back, counted on, saved again and scored for accuracy.
// Seeds: GameInfoDefault.xml
#include <string>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"
#include "state/ISpyStat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ISpyStat stat;
    stat.LoadClicksFromText(text);
    Xml::TiXmlDocument doc;
    if (ParseXmlDocument(text, doc) && doc.RootElement()) {
        stat.Load(doc.RootElement(), "fuzz");
        stat.AddHit("k");
        stat.AddMiss();
        stat.AddLevelTime(1.5f);
        stat.GetAccuracy();
        stat.GetAccuracyBonus();
        stat.IsOutstandingAccuracy();
        Xml::TiXmlElement player("Player");
        stat.Save(&player, "fuzz");
    }
    stat.ClicksText();
    fuzz::EndInput();
    return 0;
}
