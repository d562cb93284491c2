// Emitter definitions and running emitters, stepped with a fixed step and the game's seeded generator.
#include "fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FxFixture.h"
#include "TestFonts.h"
#include "core/Color.h"
#include "platform/paths/DataFile.h"
#include "render/TexturedVertex.h"

namespace {

using platform::gpu::RenderState;

// Directions and the angle parameter are radians in a particle but degrees in the definition
// files. Dividing by this turns a particle's value into degrees, and multiplying turns an expected
// value in degrees into radians.
constexpr float kDegree = 3.14159265f / 180.0f;

// The tests go through the XML loader: Define writes one element, loads it and hands back a copy
// of the stored definition, so a test moves and steps its own emitter and leaves the definition
// alone. Most tests then call Reset, which gives the particles their first birth, and step with
// Update or Run.
class ParticleSystemTest : public FxTest {
protected:
    void SetUp() override {
        FxTest::SetUp();
        // Define falls back on this picture when a test names none. The test of pictures outside
        // the game folder also counts on its width of 32.
        WritePicture("textures\\Particles\\dot.png", 32, 32);
    }

    // The definition made of one ParticleSystem element with these attributes and children.
    ParticleSystem Define(const std::string& attributes, const std::string& children = "") {
        // The number goes on counting across tests in one process. A name that came back would be
        // read into the earlier definition, which would keep whatever the new attributes do not
        // set.
        static int serial = 0;
        const std::string name = "System" + std::to_string(++serial);
        // An element may not carry the same attribute twice in XML, so the default picture is
        // added only when the attributes do not already hold "texture=".
        const std::string texture = attributes.find("texture=") == std::string::npos ? "texture=\"dot.png\" " : "";
        // EXPECT is used here and not ASSERT, since the ASSERT macros return without a value and
        // do not compile in a function that has to return a ParticleSystem.
        EXPECT_TRUE(LoadParticlesFromText(Doc("<ParticleSystem name=\"" + name + "\" " + texture + attributes + ">" +
                                              children + "</ParticleSystem>")));
        EXPECT_TRUE(HasParticleSystemDefinition(name)) << attributes;
        return GetParticleSystemDefinition(name);
    }

    // Steps the emitter itself, taken by reference, a whole number of times. The quotient is
    // rounded and not cut, so a division that lands a hair under a whole number loses no step:
    // 1.05 s in steps of 0.05 is 21 updates.
    static void Run(ParticleSystem& s, float seconds, float step = 0.01f) {
        const int steps = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < steps; ++i) s.Update(step);
    }
};

TEST_F(ParticleSystemTest, FilesThatAreNoDocumentAddNothing) {
    struct Case {
        const char* name;
        const char* text;
        bool parsed;
    };
    // The last field tells whether the text was accepted as a document, not whether it defined
    // anything: a bare root and an element without a name both count as parsed. The last case
    // names an Effect "Fx", which must not turn up among the particle systems.
    const Case cases[] = {
        {"empty", "", false},
        {"junk", "this is no XML <<<", false},
        {"root only", "<Particles/>", true},
        {"no name", "<Particles><ParticleSystem numOfParticles=\"5\"/></Particles>", true},
        {"other elements", "<Particles><Effect name=\"Fx\"/></Particles>", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadParticlesFromText(c.text), c.parsed) << c.name;
        EXPECT_FALSE(HasParticleSystemDefinition("Fx")) << c.name;
    }
    LoadParticleSystemFile("NoSuchFile.xml");
    // The count covers the whole test, so neither the broken texts, the system without a name nor
    // the file that does not exist may leave a report.
    EXPECT_EQ(reports->Total(), 0);
}

// A 50 MB "Particles.xml" froze the game for 20 s and took 2 GB.
TEST_F(ParticleSystemTest, AFileLargerThanAnyOfOursIsNotRead) {
    const std::string system = "<ParticleSystem name=\"Large\" texture=\"dot.png\" numOfParticles=\"5\"/>";
    // The file that is too large has to come first. Once the smaller one has defined "Large" the
    // name stays known, and the check for the refused file could no longer tell the two apart.
    for (bool fits : {false, true}) {
        const std::string head = "<Particles>" + system + "<!--", tail = "--></Particles>";
        // The two sizes lie on both sides of the limit: one byte over it is refused, exactly at it
        // is read. Spaces inside an XML comment fill the file up to the size, so both files hold
        // the same well-formed document.
        const size_t size = platform::kMaxXmlFileBytes + (fits ? 0 : 1);
        Write("Large.xml", head + std::string(size - head.size() - tail.size(), ' ') + tail);
        LoadParticleSystemFile("Large.xml");
        EXPECT_EQ(HasParticleSystemDefinition("Large"), fits);
    }
}

