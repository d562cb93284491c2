// The developer's frame-time record (scripts/frametable): the program's own start-up takes the file from the
// environment, counts every frame it draws under the top layer it showed and writes them when it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/FrameTimeRecord.h"

using namespace testing_support;

namespace {

struct RecordedFrame {
    double wallSeconds = 0.0;
    std::string layer;
    double milliseconds = -1.0;
    double cpuMilliseconds = -1.0;
};

// The frames of the file; a line that does not hold four fields fails the test.
std::vector<RecordedFrame> ReadFrames(const std::string& path) {
    std::vector<RecordedFrame> frames;
    std::istringstream text(ReadFile(path));
    std::string line;
    while (std::getline(text, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        RecordedFrame frame;
        std::string rest;
        fields >> frame.wallSeconds >> frame.layer >> frame.milliseconds >> frame.cpuMilliseconds;
        EXPECT_TRUE(fields && !(fields >> rest)) << "line \"" << line << "\"";
        frames.push_back(frame);
    }
    return frames;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

TEST(FrameTimes, TheStartedProgramRecordsEveryFrameUnderTheScreenItShowed) {
    TempDir dir;
    const std::string file = dir / "frames.txt";
    ScopedEnv variable(App::FrameTimeRecord::kVariable, file);
    GameDriver game(BuiltGameFolder());
    game.KeepClickToStart();
    // The loading screen's frames, then a click that starts the game on its menu.
    game.ClickAt(20, 400, 300);
    int frames = 0;
    game.At(60, [&] {
        frames = game.MainLoopFrames();
        game.CloseWindow();
    });
    const double started = WallSeconds();
    EXPECT_EQ(game.Run(200), 0);
    const double ended = WallSeconds();
    ASSERT_TRUE(FileExists(file)) << "written when the game ends";

    const std::vector<RecordedFrame> recorded = ReadFrames(file);
    // Every frame the loop drew until the close, the splashes' too; the one that closes the window is drawn as well.
    EXPECT_GE(static_cast<int>(recorded.size()), frames + game.SplashFrames());
    EXPECT_LE(static_cast<int>(recorded.size()), game.MainLoopFrames() + game.SplashFrames());
    int loading = 0, menu = 0;
    double previous = started, cpu = 0.0;
    for (const RecordedFrame& frame : recorded) {
        EXPECT_GT(frame.milliseconds, 0.0);
        EXPECT_GE(frame.cpuMilliseconds, 0.0);
        cpu += frame.cpuMilliseconds;
        EXPECT_GE(frame.wallSeconds, previous - 0.001);
        EXPECT_LE(frame.wallSeconds, ended);
        previous = frame.wallSeconds;
        if (frame.layer == "Loading") {
            ++loading;
            EXPECT_EQ(menu, 0) << "the loading screen came back after the menu";
        }
        if (frame.layer == "MyMainMenu") ++menu;
    }
    EXPECT_GE(loading, 20);
    EXPECT_GE(menu, 30);
    EXPECT_GT(cpu, 0.0) << "the frames took processor time";
}

TEST(FrameTimes, WithoutTheVariableNothingIsWritten) {
    TempDir dir;
    ScopedEnv variable(App::FrameTimeRecord::kVariable, "", true);
    GameDriver game(BuiltGameFolder());
    game.At(5, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(50), 0);
    EXPECT_EQ(CountIn(game.LogText(), "Frame times"), 0);
}
