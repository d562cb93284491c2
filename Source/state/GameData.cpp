/*
 * Turns the XML text of the level, music and constants tables into plain structs, and writes the
 * level table back to XML. The table parsers pass their text through ParseXml, walk the elements
 * in file order and copy what they find, so the results hold no pointers into the document. A
 * missing required value becomes an empty string or 0, is reported to the reading's one
 * MissingValues and does not stop it; false means only that the text gave no document with a root.
 * ReadSavedDocument stands apart: it chooses usable text and leaves the final parsing to its
 * caller.
 */
#include "state/GameData.h"

#include <cmath>
#include <cstdio>

#include "core/DataFileReport.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"

namespace {

using GameData::MissingValues;

// A missing attribute is reported and read as an empty string, so the caller can still complete
// its record. One that is present but empty (name="") counts as given: Attribute then returns a
// pointer to an empty text, not null.
std::string RequiredText(const Xml::TiXmlElement* elem, const char* name, MissingValues& missing) {
    const char* text = elem->Attribute(name);
    if (!text) {
        missing.Report(elem, std::string("attribute \"") + name + "\"");
        return std::string();
    }
    return text;
}

// For attributes that may be absent without a report. The fallback replaces a missing attribute
// only; one that is present but empty gives an empty string.
std::string OptionalText(const Xml::TiXmlElement* elem, const char* name, const std::string& fallback) {
    const char* text = elem->Attribute(name);
    return text ? std::string(text) : fallback;
}

// "%f" of the text; a value that is no finite number (nan, inf, 1e39) counts as 0.
float FiniteFloat(const char* text) {
    float value = StringToFloat(text);
    return std::isfinite(value) ? value : 0.0f;
}

// Two ways lead to 0: a missing attribute, which is reported, and a present one without a finite
// value, which FiniteFloat replaces silently.
float RequiredFloat(const Xml::TiXmlElement* elem, const char* name, MissingValues& missing) {
    const char* text = elem->Attribute(name);
    if (!text) {
        missing.Report(elem, std::string("attribute \"") + name + "\"");
        return 0.0f;
    }
    return FiniteFloat(text);
}

// A slot's faults are told once per kind of fault in the file, with the first slot that has it; the rest are
// counted (a list of twenty thousand slots of a bad type is two lines of log).
// (Its own stringizing: through a second macro NULL would be spelled as the compiler defines it.)
#define SLOT_CHECK(expr, cause)                                                                                  \
    do {                                                                                                         \
        if (!(expr))                                                                                             \
            ::AssertionReportOnce("LevelsList.xml", cause, "Assertion failed", ::AssertionSubject(#expr, where), \
                                  ::SourcePathOf(__FILE__), __LINE__);                                           \
    } while (false)

// Reads one slot and then checks its shape. A failed check does not make the function return, so
// the caller gets the slot as it was read, even with the wrong number of levels or artefacts.
// SLOT_CHECK picks up the parameter "where" by its name; renaming it breaks the macro.
MyLevelInfo ReadSlot(const Xml::TiXmlElement* levelsXml, const std::string& where, MissingValues& missing) {
    MyLevelInfo info;
    // A missing type reads as "", matches no branch and leaves _type at TYPE_NONE, the same as an
    // unknown one; the switch below reports both.
    const std::string type = OptionalText(levelsXml, "type", "");
    if (type == "Match3") {
        info._type = MyLevelInfo::TYPE_MATCH3;
    } else if (type == "ISpy") {
        info._type = MyLevelInfo::TYPE_ISPY;
        // The check reports the missing attribute, so the value is then read with OptionalText:
        // RequiredText would report the same fault a second time, as a missing value.
        SLOT_CHECK(levelsXml->Attribute("file") != NULL, "a slot without a file");
        info._file = OptionalText(levelsXml, "file", "");
    } else if (type == "Bonus") {
        info._type = MyLevelInfo::TYPE_BONUS;
        SLOT_CHECK(levelsXml->Attribute("file") != NULL, "a slot without a file");
        SLOT_CHECK(levelsXml->Attribute("actions") != NULL, "a slot without actions");
        info._file = OptionalText(levelsXml, "file", "");
        info._actions = OptionalText(levelsXml, "actions", "");
    }
    for (const Xml::TiXmlElement* level = levelsXml->FirstChildElement("level"); level;
         level = level->NextSiblingElement("level")) {
        // An element without an id still adds an entry, an empty string. That keeps the later
        // levels at their positions and the count equal to the number of elements.
        info._levelNames.push_back(RequiredText(level, "id", missing));
    }
    for (const Xml::TiXmlElement* artefact = levelsXml->FirstChildElement("artefact"); artefact;
         artefact = artefact->NextSiblingElement("artefact")) {
        info._artId.push_back(RequiredText(artefact, "id", missing));
    }
    const size_t levelsCount = info._levelNames.size();
    const size_t artefactsCount = info._artId.size();
    // The counts depend on the type, so this waits until both lists are complete. The lists are
    // read for a slot of unknown type too, but their sizes are not checked there.
    switch (info._type) {
        case MyLevelInfo::TYPE_BONUS:
            SLOT_CHECK(levelsCount == 1, "a slot of the wrong number of levels");
            SLOT_CHECK(artefactsCount == 1, "a slot of the wrong number of artefacts");
            break;
        case MyLevelInfo::TYPE_ISPY:
            SLOT_CHECK(levelsCount == 1, "a slot of the wrong number of levels");
            SLOT_CHECK(artefactsCount == 4, "a slot of the wrong number of artefacts");
            break;
        case MyLevelInfo::TYPE_MATCH3:
            // Match-3 slots pair levels with artefacts, 4 and 4 or 2 and 2. The two checks catch
            // different faults: 3 and 3 fails only this one, while 4 levels with 2 artefacts fails
            // only the next.
            SLOT_CHECK(artefactsCount == 4 || artefactsCount == 2, "a slot of the wrong number of artefacts");
            SLOT_CHECK(levelsCount == artefactsCount, "a slot of the wrong number of levels");
            break;
        default:
            SLOT_CHECK(false, "a slot of an unknown type");
            break;
    }
    return info;
}

#undef SLOT_CHECK

}  // namespace

namespace GameData {

// Counts before asking the log, so Count() also includes the values that get no line of their own.
// A null elem is accepted and gives an empty element name.
void MissingValues::Report(const Xml::TiXmlElement* elem, const std::string& what) {
    ++_count;
    if (Log::FirstReport(_file, "missing values")) {
        std::string element = elem && elem->Value() ? elem->Value() : "";
        Log::WriteError(_file, "Missing " + what + " in <" + element + ">");
    }
}

// Success means more than well-formed text: a document holding only a comment has no root and is
// refused. Callers rely on this when they use RootElement() without a null check. Clearing first
// keeps an earlier document's content out of the result.
bool ParseXml(const std::string& text, Xml::TiXmlDocument& doc, const std::string& fileName) {
    doc.Clear();
    return ParseXmlDocument(text, doc, fileName) && doc.RootElement() != nullptr;
}

platform::ReadSource ReadSavedDocument(const std::string& path, std::string& text, const std::string& fileName,
                                       size_t maxBytes) {
    // The check parses into a throwaway document, only to decide whether this content can be used.
    // The caller receives text and has to parse it again.
    const platform::ReadSource source = platform::ReadFileOrBackup(path, text, [&fileName](const std::string& content) {
        Xml::TiXmlDocument doc;
        return ParseXml(content, doc, fileName);
    }, maxBytes);
    // Both Backup and None lead here. When there is no main file the rename fails, nothing is
    // logged, and the source found above is returned unchanged.
    if (source != platform::ReadSource::Main && std::rename(path.c_str(), (path + ".broken").c_str()) == 0) {
        Log::Write("Kept aside as " + path + ".broken");
    }
    return source;
}

// Clears the list before parsing, so a failure leaves it empty, unlike ParseLevelMap. Every child
// element of the root counts as a stage, whatever its name, and its position gives the stage
// number.
bool ParseLevelsList(const std::string& text, std::vector<StageInfo>& stages) {
    stages.clear();
    Xml::TiXmlDocument doc;
    const bool isLoaded = ParseXml(text, doc, "LevelsList.xml");
    AssertAbout(isLoaded, "LevelsList.xml: " + XmlFailureText(text, doc));
    if (!isLoaded) return false;
    MissingValues missing("LevelsList.xml");
    for (const Xml::TiXmlElement* stage = doc.RootElement()->FirstChildElement(); stage;
         stage = stage->NextSiblingElement()) {
        StageInfo info;
        for (const Xml::TiXmlElement* levelsXml = stage->FirstChildElement("Levels"); levelsXml;
             levelsXml = levelsXml->NextSiblingElement("Levels")) {
            // Neither the stage nor the slot has been appended yet, so size + 1 is its number
            // counted from 1: the first slot of the first stage reads as stage 1, slot 1.
            const std::string where = "stage " + std::to_string(stages.size() + 1) + ", slot " +
                                      std::to_string(info._levels.size() + 1) + ", type \"" +
                                      OptionalText(levelsXml, "type", "") + "\"";
            info._levels.push_back(ReadSlot(levelsXml, where, missing));
        }
        // A stage without any <Levels> is appended too; skipping it would shift the numbers of the
        // stages after it.
        stages.push_back(std::move(info));
    }
    return true;
}

bool ParseLevelMap(const std::string& text, std::vector<Match3LevelParams>& table) {
    Xml::TiXmlDocument doc;
    if (!ParseXml(text, doc, "levelnew.xml")) return false;
    // Cleared only once the text has parsed, so a bad text leaves the caller's previous table in
    // place.
    table.clear();
    MissingValues missing("levelnew.xml");
    for (const Xml::TiXmlElement* elem = doc.RootElement()->FirstChildElement("Level"); elem;
         elem = elem->NextSiblingElement()) {
        Match3LevelParams level;
        level.name = RequiredText(elem, "name", missing);
        // Goes through an integer and back, so the field holds the text of a number rather than
        // the file's own spelling. The other values are copied as they stand.
        level.rainVolume = ToString(StringToInt(OptionalText(elem, "rainVolume", "0")));
        level.time = RequiredText(elem, "time", missing);
        level.chips = RequiredText(elem, "chips", missing);
        level.sun_inc4 = RequiredText(elem, "sun_inc4", missing);
        level.sun_inc5 = RequiredText(elem, "sun_inc5", missing);
        level.sun_inc6 = RequiredText(elem, "sun_inc6", missing);
        level.tip_time = RequiredText(elem, "tip_time", missing);
        level.qMusor = RequiredText(elem, "qMusor", missing);
        level.addBonusK = RequiredText(elem, "addBonusK", missing);
        // These fallbacks repeat the defaults in Match3LevelParams, so a level read without them
        // equals a newly made one. Change them together.
        level.BGTime = OptionalText(elem, "BGTime", "1000");
        level.BGStartTime = OptionalText(elem, "BGStartTime", "350");
        level.alpha = RequiredText(elem, "alpha", missing);
        for (const Xml::TiXmlElement* line = elem->FirstChildElement("Line"); line;
             line = line->NextSiblingElement("Line")) {
            // GetText returns null for an empty <Line>. An empty row is stored in its place, so
            // the rows below keep their index.
            const char* row = line->GetText();
            level.Line.push_back(row ? row : "");
        }
        table.push_back(std::move(level));
    }
    return true;
}

// The counterpart of ParseLevelMap: a field added to one has to be added to the other, or it is
// lost when the table is written and read again. Optional values are written out even when they
// equal their defaults.
std::string FormatLevelMap(const std::vector<Match3LevelParams>& table) {
    Xml::TiXmlDocument doc;
    Xml::TiXmlElement* root = new Xml::TiXmlElement("Levels");
    // LinkEndChild hands the node over to its parent. The document on the stack therefore frees
    // the whole tree, and none of these new calls needs a delete.
    doc.LinkEndChild(root);
    for (const Match3LevelParams& level : table) {
        Xml::TiXmlElement* elem = new Xml::TiXmlElement("Level");
        elem->SetAttribute("name", level.name);
        elem->SetAttribute("time", level.time);
        elem->SetAttribute("chips", level.chips);
        elem->SetAttribute("sun_inc4", level.sun_inc4);
        elem->SetAttribute("sun_inc5", level.sun_inc5);
        elem->SetAttribute("sun_inc6", level.sun_inc6);
        elem->SetAttribute("tip_time", level.tip_time);
        elem->SetAttribute("qMusor", level.qMusor);
        elem->SetAttribute("addBonusK", level.addBonusK);
        elem->SetAttribute("rainVolume", level.rainVolume);
        elem->SetAttribute("BGStartTime", level.BGStartTime);
        elem->SetAttribute("BGTime", level.BGTime);
        elem->SetAttribute("alpha", level.alpha);
        for (const std::string& row : level.Line) {
            Xml::TiXmlElement* line = new Xml::TiXmlElement("Line");
            line->LinkEndChild(new Xml::TiXmlText(row));
            elem->LinkEndChild(line);
        }
        root->LinkEndChild(elem);
    }
    Xml::TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

bool ParseMusicInfo(const std::string& text, std::vector<StageMusicInfo>& stages) {
    stages.clear();
    Xml::TiXmlDocument doc;
    const bool isLoaded = ParseXml(text, doc, "Music.xml");
    AssertAbout(isLoaded, "Music.xml: " + XmlFailureText(text, doc));
    if (!isLoaded) return false;
    MissingValues missing("Music.xml");
    const Xml::TiXmlElement* musicInfo = doc.RootElement()->FirstChildElement("MusicInfo");
    // Not a failure: the gap is reported, and the caller gets true with an empty list.
    if (!musicInfo) {
        missing.Report(doc.RootElement(), "element <MusicInfo>");
        return true;
    }
    for (const Xml::TiXmlElement* elem = musicInfo->FirstChildElement("Stage"); elem;
         elem = elem->NextSiblingElement()) {
        StageMusicInfo stage;
        stage.startMusic = OptionalText(elem, "startMusic", "");
        stage.mainMusic = OptionalText(elem, "mainMusic", "");
        // The three numbers are required and fall back to 0 with a report, while a stage without
        // music names is accepted silently.
        stage.mainMusicDelay = RequiredFloat(elem, "mainMusicDelay", missing);
        stage.startFadeSpeed = RequiredFloat(elem, "startFadeSpeed", missing);
        stage.mainFadeSpeed = RequiredFloat(elem, "mainFadeSpeed", missing);
        stages.push_back(stage);
    }
    return true;
}

void ReadGameplayConst(const Xml::TiXmlDocument& doc, GameplayConst& constants) {
    const Xml::TiXmlElement* root = doc.RootElement();
    if (!root) return;
    MissingValues missing("GameplayConst.xml");
    // Finds one attribute of one section. Null means that the section or the attribute is missing;
    // it has then been reported, and the caller's if leaves the constant at its earlier value. The
    // text belongs to doc.
    auto section = [&](const char* name, const char* attribute) -> const char* {
        const Xml::TiXmlElement* elem = root->FirstChildElement(name);
        const char* text = elem ? elem->Attribute(attribute) : nullptr;
        if (!text) missing.Report(root, std::string("<") + name + " " + attribute + "=...>");
        return text;
    };
    if (const char* text = section("TimeBonus", "value")) {
        // The time-to-score count goes down by this step: below 1 (or 0) it would never end.
        float value = StringToFloat(text);
        // Infinity would pass the >= 1 test, hence the isfinite test as well. So 25 stays 25,
        // while 0.5, nan and infinity all become 1, not the 0 that FiniteFloat would give.
        constants.timeBonus = std::isfinite(value) && value >= 1.0f ? value : 1.0f;
    }
    if (const char* text = section("FinalScrollSpeed", "value")) constants.finalScrollSpeed = FiniteFloat(text);
    if (const char* text = section("CreditsScrollSpeed", "value")) constants.creditsScrollSpeed = FiniteFloat(text);
    if (const char* text = section("LifeBonusScores", "scores")) constants.lifeBonusScores = StringToInt(text);
    if (const char* text = section("MaxTrashOnField", "count")) constants.maxTrashOnField = StringToInt(text);
    if (const char* text = section("AddMaxTrashOnCycle", "count")) constants.addMaxTrashOnCycle = StringToInt(text);
    if (const char* text = section("TimeShowHint", "time")) constants.timeShowHint = FiniteFloat(text);
    if (const char* text = section("TimeButtonBlock", "time")) constants.timeButtonBlock = FiniteFloat(text);
    // This section and the two positions below are looked up directly, not through section(), so
    // their absence is not reported.
    if (const Xml::TiXmlElement* elem = root->FirstChildElement("ChangePlaceLevel")) {
        int value = 0;
        ReadXmlIntAttribute(elem, value, "value");
        // Any nonzero number switches it on.
        constants.changePlaceLevel = value != 0;
    }
    if (const Xml::TiXmlElement* elem = root->FirstChildElement("PosWelcomeInMainMenu")) {
        constants.posWelcomeInMainMenu = Point(elem);
    }
    if (const Xml::TiXmlElement* elem = root->FirstChildElement("PosShowHint")) constants.posShowHint = Point(elem);
}

}  // namespace GameData