TEST_F(ParticleSystemTest, TheParticleCountIsRequiredAndKeptWithinTheBatch) {
    struct Case {
        const char* count;
        bool defined;
        int particles;
    };
    // Counts are clamped and not refused: 500 becomes 300, -7 becomes 0, and 300 itself passes
    // unchanged. Leaving the attribute out is the one case here in which no definition is made.
    const Case cases[] = {{"numOfParticles=\"500\"", true, 300}, {"numOfParticles=\"300\"", true, 300},
                          {"numOfParticles=\"-7\"", true, 0},    {"numOfParticles=\"12\"", true, 12},
                          {"", false, 0}};
    int serial = 0;
    for (const Case& c : cases) {
        const std::string name = "Count" + std::to_string(++serial);
        ClearLog();
        LoadParticlesFromText(
            Doc("<ParticleSystem name=\"" + name + "\" texture=\"dot.png\" " + c.count + "/>"));
        ASSERT_EQ(HasParticleSystemDefinition(name), c.defined) << c.count;
        if (c.defined) {
            EXPECT_EQ(GetParticleSystemDefinition(name).NumParticles(), c.particles);
        }
        // Clamping happens without a word. A report about numOfParticles is expected exactly when
        // the attribute is missing, and clearing the log before each load keeps the reports of one
        // case out of the next.
        EXPECT_EQ(Reported("numOfParticles"), !c.defined) << c.count;
    }
}

TEST_F(ParticleSystemTest, ASpriteSheetWhoseFramesDoNotFitItsPictureIsRefused) {
    WritePicture("textures\\Particles\\sheet.png", 128, 64);
    // The sheet is 128 x 64. The first entry breaks only the lower bound of the width, the second
    // only the upper bound of the height (65 against 64), and the third breaks both lower bounds.
    const char* const frames[] = {"frameWidth=\"0\" frameHeight=\"32\"", "frameWidth=\"32\" frameHeight=\"65\"",
                                  "frameWidth=\"-3\" frameHeight=\"-3\""};
    int serial = 0;
    for (const char* f : frames) {
        const std::string name = "Sheet" + std::to_string(++serial);
        ClearLog();
        LoadParticlesFromText(Doc("<ParticleSystem name=\"" + name +
                                  "\" texture=\"sheet.png\" isAnimation=\"true\" numOfParticles=\"4\" " + f + "/>"));
        EXPECT_FALSE(HasParticleSystemDefinition(name)) << f;
        // A report carries the text of the condition that failed, so these strings must match the
        // loader's conditions letter for letter. Both conditions are tested even when the first
        // fails, which is why the third entry gives two reports and the others one.
        EXPECT_EQ(reports->Count("1 <= _frameWidth && _frameWidth <= _tex.image.width") +
                      reports->Count("1 <= _frameHeight && _frameHeight <= _tex.image.height"),
                  serial == 3 ? 2 : 1)
            << f;
    }
    // The same frame sizes on a picture that is no sprite sheet are reported, and the emitter runs.
    LoadParticlesFromText(
        Doc("<ParticleSystem name=\"Plain\" texture=\"sheet.png\" numOfParticles=\"4\" frameWidth=\"0\"/>"));
    ASSERT_TRUE(HasParticleSystemDefinition("Plain"));
    ParticleSystem plain = GetParticleSystemDefinition("Plain");
    // Nothing is checked after these calls: the test passes when an emitter with a frame width of
    // 0 gets through birth, a step and drawing.
    plain.Reset();
    plain.Update(0.5f);
    plain.Draw();
}

// A particle picture led out of the game folder, up with ".." or by a link that points out, is never read.
TEST_F(ParticleSystemTest, APictureOutsideTheGameFolderIsNotRead) {
    WritePicture("textures\\Particles\\far.png", 32, 32);
    testing_support::TempDir elsewhere;
    const std::string outside = std::filesystem::path(elsewhere.Path()).filename().string() + "/far.png";
    // The picture is first written inside the game folder and then moved out, so a readable
    // picture really lies at the outside path and a size of 0 below cannot come from a missing
    // file.
    std::filesystem::rename(folder / "textures/Particles/far.png", elsewhere / "far.png");
    // A relative link is resolved from the folder that holds it: the three steps up leave
    // Particles, textures and the game folder. This works because both temporary folders lie side
    // by side in the same parent folder.
    std::filesystem::create_symlink("../../../" + outside, folder / "textures/Particles/far.png");
    const struct {
        const char* name;
        std::string texture;
    } cases[] = {{"Up", "textures\\..\\..\\" + outside}, {"Link", "far.png"}, {"Inside", "dot.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        ASSERT_TRUE(LoadParticlesFromText(Doc(std::string("<ParticleSystem name=\"") + c.name + "\" texture=\"" +
                                              c.texture + "\" numOfParticles=\"4\"/>")));
        ASSERT_TRUE(HasParticleSystemDefinition(c.name));
        const bool inside = std::string(c.name) == "Inside";
        // A refused picture does not cost the system its definition: it stays defined with a
        // texture whose image has no size. The case "Inside" shows that the same loading path does
        // read a picture from within the folder.
        EXPECT_EQ(GetParticleSystemDefinition(c.name).GetTexture()._image.width, inside ? 32 : 0);
        EXPECT_EQ(testing_support::CountMentions(reports->Entries(), "outside the game folder"), inside ? 0 : 1)
            << reports->Text();
    }
}

