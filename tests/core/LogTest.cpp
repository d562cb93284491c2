/*
 * Drives the log through its static functions and reads the written file back as text to check
 * markup, escaping, header, time stamp and repeat handling. The log keeps its target file between
 * calls, so each test first calls Log::Init with a path, then writes, then reads the file. The
 * later tests cover errors told once per cause, passes that count the repeats of a cause, and
 * assertions that name what they looked for.
 */
#include "core/Log.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

struct LogFixture : ::testing::Test {
    TempDir dir;
    std::string path = dir / "log.htm";
    // TearDown runs before the fixture's members are destroyed, so the log is pointed away from
    // the file before dir goes. Without this the next test would start with the log still set to
    // this one's path.
    void TearDown() override { Log::Init(""); }
};

}  // namespace

TEST_F(LogFixture, FirstStartWritesHeaderThenEntries) {
    Log::Init(path);
    Log::Write("Application start!", "Green");
    std::string text = ReadFile(path);
    size_t title = text.find("<Title>Log File</Title>");
    size_t body = text.find("<Html> <Body BgColor = Cornsilk>");
    size_t head = text.find("<B><Font Size = 3 Color = DarkBlue Face = Verdana>Log file</B><BR>");
    size_t entry = text.find("<Font Size = 1 Color = Green Face = Verdana>Application start!</Font><BR>");
    ASSERT_NE(title, std::string::npos);
    ASSERT_NE(entry, std::string::npos);
    // The header pieces have to come in this order, with the first entry behind them. Finding each
    // piece alone would not show that.
    EXPECT_LT(title, body);
    EXPECT_LT(body, head);
    EXPECT_LT(head, entry);
    EXPECT_NE(text.find("UTF-8"), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "entries are not separated by line breaks";
}

TEST_F(LogFixture, SecondInitKeepsOldEntriesAndRecreateEmpties) {
    Log::Init(path);
    Log::Write("first");
    Log::Init(path);
    Log::Write("second");
    std::string text = ReadFile(path);
    EXPECT_NE(text.find("first"), std::string::npos);
    // The first and the last find agree only when the title occurs once, so a header repeated by
    // the second Init would show here.
    EXPECT_EQ(text.find("<Title>"), text.rfind("<Title>")) << "header written once";

    Log::Init(path, true);
    Log::Write("third");
    text = ReadFile(path);
    EXPECT_EQ(text.find("first"), std::string::npos);
    // A log emptied through the second argument starts without the header, unlike a first start on
    // a file that does not exist.
    EXPECT_EQ(text.find("<Title>"), std::string::npos);
    EXPECT_NE(text.find("third"), std::string::npos);
}

TEST_F(LogFixture, EveryTextIsEscaped) {
    Log::Init(path, true);
    Log::Write("<script>&\"x\"");
    // Each way of writing gets its own special characters, in the title as well as in the text,
    // because each could miss the escaping separately.
    Log::WriteTitled("Blue", "a<b", "c>d");
    Log::WriteError("t&", "\"q\"");
    Log::WriteLine("<i>");
    std::string text = ReadFile(path);
    EXPECT_EQ(text.find("<script>"), std::string::npos);
    EXPECT_EQ(text.find("<i>"), std::string::npos);
    EXPECT_NE(text.find("&lt;script&gt;&amp;&quot;x&quot;"), std::string::npos);
    EXPECT_NE(text.find("a&lt;b : "), std::string::npos);
    EXPECT_NE(text.find("c&gt;d"), std::string::npos);
    EXPECT_NE(text.find("t&amp; : </B></Font>"), std::string::npos);
    EXPECT_NE(text.find("&lt;i&gt;"), std::string::npos);
}

TEST_F(LogFixture, RussianTextStaysAsWritten) {
    Log::Init(path, true);
    Log::Error("x");
    std::string text = ReadFile(path);
    EXPECT_NE(text.find("Ошибка! : "), std::string::npos);
}

TEST_F(LogFixture, ErrorWritesRedEntryAndAssertionEntry) {
    Log::Init(path, true);
    Log::Error("LUA", "x");
    std::string text = ReadFile(path);
    EXPECT_NE(text.find("<B><Font Size = 1 Color = Red Face = Verdana>LUA : </B></Font>"
                        "<Font Size = 1 Color = Black Face = Verdana>x</Font><BR>"),
              std::string::npos);
    // Log::Error leaves two entries: the red one above and an assertion report that joins title
    // and text as "LUA:x". The expected text stops before the line number, so edits in Log.cpp do
    // not break the test.
    EXPECT_NE(text.find("Red Face = Verdana>ERROR : </B></Font><Font Size = 1 Color = Black Face = Verdana>"
                        "Error: LUA:x\n\nSource/core/Log.cpp, line "),
              std::string::npos)
        << text;
}

TEST_F(LogFixture, TimeStampShape) {
    Log::Init(path, true);
    Log::Write("x");
    std::string text = ReadFile(path);
    // <Font ...>&lt;DD.MM.YYYY - hh:mm:ss&gt; </Font>
    size_t open = text.find("&lt;");
    size_t close = text.find("&gt; </Font></B>");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    // The escaped "&lt;" is four characters long, hence the 4 added at the start and taken from
    // the length. What remains is 10 characters of date, 3 of separator and 8 of time, 21 in all,
    // which puts the colons at 15 and 18.
    std::string stamp = text.substr(open + 4, close - open - 4);
    ASSERT_EQ(stamp.size(), 21u) << stamp;
    EXPECT_EQ(stamp[2], '.');
    EXPECT_EQ(stamp[5], '.');
    EXPECT_EQ(stamp.substr(10, 3), " - ");
    EXPECT_EQ(stamp[15], ':');
    EXPECT_EQ(stamp[18], ':');
}

TEST_F(LogFixture, AssertionReportsFileAndLineAndContinues) {
    Log::Init(path, true);
    int reached = 0;
    // The condition is false on purpose. A failed assertion writes its entry and lets the next
    // statement run, which reached records.
    Assert(1 + 1 == 3);
    reached = 1;
    EXPECT_EQ(reached, 1);
    std::string text = ReadFile(path);
    EXPECT_NE(text.find("Assertion failed: 1 + 1 == 3\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("LogTest.cpp, line "), std::string::npos) << text;
}

TEST_F(LogFixture, UnwritableFolderDropsEntries) {
    Log::Init(dir / "missing/log.htm");
    Log::Write("nothing");
    Log::Error("nothing");
    // The log does not create the missing folder. The entries are lost and nothing is thrown.
    EXPECT_FALSE(testing_support::FileExists(dir / "missing/log.htm"));
}

// Leaves a log in the test output folder for a person to open in a browser.
TEST(LogShowcase, WritesEntriesInTheirColours) {
    std::string path = testing_support::OutputDir() + "/log.htm";
    // Init keeps the entries of an existing file, so the log of an earlier run has to go first for
    // this one to begin with its header.
    std::remove(path.c_str());
    Log::Init(path);
    Log::Write("Application start!", "Green");
    Log::Write("Player \"<b>Tom & Jerry</b>\" selected");
    Log::WriteTitled("Blue", "Resources", "loaded group \"Menu<1>\"");
    Log::Error("LUA", "script <start.lua> failed");
    Log::Write("Application shutdown!", "DarkBlue");
    Log::Init("");
    std::string text = ReadFile(path);
    EXPECT_NE(text.find("Player &quot;&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;&quot; selected"), std::string::npos);
    EXPECT_EQ(text.find("<b>Tom"), std::string::npos);
}

TEST_F(LogFixture, AnErrorRepeatedEveryFrameIsWrittenOncePerCause) {
    Log::Init(path);
    for (int frame = 0; frame < 500; ++frame) {
        Log::ErrorOnce("font", "NoSuchFont", "Font", "Font 'NoSuchFont' not found");
        Log::WriteErrorOnce("sample", "NoSuchSample", "Sound", "Sample 'NoSuchSample' not found");
        Log::WriteErrorOnce("sample", "OtherSample", "Sound", "Sample 'OtherSample' not found");
    }
    std::string text = ReadFile(path);
    auto count = [&](const std::string& what) {
        size_t n = 0;
        // The search goes on one character behind each match, so every occurrence is counted and
        // the loop ends at npos.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Font 'NoSuchFont' not found"), 2u) << "its red entry and the assertion report, once";
    EXPECT_EQ(count("Sample 'NoSuchSample' not found"), 1u);
    EXPECT_EQ(count("Sample 'OtherSample' not found"), 1u);
    // 1500 calls went in. The size limit also catches repeats that were written in some wording
    // the counts above do not look for.
    EXPECT_LT(text.size(), 2000u);
    EXPECT_FALSE(Log::FirstReport("font", "NoSuchFont"));
    EXPECT_TRUE(Log::FirstReport("texture", "NoSuchFont")) << "the same name under another kind is its own cause";
}

// A loader's pass over twenty thousand bad entries: each cause is told once, and once more with the count of
// the rest when the pass ends; causes that came up once have no count; passes nest.
TEST_F(LogFixture, ALoadersPassTellsEachCauseOnceAndCountsTheRest) {
    Log::Init(path);
    auto count = [&](const std::string& what) {
        const std::string text = ReadFile(path);
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    {
        Log::RepeatCount pass;
        // 20001 rounds give one told entry and 20000 repeats for each of the two causes. The
        // assertion's condition is false for every i, as i starts at 0.
        for (int i = 0; i < 20001; ++i) {
            Log::WriteErrorOnce("Particles.xml", "a name given twice", "Particles", "Fire is named twice");
            AssertOnce(i < 0, "LevelsList.xml", "a slot of an unknown type");
        }
        Log::WriteErrorOnce("Particles.xml", "a picture missing", "Particles", "Smoke has no picture");
        {
            Log::RepeatCount inner;
            Log::WriteErrorOnce("Particles.xml", "a picture missing", "Particles", "Smoke has no picture");
            // The outer pass has already told this cause, so the first call inside the inner pass
            // is a repeat and counts as 1. A nested pass does not make a cause new again.
            EXPECT_EQ(inner.Repeats("Particles.xml", "a picture missing"), 1);
        }
        EXPECT_EQ(pass.Repeats("Particles.xml", "a name given twice"), 20000);
        EXPECT_EQ(pass.Repeats("Particles.xml", "a picture missing"), 0) << "the inner pass counted it";
        EXPECT_EQ(count("and 20000 more"), 0u) << "told when the pass ends";
    }
    EXPECT_EQ(count("Fire is named twice"), 1u);
    EXPECT_EQ(count("a name given twice: and 20000 more"), 1u);
    // The asserted expression is escaped like any other text, so "i < 0" has to be looked for in
    // its escaped form.
    EXPECT_EQ(count("Assertion failed: i &lt; 0"), 1u);
    EXPECT_EQ(count("a slot of an unknown type: and 20000 more"), 1u);
    EXPECT_EQ(count("Smoke has no picture"), 1u);
    EXPECT_EQ(count("a picture missing: and 1 more"), 1u);
    EXPECT_LT(ReadFile(path).size(), 3000u);

    // Outside a pass a repeat is only left out, as a frame's repeats are.
    Log::WriteErrorOnce("Particles.xml", "a name given twice", "Particles", "Fire is named twice");
    EXPECT_EQ(count("Fire is named twice"), 1u);
    // The three are the counts of the doubled name, the unknown slot type and the missing picture.
    // The repeat made after the pass adds no fourth.
    EXPECT_EQ(count("more"), 3u);
}

// An assertion that looks something up says what it missed, under the expression.
TEST_F(LogFixture, AnAssertionNamesWhatItLookedFor) {
    Log::Init(path);
    const std::string sample = "#click";
    // The sample name is not empty, so all three assertions fail. The first writes its entry and
    // the other two share kind and name, so they write one between them, which makes the 2
    // expected below.
    AssertAbout(sample.empty(), "sound sample \"" + sample + "\"");
    AssertOnceAbout(sample.empty(), "sound sample", sample, "sound sample \"" + sample + "\"");
    AssertOnceAbout(sample.empty(), "sound sample", sample, "sound sample \"" + sample + "\"");
    const std::string text = ReadFile(path);
    size_t n = 0;
    const std::string wanted = "Assertion failed: sample.empty()\nsound sample &quot;#click&quot;";
    for (size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1)) ++n;
    EXPECT_EQ(n, 2u) << text;
}
