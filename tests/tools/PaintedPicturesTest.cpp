// The pictures the build paints for the game folder, checked against the way
// the game draws them: sizes the drawing code relies on, frames that must hide
// the screen, nine-patch windows whose corners must fit their borders, strips
// cut into cells.
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "render/ImageInfo.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "ui/CrossCycle.h"

namespace {

#ifdef ORVANDEL_GAME_DIR
const std::string kTextures = std::string(ORVANDEL_GAME_DIR) + "/textures/";
#else
const std::string kTextures = "textures/";
#endif

// A painted picture as the game loads it, turned to rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    explicit Picture(const std::string& name) {
        ImageInfo info;
        if (!LoadImageFile(kTextures + name, info)) return;
        width = info.width;
        height = info.height;
        rgba.resize(size_t(width) * height * 4);
        const std::uint8_t* pixels = PixelBuffers::Pixels();
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = pixels + size_t(height - 1 - y) * width * 4;  // bottom-up, BGRA
            for (int x = 0; x < width; ++x) {
                std::uint8_t* out = &rgba[(size_t(y) * width + x) * 4];
                out[0] = row[x * 4 + 2];
                out[1] = row[x * 4 + 1];
                out[2] = row[x * 4 + 0];
                out[3] = row[x * 4 + 3];
            }
        }
    }

    bool Loaded() const { return width > 0 && height > 0; }
    // (x, y) from the top-left; 0 outside.
    int Channel(int x, int y, int channel) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return rgba[(size_t(y) * width + x) * 4 + channel];
    }
    int Alpha(int x, int y) const { return Channel(x, y, 3); }
    // How many texels of [x0, x1) x [y0, y1) are not fully opaque.
    int NotOpaqueWithin(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += Alpha(x, y) < 255;
        return count;
    }
    int NotOpaque() const { return NotOpaqueWithin(0, 0, width, height); }
    // The alpha at a screen pixel (game space, y up) of the picture drawn with its
    // lower-left corner at (left, bottom).
    float AlphaOnScreen(float left, float bottom, int x, int y) const {
        return Alpha(int(std::floor(x + 0.5f - left)), height - 1 - int(std::floor(y + 0.5f - bottom))) / 255.0f;
    }
    // Same colour and alpha within the tolerance.
    bool Same(int x0, int y0, int x1, int y1, int tolerance) const {
        for (int c = 0; c < 4; ++c)
            if (std::abs(Channel(x0, y0, c) - Channel(x1, y1, c)) > tolerance) return false;
        return true;
    }
};

struct Borders {
    int left, right, bottom, top;
};

// ---- Sizes the drawing code takes for granted ----

struct SizeCase {
    const char* name;
    int width;
    int height;
    const char* why;
};

const SizeCase kSizes[] = {
    {"cross_background.png", 800, 600, "mapped with u = x / 1024, v = y / 1024: an 800 x 600 picture padded to 1024"},
    {"start_cross_background.png", 800, 600, "the same mapping as the cross background"},
    {"country_icons.png", 256, 512, "cut at fixed quarters and halves of the texture, 128 x 128 a cell"},
    {"arrow.png", 128, 64, "two 64 x 64 halves drawn with u 0..0.5 and 0.5..1 over the whole height"},
    {"arrow_small.png", 64, 64, "its 40 x 40 cell is cut with u 0..0.625, v 0.375..1 of the texture"},
    {"small_backgrounds.png", 292, 40, "cells at a 42-unit pitch to 292, the lock cut with the strip's width"},
    {"small_backgrounds_active.png", 292, 40, "the same cells as the dim strip"},
    {"lock.png", 292, 40, "cut with the dim strip's width and texture size"},
    {"map_papper.png", 206, 256, "drawn from 103 left and 128 below the paper's middle"},
    {"Particles/twinkle.png", 128, 32, "the sun's stars are cut from it in four frames of 32 x 32"},
    {"rain_drop.png", 8, 64, "a rectangle texture drawn with u and v 0..1: a power of two leaves no padding in view"},
    {"light.png", 64, 64, "drawn at its texture size, centred on its image size"},
    {"menu_window.png", 560, 460, "the windows over the main menu lay their controls out on it from (120, 70) to (680, 530)"},
};