TEST_F(ParticleSystemTest, ANameGivenTwiceIsLoggedAndReadIntoOneDefinition) {
    LoadParticlesFromText(Doc(
        "<ParticleSystem name=\"Twice\" texture=\"dot.png\" numOfParticles=\"8\" lifeInitial=\"2\"/>"
        "<ParticleSystem name=\"Twice\" lifeInitial=\"3\" emitterType=\"line\" lineLength=\"40\"/>"));
    // The message says that the particle system Twice already exists. The second element is still
    // applied: it overrides the life, 2 becoming 3, while the count it does not mention keeps its
    // value of 8.
    EXPECT_TRUE(Reported("Система частиц Twice уже существует!"));
    ParticleSystem s = GetParticleSystemDefinition("Twice");
    EXPECT_EQ(s.NumParticles(), 8) << "the count the first element gave stays";
    s.Reset();
    for (const Particle& p : s.Particles()) {
        EXPECT_NEAR(p.life, 3.0f, 0.002f);
        EXPECT_EQ(p.shapeY, 0.0f) << "the line the second element asked for";
    }
}

// A file that repeats one name thousands of times, or gives thousands of systems no count, costs a few lines of
// log: each fault once with its first system, then the count of the rest.
TEST_F(ParticleSystemTest, ThousandsOfFaultyEntriesAreToldOnceWithTheCountOfTheRest) {
    std::string text;
    // Of the 5001 elements named "Again" the first defines the system and 5000 repeat it: one is
    // told and 4999 are counted. Each of the 5001 systems without a count is faulty, so there one
    // is told and 5000 are counted.
    for (int i = 0; i < 5001; ++i) {
        text += "<ParticleSystem name=\"Again\" texture=\"dot.png\" numOfParticles=\"1\"/>";
        text += "<ParticleSystem name=\"NoCount" + std::to_string(i) + "\" texture=\"dot.png\"/>";
    }
    ClearLog();
    EXPECT_TRUE(LoadParticlesFromText(Doc(text)));
    EXPECT_TRUE(HasParticleSystemDefinition("Again"));
    EXPECT_EQ(test_fonts::Mentions(*reports, "Система частиц Again уже существует!"), 2)
        << "its red entry and the assertion report, once";
    EXPECT_EQ(test_fonts::Mentions(*reports, "a name given twice: and 4999 more"), 1);
    EXPECT_EQ(test_fonts::Mentions(*reports, "NoCount0 gives no"), 2);
    EXPECT_EQ(test_fonts::Mentions(*reports, "NoCount1 gives no"), 0);
    EXPECT_EQ(test_fonts::Mentions(*reports, "no \"numOfParticles\": and 5000 more"), 1);
    // Two entries for the first case of each fault and one line with the rest make three for each
    // of the two faults, six in all.
    EXPECT_LE(reports->Entries().size(), 6u);
}

TEST_F(ParticleSystemTest, AMissingNameIsLoggedOnceAndGivesAnEmitterWithoutParticles) {
    // The lookup gives back a usable emitter even for an unknown name, one with no particles, so a
    // caller needs no null check. The message, that the system was not found, comes with the first
    // lookup of a name only.
    ParticleSystem& first = FindParticleSystemDefinition("NoSuchSystem");
    EXPECT_EQ(first.NumParticles(), 0);
    EXPECT_TRUE(Reported("Система частиц NoSuchSystem не найдена!"));
    ClearLog();
    FindParticleSystemDefinition("NoSuchSystem");
    EXPECT_FALSE(Reported("NoSuchSystem"));
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifeAndAreBornAgainUntilTheyAreCounted) {
    ParticleSystem s = Define("numOfParticles=\"20\" lifeInitial=\"1\"");
    s.Reset();
    for (const Particle& p : s.Particles()) {
        EXPECT_GT(p.life, 0.998f);
        EXPECT_LE(p.life, 1.0f);
        EXPECT_GE(p.age, 0.0f) << "no start time: born at once";
    }
    Run(s, 0.9f);
    for (const Particle& p : s.Particles()) EXPECT_NEAR(p.age, 0.9f, 0.01f);
    // At 1.1 s each particle has passed its life of at most 1 s and started again, so its age is
    // about 0.1 and not 1.1.
    Run(s, 0.2f);
    for (const Particle& p : s.Particles()) {
        EXPECT_TRUE(p.alive);
        EXPECT_LT(p.age, 0.2f) << "born again";
    }
    // From here on a particle that reaches the end of its life stays dead and is counted. A
    // further 1.1 s is longer than any life of this emitter, so all twenty must have ended.
    s.StopAndCount();
    Run(s, 1.1f);
    EXPECT_EQ(s.DeadCount(), 20);
    for (const Particle& p : s.Particles()) EXPECT_FALSE(p.alive);
}

TEST_F(ParticleSystemTest, ALifeOfZeroNeverEnds) {
    ParticleSystem s = Define("numOfParticles=\"5\" lifeInitial=\"0\" lifeVariation=\"0\"");
    s.Reset();
    // Even an emitter told to stop keeps these particles: with a life of 0 there is no end to
    // reach, so the dead count stays 0 after 500 steps. The tolerance on the age covers the
    // rounding of that many additions.
    s.StopAndCount();
    Run(s, 50.0f, 0.1f);
    EXPECT_EQ(s.DeadCount(), 0);
    for (const Particle& p : s.Particles()) {
        EXPECT_TRUE(p.alive);
        EXPECT_NEAR(p.age, 50.0f, 0.05f);
    }
}

