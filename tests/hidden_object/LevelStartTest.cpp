#include "levels/LevelStartTextProcess.h"

#include <gtest/gtest.h>

#include "LevelFixture.h"

namespace {

constexpr float kStep = 1.0f / 16.0f;
const Point kPlace(525, 300);
const int kWidth = 200, kHeight = 50;

class LevelStartTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        AddPicture("#CountryName3", kWidth, kHeight);
    }
    // The quads of the country picture (the halo and the picture itself) in one frame: the only ones wider
    // than the letters of the round caption.
    std::vector<Rect> PictureQuads(LevelStartTextProcess& title) {
        device->ClearRecord();
        title.Draw();
        std::vector<Rect> wide;
        for (const Rect& quad : Quads()) {
            if (quad.width > kWidth / 2) wide.push_back(quad);
        }
        return wide;
    }
};

TEST_F(LevelStartTest, OnlyTheTwoLevelKindsAreKnownAndAnyOtherIsToldButShown) {
    struct Case {
        const char* kind;
        int reported;
    };
    const Case cases[] = {{"ISpy", 0}, {"Bonus", 0}, {"Map", 1}, {"", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearLog();
        LevelStartTextProcess title(kPlace, 3, 2, c.kind);
        EXPECT_EQ(reports->Count("false"), c.reported);
        EXPECT_NE(title.Picture(), nullptr);
    }
}

TEST_F(LevelStartTest, ThePictureWaitsHalfASecondSqueezesInAndIsGoneAfterThreeAndAHalf) {
    LevelStartTextProcess title(kPlace, 3, 2, "ISpy");
    struct Moment {
        float at;      // seconds since the title was made
        int quads;     // halo and picture, or nothing
        bool settled;  // drawn at its own size (up to a fifth larger), centred on its place
    };
    // Its own time starts at -0.5 s; it fades out from 1.8 s to 2.4 s of that time.
    const Moment moments[] = {{0.25f, 0, false}, {0.5f, 0, false}, {1.0f, 2, false},
                              {2.25f, 2, true},  {3.25f, 0, false}, {3.5625f, 0, false}};
    float clock = 0.0f;
    for (const Moment& m : moments) {
        while (clock + kStep / 2 < m.at) {
            title.Update(kStep);
            clock += kStep;
        }
        SCOPED_TRACE(m.at);
        const std::vector<Rect> quads = PictureQuads(title);
        ASSERT_EQ(static_cast<int>(quads.size()), m.quads);
        if (!m.settled) continue;
        const Rect& picture = quads.back();
        EXPECT_GE(picture.width, kWidth);
        EXPECT_LE(picture.width, kWidth * 6 / 5);
        EXPECT_NEAR(picture.x + picture.width / 2.0, kPlace.x, 1.0);
        EXPECT_NEAR(picture.y + picture.height / 2.0, kPlace.y, 1.0);
        EXPECT_GT(quads.front().width, picture.width) << "the halo spreads wider than the picture";
    }
}

TEST_F(LevelStartTest, TheSqueezeStartsWideAndFlat) {
    LevelStartTextProcess title(kPlace, 3, 2, "ISpy");
    for (int i = 0; i < 9; ++i) title.Update(kStep);  // a sixteenth of a second into the picture's time
    const std::vector<Rect> quads = PictureQuads(title);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_GT(quads.back().width, 2 * kWidth);
    EXPECT_LT(quads.back().height, kHeight / 2);
}

TEST_F(LevelStartTest, TheTitleEndsOnlyWhenThePictureAndTheRoundCaptionAreBothOver) {
    LevelStartTextProcess title(kPlace, 3, 2, "Bonus");
    float clock = 0.0f;
    while (!title.IsFinished() && clock < 30.0f) {
        title.Update(kStep);
        title.Draw();
        clock += kStep;
        if (clock < 3.5f) EXPECT_FALSE(title.IsFinished()) << clock;
    }
    EXPECT_TRUE(title.IsFinished());
    EXPECT_TRUE(title.Letters().IsFinished());
    EXPECT_GE(clock, 3.5f);
}

TEST_F(LevelStartTest, WithoutItsPictureOnlyTheCaptionRuns) {
    LevelStartTextProcess title(kPlace, 5, 2, "ISpy");
    EXPECT_EQ(title.Picture(), nullptr);
    for (int i = 0; i < 32; ++i) title.Update(kStep);
    EXPECT_TRUE(PictureQuads(title).empty());
}

}  // namespace
