#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Log.h"
#include "render/GfxFileInfo.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"

// A game folder of its own as the working folder (picture names are relative to
// it), a fresh log, compression off and an empty size cache.
struct LoaderFixture : ::testing::Test {
    testing_support::TempDir dir;
    std::string logPath = dir / "log.htm";
    std::string oldCwd;

    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
        ::mkdir((dir / "game").c_str(), 0700);
        ::mkdir((dir / "screenbranding").c_str(), 0700);
        ASSERT_EQ(::chdir((dir / "game").c_str()), 0);
        Log::Init(logPath, true);
        ImageLoader::SetUseCompressedData(false);
        GfxFileInfo::Clear();
    }

    void TearDown() override {
        ImageLoader::SetUseCompressedData(false);
        GfxFileInfo::Clear();
        Log::Init("");
        EXPECT_EQ(::chdir(oldCwd.c_str()), 0);
    }

    std::string LogText() const { return testing_support::ReadFile(logPath); }

    // Marks the start of the pixel buffer, to tell whether a failed load touched it.
    static std::vector<uint8_t> MarkPixels(size_t n = 256) {
        std::vector<uint8_t> mark(n);
        for (size_t i = 0; i < n; ++i) mark[i] = uint8_t(0xA5 ^ i);
        std::memcpy(PixelBuffers::Pixels(), mark.data(), n);
        return mark;
    }
    static std::vector<uint8_t> PixelsStart(size_t n) {
        return std::vector<uint8_t>(PixelBuffers::Pixels(), PixelBuffers::Pixels() + n);
    }

    // A load that must fail and leave the record and the pixel buffer as they were.
    static void ExpectRefused(const std::string& name);
};

// A record whose every field is set, to see which ones a call changes.
inline ImageInfo MarkedRecord() {
    ImageInfo info;
    info.alphaChannel = false;
    info.width = 7;
    info.height = 9;
    info.components = 2;
    info.origWidth = 11;
    info.origHeight = 13;
    return info;
}

// What ImageLoader::ReadInfo must report for a name.
struct SizeCase {
    const char* name;
    int width, height, components;
    bool alpha;
};

inline void ExpectReadInfo(const SizeCase& c) {
    SCOPED_TRACE(c.name);
    ImageInfo info = MarkedRecord();
    ImageLoader::ReadInfo(info, c.name);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.components, c.components);
    EXPECT_EQ(info.alphaChannel, c.alpha);
}

inline void ExpectSameRecord(const ImageInfo& a, const ImageInfo& b) {
    EXPECT_EQ(a.alphaChannel, b.alphaChannel);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.components, b.components);
    EXPECT_EQ(a.origWidth, b.origWidth);
    EXPECT_EQ(a.origHeight, b.origHeight);
    EXPECT_EQ(a.pixels, b.pixels);
}

inline void LoaderFixture::ExpectRefused(const std::string& name) {
    std::vector<uint8_t> mark = MarkPixels();
    ImageInfo info = MarkedRecord();
    EXPECT_FALSE(LoadImageFile(name, info));
    ExpectSameRecord(info, MarkedRecord());
    EXPECT_EQ(PixelsStart(mark.size()), mark);
}