TEST_F(ParticleSystemTest, AStartTimeSpreadsTheFirstBirths) {
    ParticleSystem s = Define("numOfParticles=\"200\" lifeInitial=\"10\" startTime=\"2\"");
    s.Reset();
    // A particle that waits has a negative age, which is its delay counted down: an age of -1.5
    // means birth in 1.5 s. It is born when the age reaches 0.
    int waiting = 0;
    for (const Particle& p : s.Particles()) {
        EXPECT_LE(p.age, 0.0f);
        EXPECT_GT(p.age, -2.0f);
        if (p.age < 0.0f) ++waiting;
    }
    EXPECT_GE(waiting, 199) << "a delay drawn as 0 is the only birth at once";
    Run(s, 1.0f, 0.05f);
    int born = 0;
    for (const Particle& p : s.Particles()) born += p.age >= 0.0f ? 1 : 0;
    // Delays spread evenly over 2 s leave about 100 of the 200 born after 1 s. The bounds lie some
    // four standard deviations (about 7 each) away, so an ordinary draw stays inside them.
    EXPECT_GT(born, 70);
    EXPECT_LT(born, 130);
    Run(s, 1.05f, 0.05f);
    for (const Particle& p : s.Particles()) EXPECT_GE(p.age, 0.0f);
}

TEST_F(ParticleSystemTest, EmitterShapesPlaceAndAimTheParticles) {
    struct Case {
        const char* attributes;
        float xFrom, xTo, yFrom, yTo;  // the birth offsets
        float directionFrom, directionTo;  // degrees
    };
    // Lines and rectangles aim at right angles to themselves, so 90 is added to the emitter angle,
    // and the range is split around the result: 90 + 10 with a range of 20 gives 90 to 110. An
    // orientation of 90 turns both the line and its aim, giving 180. Without a type the particles
    // start at one point and the angle is taken as it stands, 45.
    const Case cases[] = {
        {"emitterType=\"line\" lineLength=\"100\" emitterAngle=\"10\" emitterRange=\"20\"", -50, 50, 0, 0, 90, 110},
        {"emitterType=\"line\" lineLength=\"100\" emitterOrientation=\"90\"", 0, 0, -50, 50, 180, 180},
        {"emitterType=\"rect\" rectWidth=\"40\" rectHeight=\"10\"", -20, 20, -5, 5, 90, 90},
        {"emitterAngle=\"45\" emitterRange=\"0\"", 0, 0, 0, 0, 45, 45},
    };
    for (const Case& c : cases) {
        ParticleSystem s = Define(std::string("numOfParticles=\"100\" lifeInitial=\"1\" ") + c.attributes);
        // The place must be set before Reset, because each particle takes the emitter's position
        // as its origin when it is born. The shape offsets checked below are kept apart from that
        // origin.
        s._x = 200.0f;
        s._y = 300.0f;
        s.Reset();
        for (const Particle& p : s.Particles()) {
            EXPECT_GE(p.shapeX, c.xFrom - 0.01f) << c.attributes;
            EXPECT_LE(p.shapeX, c.xTo + 0.01f) << c.attributes;
            EXPECT_GE(p.shapeY, c.yFrom - 0.01f) << c.attributes;
            EXPECT_LE(p.shapeY, c.yTo + 0.01f) << c.attributes;
            EXPECT_GE(p.direction / kDegree, c.directionFrom - 0.1f) << c.attributes;
            EXPECT_LE(p.direction / kDegree, c.directionTo + 0.1f) << c.attributes;
            EXPECT_EQ(p.originX, 200.0f);
            EXPECT_EQ(p.originY, 300.0f);
        }
    }
}

TEST_F(ParticleSystemTest, AnEllipseRingPlacesParticlesBetweenItsRadii) {
    ParticleSystem s = Define(
        "numOfParticles=\"200\" lifeInitial=\"1\" emitterType=\"ellipse\" ellipseRHor=\"100\" ellipseRVert=\"50\" "
        "ellipseThickness=\"10\"");
    s.Reset();
    for (const Particle& p : s.Particles()) {
        // On the ring: (x / a)^2 + (y / b)^2 = 1 for some a in 95..105, b in 45..55.
        const float inner = std::pow(p.shapeX / 105.0f, 2) + std::pow(p.shapeY / 55.0f, 2);
        const float outer = std::pow(p.shapeX / 95.0f, 2) + std::pow(p.shapeY / 45.0f, 2);
        // The thickness of 10 lies half on each side of the radii. A point of the ring is on or
        // inside the largest ellipse, so its first sum is at most 1, and on or outside the
        // smallest, so its second is at least 1. For (100, 0) they are about 0.907 and 1.108.
        EXPECT_LE(inner, 1.001f);
        EXPECT_GE(outer, 0.999f);
    }
}

TEST_F(ParticleSystemTest, EvenDirectionsSpreadByParticleIndex) {
    ParticleSystem s = Define("numOfParticles=\"4\" lifeInitial=\"1\" isEqual=\"true\" emitterRange=\"360\"");
    s.Reset();
    // Four particles over 360 degrees stand 90 apart, starting at minus half the range. The last
    // stops one step short of +180, which would be the same direction as -180.
    const float expected[] = {-180.0f, -90.0f, 0.0f, 90.0f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.Particles()[i].direction / kDegree, expected[i], 0.01f);
}

