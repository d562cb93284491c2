#pragma once

#include <deque>
#include <map>
#include <string>

#include "artefacts/Artefact.h"

class TiXmlElement;
struct lua_State;

// The catalogue of every artefact of the game, read once from "Artefact.xml" (the scripts' "LoadArtefacts").
// Artefacts are found by identifier and reached by index; their place in memory never changes, so a
// screen may keep a pointer to one for as long as the catalogue lives. Lookups of an identifier or an index
// the catalogue does not have are reported and answer -1, null or an empty artefact that draws nothing.
class Artefacts {
public:
    Artefacts() = default;
    Artefacts(const Artefacts&) = delete;
    Artefacts& operator=(const Artefacts&) = delete;

    // Reads "Artefact.xml" of the game folder; a missing or broken file leaves the catalogue empty.
    void Load();
    // The same from the text of such a file; false when the text is no XML with a root element.
    bool LoadFromText(const std::string& text);
    // Every picture the artefacts uploaded goes back and the catalogue is empty again, as before its Load: the
    // program's shut-down, before the device goes, so that a start in the same process loads it anew.
    void Release();

    // -1 (reported) for an identifier not in the catalogue.
    int GetIndexById(const std::string& id) const;
    // An index outside the catalogue is reported and answered with an empty artefact.
    Artefact& GetArtefact(int i);
    // Null (reported) for an identifier not in the catalogue.
    Artefact* FindById(const std::string& id);

    int Count() const { return static_cast<int>(_artefacts.size()); }
    bool IsLoaded() const { return _areLoaded; }

    // The floor's registration, named after its catalogue: the Lua function "LoadArtefacts" (ArtefactsApi.cpp).
    static void RegisterLua(lua_State* L);

private:
    void ReadRoot(const TiXmlElement* root);

    std::deque<Artefact> _artefacts;
    std::map<std::string, int> _mapIdIndex;
    bool _areLoaded = false;
    int _elementCounter = 0;  // the running number of the next element read
};

// The game's one catalogue.
extern Artefacts artefacts;
