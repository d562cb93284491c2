#pragma once

#include <map>
#include <string>

namespace State {

// What a player did in one match-3 level, kept across runs for the automatic difficulty.
struct LevelExp {
    std::string Name;
    int Failed = 0;
    int Win = 0;
    float TotalTime = 0.0f;             // seconds spent on the level
    float WinTime = 0.0f;               // seconds the last won attempt took
    float LevelTime = 0.0f;             // the level's time before the difficulty's correction
    float LevelTimeAutoCorrect = 0.0f;  // and after it
    float AutoTime = 0.0f;              // the difference
    float AutoDif = 0.0f;               // the whole-number difficulty step used
    int BombBonus = 0;
    int FlashBonus = 0;
    int SwapBonus = 0;
    int TimeBonus = 0;
};

}  // namespace State

// The experience log, "users_game_exp.xml" in the user-data folder: one record per player and level.
// A missing or broken file gives an empty store and the backup of the last good save when there is one;
// a broken one is logged and kept aside as "users_game_exp.xml.broken".
class UsersGameExp {
public:
    // "" is the user-data folder.
    void SetFolder(const std::string& folder) { _folder = folder; }
    std::string Path() const;

    void Load();
    // Adds the text's records to the store (which is not emptied); false when the text is no document.
    bool LoadFromText(const std::string& text);
    void Save();
    std::string SaveToText() const;

    // The record of that player and level, created empty when there is none.
    State::LevelExp& Get(const std::string& player, const std::string& level) { return _players[player][level]; }
    const std::map<std::string, std::map<std::string, State::LevelExp>>& Players() const { return _players; }
    void Clear() { _players.clear(); }

private:
    std::string _folder;
    std::map<std::string, std::map<std::string, State::LevelExp>> _players;
};

// The store of the running game.
extern UsersGameExp usersGameExp;