TEST_F(ParticleSystemTest, ACurveCarriesAValueOverTheParticlesLife) {
    ParticleSystem s = Define("numOfParticles=\"10\" lifeInitial=\"1\"",
                              "<Param name=\"alpha\"><spline><key initial=\"1\"/><key initial=\"0\"/></spline></Param>");
    s.Reset();
    for (const Particle& p : s.Particles()) EXPECT_NEAR(p.params[PARAM_ALPHA].value, 1.0f, 0.0011f);
    // Keys at times 0 and 1, each tangent half the fall: the Hermite curve at a quarter and at half the life.
    s.Update(0.25f);
    // At t = 0.25 the Hermite weights are 0.84375 for the first key and 0.140625 and -0.046875 for
    // the two tangents of -0.5: 0.84375 - 0.0703125 + 0.0234375 = 0.796875. A straight line would
    // give 0.75. At half the life the two tangents cancel and 0.5 is left.
    for (const Particle& p : s.Particles()) EXPECT_NEAR(p.params[PARAM_ALPHA].value, 0.796875f, 0.003f);
    s.Update(0.25f);
    for (const Particle& p : s.Particles()) EXPECT_NEAR(p.params[PARAM_ALPHA].value, 0.5f, 0.003f);
    // The total comes to 0.997 s and stays just under the life, which is drawn slightly short of
    // 1. A full second could carry particles into their next life, where alpha is 1 again.
    s.Update(0.497f);
    for (const Particle& p : s.Particles()) EXPECT_NEAR(p.params[PARAM_ALPHA].value, 0.0f, 0.003f);
}

TEST_F(ParticleSystemTest, AnOffsetKeyAddsTheValueJustDrawnForTheKeyBefore) {
    ParticleSystem s = Define("numOfParticles=\"30\" lifeInitial=\"1\"",
                              "<Param name=\"x\"><spline><key initial=\"10\" variation=\"5\"/>"
                              "<key initial=\"100\" variation=\"1\" offset=\"true\"/></spline></Param>");
    s.Reset();
    for (const Particle& p : s.Particles()) {
        const auto& keys = p.params[PARAM_X].spline.Keys();
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_GE(keys[0].value, 5.0f);
        EXPECT_LT(keys[0].value, 15.0f);
        // The difference is checked because the second key builds on the value drawn for this
        // particle, not on the file's 10. If the first key came out as 12, the second lies between
        // 111 and 113.
        EXPECT_GE(keys[1].value - keys[0].value, 99.0f);
        EXPECT_LT(keys[1].value - keys[0].value, 101.0f);
    }
}

TEST_F(ParticleSystemTest, RatesAndAccelerationsMoveValuesAndAnglesAreDegreesInTheFile) {
    ParticleSystem s = Define("numOfParticles=\"3\" lifeInitial=\"10\"",
                              "<Param name=\"size\" initial=\"10\" d=\"4\" d2=\"2\"/>"
                              "<Param name=\"angle\" initial=\"90\" d=\"180\"/>");
    s.Reset();
    Run(s, 1.0f, 0.001f);
    for (const Particle& p : s.Particles()) {
        // size = 10 + 4t + t^2 at t = 1, stepped in thousandths.
        EXPECT_NEAR(p.params[PARAM_SIZE].value, 15.0f, 0.01f);
        // The file's 90 degrees plus 180 degrees a second for one second make 270, held by the
        // particle in radians. The rate is converted like the start value, or the sum would be far
        // off.
        EXPECT_NEAR(p.params[PARAM_ANGLE].value, 270.0f * kDegree, 0.01f);
    }
}

TEST_F(ParticleSystemTest, VelocityParticlesTravelAlongTheirDirection) {
    ParticleSystem s = Define("numOfParticles=\"2\" lifeInitial=\"10\" isVelocity=\"true\" emitterAngle=\"90\"",
                              "<Param name=\"v\" initial=\"50\"/><Param name=\"x\" initial=\"500\"/>");
    s.Reset();
    Run(s, 2.0f, 0.01f);
    for (const Particle& p : s.Particles()) {
        // The direction and the spin, drawn from ranges of no width, fall a few thousandths short.
        EXPECT_NEAR(p.travelledX, 0.0f, 0.5f);
        // 50 units a second for 2 s at 90 degrees go wholly into y. The way covered is kept in its
        // own pair of fields, so PARAM_X does not change with it.
        EXPECT_NEAR(p.travelledY, 100.0f, 0.2f);
        EXPECT_NEAR(p.params[PARAM_X].value, 500.0f, 0.01f) << "x stands still in velocity mode";
    }
}

