#pragma once

#include <map>
#include <string>
#include <vector>

class TiXmlElement;

// How the player is doing in the current hidden-object, bonus or altar level: play time, found pieces,
// wrong clicks, hints, the same three counters for artefacts placed on their regions, streaks, and one find
// record per found piece (kept over every level the player has played). Every profile owns one; the level
// screens count into the active player's. It is saved as the "ISpyStat" child of the player's element and,
// with the option "saveStat", logged to "Log/StatISpy_<name>.ods" (a row per won level) and
// "Log/StatClicks_<name>.ods" (every find) in the user's folder, the name made a safe file name. The logs
// are rewritten whole and atomically.
//
// Failure: a missing or malformed value in a saved element is reported and reads 0; a log that cannot be
// written is reported and the game goes on; a log larger than kMaxFileBytes is neither read nor added to.
class ISpyStat {
public:
    enum Type { TYPE_BONUS = 0, TYPE_ISPY = 1, TYPE_ALTAR = 2, TYPE_UNSET = -1 };

    // What one find recorded.
    struct Find {
        float levelTime = 0.0f;
        int missedBeforeHit = 0;
        int hintsBeforeHit = 0;
    };

    static constexpr size_t kMaxFileBytes = 16u << 20;

    ISpyStat();

    // Empty, counters and times 0; the type and the finds stay.
    void Clear();
    // A level starts afresh: counters and times 0, not empty, the type set; the finds stay.
    void ResetISpy() { Reset(TYPE_ISPY); }
    void ResetBonus() { Reset(TYPE_BONUS); }
    void ResetAltar() { Reset(TYPE_ALTAR); }
    bool IsISpy() const { return _type == TYPE_ISPY; }
    bool IsBonus() const { return _type == TYPE_BONUS; }
    bool IsAltar() const { return _type == TYPE_ALTAR; }
    bool IsEmpty() const { return _empty; }
    int GetType() const { return _type; }

    // key: the level file, "#" and the found item's objectId. A key already recorded keeps its first record.
    void AddHit(const std::string& key);
    void AddMiss();
    void AddHint();
    void AddBonus1Hit();
    void AddBonus1Miss();
    void AddBonus1Hint();
    void AddLevelTime(float dt) { _levelTime += dt; }
    void AddBonus1Time(float dt) { _bonus1Time += dt; }

    int GetHits() const { return _hits; }
    int GetMissed() const { return _missed; }
    int GetHints() const { return _hints; }
    float GetLevelTime() const { return _levelTime; }
    int GetHitsInSuccession() const { return _hitsInSuccession; }
    int GetBonus1HitsInSuccession() const { return _bonus1HitsInSuccession; }
    int GetMissedBeforeHit() const { return _missedBeforeHit; }
    int GetHintsBeforeHit() const { return _hintsBeforeHit; }
    float GetBonus1Time() const { return _bonus1Time; }
    int GetBonus1Hits() const { return _bonus1Hits; }
    int GetBonus1Missed() const { return _bonus1Missed; }
    int GetBonus1Hints() const { return _bonus1Hints; }
    const std::map<std::string, Find>& Clicks() const { return _clicks; }

    // Hits / (hits + misses); hints do not count. With neither it is reported and answers 0.
    float GetAccuracy() const;
    // From the "Common" constant AccuracyOutstandingMinPercent on.
    bool IsOutstandingAccuracy() const;
    // The accuracy's share of AccuracyMaxBonus rounded up to whole AccuracyBonusQuant, plus
    // AccuracyOutstandingBonus for outstanding accuracy; 0 without hits or misses.
    int GetAccuracyBonus() const;

    // Appends the element (unless empty) and rewrites the clicks log.
    void Save(TiXmlElement* playerElem, const std::string& playerName);
    // Reads the element back (none: empty) and the clicks log.
    void Load(const TiXmlElement* playerElem, const std::string& playerName);
    // The won level's row in the level log, then the clicks log.
    void SaveLog();

    void SaveClicks(const std::string& playerName);
    void LoadClicks(const std::string& playerName);
    // From the clicks log's text: the header line is skipped, reading stops at the first empty line.
    // The one entry point for a fuzz harness.
    void LoadClicksFromText(const std::string& text);
    std::string ClicksText() const;
    // The level log's new text: the old one with the row added, or the header and the row when the old one
    // does not begin with exactly the header.
    std::string LogText(const std::string& oldText, const std::string& row) const;
    // The active player's row for this record.
    std::string LogRow() const;

    // The fields before each ";" (one is added at the end when missing), empty ones included.
    static std::vector<std::string> SplitFields(const std::string& line);
    static std::string ClicksPath(const std::string& playerName);
    static std::string LogPath(const std::string& playerName);

    const std::string& Header() const { return _header; }

private:
    void Reset(int type);
    void ClearCounters();

    std::string _header;
    float _levelTime = 0.0f;
    int _hits = 0;
    int _missed = 0;
    int _hints = 0;
    float _bonus1Time = 0.0f;
    int _bonus1Hits = 0;
    int _bonus1Missed = 0;
    int _bonus1Hints = 0;
    bool _empty = true;
    int _type = TYPE_UNSET;
    std::map<std::string, Find> _clicks;
    int _missedBeforeHit = 0;
    int _hintsBeforeHit = 0;
    int _hitsInSuccession = 0;
    int _bonus1HitsInSuccession = 0;
};
