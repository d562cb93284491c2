#include "app/FrameTimeRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"

using App::FrameTimeRecord;
using namespace testing_support;

namespace {

const char kHeader[] = "# frame start (s since the epoch), top layer, frame time (ms)\n";

// One frame: started at startMs (wall clock wallSeconds), its drawing finished at finishedMs.
void Frame(FrameTimeRecord& record, double wallSeconds, double startMs, double finishedMs, const std::string& layer) {
    record.FrameStarted(startMs, wallSeconds);
    record.FrameFinished(finishedMs, layer);
}

}  // namespace

TEST(FrameTimeRecord, EachFrameCostsItsUpdateAndDrawingUnderItsTopLayer) {
    FrameTimeRecord record("unused");
    Frame(record, 1700000000.25, 100.0, 105.25, "MyMainMenu");
    Frame(record, 1700000000.5, 120.0, 121.0, "Map");
    Frame(record, 1700000000.75, 140.0, 154.125, "MyMainMenu");
    EXPECT_EQ(record.Frames(), 3u);
    EXPECT_EQ(record.Text(), std::string(kHeader) +
                                 "1700000000.250 MyMainMenu 5.250\n"
                                 "1700000000.500 Map 1.000\n"
                                 "1700000000.750 MyMainMenu 14.125\n");
}

TEST(FrameTimeRecord, OnlyStartedFramesCountOnceFromTheirLastStart) {
    FrameTimeRecord record("unused");
    // A finish with no start belongs to no frame.
    record.FrameFinished(5.0, "Map");
    // A start that drew nothing (the window's message came first) gives way to the next one.
    record.FrameStarted(10.0, 1.0);
    Frame(record, 2.0, 60.0, 63.5, "Map");
    // The same frame told finished twice counts once.
    record.FrameFinished(70.0, "Map");
    EXPECT_EQ(record.Frames(), 1u);
    EXPECT_EQ(record.Text(), std::string(kHeader) + "2.000 Map 3.500\n");
}

TEST(FrameTimeRecord, EveryLineKeepsThreeFields) {
    FrameTimeRecord record("unused");
    Frame(record, 1.0, 0.0, 1.0, "");
    Frame(record, 2.0, 0.0, 1.0, "Stage Layer\t1");
    // A clock that stepped back costs nothing rather than a negative time.
    Frame(record, 3.0, 10.0, 9.0, "Map");
    EXPECT_EQ(record.Text(), std::string(kHeader) +
                                 "1.000 - 1.000\n"
                                 "2.000 Stage_Layer_1 1.000\n"
                                 "3.000 Map 0.000\n");
}

TEST(FrameTimeRecord, WritesTheFileAndReportsAFolderThatIsNotThere) {
    TempDir dir;
    FrameTimeRecord record(dir / "frames.txt");
    Frame(record, 5.0, 0.0, 2.0, "Loading");
    ASSERT_TRUE(record.Write());
    EXPECT_EQ(ReadFile(dir / "frames.txt"), std::string(kHeader) + "5.000 Loading 2.000\n");

    FrameTimeRecord lost(dir / "missing/frames.txt");
    Frame(lost, 5.0, 0.0, 2.0, "Loading");
    EXPECT_FALSE(lost.Write());
    EXPECT_FALSE(FileExists(dir / "missing/frames.txt"));
}

TEST(FrameTimeRecord, TheFileComesFromTheEnvironment) {
    {
        ScopedEnv set(FrameTimeRecord::kVariable, "/tmp/frames.txt");
        EXPECT_EQ(FrameTimeRecord::FileFromEnvironment(), "/tmp/frames.txt");
    }
    ScopedEnv unset(FrameTimeRecord::kVariable, "", true);
    EXPECT_EQ(FrameTimeRecord::FileFromEnvironment(), "");
}