TEST_F(ParticleSystemTest, ASpriteSheetCyclesItsFramesAndWraps) {
    WritePicture("textures\\Particles\\sheet.png", 128, 64);
    ParticleSystem s = Define(
        "numOfParticles=\"1\" lifeInitial=\"100\" texture=\"sheet.png\" isAnimation=\"true\" frameWidth=\"32\" "
        "frameHeight=\"32\"",
        "<Param name=\"fps\" initial=\"8\"/><Param name=\"size\" initial=\"16\"/><Param name=\"alpha\" initial=\"255\"/>");
    s.Reset();
    const Particle& p = s.Particles()[0];
    // Cells of 32 x 32 in a picture of 128 x 64 make 4 columns and 2 rows, so the frames are
    // numbered 0 to 7.
    EXPECT_EQ(p.lastFrame, 7);
    // Two seconds in steps of 1/64: sixteen frames (one less when the drawn rate falls just short
    // of 8), each the next one, 7 followed by 0.
    int changes = 0, wraps = 0;
    // A step of 1/64 s is exact in binary, so 128 of them add up to 2 s without rounding. At 8
    // frames a second a frame lasts about eight updates, so no update should skip a frame.
    for (int i = 0; i < 128; ++i) {
        const int before = p.frame;
        s.Update(1.0f / 64);
        if (p.frame == before) continue;
        ++changes;
        EXPECT_EQ(p.frame, (before + 1) % 8);
        wraps += p.frame == 0 ? 1 : 0;
    }
    EXPECT_GE(changes, 15);
    EXPECT_LE(changes, 16);
    EXPECT_GE(wraps, 1);

    // The frame's cell of the sheet: column f mod 4, row f div 4 from the top.
    device->ClearRecord();
    s.Draw();
    ASSERT_EQ(device->Draws().size(), 1u);
    const int f = p.frame;
    const auto corner = device->Draws()[0].At<TexturedVertex>(0);  // bottom left
    const auto far = device->Draws()[0].At<TexturedVertex>(5);     // top right
    // The v coordinate grows upwards while the rows of the sheet are counted from the top, hence
    // the 1 minus. Frame 5 is column 1, row 1: u runs from 0.25 to 0.5 and v from 0 to 0.5.
    EXPECT_FLOAT_EQ(corner.u, (f % 4) * 0.25f);
    EXPECT_FLOAT_EQ(far.u, (f % 4 + 1) * 0.25f);
    EXPECT_FLOAT_EQ(corner.v, 1.0f - (f / 4 + 1) * 0.5f);
    EXPECT_FLOAT_EQ(far.v, 1.0f - (f / 4) * 0.5f);
}

TEST_F(ParticleSystemTest, ACurveKeepsAtMostItsFirstKeys) {
    std::string keys;
    for (int i = 0; i < 70; ++i) keys += "<key initial=\"" + std::to_string(i) + "\"/>";
    ParticleSystem s = Define("numOfParticles=\"2\" lifeInitial=\"1\"",
                              "<Param name=\"red\"><spline>" + keys + "</spline></Param>");
    EXPECT_EQ(s.Param(PARAM_RED).keys.size(), static_cast<size_t>(ParticleSystem::MAX_KEYS));
    // The times are spread over the keys that are kept. Spread over all 70, the 64th key would
    // stand at 63/69, about 0.91, and the curve would end before the particle's life does.
    EXPECT_FLOAT_EQ(s.Param(PARAM_RED).keys.back().time, 1.0f);
    EXPECT_TRUE(Reported("keeps its first 64 keys"));
    s.Reset();
    EXPECT_EQ(s.Particles()[0].params[PARAM_RED].spline.Keys().size(), static_cast<size_t>(ParticleSystem::MAX_KEYS));
}

TEST_F(ParticleSystemTest, ARateNoFrameCounterCanFollowNeitherHangsNorLeavesTheSheet) {
    WritePicture("textures\\Particles\\sheet.png", 128, 64);
    // A counter that catches up one frame at a time would practically never finish at these rates,
    // and converting such a float to int is undefined in C++. NaN makes every ordering comparison
    // false, so a plain range check can let it through.
    for (const char* fps : {"1e30", "-1e30", "nan"}) {
        ParticleSystem s = Define(
            "numOfParticles=\"3\" lifeInitial=\"100\" texture=\"sheet.png\" isAnimation=\"true\" frameWidth=\"32\" "
            "frameHeight=\"32\"",
            std::string("<Param name=\"fps\" initial=\"") + fps + "\"/>");
        s.Reset();
        Run(s, 1.0f, 0.1f);
        for (const Particle& p : s.Particles()) {
            EXPECT_GE(p.frame, 0) << fps;
            EXPECT_LE(p.frame, 7) << fps;
        }
    }
}