TEST(PaintedPictures, SizesTheDrawingCodeReliesOn) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.name);
        Picture picture(c.name);
        ASSERT_TRUE(picture.Loaded());
        EXPECT_EQ(picture.width, c.width) << c.why;
        EXPECT_EQ(picture.height, c.height) << c.why;
    }
}

TEST(PaintedPictures, PicturesDrawnWithAnotherOnesGeometryHaveItsSize) {
    // The shadow is cut with the window texture's borders and sizes; rolls and
    // their shades sway together; the three strips share their cells.
    const std::pair<const char*, const char*> pairs[] = {
        {"hint_window_shade.png", "hint_window.png"},          {"hint_window_shade.png", "artefact_tooltip.png"},
        {"roll_shade_top.png", "map_top_papper.png"},          {"roll_shade_bottom.png", "map_bottom_papper.png"},
        {"ok_active.png", "ok_normal.png"},                    {"ok_pressed.png", "ok_normal.png"},
        {"small_backgrounds_active.png", "small_backgrounds.png"}, {"lock.png", "small_backgrounds.png"},
    };
    for (const auto& [name, model] : pairs) {
        SCOPED_TRACE(std::string(name) + " like " + model);
        Picture a(name), b(model);
        ASSERT_TRUE(a.Loaded() && b.Loaded());
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
    }
}

// ---- The transitions: frame and rings hide the whole screen when the layers change ----

struct CrossingCase {
    const char* background;
    const char* bigRing;
    const char* middleRing;
    int frameWidth, frameHeight;       // the frame's depth at the crossing
    float bigX, bigY, middleX, middleY;  // ring centres on the screen
};

const CrossingCase kCrossings[] = {
    {"cross_background.png", "cross_big_cycle.png", "cross_middle_cycle.png", 175, 125, 400, 300, 400, 295},
    {"start_cross_background.png", "start_cross_big_cycle.png", "start_cross_middle_cycle.png", 350, 250, 402, 240,
     404, 242},
};

TEST(PaintedPictures, FrameAndRingsHideTheScreenAtTheCrossing) {
    for (const CrossingCase& c : kCrossings) {
        SCOPED_TRACE(c.background);
        Picture background(c.background), big(c.bigRing), middle(c.middleRing);
        ASSERT_TRUE(background.Loaded() && big.Loaded() && middle.Loaded());
        int open = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const bool inHole = x >= c.frameWidth && x < 800 - c.frameWidth && y >= c.frameHeight &&
                                    y < 600 - c.frameHeight;
                const float frame = inHole ? 0.0f : background.AlphaOnScreen(0, 0, x, y);
                const float ring = big.AlphaOnScreen(c.bigX - big.width / 2, c.bigY - big.height / 2, x, y);
                const float disc =
                    middle.AlphaOnScreen(c.middleX - middle.width / 2, c.middleY - middle.height / 2, x, y);
                const float shown = 1 - (1 - frame) * (1 - ring) * (1 - disc);
                if (shown < 0.98f && open++ < 5) ADD_FAILURE() << "the screen shows through at " << x << ", " << y;
            }
        }
        EXPECT_EQ(open, 0);
    }
}

// The cross fade leaves out a big ring whose clear middle holds the whole screen: that middle (with a texel of
// filtering around it) must be clear in the picture.
TEST(PaintedPictures, TheBigRingsAreClearAsFarAsTheCrossFadeCountsOn) {
    const std::pair<const char*, float> rings[] = {{"cross_big_cycle.png", Ui::CrossCycleBase::kCrossRingClear},
                                                   {"start_cross_big_cycle.png", Ui::CrossCycleBase::kStartRingClear}};
    for (const auto& ring : rings) {
        SCOPED_TRACE(ring.first);
        Picture picture(ring.first);
        ASSERT_TRUE(picture.Loaded());
        const float radius = ring.second * picture.width;
        int inside = 0, seen = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const float dx = x + 0.5f - picture.width / 2.0f, dy = y + 0.5f - picture.height / 2.0f;
                if (dx * dx + dy * dy > radius * radius) continue;
                ++inside;
                if (picture.Alpha(x, y) != 0 && seen++ < 5) ADD_FAILURE() << "not clear at " << x << ", " << y;
            }
        EXPECT_EQ(seen, 0);
        EXPECT_GT(inside, 3 * radius * radius);
    }
}

