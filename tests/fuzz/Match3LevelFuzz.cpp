// A level file such as "levelnew.xml": its first levels read as the field reads them, each with a piece
// count taken from the input, the kinds the input's second byte leaves without pictures left out, the
// field judged for whether it can offer a move, and a saved field of the input's last lines checked
// against each.
// Seeds: levelnew.xml
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"
#include "match3/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int pieceCount = size ? data[0] % 24 : 0;
    Xml::TiXmlDocument doc;
    std::vector<std::string> names;
    if (ParseXmlDocument(text, doc) && doc.RootElement()) {
        for (const Xml::TiXmlElement* e = doc.RootElement()->FirstChildElement(); e && names.size() < 4;
             e = e->NextSiblingElement()) {
            if (const char* name = e->Attribute("name")) names.push_back(name);
        }
    }
    // The same text read as the rows of a saved field.
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && rows.size() < 14;) rows.push_back(line);
    for (const std::string& name : names) {
        Match3Parts::Match3LevelData level;
        if (!Match3Parts::LoadLevelFromText(text, name, pieceCount, level)) continue;
        const int pictured = size > 1 ? data[1] % 18 : 9;
        Match3Parts::DropKindsWithoutPictures(level, [pictured](int type) { return type < pictured; });
        Match3Parts::CanEverOfferAMove(level);
        Match3Parts::SavedSquare field[Field::WIDTH][Field::HEIGHT];
        Match3Parts::ParseSavedField(rows, level, pieceCount, field);
    }
    fuzz::EndInput();
    return 0;
}
