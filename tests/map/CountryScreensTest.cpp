// The harbour, valley, coast, stadium and Egyptian screens: Phoenicia's night fires and its answer to a
// question, the rain's darkening by the day amount, waves, the waterfalls' colour of the hour, the rocking
// boats of Greece, and which screens take a press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../render/RecordingRender.h"
#include "TestSupport.h"
#include "core/Message.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "fx/FxModule.h"
#include "fx/ParticleEffect.h"
#include "fx/PlaneRain.h"
#include "map/CountryShade.h"
#include "map/CountryWave.h"
#include "map/DayColor.h"
#include "map/EgyptNew.h"
#include "map/Greece.h"
#include "map/Karfagen.h"
#include "map/Phoenicia.h"
#include "map/Rome.h"
#include "render/TexturedVertex.h"

namespace {

Xml::TiXmlElement ParseElement(const std::string& text) {
    Xml::TiXmlDocument doc;
    doc.Parse(text.c_str());
    return *doc.RootElement();
}

std::uint32_t Argb(const Color& c) {
    return static_cast<std::uint32_t>(c.alpha) << 24 | static_cast<std::uint32_t>(c.red) << 16 |
           static_cast<std::uint32_t>(c.green) << 8 | c.blue;
}

// A country screen built in a folder of its own (no pictures, no "backgrounds.xml" unless a test writes one),
// with the rain put back as it was.
class CountryScreens : public RecordingRender {
protected:
    void TearDown() override {
        PlaneRain& rain = ThePlaneRain();
        rain._raining = false;
        rain._intensity = 0.0f;
        rain._lightningActive = false;
        RecordingRender::TearDown();
    }

    template <class Screen>
    std::unique_ptr<Screen> Make(const std::string& type, const std::string& attributes = "") {
        const Xml::TiXmlElement elem = ParseElement("<" + type + " name='Background' " + attributes + "/>");
        return std::make_unique<Screen>("Background", &elem);
    }

    // The hour set as the scripts set it, and one step so that the day colour follows.
    template <class Screen>
    static void SetHour(Screen& screen, float h) {
        screen.AcceptMessage(Message("SetTime", std::to_string(h / 24.0f)));
        screen.Update(0.0f);
    }

    // The quads drawn without a texture whose every corner has this colour.
    int FlatDrawsOf(const Color& color) const {
        int n = 0;
        for (const platform::gpu::RecordedDraw& draw : device->Draws()) {
            if (draw.state.texture || draw.VertexCount() == 0) continue;
            bool all = true;
            for (int i = 0; i < draw.VertexCount(); ++i) all = all && draw.At<TexturedVertex>(i).diffuse == Argb(color);
            if (all) ++n;
        }
        return n;
    }

