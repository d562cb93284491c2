#include "app/FrameTimeRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"

using App::FrameTimeRecord;
using namespace testing_support;

namespace {

const char kHeader[] = "# frame start (s since the epoch), top layer, frame time (ms), processor time (ms)\n";

FrameTimeRecord::Clocks At(double steadyMs, double cpuMs) {
    FrameTimeRecord::Clocks clocks;
    clocks.steadyMs = steadyMs;
    clocks.cpuMs = cpuMs;
    return clocks;
}

// One frame: started at startMs (wall clock wallSeconds, the process's processor time startCpu), its drawing
// finished at finishedMs (finishedCpu).
void Frame(FrameTimeRecord& record, double wallSeconds, double startMs, double finishedMs, const std::string& layer,
           double startCpu = 0.0, double finishedCpu = 0.0) {
    record.FrameStarted(At(startMs, startCpu), wallSeconds);
    record.FrameFinished(At(finishedMs, finishedCpu), layer);
}

}  // namespace

TEST(FrameTimeRecord, EachFrameCostsItsUpdateAndDrawingUnderItsTopLayer) {
    FrameTimeRecord record("unused");
    // The processor time of the rasterizer's threads adds up beside the main thread's: more than the clock's.
    Frame(record, 1700000000.25, 100.0, 105.25, "MyMainMenu", 40.0, 49.5);
    Frame(record, 1700000000.5, 120.0, 121.0, "Map", 50.0, 50.5);
    Frame(record, 1700000000.75, 140.0, 154.125, "MyMainMenu", 60.0, 88.25);
    EXPECT_EQ(record.Frames(), 3u);
    EXPECT_EQ(record.Text(), std::string(kHeader) +
                                 "1700000000.250 MyMainMenu 5.250 9.500\n"
                                 "1700000000.500 Map 1.000 0.500\n"
                                 "1700000000.750 MyMainMenu 14.125 28.250\n");
}

TEST(FrameTimeRecord, OnlyStartedFramesCountOnceFromTheirLastStart) {
    FrameTimeRecord record("unused");
    // A finish with no start belongs to no frame.
    record.FrameFinished(At(5.0, 5.0), "Map");
    // A start that drew nothing (the window's message came first) gives way to the next one.
    record.FrameStarted(At(10.0, 10.0), 1.0);
    Frame(record, 2.0, 60.0, 63.5, "Map", 20.0, 22.0);
    // The same frame told finished twice counts once.
    record.FrameFinished(At(70.0, 30.0), "Map");
    EXPECT_EQ(record.Frames(), 1u);
    EXPECT_EQ(record.Text(), std::string(kHeader) + "2.000 Map 3.500 2.000\n");
}

TEST(FrameTimeRecord, EveryLineKeepsFourFields) {
    FrameTimeRecord record("unused");
    Frame(record, 1.0, 0.0, 1.0, "");
    Frame(record, 2.0, 0.0, 1.0, "Stage Layer\t1");
    // A clock that stepped back costs nothing rather than a negative time.
    Frame(record, 3.0, 10.0, 9.0, "Map", 5.0, 4.0);
    EXPECT_EQ(record.Text(), std::string(kHeader) +
                                 "1.000 - 1.000 0.000\n"
                                 "2.000 Stage_Layer_1 1.000 0.000\n"
                                 "3.000 Map 0.000 0.000\n");
}

TEST(FrameTimeRecord, WritesTheFileAndReportsAFolderThatIsNotThere) {
    TempDir dir;
    FrameTimeRecord record(dir / "frames.txt");
    Frame(record, 5.0, 0.0, 2.0, "Loading");
    ASSERT_TRUE(record.Write());
    EXPECT_EQ(ReadFile(dir / "frames.txt"), std::string(kHeader) + "5.000 Loading 2.000 0.000\n");

    FrameTimeRecord lost(dir / "missing/frames.txt");
    Frame(lost, 5.0, 0.0, 2.0, "Loading");
    EXPECT_FALSE(lost.Write());
    EXPECT_FALSE(FileExists(dir / "missing/frames.txt"));
}

TEST(FrameTimeRecord, TheProcessClocksGoOnAsItWorks) {
    const FrameTimeRecord::Clocks before = FrameTimeRecord::Now();
    volatile double sum = 0.0;
    for (int i = 0; i < 2000000; ++i) sum = sum + i * 0.5;
    const FrameTimeRecord::Clocks after = FrameTimeRecord::Now();
    EXPECT_GT(after.steadyMs, before.steadyMs);
    EXPECT_GT(after.cpuMs, before.cpuMs);
}

TEST(FrameTimeRecord, TheFileComesFromTheEnvironment) {
    {
        ScopedEnv set(FrameTimeRecord::kVariable, "/tmp/frames.txt");
        EXPECT_EQ(FrameTimeRecord::FileFromEnvironment(), "/tmp/frames.txt");
    }
    ScopedEnv unset(FrameTimeRecord::kVariable, "", true);
    EXPECT_EQ(FrameTimeRecord::FileFromEnvironment(), "");
}
