/*
 * Counts what the player does in a level, derives an accuracy and a bonus from the counters, and
 * keeps them in an XML element and two semicolon-separated logs. A Reset opens a level and the Add
 * calls feed its counters; each hit takes the misses and hints since the hit before it into a find
 * record. Save and Load carry the counters through the element, while the finds travel through the
 * clicks log alone, and only while getSaveStat is on. SaveLog has to run before the next Reset or
 * Clear, because LogRow reads the live counters and takes the level's name and number from
 * gameInfo.
 */
#include "state/ISpyStat.h"

#include <cmath>
#include <cstdint>

#include "core/FilePath.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/SafeFileName.h"
#include "core/Xml.h"
#include "state/ISpyConstants.h"
#include "platform/paths/AtomicFile.h"
#include "state/GameInfo.h"

namespace {

// LogRow fills its columns in this order, and LogText compares a log's first line with this text.
// After a change here an existing log no longer matches, and the next SaveLog starts it anew.
const char* const kLogHeader = "PlayT;Lvl;Name;Time;T;L;Hint;BTime;BT;BL;BHint";
const char* const kClicksHeader = "ID;Time;Clicks;Hints;";

// Counters from a saved file may stand at the end of the range already.
void Increment(int& counter) {
    // Stops at the largest int, since one more step would be signed overflow, which is undefined.
    if (counter < Int::MAX_VALUE) ++counter;
}

// A NaN or infinite time becomes 0 before any conversion to int. The level log rounds its times,
// 59.6 to 60, while Save takes the floor, 59.
int RoundSeconds(float seconds) { return std::isfinite(seconds) ? Round(seconds) : 0; }
int FloorSeconds(float seconds) { return std::isfinite(seconds) ? FloorToInt(seconds) : 0; }

// Load compares with these same words, so a word changed here must change there too.
const char* TypeName(int type) {
    switch (type) {
    case ISpyStat::TYPE_ISPY: return "ispy";
    case ISpyStat::TYPE_BONUS: return "bonus";
    case ISpyStat::TYPE_ALTAR: return "altar";
    default: Assert(false); return "";
    }
}

// A required attribute of the saved element, parsed strictly; reported and 0 when missing.
int RequiredInt(const TiXmlElement* statXml, const char* name) {
    const char* value = statXml->Attribute(name);
    if (!value) {
        AssertionReport("Assertion failed", std::string("statXml->Attribute(\"") + name + "\")", SourcePathOf(__FILE__),
                        __LINE__);
        return 0;
    }
    return Int::Parse(value);
}

int OptionalInt(const TiXmlElement* statXml, const char* name) {
    const char* value = statXml->Attribute(name);
    return value ? Int::Parse(value) : 0;
}

// The folder must exist before the file can be written. A failed write is reported here and the
// caller is not told.
void WriteLogFile(const std::string& path, const std::string& text) {
    FilePath::CreateDirectories(path.substr(0, path.rfind('/')));
    const bool written = platform::WriteFileAtomically(path, text);
    AssertOnce(written, "StatFile", path);
}

}  // namespace

ISpyStat::ISpyStat() : _header(kLogHeader) { Clear(); }

// Clears the streaks and the counts since the last hit as well, so that the first find of a level
// starts from nothing.
void ISpyStat::ClearCounters() {
    _levelTime = 0.0f;
    _hits = _missed = _hints = 0;
    _bonus1Time = 0.0f;
    _bonus1Hits = _bonus1Missed = _bonus1Hints = 0;
    _missedBeforeHit = _hintsBeforeHit = _hitsInSuccession = _bonus1HitsInSuccession = 0;
}

void ISpyStat::Clear() {
    _empty = true;
    ClearCounters();
}

void ISpyStat::Reset(int type) {
    ClearCounters();
    // From now on Save writes an element, even while the counters are still 0.
    _empty = false;
    _type = type;
}

void ISpyStat::AddHit(const std::string& key) {
    Increment(_hits);
    // Stored before the two counts are cleared below: after two misses and one hint, a hit at 12.5
    // seconds records {12.5, 2, 1}. For a key already present nothing is stored, yet the hit still
    // counts and still clears them.
    _clicks.emplace(key, Find{_levelTime, _missedBeforeHit, _hintsBeforeHit});
    Increment(_hitsInSuccession);
    _missedBeforeHit = 0;
    _hintsBeforeHit = 0;
}

