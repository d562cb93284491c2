// The altar's moving pieces in fixed steps: the frames' slide-in, the shake on each placement, the amulet's
// flight and charge with the flashes in path order, the seal presses read from the menu layout and fired in
// turn, and amulet data too short for the eight flashes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReportLog.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "hidden_object/AltarCeremony.h"
#include "levels/MenuEffectFile.h"

namespace {

using HiddenObject::AltarAmulet;
using HiddenObject::AltarCharge;
using HiddenObject::AltarFrameSlide;
using HiddenObject::AltarSealSequence;
using HiddenObject::AltarShake;

// An altar element with that many sectors and flash paths (each path three keys, colour by index).
std::string AltarElement(int sectors, int paths, bool withTextures = true) {
    // Builds the smallest element the readers accept, with the counts free so that short data can
    // be made as well. Sector i stands at (i, -i), and path i begins at x 100 + i with i as its
    // red value, so entries can be told apart. Without textures the amulet element is present but
    // has to be refused.
    std::string text = "<PrepareAltarLevel>";
    text += withTextures ? "<Amulet Texture=\"#Amulet\" TextureShade=\"#AmuletShade\">" : "<Amulet>";
    for (int i = 0; i < sectors; ++i)
        text += "<Sectors Texture=\"#Sector" + std::to_string(i) + "\"><Position x=\"" + std::to_string(i) +
                "\" y=\"-" + std::to_string(i) + "\"/></Sectors>";
    text += "</Amulet>";
    for (int i = 0; i < paths; ++i)
        text += "<FlashAmulet><Key x=\"" + std::to_string(100 + i) + "\" y=\"100\" Height=\"10\"/><Key x=\"200\" "
                "y=\"300\" Height=\"20\"/><Key x=\"282\" y=\"380\" Height=\"5\"/><Color r=\"" + std::to_string(i) +
                "\" g=\"0\" b=\"0\"/></FlashAmulet>";
    return text + "</PrepareAltarLevel>";
}

// Reads the amulet and the charge from one document, which stays alive beside them. A failed
// amulet read is only noted in read, and the paths are set regardless, so that a test can also
// drive incomplete data.
struct AltarData {
    Xml::TiXmlDocument doc;
    AltarAmulet amulet;
    AltarCharge charge;
    bool read = false;
    explicit AltarData(const std::string& text) {
        ParseXmlDocument(text, doc, "altar.xml");
        read = amulet.Read(doc.RootElement()->FirstChildElement("Amulet"), "altar.xml");
        charge.SetPaths(HiddenObject::ReadAmuletFlashPaths(doc.RootElement(), "altar.xml"));
    }
};

// The shifts and the fade expected once the slide has run for the given time.
struct SlideCase {
    float time;
    float x;
    float y;
    float fade;
};

TEST(AltarFrameSlide, TheFramesSlideInOnePieceAtATimeThenTheShadeFades) {
    // In the first second y falls from 500 to 0 as 500 * (1 - sin(t * pi / 2)): at 0.5 s that is
    // 500 * (1 - 0.7071), about 146.4. In the next second x does the same while y stays at 0. Only
    // then does the shade fade, half way at 2.5 s and complete in the last case.
    const std::vector<SlideCase> cases = {
        {0.5f, 500.0f, 500.0f * (1.0f - std::sin(0.25f * 3.14159265f)), 0.0f},
        {1.0f, 500.0f, 0.0f, 0.0f},
        {1.5f, 500.0f * (1.0f - std::sin(0.25f * 3.14159265f)), 0.0f, 0.0f},
        {2.0f, 0.0f, 0.0f, 0.0f},
        {2.5f, 0.0f, 0.0f, 0.5f},
        {4.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.time);
        AltarFrameSlide slide;
        int sounds = 0;
        // Rounded, not cut off: 0.05 is not exact in binary, and a quotient just under 10 would
        // otherwise lose a step.
        const int steps = static_cast<int>(std::lround(c.time / 0.05f));
        for (int i = 0; i < steps; ++i) sounds += slide.Update(0.05f) ? 1 : 0;
        // Update returns true exactly once, within the first half second, and not again by 4 s.
        EXPECT_EQ(sounds, 1);
        EXPECT_NEAR(slide.xShift, c.x, 0.05f);
        EXPECT_NEAR(slide.yShift, c.y, 0.05f);
        EXPECT_NEAR(slide.fade, c.fade, 0.01f);
        EXPECT_EQ(slide.IsIn(), c.time > 3.0f);
    }
}

TEST(AltarShake, StartsAndEndsAtRestStaysWithinFiveUnitsAndStopsAfterItsDuration) {
    // The seed makes the random part of the shake the same on every run.
    RandomSeed(7);
    AltarShake shake;
    EXPECT_FALSE(shake.IsRunning());
    shake.Start();
    ASSERT_TRUE(shake.IsRunning());
    EXPECT_NEAR(shake.Offset()._x, 0.0f, 0.001f);
    EXPECT_NEAR(shake.Offset()._y, 0.0f, 0.001f);
    float largest = 0.0f;
    int steps = 0;
    // The step limit ends the loop even if the shake should not; the count below would then fail
    // instead of the test hanging.
    while (shake.IsRunning() && steps < 1000) {
        largest = std::max({largest, std::fabs(shake.Offset()._x), std::fabs(shake.Offset()._y)});
        // The curve may pass its keys by a hair between them.
        EXPECT_LE(std::fabs(shake.Offset()._x), 5.01f);
        EXPECT_LE(std::fabs(shake.Offset()._y), 5.01f);
        shake.Update(0.01f);
        ++steps;
    }
    EXPECT_GT(largest, 0.5f);  // it does move
    EXPECT_EQ(steps, 181);     // 1.8 s at 0.01 s, ended on the step past it
    // After the end the offset is exactly zero, so what is drawn with it is back in its place.
    EXPECT_EQ(shake.Offset()._x, 0.0f);
    shake.Start();
    // Stop ends a shake that has only just begun, without waiting for its 1.8 s.
    shake.Stop();
    EXPECT_FALSE(shake.IsRunning());
}

TEST(AltarAmulet, FliesInChargesAndOpensTheClosingWindowAboutThreePointFourFiveSecondsAfterLanding) {
    RandomSeed(3);
    AltarData data(AltarElement(8, 8));
    ASSERT_TRUE(data.read);
    ASSERT_TRUE(data.charge.IsComplete(data.amulet, "altar.xml"));
    data.amulet.Reset();
    data.amulet.Start();
    const float dt = 0.01f;
    int step = 0;
    int landedAt = -1;
    int chargedAt = -1;
    int charges = 0;
    std::vector<int> order;
    // The loop runs a full 20 s, although landing and charging need about 4.45 s, so that a second
    // charge or a late flash would show up in the counts.
    while (step < 2000) {
        const int before = static_cast<int>(data.charge.Flashes().size());
        // The amulet moves before the charge, so on the very step it lands the charge already sees
        // it as charging and can start the first flash.
        const bool charged = data.amulet.Update(dt);
        const int started = data.charge.Update(dt, data.amulet);
        // New flashes are appended, so the last in the list is the one just started and its index
        // gives the order.
        if (started > 0 && data.charge.Flashes().size() > 0) order.push_back(data.charge.Flashes().back().Index());
        (void)before;
        // Only the first step in this state is kept; later ones would overwrite the landing time.
        if (data.amulet.GetState() == AltarAmulet::Charging && landedAt < 0) landedAt = step;
        if (charged) {
            ++charges;
            chargedAt = step;
        }
        ++step;
    }
    ASSERT_GE(landedAt, 0);
    EXPECT_NEAR(landedAt * dt, 1.0f, 0.02f);
    ASSERT_GE(chargedAt, 0);
    // The charging time is 3 / 0.87 = 3.448 s, about 345 steps, and the tolerance allows two steps
    // either way.
    EXPECT_NEAR((chargedAt - landedAt) * dt, 3.0f / 0.87f, 0.02f);
    EXPECT_EQ(charges, 1);
    EXPECT_EQ(data.amulet.GetState(), AltarAmulet::Charged);
    // The first flash starts on the first charging step, then paths 0..7 in turn, wrapping after 7.
    ASSERT_GE(order.size(), 9u);
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i % 8)) << i;
    // No flash starts once charged, and every flown flash lit its sector.
    EXPECT_TRUE(data.charge.Flashes().empty());
    for (const auto& sector : data.amulet.Sectors()) {
        EXPECT_TRUE(sector.lit);
        EXPECT_NEAR(sector.glow, 1.0f, 1e-6f);
    }
    // The amulet and the charge keep separate state, so both have to be reset before the ceremony
    // can run again from the first path.
    data.amulet.Reset();
    data.charge.Reset();
    EXPECT_EQ(data.amulet.GetState(), AltarAmulet::Hidden);
    EXPECT_EQ(data.charge.NextIndex(), 0);
    for (const auto& sector : data.amulet.Sectors()) EXPECT_FALSE(sector.lit);
}

