// The cut-scene player: loading movies, its steps, the movie script, drawing in the movie's rectangle, the
// resource table with its texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "../core/XmlText.h"
#include "MovieFixture.h"
#include "core/MessageManager.h"
#include "fx/MoviePlayerControl.h"
#include "fx/MoviePlayerObjects.h"
#include "fx/MoviePlayerTextResource.h"
#include "fx/MovieXml.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"
#include "videomaker/ClipEncoder.h"

using platform::gpu::RecordedDraw;
using platform::gpu::TransformState;

namespace {

// The script counts the calls of its functions and writes down the progress of each.
const char* const kCountingScript = R"(
calls = 0
steps = {}
function Init() started = true end
function Count(object, progress)
    calls = calls + 1
    steps[#steps + 1] = progress
end
)";

// Returns -1 for anything that is not a number, above all for a global that was never set. The
// tests below read -1 from "calls" as proof that the script line setting it never ran.
double Global(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
    lua_pop(L, 1);
    return value;
}

std::vector<double> Steps(lua_State* L) {
    std::vector<double> out;
    lua_getglobal(L, "steps");
    if (lua_istable(L, -1)) {
        // Walks the list from 1 to the first entry that is not a number. That entry has to be
        // popped before the break, just as every number is popped after it is read.
        for (int i = 1;; ++i) {
            lua_rawgeti(L, -1, i);
            if (!lua_isnumber(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            out.push_back(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
    }
    // Takes "steps" itself off the stack, whether or not it was a table, so the player's state is
    // left as it was found.
    lua_pop(L, 1);
    return out;
}

// Gives every test a 30 x 20 picture and the counting script in its own game folder. Tests either
// make a local player, to start from a clean one, or use player(), which keeps the same one for
// the whole test.
class MoviePlayer : public MovieFixture {
protected:
    void SetUp() override {
        MovieFixture::SetUp();
        WritePicture("pic.png", 30, 20);
        // Written with a slash here, while the movies name it with a backslash, so the player has
        // to accept that spelling.
        Write("video/count.lua", kCountingScript);
    }

    // One picture that calls the script's "Count" at every step.
    std::string CountingMovie(float duration, int frameCount = 11, const std::string& script = "video\\count.lua") {
        // All tracks are neutral and there are no triggers, so what changes from step to step is
        // the time and the number of script calls.
        return Movie(duration, frameCount, "<texture id=\"pic\" path=\"pic.png\"/>",
                     "<picture id=\"p\" resId=\"pic\" luaFunction=\"Count\"><triggers/>" + Tracks() + "</picture>",
                     script);
    }

    // The player holds textures of the recording device. As a member it would be destroyed only
    // after the base's TearDown has run, so it is let go here first.
    void TearDown() override {
        _player.reset();
        MovieFixture::TearDown();
    }

    // A player that goes before the device does.
    MoviePlayerControl& player() {
        // Made at the first use, which is after SetUp has run.
        if (!_player) _player = std::make_unique<MoviePlayerControl>();
        return *_player;
    }

    // Counts whole expressions: the fixed words before and the newline after tie down both ends,
    // so "texture" does not match an expression that merely contains it. The text is escaped
    // because the report is HTML.
    int CountReports(const std::string& expression) const {
        const std::string all = reports->Text(), needle = "Assertion failed: " + Log::EscapeHtml(expression) + "\n";
        int n = 0;
        for (size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) ++n;
        return n;
    }

    std::unique_ptr<MoviePlayerControl> _player;
};

// A frame of up to 0.1 s is taken in one step; a longer one is cut up. 0.15 s gives seven steps of
// 0.02 and a rest of 0.01, which makes eight. 0.2 s gives ten steps and a tiny rest left by float
// rounding, which makes eleven.
TEST_F(MoviePlayer, LongFramesAreCutIntoStepsOfAFiftiethOfASecond) {
    struct Case {
        float dt;
        int steps;
    } cases[] = {{0.05f, 1}, {0.1f, 1}, {0.15f, 8}, {0.2f, 11}};
    for (const Case& c : cases) {
        Write("video/count.xml", CountingMovie(10.0f));
        // A new player for each case, so that "calls" and "steps" begin at zero.
        MoviePlayerControl player;
        player.Load("video\\count.xml");
        ASSERT_TRUE(player._loaded);
        ASSERT_FALSE(player.ScriptSuspended());
        // Cleared only after the load: loading while paused calls no script function, so the
        // counts below come from the one Update.
        player._paused = false;
        player.Update(c.dt);
        lua_State* L = player.ScriptState();
        EXPECT_EQ(Global(L, "calls"), c.steps) << c.dt;
        EXPECT_NEAR(player._time, c.dt, 1e-5f) << c.dt;
        const std::vector<double> steps = Steps(L);
        ASSERT_EQ(steps.size(), size_t(c.steps));
        // Progress times the duration (10 s) is the time: every step but the last is a fiftieth.
        std::vector<double> sizes;
        // The script saw progress from 0 to 1, so the difference between two entries times the 10
        // s of the movie is the length of that step in seconds.
        for (size_t i = 0; i < steps.size(); ++i) sizes.push_back((steps[i] - (i ? steps[i - 1] : 0.0)) * 10.0);
        for (size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_NEAR(sizes[i], 0.02, 1e-5) << c.dt << " step " << i;
        if (c.steps == 1) {
            EXPECT_NEAR(sizes[0], c.dt, 1e-5);
        } else {
            // The rest can be next to nothing but never longer than a full step, apart from
            // rounding.
            EXPECT_LT(sizes.back(), 0.0201) << "the rest comes last";
        }
    }
}

// Follows one movie from a paused load to its end. Reaching the duration does not unload it: the
// last state stays for one more step, and the update after that clears objects, textures and time.
TEST_F(MoviePlayer, AMovieWaitsForItsOwnerAndEndsTheStepAfterItsDuration) {
    Write("video/short.xml", CountingMovie(0.1f));
    MoviePlayerControl player;
    player.Load("video\\short.xml");
    ASSERT_TRUE(player._loaded);
    player.Update(1.0f);
    EXPECT_FLOAT_EQ(player._time, 0.0f) << "paused until the owner clears _paused";
    EXPECT_EQ(Global(player.ScriptState(), "calls"), 0);
    // Read by hand because "started" is a boolean, which Global would turn into -1.
    lua_getglobal(player.ScriptState(), "started");
    EXPECT_TRUE(lua_toboolean(player.ScriptState(), -1)) << "Init ran at the load";
    lua_pop(player.ScriptState(), 1);

    player._paused = false;
    player.Update(0.05f);
    EXPECT_FLOAT_EQ(player.Progress(), 0.5f);
    // 0.05 + 0.08 = 0.13 is cut back to the duration of 0.1, so progress never passes 1.
    player.Update(0.08f);
    EXPECT_FLOAT_EQ(player._time, 0.1f) << "held at the duration";
    EXPECT_FLOAT_EQ(player.Progress(), 1.0f);
    EXPECT_TRUE(player._loaded);
    EXPECT_EQ(player.Objects().size(), 1u);
    player.Update(0.05f);
    EXPECT_FALSE(player._loaded);
    EXPECT_TRUE(player.Objects().empty());
    EXPECT_EQ(player.Resources().TextureCount(), 0u);
    EXPECT_FLOAT_EQ(player._time, 0.0f);

    Write("video/none.xml", CountingMovie(0.0f));
    // The player is still unpaused from the first movie, so this Load takes a step of its own, and
    // a duration of 0 is over at once. The movie is therefore gone before Load returns.
    player.Load("video\\none.xml");
    EXPECT_FALSE(player._loaded) << "unpaused, a movie of no length ends at its first step";
    EXPECT_EQ(device->LiveTextures(), 0);
}

TEST_F(MoviePlayer, EveryObjectsScriptFunctionIsCalledAtEveryStepUntilItFails) {
    Write("video/move.lua", R"(
moves = 0
fails = 0
function Init() end
function Move(object, progress)
    moves = moves + 1
    object.x = 5
    object.y = -3
    object.angle = 30
    object.xZoom = 2
    seenId = object.id
end
function Fail(object, progress)
    fails = fails + 1
    error("no way")
end
function Rename(object, progress) object.id = "other" end
)");
    // Four pictures over the same texture: one whose function works, one that raises, one that
    // writes to a field it may only read, and one that names no function.
    const std::string objects =
        "<picture id=\"mover\" resId=\"pic\" luaFunction=\"Move\"><triggers/>" + Tracks() + "</picture>"
        "<picture id=\"failer\" resId=\"pic\" luaFunction=\"Fail\"><triggers/>" + Tracks() + "</picture>"
        "<picture id=\"renamer\" resId=\"pic\" luaFunction=\"Rename\"><triggers/>" + Tracks() + "</picture>"
        "<picture id=\"plain\" resId=\"pic\"><triggers/>" + Tracks() + "</picture>";
    Write("video/move.xml", Movie(1.0f, 11, "<texture id=\"pic\" path=\"pic.png\"/>", objects, "video\\move.lua"));
    MoviePlayerControl player;
    // Cleared before the load this time, so Load itself takes the first step: 1 + 2 updates = 3
    // calls of Move.
    player._paused = false;
    player.Load("video\\move.xml");
    player.Update(0.05f);
    player.Update(0.05f);
    lua_State* L = player.ScriptState();
    EXPECT_EQ(Global(L, "moves"), 3) << "the load's own step and two more";
    EXPECT_EQ(Global(L, "fails"), 1) << "a function that raised is never called again";
    lua_getglobal(L, "seenId");
    EXPECT_STREQ(lua_tostring(L, -1), "mover");
    lua_pop(L, 1);

    const std::vector<MoviePlayerObject*>& o = player.Objects();
    ASSERT_EQ(o.size(), 4u);
    EXPECT_FALSE(o[0]->LuaFailed());
    // What a script writes to its object is kept with that object. The field it left alone, yZoom,
    // still has its neutral 1, and the picture without a function keeps x = 0 and xZoom = 1.
    EXPECT_FLOAT_EQ(o[0]->LuaObject().x, 5.0f);
    EXPECT_FLOAT_EQ(o[0]->LuaObject().y, -3.0f);
    EXPECT_FLOAT_EQ(o[0]->LuaObject().angle, 30.0f);
    EXPECT_FLOAT_EQ(o[0]->LuaObject().xZoom, 2.0f);
    EXPECT_FLOAT_EQ(o[0]->LuaObject().yZoom, 1.0f);
    EXPECT_TRUE(o[1]->LuaFailed());
    EXPECT_TRUE(o[2]->LuaFailed()) << "the id is the script's to read, not to change";
    EXPECT_FALSE(o[3]->LuaFailed());
    EXPECT_FLOAT_EQ(o[3]->LuaObject().x, 0.0f);
    EXPECT_FLOAT_EQ(o[3]->LuaObject().xZoom, 1.0f);
    // One report for "failer" and one for "renamer". A second update follows, but neither function
    // is called again, so no further report comes.
    EXPECT_EQ(CountReports("false"), 2);
}

TEST_F(MoviePlayer, TheScriptsStateHoldsOnlyWhatAMovieNeeds) {
    Write("video/sandbox.lua", R"(
function Init()
    assert(dofile == nil and loadfile == nil and load == nil and loadstring == nil)
    assert(io == nil and os == nil and require == nil and package == nil and debug == nil)
    assert(string.format("%d", 3) == "3" and table.concat({"a", "b"}) == "ab" and math.floor(2.5) == 2)
    assert(not pcall(function() return Object() end), "scripts only receive objects")
    ready = true
end
)");
    // The checks stand inside Init: a failed one raises, and a script whose Init raises is
    // suspended, so the single ScriptSuspended below covers them all. The script has no Count
    // although the picture names one; the player stays paused, so nothing asks for it.
    Write("video/sandbox.xml", CountingMovie(1.0f, 11, "video\\sandbox.lua"));
    MoviePlayerControl player;
    player.Load("video\\sandbox.xml");
    EXPECT_TRUE(player.HasScript());
    EXPECT_FALSE(player.ScriptSuspended()) << reports->Text();
}

// The seven scripts fail in different ways: no Init, an Init that raises, a syntax error, a
// precompiled chunk, no file, and two paths that leave the game folder. Each movie must still load
// and play, only without its script.
TEST_F(MoviePlayer, AScriptThatCannotRunLeavesTheMovieWithoutScriptFunctions) {
    Write("video/noinit.lua", "function Count() calls = 1 end");
    Write("video/raises.lua", "function Init() error('no') end function Count() calls = 1 end");
    Write("video/broken.lua", "function Init( end");
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    // The first four are the mark of a precompiled Lua chunk.
    Write("video/binary.lua", std::string("\x1bLua\x52\x00\x01\x04", 8));
    Write("outside.lua", "function Init() end function Count() calls = 1 end");
    // The last path begins inside the folder: its first ".." only undoes "video", and the second
    // one leaves.
    const char* scripts[] = {"video\\noinit.lua", "video\\raises.lua", "video\\broken.lua",  "video\\binary.lua",
                             "video\\missing.lua", "..\\outside.lua",  "video\\..\\..\\outside.lua"};
    for (const char* script : scripts) {
        Write("video/s.xml", CountingMovie(1.0f, 11, script));
        MoviePlayerControl player;
        player._paused = false;
        player.Load("video\\s.xml");
        player.Update(0.05f);
        EXPECT_TRUE(player._loaded) << script;
        EXPECT_TRUE(player.HasScript()) << script;
        EXPECT_TRUE(player.ScriptSuspended()) << script;
        // Some of these files do define Count, but with the script suspended it is not called, so
        // "calls" was never set.
        EXPECT_EQ(Global(player.ScriptState(), "calls"), -1) << script;
    }
    // The two paths with too many "..", out of the seven scripts; the file that is merely missing
    // gets no such message.
    EXPECT_EQ(test_fonts::Mentions(*reports, "lies outside the game folder"), 2);
    EXPECT_EQ(reports->Total(), 0) << "no assertion: a script's failures are silent";

    // Outside the game folder by an absolute path, however it is written.
    for (const std::string& absolute : {game.Path() + "/outside.lua", std::string("/outside.lua"),
                                        std::string("C:\\outside.lua")}) {
        // A path with a drive letter counts as absolute too, though it has no leading slash.
        EXPECT_FALSE(IsGameFolderPath(absolute)) << absolute;
    }
    EXPECT_TRUE(IsGameFolderPath("video\\Intro.lua"));
    // "..x" is an ordinary folder name, so the check must compare whole parts of the path and not
    // just look for two dots.
    EXPECT_TRUE(IsGameFolderPath("video/..x/a.lua"));
    // An empty name points to no file and is refused.
    EXPECT_FALSE(IsGameFolderPath(""));
}

// A script that loops for ever or fills the memory is cut off, told once by its file, and stops its movie; the
// player plays the next movie with a clean script state.
TEST_F(MoviePlayer, AScriptPastItsLimitsStopsItsMovieAndIsToldOnce) {
    // "why" is a word the message must contain, which tells the two limits apart: "instructions"
    // for running too long, "MB" for taking too much memory.
    struct Case {
        const char* what;
        const char* script;
        const char* why;
    };
    // A cut-off that arrived as a plain Lua error would be caught by the pcall of the fourth case,
    // and its outer loop would go on for ever, so the limit must hold against that as well. Forty
    // doublings of one character ask for 2^40 bytes, a terabyte, so they must meet the memory
    // limit long before the loop ends.
    const Case cases[] = {
        {"endless loop in the chunk", "while true do end", "instructions"},
        {"endless loop in Init", "function Init() while true do end end function Count() calls = 1 end",
         "instructions"},
        {"endless loop in an update call", "function Init() end function Count() while true do end end",
         "instructions"},
        {"a loop that catches its own cut-off",
         "function Init() end function Count() while true do pcall(function() while true do end end) end end",
         "instructions"},
        {"string doubled forty times", "function Init() s = 'x' for i = 1, 40 do s = s .. s end end", "MB"},
        {"doubling in an update call",
         "function Init() end function Count() local s = 'x' for i = 1, 40 do s = s .. s end end", "MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counts below are for this case alone.
        ClearLog();
        Write("video/hostile.lua", c.script);
        Write("video/hostile.xml", CountingMovie(1.0f, 11, "video\\hostile.lua"));
        Write("video/count.xml", CountingMovie(1.0f));
        MoviePlayerControl player;
        player._paused = false;
        // The second load runs into the same limit with the same player, so the single message
        // checked below shows that the repeat is kept quiet.
        for (int load = 0; load < 2; ++load) {
            player.Load("video\\hostile.xml");
            player.Update(0.05f);
            // An overrun ends the whole movie, unlike an ordinary script error, which only costs
            // the movie its script functions.
            EXPECT_FALSE(player._loaded) << "load " << load;
            EXPECT_TRUE(player.Objects().empty());
        }
        EXPECT_EQ(test_fonts::Mentions(*reports, "video\\hostile.lua"), 1) << reports->Text();
        EXPECT_EQ(test_fonts::Mentions(*reports, c.why), 1) << reports->Text();
        EXPECT_EQ(reports->Total(), 0) << "an overrun is no assertion of ours";

        // The game goes on: the next movie's script runs in a state of its own.
        player.Load("video\\count.xml");
        player.Update(0.05f);
        EXPECT_TRUE(player._loaded);
        EXPECT_FALSE(player.ScriptSuspended());
        // One call from the step that Load takes when unpaused and one from the Update.
        EXPECT_EQ(Global(player.ScriptState(), "calls"), 2);
        // "s" is the global that the doubling in Init filled. Finding nil shows that the next
        // movie did not inherit the old state.
        lua_getglobal(player.ScriptState(), "s");
        EXPECT_TRUE(lua_isnil(player.ScriptState(), -1)) << "what the stopped script held is gone";
        lua_pop(player.ScriptState(), 1);
    }
}

// Lua runs finalizers with no hook to cut them off: a script may set none, neither on its own tables nor on the
// objects it is given, and the movie plays on without its script functions.
TEST_F(MoviePlayer, AScriptMaySetNoFinalizer) {
    // The four tries come from Init, from the chunk itself, from an update call through the
    // object's metatable, and through the metatable that all strings share. In the third, "calls =
    // 1" stands after the attempt, so it stays unset only if the assignment raises.
    const char* scripts[] = {
        "function Init() setmetatable({}, {__gc = function() while true do end end}) end function Count() calls = 1 end",
        "keep = setmetatable({}, {__gc = function() while true do end end}) function Init() end "
        "function Count() calls = 1 end",
        "function Init() end function Count(o) getmetatable(o).__gc = function() while true do end end calls = 1 end",
        "function Init() getmetatable('').__gc = function() while true do end end end function Count() calls = 1 end",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        Write("video/gc.lua", script);
        Write("video/gc.xml", CountingMovie(1.0f, 11, "video\\gc.lua"));
        MoviePlayerControl player;
        player._paused = false;
        player.Load("video\\gc.xml");
        player.Update(0.05f);
        player.Update(0.05f);
        EXPECT_TRUE(player._loaded) << "an error of the script does not stop the movie";
        EXPECT_EQ(Global(player.ScriptState(), "calls"), -1);
        // A full collection would run any finalizer that had been accepted. Each of them loops for
        // ever, so the test would hang here.
        lua_gc(player.ScriptState(), LUA_GCCOLLECT, 0);
    }
}

// 11 frames over 1 s make 10 intervals, so a frame lasts 0.1 s and the trigger at t = 5 is due at
// 0.5 s. The trigger at t = 0 is already carried out when Load returns.
TEST_F(MoviePlayer, TriggersOfFrameZeroActBeforeTheFirstDrawnFrame) {
    Write("video/hide.xml",
          Movie(1.0f, 11, "<texture id=\"pic\" path=\"pic.png\"/>",
                "<picture id=\"p\" resId=\"pic\"><triggers><trigger t=\"0\" command=\"hide\"/>"
                "<trigger t=\"5\" command=\"show\"/></triggers>" +
                    Tracks() + "</picture>"));
    MoviePlayerControl player;
    player._paused = false;
    player.Load("video\\hide.xml");
    ASSERT_EQ(player.Objects().size(), 1u);
    EXPECT_FALSE(player.Objects()[0]->IsVisible());
    player.Draw(0, 1.0f);
    EXPECT_TRUE(device->Draws().empty()) << "hidden from the first drawn frame";
    // 0.45 s is frame 4.5, just short of the trigger.
    player.Update(0.45f);
    EXPECT_FALSE(player.Objects()[0]->IsVisible());
    // 0.51 s is past frame 5, so "show" has been carried out.
    player.Update(0.06f);
    EXPECT_TRUE(player.Objects()[0]->IsVisible());
}

// Two kinds of damage are told apart. Without a readable file, a movie element or an objects
// element there is no movie at all; a bad attribute, a bad object or an absent resource list is
// reported and the rest still loads.
TEST_F(MoviePlayer, BrokenMovieFilesAreReportedAndPlayNothing) {
    MoviePlayerControl player;
    player.Load("video\\missing.xml");
    EXPECT_EQ(CountReports("isLoad"), 1);
    EXPECT_FALSE(player._loaded);

    Write("video/film.xml", "<film/>");
    player.Load("video\\film.xml");
    EXPECT_EQ(CountReports("root != NULL && root->Value() == std::string(\"movie\")"), 1);
    EXPECT_FALSE(player._loaded);

    // A proper movie element, but without the objects element, which a movie cannot do without
    // even when it is empty.
    Write("video/empty.xml", "<movie duration=\"1\" x=\"0\" y=\"0\" width=\"10\" height=\"10\" frameCount=\"2\"/>");
    player.Load("video\\empty.xml");
    EXPECT_EQ(CountReports("objects != NULL"), 1);
    EXPECT_FALSE(player._loaded);

    EXPECT_FALSE(player.LoadFromText("<movie"));
    EXPECT_FALSE(player._loaded);

    ClearLog();
    // The unknown "sprite" makes no object. The picture "q" does, although its resource is not
    // there, so the list holds two objects of which one can be drawn.
    const std::string objects = "<sprite id=\"s\"/><picture id=\"p\" resId=\"pic\"><triggers/>" + Tracks() +
                                "</picture><picture id=\"q\" resId=\"nothing\"><triggers/>" + Tracks() + "</picture>";
    ASSERT_TRUE(player.LoadFromText(Movie(1.0f, 11, "<texture id=\"pic\" path=\"pic.png\"/>", objects)));
    EXPECT_EQ(CountReports("false"), 1) << "the unknown element";
    EXPECT_EQ(CountReports("_textures.count(textureId) > 0"), 1);
    EXPECT_EQ(player.Objects().size(), 2u);
    player.Draw(0, 1.0f);
    EXPECT_EQ(device->Draws().size(), 1u) << "the picture without its texture draws nothing";

    ClearLog();
    // "nan" must count as unreadable and leave the duration at 0, since a duration of NaN would
    // make every comparison with the time false. The first child is "objects" where "Resources" is
    // expected, which is reported but does not stop the load.
    EXPECT_TRUE(player.LoadFromText("<movie duration=\"nan\" x=\"1\" y=\"2\" width=\"w\" height=\"3\" frameCount=\"2\">"
                                    "<objects/></movie>"));
    EXPECT_EQ(CountReports("root->QueryDoubleAttribute(\"duration\", &duration) == TIXML_SUCCESS"), 1);
    EXPECT_EQ(CountReports("root->QueryIntAttribute(\"width\", &_width) == TIXML_SUCCESS"), 1);
    EXPECT_EQ(CountReports("root->Value() == std::string(\"Resources\")"), 1);
    EXPECT_FLOAT_EQ(player._duration, 0.0f);
}

TEST_F(MoviePlayer, AMovieTextEndsWhereItsBytesEnd) {
    const std::string text = testing_support::TextCutBeforeHiddenTail(
        "<?xml version=\"1.0\"?><movie duration=\"1\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" frameCount=\"2\">"
        "<objects/>",
        "</movie>");
    // Parse gets only a pointer and no length. That it finds no error shows it read on past the
    // end of the string and met the closing tag there.
    Xml::TiXmlDocument raw;
    raw.Parse(text.c_str());
    ASSERT_FALSE(raw.Error()) << "the parser must reach the bytes past the end for the case to show anything";

    MoviePlayerControl player;
    // The same text given as a string must be judged by its own length, so the closing tag behind
    // its end must not count.
    EXPECT_FALSE(player.LoadFromText(text)) << "a movie cut inside a character is no movie";
    EXPECT_FALSE(player._loaded);
}

// Several tracks lie outside their range on purpose: yZoom 0, alpha 1.5, green 1.2 and blue -1.
// The object must bring them into range before they reach the device.
TEST_F(MoviePlayer, ObjectsAreDrawnWithTheirTracksInTheMoviesRectangle) {
    const std::string tracks = Tracks({{"x", "150"}, {"y", "200"}, {"centerX", "10"}, {"centerY", "20"},
                                       {"xZoom", "2"}, {"yZoom", "0"}, {"alpha", "1.5"}, {"red", "0.5"},
                                       {"green", "1.2"}, {"blue", "-1"}});
    ASSERT_TRUE(player().LoadFromText(Movie(1.0f, 11, "<texture id=\"pic\" path=\"pic.png\"/>",
                                            "<picture id=\"p\" resId=\"pic\"><triggers/>" + tracks + "</picture>")));
    MoviePlayerObject& object = *player().Objects()[0];
    // A zoom of 0 is raised to 0.001; with a zoom of 0 the object's matrix would have no inverse.
    EXPECT_FLOAT_EQ(object.GetYZoom(), 0.001f);
    const Color colour = object.GetColor();
    EXPECT_EQ(colour.red, 128) << "0.5 x 255 = 127.5, rounded half away from zero";
    EXPECT_EQ(colour.green, 255);
    EXPECT_EQ(colour.blue, 0);

    device->ClearRecord();
    player().Draw(0, 1.0f);
    ASSERT_EQ(device->Draws().size(), 1u);
    const RecordedDraw& draw = device->Draws()[0];
    EXPECT_EQ(draw.state.viewport.x, 100);
    EXPECT_EQ(draw.state.viewport.y, 60);
    EXPECT_EQ(draw.state.viewport.width, 600);
    EXPECT_EQ(draw.state.viewport.height, 480);
    const auto& world = draw.state.Get(TransformState::World);
    // At (150 - 100, 200 - 60), zoomed by 2 and 0.001 about the centre (10, 20).
    EXPECT_NEAR(world.m[3][0], 50.0f - 2.0f * 10.0f, 1e-3f);
    // The translation is in the last row of the matrix. Here it is 140 - 0.02 = 139.98, and x
    // above is 50 - 20 = 30.
    EXPECT_NEAR(world.m[3][1], 140.0f - 0.001f * 20.0f, 1e-3f);
    EXPECT_NEAR(world.m[0][0], 2.0f, 1e-5f);
    // Alpha 255, red 128, green 255, blue 0, from the highest byte to the lowest.
    EXPECT_EQ(draw.At<TexturedVertex>(0).diffuse, 0xFF80FF00u) << "alpha above 1 draws at 1";
    // The picture's whole texture (32 x 32) from the origin.
    float left = 1e9f, right = -1e9f;
    for (int i = 0; i < draw.VertexCount(); ++i) {
        left = std::min(left, draw.At<TexturedVertex>(i).x);
        right = std::max(right, draw.At<TexturedVertex>(i).x);
    }
    EXPECT_FLOAT_EQ(left, 0.0f);
    EXPECT_FLOAT_EQ(right, 32.0f);
    EXPECT_EQ(reports->Total(), 0) << reports->Text();

    // Moved down by the owner's offset; scaled about the movie's middle.
    device->ClearRecord();
    // The offset lowers y from 139.98 to 124.98. Halving about the middle of the 600 x 480
    // rectangle, (300, 240), then gives x = 300 - 135 = 165 and y = 240 - 57.51 = 182.49.
    player().Draw(-15, 0.5f);
    ASSERT_EQ(device->Draws().size(), 1u);
    const auto& scaled = device->Draws()[0].state.Get(TransformState::World);
    EXPECT_NEAR(scaled.m[0][0], 1.0f, 1e-5f);
    EXPECT_NEAR(scaled.m[3][0], 300.0f + 0.5f * (30.0f - 300.0f), 1e-3f);
    EXPECT_NEAR(scaled.m[3][1], 240.0f + 0.5f * (125.0f - 0.02f - 240.0f), 1e-3f);
    // A push left over by either of the two draws would be reported here.
    render->CheckMatrixStacksEmpty();
    EXPECT_EQ(reports->Total(), 0) << "every push popped";
    // The viewport is the whole screen again.
    device->ClearRecord();
    // Drawn past the player, straight through the renderer, to see which viewport the movie left
    // behind.
    render->DrawTexturedQuad(0, 0, 10, 10);
    ASSERT_EQ(device->Draws().size(), 1u);
    EXPECT_EQ(device->Draws()[0].state.viewport.width, 800);
    EXPECT_EQ(device->Draws()[0].state.viewport.height, 600);

    // The rectangle's y is game space, upwards, like the tracks: a movie low on the screen is drawn there.
    ASSERT_TRUE(player().LoadFromText("<movie duration=\"1\" x=\"10\" y=\"20\" width=\"200\" height=\"100\" "
                                      "frameCount=\"11\"><Resources><texture id=\"pic\" path=\"pic.png\"/>"
                                      "</Resources><objects><picture id=\"p\" resId=\"pic\"><triggers/>" +
                                      Tracks({{"x", "10"}, {"y", "20"}}) + "</picture></objects></movie>"));
    device->ClearRecord();
    player().Draw(0, 1.0f);
    ASSERT_EQ(device->Draws().size(), 1u);
    // The rectangle runs from y = 20 to 120 upwards, so its upper edge is 600 - 120 = 480 below
    // the top of the screen.
    EXPECT_EQ(device->Draws()[0].state.viewport.y, 600 - 120) << "the viewport counts from the top";
    EXPECT_FLOAT_EQ(device->Draws()[0].state.Get(TransformState::World).m[3][1], 0.0f)
        << "an object at the rectangle's corner sits at the viewport's";
}

// What lies under a movie need not be drawn where its opaque pictures cover it: only pictures without any clear
// texel, upright, shown at full strength, within the movie's rectangle, and not within a texel and a half of their
// edges, which the filter mixes with the clear padding.
TEST_F(MoviePlayer, AMovieHidesAWindowOnlyWhereItsUprightOpaquePicturesAtFullStrengthCoverIt) {
    // A JPEG has no alpha at all and this PNG has an alpha channel that is full throughout; both
    // must count as opaque.
    picture_files::WriteJpeg(game / "solid.jpg", picture_files::Pattern(320, 320, true), false);
    picture_files::WritePng(game / "solid.png", picture_files::Pattern(320, 320, true), picture_files::PngKind::Rgba);
    WritePicture("glass.png", 320, 320);  // alpha 200 throughout
    const std::string resources = "<texture id=\"jpg\" path=\"solid.jpg\"/><texture id=\"png\" path=\"solid.png\"/>"
                                  "<texture id=\"glass\" path=\"glass.png\"/>";
    // The keys come by value because x and y are added to them. Building the id from resource and
    // x keeps the ids within one movie apart.
    auto picture = [](const std::string& res, const std::string& x, const std::string& y,
                      std::map<std::string, std::string> keys = {}, const std::string& triggers = "") {
        keys["x"] = x;
        keys["y"] = y;
        return "<picture id=\"" + res + x + "\" resId=\"" + res + "\"><triggers>" + triggers + "</triggers>" +
               Tracks(keys) + "</picture>";
    };
    // The movie's rectangle is (100, 60, 600, 480); the window x 150..550, y 100..400 unless told.
    const Rect window(150, 100, 400, 300);
    struct Case {
        const char* what;
        std::string objects;
        bool hides;
        int yOffset = 0;
        Rect window = Rect(150, 100, 400, 300);
    };
    // The left picture covers x 140 to 460 and the right one 440 to 760, both y 90 to 410. They
    // overlap by 20 and reach at least 10 past the window on each side, more than the texel and a
    // half lost at an edge.
    const std::string left = picture("jpg", "140", "90");
    const std::string right = picture("png", "440", "90");
    // At x = 460 the pictures touch, but each loses 1.5 at its edge, which leaves 458.5 to 461.5
    // uncovered. Moved down by 15, they end at 395, below the window's upper edge of 400; starting
    // from 105 instead of 90 they are back in place after the move.
    const Case cases[] = {
        {"two opaque pictures side by side", left + right, true},
        {"the right one drawn first", right + left, true},
        {"one alone", left, false},
        {"three units apart", left + picture("png", "460", "90"), false},
        {"the right one a little faded", left + picture("png", "440", "90", {{"alpha", "0.99"}}), false},
        {"the right one turned a degree", left + picture("png", "440", "90", {{"angle", "1"}}), false},
        {"the right one with alpha", left + picture("glass", "440", "90"), false},
        {"the right one hidden", left + picture("png", "440", "90", {}, "<trigger t=\"0\" command=\"hide\"/>"), false},
        {"one at twice its size", picture("jpg", "140", "90", {{"xZoom", "2"}, {"yZoom", "2"}}), true},
        {"a see-through picture over an opaque one", left + right + picture("glass", "140", "90"), true},
        {"moved down by the owner", left + right, false, -15},
        {"moved down, the pictures higher", picture("jpg", "140", "105") + picture("png", "440", "105"), true, -15},
        {"a window reaching out of the movie", picture("jpg", "40", "90") + right, false, 0, Rect(50, 100, 400, 300)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(player().LoadFromText(Movie(1.0f, 11, resources, c.objects))) << c.what;
        player()._paused = false;
        player().Update(0.02f);
        // The offset is the same one Draw takes, so the answer must be asked for with the offset
        // the movie is drawn with.
        EXPECT_EQ(player().HidesWindow(c.window, c.yOffset), c.hides) << c.what;
    }
    player().Unload();
    EXPECT_FALSE(player().HidesWindow(window, 0)) << "no movie hides nothing";
}

// A float holds every whole number only up to 2^24 = 16777216, and an x of 1e9 is far beyond that.
TEST_F(MoviePlayer, AnObjectBeyondWhereAFloatHoldsEveryUnitIsReportedOnceAndNotDrawn) {
    ASSERT_TRUE(player().LoadFromText(Movie(1.0f, 11, "<texture id=\"pic\" path=\"pic.png\"/>",
                                            "<picture id=\"far\" resId=\"pic\"><triggers/>" +
                                                Tracks({{"x", "1e9"}}) + "</picture>")));
    device->ClearRecord();
    player().Draw(0, 1.0f);
    // How many reports the first draw makes is left open; what counts is that three more draws add
    // none.
    const int reported = reports->Total();
    EXPECT_GT(CountReports("-INT_FLOAT_RANGE <= x && x <= INT_FLOAT_RANGE"), 0);
    for (int i = 0; i < 3; ++i) player().Draw(0, 1.0f);
    EXPECT_EQ(reports->Total(), reported) << "not again in every frame";
    EXPECT_TRUE(device->Draws().empty());
}

// The emitter's track is in the movie's coordinates while the effect is drawn in the object's own,
// so the object's move, turn and zoom have to be undone for it.
TEST_F(MoviePlayer, AnEffectsEmitterIsCarriedIntoTheObjectsTurnedAndZoomedSpace) {
    const std::string tracks =
        Tracks({{"x", "100"}, {"y", "50"}, {"angle", "90"}, {"xZoom", "2"}, {"yZoom", "2"}, {"centerX", "5"},
                {"centerY", "5"}}) +
        "<emitterPosX>" + Key(0, 130) + "</emitterPosX><emitterPosY>" + Key(0, 90) + "</emitterPosY>";
    std::filesystem::create_directories(game / "textures");
    // The effect names this file with a backslash and with its folder.
    WritePicture("textures/glow.png", 16, 16);
    ASSERT_TRUE(player().LoadFromText(Movie(
        1.0f, 11,
        "<Effect id=\"glow\"><ParticleSystem texture=\"textures\\glow.png\" numOfParticles=\"3\" "
        "lifeInitial=\"1\"/></Effect>",
        "<effect id=\"e\" resId=\"glow\"><triggers><trigger t=\"2\" command=\"stop\"/>"
        "<trigger t=\"4\" command=\"start\"/></triggers>" + tracks + "</effect>")));
    auto* effect = dynamic_cast<MoviePlayerEffect*>(player().Objects()[0]);
    ASSERT_NE(effect, nullptr);
    // (130, 90) less the position is (30, 40); turned back by 90 degrees, halved and moved by the centre.
    EXPECT_NEAR(effect->Effect().posX, 40.0f / 2 + 5, 1e-3f);
    // Turned back by 90 degrees, (30, 40) becomes (40, -30). Halved and with the centre added,
    // that is 25 for x and -10 for y.
    EXPECT_NEAR(effect->Effect().posY, -30.0f / 2 + 5, 1e-3f);
    EXPECT_FALSE(effect->Effect().IsFinished());
    player()._paused = false;
    // With 0.1 s to a frame, 0.25 s is past the "stop" at frame 2 and short of the "start" at
    // frame 4.
    player().Update(0.25f);
    ASSERT_EQ(effect->Effect()._emitters.size(), 1u);
    // Only the emission has ended here: the effect as a whole was not rewound or removed, and its
    // emitter is still in the list.
    EXPECT_FALSE(effect->Effect()._emitters[0].IsEmitting()) << "\"stop\" lets the effect die out";
    player().Update(0.2f);
    EXPECT_TRUE(effect->Effect()._emitters[0].IsEmitting()) << "\"start\" runs it from the beginning";
    EXPECT_FALSE(effect->Effect().IsFinished());
    // The movie is at 0.45 s, but the effect began again at frame 4, about 0.05 s ago. Had "start"
    // merely gone on with the old run, its time would be above 0.2.
    EXPECT_LT(effect->Effect().Time(), 0.2f);
    EXPECT_EQ(reports->Total(), 0) << reports->Text();
}

// "<TextFile path="/dev/zero"/>" read on until it held gigabytes.
TEST_F(MoviePlayer, FilesAMovieNamesOutsideTheGameFolderAreNotRead) {
    Write("video/texts.xml", "<texts><text id=\"a\"><text font=\"F\" text=\"A\"/></text></texts>");
    // A device file that never ends, an absolute path and a path that climbs out of the folder.
    // The second names a file that does lie in the game folder, so it is the form of the path that
    // is refused.
    const std::string outside[] = {"/dev/zero", game.Path() + "/video/texts.xml", "video\\..\\..\\texts.xml"};
    std::string resources;
    for (const std::string& path : outside) resources += "<TextFile path=\"" + path + "\"/>";
    resources += "<texture id=\"pic\" path=\"" + game.Path() + "/pic.png\"/>";
    // Two players one after the other load the same four paths, so a message given once each shows
    // that what was already told outlives a player.
    for (int round = 0; round < 2; ++round) {
        MoviePlayerControl player;
        ASSERT_TRUE(player.LoadFromText(Movie(1.0f, 11, resources, "")));
        EXPECT_EQ(player.Resources().TextCount(), 0u);
        EXPECT_EQ(player.Resources().TextureCount(), 0u);
    }
    EXPECT_EQ(test_fonts::Mentions(*reports, "lies outside the game folder"), 4) << "once each";

    // The same file as above, named by a path relative to the game folder, is read.
    MoviePlayerControl inside;
    ASSERT_TRUE(inside.LoadFromText(Movie(1.0f, 11, "<TextFile path=\"video\\texts.xml\"/>", "")));
    EXPECT_TRUE(inside.Resources().HasText("a"));
}

TEST_F(MoviePlayer, TheResourceTableKeepsItsTextsAcrossMovies) {
    // Two texts share the id "a" and a third has no id. The third is reported and left out, the
    // second is kept under another name.
    Write("video/texts.xml", "<texts><text id=\"a\"><text font=\"F\" text=\"A\"/></text>"
                             "<text id=\"a\"><text font=\"F\" text=\"AA\"/></text><text><text font=\"F\"/></text>"
                             "</texts>");
    const std::string resources = "<TextFile path=\"video\\texts.xml\"/><TextFile path=\"video\\texts.xml\"/>"
                                  "<texture id=\"pic\" path=\"pic.png\"/><texture id=\"pic\" path=\"pic.png\"/>"
                                  "<texture id=\"gone\" path=\"gone.png\"/><Sound id=\"s\"/>"
                                  "<texture id=\"with blank\" path=\"pic.png\"/>";
    // The text file is listed twice, but two texts in all show that it was taken once.
    ASSERT_TRUE(player().LoadFromText(Movie(1.0f, 11, resources, "")));
    MoviePlayerResMgr& table = player().Resources();
    EXPECT_TRUE(table.HasText("a"));
    EXPECT_TRUE(table.HasText("a1")) << "a taken id moves to the id followed by 1";
    EXPECT_EQ(table.TextCount(), 2u);
    EXPECT_EQ(CountReports("text->Attribute(\"id\")"), 1);
    // A repeated texture id is reported, where a repeated text id is given a new name instead.
    EXPECT_EQ(CountReports("_textures.count(id) == 0"), 1);
    EXPECT_EQ(CountReports("texture"), 1) << "a picture that is not there";
    EXPECT_EQ(CountReports("false"), 1) << "an element of no known kind";
    EXPECT_EQ(CountReports("id.find(' ') == std::string::npos"), 1);
    EXPECT_EQ(table.TextureCount(), 2u);

    // The same table never reads a text file twice, even when the file has gone since.
    ::remove((game / "video/texts.xml").c_str());
    ClearLog();
    // A second read would now fail and report "isLoad"; the texts must come from the table.
    ASSERT_TRUE(player().LoadFromText(Movie(1.0f, 11, resources, "")));
    EXPECT_EQ(CountReports("isLoad"), 0);
    EXPECT_TRUE(table.HasText("a1"));
    player().Unload();
    EXPECT_EQ(table.TextureCount(), 0u);
    EXPECT_EQ(table.TextCount(), 2u) << "releasing keeps the texts";
    EXPECT_EQ(device->LiveTextures(), 0);
    // After the release an id that was valid before gives null and a report, so a texture must be
    // fetched again after every load.
    EXPECT_EQ(table.GetTexture("pic"), nullptr);
    EXPECT_EQ(CountReports("_textures.count(textureId) > 0"), 1);
}

// "Blocks": lines 16 high, no padding; "A" draws 8 columns of ink, one column after the pen, and moves the
// pen by 1 + trunc(8 + 1 + 2) = 12.
class MovieText : public MoviePlayer {
protected:
    // By the rule above, "C" moves the pen by 1 + trunc(8 - 8 + 2) = 3 while drawing 8 columns, so
    // neighbouring letters overlap. The font is declared after the base's SetUp, which clears the
    // font set.
    void SetUp() override {
        MoviePlayer::SetUp();
        DeclareBlockFont("Blocks", 16, {{'A', 1, 8, 1}, {'C', 1, 8, -8}});
    }

    // The alpha of each column of the texture's row (counted from the bottom).
    static std::vector<int> Row(const RectangleTexture& texture, int row, int width) {
        platform::gpu::Texture::LockedRect locked;
        std::vector<int> alphas;
        // An empty list stands for a missing texture or a failed lock, so comparisons with
        // expected columns fail instead of crashing.
        if (!texture._texture || !texture._texture->Lock(locked)) return alphas;
        const auto* bytes = static_cast<const std::uint8_t*>(locked.bits);
        // Rows are reached by the pitch and not by width x 4, since a locked row can be longer
        // than its pixels. Alpha is the last of the four bytes.
        for (int x = 0; x < width; ++x) alphas.push_back(bytes[(size_t(row) * locked.pitch) + x * 4 + 3]);
        texture._texture->Unlock();
        return alphas;
    }

    // Only full alpha counts as ink; a half-clear pixel would be missing from the list and show up
    // as a difference.
    static std::vector<int> Inked(const std::vector<int>& alphas) {
        std::vector<int> columns;
        for (size_t x = 0; x < alphas.size(); ++x) {
            if (alphas[x] == 255) columns.push_back(static_cast<int>(x));
        }
        return columns;
    }

    // Both ends are included: Range(6, 13) is the eight columns of one letter.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> out;
        for (int x = from; x <= to; ++x) out.push_back(x);
        return out;
    }

    // The document and the resource are gone on return; the texture stands on its own and belongs
    // to the caller. The name does not get in the way of Render::FontSet below, because before
    // "::" C++ looks only for namespaces and types.
    std::unique_ptr<RectangleTexture> Render(const std::string& xml, int width, int align) {
        XmlText text(xml.c_str());
        MoviePlayerTextResource resource(text.Root());
        return std::unique_ptr<RectangleTexture>(resource.CreateTexture(width, align));
    }
};

TEST_F(MovieText, ACentredTextLiesAboutItsMiddleInATextureTenPixelsWider) {
    XmlText xml("<text id=\"t\"><text font=\"Blocks\" text=\"AA\"/></text>");
    MoviePlayerTextResource resource(xml.Root());
    std::unique_ptr<RectangleTexture> texture(resource.CreateTexture(200, 2));
    ASSERT_NE(texture, nullptr);
    // Two letters of 12 each. The texture's picture is 24 + 10 = 34 wide, five columns of margin
    // on each side, and is stored in the next power of two, 64.
    EXPECT_EQ(resource.Width(), 24);
    EXPECT_EQ(resource.Height(), 16);
    EXPECT_EQ(texture->_imageWidth, 34);
    EXPECT_EQ(texture->_imageHeight, 16);
    EXPECT_EQ(texture->_textureWidth, 64);
    // Centred on 24 / 2 + 5 = 17: the pen starts at 5, the glyphs at 6 and 18.
    std::vector<int> expected = Range(6, 13);
    // The second letter's pen stands at 5 + 12 = 17, so its ink begins at 18.
    for (int x : Range(18, 25)) expected.push_back(x);
    EXPECT_EQ(Inked(Row(*texture, 8, 34)), expected);
    // Rows count from the bottom, so 15 is the uppermost of the 16.
    EXPECT_EQ(Inked(Row(*texture, 15, 34)), std::vector<int>()) << "the top row stays empty";
    texture->Release();

    // Alignment 1 is right: the picture is 12 + 10 = 22 wide.
    std::unique_ptr<RectangleTexture> right(Render("<text id=\"r\"><text font=\"Blocks\" text=\"A\"/></text>", 200, 1));
    ASSERT_NE(right, nullptr);
    // Ending on 12 + 5 = 17: the pen starts at 5.
    EXPECT_EQ(Inked(Row(*right, 8, 22)), Range(6, 13));
    right->Release();
    EXPECT_EQ(reports->Total(), 0) << reports->Text();
}

TEST_F(MovieText, ScaleWidensTheSpacingButNeverTheLetters) {
    std::unique_ptr<RectangleTexture> tall(
        Render("<text id=\"s\"><string font=\"Blocks\" scale=\"2\">A</string><string/></text>", 200, 0));
    ASSERT_NE(tall, nullptr);
    // The scaled line takes 2 x 16 = 32. The empty string names no font, so it takes over the one
    // before and adds 16.
    EXPECT_EQ(tall->_imageHeight, 32 + 16) << "a scaled line and an empty one of the same font";
    int inkedRows = 0;
    // Counts the rows with any ink in them. A letter drawn at the line's scale would fill 32 of
    // the 48 rows.
    for (int row = 0; row < 48; ++row) inkedRows += Inked(Row(*tall, row, 22)).empty() ? 0 : 1;
    EXPECT_EQ(inkedRows, 16) << "the glyph keeps its 16 rows";
    tall->Release();

    // Glyphs that overlap run past the right edge: cut off there, never wrapped into the next row.
    std::unique_ptr<RectangleTexture> tight(Render("<text id=\"c\"><text font=\"Blocks\" text=\"CCC\"/></text>", 0, 0));
    ASSERT_NE(tight, nullptr);
    // Three moves of 3 make 9, plus 10 for the margins.
    EXPECT_EQ(tight->_imageWidth, 19);
    EXPECT_EQ(Inked(Row(*tight, 8, 19)), Range(6, 18));
    // The pens are at 5, 8 and 11, so the last letter's ink would run from 12 to 19, one past the
    // last column, 18. Carried over, it would mark column 0 of the next row, which is why two
    // neighbouring rows are checked.
    EXPECT_EQ(Inked(Row(*tight, 9, 19)), Range(6, 18));
    tight->Release();

    // A text without width gives no texture and no report, while an undeclared font below gives
    // the one report.
    EXPECT_EQ(Render("<text id=\"e\"><text font=\"Blocks\" text=\"\"/></text>", 100, 0), nullptr);
    EXPECT_EQ(Render("<text id=\"n\"><text font=\"Nothing\" text=\"A\"/></text>", 100, 0), nullptr);
    EXPECT_EQ(CountReports("false"), 1) << "the font that is not declared";
    EXPECT_EQ(Render("<text id=\"h\"><text font=\"Blocks\" text=\"A\" scale=\"1e9\"/></text>", 100, 0), nullptr)
        << "no texture holds it";
    // Only the pages of the fonts that drew are left.
    int pages = 0;
    // The textures made above were released and the refused texts must have left none behind, so
    // whatever is still alive has to be a font's own page.
    for (const auto& font : fonts) pages += font->texture && font->texture->_texture ? 1 : 0;
    EXPECT_EQ(device->LiveTextures(), pages);
}

TEST_F(MovieText, TheSecondFormWrapsFormattedTextToTheObjectsWidth) {
    XmlText xml("<text id=\"w\" height=\"0.5\"><formatedText font=\"Blocks\" text=\"A AA A\"/></text>");
    MoviePlayerTextResource resource(xml.Root());
    std::unique_ptr<RectangleTexture> wrapped(resource.CreateTexture(30, 0));
    ASSERT_NE(wrapped, nullptr);
    std::vector<std::string> lines;
    // The expected lines come from the font set's own wrapping at the same width, so the test does
    // not fix where the breaks fall, only that the resource breaks in the same places.
    Render::FontSet::Instance().WrapString("Blocks", 30, "A AA A", lines);
    ASSERT_GT(lines.size(), 1u);
    ASSERT_EQ(resource.Lines().size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(resource.Lines()[i].text, lines[i]);
    // 16 x 0.5 = 8 for each line.
    EXPECT_EQ(wrapped->_imageHeight, int(lines.size()) * 8) << "every line half as high";
    wrapped->Release();
    EXPECT_EQ(MoviePlayerText::ParseAlign("center"), 2);
    EXPECT_EQ(MoviePlayerText::ParseAlign("right"), 1);
    // "middle" is not one of the known words: it falls back to 0 and makes the single report
    // counted below.
    EXPECT_EQ(MoviePlayerText::ParseAlign("middle"), 0);
    EXPECT_EQ(CountReports("false"), 1);
}

// A clip of w x h pictures of one grey, ten a second.
void WriteClip(const std::string& path, int w, int h, int frames) {
    ClipSpec spec;
    spec.width = w;
    spec.height = h;
    // At ten pictures a second, a clip of 10 frames lasts one second, which is the duration the
    // test below expects.
    spec.fpsNumerator = 10;
    spec.frames = frames;
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A failed ASSERT leaves only this function: the calling test goes on, without the file.
    ASSERT_TRUE(EncodeClip(spec, [](int, std::vector<std::uint8_t>& rgb) { std::fill(rgb.begin(), rgb.end(), 90); },
                           nullptr, bytes, error))
        << error;
    testing_support::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Takes the videos from their list through playing, drawing and switching to stopping. At most one
// is current, _currentVideo is its place in the list, and -1 means none.
TEST_F(MoviePlayer, VideosPlayByNameOneAtATimeAndComeAsTexturesOfTheirFrames) {
    WriteClip(game / "video/a.ogv", 100, 60, 10);
    WriteClip(game / "video/b.ogv", 40, 30, 10);
    // The second entry repeats the name "A" and the third names a file that does not exist. All
    // three are listed, since a file is opened only when its video is played.
    XmlText videos("<Videos><VideoPlayer name=\"A\" path=\"video\\a.ogv\"><position x=\"50\" y=\"70\"/></VideoPlayer>"
                   "<VideoPlayer name=\"A\" path=\"video\\b.ogv\"><position x=\"0\" y=\"0\"/></VideoPlayer>"
                   "<VideoPlayer name=\"Gone\" path=\"video\\gone.ogv\"><position x=\"0\" y=\"0\"/></VideoPlayer>"
                   "</Videos>");
    MoviePlayerControl& control = player();
    control.LoadVideos(videos.Root());
    ASSERT_EQ(control._videoPlayers.size(), 3u);
    EXPECT_TRUE(control.HasVideo("A"));
    EXPECT_FALSE(control.HasVideo("B"));
    EXPECT_EQ(control._videoPlayers[0]->_position, Point(50, 70));
    EXPECT_EQ(control._videoPlayers[0]->Clip(), nullptr) << "closed until played";

    // Without a current video the answer is 0 together with a report.
    EXPECT_FLOAT_EQ(control.GetVideoTime(), 0.0f);
    EXPECT_EQ(CountReports("_currentVideo >= 0 && _currentVideo < _videoPlayers.size()"), 1);
    control.PlayVideo("B");
    EXPECT_EQ(control._currentVideo, -1) << "no player of that name: nothing happens";

    control.PlayVideo("A");
    ASSERT_EQ(control._currentVideo, 0) << "the first of that name";
    MoviePlayerControl::CVideoPlayer* video = control._videoPlayers[0];
    ASSERT_NE(video->Clip(), nullptr);
    // The duration is known as soon as the video is opened, before any frame has been shown.
    EXPECT_NEAR(control.GetVideoDuration(), 1.0f, 1e-4f);
    // A paused movie player still runs its video.
    for (int i = 0; i < 400 && video->FramesShown() == 0; ++i) {
        // Updates go on until the first frame is shown and stop after 400 turns, so a video that
        // never starts fails the check below instead of hanging the test. The sleep lets real time
        // pass between two updates.
        control.Update(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(video->FramesShown(), 0);
    EXPECT_GT(control.GetVideoTime(), 0.0f);
    const RectangleTexture* frame = video->FrameTexture();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->_imageWidth, 100);
    EXPECT_EQ(frame->_imageHeight, 60);
    // 100 x 60 goes into the next powers of two, 128 x 64. The picture's own size is kept beside
    // it, so that the padding can be left out when drawing.
    EXPECT_EQ(frame->_textureWidth, 128);
    EXPECT_EQ(frame->_textureHeight, 64);
    EXPECT_NE(frame->_texture, nullptr);
    EXPECT_EQ(frame->_filter, 1);

    // Drawn at its position, upside down about its middle: the first row of the frame on top.
    device->ClearRecord();
    control.DrawVideo();
    ASSERT_EQ(device->Draws().size(), 1u);
    const RecordedDraw& draw = device->Draws()[0];
    const auto& world = draw.state.Get(TransformState::World);
    EXPECT_FLOAT_EQ(world.m[1][1], -1.0f);
    EXPECT_FLOAT_EQ(world.m[3][0], 50.0f);
    // The flip turns the heights 0 to 60 into 0 to -60, so the picture is moved up by its own
    // height: it covers 130 down to 70, with its lower edge at the video's position.
    EXPECT_FLOAT_EQ(world.m[3][1], 70.0f + 60.0f);
    float top = -1e9f, uRight = 0.0f;
    for (int i = 0; i < draw.VertexCount(); ++i) {
        top = std::max(top, draw.At<TexturedVertex>(i).y);
        uRight = std::max(uRight, draw.At<TexturedVertex>(i).u);
    }
    EXPECT_FLOAT_EQ(top, 60.0f) << "only the picture, not the texture's padding";
    // The picture ends at 100 of the 128 columns, which is 0.78125 of the texture.
    EXPECT_FLOAT_EQ(uRight, 100.0f / 128.0f);

    // The next video closes the one before; one that cannot be played still becomes current.
    control.PlayVideo("Gone");
    // Both the clip and its frame texture go when another video is played, so a frame pointer must
    // not be kept across PlayVideo.
    EXPECT_EQ(video->Clip(), nullptr);
    EXPECT_EQ(video->FrameTexture(), nullptr);
    EXPECT_EQ(control._currentVideo, 2);
    // The video that cannot be played is current all the same, so its duration is simply 0 and no
    // report is made.
    EXPECT_FLOAT_EQ(control.GetVideoDuration(), 0.0f);
    control.PlayVideo("Gone");
    EXPECT_EQ(test_fonts::Mentions(*reports, "Can't play the video"), 1) << "once per file";
    control.StopVideo();
    EXPECT_EQ(control._currentVideo, -1);
    EXPECT_EQ(device->LiveTextures(), 0);
    // Still the one report from the question asked before the first video; neither the video that
    // could not be played nor StopVideo has added another.
    EXPECT_EQ(CountReports("_currentVideo >= 0 && _currentVideo < _videoPlayers.size()"), 1);
}

}  // namespace