TEST_F(ParticleSystemTest, OneEmitterIsOneDrawOfItsLiveParticlesTintedByTheDeviceColour) {
    ParticleSystem s = Define("numOfParticles=\"50\" lifeInitial=\"1\" startTime=\"0.5\"",
                              "<Param name=\"size\" initial=\"8\"/><Param name=\"red\" initial=\"255\"/>"
                              "<Param name=\"green\" initial=\"200\"/><Param name=\"blue\" initial=\"100\"/>"
                              "<Param name=\"alpha\" initial=\"255\"/>");
    s.Reset();
    s.Update(0.25f);
    int live = 0;
    for (const Particle& p : s.Particles()) live += p.age >= 0.0f && p.alive ? 1 : 0;
    // Both live and waiting particles are needed here. Only then does the count of two triangles
    // for each live particle show that the waiting ones are left out of the batch.
    ASSERT_GT(live, 0);
    ASSERT_LT(live, 50);

    s._greenFactor = 0.5f;
    render->SetColor(Color(255, 255, 128, 255));
    device->ClearRecord();
    s.Draw();
    // The colour is reset before the first assertion, since a failing ASSERT leaves the test at
    // once and would skip it.
    render->ResetColor();
    ASSERT_EQ(device->Draws().size(), 1u) << "one batch, not a draw per particle";
    const auto& draw = device->Draws()[0];
    EXPECT_TRUE(draw.fromBuffer);
    EXPECT_EQ(draw.primitiveCount, 2 * live);
    EXPECT_EQ(draw.state.Get(RenderState::SrcBlend), platform::gpu::BlendSrcAlpha);
    EXPECT_EQ(draw.state.Get(RenderState::DestBlend), platform::gpu::BlendOne) << "additive by default";
    // The draw itself was recorded with additive blending; this reads the device after it and
    // shows that the usual alpha blending has been put back for whoever draws next.
    EXPECT_EQ(device->GetRenderState(RenderState::DestBlend), platform::gpu::BlendInvSrcAlpha);
    // Channels: the particle's value x the emitter's factor x the device's channel / 255, truncated.
    // The drawn values fall up to 0.001 short of the file's, which may cost the last unit.
    const std::uint32_t colour = draw.At<TexturedVertex>(0).diffuse;
    EXPECT_NEAR(colour >> 24, 255, 1);
    EXPECT_NEAR((colour >> 16) & 0xFF, 255, 1);
    // Green is 200 x 0.5 x 255/255 = 100. Blue, on the next line, is 100 x 1 x 128/255 = 50.2, cut
    // to 50. The colour is packed as alpha, red, green, blue from the highest byte down.
    EXPECT_NEAR((colour >> 8) & 0xFF, 100, 1);
    EXPECT_NEAR(colour & 0xFF, 50, 1);
    // A quad of 2 x size around the particle.
    const auto a = draw.At<TexturedVertex>(0), b = draw.At<TexturedVertex>(5);
    // Vertices 0 and 5 are opposite corners, and the distance between them stays the same however
    // the particle is turned: a side of 16 gives a diagonal of about 22.6.
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), std::sqrt(2.0f) * 16.0f, 0.05f);
}

