// The video layer: clips decoded ahead on the manager's thread, the picture due now, the late-drop rule,
// durations, sound tracks, refused files and stopping while the thread is busy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/video/VideoManager.h"
#include "platform/video/YCbCr.h"
#include "videomaker/ClipEncoder.h"

using platform::video::VideoClip;
using platform::video::VideoFrame;
using platform::video::VideoManager;

namespace {

// Pictures that say what they are: the top half red, the bottom half blue, and in the middle a grey square
// whose lightness is 20 + 20 x the picture's number.
void PaintNumbered(int number, int width, int height, std::vector<std::uint8_t>& rgb) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Three bytes a pixel, top row first, without padding; the caller must have sized rgb
            // to width x height x 3.
            std::uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            // The square covers about a third of each side, so its centre lies well away from
            // edges that lossy coding smears.
            const bool square = std::abs(x - width / 2) < width / 6 && std::abs(y - height / 2) < height / 6;
            const int grey = 20 + 20 * number;
            if (square) {
                // The grey reaches its limit after picture 11, which has 240; picture 12 would
                // need 260 and gets 255, as do all later ones. Longer clips therefore have to be
                // checked by the frame's own number.
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(grey > 255 ? 255 : grey);
            } else if (y < height / 2) {
                p[0] = 230, p[1] = 20, p[2] = 20;
            } else {
                p[0] = 20, p[1] = 20, p[2] = 230;
            }
        }
    }
}

// Encodes a clip in memory from numbered pictures and, if asked, a quiet tone. A failed encoding
// fails the test but still returns, so callers check the clip they make from the bytes.
std::vector<std::uint8_t> MakeClip(int width, int height, int fps, int frames, bool withSound = false) {
    ClipSpec spec;
    spec.width = width;
    spec.height = height;
    spec.fpsNumerator = fps;
    spec.frames = frames;
    spec.quality = 63;
    spec.keyframeEvery = 4;
    spec.withSound = withSound;
    std::vector<std::uint8_t> bytes;
    std::string error;
    auto tone = [](long first, int count, std::vector<float>& samples) {
        // The phase comes from the running sample number, so the sine goes on smoothly from one
        // block to the next. Its peak of 0.3 is what the sound test looks for.
        for (int i = 0; i < count; ++i) samples[size_t(i)] = 0.3f * std::sin(float(first + i) * 0.05f);
    };
    EXPECT_TRUE(EncodeClip(spec, [&](int n, std::vector<std::uint8_t>& rgb) { PaintNumbered(n, width, height, rgb); },
                           tone, bytes, error))
        << error;
    return bytes;
}

