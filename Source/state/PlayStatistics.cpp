// The per-level and button-click statistics of the profiles and their ";"-separated logs.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/FilePath.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/SafeFileName.h"
#include "platform/paths/AtomicFile.h"
#include "state/GameInfo.h"

// The names serve as columns and as record keys, and values are read back by position, so moving a
// column shifts the values of existing logs. The single blanks are columns too and share one key,
// " ".
const char* const kLevelStatHeader =
    "playT;Lvl;Name;Live;LiveL;Dif;Time;DTime;RealT;RT%;Sun;SunU;B;L;T;S; ;gB;gL;gT;gS; ;uB;uL;uT;uS; ;cB;cL;cT;cS;"
    "cH; ;F3;F4;F5;F6;F7;F8;F>;Complete;Tip;";
const char* const kButtonClickStatHeader = "AMenu;AMap;SkipIntro;ScreenSaver;SkipScene1;SkipScene2;SkipScene3;";

namespace {

// The cast is needed because isalnum is undefined for a negative char, which a byte above 127 can
// be.
bool StartsKey(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The current record of a list, or null when the list is empty.
StatRecord* Current(std::vector<StatRecord>& list) { return list.empty() ? nullptr : &list.back(); }

// Without a current record nothing is counted. Values are kept as text, so each step parses and
// writes back; the largest int stays as it is, and a key the record lacks is added.
void Increment(StatRecord* record, const std::string& key) {
    if (!record) return;
    std::string& value = (*record)[key];
    const int count = StringToInt(value);
    value = ToString(count == Int::MAX_VALUE ? count : count + 1);
}

std::string StatFileText(const char* header, const std::vector<StatRecord>& records) {
    std::string text = std::string(header) + "\n";
    for (const StatRecord& record : records) text += FormatStatLine(header, record) + "\n";
    // No line break follows this word: ReadStatFile leaves out a last line without one, so it is
    // not taken for a record.
    return text + "end";
}

void WriteStatFile(const std::string& path, const char* header, const std::vector<StatRecord>& records) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) FilePath::CreateDirectories(path.substr(0, slash));
    if (!platform::WriteFileAtomically(path, StatFileText(header, records))) Assert(false);
}

// The nearest whole number, halves away from zero; a value that is no finite number gives 0.
int RoundFinite(float value) { return std::isfinite(value) ? Round(value) : 0; }

}  // namespace