void ISpyStat::AddMiss() {
    Increment(_missed);
    Increment(_missedBeforeHit);
    // Only the streak ends here; the misses go on adding up until the next hit takes them.
    _hitsInSuccession = 0;
}

void ISpyStat::AddHint() {
    Increment(_hints);
    Increment(_hintsBeforeHit);
    _hitsInSuccession = 0;
}

// Placements leave no find record, and their streak is separate: a miss counted by AddMiss does
// not end it.
void ISpyStat::AddBonus1Hit() {
    Increment(_bonus1Hits);
    Increment(_bonus1HitsInSuccession);
}

void ISpyStat::AddBonus1Miss() {
    Increment(_bonus1Missed);
    _bonus1HitsInSuccession = 0;
}

void ISpyStat::AddBonus1Hint() {
    Increment(_bonus1Hints);
    _bonus1HitsInSuccession = 0;
}

float ISpyStat::GetAccuracy() const {
    // Summed in 64 bits because both counters may stand at the largest int. Nine hits and three
    // misses give 9 / 12 = 0.75.
    const std::int64_t clicks = static_cast<std::int64_t>(_hits) + _missed;
    if (clicks <= 0) {
        AssertionReport("Assertion failed", "_hits + _missed > 0", SourcePathOf(__FILE__), __LINE__);
        return 0.0f;
    }
    return static_cast<float>(_hits) / static_cast<float>(clicks);
}

bool ISpyStat::IsOutstandingAccuracy() const {
    const float minimum = ISpyConstants::GetCommon().GetFloat("AccuracyOutstandingMinPercent") / 100.0f;
    return GetAccuracy() >= minimum;
}

// With AccuracyMaxBonus 1000 and AccuracyBonusQuant 100, an accuracy of 0.75 is worth 750, which
// is 7.5 steps, rounded up to 8, so 800. Accuracy 0, from misses alone or from no clicks, fails
// the range check and gives 0.
int ISpyStat::GetAccuracyBonus() const {
    const float accuracy = GetAccuracy();
    const bool inRange = 0 < accuracy && accuracy <= 1;
    Assert(0 < accuracy && accuracy <= 1);
    const ISpyConstants& common = ISpyConstants::GetCommon();
    const int quant = common.GetInt("AccuracyBonusQuant");
    const int maxBonus = common.GetInt("AccuracyMaxBonus");
    const float minimum = common.GetFloat("AccuracyOutstandingMinPercent") / 100.0f;
    const int extra = common.GetInt("AccuracyOutstandingBonus");
    if (!inRange) return 0;
    AssertOnce(quant > 0, "Constant", "AccuracyBonusQuant");
    // A step of 0 would mean a division by zero, so a bad or missing constant gives no bonus.
    if (quant <= 0) return 0;
    const float u = maxBonus * accuracy;
    const float v = u / quant;
    const std::int64_t quanta = TruncateToInt(std::ceil(v));
    // Product and extra are added up in 64 bits and clamped below, so large constants end at the
    // limits of int instead of overflowing.
    std::int64_t bonus = quanta * quant;
    if (accuracy >= minimum) bonus += extra;
    if (bonus > Int::MAX_VALUE) return Int::MAX_VALUE;
    if (bonus < Int::MIN_VALUE) return Int::MIN_VALUE;
    return static_cast<int>(bonus);
}

void ISpyStat::Save(TiXmlElement* playerElem, const std::string& playerName) {
    if (playerElem && !_empty) {
        Xml::TiXmlElement* statXml = new Xml::TiXmlElement("ISpyStat");
        // Only whole seconds survive: 83.9 is saved as 83, and the time goes on from there after a
        // load.
        statXml->SetAttribute("levelTime", FloorSeconds(_levelTime));
        statXml->SetAttribute("hits", _hits);
        statXml->SetAttribute("missed", _missed);
        statXml->SetAttribute("hints", _hints);
        statXml->SetAttribute("bonus1Time", FloorSeconds(_bonus1Time));
        statXml->SetAttribute("bonus1Hits", _bonus1Hits);
        statXml->SetAttribute("bonus1Missed", _bonus1Missed);
        statXml->SetAttribute("bonus1Hints", _bonus1Hints);
        statXml->SetAttribute("type", TypeName(_type));
        statXml->SetAttribute("missedBeforeHit", _missedBeforeHit);
        statXml->SetAttribute("hintsBeforeHit", _hintsBeforeHit);
        statXml->SetAttribute("hitsInSuccession", _hitsInSuccession);
        statXml->SetAttribute("bonus1HitsInSuccession", _bonus1HitsInSuccession);
        // playerElem owns the new element from here on and deletes it with its tree.
        playerElem->LinkEndChild(statXml);
    }
    // Stands outside the condition because the finds outlive a level and are saved for an empty
    // record too.
    SaveClicks(playerName);
}