// Polls a condition the decoding thread will make true; gives up after a generous while.
bool WaitFor(const std::function<bool()>& condition) {
    // 2000 rounds of 5 ms are ten seconds at least. A condition that already holds costs no sleep,
    // and one last look follows the final sleep.
    for (int i = 0; i < 2000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

struct Bgra {
    int b, g, r, a;
};

Bgra PixelOf(const VideoFrame& frame, int x, int y) {
    // Four bytes a pixel and rows packed without padding; x and y must lie inside the picture.
    const std::uint8_t* p = frame.pixels + (size_t(y) * frame.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The number a picture painted by PaintNumbered carries in its square.
int NumberShown(const VideoFrame& frame) {
    const Bgra c = PixelOf(frame, frame.width / 2, frame.height / 2);
    // Picture 5 is painted 120, and (120 - 20) / 20 = 5. Rounding forgives a coding error of
    // nearly 10 levels either way. Green serves as well as the others, since grey has all three
    // equal.
    return static_cast<int>(std::lround((c.g - 20) / 20.0));
}

TEST(VideoClip, PicturesComeTopRowFirstInTheUploadsByteOrder) {
    VideoManager manager;
    std::string error;
    VideoClip* clip = manager.CreateClipFromMemory("colours", MakeClip(96, 64, 10, 3), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->GetWidth(), 96);
    EXPECT_EQ(clip->GetHeight(), 64);
    // Decoding runs on another thread, so the test waits until all three pictures are there before
    // it asks for one.
    ASSERT_TRUE(WaitFor([&] { return clip->QueuedFrames() == 3; }));

    const VideoFrame* frame = clip->GetNextFrame();
    ASSERT_NE(frame, nullptr) << "picture 0 is due at time 0";
    EXPECT_EQ(frame->width, 96);
    EXPECT_EQ(frame->height, 64);
    EXPECT_EQ(frame->number, 0);
    // Both points lie left of the grey square, one in each half. The colours are compared with
    // wide limits because the coding is lossy: 230 was painted where more than 200 is asked.
    const Bgra top = PixelOf(*frame, 4, 4), bottom = PixelOf(*frame, 4, 60);
    // Red on top: the third byte is red, the first blue; the fourth is always opaque.
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 50);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 50);
    EXPECT_EQ(top.a, 255);
    EXPECT_EQ(bottom.a, 255);
    EXPECT_EQ(NumberShown(*frame), 0);
    // Asking doesn't take the picture out of the queue; PopFrame does that.
    EXPECT_EQ(clip->GetNextFrame(), frame) << "the same picture until it is given back";
}

TEST(VideoClip, TheTimerStandsStillUntilPlayedAndPicturesComeWhenDue) {
    VideoManager manager(4);
    // Eight pictures a second and steps of an eighth: every time is exact in binary.
    VideoClip* clip = manager.CreateClipFromMemory("due", MakeClip(64, 48, 8, 12));
    ASSERT_NE(clip, nullptr);
    // A new clip's timer is paused, so even five seconds of updates leave it at 0.
    clip->Update(5.0f);
    EXPECT_TRUE(clip->GetTimer().IsPaused());
    EXPECT_FLOAT_EQ(clip->GetTimer().GetTime(), 0.0f);

    clip->GetTimer().Play();
    std::vector<int> shown;
    // The limit of 40 steps makes a stalled clip fail the comparison below instead of hanging the
    // test; twelve steps are enough when all goes well.
    for (int step = 0; step < 40 && shown.size() < 12; ++step) {
        // Without this wait a slow decoder would look like a picture that isn't due, and the clock
        // would run ahead of it.
        ASSERT_TRUE(WaitFor([&] { return clip->QueuedFrames() > 0 || clip->IsDone(); }));
        if (const VideoFrame* frame = clip->GetNextFrame()) {
            EXPECT_FLOAT_EQ(frame->time, frame->number / 8.0f);
            EXPECT_LE(frame->time, clip->GetTimer().GetTime());
            EXPECT_EQ(NumberShown(*frame), frame->number);
            shown.push_back(frame->number);
            clip->PopFrame();
            // Nothing more is due before the clock moves on.
            EXPECT_EQ(clip->GetNextFrame(), nullptr);
        }
        clip->Update(0.125f);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The clock advances by exactly one picture a step, so none is ever late enough to be dropped.
    EXPECT_EQ(clip->DroppedFrames(), 0);
    ASSERT_TRUE(WaitFor([&] { return clip->IsDone(); }));
}

TEST(VideoClip, PicturesMoreThanATenthOfASecondLateAreSkipped) {
    VideoManager manager(8);
    VideoClip* clip = manager.CreateClipFromMemory("late", MakeClip(64, 48, 10, 20));
    ASSERT_NE(clip, nullptr);
    // The paused clip fills its queue: eight pictures, 0.0 s to 0.7 s, and no more.
    ASSERT_TRUE(WaitFor([&] { return clip->QueuedFrames() == 8; }));
    // Gives the thread time to decode a ninth picture, if it were going to.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(clip->QueuedFrames(), 8);

    clip->GetTimer().Play();
    clip->Update(0.55f);
    // 0.0 to 0.4 are 0.15 s late or more; 0.5 is 0.05 s late and is the one shown.
    const VideoFrame* frame = clip->GetNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->number, 5);
    EXPECT_EQ(NumberShown(*frame), 5);
    EXPECT_EQ(clip->DroppedFrames(), 5);
    clip->PopFrame();
    EXPECT_EQ(clip->GetNextFrame(), nullptr) << "0.6 is not due at 0.55";
    // The clock is now at 0.61, so picture 6, due at 0.6, is 0.01 s late and still shown.
    clip->Update(0.06f);
    frame = clip->GetNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->number, 6);
    clip->PopFrame();

    // Far past the end every picture is late: nothing is shown and the clip ends.
    clip->Update(100.0f);
    // Each poll also asks for a picture and must get none, while the thread works through the
    // thirteen that are left.
    ASSERT_TRUE(WaitFor([&] {
        const VideoFrame* f = clip->GetNextFrame();
        EXPECT_EQ(f, nullptr);
        return clip->IsDone();
    }));
    // Pictures 0 to 4 went first, 7 to 19 now; with 5 and 6 shown that makes all twenty.
    EXPECT_EQ(clip->DroppedFrames(), 5 + 13);
}

TEST(VideoClip, DurationComesFromTheLastPicture) {
    struct Case {
        int fps, frames;
        // The length runs to the end of the last picture, not to its start: 60 / 25 = 2.4 s, and a
        // single picture at 15 a second lasts 1/15 s, not 0.
        float seconds;
    } cases[] = {{10, 20, 2.0f}, {25, 60, 2.4f}, {15, 1, 1.0f / 15}};
    VideoManager manager;
    for (const Case& c : cases) {
        VideoClip* clip = manager.CreateClipFromMemory("length", MakeClip(32, 32, c.fps, c.frames));
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->GetDuration(), c.seconds, 1e-4f) << c.fps << " fps, " << c.frames << " pictures";
        EXPECT_FLOAT_EQ(clip->GetFps(), float(c.fps));
        manager.DestroyClip(clip);
    }
    EXPECT_EQ(manager.ClipCount(), 0);
}