TEST(PaintedPictures, TransitionBackgroundsAreOpaque) {
    for (const char* name : {"cross_background.png", "start_cross_background.png"}) {
        SCOPED_TRACE(name);
        Picture picture(name);
        ASSERT_TRUE(picture.Loaded());
        EXPECT_EQ(picture.NotOpaque(), 0);
    }
}

// The match-3 level leaves its shade out under the bands and the column round the field: they must hide it.
TEST(PaintedPictures, TheFieldsBandsAndColumnAreOpaque) {
    const struct {
        const char* name;
        int width, height;
    } bands[] = {{"top_panel.png", 800, 43}, {"bottom_panel.png", 800, 20}, {"right_panel.png", 66, 539}};
    for (const auto& band : bands) {
        SCOPED_TRACE(band.name);
        Picture picture(band.name);
        ASSERT_TRUE(picture.Loaded());
        EXPECT_EQ(picture.width, band.width);
        EXPECT_EQ(picture.height, band.height);
        EXPECT_EQ(picture.NotOpaque(), 0);
    }
}

// The statistics panel leaves its shadow out under its middle, inside the corners' rounding of 18 pixels.
TEST(PaintedPictures, TheStatisticsWindowsAreOpaqueInsideTheirCorners) {
    for (const char* name : {"stat_window.png", "stat_window_relaxed.png"}) {
        SCOPED_TRACE(name);
        Picture picture(name);
        ASSERT_TRUE(picture.Loaded());
        EXPECT_EQ(picture.NotOpaqueWithin(18, 18, picture.width - 18, picture.height - 18), 0);
        EXPECT_LT(picture.Alpha(0, 0), 255) << "the corners are rounded: the check must not pass on a plain square";
    }
}

// The credits draw no shade under the paper: the paper hides it.
TEST(PaintedPictures, TheCreditsPaperIsOpaque) {
    Picture picture("credits_papper.png");
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.NotOpaque(), 0);
}

// ---- Nine-patch windows ----

