// The Pantheon's stones: their names, the mouse over them (found through the pictures' hit masks), the symbol
// fade, the crumbling fragments and the intro copies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PantheonPictures.h"
#include "fx/EffectsContainer.h"
#include "map/FonStone.h"
#include "platform/gpu/GpuTypes.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"

using namespace pantheon_test;

namespace {

// The extra text goes inside the opening tag, so it must be attributes, not child elements. The
// element's place, 12.7 and -3.9, is fractional on purpose of the truncation check, and the
// fragments sit in a Section nested in another Section.
std::string StoneElement(const std::string& texture, const std::string& extra = "") {
    return "<Stone texture='" + texture +
           "' texSimvol='' texElement='' texFall='#Fall' texScroll='' text='' soundName='StoneTrack' Number='3' " +
           extra +
           "><position x='100' y='200'/><posSimvol x='110' y='210'/><posElement x='120' y='220'/>"
           "<ElementFullParam x='12.7' y='-3.9' rotation='90' width='40'/>"
           "<Section><Section tex='' MAX_TIME='2' scale='0.5' alpha='0.25' rotation='90'>"
           "<Position x='30' y='40'/><ToPosition x='130' y='-160'/></Section>"
           "<Section tex='' MAX_TIME='1' scale='1' alpha='1' rotation='0'><Position x='0' y='0'/>"
           "<ToPosition x='0' y='0'/></Section></Section></Stone>";
}

// The element is gone once the stone is returned, so the stone has to hold all it needs itself.
FonStone ReadStone(const std::string& texture, const std::string& extra = "") {
    const Xml::TiXmlElement elem = ParseElement(StoneElement(texture, extra));
    FonStone stone;
    stone.Read(&elem);
    return stone;
}

// The alpha bytes of the quads drawn since the mark, split by blending: normal, then additive.
struct DrawnAlphas {
    std::vector<int> normal, additive;
};

// The mark must be taken after earlier quads have been sent off, or they would be counted here
// too. Ending the frame at the start does the same for the quads under test, so they are in the
// list before it is read.
DrawnAlphas AlphasSince(testing_support::RecordingRenderDevice& device, size_t mark) {
    namespace gpu = platform::gpu;
    device.Render().EndFrame();
    DrawnAlphas alphas;
    const auto& draws = device.Device().Draws();
    for (size_t i = mark; i < draws.size(); ++i) {
        // Additive blending is told by its destination factor of one; anything else is filed as
        // normal.
        const bool additive = draws[i].state.Get(gpu::RenderState::DestBlend) == gpu::BlendOne;
        // One draw may hold several quads in a batch. Stepping by four vertices gives one opacity
        // for each quad, read from the top byte of its first vertex.
        for (int v = 0; v < draws[i].VertexCount(); v += 4)
            (additive ? alphas.additive : alphas.normal)
                .push_back(static_cast<int>(draws[i].At<TexturedVertex>(v).diffuse >> 24));
    }
    return alphas;
}

}  // namespace

