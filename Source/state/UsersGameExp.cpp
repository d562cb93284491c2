/*
 * Keeps the per-player, per-level experience log and converts it to and from XML. Load reads the
 * saved text and passes it to LoadFromText, which merges the records into the nested map; Save
 * writes what SaveToText builds from that map. Both directions use the same attribute names, so a
 * new field has to be added to each. A caller that wants just the file's contents calls Clear
 * before Load.
 */
#include "state/UsersGameExp.h"

#include <cmath>

#include "core/FilePath.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "platform/paths/AtomicFile.h"
#include "state/GameData.h"

namespace {

using Xml::TiXmlElement;

// A missing attribute leaves the value alone: a new record keeps its default, and one already in
// the store keeps its old number.
void ReadInt(const TiXmlElement* e, const char* name, int& value) {
    if (const char* text = e->Attribute(name)) value = StringToInt(text);
}

// Infinity and not-a-number become 0, so that they cannot spread through later calculations; a
// missing attribute changes nothing.
void ReadFloat(const TiXmlElement* e, const char* name, float& value) {
    if (const char* text = e->Attribute(name)) {
        value = StringToFloat(text);
        if (!std::isfinite(value)) value = 0.0f;
    }
}

// Times are saved as whole seconds, so 12.7 is written as 12 and a save followed by a load loses
// the fraction.
void SetSeconds(TiXmlElement* e, const char* name, float value) { e->SetAttribute(name, TruncateToInt(value)); }

}  // namespace

std::string UsersGameExp::Path() const {
    return (_folder.empty() ? FilePath::GetUserDataPath() : _folder) + "/users_game_exp.xml";
}

// When no source could be read the store stays as it was.
void UsersGameExp::Load() {
    std::string text;
    if (GameData::ReadSavedDocument(Path(), text, "users_game_exp.xml") != platform::ReadSource::None) LoadFromText(text);
}

bool UsersGameExp::LoadFromText(const std::string& text) {
    Xml::TiXmlDocument doc;
    if (!GameData::ParseXml(text, doc)) return false;
    for (const TiXmlElement* player = doc.RootElement()->FirstChildElement("Player"); player;
         player = player->NextSiblingElement("Player")) {
        const char* playerName = player->Attribute("Name");
        const TiXmlElement* levels = player->FirstChildElement("Levels");
        if (!levels) continue;
        for (const TiXmlElement* level = levels->FirstChildElement("Level"); level;
             level = level->NextSiblingElement("Level")) {
            const char* levelName = level->Attribute("Name");
            // A record needs both names: without them there is nothing to find it by.
            if (!playerName || !levelName) continue;
            // Get creates the record or returns the existing one, so when a player and level occur
            // twice the later attributes overwrite the earlier.
            State::LevelExp& record = Get(playerName, levelName);
            // SaveToText leaves out records with an empty Name, so the name must be kept in the
            // record as well as in the map key.
            record.Name = levelName;
            ReadInt(level, "Failed", record.Failed);
            ReadInt(level, "Win", record.Win);
            ReadFloat(level, "WinTime", record.WinTime);
            ReadFloat(level, "TotalTime", record.TotalTime);
            ReadFloat(level, "LevelTime", record.LevelTime);
            ReadFloat(level, "LevelTimeAutoCorrect", record.LevelTimeAutoCorrect);
            ReadFloat(level, "AutoTime", record.AutoTime);
            ReadFloat(level, "AutoDif", record.AutoDif);
            ReadInt(level, "FlashBonus", record.FlashBonus);
            ReadInt(level, "BombBonus", record.BombBonus);
            ReadInt(level, "SwapBonus", record.SwapBonus);
            ReadInt(level, "TimeBonus", record.TimeBonus);
        }
    }
    return true;
}

std::string UsersGameExp::SaveToText() const {
    Xml::TiXmlDocument doc;
    doc.LinkEndChild(new Xml::TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = doc.LinkEndChild(new TiXmlElement("Players"))->ToElement();
    // The maps are sorted, so players and levels come out in name order and the same store gives
    // the same text.
    for (const auto& [playerName, levels] : _players) {
        TiXmlElement* player = root->LinkEndChild(new TiXmlElement("Player"))->ToElement();
        player->SetAttribute("Name", playerName);
        TiXmlElement* levelsElem = player->LinkEndChild(new TiXmlElement("Levels"))->ToElement();
        for (const auto& entry : levels) {
            const State::LevelExp& record = entry.second;
            // Get adds a blank record even for a mere lookup; one whose Name was never filled in
            // is not saved. Its player element is still written.
            if (record.Name.empty()) continue;
            TiXmlElement* level = levelsElem->LinkEndChild(new TiXmlElement("Level"))->ToElement();
            level->SetAttribute("Name", record.Name);
            level->SetAttribute("Failed", record.Failed);
            level->SetAttribute("Win", record.Win);
            SetSeconds(level, "WinTime", record.WinTime);
            SetSeconds(level, "TotalTime", record.TotalTime);
            SetSeconds(level, "AutoTime", record.AutoTime);
            SetSeconds(level, "AutoDif", record.AutoDif);
            SetSeconds(level, "LevelTime", record.LevelTime);
            SetSeconds(level, "LevelTimeAutoCorrect", record.LevelTimeAutoCorrect);
            level->SetAttribute("FlashBonus", record.FlashBonus);
            level->SetAttribute("BombBonus", record.BombBonus);
            level->SetAttribute("SwapBonus", record.SwapBonus);
            level->SetAttribute("TimeBonus", record.TimeBonus);
        }
    }
    Xml::TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

// The whole text is built in memory before the file is written.
void UsersGameExp::Save() { platform::WriteFileAtomically(Path(), SaveToText()); }