// Between its corners each border band must look the same all along, and the
// middle the same everywhere, or stretching would smear the corners' ornaments.
void ExpectStretchable(const Picture& p, const Borders& b) {
    const int tolerance = 3;
    int smeared = 0;
    auto check = [&](bool same, int x, int y) {
        if (!same && smeared++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << " differs along the band";
    };
    const int top = b.top, bottom = p.height - b.bottom, left = b.left, right = p.width - b.right;
    for (int x = 0; x < p.width; ++x)  // the side bands and the middle, down the rows
        for (int y = top + 1; y < bottom; ++y) check(p.Same(x, y, x, top, tolerance), x, y);
    for (int y = 0; y < p.height; ++y)  // the top and bottom bands and the middle, along the columns
        for (int x = left + 1; x < right; ++x) check(p.Same(x, y, left, y, tolerance), x, y);
    EXPECT_EQ(smeared, 0);
}

struct NinePatchCase {
    const char* picture;
    const char* user;
    Borders fixed;
};

const NinePatchCase kNinePatches[] = {
    {"hint_window.png", "tool-tip", {26, 25, 25, 18}},
    {"hint_window.png", "tutorial window", {26, 25, 20, 20}},
    {"hint_window.png", "training window", {30, 30, 30, 30}},
    {"hint_window_shade.png", "tool-tip", {26, 25, 25, 18}},
    {"hint_window_shade.png", "tutorial window", {26, 25, 20, 20}},
    {"hint_window_shade.png", "training window", {30, 30, 30, 30}},
    {"hint_window_shade.png", "artefact tool-tip", {50, 25, 46, 17}},
    {"artefact_tooltip.png", "artefact tool-tip", {50, 25, 46, 17}},
};

TEST(PaintedPictures, WindowCornersFitEveryBorderTheyAreCutWith) {
    for (const NinePatchCase& c : kNinePatches) {
        SCOPED_TRACE(std::string(c.picture) + " in the " + c.user);
        Picture picture(c.picture);
        ASSERT_TRUE(picture.Loaded());
        // The windows refuse pictures their borders do not fit into.
        ASSERT_LT(c.fixed.left + c.fixed.right, picture.width);
        ASSERT_LT(c.fixed.bottom + c.fixed.top, picture.height);
        ExpectStretchable(picture, c.fixed);
    }
}

TEST(PaintedPictures, WindowMiddlesAreSolidWhereTheTextGoes) {
    for (const char* name : {"hint_window.png", "artefact_tooltip.png"}) {
        SCOPED_TRACE(name);
        Picture picture(name);
        ASSERT_TRUE(picture.Loaded());
        EXPECT_EQ(picture.Alpha(picture.width / 2, picture.height / 2), 255);
        EXPECT_EQ(picture.Alpha(0, 0), 0) << "rounded corners leave the very corner clear";
    }
    Picture shade("hint_window_shade.png");
    ASSERT_TRUE(shade.Loaded());
    const int middle = shade.Alpha(shade.width / 2, shade.height / 2);
    EXPECT_GT(middle, 60);
    EXPECT_LT(middle, 200) << "a shadow lets the picture below show";
    EXPECT_EQ(shade.Channel(shade.width / 2, shade.height / 2, 0), 0);
}

// ---- Pictures drawn over others at fixed offsets ----

struct OverlayCase {
    const char* over;
    const char* under;
    int dx, dy;          // the over picture's lower-left corner from the under picture's
    bool onSolidGround;  // only over solid pixels (else anywhere within the picture below)
};

const OverlayCase kOverlays[] = {
    {"checkbox_on.png", "checkbox_off.png", 7, 8, false},
    {"slider_active.png", "slider_inactive.png", 7, 6, true},
};

TEST(PaintedPictures, OverlaysStayOnThePictureBelow) {
    for (const OverlayCase& c : kOverlays) {
        SCOPED_TRACE(c.over);
        Picture over(c.over), under(c.under);
        ASSERT_TRUE(over.Loaded() && under.Loaded());
        int outside = 0, painted = 0;
        for (int y = 0; y < over.height; ++y) {
            for (int x = 0; x < over.width; ++x) {
                if (over.Alpha(x, y) < 128) continue;
                ++painted;
                // In the under picture's rows (top first): the over picture's bottom row lies dy above its bottom.
                const int ux = x + c.dx, uy = under.height - c.dy - over.height + y;
                const bool within = ux >= 0 && uy >= 0 && ux < under.width && uy < under.height;
                if (!within || (c.onSolidGround && under.Alpha(ux, uy) < 255)) ++outside;
            }
        }
        EXPECT_GT(painted, 0);
        EXPECT_EQ(outside, 0);
    }
}

TEST(PaintedPictures, SliderFillEndsWhereTheGrooveEnds) {
    Picture track("slider_inactive.png"), fill("slider_active.png");
    ASSERT_TRUE(track.Loaded() && fill.Loaded());
    // Drawn 7 in from the track's left, the full fill must end 7 in from its right.
    EXPECT_EQ(fill.width, track.width - 14);
    EXPECT_GT(track.width - 28, 0) << "the handle's range";
}

// ---- Strips and grids cut into cells ----

TEST(PaintedPictures, CountryIconsFillTheirOwnCellsOnly) {
    Picture icons("country_icons.png");
    ASSERT_TRUE(icons.Loaded());
    std::vector<long> sums;
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(index);
        const int left = (index / 4) * 128, top = (index % 4) * 128;
        EXPECT_EQ(icons.Alpha(left + 64, top + 54), 255) << "the medallion's middle";
        // Clear edges keep filtering from blending a neighbour into the cell.
        for (int i = 0; i < 128; ++i) {
            ASSERT_EQ(icons.Alpha(left + i, top), 0);
            ASSERT_EQ(icons.Alpha(left + i, top + 127), 0);
            ASSERT_EQ(icons.Alpha(left, top + i), 0);
            ASSERT_EQ(icons.Alpha(left + 127, top + i), 0);
        }
        long sum = 0;
        for (int y = top; y < top + 128; ++y)
            for (int x = left; x < left + 128; ++x) sum += icons.Channel(x, y, 0) * 3 + icons.Channel(x, y, 1) * 5;
        sums.push_back(sum);
    }
    for (size_t a = 0; a < sums.size(); ++a)
        for (size_t b = a + 1; b < sums.size(); ++b) EXPECT_NE(sums[a], sums[b]) << "cells " << a << " and " << b;
}