TEST(VideoClip, TheSoundTrackIsDecodedAlongForAListener) {
    // Atomic because the listener can run on the decoding thread while the test goes on here. Both
    // are declared before the manager and so outlive it, which matters as the listener holds them
    // by reference.
    std::atomic<long> samples{0};
    std::atomic<float> loudest{0.0f};
    auto listener = [&](const float* data, int frames, int channels, int rate) {
        samples += frames;
        for (int i = 0; i < frames * channels; ++i) {
            if (std::fabs(data[i]) > loudest) loudest = std::fabs(data[i]);
        }
    };
    VideoManager manager;
    VideoClip* clip = manager.CreateClipFromMemory("sound", MakeClip(64, 48, 8, 8, true), nullptr, listener);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->HasAudio());
    EXPECT_EQ(clip->GetAudioChannels(), 1);
    EXPECT_EQ(clip->GetAudioRate(), 22050);
    clip->GetTimer().Play();
    int pictures = 0;
    // Bounded, so a clip that never ends fails the count of pictures instead of hanging.
    for (int i = 0; i < 200 && !clip->IsDone(); ++i) {
        WaitFor([&] { return clip->QueuedFrames() > 0 || clip->IsDone(); });
        if (clip->GetNextFrame()) {
            ++pictures;
            clip->PopFrame();
        }
        clip->Update(0.125f);
    }
    EXPECT_EQ(pictures, 8);
    // Eight pictures at eight a second last one second, which is 22050 samples in one channel; the
    // margin allows for sound that comes in blocks.
    EXPECT_NEAR(double(samples), 22050.0, 2048.0) << "one second of sound";
    EXPECT_NEAR(float(loudest), 0.3f, 0.1f);

    VideoClip* silent = manager.CreateClipFromMemory("silent", MakeClip(64, 48, 10, 2));
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->HasAudio());
    EXPECT_EQ(silent->GetAudioChannels(), 0);
}