TEST(PantheonStoneNames, NameIsTheTextureIdAfterItsPrefix) {
    struct Case {
        const char* id;
        const char* name;
    };
    // The prefix is 14 characters long. A name of exactly that length leaves nothing behind it,
    // and shorter ones must give an empty name too instead of being cut past their end.
    const Case cases[] = {{"#PhanteonStoneZeus", "Zeus"},
                          {"#PhanteonStoneHera", "Hera"},
                          {"#PhanteonStone", ""},  // exactly the prefix
                          {"#Short", ""},          // shorter than the prefix
                          {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(FonStone::NameFromTextureId(c.id), c.name) << c.id;
}

TEST(PantheonStoneNames, ElementRotationIsKeptWithinAHalfTurn) {
    struct Case {
        float read, kept;
    };
    // The angle is negated and then brought above -180 and up to 180 by a full turn if needed: 270
    // becomes -270 + 360 = 90. 180 stays 180, because -180 is outside the range.
    const Case cases[] = {{90.0f, -90.0f}, {270.0f, 90.0f}, {0.0f, 0.0f}, {180.0f, 180.0f}, {-30.0f, 30.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(FonStone::ElementRotation(c.read), c.kept) << c.read;
}

TEST(PantheonStoneNames, GlowAlphaStaysWithinOpacity) {
    struct Case {
        float glow, alpha;
    };
    // The values follow (glow - 0.5) x 0.6, held between 0 and 1: a glow of 2 gives 0.9, 0.2 would
    // give -0.18 and becomes 0, and 10 would give 5.7 and becomes 1.
    const Case cases[] = {{1.0f, 0.3f}, {0.5f, 0.0f}, {0.2f, 0.0f}, {2.0f, 0.9f}, {10.0f, 1.0f}};
    for (const Case& c : cases) EXPECT_NEAR(FonStone::GlowAlpha(c.glow), c.alpha, 1e-6f) << c.glow;
}

TEST_F(PantheonFixture, StoneReadsItsElementAndFragments) {
    FonStone stone = ReadStone("#PhanteonStoneZeus");
    EXPECT_EQ(stone.name, "Zeus");
    EXPECT_NE(stone.texture, nullptr);
    EXPECT_EQ(stone.texture->_addressMode, 1);  // clamped
    EXPECT_EQ(stone.texture->_filter, 1);       // linear
    // Without a textureOver attribute there is neither a highlight picture nor a place for it. An
    // empty attribute, tried further down, counts as no highlight as well.
    EXPECT_EQ(stone.textureOver, nullptr);
    EXPECT_EQ(stone.positionOver, Point());
    EXPECT_EQ(stone.position, Point(100, 200));
    EXPECT_EQ(stone.symbolPosition, Point(110, 210));
    EXPECT_EQ(stone.elementPosition, Point(120, 220));
    // The fractions are cut towards zero: 12.7 becomes 12 and -3.9 becomes -3, where rounding down
    // would give -4.
    EXPECT_EQ(stone.elementX, 12);
    EXPECT_EQ(stone.elementY, -3);
    // The 90 from the XML has gone through ElementRotation, which turns it into -90.
    EXPECT_FLOAT_EQ(stone.elementRotation, -90.0f);
    EXPECT_FLOAT_EQ(stone.elementWidth, 40.0f);
    EXPECT_EQ(stone.number, 3);
    EXPECT_EQ(stone.fallTextureName, "#Fall");
    EXPECT_EQ(stone.soundName, "StoneTrack");
    ASSERT_EQ(stone.pieces.size(), 2u);
    EXPECT_EQ(stone.pieces[0].toPosition, Point(130, -160));
    EXPECT_FLOAT_EQ(stone.pieces[0].maxTime, 2.0f);
    // A stone that has just been read shows its symbol at full opacity; the fade starts from
    // there.
    EXPECT_TRUE(stone.symbolVisible);
    EXPECT_FLOAT_EQ(stone.symbolAlpha, 255.0f);

    // A highlight is read with its place only when it is named.
    FonStone lit = ReadStone("#PhanteonStoneHera", "textureOver='#PhanteonStoneHera'");
    FonStone empty = ReadStone("#PhanteonStoneHera", "textureOver=''");
    const Xml::TiXmlElement withPlace = ParseElement(
        "<Stone texture='#PhanteonStoneHera' textureOver='#PhanteonStoneHera'><positionOver x='7' y='8'/></Stone>");
    FonStone placed;
    placed.Read(&withPlace);
    EXPECT_NE(lit.textureOver, nullptr);
    EXPECT_EQ(empty.textureOver, nullptr);
    EXPECT_EQ(placed.positionOver, Point(7, 8));
}

TEST_F(PantheonFixture, HoverCodesFollowTheHitMask) {
    FonStone stone = ReadStone("#PhanteonStoneZeus");
    // Without this call there would be no rectangle to test the mouse against, so a stone has to
    // be drawn before its first MouseMove.
    stone.Draw();  // the hit rectangle comes from the drawing
    EXPECT_EQ(stone.hitRect, Rect(100, 200, kStoneWidth, kStoneHeight));
    // The steps depend on each other, because the code compares the new hit with the remembered
    // hover: Entered and Left mark a change, Still and Outside mean none. Reordering the rows
    // changes the expected codes.
    struct Case {
        Point mouse;
        bool disabled;
        int code;
        bool hovered;
    };
    // The left half of the picture is solid, the right half clear.
    const Case cases[] = {
        {Point(50, 50), false, FonStone::Outside, false},    // outside the rectangle
        {Point(110, 210), false, FonStone::Entered, true},   // on the solid half
        {Point(131, 231), false, FonStone::Still, true},     // still on it
        {Point(140, 210), false, FonStone::Left, false},     // inside the rectangle, on a clear pixel
        {Point(140, 210), false, FonStone::Outside, false},  // still clear
        {Point(100, 200), false, FonStone::Entered, true},   // the lower-left corner belongs to it
        {Point(164, 200), false, FonStone::Left, false},     // the right edge does not
        {Point(120, 231), false, FonStone::Entered, true},
        {Point(120, 232), false, FonStone::Left, false},     // nor the top edge
        {Point(110, 210), false, FonStone::Entered, true},
        {Point(110, 210), true, FonStone::Outside, false},   // an earlier stone has the mouse
        {Point(110, 210), false, FonStone::Entered, true},
    };
    // The rectangle includes its left and bottom edges but not the right and top ones: 100 + 64 =
    // 164 and 200 + 32 = 232 are outside. The disabled step returns Outside and not Left although
    // the stone was hovered, and it clears the hover, so the next step enters again.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(stone.MouseMove(c.mouse, c.disabled), c.code) << "step " << i;
        EXPECT_EQ(stone.hovered, c.hovered) << "step " << i;
    }
}

TEST_F(PantheonFixture, MovingFromStoneToStoneLeavesOneAndEntersTheOther) {
    FonStone first = ReadStone("#PhanteonStoneZeus");
    FonStone second = ReadStone("#PhanteonStoneHera");
    // Moved before drawing, since the hit rectangle follows the position at the time of Draw.
    second.position = Point(300, 200);
    first.Draw();
    second.Draw();
    EXPECT_EQ(first.MouseMove(Point(110, 210), false), FonStone::Entered);
    // The second argument tells a stone that one before it already has the mouse. Once the first
    // stone has reported Left it is free again, and the second can be entered in the same round.
    EXPECT_EQ(second.MouseMove(Point(110, 210), true), FonStone::Outside);
    EXPECT_EQ(first.MouseMove(Point(310, 210), false), FonStone::Left);
    EXPECT_EQ(second.MouseMove(Point(310, 210), false), FonStone::Entered);
}

TEST_F(PantheonFixture, StoneWithoutHitMaskIsNeverUnderTheMouseAndSaysSoOnce) {
    FonStone stone = ReadStone("#PhanteonStonePlain");
    stone.Draw();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stone.MouseMove(Point(110, 210), false), FonStone::Outside);
        EXPECT_FALSE(stone.hovered);
    }
    // Three mouse moves must leave a single message about the missing mask, otherwise every
    // movement of the mouse would add a line to the log.
    int told = 0;
    for (const testing_support::LogEntry& e : log.Entries())
        if (e.title == "Pantheon scene" && e.Mentions("\"PhanteonStonePlain\" has no hit mask")) ++told;
    EXPECT_EQ(told, 1);
    // The stone has to notice the missing mask by itself, before asking the picture for a hit,
    // because that call would log its own failed check.
    EXPECT_EQ(log.Count("_biteMask != NULL"), 0);  // the hit test was not asked
}

TEST_F(PantheonFixture, StoneGlowsAdditivelyOverItsPicture) {
    struct Case {
        float glow;
        int glowAlpha;
    };
    // The glow's opacity is GlowAlpha x 255 with the fraction cut off: 0.3 x 255 = 76.5 gives 76.
    // A glow of 3 would give 1.5 and is held at 1, so 255.
    const Case cases[] = {{1.0f, 76}, {0.5f, 0}, {3.0f, 255}};
    for (const Case& c : cases) {
        FonStone stone = ReadStone("#PhanteonStoneZeus");
        stone.glow = c.glow;
        device.Render().EndFrame();
        const size_t mark = device.Device().Draws().size();
        stone.Draw();
        const DrawnAlphas alphas = AlphasSince(device, mark);
        SCOPED_TRACE(c.glow);
        ASSERT_EQ(alphas.normal.size(), 1u);  // the stone (no element or highlight picture here)
        EXPECT_EQ(alphas.normal[0], 255);
        if (c.glowAlpha == 0) {
            EXPECT_TRUE(alphas.additive.empty());  // an invisible glow costs no draw
        } else {
            ASSERT_EQ(alphas.additive.size(), 1u);  // its glow
            EXPECT_EQ(alphas.additive[0], c.glowAlpha);
        }
    }
}

TEST_F(PantheonFixture, FadingSymbolDrawsWithItsAlpha) {
    FonStone stone = ReadStone("#PhanteonStoneHera");
    // The symbol borrows the stone's picture, because ReadStone leaves the symbol's texture name
    // empty.
    stone.symbolTexture = stone.texture;
    stone.symbolFading = true;
    stone.symbolAlpha = 102.0f;
    device.Render().EndFrame();
    size_t mark = device.Device().Draws().size();
    stone.DrawSymbol();
    DrawnAlphas alphas = AlphasSince(device, mark);
    ASSERT_EQ(alphas.normal.size(), 1u);
    EXPECT_EQ(alphas.normal[0], 102);
    ASSERT_EQ(alphas.additive.size(), 1u);
    // The symbol's glow is weakened by its fade: 102 / 255 = 0.4, times 0.3 for the default glow,
    // times 255 is 30.6, cut to 30.
    EXPECT_EQ(alphas.additive[0], static_cast<int>(0.4f * 0.3f * 255.0f));
    // A fade value out of range is reported once and drawn within range.
    stone.symbolAlpha = 300.0f;
    mark = device.Device().Draws().size();
    // 300 / 255 is above 1, so the check on the opacity fails. Two draws with the same value must
    // log it once, and both quads come out at 255.
    stone.DrawSymbol();
    stone.DrawSymbol();
    alphas = AlphasSince(device, mark);
    EXPECT_EQ(log.Count("0 <= a && a <= 1"), 1);
    ASSERT_EQ(alphas.normal.size(), 2u);
    EXPECT_EQ(alphas.normal[0], 255);
    stone.symbolVisible = false;
    mark = device.Device().Draws().size();
    stone.DrawSymbol();
    alphas = AlphasSince(device, mark);
    EXPECT_TRUE(alphas.normal.empty() && alphas.additive.empty());
}

TEST(PantheonStoneFade, SymbolFadeReportsItsEndOnce) {
    struct Case {
        float start, dt;
        int frameOfEnd;  // the frame on which the fade reports its end
    };
    const Case cases[] = {
        {255.0f, 0.01f, 255},  // 2.55 s from full opacity
        {100.0f, 1.0f, 1},     // lands exactly on 0
        {100.0f, 0.6f, 2},     // goes below 0
        {0.5f, 0.1f, 1},
    };
    for (const Case& c : cases) {
        FonStone stone;
        stone.symbolAlpha = c.start;
        stone.symbolFading = true;
        int ends = 0, frameOfEnd = 0;
        // The loop runs far past the end of every fade, so an end that was reported again on later
        // frames would show up in the count.
        for (int frame = 1; frame <= 400; ++frame) {
            if (stone.UpdateSymbolFade(c.dt)) {
                ++ends;
                frameOfEnd = frame;
            }
        }
        SCOPED_TRACE(c.start);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(frameOfEnd, c.frameOfEnd);
        EXPECT_EQ(stone.symbolAlpha, 0.0f);
    }
    FonStone still;  // not fading: nothing happens
    // Even a step long enough to finish a whole fade does nothing while symbolFading is off.
    EXPECT_FALSE(still.UpdateSymbolFade(10.0f));
    EXPECT_EQ(still.symbolAlpha, 255.0f);
}

TEST(PantheonStoneFragments, TrembleShakeAndFall) {
    FonStonePiece piece;
    piece.maxTime = 2.0f;
    // The three states treat their clock differently: Appear holds it at 1, Shake passes to Fall
    // once it is above 1, and Fall lets it run without a limit.
    piece.Update(5.0f);  // the tremble holds at 1 second
    EXPECT_EQ(piece.state, FonStonePiece::Appear);
    EXPECT_FLOAT_EQ(piece.time, 1.0f);
    piece.state = FonStonePiece::Shake;
    piece.time = 0.0f;
    for (int i = 0; i < 4; ++i) piece.Update(0.25f);
    EXPECT_EQ(piece.state, FonStonePiece::Shake);  // at 1, not past it
    // The change to Fall sets the clock to 0 and does not carry over the 0.05 s by which the shake
    // was exceeded.
    piece.Update(0.05f);
    EXPECT_EQ(piece.state, FonStonePiece::Fall);
    EXPECT_FLOAT_EQ(piece.time, 0.0f);
    piece.Update(7.0f);
    EXPECT_FLOAT_EQ(piece.time, 7.0f);  // a fall's clock runs on

    struct Case {
        int state;
        float time, offset;
    };
    const Case cases[] = {{FonStonePiece::Appear, 0.4f, 0.15f}, {FonStonePiece::Appear, 0.9f, 0.0f},
                          {FonStonePiece::Shake, 0.5f, 8.0f * std::sin(0.25f * 3.14159265f)},
                          {FonStonePiece::Shake, 1.0f, 0.0f}, {FonStonePiece::Shake, 1.5f, 0.0f}};
    for (const Case& c : cases) {
        FonStonePiece p;
        p.state = c.state;
        p.time = c.time;
        // The offset starts at -1, a value none of the cases expect, so a Swing that left it
        // untouched would fail. At the end of the shake and beyond it the offset must be exactly
        // still, not swing to the other side.
        float offset = -1.0f, angle = 0.0f;
        p.Swing(offset, angle);
        EXPECT_NEAR(offset, c.offset, 1e-4f) << c.state << " at " << c.time;
    }
}

TEST_F(PantheonFixture, CrumblingStartsEveryFragmentShakingWithDust) {
    FonStone stone = ReadStone("#PhanteonStoneZeus");
    // Crumbling marks the stone as broken, adds one dust effect and puts all fragments into Shake
    // together. The break timer starts running at once, while the fall timer waits for the falling
    // flag.
    stone.StartCrumble();
    EXPECT_TRUE(stone.broken);
    EXPECT_EQ(stone.effects->Count(), 1u);
    for (const FonStonePiece& piece : stone.pieces) EXPECT_EQ(piece.state, FonStonePiece::Shake);
    stone.Update(0.5f);
    EXPECT_FLOAT_EQ(stone.breakTimer, 0.5f);
    EXPECT_FLOAT_EQ(stone.fallTimer, 0.0f);  // not falling yet
    stone.falling = true;
    stone.Update(0.25f);
    EXPECT_FLOAT_EQ(stone.fallTimer, 0.25f);
    EXPECT_FLOAT_EQ(stone.pieces[0].time, 0.75f);
    // The argument becomes the opacity of the fragments, and a second dust effect joins the first.
    stone.ShowDust(0.5f);
    EXPECT_FLOAT_EQ(stone.fragmentAlpha, 0.5f);
    EXPECT_EQ(stone.effects->Count(), 2u);
    // With the fragments fading in as well, a broken stone steps its fragments twice.
    stone.Update(0.1f);
    EXPECT_FLOAT_EQ(stone.fragmentAlpha, 0.6f);
    // 0.75 + 2 x 0.1 = 0.95: one step for being broken and one for fading in. It stays below 1, so
    // the shake has not yet turned into a fall and reset the clock.
    EXPECT_NEAR(stone.pieces[0].time, 0.95f, 1e-5f);
}

TEST(PantheonIntroStones, WaitRiseAndFade) {
    FonStone stone;
    stone.position = Point(5, 6);
    // The second argument is the starting progress, and a negative one is a wait: -2 means two
    // seconds before the stone begins to rise. The copy takes its position from the stone.
    FonIntroStone intro(stone, -2.0f);
    EXPECT_EQ(intro.position, Point(5, 6));
    intro.Update(1.0f);
    EXPECT_FLOAT_EQ(intro.progress, -1.0f);  // waiting
    EXPECT_FLOAT_EQ(intro.alpha, 1.0f);
    intro.Update(1.0f);
    // The wait passes at one unit a second and has just reached 0. The rise is slower, 0.9 a
    // second, so this step gives 0.9 and the next one 0.9 + 0.2 x 0.9 = 1.08.
    intro.Update(1.0f);
    EXPECT_NEAR(intro.progress, 0.9f, 1e-5f);
    intro.Update(0.2f);
    EXPECT_NEAR(intro.progress, 1.08f, 1e-5f);
    // Past 1 the fade begins and fadeTime counts down from 1.5. With half of it left the opacity
    // is sin(0.5 x pi/2), about 0.71, so it drops slowly at first and faster towards the end.
    intro.Update(0.75f);  // fading: half of 1.5 s gone
    EXPECT_NEAR(intro.fadeTime, 0.75f, 1e-5f);
    EXPECT_NEAR(intro.alpha, std::sin(0.25f * 3.14159265f), 1e-5f);
    // Ten more seconds run every clock into its limit: the fade stops at 0 and not below, and the
    // progress stops at 2.
    for (int i = 0; i < 100; ++i) intro.Update(0.1f);
    EXPECT_FLOAT_EQ(intro.fadeTime, 0.0f);
    EXPECT_NEAR(intro.alpha, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(intro.progress, 2.0f);
    intro.symbolFading = true;
    // The symbol of an intro stone loses 40 units a second, 255 - 40 = 215, slower than the 100 of
    // a stone's own fade. Ten further seconds would take it to -185, and it is held at 0.
    intro.Update(1.0f);
    EXPECT_FLOAT_EQ(intro.symbolAlpha, 215.0f);
    for (int i = 0; i < 10; ++i) intro.Update(1.0f);
    EXPECT_FLOAT_EQ(intro.symbolAlpha, 0.0f);
}