void ISpyStat::Load(const TiXmlElement* xe, const std::string& playerName) {
    Assert(xe != NULL);
    const TiXmlElement* statXml = xe ? xe->FirstChildElement("ISpyStat") : nullptr;
    if (!statXml) {
        Clear();
    } else {
        _empty = false;
        _levelTime = static_cast<float>(RequiredInt(statXml, "levelTime"));
        _hits = RequiredInt(statXml, "hits");
        _missed = RequiredInt(statXml, "missed");
        _hints = RequiredInt(statXml, "hints");
        _bonus1Time = static_cast<float>(RequiredInt(statXml, "bonus1Time"));
        _bonus1Hits = RequiredInt(statXml, "bonus1Hits");
        _bonus1Missed = RequiredInt(statXml, "bonus1Missed");
        // From here down the numbers may be absent: OptionalInt then gives 0 without a report.
        _bonus1Hints = OptionalInt(statXml, "bonus1Hints");
        _missedBeforeHit = OptionalInt(statXml, "missedBeforeHit");
        _hintsBeforeHit = OptionalInt(statXml, "hintsBeforeHit");
        _hitsInSuccession = OptionalInt(statXml, "hitsInSuccession");
        _bonus1HitsInSuccession = OptionalInt(statXml, "bonus1HitsInSuccession");
        const char* type = statXml->Attribute("type");
        if (!type) {
            // With a missing or unknown type, _type keeps the value it had before the load.
            AssertionReport("Assertion failed", "statXml->Attribute(\"type\")", SourcePathOf(__FILE__), __LINE__);
        } else if (std::string(type) == "ispy") {
            _type = TYPE_ISPY;
        } else if (std::string(type) == "bonus") {
            _type = TYPE_BONUS;
        } else if (std::string(type) == "altar") {
            _type = TYPE_ALTAR;
        } else {
            Assert(false);
        }
    }
    LoadClicks(playerName);
}

std::string ISpyStat::ClicksPath(const std::string& playerName) {
    return gameInfo.UserFile("Log/StatClicks_" + SafeFileName(playerName) + ".ods");
}

std::string ISpyStat::LogPath(const std::string& playerName) {
    return gameInfo.UserFile("Log/StatISpy_" + SafeFileName(playerName) + ".ods");
}

// A line reads like key;12.5;2;1; and the lines follow the order of the keys. A key must hold
// neither ; nor a line break, since reading back splits on both.
std::string ISpyStat::ClicksText() const {
    std::string text = std::string(kClicksHeader) + "\n";
    for (const auto& entry : _clicks) {
        text += entry.first + ";" + ToStringOneDecimal(entry.second.levelTime) + ";" +
                ToString(entry.second.missedBeforeHit) + ";" + ToString(entry.second.hintsBeforeHit) + ";" + "\n";
    }
    return text;
}

void ISpyStat::SaveClicks(const std::string& playerName) {
    if (!gameInfo.getSaveStat()) return;
    WriteLogFile(ClicksPath(playerName), ClicksText());
}

void ISpyStat::LoadClicks(const std::string& playerName) {
    if (!gameInfo.getSaveStat()) return;
    std::string text;
    const std::string path = ClicksPath(playerName);
    if (platform::ReadFileOrBackup(path, text) == platform::ReadSource::None) return;
    if (text.size() > kMaxFileBytes) {
        Log::WriteError("ISpyStat", path + " is too large to be a statistics log: not read");
        return;
    }
    LoadClicksFromText(text);
}