TEST(PaintedPictures, LocksCoverLockedCellsAndNothingBeforeThem) {
    Picture lock("lock.png"), strip("small_backgrounds.png");
    ASSERT_TRUE(lock.Loaded() && strip.Loaded());
    for (int open = 0; open <= 7; ++open) {
        SCOPED_TRACE(open);
        // The lock is drawn from 2 before the first locked cell.
        const int from = 42 * open - 2;
        for (int x = std::max(from, 0); x < 42 * open; ++x)
            for (int y = 0; y < lock.height; ++y) ASSERT_EQ(lock.Alpha(x, y), 0) << x << ", " << y;
        for (int cell = open; cell < 7; ++cell) {
            const int middle = cell == 0 ? 21 : 42 * cell + 21;
            EXPECT_GT(lock.Alpha(middle, 5), 128) << "cell " << cell << " veiled";
            EXPECT_EQ(strip.Alpha(middle, lock.height / 2), 255) << "cell " << cell << " pictured";
        }
    }
}

TEST(PaintedPictures, ArrowsStayInTheCellsTheirDrawingCuts) {
    Picture arrow("arrow.png"), small("arrow_small.png");
    ASSERT_TRUE(arrow.Loaded() && small.Loaded());
    // Each half keeps clear of the split, so filtering does not mix arrow and shadow.
    for (int y = 0; y < arrow.height; ++y) {
        for (int x : {0, 62, 63, 64, 65, 127}) ASSERT_EQ(arrow.Alpha(x, y), 0) << x << ", " << y;
    }
    // The tip: the lowest painted row, in the middle of the left half, 6 above the bottom.
    int lowest = -1, tipX = 0;
    for (int y = 0; y < arrow.height; ++y)
        for (int x = 0; x < 64; ++x)
            if (arrow.Alpha(x, y) > 128) lowest = y, tipX = x;
    EXPECT_NEAR(lowest, arrow.height - 1 - 6, 2);
    EXPECT_NEAR(tipX, 32, 2);
    int outside = 0, inside = 0;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) (x < 40 && y < 40 ? inside : outside) += small.Alpha(x, y) > 0;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// ---- The screen frame and the scroll ----

TEST(PaintedPictures, ScreenFramePiecesJoinRoundTheEdge) {
    struct Piece {
        const char* name;
        int left, bottom;
    };
    const Piece pieces[] = {{"ramka_left.png", -2, 16}, {"ramka_right.png", 783, 16}, {"ramka_down.png", 0, 0},
                            {"ramka_up.png", 0, 583}};
    std::vector<Picture> pictures;
    for (const Piece& p : pieces) {
        pictures.emplace_back(p.name);
        ASSERT_TRUE(pictures.back().Loaded()) << p.name;
    }
    int gaps = 0, spills = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            float cover = 0;
            for (size_t i = 0; i < pictures.size(); ++i)
                cover = std::max(cover, pictures[i].AlphaOnScreen(pieces[i].left, pieces[i].bottom, x, y));
            const int edge = std::min(std::min(x, 799 - x), std::min(y, 599 - y));
            if (edge < 12 && cover < 1.0f) ++gaps;
            if (edge > 17 && cover > 0.0f) ++spills;
        }
    }
    EXPECT_EQ(gaps, 0) << "the band along the screen edge is closed";
    EXPECT_EQ(spills, 0) << "the frame keeps off the picture it frames";
}

TEST(PaintedPictures, ScrollEdgeStripRollsRoundWithoutASeam) {
    Picture edge("map_papper_small.png");
    ASSERT_TRUE(edge.Loaded());
    // It slides along its height: a power of two fills the texture, and the last
    // row leads back into the first.
    EXPECT_EQ(edge.height & (edge.height - 1), 0);
    int seams = 0;
    for (int x = 0; x < edge.width; ++x) seams += !edge.Same(x, 0, x, edge.height - 1, 24);
    EXPECT_EQ(seams, 0);
    Picture paper("map_papper.png");
    ASSERT_TRUE(paper.Loaded());
    for (int y = 0; y < paper.height; y += 16) EXPECT_EQ(paper.Alpha(paper.width / 2, y), 255) << y;
}

// ---- Pictures that repeat across their edges ----