// Particles of a picture with clear margins are drawn as the outline of what shows, each corner at the point of
// the particle's quad that its texture coordinates name: every texel that shows is drawn where the whole quad
// drew it, in far fewer pixels. A batch too small for all the outlines is drawn more than once.
TEST_F(ParticleSystemTest, ParticlesOfASoftPictureAreDrawnAsTheOutlineOfWhatShows) {
    // A soft spot low in a 32 x 32 picture (rows counted from the top here).
    constexpr int kSize = 32;
    // Opacity falls in a straight line from the centre at (16, 21) to nothing at 10 texels. The
    // centre lies below the middle, so an outline turned upside down would miss part of the spot.
    auto alpha = [](int x, int row) {
        const float d = std::hypot(x + 0.5f - 16.0f, row + 0.5f - 21.0f) / 10.0f;
        return d >= 1.0f ? 0 : static_cast<int>(255 * (1 - d));
    };
    platform::gpu::FrameImage image;
    image.width = image.height = kSize;
    image.rgba.assign(kSize * kSize * 4, 255);
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x) image.rgba[(row * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(alpha(x, row));
    ASSERT_TRUE(platform::gpu::WritePng(image, Write("textures\\Particles\\spot.png", "")));

    ParticleSystem s = Define("texture=\"spot.png\" numOfParticles=\"110\" lifeInitial=\"5\" additive=\"false\" "
                              "emitterType=\"rect\" rectWidth=\"700\" rectHeight=\"500\"",
                              "<Param name=\"size\" initial=\"100\" variation=\"10\"/>"
                              "<Param name=\"angle\" initial=\"0\" variation=\"180\"/>"
                              "<Param name=\"alpha\" initial=\"255\"/>");
    s._x = 400.0f;
    s._y = 300.0f;
    s.Reset();
    s.Update(0.01f);
    device->ClearRecord();
    s.Draw();
    ASSERT_GE(device->Draws().size(), 2u) << "110 outlines of three quads do not fit one batch of 300";

    struct Placed {
        float x, y, width, height, turn;
        // Where the point (u, v) of the particle's quad is drawn.
        void At(float u, float v, float& px, float& py) const {
            // Texture coordinates run from 0 to 1 with the middle of the quad at 0.5. The offset
            // from the middle is scaled to the quad's size, then turned: with a width of 200 and
            // no turn, (1, 0.5) lands 100 to the right of the centre.
            const float dx = (u - 0.5f) * width, dy = (v - 0.5f) * height;
            px = x + std::cos(turn) * dx - std::sin(turn) * dy;
            py = y + std::sin(turn) * dx + std::cos(turn) * dy;
        }
    };
    std::vector<Placed> placed;
    float quadArea = 0.0f;
    for (const Particle& p : s.Particles()) {
        ASSERT_TRUE(p.alive && p.age >= 0.0f);
        const float size = p.params[PARAM_SIZE].value;
        placed.push_back({p.originX + p.shapeX + p.params[PARAM_X].value, p.originY + p.shapeY + p.params[PARAM_Y].value,
                          2 * size, 2 * size, p.params[PARAM_ANGLE].value});
        quadArea += 4 * size * size;
    }
    std::vector<TexturedVertex> triangles;
    for (const auto& draw : device->Draws())
        for (int i = 0; i < draw.VertexCount(); ++i) triangles.push_back(draw.At<TexturedVertex>(i));
    ASSERT_EQ(triangles.size() % 3, 0u);

    // Each triangle's corners are where one particle's quad puts their texture coordinates.
    std::vector<size_t> owner;
    // A batch does not say which particle a triangle came from, so the owner is found by trying
    // each placement until all three corners fit. The particles' differing places, sizes and turns
    // tell them apart, and owner[t / 3] then names the particle of the triangle starting at vertex
    // t.
    for (size_t t = 0; t < triangles.size(); t += 3) {
        size_t found = placed.size();
        for (size_t i = 0; i < placed.size() && found == placed.size(); ++i) {
            bool all = true;
            for (size_t c = t; c < t + 3; ++c) {
                float px, py;
                placed[i].At(triangles[c].u, triangles[c].v, px, py);
                all = all && std::hypot(px - triangles[c].x, py - triangles[c].y) < 0.01f;
            }
            if (all) found = i;
        }
        ASSERT_LT(found, placed.size()) << "triangle " << t / 3 << " belongs to no particle";
        owner.push_back(found);
    }
    // Every texel that shows is drawn by its own particle's triangles, and far less than the quads is filled.
    auto covered = [&](size_t particle, float x, float y) {
        for (size_t t = 0; t < triangles.size(); t += 3) {
            if (owner[t / 3] != particle) continue;
            const TexturedVertex &a = triangles[t], &b = triangles[t + 1], &c = triangles[t + 2];
            if (std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) < 1e-6f) continue;  // covers nothing
            // Distances from the three edges, a point on an edge (within rounding) counting as inside.
            auto side = [&](const TexturedVertex& p, const TexturedVertex& q) {
                const float d = ((q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x)) / std::hypot(q.x - p.x, q.y - p.y);
                return std::fabs(d) < 1e-3f ? 0.0f : d;
            };
            const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
            const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
            // A point is inside when its three signed distances do not disagree in sign. Accepting
            // all positive as well as all negative makes the test work for triangles wound either
            // way.
            if (!(negative && positive)) return true;
        }
        return false;
    };
    for (size_t i = 0; i < placed.size(); ++i)
        for (int row = 0; row < kSize; ++row)
            for (int x = 0; x < kSize; ++x) {
                if (alpha(x, row) == 0) continue;
                float px, py;
                // The centre of the texel is used, and the row is flipped because rows count from
                // the top while v grows upwards.
                placed[i].At((x + 0.5f) / kSize, 1.0f - (row + 0.5f) / kSize, px, py);
                ASSERT_TRUE(covered(i, px, py)) << "texel " << x << "," << row << " of particle " << i;
            }
    float area = 0.0f;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const TexturedVertex &a = triangles[t], &b = triangles[t + 1], &c = triangles[t + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    // The spot covers about 314 of 1024 texels, 31 percent, and its bounding square of 20 x 20
    // about 39 percent. The limit of 45 percent leaves some slack for the outline while ruling out
    // whole quads.
    EXPECT_LT(area, 0.45f * quadArea);
}

TEST_F(ParticleSystemTest, AlphaBlendedEmittersAndEmittersWithoutLiveParticles) {
    ParticleSystem s = Define("numOfParticles=\"5\" lifeInitial=\"1\" additive=\"false\" startTime=\"3\"");
    s.Reset();
    device->ClearRecord();
    s.Draw();
    EXPECT_TRUE(device->Draws().empty()) << "every particle still waits";
    // Delays are shorter than the start time of 3 s, so one step of that length takes each
    // particle past its first birth.
    s.Update(3.0f);
    s.Draw();
    ASSERT_EQ(device->Draws().size(), 1u);
    EXPECT_EQ(device->Draws()[0].state.Get(RenderState::DestBlend), platform::gpu::BlendInvSrcAlpha);
}

TEST_F(ParticleSystemTest, EachPictureIsReadOnceForEveryEmitterThatNamesIt) {
    LoadParticlesFromText(Doc("<ParticleSystem name=\"A\" texture=\"dot.png\" numOfParticles=\"1\"/>"
                              "<ParticleSystem name=\"B\" texture=\"textures\\Particles\\dot.png\" numOfParticles=\"1\"/>"
                              "<ParticleSystem name=\"C\" texture=\"missing.png\" numOfParticles=\"1\"/>"
                              "<ParticleSystem name=\"D\" texture=\"missing.png\" numOfParticles=\"1\"/>"));
    const Texture& a = GetParticleSystemDefinition("A").GetTexture();
    const Texture& b = GetParticleSystemDefinition("B").GetTexture();
    // Two null textures would compare equal, so the first must be known to exist before the
    // comparison below means anything.
    ASSERT_NE(a._texture, nullptr);
    EXPECT_EQ(a._texture, b._texture);
    EXPECT_EQ(a._image.width, 32);
    // One texture serves both spellings of the path, the short name and the one with its folder,
    // and the missing picture creates none.
    EXPECT_EQ(device->LiveTextures(), 1);
    EXPECT_EQ(GetParticleSystemDefinition("C").GetTexture()._texture, nullptr);
    ReleaseParticleSystems();
    EXPECT_EQ(device->LiveTextures(), 0);
}

}  // namespace