// Characters before the first letter, digit or underscore are dropped, a ; included, so a line's
// first value must start with one of these for the others to keep their places. The text after the
// last ; is a field as well: "a;b;" gives a, b and an empty one, "a;b" just a and b.
std::vector<std::string> SplitStatFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < line.size() && !StartsKey(line[start])) ++start;
    for (;;) {
        const size_t end = line.find(';', start);
        if (end == std::string::npos) {
            fields.push_back(line.substr(std::min(start, line.size())));
            return fields;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> StatKeys(const char* header) {
    std::vector<std::string> keys = SplitStatFields(header);
    // Cuts at the first empty field, which in the two headers here is the one behind the closing
    // ;. A blank is not empty, so the separator columns stay.
    keys.erase(std::find(keys.begin(), keys.end(), std::string()), keys.end());
    return keys;
}

// Follows the header, not the record: a missing key leaves its column empty, and a key the header
// lacks is not written.
std::string FormatStatLine(const char* header, const StatRecord& record) {
    std::string line;
    for (const std::string& key : StatKeys(header)) {
        auto it = record.find(key);
        if (it != record.end()) line += it->second;
        line += ';';
    }
    return line;
}

std::string FormatMatch3StatLine(const StatRecord& record) { return FormatStatLine(kLevelStatHeader, record); }

std::string FormatButtonClickStatLine(const StatRecord& record) {
    return FormatStatLine(kButtonClickStatHeader, record);
}

std::vector<StatRecord> ReadStatFile(const char* header, const std::string& text) {
    const std::vector<std::string> keys = StatKeys(header);
    std::vector<StatRecord> records;
    // The header line is not used, and the line at which the file ends ("end") is no record.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // A header and N records hold N + 1 line breaks. With a limit of 3 and five records there are
    // 6, so 6 - 1 - 3 = 2 are skipped and the last three kept. The comparison comes first because
    // the subtraction would wrap around in size_t for a short text.
    size_t skip = lines > kMaxStatRecords + 1 ? lines - 1 - kMaxStatRecords : 0;
    if (skip > 0) {
        Log::WriteError("Statistics", "A statistics log of " + std::to_string(lines - 1) + " records: only the latest " +
                                          std::to_string(kMaxStatRecords) + " are read");
    }
    size_t start = text.find('\n');
    while (start != std::string::npos) {
        ++start;
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        if (skip > 0) {
            --skip;
            start = end;
            continue;
        }
        const std::string line = text.substr(start, end - start);
        const std::vector<std::string> values = SplitStatFields(line);
        StatRecord record;
        // A short line is filled up with empty values and surplus ones are ignored, so each record
        // gets the full set of keys.
        for (size_t i = 0; i < keys.size(); ++i) record[keys[i]] = i < values.size() ? values[i] : std::string();
        records.push_back(std::move(record));
        start = end;
    }
    return records;
}

StatRecord NewButtonClickRecord() {
    StatRecord record;
    for (const std::string& key : StatKeys(kButtonClickStatHeader)) record[key] = "0";
    return record;
}

void GameInfo::IncLevelStat(const std::string& key) { Increment(Current(ActivePlayer().levelStats), key); }

void GameInfo::SetLevelStat(const std::string& key, const std::string& value) {
    if (StatRecord* record = Current(ActivePlayer().levelStats)) (*record)[key] = value;
}

std::string GameInfo::GetLevelStat(const std::string& key) {
    StatRecord* record = Current(ActivePlayer().levelStats);
    // Looking up with [] adds a missing key with an empty value, so even this getter can change
    // the record.
    return record ? (*record)[key] : std::string();
}

void GameInfo::IncButtonClickStat(const std::string& key) {
    Increment(Current(ActivePlayer().buttonClickStats), key);
}

void GameInfo::SetButtonClickStat(const std::string& key, const std::string& value) {
    if (StatRecord* record = Current(ActivePlayer().buttonClickStats)) (*record)[key] = value;
}

void GameInfo::BeginLevelStatistics(PlayerInfo& player) {
    // The altar begins no record, so Current goes on giving the last earlier one, if there is any.
    if (getLevelFileName() == "Altar") return;
    StatRecord record;
    FillNewLevelStatistics(record);
    player.levelStats.push_back(std::move(record));
}

void GameInfo::FillNewLevelStatistics(StatRecord& record) {
    const PlayerInfo& p = ActivePlayer();
    // The zeros must come first, as the lines below overwrite some of them. The loop sets the
    // shared blank key to 0 too, and the next line makes it a blank again.
    for (const std::string& key : StatKeys(kLevelStatHeader)) record[key] = "0";
    record[" "] = " ";
    // Rounded to the nearest, so a totalTime of 90 gives 1.5 and is logged as 2.
    record["playT"] = ToString(RoundFinite(p.totalTime / 60.0f));
    record["Lvl"] = ToString(GetLevelNumber());
    record["Name"] = getLevelFileName();
    record["Live"] = ToString(p.lives);
    record["Dif"] = StreamToString(p.difficultyLevel);
    record["DTime"] = ToString(TruncateToInt(p.timeToLevel));
    // The indices do not follow the columns: B is 3, while L, T and S are 0 to 2.
    record["B"] = ToString(p.bonusCount[3]);
    record["L"] = ToString(p.bonusCount[0]);
    record["T"] = ToString(p.bonusCount[1]);
    record["S"] = ToString(p.bonusCount[2]);
    record["Tip"] = p.hintsEnabled ? "1" : "0";
}

std::string GameInfo::Match3StatsPath(const std::string& playerName) const {
    return UserFile("Log/StatMatch3_" + SafeFileName(playerName) + ".ods");
}

std::string GameInfo::ButtonClickStatsPath(const std::string& playerName) const {
    return UserFile("Log/StatButtonClick_" + SafeFileName(playerName) + ".ods");
}

// A player without records still gets a file, with the header and the closing word.
void GameInfo::SaveMatch3Stats(const PlayerInfo& player) {
    if (_saveStat) WriteStatFile(Match3StatsPath(player.name), kLevelStatHeader, player.levelStats);
}

void GameInfo::SaveButtonClickStats(const PlayerInfo& player) {
    if (_saveStat) WriteStatFile(ButtonClickStatsPath(player.name), kButtonClickStatHeader, player.buttonClickStats);
}

// Reads whether or not _saveStat is on. A log that was read gets no new record, so counting goes
// on in its last one until BeginLevelStatistics adds another.
void GameInfo::LoadMatch3Stats(PlayerInfo& player) {
    player.levelStats.clear();
    std::string text;
    if (platform::ReadFileOrBackup(Match3StatsPath(player.name), text) == platform::ReadSource::None) {
        BeginLevelStatistics(player);
        return;
    }
    player.levelStats = ReadStatFile(kLevelStatHeader, text);
}

void GameInfo::LoadButtonClickStats(PlayerInfo& player) {
    player.buttonClickStats.clear();
    std::string text;
    if (platform::ReadFileOrBackup(ButtonClickStatsPath(player.name), text) == platform::ReadSource::None) {
        // Gives the counting a current record when neither the log nor its backup can be read;
        // without one the clicks would be ignored.
        player.buttonClickStats.push_back(NewButtonClickRecord());
        return;
    }
    player.buttonClickStats = ReadStatFile(kButtonClickStatHeader, text);
}

void GameInfo::LoadAllMatch3Stats() {
    for (auto& entry : _players) LoadMatch3Stats(entry.second);
}

void GameInfo::LoadAllButtonClickStats() {
    for (auto& entry : _players) LoadButtonClickStats(entry.second);
}
