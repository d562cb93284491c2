#include "platform/instance/RaiseRequest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"

using namespace testing_support;
using namespace platform;

namespace {

TEST(RaiseRequest, TheListeningCopyHearsEachRequestOnce) {
    TempDir dir;
    std::string path = RaiseSocketPath(dir / "Orvandel.lock");
    EXPECT_EQ(path, dir / "Orvandel.raise");
    RaiseRequestListener listener;
    ASSERT_TRUE(listener.Listen(path));
    EXPECT_FALSE(listener.TakeRequest());
    EXPECT_TRUE(SendRaiseRequest(path));
    EXPECT_TRUE(SendRaiseRequest(path));
    EXPECT_TRUE(listener.TakeRequest());
    EXPECT_FALSE(listener.TakeRequest());
}

TEST(RaiseRequest, NobodyListeningMeansTheRequestFails) {
    TempDir dir;
    std::string path = dir / "Orvandel.raise";
    EXPECT_FALSE(SendRaiseRequest(path));
    {
        RaiseRequestListener listener;
        ASSERT_TRUE(listener.Listen(path));
    }
    // The copy that went took its socket with it.
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(SendRaiseRequest(path));
}

TEST(RaiseRequest, ASocketLeftByADeadCopyIsReplaced) {
    TempDir dir;
    std::string path = dir / "Orvandel.raise";
    WriteFile(path, "left over");
    RaiseRequestListener listener;
    ASSERT_TRUE(listener.Listen(path));
    EXPECT_TRUE(SendRaiseRequest(path));
    EXPECT_TRUE(listener.TakeRequest());
}

TEST(RaiseRequest, AnOverlongPathIsRefused) {
    TempDir dir;
    RaiseRequestListener listener;
    EXPECT_FALSE(listener.Listen(dir.Path() + "/" + std::string(200, 'x')));
    EXPECT_FALSE(listener.IsListening());
    EXPECT_FALSE(listener.TakeRequest());
}

}  // namespace