    testing_support::TempDir _dir;
    testing_support::ScopedWorkingDir _cwd{_dir.Path()};
};

TEST(PhoeniciaFires, TableOfHours) {
    struct Case {
        float hour;
        bool burns[3];
    };
    const Case cases[] = {
        {19.4f, {false, false, false}}, {19.41f, {true, true, false}}, {20.0f, {true, true, false}},
        {20.4f, {true, true, false}},   {20.41f, {true, true, true}},  {0.0f, {true, true, true}},
        {5.39f, {true, true, true}},    {5.4f, {true, true, false}},   {5.89f, {true, true, false}},
        {5.9f, {false, false, false}},  {12.0f, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hour " + std::to_string(c.hour));
        for (int fire = 0; fire < Phoenicia::kFireCount; ++fire) EXPECT_EQ(Phoenicia::FireBurns(fire, c.hour), c.burns[fire]);
    }
    EXPECT_FALSE(Phoenicia::FireBurns(3, 0.0f));
    EXPECT_FALSE(Phoenicia::FireBurns(-1, 0.0f));
}

// The fires are the screen's own effects: lit once when their hours come, kept while they hold, put out after;
// lit again, a fire is a new effect.
TEST_F(CountryScreens, PhoeniciaLightsItsFiresOnceAndAnewEachNight) {
    ASSERT_TRUE(LoadEffectsFromText(
        "<Root><Effect name=\"MikeaFlame1\"><ParticleSystem numOfParticles=\"3\" lifeInitial=\"1\"/></Effect>"
        "<Effect name=\"MikeaFlame2\"><ParticleSystem numOfParticles=\"3\" lifeInitial=\"1\"/></Effect></Root>"));
    {
        auto screen = Make<Phoenicia>("Phoenicia");
        auto ids = [&] {
            std::vector<std::uint64_t> out;
            for (ParticleEffect* fire : screen->_fires) out.push_back(fire ? fire->Id() : 0);
            return out;
        };
        SetHour(*screen, 21.0f);
        const std::vector<std::uint64_t> first = ids();
        ASSERT_NE(first[0], 0u);
        ASSERT_NE(first[2], 0u);
        EXPECT_FLOAT_EQ(screen->_fires[1]->posX, 417.0f);
        EXPECT_FLOAT_EQ(screen->_fires[2]->posY, 146.0f);
        SetHour(*screen, 3.0f);
        EXPECT_EQ(ids(), first) << "kept through the night";
        SetHour(*screen, 5.5f);
        EXPECT_EQ(ids(), (std::vector<std::uint64_t>{first[0], first[1], 0u}));
        SetHour(*screen, 12.0f);
        EXPECT_EQ(ids(), (std::vector<std::uint64_t>{0u, 0u, 0u}));
        SetHour(*screen, 22.0f);
        const std::vector<std::uint64_t> again = ids();
        for (int i = 0; i < Phoenicia::kFireCount; ++i) {
            EXPECT_NE(again[i], 0u);
            EXPECT_NE(again[i], first[i]) << "a new fire";
        }
    }
    Fx::Shutdown();
}

TEST(RainShade, AlphasByDayAmountAndIntensity) {
    struct Case {
        int d;
        float intensity;
        int grey, upper, lower;
    };
    const Case cases[] = {
        {0, 0.0f, 50, 0, 0},       // dry: nothing shows
        {0, -0.3f, 50, 0, 0},      {0, 0.5f, 50, 53, 5},     // night
        {0, 1.0f, 50, 107, 10},    {255, 2.0f, 141, 80, 10}, // full day, heavy rain held at the limits
        {127, 0.5f, 95, 47, 5},    {255, 0.25f, 141, 20, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("d " + std::to_string(c.d) + " intensity " + std::to_string(c.intensity));
        const Country::ForegroundShade shade = Country::ForegroundShadeFor(c.d, c.intensity);
        EXPECT_EQ(shade.upper, Color(c.grey, c.grey, c.grey, c.upper));
        EXPECT_EQ(shade.lower, Color(c.grey, c.grey, c.grey, c.lower));
    }
    EXPECT_EQ(Country::SkyShadeFor(0.5f), Color(100, 100, 100, 50));
    EXPECT_EQ(Country::SkyShadeFor(1.7f), Color(100, 100, 100, 100));
    EXPECT_EQ(Country::HorizonShadeFor(0.5f), Color(100, 100, 100, 70));
    EXPECT_EQ(Country::HorizonShadeFor(0.0f).alpha, 0);
}

TEST_F(CountryScreens, PhoeniciaShadesTheShowerByTheHour) {
    auto screen = Make<Phoenicia>("Phoenicia");
    PlaneRain& rain = ThePlaneRain();
    struct Case {
        float hour;
        int grey, upper;
    };
    for (const Case& c : {Case{0.0f, 50, 53}, Case{12.0f, 141, 40}}) {
        SCOPED_TRACE("hour " + std::to_string(c.hour));
        SetHour(*screen, c.hour);
        rain._raining = true;
        rain._intensity = 0.5f;
        device->ClearRecord();
        screen->Draw();
        // The foreground's flat rectangle, and the sky's grey over the horizon.
        EXPECT_EQ(FlatDrawsOf(Color(c.grey, c.grey, c.grey, c.upper)), 1);
        EXPECT_EQ(FlatDrawsOf(Color(100, 100, 100, 50)), 1);
    }
    rain._raining = false;
    device->ClearRecord();
    screen->Draw();
    EXPECT_EQ(FlatDrawsOf(Color(100, 100, 100, 50)), 0);
    EXPECT_EQ(FlatDrawsOf(Color(141, 141, 141, 40)), 0);
}

TEST_F(CountryScreens, GreeceBandAlongTheHorizonOnlyInRain) {
    auto screen = Make<Greece>("Greece");
    SetHour(*screen, 12.0f);
    PlaneRain& rain = ThePlaneRain();
    rain._raining = true;
    rain._intensity = 0.5f;
    device->ClearRecord();
    screen->Draw();
    EXPECT_EQ(FlatDrawsOf(Color(100, 100, 100, 70)), 1);   // the band's own rectangle
    EXPECT_EQ(FlatDrawsOf(Color(141, 141, 141, 40)), 1);   // the foreground, H 300
    rain._raining = false;
    device->ClearRecord();
    screen->Draw();
    EXPECT_EQ(FlatDrawsOf(Color(100, 100, 100, 70)), 0);
}

TEST_F(CountryScreens, KarfagenNeverDarkens) {
    auto screen = Make<Karfagen>("Karfagen");
    SetHour(*screen, 0.0f);
    PlaneRain& rain = ThePlaneRain();
    rain._raining = true;
    rain._intensity = 1.0f;
    device->ClearRecord();
    screen->Draw();
    EXPECT_EQ(FlatDrawsOf(Color(50, 50, 50, 107)), 0);
}

TEST_F(CountryScreens, ShadeLeavesOrRestoresTheCurrentTexture) {
    platform::gpu::Texture* texture = device->CreateTexture(4, 4, platform::gpu::Format::A8R8G8B8);
    for (bool rebind : {true, false}) {
        render->SetCurrentTexture(texture);
        Country::DrawForegroundShade(250, 0, 0.5f, rebind);
        EXPECT_EQ(render->GetCurrentTexture(), rebind ? texture : nullptr);
    }
    render->SetCurrentTexture(texture);
    Country::DrawSkyShade(0.5f);
    EXPECT_EQ(render->GetCurrentTexture(), texture);
    Country::DrawHorizonShade(0.5f);
    EXPECT_EQ(render->GetCurrentTexture(), nullptr);
    render->SetCurrentTexture(nullptr);
    texture->Release();
}

TEST_F(CountryScreens, PhoeniciaTellsTheTimeOfDay) {
    auto screen = Make<Phoenicia>("Phoenicia");
    struct Case {
        const char* time;
        const char* answer;
    };
    for (const Case& c : {Case{"0.5", "0.5"}, Case{"0.25", "0.25"}, Case{"0", "0"}, Case{"1.75", "0.75"}}) {
        screen->AcceptMessage(Message("SetTime", c.time));
        const Message answer = screen->QueryState(Message("Anything", "at all"));
        EXPECT_EQ(answer.getPublisher(), "TimeIs");
        EXPECT_EQ(answer.getData(), c.answer);
    }
    // The other screens answer nothing.
    auto rome = Make<Rome>("Rome");
    rome->AcceptMessage(Message("SetTime", "0.5"));
    EXPECT_EQ(rome->QueryState(Message("TimeIs")).getPublisher(), "");
}

TEST(CountryWaves, RestsThenRunsOneCycle) {
    // A quarter turn a second: one cycle takes 4 seconds.
    const Xml::TiXmlElement elem = ParseElement(
        "<Volna texNight='' texDay='' alpha='60' h='10' w='20' timeScale='1.5707963' pause='3' pauseTime='2'>"
        "<Position x='100' y='50'/></Volna>");
    CountryWave wave = CountryWave::Read(&elem);
    const float dt = 0.125f;
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) wave.Update(dt);
    };
    // Resting at the low point, at its lowest opacity.
    run(2.0f);
    EXPECT_FLOAT_EQ(wave.phase, CountryWave::kStartPhase);
    EXPECT_NEAR(wave.Place()._x, 100.0f, 1e-3f);
    EXPECT_NEAR(wave.Place()._y, 50.0f, 1e-3f);
    EXPECT_NEAR(wave.Opacity(), 60.0f, 1e-3f);
    // The rest ends once it is below zero: one more step, then half a cycle up to the top.
    run(0.125f);
    run(2.0f);
    EXPECT_NEAR(wave.Place()._x, 120.0f, 0.1f);
    EXPECT_NEAR(wave.Place()._y, 60.0f, 0.1f);
    EXPECT_FLOAT_EQ(wave.Opacity(), 255.0f);
    // Back down past three quarter turns: the phase wraps and the pause begins.
    run(2.125f);
    EXPECT_GE(wave.rest, 0.0f);
    EXPECT_LT(wave.phase, 0.0f);
    EXPECT_NEAR(wave.Place()._x, 100.0f, 0.5f);
    const float restingPhase = wave.phase;
    run(3.0f);
    EXPECT_FLOAT_EQ(wave.phase, restingPhase);
    run(0.25f);
    EXPECT_GT(wave.phase, restingPhase);
}

TEST(CountryWaves, OpacityAtTheEndsOfTheSwing) {
    struct Case {
        float alpha, phase, opacity;
    };
    const float low = CountryWave::kStartPhase, top = 1.5707963f;
    const Case cases[] = {{255, low, 255}, {255, 0, 255},   {255, top, 255}, {0, low, 0},
                          {0, top, 255},   {0, 0.0f, 143.5f}, {-20, low, -20}};
    for (const Case& c : cases) {
        CountryWave wave;
        wave.alpha = c.alpha;
        wave.phase = c.phase;
        SCOPED_TRACE("alpha " + std::to_string(c.alpha) + " phase " + std::to_string(c.phase));
        EXPECT_NEAR(wave.Opacity(), c.opacity, 0.01f);
    }
}

TEST(CountryWaves, SeaWaveDriftsAndJumpsBack) {
    CountryWave wave;
    wave.sea = true;
    wave.w = 30.0f;
    wave.h = 6.0f;
    wave.timeScale = 1.0f;
    wave.rest = -1.0f;
    wave.phase = 4.7f;
    const FPoint before = wave.Place();
    wave.Update(0.02f);  // past three quarter turns: back by a whole turn
    const FPoint after = wave.Place();
    // Less the little the step moved it on.
    EXPECT_NEAR(before._x - after._x, 2.0f * 30.0f - 30.0f * 0.02f / 3.1415925f, 0.01f);
    EXPECT_NEAR(before._y - after._y, 2.0f * 6.0f - 6.0f * 0.02f / 3.1415925f, 0.01f);
}

TEST(CountryWaves, ListStopsAtAnotherName) {
    const Xml::TiXmlElement group =
        ParseElement("<Volna><Volna alpha='1'/><Volna alpha='2'/><Other alpha='3'/><Volna alpha='4'/></Volna>");
    std::vector<CountryWave> waves;
    CountryWave::ReadAll(group.FirstChildElement("Volna"), waves);
    ASSERT_EQ(waves.size(), 3u);  // a later "Volna" after the other name counts again
    EXPECT_FLOAT_EQ(waves[1].alpha, 2.0f);
    EXPECT_FLOAT_EQ(waves[2].alpha, 4.0f);
}

TEST_F(CountryScreens, RomeWaterfallTintAtChosenHours) {
    auto rome = Make<Rome>("Rome");
    struct Case {
        float hour;
        Color first, others;
    };
    const Case cases[] = {
        {0.0f, Color(140, 140, 180, 255), Color(160, 160, 200, 255)},  // night: their own colours
        {22.0f, Color(140, 140, 180, 255), Color(160, 160, 200, 255)},
        {12.0f, Color(255, 255, 255, 255), Color(255, 255, 255, 255)},  // full day: the day colour
        // 6 o'clock: c (255, 75, 67, 127), half-way
        {6.0f, Color(197, 108, 124, 191), Color(207, 118, 134, 191)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hour " + std::to_string(c.hour));
        SetHour(*rome, c.hour);
        const Color day = rome->DayColor();
        for (int fall = 0; fall < Rome::kWaterfallCount; ++fall) {
            const Color k = Rome::WaterfallTint(fall, day);
            const Color& want = fall == 0 ? c.first : c.others;
            EXPECT_NEAR(k.red, want.red, 2);
            EXPECT_NEAR(k.green, want.green, 2);
            EXPECT_NEAR(k.blue, want.blue, 2);
            EXPECT_NEAR(k.alpha, want.alpha, 2);
        }
    }
}

TEST(GreeceBoats, PathOfABoatThatDoesNotDrift) {
    const Xml::TiXmlElement elem = ParseElement(
        "<Boat texDay='' texNight='' amp='10' speed='0' timeScale='1'><Position x='300' y='200'/></Boat>");
    GreeceBoat boat = GreeceBoat::Read(&elem);
    float lowest = 1e9f, highest = -1e9f, tilt = 0.0f, rainTilt = 0.0f;
    for (int i = 0; i < 700; ++i) {
        std::vector<GreeceBoat> one{boat};
        GreeceBoat::UpdateAll(one, 0.01f);
        boat = one.front();
        const FPoint at = boat.Place();
        EXPECT_FLOAT_EQ(at._x, 300.0f);
        lowest = std::min(lowest, at._y);
        highest = std::max(highest, at._y);
        tilt = std::max(tilt, std::fabs(boat.Tilt(0.0f)));
        rainTilt = std::max(rainTilt, std::fabs(boat.Tilt(1.0f)));
    }
    // A full turn of phase: it bobs by 2 each way and tilts by 10 degrees, 20 in heavy rain.
    EXPECT_NEAR(highest, 202.0f, 0.01f);
    EXPECT_NEAR(lowest, 198.0f, 0.01f);
    EXPECT_NEAR(tilt, 10.0f, 0.01f);
    EXPECT_NEAR(rainTilt, 20.0f, 0.02f);
}

TEST(GreeceBoats, DriftAndReading) {
    RandomSeed(77);
    const Xml::TiXmlElement group = ParseElement(
        "<Boats><Skip amp='1'/><Boat amp='5' speed='40' timeScale='2'><Position x='10' y='20'/></Boat>"
        "<Boat amp='5' speed='40' timeScale='2'><Position x='10' y='20'/></Boat><Other amp='7'/></Boats>");
    std::vector<GreeceBoat> boats(4);
    GreeceBoat::ReadAll(&group, boats);
    ASSERT_EQ(boats.size(), 3u);  // from the first "Boat" on, whatever the names after it
    EXPECT_FLOAT_EQ(boats[2].amplitude, 7.0f);
    EXPECT_NE(boats[0].phase, boats[1].phase);  // equal boats do not rock in step
    for (const GreeceBoat& boat : boats) {
        EXPECT_GE(boat.phase, 0.0f);
        EXPECT_LT(boat.phase, 100.0f);
    }
    // The sideways drift is slow: at phase 37 × quarter turn it stands out by the whole "speed".
    GreeceBoat boat = boats[0];
    boat.phase = 37.0f * 1.5707963f;
    EXPECT_NEAR(boat.Place()._x, 50.0f, 0.01f);
    EXPECT_NEAR(boat.Place()._y, 20.0f, 0.01f);
}

TEST_F(CountryScreens, WhichScreensTakeAPress) {
    const Point inside(400, 300);
    EXPECT_FALSE(Make<Phoenicia>("Phoenicia")->MouseDown(inside));
    EXPECT_FALSE(Make<Rome>("Rome")->MouseDown(inside));
    EXPECT_FALSE(Make<Greece>("Greece")->MouseDown(inside));
    EXPECT_TRUE(Make<Karfagen>("Karfagen")->MouseDown(inside));
    EXPECT_TRUE(Make<EgyptNew>("EgyptNew")->MouseDown(inside));
    // Made static by its layer, a screen stays where it is and lets the press through.
    EXPECT_FALSE(Make<Karfagen>("Karfagen", "static='true'")->MouseDown(inside));
    EXPECT_FALSE(Make<EgyptNew>("EgyptNew", "static='1'")->MouseDown(inside));
}

}  // namespace