TEST(AltarAmulet, AHitLowersTheScaleWhichGrowsBackToOne) {
    AltarData data(AltarElement(8, 8));
    data.amulet.Start();
    // Two seconds are past the landing at 1 s and well before the charge ends at about 4.45 s.
    for (int i = 0; i < 200; ++i) data.amulet.Update(0.01f);
    ASSERT_EQ(data.amulet.GetState(), AltarAmulet::Charging);
    // Fifteen hits of 0.02 take 0.3 off the full scale of 1.
    for (int i = 0; i < 15; ++i) data.amulet.LowerScale(0.02f);
    EXPECT_NEAR(data.amulet.Scale(), 0.7f, 1e-5f);
    data.amulet.Update(0.25f);
    EXPECT_NEAR(data.amulet.Scale(), 0.75f, 1e-5f);  // below 0.8: 0.2 per second
    // A negative amount raises the scale: 0.75 + 0.1 = 0.85, and 0.1 s at 0.1 per second then adds
    // 0.01.
    data.amulet.LowerScale(-0.1f);
    data.amulet.Update(0.1f);
    EXPECT_NEAR(data.amulet.Scale(), 0.86f, 1e-5f);  // below 0.9: 0.1 per second
    // From 0.86 this goes to 0.96, above 0.9, where 0.2 s at 0.05 per second takes 0.01 off.
    data.amulet.LowerScale(-0.1f);
    data.amulet.Update(0.2f);
    EXPECT_NEAR(data.amulet.Scale(), 0.95f, 1e-5f);  // above: it settles back by 0.05 per second
    // Falling above 0.9 and rising below it, the scale stays near that limit. One step of 0.1 s
    // lowers it by 0.005 at most, so a step across the limit does not get as far down as 0.89.
    for (int i = 0; i < 100; ++i) data.amulet.Update(0.1f);
    EXPECT_LE(data.amulet.Scale(), 1.0f);
    EXPECT_GE(data.amulet.Scale(), 0.89f);
}