TEST(PaintedPictures, ScrollingEffectPicturesTileWithoutASeam) {
    struct Case {
        const char* name;
        bool acrossLeftAndRight;
        bool acrossTopAndBottom;
    };
    // The rain's streaks run on from the bottom row into the top one as they scroll down; the ribbon's
    // band runs on from its right column into its left one along the strip. (Across the streaks a
    // column differs from its neighbour anyway: they are one pixel wide.)
    const Case cases[] = {{"rain2.png", false, true}, {"ribbon.png", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture(c.name);
        ASSERT_TRUE(picture.Loaded());
        int seams = 0;
        if (c.acrossLeftAndRight)
            for (int y = 0; y < picture.height; ++y) seams += picture.Same(0, y, picture.width - 1, y, 40) ? 0 : 1;
        if (c.acrossTopAndBottom)
            for (int x = 0; x < picture.width; ++x) seams += picture.Same(x, 0, x, picture.height - 1, 40) ? 0 : 1;
        EXPECT_EQ(seams, 0);
    }
}

// ---- The artefacts and their catalogue ----

// How many artefacts each stage's panel holds, besides its crystal: the levels list's rounds of the stage.
const int kStageArtefacts[] = {8, 8, 8, 12, 12, 12, 12};

TEST(PaintedPictures, EveryStageHasItsArtefactsAndItsCrystal) {
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(LoadXmlDocument(kTextures + "../Artefact.xml", doc) && doc.RootElement());
    std::map<std::string, int> ids;
    for (const Xml::TiXmlElement* a = doc.RootElement()->FirstChildElement("Artefact"); a;
         a = a->NextSiblingElement("Artefact"))
        ++ids[a->Attribute("idArtefact") ? a->Attribute("idArtefact") : ""];
    size_t expected = 0;
    for (int stage = 1; stage <= 7; ++stage) {
        expected += kStageArtefacts[stage - 1] + 1;
        EXPECT_EQ(ids["Crystal_" + std::to_string(stage)], 1) << stage;
        for (int n = 1; n <= kStageArtefacts[stage - 1]; ++n)
            EXPECT_EQ(ids["Artefact_" + std::to_string(stage) + "_" + std::to_string(n)], 1) << stage << " " << n;
        // The stone the stage brings to the altar.
        EXPECT_EQ(ids["Altar_" + std::to_string(stage)], 1) << stage;
        ++expected;
    }
    // The help screen's examples bring their own four.
    for (const char* id : {"Rome4", "Rome5", "Greece1", "RomeCrystal"}) {
        EXPECT_EQ(ids[id], 1) << id;
        ++expected;
    }
    EXPECT_EQ(ids.size(), expected) << "no artefact outside the stages and the help screen, none twice";
}

// The crystal the bonus level's scroll shows beside a stage's god is that stage's crystal, as the artefact panel
// and the crystal rising in the shrine show it: the middle of the scroll's picture has the colour of the stage's
// own crystal, nearer to it than to any other stage's.
TEST(PaintedPictures, TheScrollsCrystalOfAStageIsThatStagesCrystal) {
    // The gods in stage order, as the scroll shows them.
    const char* gods[] = {"mars", "apollo", "aphrodite", "el", "semiramis", "amun", "elissa"};
    struct Colour {
        double r = 0, g = 0, b = 0;
    };
    // The mean colour of the solid pixels in a box of 17 x 17 round (x, y).
    auto middle = [](const Picture& p, int x, int y) {
        Colour c;
        int n = 0;
        for (int j = y - 8; j <= y + 8; ++j) {
            for (int i = x - 8; i <= x + 8; ++i) {
                if (p.Alpha(i, j) < 250) continue;
                c.r += p.Channel(i, j, 0);
                c.g += p.Channel(i, j, 1);
                c.b += p.Channel(i, j, 2);
                ++n;
            }
        }
        if (n > 0) c = {c.r / n, c.g / n, c.b / n};
        return c;
    };
    auto distance = [](const Colour& a, const Colour& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    std::vector<Colour> crystals;
    for (int stage = 1; stage <= 7; ++stage) {
        const Picture crystal("../artefacts/Crystal_" + std::to_string(stage) + "/full.png");
        ASSERT_TRUE(crystal.Loaded()) << stage;
        crystals.push_back(middle(crystal, crystal.width / 2, crystal.height / 2));
    }
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(gods[stage - 1]);
        const Picture scroll(std::string("god_") + gods[stage - 1] + "_crystal.png");
        ASSERT_TRUE(scroll.Loaded());
        // The crystal stands in the middle of the god's width, 72 from the top.
        const Colour seen = middle(scroll, scroll.width / 2, 72);
        int nearest = 0;
        for (int k = 1; k < 7; ++k)
            if (distance(seen, crystals[size_t(k)]) < distance(seen, crystals[size_t(nearest)])) nearest = k;
        EXPECT_EQ(nearest + 1, stage) << "the scroll shows another stage's crystal";
        EXPECT_LT(distance(seen, crystals[size_t(stage - 1)]), 60) << "a colour of its own";
    }
}

// The altar stones: round and opaque, each with its own stage's gem in the middle, so that no two look alike in
// the side panel.
TEST(PaintedPictures, EachAltarStoneIsRoundWithItsOwnGem) {
    std::vector<std::array<int, 3>> gems;
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        const Picture stone("../artefacts/Altar_" + std::to_string(stage) + "/1.png");
        ASSERT_TRUE(stone.Loaded());
        const int m = stone.width / 2;
        EXPECT_EQ(stone.Alpha(0, 0), 0) << "a corner";
        EXPECT_EQ(stone.Alpha(m, 4), 255) << "the rim";
        // The gem's colour: the average of the ring between the sign and the gem's edge.
        std::array<int, 3> gem = {0, 0, 0};
        int count = 0;
        for (int y = 0; y < stone.height; ++y)
            for (int x = 0; x < stone.width; ++x) {
                const float d = std::hypot(float(x - m), float(y - m));
                if (d < 27 || d > 38) continue;
                for (int c = 0; c < 3; ++c) gem[c] += stone.Channel(x, y, c);
                ++count;
            }
        ASSERT_GT(count, 0);
        for (int& c : gem) c /= count;
        for (const std::array<int, 3>& other : gems)
            EXPECT_GT(std::abs(gem[0] - other[0]) + std::abs(gem[1] - other[1]) + std::abs(gem[2] - other[2]), 40);
        gems.push_back(gem);
    }
}