TEST(VideoClip, FilesThatAreNoPlayableClipAreRefusedWithAReason) {
    const std::vector<std::uint8_t> good = MakeClip(64, 48, 10, 4);
    std::vector<std::uint8_t> junk(5000);
    // A fixed formula, so the junk is the same on every run and a failure can be repeated.
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"junk", junk},
        {"cut inside the headers", std::vector<std::uint8_t>(good.begin(), good.begin() + 120)},
        {"text", std::vector<std::uint8_t>{'O', 'g', 'g', 'S', ' ', 'n', 'o'}},
    };
    VideoManager manager;
    for (Case& c : cases) {
        std::string error;
        EXPECT_EQ(manager.CreateClipFromMemory(c.name, c.bytes, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // The decoder that works without a manager must refuse the same bytes.
        EXPECT_FALSE(platform::video::DecodeClipFromBytes(c.bytes.data(), c.bytes.size())) << c.name;
    }
    std::string error;
    // A missing file has its own reason, compared word for word, unlike the damaged ones above,
    // where any text will do.
    EXPECT_EQ(manager.CreateClip("video\\no such clip.ogv", &error), nullptr);
    EXPECT_EQ(error, "the file can't be opened");
    EXPECT_EQ(manager.ClipCount(), 0);
    // Refused clips must not leave a decoding thread running with nothing to do.
    EXPECT_FALSE(manager.IsThreadRunning()) << "no clip, no thread";
}

TEST(VideoClip, DamageAfterTheHeadersLeavesAClipThatStillDecodes) {
    std::vector<std::uint8_t> bytes = MakeClip(160, 120, 10, 40);
    // The headers (with the codebooks) fill the first few kilobytes; the pictures' pages follow. The page
    // that is hit is lost, the others decode.
    const size_t from = bytes.size() - bytes.size() / 3;
    // XOR with a value other than zero changes every byte it touches, so all 64 are surely
    // damaged.
    for (size_t i = from; i < from + 64 && i < bytes.size(); ++i) bytes[i] ^= 0x5A;
    int pictures = 0;
    EXPECT_TRUE(platform::video::DecodeClipFromBytes(bytes.data(), bytes.size(), &pictures));
    EXPECT_GT(pictures, 0);
    // Fewer than 40 shows that the damage cost pictures; more than 0 shows that it didn't end the
    // decoding.
    EXPECT_LT(pictures, 40);
}

TEST(VideoClip, AClipOfTheGameFolderIsReadFromItsFile) {
    testing_support::TempDir dir;
    const std::vector<std::uint8_t> bytes = MakeClip(48, 32, 10, 5);
    testing_support::WriteFile(dir / "clip.ogv", std::string(bytes.begin(), bytes.end()));
    VideoManager manager;
    std::string error;
    // The path is joined with a backslash, as the game writes its paths, and must still find the
    // file where the separator is a slash.
    VideoClip* clip = manager.CreateClip(dir.Path() + "\\clip.ogv", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->GetDuration(), 0.5f, 1e-4f);
    ASSERT_TRUE(WaitFor([&] { return clip->QueuedFrames() == 5; }));
    // All five pictures are queued and the timer stands at 0, so picture 0 is due and the pointer
    // can't be null.
    EXPECT_EQ(clip->GetNextFrame()->number, 0);
}

// Clips go while the thread decodes them; the others play on, and the manager itself stops without waiting
// for the rest of a clip.
TEST(VideoClip, ClipsAndTheManagerStopCleanlyWhileDecoding) {
    const std::vector<std::uint8_t> big = MakeClip(640, 480, 25, 40);
    const std::vector<std::uint8_t> small = MakeClip(64, 48, 8, 30);
    // Held by pointer so that the test can end the manager itself, at the moment it chooses.
    auto manager = std::make_unique<VideoManager>(3);
    VideoClip* first = manager->CreateClipFromMemory("first", big);
    VideoClip* second = manager->CreateClipFromMemory("second", small);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(manager->IsThreadRunning());
    first->GetTimer().Play();
    // The large clip has just started, so its removal is likely to meet the thread at work on it.
    // The pointer is dead from here on.
    manager->DestroyClip(first);
    EXPECT_EQ(manager->ClipCount(), 1);

    second->GetTimer().Play();
    std::vector<int> numbers;
    while (numbers.size() < 30) {
        ASSERT_TRUE(WaitFor([&] { return second->QueuedFrames() > 0; }));
        const VideoFrame* frame = second->GetNextFrame();
        ASSERT_NE(frame, nullptr);
        numbers.push_back(frame->number);
        second->PopFrame();
        // Steps of an eighth match the clip's eight pictures a second, so each is taken on time
        // and the 30 numbers must come without a gap, whatever happened to the first clip.
        second->Update(0.125f);
    }
    for (int i = 0; i < 30; ++i) EXPECT_EQ(numbers[size_t(i)], i);

    // A clip that never stops needing pictures, and a manager that goes at once.
    VideoClip* busy = manager->CreateClipFromMemory("busy", big);
    ASSERT_NE(busy, nullptr);
    busy->GetTimer().Play();
    // At 25 pictures a second the three that fit the queue end at 0.08 s, all more than a tenth
    // late at 0.5, so the thread has to go on decoding.
    busy->Update(0.5f);
    busy->GetNextFrame();
    // Ends the thread and the clips still in the manager; second and busy must not be used after
    // this.
    manager.reset();
    // Getting here is the check: a stop that hangs or crashes never reaches this line.
    SUCCEED();
}

TEST(YCbCr, VideoRangeSamplesBecomeTheirColours) {
    // Luma runs from 16 for black to 235 for white, and chroma is neutral at 128: (126 - 16) x 255
    // / 219 is about 128, the middle grey. The last two rows lie outside that range; red and blue
    // would leave 0 to 255 there and must be clamped, not wrapped.
    struct Case {
        std::uint8_t y, cb, cr;
        int r, g, b;
    } cases[] = {
        {16, 128, 128, 0, 0, 0},     {235, 128, 128, 255, 255, 255}, {81, 90, 240, 255, 0, 0},
        {145, 54, 34, 0, 255, 0},    {41, 240, 110, 0, 0, 255},      {126, 128, 128, 128, 128, 128},
        {0, 0, 0, 0, 135, 0},        {255, 255, 255, 255, 125, 255},
    };
    for (const Case& c : cases) {
        // Four luma samples share one sample of each chroma plane, the smallest picture with
        // chroma halved both ways, so all four pixels must come out alike.
        const std::uint8_t y[4] = {c.y, c.y, c.y, c.y}, cb[1] = {c.cb}, cr[1] = {c.cr};
        std::uint8_t out[16] = {};
        ASSERT_TRUE(platform::video::ConvertYCbCrToBgra({y, 2, 2, 2}, {cb, 1, 1, 1}, {cr, 1, 1, 1}, 1, 1, 0, 0, 2, 2,
                                                        out));
        for (int p = 0; p < 4; ++p) {
            // Blue is byte 0 and red byte 2; the margin of 2 leaves room for rounding in the
            // conversion.
            EXPECT_NEAR(out[p * 4 + 2], c.r, 2) << int(c.y) << " " << int(c.cb) << " " << int(c.cr);
            EXPECT_NEAR(out[p * 4 + 1], c.g, 2);
            EXPECT_NEAR(out[p * 4 + 0], c.b, 2);
            EXPECT_EQ(out[p * 4 + 3], 255);
        }
    }
}

TEST(YCbCr, ARectangleOutsideThePlanesIsRefused) {
    std::uint8_t plane[64] = {};
    std::uint8_t out[256] = {};
    // An 8 x 8 picture with chroma halved both ways needs 4 x 4 chroma planes, so the first call
    // just fits. Each call after it changes one thing.
    const platform::video::PixelPlane luma{plane, 8, 8, 8}, chroma{plane, 4, 4, 4};
    EXPECT_TRUE(platform::video::ConvertYCbCrToBgra(luma, chroma, chroma, 1, 1, 0, 0, 8, 8, out));
    // Shifted by one, the rectangle would end at 9 in a plane of 8; the next call asks for 9 rows
    // instead.
    EXPECT_FALSE(platform::video::ConvertYCbCrToBgra(luma, chroma, chroma, 1, 1, 1, 0, 8, 8, out));
    EXPECT_FALSE(platform::video::ConvertYCbCrToBgra(luma, chroma, chroma, 1, 1, 0, 0, 8, 9, out));
    EXPECT_FALSE(platform::video::ConvertYCbCrToBgra(luma, {plane, 3, 4, 4}, chroma, 1, 1, 0, 0, 8, 8, out));
    EXPECT_FALSE(platform::video::ConvertYCbCrToBgra(luma, chroma, chroma, 0, 1, 0, 0, 8, 8, out))
        << "full-width chroma needs planes as wide as the picture";
    // A plane without data is refused even though its sizes fit.
    EXPECT_FALSE(platform::video::ConvertYCbCrToBgra({nullptr, 8, 8, 8}, chroma, chroma, 1, 1, 0, 0, 8, 8, out));
}

}  // namespace
