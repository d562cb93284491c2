#pragma once

#include <string>

struct lua_State;

// What a movie's script may change of one object at every step (the script's class "Object"): an offset, a
// turn and a zoom on top of the object's key tracks, and its id to read.
struct MoviePlayerLuaObject {
    float x = 0.0f;
    float y = 0.0f;
    float xZoom = 1.0f;
    float yZoom = 1.0f;
    float angle = 0.0f;
    std::string id;

    // The neutral values, which change nothing of the drawing.
    void Reset(const std::string& objectId) {
        x = y = angle = 0.0f;
        xZoom = yZoom = 1.0f;
        id = objectId;
    }
};

// What one call into a movie's script may take: a script is the movie maker's, not ours, and one that loops
// for ever or fills the memory must not take the game with it. Past either limit the call fails, and so does
// every later call into that state (MovieScriptOverrun): its owner drops the state.
constexpr long kMovieScriptInstructions = 10000000;          // per call (the chunk, "Init", one object function)
constexpr size_t kMovieScriptMemory = size_t(16) << 20;      // the whole state, in bytes

// The cut-scene player's own Lua state, apart from the game's: Lua's base functions without those that read
// files or load code (dofile, loadfile, load, loadstring), the string, table and math libraries, the binding
// library and the class "Object" (read-write numbers "x", "y", "xZoom", "yZoom", "angle", read-only "id", no
// constructor). Null when Lua cannot make a state.
lua_State* OpenMovieScriptState();
// Null does nothing.
void CloseMovieScriptState(lua_State* L);

// True once a call into the state ran past kMovieScriptInstructions or asked for more than kMovieScriptMemory;
// why tells which, in words for the log.
bool MovieScriptOverrun(lua_State* L, std::string* why = nullptr);

// Each call below runs protected and within the limits above; no error of the script leaves it, and a state
// past its limits calls nothing more.

// Runs a chunk of script text (never precompiled code). False with Lua's message when it does not compile or
// raises an error.
bool RunMovieScript(lua_State* L, const std::string& text, const std::string& name, std::string& error);

// Calls the script's global "Init" without arguments. False with Lua's message when that raises an error (a
// missing "Init" among them).
bool CallMovieScriptInit(lua_State* L, std::string& error);

// Calls the global function `name` with the object (by reference: what the script sets lands in it) and the
// movie's progress. False with Lua's message when the call raises an error.
bool CallMovieObjectFunction(lua_State* L, const std::string& name, MoviePlayerLuaObject& object, float progress,
                             std::string& error);