void ISpyStat::LoadClicksFromText(const std::string& text) {
    // Starts at the first line break, so a text without one yields no finds.
    size_t start = text.find('\n');
    while (start != std::string::npos && start + 1 < text.size()) {
        ++start;
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) return;
        const std::vector<std::string> values = SplitFields(line);
        Assert(values.size() == 4);
        // A line with another number of fields is passed over, and reading goes on with the next.
        if (values.size() == 4) {
            Find find;
            // Text that is no number, and a NaN or infinity, becomes 0, which keeps the recorded
            // times finite.
            if (!ScanFloat(values[1].c_str(), find.levelTime) || !std::isfinite(find.levelTime)) find.levelTime = 0.0f;
            ScanInt(values[2].c_str(), find.missedBeforeHit);
            ScanInt(values[3].c_str(), find.hintsBeforeHit);
            // The first record of a key wins, also one held before the log was read.
            const bool wasInserted = _clicks.emplace(values[0], find).second;
            Assert(wasInserted);
        }
        start = end;
    }
}

std::vector<std::string> ISpyStat::SplitFields(const std::string& line) {
    std::string text = line;
    // With a closing ; ensured, "a;1" and "a;1;" both give a and 1. An empty line gives one empty
    // field.
    if (text.empty() || text.back() != ';') text += ';';
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end = text.find(';'); end != std::string::npos; end = text.find(';', start)) {
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

std::string ISpyStat::LogRow() const {
    PlayerInfo& player = gameInfo.GetPlayer(gameInfo.getName());
    const int playT = FloorSeconds(player.totalTime / 60.0f);
    std::string name;
    switch (_type) {
    case TYPE_BONUS: name = gameInfo.GetBonusLevelFile(); break;
    case TYPE_ISPY: name = gameInfo.GetCurrentISpyLevelFile(); break;
    case TYPE_ALTAR: name = "Altar"; break;
    default: Assert(false); break;
    }
    // The levels counted through the whole journey: six in the first country, ten in each further one.
    const int stage = player.stage;
    std::int64_t level = gameInfo.GetRoundNumber(player);
    // Stage 4 with round 3 gives 3 + 6 + 10 + 10 = 29. Stage 1 adds nothing, and from stage 8 on
    // the round number also stands alone.
    if (1 < stage && stage < 8) level += 6;
    const int s = stage < 8 ? stage : 1;
    for (int k = 2; k < s; ++k) level += 10;

    const bool counts = _type == TYPE_ISPY || _type == TYPE_BONUS;
    const bool bonus = _type == TYPE_BONUS;
    // Columns that do not apply to the type stay empty but keep their ;, so the rest remain under
    // their headings. After Time, an altar row fills just BT and BL.
    const bool placements = bonus || _type == TYPE_ALTAR;
    const std::string columns[] = {
        ToString(playT),
        ToString(static_cast<int>(level)),
        name,
        ToString(RoundSeconds(_levelTime)),
        counts ? ToString(_hits) : "",
        counts ? ToString(_missed) : "",
        counts ? ToString(_hints) : "",
        bonus ? ToString(RoundSeconds(_bonus1Time)) : "",
        placements ? ToString(_bonus1Hits) : "",
        placements ? ToString(_bonus1Missed) : "",
        bonus ? ToString(_bonus1Hints) : "",
    };
    std::string row;
    for (const std::string& column : columns) row += column + ";";
    return row + "\n";
}

std::string ISpyStat::LogText(const std::string& oldText, const std::string& row) const {
    // An empty text leaves here too, so back() below has a character to read.
    if (oldText.substr(0, oldText.find('\n')) != _header) return _header + "\n" + row;
    std::string text = oldText;
    if (text.back() != '\n') text += '\n';
    return text + row;
}

void ISpyStat::SaveLog() {
    if (!gameInfo.getSaveStat()) return;
    const std::string path = LogPath(gameInfo.getName());
    std::string oldText;
    if (platform::ReadFileOrBackup(path, oldText) == platform::ReadSource::None) oldText.clear();
    if (oldText.size() > kMaxFileBytes) {
        // Only the new row is dropped; the file stays as it is and the clicks log is still saved
        // below.
        Log::WriteError("ISpyStat", path + " is too large to be a statistics log: the level is not added");
    } else {
        WriteLogFile(path, LogText(oldText, LogRow()));
    }
    SaveClicks(gameInfo.getName());
}
