/*
 * Runs Lua files and strings through DoFile and DoString and checks the globals they leave and the
 * entries they log. Failures fall under three titles: a file that cannot be read or compiled, a
 * file that stops while running, and any failure of a string. Each entry carries the file name or
 * the whole string beside Lua's message. The state survives errors, and later chunks see what
 * earlier ones defined.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LuaFixture.h"
#include "platform/paths/DataFile.h"

using testing_support::WriteFile;

namespace {

// ErrorCount matches whole titles, so these three tell apart which stage of which function failed.
const std::string kCompile = "LUA: Ошибка компиляции";
const std::string kRun = "LUA: Ошибка выполнения";
const std::string kDoString = "LUA: Ошибка вызова DoString";

using LuaStateTest = LuaFixture;

TEST_F(LuaStateTest, StandardLibrariesAreOpen) {
    Run("libs = type(string.format) .. type(math.floor) .. type(table.insert) .. type(io.open) .. "
        "type(os.time) .. type(debug.traceback) .. type(package.path)");
    EXPECT_EQ(Global("libs"), "functionfunctionfunctionfunctionfunctionfunctionstring");
}

TEST_F(LuaStateTest, MissingFileIsACompileError) {
    std::string name = dir / "nowhere.lua";
    DoFile(name);
    EXPECT_EQ(ErrorCount(kCompile), 1);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the file line.
    EXPECT_EQ(ErrorText(kCompile).rfind("Файл: " + name + "\n", 0), 0u) << ErrorText(kCompile);
    EXPECT_EQ(ErrorCount(kRun), 0);
}

// A script path that is no regular file of a sane size is refused unread, named once in the log.
TEST_F(LuaStateTest, FolderOrOversizedScriptIsRefusedUnrun) {
    std::string folder = dir / "folder.lua";
    std::filesystem::create_directories(folder);
    std::string huge = dir / "huge.lua";
    // The content is valid Lua and 12 characters longer than the limit. If it were run, ranHuge
    // would be set, so the nil below shows that it was not.
    WriteFile(huge, "ranHuge = 1\n" + std::string(platform::kMaxScriptFileBytes, ' '));
    for (const std::string& name : {folder, huge}) {
        // Both names fail into the same log, so each round compares with the count it started
        // from.
        const int before = ErrorCount(kCompile);
        DoFile(name);
        EXPECT_EQ(ErrorCount(kCompile), before + 1) << name;
        // ErrorText answers with the first matching entry only, which would be the folder's in
        // both rounds, so the name is looked for in the whole log.
        EXPECT_NE(LogText().find("Файл: " + name + "\n"), std::string::npos) << LogText();
    }
    EXPECT_EQ(Global("ranHuge"), "nil");
    EXPECT_EQ(ErrorCount(kRun), 0);
}

TEST_F(LuaStateTest, SyntaxErrorRunsNothingOfTheFile) {
    std::string name = dir / "broken.lua";
    WriteFile(name, "before = 1\nfunction f(\n");
    DoFile(name);
    EXPECT_EQ(ErrorCount(kCompile), 1);
    std::string text = ErrorText(kCompile);
    EXPECT_EQ(text.rfind("Файл: " + name + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("broken.lua:"), std::string::npos) << "Lua's message names the file and line: " << text;
    // The first line is correct on its own, but a file is compiled as a whole before any of it
    // runs, so nothing is set.
    EXPECT_EQ(Global("before"), "nil");
}

TEST_F(LuaStateTest, RuntimeErrorKeepsWhatRanBeforeIt) {
    std::string name = dir / "fails.lua";
    WriteFile(name, "before = 1\nundefinedFunction()\nafter = 1\n");
    DoFile(name);
    EXPECT_EQ(ErrorCount(kRun), 1);
    EXPECT_EQ(ErrorCount(kCompile), 0);
    std::string text = ErrorText(kRun);
    EXPECT_EQ(text.rfind("Файл: " + name + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("undefinedFunction"), std::string::npos) << text;
    // This file compiles, so its lines run one by one until the bad call. What was set by then is
    // not undone.
    EXPECT_EQ(Global("before"), "1");
    EXPECT_EQ(Global("after"), "nil");
}

TEST_F(LuaStateTest, BackslashNamesReachTheFile) {
    testing_support::TempDir sub;
    WriteFile(sub / "ok.lua", "loaded = 'yes'\n");
    // The folder keeps its own separators and only the last one is a backslash, so the name must
    // be converted before the file can be found on Linux.
    std::string windowsName = sub.Path() + "\\ok.lua";
    DoFile(windowsName);
    EXPECT_EQ(Global("loaded"), "yes");
}

TEST_F(LuaStateTest, LaterFilesSeeWhatEarlierFilesDefined) {
    WriteFile(dir / "a.lua", "function twice(x) return 2 * x end\n");
    WriteFile(dir / "b.lua", "result = twice(21)\n");
    DoFile(dir / "a.lua");
    DoFile(dir / "b.lua");
    EXPECT_EQ(Global("result"), "42");
}

// One failing chunk and what its single log entry has to contain.
struct DoStringCase {
    const char* text;
    const char* messagePart;  // a piece of Lua's own message
    const char* setBefore;    // a global the chunk sets before failing, or null
};

void PrintTo(const DoStringCase& c, std::ostream* os) { *os << c.text; }

class DoStringErrors : public LuaFixture, public ::testing::WithParamInterface<DoStringCase> {};

TEST_P(DoStringErrors, OneEntryWithTheWholeText) {
    const DoStringCase& c = GetParam();
    DoString(c.text);
    ASSERT_EQ(ErrorCount(kDoString), 1);
    std::string text = ErrorText(kDoString);
    // The entry ends with the complete chunk, so the end of the text is compared exactly, while
    // Lua's message before it is only searched for a piece.
    std::string tail = "\nString: " + std::string(c.text);
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_NE(text.find(c.messagePart), std::string::npos) << text;
    // Null marks chunks that do not compile and so cannot have set anything. The others must have
    // kept done = 1.
    if (c.setBefore) {
        EXPECT_EQ(Global(c.setBefore), "1");
    }
}

// The first and the last row fail to compile, the three between fail while running, and all five
// share one title. An error raised with a table has no text of its own, so the entry has to say
// "(table)".
INSTANTIATE_TEST_SUITE_P(
    Texts, DoStringErrors,
    ::testing::Values(DoStringCase{"x = = 1", "unexpected symbol", nullptr},
                      DoStringCase{"done = 1; nothingHere()", "nothingHere", "done"},
                      DoStringCase{"done = 1; error('custom failure')", "custom failure", "done"},
                      DoStringCase{"done = 1; error({})", "(table)", "done"},
                      DoStringCase{"if x < 2 then", "'end' expected", nullptr}));

TEST_F(LuaStateTest, SuccessWritesNothing) {
    WriteFile(dir / "fine.lua", "value = 5\n");
    std::string before = LogText();
    DoFile(dir / "fine.lua");
    DoString("value = value + 1");
    // The whole log is compared, so an entry of any kind, not just an error, would fail the test.
    EXPECT_EQ(LogText(), before);
    EXPECT_EQ(Global("value"), "6");
}

TEST_F(LuaStateTest, TheGameGoesOnAfterErrors) {
    DoString("error('first')");
    DoFile(dir / "missing.lua");
    DoString("recovered = 1");
    EXPECT_EQ(Global("recovered"), "1");
    EXPECT_EQ(lua_gettop(GetLuaState()), 0) << "errors are popped";
}

TEST_F(LuaStateTest, NestedRunFromInsideAScript) {
    WriteFile(dir / "inner.lua", "inner = 1\n");
    // A script that loads a file while it runs, as a layer file's "include" does.
    Run("dofile([[" + (dir / "inner.lua") + "]]) outer = inner + 1");
    // The sum needs the global set by the inner file, so that file must have finished before the
    // outer script went on.
    EXPECT_EQ(Global("outer"), "2");
}

// The fixture would open a state, so this test prepares the log itself and then makes sure that no
// state is left.
TEST(LuaStateClosed, RunningWithoutAStateIsLoggedNotFatal) {
    testing_support::TempDir dir;
    Log::Init(dir / "log.htm", true);
    CloseLuaState();
    ASSERT_EQ(GetLuaState(), nullptr);
    DoString("x = 1");
    DoFile("start.lua");
    std::string log = testing_support::ReadFile(dir / "log.htm");
    EXPECT_NE(log.find("LUA: Ошибка вызова DoString"), std::string::npos);
    EXPECT_NE(log.find("LUA: Ошибка компиляции"), std::string::npos);
    Log::Init("");
}

}  // namespace