struct ShortCase {
    int sectors;
    int paths;
    bool complete;
};

TEST(AltarCharge, FewerThanEightSectorsOrPathsAreReportedAndNeverIndexedPast) {
    // Eight of each is a minimum, not an exact count: 9 sectors with 12 paths are complete, and
    // still only the first eight indices are used.
    const std::vector<ShortCase> cases = {{8, 8, true}, {7, 8, false}, {8, 3, false}, {0, 0, false}, {9, 12, true}};
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.sectors) + " sectors, " + std::to_string(c.paths) + " paths");
        // The log stands before the data is read, so that reports made while reading are caught
        // too.
        testing_support::ReportLog log;
        AltarData data(AltarElement(c.sectors, c.paths));
        EXPECT_EQ(data.charge.IsComplete(data.amulet, "altar.xml"), c.complete);
        EXPECT_EQ(testing_support::CountMentions(log.Entries(), "eight of each are needed"), c.complete ? 0 : 1);
        // Even driven regardless, the charge never reaches past the lists.
        data.amulet.Start();
        // Six seconds cover the flight, the whole charge and some time after it.
        for (int i = 0; i < 600; ++i) {
            data.amulet.Update(0.01f);
            data.charge.Update(0.01f, data.amulet);
            EXPECT_LT(data.charge.NextIndex(), 8);
        }
    }
}

TEST(AltarAmulet, AMissingAmuletOrTextureIsRefused) {
    testing_support::ReportLog log;
    AltarAmulet amulet;
    // A null element is a plain refusal with its own report, different from the one for an amulet
    // without textures; the counts below tell the two apart.
    EXPECT_FALSE(amulet.Read(nullptr, "a.xml"));
    AltarData noTextures(AltarElement(8, 8, false));
    EXPECT_FALSE(noTextures.read);
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "has no \"Amulet\""), 1);
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "needs Texture and TextureShade"), 1);
}

// Each entry has a purpose: the first press carries every attribute, the second has no
// textureBack, the third no texture, and the rest bring the count to eight. The second Mult must
// be ignored, so its press must not turn up as a ninth.
const char* const kPresses = R"(<Menu><Mult>
  <Press texture="#P0" textureBack="#B0" pause="0.5" nameFireEffect="Flame0" pausePress="2" time_scale="1.5" nameEffect="n" regionId="r">
    <position x="100" y="200"/><posEffect x="1" y="2"/><posFire x="-3" y="4"/><Color r="10" g="20" b="30"/>
    <Number n="1"/><Number n="4"/></Press>
  <Press texture="#P1" pause="0.25" nameFireEffect="Flame1"><position x="150" y="200"/></Press>
  <Press pause="1"/>
  <Press texture="#P3" pause="1"/><Press texture="#P4" pause="1"/><Press texture="#P5" pause="1"/>
  <Press texture="#P6" pause="1"/><Press texture="#P7" pause="1"/>
</Mult><Mult><Press texture="#Other"/></Mult></Menu>)";

