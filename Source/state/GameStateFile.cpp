// "GameInfo.xml": the players, options, hi-scores and screensaver settings kept between runs.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Bool.h"
#include "core/LoadingProgress.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Timer.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "platform/paths/AtomicFile.h"
#include "platform/paths/DataFile.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"

namespace {

// Serves both as the file name in the player's folder and as the title under which missing values
// and surplus hi-score lines are logged.
const char kStateFile[] = "GameInfo.xml";
// Read from the game's own folder. Its root version decides whether the player's file is accepted,
// and its text is the starting state when there is no usable one.
const char kDefaultStateFile[] = "GameInfoDefault.xml";
// Hundreds of profiles fit; a larger file is not the game's own and would take seconds and gigabytes to read.
constexpr size_t kMaxStateFileBytes = 4u << 20;

using Xml::TiXmlElement;

// --- Writing: every value in the form the file has always had.

void SetInt(TiXmlElement* e, const char* name, int value) { e->SetAttribute(name, value); }
// Flags go out as 1 or 0, while SetBool writes the words true and false. Reader::Flag compares an
// integer with zero and ReadStrictBool parses a word, so changing the helper for an attribute
// means checking its reader as well.
void SetFlag(TiXmlElement* e, const char* name, bool value) { e->SetAttribute(name, value ? 1 : 0); }
void SetBool(TiXmlElement* e, const char* name, bool value) { e->SetAttribute(name, value ? "true" : "false"); }
void SetText(TiXmlElement* e, const char* name, const std::string& value) { e->SetAttribute(name, value); }
// Seconds and scaled values are written as whole numbers, truncated toward zero.
void SetScaled(TiXmlElement* e, const char* name, float value, float scale) {
    // The fraction left after scaling is lost: a levelTime of 12.9 at scale 1 is stored as 12, and
    // a sunEnergy of 0.4567 at scale 1000 as 456.
    e->SetAttribute(name, TruncateToInt(value * scale));
}

// The parent takes ownership of the new element, so callers keep the returned pointer only to fill
// it in and must not delete it.
TiXmlElement* AddChild(TiXmlElement* parent, const char* name) {
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

// Writes one entry per kind, zero counts included, in index order. ReadBonusesByNumber goes by the
// number attribute, but the restart list is read back by position, so this order is part of the
// file format.
void AddBonusList(TiXmlElement* parent, const std::array<int, kBonusKinds>& counts) {
    for (int i = 0; i < kBonusKinds; ++i) {
        TiXmlElement* bonus = AddChild(parent, "Bonus");
        SetInt(bonus, "number", i);
        SetInt(bonus, "count", counts[static_cast<size_t>(i)]);
    }
}

// --- Reading: a value the element lacks keeps what the record had.

class Reader {
public:
    // Only a reference is kept, so the MissingValues object has to outlive the reader.
    // LoadGameStateFromText shares one between its own reader and those of all the players.
    explicit Reader(GameData::MissingValues& missing) : _missing(missing) {}

    // Returns null after reporting the gap, so callers must test the result. The text belongs to
    // the element and is valid only while the document lives.
    const char* Required(const TiXmlElement* e, const char* name) {
        const char* text = e->Attribute(name);
        if (!text) _missing.Report(e, std::string("attribute \"") + name + "\"");
        return text;
    }
    // A missing attribute leaves value untouched, which makes whatever the caller put there
    // beforehand the default.
    void Int(const TiXmlElement* e, const char* name, int& value) {
        if (const char* text = Required(e, name)) value = StringToInt(text);
    }
    // Nonzero numbers other than 1 count as true as well.
    void Flag(const TiXmlElement* e, const char* name, bool& value) {
        if (const char* text = Required(e, name)) value = StringToInt(text) != 0;
    }
    // A value that is no finite number reads as 0: it would stay so for every later sum.
    void Float(const TiXmlElement* e, const char* name, float& value) {
        if (const char* text = Required(e, name)) {
            value = StringToFloat(text);
            if (!std::isfinite(value)) value = 0.0f;
        }
    }
    // Only an absent attribute keeps the old text; one that is present but empty replaces it with
    // an empty string.
    void Text(const TiXmlElement* e, const char* name, std::string& value) {
        if (const char* text = Required(e, name)) value = text;
    }
    // For elements whose absence is worth a report. Optional ones, such as RestartInfo, are looked
    // up with FirstChildElement directly and stay silent.
    const TiXmlElement* Child(const TiXmlElement* e, const char* name) {
        const TiXmlElement* child = e->FirstChildElement(name);
        if (!child) _missing.Report(e, std::string("element <") + name + ">");
        return child;
    }

private:
    GameData::MissingValues& _missing;
};

// Unlike Reader::Int, this reports nothing and overwrites value even when the attribute is absent,
// so the fallback wins over what the record held.
void ReadOptionalInt(const TiXmlElement* e, const char* name, int& value, int fallback) {
    const char* text = e->Attribute(name);
    value = text ? StringToInt(text) : fallback;
}

void ReadStrictBool(const TiXmlElement* e, const char* name, bool& value, bool fallback) {
    const char* text = e->Attribute(name);
    value = text ? ParseBool(text) : fallback;
}

// An absent attribute keeps the current value, without a report and without a fallback.
void ReadLenientBool(const TiXmlElement* e, const char* name, bool& value) {
    if (const char* text = e->Attribute(name)) value = StringIsTrue(text);
}

// The first four child elements, whatever their names.
template <class Visit>
void ForFirstFourChildren(const TiXmlElement* parent, Visit visit) {
    int position = 0;
    // The bound on position keeps it a valid index into an array of kBonusKinds counts, however
    // many children the element has.
    for (const TiXmlElement* child = parent->FirstChildElement(); child && position < kBonusKinds;
         child = child->NextSiblingElement(), ++position) {
        visit(child, position);
    }
}

// Each count goes to the slot its number names, so the order in the file does not matter: number 2
// with count 5 sets counts[2] to 5. If a number comes twice the later entry wins, and kinds not
// listed keep their count.
void ReadBonusesByNumber(const TiXmlElement* parent, std::array<int, kBonusKinds>& counts, Reader& reader) {
    ForFirstFourChildren(parent, [&](const TiXmlElement* bonus, int) {
        // Starting at -1 makes an entry without a number fail the range check below and be
        // dropped, instead of landing in slot 0.
        int number = -1;
        int count = 0;
        reader.Int(bonus, "number", number);
        reader.Int(bonus, "count", count);
        if (number >= 0 && number < kBonusKinds) counts[static_cast<size_t>(number)] = count;
    });
}

// A document without a root and a root without a version give the same empty result, so callers
// can compare versions without testing for null.
std::string RootVersion(const Xml::TiXmlDocument& doc) {
    const TiXmlElement* root = doc.RootElement();
    const char* version = root ? root->Attribute("version") : nullptr;
    return version ? version : "";
}

}  // namespace

// Fills an element that is already linked into the document. The attribute names and scales have
// to match LoadPlayer, which reads them back. Besides filling the element, it also has the match-3
// and button-click statistics saved.
void GameInfo::SavePlayer(const PlayerInfo& p, TiXmlElement* e) {
    SetText(e, "name", p.name);
    SetInt(e, "lives", p.lives);
    SetInt(e, "score", p.score);
    SetInt(e, "pieces", p.pieces);
    SetInt(e, "tiles", p.tiles);
    SetInt(e, "lastScore", p.lastScore);
    SetInt(e, "numMatches", p.numMatches);
    SetInt(e, "bonusInLevel", p.bonusInLevel);
    SetInt(e, "number", p.number);
    SetInt(e, "level", p.level);
    SetInt(e, "stage", p.stage);
    SetInt(e, "maxLevel", p.maxLevel);
    SetInt(e, "maxStage", p.maxStage);
    SetFlag(e, "hintsEnabled", p.hintsEnabled);
    SetFlag(e, "viewHistory", p.viewHistory);
    SetFlag(e, "showHelp", p.showHelp);
    SetFlag(e, "ignoreShowHints", p.ignoreShowHints);
    SetInt(e, "cycle", p.cycle);
    SetInt(e, "uid", p.uid);
    SetInt(e, "completeLevelFactor", p.completeLevelFactor);
    SetInt(e, "wiseTipNumber", p.wiseTipNumber);
    SetFlag(e, "needShowSSTip", p.needShowSSTip);
    SetInt(e, "numShowSS", p.numShowSS);
    SetInt(e, "maxTakedBonus", p.maxTakedBonus);
    SetFlag(e, "needShowFinalTextOnMap", p.needShowFinalTextOnMap);
    SetScaled(e, "levelTime", p.levelTime, 1.0f);
    SetScaled(e, "timeToLevel", p.timeToLevel, 1.0f);
    // Energy is kept in thousandths and difficulty in hundredths because only whole numbers are
    // written. LoadPlayer divides by the same 1000 and 100, so a scale changed here must be
    // changed there too.
    SetScaled(e, "sunEnergy", p.sunEnergy, 1000.0f);
    SetInt(e, "sunCollected", p.sunCollected);
    SetScaled(e, "difficultyLevel", p.difficultyLevel, 100.0f);
    SetScaled(e, "totalTime", p.totalTime, 1.0f);

    // The restart counts sit directly under this element beside its attributes, whereas the two
    // other bonus lists get an element of their own.
    TiXmlElement* restart = AddChild(e, "RestartInfo");
    SetInt(restart, "matches", p.restartInfo.matches);
    SetInt(restart, "pieces", p.restartInfo.pieces);
    SetInt(restart, "lives", p.restartInfo.lives);
    SetInt(restart, "tiles", p.restartInfo.tiles);
    SetInt(restart, "score", p.restartInfo.score);
    AddBonusList(restart, p.restartInfo.bonusCount);
    AddBonusList(AddChild(e, "Bonuses"), p.bonusCount);
    AddBonusList(AddChild(e, "BonusesBeforeStage"), p.bonusBeforeStageCount);

    TiXmlElement* hints = AddChild(e, "Hints");
    SetFlag(hints, "isArtefactSwapped", p.isArtefactSwapped);
    for (const std::string& hint : p.Hints) SetText(AddChild(hints, "Hint"), "name", hint);
    TiXmlElement* used = AddChild(AddChild(e, "BonusLevel"), "UsedArtefacts");
    for (const std::string& id : p.UsedArtefacts) SetText(AddChild(used, "Artefact"), "idArtefact", id);
    TiXmlElement* found = AddChild(e, "ArtefactsFound");
    for (const std::string& id : p.ArtefactsFound) SetText(AddChild(found, "Artefact"), "idArtefact", id);
    TiXmlElement* elements = AddChild(AddChild(e, "ISpyLevel"), "ElementsFound");
    for (const FoundElement& element : p.ElementsFound) {
        TiXmlElement* elem = AddChild(elements, "Element");
        SetText(elem, "idArtefact", element.first);
        SetInt(elem, "nElement", element.second);
    }
    // The saved board is written only while the current game is a match-3 one. As the whole tree
    // is rebuilt at each save, a player in another kind of game has no Match3 element in the new
    // file.
    if (p.currentGameType == "Match3") {
        TiXmlElement* match3 = AddChild(e, "Match3");
        SetText(match3, "artefact_begin", p.savedMatch3.artefact_begin);
        SetText(match3, "sun_energy", p.savedMatch3.sun_energy);
        SetText(match3, "Time", p.savedMatch3.Time);
        SetText(match3, "Score", p.savedMatch3.Score);
        for (const std::string& row : p.savedMatch3.Line) {
            // A row is the element's text, not an attribute, and is read back with GetText.
            AddChild(match3, "Line")->LinkEndChild(new Xml::TiXmlText(row));
        }
    }
    SetBool(e, "isTrainedISpy", p.isTrainedISpy);
    SetBool(e, "isTrainedBonus", p.isTrainedBonus);
    SetBool(e, "isTrainedBonusCrystal", p.isTrainedBonusCrystal);
    SetBool(e, "needShowAltarTip", p.needShowAltarTip);
    SetInt(e, "numPromoTip", p.numPromoTip);
    SetBool(e, "needShowMapAltarTip", p.needShowMapAltarTip);
    SetText(e, "currentGameType", p.currentGameType);

    // These two calls get the record but not the element, so they add nothing to the tree being
    // built here.
    SaveMatch3Stats(p);
    SaveButtonClickStats(p);
    // A record without a statistics object is saved without that part.
    if (p.iSpyStat) p.iSpyStat->Save(e, p.name);
}

// Updates the record in place, and an absent required attribute keeps what the record already
// held. The caller therefore passes a freshly constructed player, whose constructor values act as
// the defaults. Two values are needed further down and must be read first: ignoreShowHints decides
// how the hints are treated, and the name is handed to the statistics at the end.
void GameInfo::LoadPlayer(PlayerInfo& p, const TiXmlElement* e, GameData::MissingValues& missing) {
    Reader read(missing);
    read.Text(e, "name", p.name);
    read.Int(e, "lives", p.lives);
    read.Int(e, "score", p.score);
    read.Int(e, "pieces", p.pieces);
    read.Int(e, "tiles", p.tiles);
    read.Int(e, "lastScore", p.lastScore);
    read.Int(e, "numMatches", p.numMatches);
    read.Int(e, "bonusInLevel", p.bonusInLevel);
    read.Float(e, "levelTime", p.levelTime);
    read.Int(e, "number", p.number);
    read.Int(e, "level", p.level);
    read.Int(e, "stage", p.stage);
    read.Int(e, "maxLevel", p.maxLevel);
    read.Int(e, "maxStage", p.maxStage);
    read.Flag(e, "hintsEnabled", p.hintsEnabled);
    read.Float(e, "sunEnergy", p.sunEnergy);
    read.Float(e, "timeToLevel", p.timeToLevel);
    read.Float(e, "totalTime", p.totalTime);
    read.Flag(e, "viewHistory", p.viewHistory);
    read.Flag(e, "showHelp", p.showHelp);
    read.Flag(e, "ignoreShowHints", p.ignoreShowHints);
    read.Int(e, "cycle", p.cycle);
    read.Int(e, "uid", p.uid);
    read.Float(e, "difficultyLevel", p.difficultyLevel);
    read.Int(e, "completeLevelFactor", p.completeLevelFactor);
    read.Int(e, "wiseTipNumber", p.wiseTipNumber);
    read.Flag(e, "needShowSSTip", p.needShowSSTip);
    read.Int(e, "maxTakedBonus", p.maxTakedBonus);
    read.Flag(e, "needShowFinalTextOnMap", p.needShowFinalTextOnMap);
    // Undoes the scaling of SavePlayer: a stored 456 becomes an energy of 0.456, and a stored 125
    // a difficulty of 1.25. It has to come after both reads and run once per load.
    p.sunEnergy = static_cast<float>(p.sunEnergy / 1000.0);
    p.difficultyLevel = static_cast<float>(p.difficultyLevel / 100.0);
    p.loadedFromFile = true;

    if (const TiXmlElement* bonuses = read.Child(e, "Bonuses")) ReadBonusesByNumber(bonuses, p.bonusCount, read);
    if (const TiXmlElement* restart = e->FirstChildElement("RestartInfo")) {
        read.Int(restart, "matches", p.restartInfo.matches);
        read.Int(restart, "pieces", p.restartInfo.pieces);
        read.Int(restart, "lives", p.restartInfo.lives);
        read.Int(restart, "tiles", p.restartInfo.tiles);
        read.Int(restart, "score", p.restartInfo.score);
        // Here the position among the children chooses the slot and the number attribute is not
        // looked at: the count of the third child goes to bonusCount[2].
        ForFirstFourChildren(restart, [&](const TiXmlElement* bonus, int position) {
            read.Int(bonus, "count", p.restartInfo.bonusCount[static_cast<size_t>(position)]);
        });
    } else {
        // Without the element the restart data goes back to its defaults, so nothing from an
        // earlier state of the record is taken for a restart point.
        p.restartInfo = RestartInfo();
    }
    if (const TiXmlElement* before = e->FirstChildElement("BonusesBeforeStage")) {
        ReadBonusesByNumber(before, p.bonusBeforeStageCount, read);
    }

    // Emptied first, because the loop below only inserts and names already in the record would
    // otherwise mix with those of the file.
    p.Hints.clear();
    // With hints ignored the element is not even looked up, so its absence is not reported. The
    // list stays empty, and the next save writes it empty.
    if (p.ignoreShowHints) {
        p.isArtefactSwapped = false;
    } else if (const TiXmlElement* hints = read.Child(e, "Hints")) {
        read.Flag(hints, "isArtefactSwapped", p.isArtefactSwapped);
        // Children of whatever name count as hints here, while the artefact loops below step only
        // through elements of the expected name.
        for (const TiXmlElement* hint = hints->FirstChildElement(); hint; hint = hint->NextSiblingElement()) {
            if (const char* name = read.Required(hint, "name")) p.Hints.insert(name);
        }
    }

    p.UsedArtefacts.clear();
    // The handle carries a null through the chain, so a missing BonusLevel or UsedArtefacts simply
    // skips the block without a report. The cast is needed because the handle takes a non-const
    // pointer; nothing is modified through it.
    if (const TiXmlElement* used = Xml::TiXmlHandle(const_cast<TiXmlElement*>(e))
                                       .FirstChildElement("BonusLevel")
                                       .FirstChildElement("UsedArtefacts")
                                       .ToElement()) {
        for (const TiXmlElement* a = used->FirstChildElement("Artefact"); a; a = a->NextSiblingElement("Artefact")) {
            if (const char* id = read.Required(a, "idArtefact")) p.UsedArtefacts.insert(id);
        }
    }
    p.ArtefactsFound.clear();
    if (const TiXmlElement* found = e->FirstChildElement("ArtefactsFound")) {
        for (const TiXmlElement* a = found->FirstChildElement("Artefact"); a; a = a->NextSiblingElement("Artefact")) {
            // Appended in file order, which is also the order in which SavePlayer writes them, so
            // the sequence survives a save and a load.
            if (const char* id = read.Required(a, "idArtefact")) p.ArtefactsFound.push_back(id);
        }
    }
    p.ElementsFound.clear();
    if (const TiXmlElement* elements = Xml::TiXmlHandle(const_cast<TiXmlElement*>(e))
                                           .FirstChildElement("ISpyLevel")
                                           .FirstChildElement("ElementsFound")
                                           .ToElement()) {
        for (const TiXmlElement* element = elements->FirstChildElement("Element"); element;
             element = element->NextSiblingElement("Element")) {
            // Declared inside the loop so that an element lacking an attribute gets an empty id or
            // 0, not the value of the element before it.
            std::string id;
            int n = 0;
            read.Text(element, "idArtefact", id);
            read.Int(element, "nElement", n);
            p.ElementsFound.insert({id, n});
        }
    }
    if (const TiXmlElement* match3 = e->FirstChildElement("Match3")) {
        read.Text(match3, "artefact_begin", p.savedMatch3.artefact_begin);
        read.Text(match3, "sun_energy", p.savedMatch3.sun_energy);
        read.Text(match3, "Time", p.savedMatch3.Time);
        read.Text(match3, "Score", p.savedMatch3.Score);
        for (const TiXmlElement* line = match3->FirstChildElement("Line"); line;
             line = line->NextSiblingElement("Line")) {
            // GetText gives null for an element without text, and a string must not be built from
            // null. The row is still added, as an empty one, so the rows after it keep their
            // places.
            const char* row = line->GetText();
            p.savedMatch3.Line.push_back(row ? row : "");
        }
    }

    // From here on absent attributes are not reported and take the stated fallback, whatever the
    // record held. The fallbacks differ: needShowMapAltarTip starts as true and numShowSS as 1,
    // where the others start as false or 0.
    ReadStrictBool(e, "isTrainedISpy", p.isTrainedISpy, false);
    ReadStrictBool(e, "isTrainedBonus", p.isTrainedBonus, false);
    ReadStrictBool(e, "isTrainedBonusCrystal", p.isTrainedBonusCrystal, false);
    const char* type = e->Attribute("currentGameType");
    p.currentGameType = type ? type : "NewGame";
    ReadOptionalInt(e, "numShowSS", p.numShowSS, 1);
    ReadStrictBool(e, "needShowAltarTip", p.needShowAltarTip, false);
    ReadOptionalInt(e, "numPromoTip", p.numPromoTip, 0);
    ReadStrictBool(e, "needShowMapAltarTip", p.needShowMapAltarTip, true);
    ReadOptionalInt(e, "sunCollected", p.sunCollected, 0);

    // Comes after the name has been read, since the record's name is passed along, as it is when
    // saving.
    p.ISpyStatRecord()->Load(e, p.name);
}

// Parses into a new document and replaces the old one only on success, so a text that fails
// returns false with players, options and document unchanged. After that each section is handled
// by itself: a missing one is reported if it is required, and the rest still load. The document is
// kept because SaveGameStateToText rebuilds its root.
bool GameInfo::LoadGameStateFromText(const std::string& text) {
    auto doc = std::make_unique<Xml::TiXmlDocument>();
    if (!GameData::ParseXml(text, *doc)) return false;
    _stateDoc = std::move(doc);
    const TiXmlElement* root = _stateDoc->RootElement();
    GameData::MissingValues missing(kStateFile);
    Reader read(missing);

    // The cache is dropped before the records are destroyed; AddNewPlayer likewise clears it
    // before it changes the map.
    ClearPlayerCache();
    _players.clear();
    if (const TiXmlElement* profiles = read.Child(root, "Profiles")) {
        for (const TiXmlElement* elem = profiles->FirstChildElement("Player"); elem;
             elem = elem->NextSiblingElement()) {
            // Built with an empty name that LoadPlayer then replaces. The other constructor values
            // remain wherever the file has no attribute.
            PlayerInfo player(std::string(), _devMode);
            LoadPlayer(player, elem, missing);
            // The first profile of a name wins.
            _players.emplace(player.name, std::move(player));
        }
    }

    // The name is taken as it stands, without checking that a profile has it. It is assigned
    // directly, so the statistics that setActivePlayer loads are not loaded here.
    if (const TiXmlElement* active = read.Child(root, "ActivePlayer")) {
        const char* name = active->Attribute("name");
        _activePlayerName = name ? name : "";
        Log::WriteTitled("Green", "Select player on load", _activePlayerName);
    }

    if (const TiXmlElement* options = read.Child(root, "Options")) {
        ReadLenientBool(options, "fullscreen", _fullscreen);
        ReadLenientBool(options, "relaxedmode", _relaxedMode);
        int volume = 0;
        // Volumes pass through their setters instead of being stored directly. Each setter runs
        // only if its attribute was read, so an absent one leaves that volume alone and the shared
        // variable cannot carry the music value over to the sound.
        if (ReadXmlIntAttribute(options, volume, "music")) setMusicVolume(volume);
        if (ReadXmlIntAttribute(options, volume, "sound")) setSoundVolume(volume);
        if (ReadXmlIntAttribute(options, volume, "environment")) setEnvironmentVolume(volume);
        ReadLenientBool(options, "customCursor", _customCursor);
        // These three are parsed by the strict ParseBool but, unlike in ReadStrictBool, keep their
        // current value when absent.
        if (const char* dev = options->Attribute("dev")) _dev = ParseBool(dev);
        if (const char* saveStat = options->Attribute("saveStat")) _saveStat = ParseBool(saveStat);
        if (const char* autoChangeDif = options->Attribute("autoChangeDif")) _autoChangeDif = ParseBool(autoChangeDif);
    }

    if (const TiXmlElement* hiScores = read.Child(root, "HiScores")) {
        // Cleared only once the section is known to exist; a file without it leaves the table as
        // it was.
        _hiScores.clear();
        for (const TiXmlElement* elem = hiScores->FirstChildElement("HiScoresElem"); elem;
             elem = elem->NextSiblingElement()) {
            // Checked before the entry is read, so the table holds at most kHiScoreLines lines.
            // The surplus is reported once and the loop ends. Lines are kept in file order and are
            // not sorted here.
            if (_hiScores.size() == kHiScoreLines) {
                Log::WriteError(kStateFile, "More than " + std::to_string(kHiScoreLines) +
                                                " hi-score lines: the first ones are kept");
                break;
            }
            HiScoresElem entry;
            const char* name = elem->Attribute("name");
            entry.name = name ? name : "";
            read.Int(elem, "score", entry.score);
            read.Int(elem, "uid", entry.uid);
            read.Int(elem, "cycle", entry.cycle);
            // Stage and round may be absent without a report and then count as 1, while score, uid
            // and cycle are reported when missing.
            ReadOptionalInt(elem, "stage", entry.stage, 1);
            ReadOptionalInt(elem, "round", entry.round, 1);
            _hiScores.push_back(entry);
        }
    }

    if (const TiXmlElement* ss = root->FirstChildElement("ScreensaverOptions")) {
        ReadLenientBool(ss, "ssEnable", _ssOptions.ssEnable);
        const std::string timeMode = ss->Attribute("timeMode") ? ss->Attribute("timeMode") : "";
        // A text that matches none of the names, or no text at all, leaves the mode as it was.
        // SaveGameStateToText writes the same words, so a new mode needs a line in both places.
        if (timeMode == "RealTime") _ssOptions.timeMode = ScreensaverOptions::RealTime;
        if (timeMode == "FastTime") _ssOptions.timeMode = ScreensaverOptions::FastTime;
        const std::string rainMode = ss->Attribute("rainMode") ? ss->Attribute("rainMode") : "";
        if (rainMode == "Never") _ssOptions.rainMode = ScreensaverOptions::Never;
        if (rainMode == "Sometimes") _ssOptions.rainMode = ScreensaverOptions::Sometimes;
        if (rainMode == "Always") _ssOptions.rainMode = ScreensaverOptions::Always;
        if (const TiXmlElement* backgrounds = read.Child(ss, "Backgrounds")) {
            const TiXmlElement* background = backgrounds->FirstChildElement("Background");
            // Backgrounds are matched by position and the loop stops at the shorter side: surplus
            // elements are ignored, and backgrounds without an element keep their setting.
            for (size_t i = 0; i < _ssOptions.backgrounds.size() && background;
                 ++i, background = background->NextSiblingElement()) {
                ReadLenientBool(background, "enabled", _ssOptions.backgrounds[i]);
            }
        }
        read.Int(ss, "musicVolume", _ssOptions.musicVolume);
        read.Int(ss, "environmentVolume", _ssOptions.environmentVolume);
    }

    if (const TiXmlElement* loadScreen = root->FirstChildElement("LoadScreenData")) {
        read.Int(loadScreen, "callsNumber", _expectedLoadingSteps);
        // A stored 0 is raised to 1, the same lower bound that saving applies to the steps it
        // counted.
        if (_expectedLoadingSteps == 0) _expectedLoadingSteps = 1;
    } else {
        // The starting estimate when no earlier run has left a count; Load uses the same number
        // when the state cannot be parsed.
        _expectedLoadingSteps = 100;
    }
    return true;
}

// Rebuilds everything under the root from the members, so elements of the loaded file that are not
// written here disappear. It dereferences _stateDoc without a test: a document must exist, and
// Load supplies an empty one when parsing fails.
std::string GameInfo::SaveGameStateToText() {
    TiXmlElement* root = _stateDoc->RootElement();
    if (!root) {
        // Nothing usable was loaded: the file gets a root of its own, so the game can still be kept.
        _stateDoc->Clear();
        // Linked before the root, because an XML declaration has to come first in the file.
        _stateDoc->LinkEndChild(new Xml::TiXmlDeclaration("1.0", "UTF-8", ""));
        root = _stateDoc->LinkEndChild(new TiXmlElement("GameInfo"))->ToElement();
    }
    // Removes the children but not the root element itself, so what stands beside the root, such
    // as the declaration, is kept.
    root->Clear();
    // This is the version ChooseGameStateText took from the default file. The next start compares
    // it with the default's again, so it must be set before anything is saved.
    root->SetAttribute("version", _version);

    TiXmlElement* profiles = AddChild(root, "Profiles");
    for (const auto& entry : _players) SavePlayer(entry.second, AddChild(profiles, "Player"));

    SetText(AddChild(root, "ActivePlayer"), "name", _activePlayerName);

    TiXmlElement* options = AddChild(root, "Options");
    SetBool(options, "fullscreen", _fullscreen);
    SetBool(options, "relaxedmode", _relaxedMode);
    SetInt(options, "environment", _environment);
    SetInt(options, "sound", _sound);
    SetInt(options, "music", _music);
    SetFlag(options, "customCursor", _customCursor);
    SetText(options, "sitePath", _sitePath);
    SetBool(options, "dev", _dev);
    SetBool(options, "goToSite", _goToSite);
    SetBool(options, "saveStat", _saveStat);
    SetBool(options, "autoChangeDif", _autoChangeDif);

    TiXmlElement* hiScores = AddChild(root, "HiScores");
    for (const HiScoresElem& entry : _hiScores) {
        TiXmlElement* elem = AddChild(hiScores, "HiScoresElem");
        SetText(elem, "name", entry.name);
        SetInt(elem, "score", entry.score);
        SetInt(elem, "uid", entry.uid);
        SetInt(elem, "cycle", entry.cycle);
        SetInt(elem, "stage", entry.stage);
        SetInt(elem, "round", entry.round);
    }

    // The load screen is not shown in screensaver mode: what it expects stays as it was. Otherwise the
    // next run expects the steps this one counted.
    if (_screensaver && _expectedLoadingSteps == 0) _expectedLoadingSteps = 1;
    // If 37 steps were counted, the next run expects 37; if none were, it expects 1.
    const int calls = _screensaver ? _expectedLoadingSteps : std::max(1, LoadingProgressStepsCounted());
    SetInt(AddChild(root, "LoadScreenData"), "callsNumber", calls);

    TiXmlElement* ss = AddChild(root, "ScreensaverOptions");
    SetBool(ss, "ssEnable", _ssOptions.ssEnable);
    // A mode without a line here gets no attribute, and loading then leaves the mode unchanged.
    if (_ssOptions.timeMode == ScreensaverOptions::RealTime) SetText(ss, "timeMode", "RealTime");
    if (_ssOptions.timeMode == ScreensaverOptions::FastTime) SetText(ss, "timeMode", "FastTime");
    if (_ssOptions.rainMode == ScreensaverOptions::Never) SetText(ss, "rainMode", "Never");
    if (_ssOptions.rainMode == ScreensaverOptions::Sometimes) SetText(ss, "rainMode", "Sometimes");
    if (_ssOptions.rainMode == ScreensaverOptions::Always) SetText(ss, "rainMode", "Always");
    SetInt(ss, "musicVolume", _ssOptions.musicVolume);
    SetInt(ss, "environmentVolume", _ssOptions.environmentVolume);
    TiXmlElement* backgrounds = AddChild(ss, "Backgrounds");
    // The elements carry no index or name, so the order of the array is itself part of the file
    // format.
    for (bool enabled : _ssOptions.backgrounds) SetBool(AddChild(backgrounds, "Background"), "enabled", enabled);

    Xml::TiXmlPrinter printer;
    _stateDoc->Accept(&printer);
    return printer.Str();
}

// The text is built completely before the file is replaced. The frame timer is held meanwhile, so
// that the time taken by building and writing does not count as elapsed time.
void GameInfo::Save() {
    // A timer something else has paused stays so.
    const bool pause = _frameTimer && _frameTimer->IsStarted() && !_frameTimer->IsPaused();
    // The condition was evaluated once beforehand, so Resume below undoes only a pause made here.
    if (pause) _frameTimer->Pause();
    platform::WriteFileAtomically(UserFile(kStateFile), SaveGameStateToText());
    if (pause) _frameTimer->Resume();
}

// Picks the text to start from and sets _version on the way. With no usable saved file, or one
// whose version differs from the default's, the default is returned and also written to the
// player's path. Otherwise the saved text is returned as it was read. The result is empty when the
// default is needed but could not be loaded.
std::string GameInfo::ChooseGameStateText() {
    std::string defaultText;
    Xml::TiXmlDocument defaultDoc;
    bool isLoaded = platform::ReadDataFile(GameFile(kDefaultStateFile), defaultText) &&
                    GameData::ParseXml(defaultText, defaultDoc);
    Assert(isLoaded);
    const TiXmlElement* rootXml = defaultDoc.RootElement();
    // The root is looked at only after a successful parse, as a failed one may have left no root.
    if (isLoaded) Assert(rootXml->Attribute("version"));
    _version = RootVersion(defaultDoc);
    // A default that was read but did not parse is dropped, so the checks below never copy it over
    // the player's file.
    if (!isLoaded) defaultText.clear();

    const std::string path = UserFile(kStateFile);
    std::string text;
    // On a first run this writes the default into the player's folder, so the next start already
    // finds a file there.
    if (GameData::ReadSavedDocument(path, text, kStateFile, kMaxStateFileBytes) == platform::ReadSource::None) {
        if (!defaultText.empty()) platform::WriteFileAtomically(path, defaultText);
        return defaultText;
    }
    Xml::TiXmlDocument userDoc;
    // Parsed only to learn the version; LoadGameStateFromText parses the returned text again into
    // the document that is kept.
    GameData::ParseXml(text, userDoc);
    // The versions are compared as exact text, with no ordering: "1.2" and "1.20" would count as
    // different, and a newer file is replaced just like an older one.
    if (RootVersion(userDoc) != _version) {
        // Another version's file gives way to the default, but is kept where no later save overwrites it.
        Log::Write("GameInfo.xml of version \"" + RootVersion(userDoc) + "\" replaced by the default game state");
        // The copy has to be made before the next line overwrites the path. There is a single such
        // name, so a later version change replaces an earlier copy.
        platform::WriteFileAtomically(path + ".old-version", text);
        if (!defaultText.empty()) platform::WriteFileAtomically(path, defaultText);
        return defaultText;
    }
    return text;
}

// The state's text is chosen and its version fixed first, then the level table and stage music are
// read, then the state itself, and the gameplay constants last. A state that fails to load does
// not stop the constants from being read.
void GameInfo::Load() {
    const std::string text = ChooseGameStateText();
    LoadLevelMap();
    LoadMusicInfo();
    const bool isLoaded = LoadGameStateFromText(text);
    Assert(isLoaded);
    if (!isLoaded) {
        // An empty document lets a later save create its own root, where a null pointer would be
        // dereferenced.
        _stateDoc = std::make_unique<Xml::TiXmlDocument>();
        _expectedLoadingSteps = 100;
    }
    LoadGameplayConst();
}

// The name is stored before the two statistics loads run. It is not checked against the known
// players.
void GameInfo::setActivePlayer(const std::string& name) {
    _activePlayerName = name;
    LoadAllMatch3Stats();
    LoadAllButtonClickStats();
    Log::WriteTitled("Green", "Select player", name);
}

// Returns false for a name already in use, leaving that record and the active player as they were.
bool GameInfo::AddNewPlayer(const std::string& name) {
    ClearPlayerCache();
    if (_players.count(name)) return false;
    // The record must be in the map before it becomes the active player, and active before
    // currentGameType is set through ActivePlayer below.
    _players.emplace(name, PlayerInfo(name, _devMode));
    setActivePlayer(name);
    setUID();
    ActivePlayer().currentGameType = "NewGame";
    NewSSOptions();
    return true;
}