// The windows over the main menu (players, options, screensaver) letter their lines in dark ink straight on the
// window: inside its frame it is light parchment everywhere, and its rounded corners let the menu show.
TEST(PaintedPictures, TheMenuWindowIsParchmentInsideItsFrame) {
    const Picture window("menu_window.png");
    ASSERT_TRUE(window.Loaded());
    int looked = 0, light = 0;
    for (int y = 20; y < window.height - 24; y += 3) {
        for (int x = 20; x < window.width - 24; x += 3) {
            ++looked;
            ASSERT_EQ(window.Alpha(x, y), 255) << x << ", " << y;
            if (window.Channel(x, y, 0) > 190 && window.Channel(x, y, 1) > 160) ++light;
        }
    }
    EXPECT_GT(light, looked * 95 / 100);
    EXPECT_EQ(window.Alpha(0, 0), 0);
    EXPECT_EQ(window.Alpha(window.width - 1, 0), 0);
    // The frame round the paper is dark wood and gold, not paper.
    EXPECT_EQ(window.Alpha(6, window.height / 2), 255);
    EXPECT_LT(window.Channel(3, window.height / 2, 0) + window.Channel(3, window.height / 2, 1), 300);
}

// The altar level's frame pieces are drawn at fixed corners at their own size: together they must close the
// screen's edges round the scene and the side panel without a gap.
TEST(PaintedPictures, TheAltarFrameClosesTheScreensEdges) {
    const Picture bottom("../Levels/PrepareAltar/frame_bottom.png"), top("../Levels/PrepareAltar/frame_top.png");
    const Picture left("../Levels/PrepareAltar/frame_left.png"), right("../Levels/PrepareAltar/frame_right.png");
    const Picture shade("../Levels/PrepareAltar/frame_shade.png");
    EXPECT_EQ(bottom.width, 800);
    EXPECT_EQ(bottom.height, 18) << "from 0 up to the side pieces at 18";
    EXPECT_EQ(top.width, 800);
    EXPECT_EQ(569 + top.height, 600) << "from 569 up to the screen's top";
    EXPECT_EQ(18 + left.height, 569);
    EXPECT_EQ(18 + right.height, 569);
    EXPECT_EQ(511 + right.width, 800) << "the side panel reaches the right edge";
    EXPECT_EQ(shade.width, 800);
    EXPECT_EQ(shade.height, 600);
    // The panel is solid where the stones' cells lie.
    EXPECT_EQ(right.AlphaOnScreen(511, 18, 640, 200) , 1.0f);
}