TEST(AltarSeal, PressesAreReadFromTheFirstMultSection) {
    testing_support::ReportLog log;
    const auto presses = HiddenObject::ReadAltarPresses(Levels::MenuEffectFile::FromText(kPresses));
    // The press without a texture is reported but still counted, so the presses after it keep
    // their positions.
    ASSERT_EQ(presses.size(), 8u);
    const AltarPress& p = presses[0];
    EXPECT_EQ(p.texture, "#P0");
    EXPECT_EQ(p.textureBack, "#B0");
    EXPECT_EQ(p.centre.x, 100);
    EXPECT_EQ(p.centre.y, 200);
    // The imprint offset comes from posEffect and the fire offset from posFire, both kept as
    // offsets and not added to the centre.
    EXPECT_EQ(p.imprintOffset.y, 2);
    EXPECT_EQ(p.fireOffset.x, -3);
    EXPECT_EQ(p.color, Color(10, 20, 30));
    EXPECT_FLOAT_EQ(p.pause, 0.5f);
    EXPECT_FLOAT_EQ(p.pausePress, 2.0f);
    EXPECT_FLOAT_EQ(p.timeScale, 1.5f);
    EXPECT_EQ(p.fireEffect, "Flame0");
    // Repeated Number elements are gathered in the order of the file.
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 4}));
    EXPECT_TRUE(presses[1].textureBack.empty());
    EXPECT_TRUE(presses[2].texture.empty());
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "has no texture"), 1);
    EXPECT_TRUE(HiddenObject::ReadAltarPresses(Levels::MenuEffectFile::FromText("<Menu/>")).empty());
}

TEST(AltarSeal, PressesFireAfterASecondThenByTheirPausesAtMostSevenAndGlintUntilStopped) {
    RandomSeed(11);
    AltarSealSequence seal;
    seal.Start(HiddenObject::ReadAltarPresses(Levels::MenuEffectFile::FromText(kPresses)));
    ASSERT_TRUE(seal.IsRunning());
    for (const AltarPress& p : seal.Presses()) {
        // Each glint starts with a random wait below zero, so the presses do not all shine at the
        // same moment.
        EXPECT_GE(p.glintClock, -15.0f);
        EXPECT_LE(p.glintClock, -5.0f);
        EXPECT_TRUE(p.glintOn);
    }
    // Update returns the index of the press that fires on that step, or -1 for none; -1 here
    // likewise means not fired.
    std::vector<int> firedAt(8, -1);
    // The first press fires at 1 s and each next one after the pause of the press before it: 1,
    // 1.5, 1.75, 2.75, 3.75, 4.75 and 5.75 s. An eighth would be due at 6.75 s, so the 12 s of the
    // loop are enough to see that it does not come.
    for (int step = 0; step < 1200; ++step) {
        const int fired = seal.Update(0.01f);
        if (fired >= 0) firedAt[fired] = step;
    }
    EXPECT_EQ(seal.Fired(), 7);
    EXPECT_EQ(firedAt[7], -1);  // the eighth press never fires
    EXPECT_NEAR(firedAt[0] * 0.01f, 1.0f, 0.015f);
    EXPECT_NEAR((firedAt[1] - firedAt[0]) * 0.01f, 0.5f, 0.015f);
    EXPECT_NEAR((firedAt[2] - firedAt[1]) * 0.01f, 0.25f, 0.015f);
    // A fired press glints 2 s at a time (clock -1 to 2 at 1.5 a second), then waits again.
    AltarPress& first = seal.Presses()[0];
    // The clock is set by hand to the start of a glint, which spares the test the random wait.
    first.glintClock = -1.0f;
    float shining = 0.0f;
    // Three units at 1.5 a second take about 200 steps. The loop also ends when the clock jumps
    // back below -1, which is how a restart shows itself.
    for (int step = 0; step < 300 && first.glintClock < 2.0f && first.glintClock >= -1.0f; ++step) {
        seal.Update(0.01f);
        if (first.GlintAlpha() > 0.0f) shining += 0.01f;
    }
    EXPECT_NEAR(shining, 2.0f, 0.03f);
    EXPECT_LT(first.glintClock, -3.0f + 0.001f);  // restarted at a random pause
    // Stopping hides every glint at once, wherever its clock stands.
    seal.StopGlints();
    for (const AltarPress& p : seal.Presses()) {
        EXPECT_FALSE(p.glintOn);
        EXPECT_EQ(p.GlintAlpha(), 0.0f);
    }
    // A stopped clock still runs on, but halts at 2 instead of restarting, so after 10 s it rests
    // exactly there.
    for (int step = 0; step < 100; ++step) seal.Update(0.1f);
    EXPECT_EQ(seal.Presses()[0].glintClock, 2.0f);
    seal.End();
    EXPECT_FALSE(seal.IsRunning());
    // After End even a step longer than any pause fires nothing.
    EXPECT_EQ(seal.Update(5.0f), -1);
}

}  // namespace