// Every artefact's pieces, drawn at their places, give its whole picture: where a piece is solid the whole
// has its colour, nearly all of the whole is covered, and the small pictures have the size the panel's
// cells are drawn with.
TEST(PaintedPictures, ArtefactPiecesFitTogetherIntoTheWholePicture) {
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(LoadXmlDocument(kTextures + "../Artefact.xml", doc) && doc.RootElement());
    int artefactsSeen = 0;
    for (const Xml::TiXmlElement* a = doc.RootElement()->FirstChildElement("Artefact"); a;
         a = a->NextSiblingElement("Artefact")) {
        const std::string id = a->Attribute("idArtefact") ? a->Attribute("idArtefact") : "";
        SCOPED_TRACE(id);
        const std::string folder = "../artefacts/" + id + "/";
        if (std::string(a->Attribute("isPrepareLevel") ? a->Attribute("isPrepareLevel") : "") == "true") {
            // An altar stone is brought whole: one element, the stone itself, and its small picture.
            const Picture stone(folder + "1.png"), small(folder + "small.png");
            EXPECT_EQ(stone.width, 141);
            EXPECT_EQ(stone.height, 141);
            EXPECT_EQ(small.width, 56);
            EXPECT_EQ(small.height, 56);
            EXPECT_EQ(a->FirstChildElement("element"), a->LastChild("element")) << "one element";
            continue;
        }
        const Picture whole(folder + "full.png");
        ASSERT_EQ(whole.width, 141);
        ASSERT_EQ(whole.height, 141);
        for (const char* name : {"small.png", "smallSubstr.png"}) {
            const Picture small(folder + name);
            EXPECT_EQ(small.width, 56) << name;
            EXPECT_EQ(small.height, 56) << name;
        }
        EXPECT_EQ(Picture(folder + "substr.png").width, 141);
        const bool hasSmall = std::string(a->Attribute("hasSmallElements")) == "true";
        std::vector<int> covered(size_t(whole.width) * whole.height, 0);
        int k = 1, wrongColour = 0;
        for (const Xml::TiXmlElement* e = a->FirstChildElement("element"); e; e = e->NextSiblingElement("element"), ++k) {
            const Picture piece(folder + std::to_string(k) + ".png");
            ASSERT_TRUE(piece.Loaded()) << k;
            if (hasSmall) EXPECT_TRUE(Picture(folder + std::to_string(k) + "_small.png").Loaded()) << k;
            int x = -1, y = -1;
            e->QueryIntAttribute("x", &x);
            e->QueryIntAttribute("y", &y);
            // (x, y) is the piece's lower-left corner in the whole, y up.
            const int left = x, top = whole.height - (y + piece.height);
            ASSERT_TRUE(left >= 0 && top >= 0 && left + piece.width <= whole.width) << k;
            for (int py = 0; py < piece.height; ++py)
                for (int px = 0; px < piece.width; ++px) {
                    if (piece.Alpha(px, py) == 0) continue;
                    covered[size_t(top + py) * whole.width + left + px] = 1;
                    if (piece.Alpha(px, py) < 250) continue;
                    for (int c = 0; c < 3; ++c)
                        if (std::abs(piece.Channel(px, py, c) - whole.Channel(left + px, top + py, c)) > 12) {
                            ++wrongColour;
                            break;
                        }
                }
        }
        EXPECT_GE(k - 1, 3) << "an artefact has at least three pieces";
        EXPECT_EQ(wrongColour, 0);
        int solid = 0, bare = 0;
        for (int wy = 0; wy < whole.height; ++wy)
            for (int wx = 0; wx < whole.width; ++wx)
                if (whole.Alpha(wx, wy) >= 250) {
                    ++solid;
                    if (!covered[size_t(wy) * whole.width + wx]) ++bare;
                }
        EXPECT_GT(solid, 141 * 141 / 8) << "the object fills a good part of its picture";
        EXPECT_LE(bare * 100, solid) << "the pieces cover the whole";
        ++artefactsSeen;
    }
    // The stages' 79 and the help screen's four.
    EXPECT_EQ(artefactsSeen, 83);
}

}  // namespace
