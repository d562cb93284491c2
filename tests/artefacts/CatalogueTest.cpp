// The artefact catalogue: what "Artefact.xml" gives each artefact, what it leaves at its defaults, the numbering
// of elements across the file, and that loading reads only the pictures' headers.
#include <gtest/gtest.h>

#include <string>

#include "ArtefactFixture.h"
#include "artefacts/Artefacts.h"

namespace {

using CatalogueTest = ArtefactFixture;

// Puts the root element round the artefacts' markup. The tests hand the result to LoadFromText and
// compare what the catalogue then holds with the attributes they wrote, while the log tells what
// it complained about. Markup that needs no pictures can set isPrepareLevel to true, as such an
// artefact gets no full picture or substrate at loading. The tests on pictures write them into
// files first and follow the device's live textures through upload and release.
std::string File(const std::string& artefacts) { return "<Artefacts>" + artefacts + "</Artefacts>"; }

// It gives a place and both centres, as a missing centre would be reported.
const char* kElement = R"(<element x="0" y="0" cx="5" cy="5" small_cx="2" small_cy="2"/>)";

// The attributes are put into the tag as they stand. The cases write them as raw strings, so a
// backslash in a path is a single character.
struct IdentifierCase {
    const char* attributes;
    const char* id;
};

class CatalogueIdentifierTest : public CatalogueTest, public ::testing::WithParamInterface<IdentifierCase> {};

TEST_P(CatalogueIdentifierTest, ComesFromTheAttributeOrTheLastFolderOfThePath) {
    Artefacts catalogue;
    const std::string xml = std::string("<Artefact hasSmallElements=\"false\" isPrepareLevel=\"true\" ") +
                            GetParam().attributes + "/>";
    ASSERT_TRUE(catalogue.LoadFromText(File(xml)));
    ASSERT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(catalogue.GetArtefact(0).GetId(), GetParam().id);
    // The lookup has to know an identifier taken from the path as well as one written out.
    EXPECT_EQ(catalogue.GetIndexById(GetParam().id), 0);
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Attributes, CatalogueIdentifierTest,
                         ::testing::Values(IdentifierCase{R"(idArtefact="Vase" path="pics\Urn\")", "Vase"},
                                           IdentifierCase{R"(path="pics\Urn\")", "Urn"},
                                           IdentifierCase{R"(idArtefact="" path="pics/Mask/")", "Mask"},
                                           IdentifierCase{R"(path="Coin")", "Coin"},
                                           IdentifierCase{R"(path="a\b\Amulet\\")", "Amulet"}));

// What one set of attributes has to give for all three points, so a case also shows that the
// points it does not name keep their defaults.
struct PointCase {
    const char* attributes;
    Point center;
    Point bigShift;
    Point smallSubstrShift;
};

class CataloguePointTest : public CatalogueTest, public ::testing::WithParamInterface<PointCase> {};

// The centre and the big shift count only when both of their attributes are there. The small
// substrate's shift is different: each of its two attributes counts alone.
TEST_P(CataloguePointTest, PairsCountOnlyTogether) {
    Artefacts catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(
        File(std::string(R"(<Artefact idArtefact="A" hasSmallElements="false" isPrepareLevel="true" )") +
             GetParam().attributes + "/>")));
    const Artefact& a = catalogue.GetArtefact(0);
    EXPECT_EQ(a.GetCenter(), GetParam().center);
    EXPECT_EQ(a.GetBigShift(), GetParam().bigShift);
    EXPECT_EQ(a.GetSmallSubstrShift(), GetParam().smallSubstrShift);
}

// A lone cx of 40 leaves the centre at its default (-13, -13); with a cy of -7 it becomes (40,
// -7), so negative values are taken too. A lone smallSubstrY of 9 already gives (0, 9).
INSTANTIATE_TEST_SUITE_P(
    Attributes, CataloguePointTest,
    ::testing::Values(PointCase{"", Point(-13, -13), Point(0, 0), Point(0, 0)},
                      PointCase{R"(cx="40")", Point(-13, -13), Point(0, 0), Point(0, 0)},
                      PointCase{R"(cx="40" cy="-7")", Point(40, -7), Point(0, 0), Point(0, 0)},
                      PointCase{R"(bigShiftX="3")", Point(-13, -13), Point(0, 0), Point(0, 0)},
                      PointCase{R"(bigShiftX="3" bigShiftY="4")", Point(-13, -13), Point(3, 4), Point(0, 0)},
                      PointCase{R"(smallSubstrY="9")", Point(-13, -13), Point(0, 0), Point(0, 9)},
                      PointCase{R"(smallSubstrX="-2" smallSubstrY="9")", Point(-13, -13), Point(0, 0), Point(-2, 9)}));

TEST_F(CatalogueTest, ElementsAreNumberedAcrossTheWholeFileInOrder) {
    std::string five, four;
    for (int i = 0; i < 5; ++i) five += kElement;
    for (int i = 0; i < 4; ++i) four += kElement;
    Artefacts catalogue;
    // The element named Other between the two artefacts is passed over: it takes no place in the
    // list, so "B" gets index 1, and it does not disturb the numbering.
    ASSERT_TRUE(catalogue.LoadFromText(
        File(R"(<Artefact idArtefact="A" hasSmallElements="false" isPrepareLevel="true">)" + five + "</Artefact>" +
             R"(<Other/><Artefact idArtefact="B" hasSmallElements="false" isPrepareLevel="true">)" + four +
             "</Artefact>")));
    ASSERT_EQ(catalogue.Count(), 2);
    Artefact& a = catalogue.GetArtefact(0);
    Artefact& b = catalogue.GetArtefact(1);
    ASSERT_EQ(a.GetElementCount(), 5);
    ASSERT_EQ(b.GetElementCount(), 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.GetElement(i).number, i);
    // A has the numbers 0 to 4, so B goes on with 5 to 8; an element's number is not its index
    // within the artefact.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.GetElement(i).number, 5 + i);
    EXPECT_EQ(catalogue.GetIndexById("B"), 1);
}

TEST_F(CatalogueTest, AnElementReadsItsPlaceCentresAndOnlyItsFirstLightPoints) {
    Artefacts catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(File(R"(<Artefact idArtefact="A" hasSmallElements="false" isPrepareLevel="true">
        <element x="12" y="-3" width="40" height="50" cx="20" cy="25" small_cx="10" small_cy="12">
          <Points><Point x="1" y="2"/><Point x="30" y="40"/></Points>
          <Points><Point x="99" y="99"/></Points>
        </element>
        <element x="1" y="2" cx="3" cy="4" small_cx="5" small_cy="6"/>
      </Artefact>)")));
    Artefact& a = catalogue.GetArtefact(0);
    const ArtefactElement& first = a.GetElement(0);
    EXPECT_EQ(first.x, 12);
    EXPECT_EQ(first.y, -3);
    EXPECT_EQ(first.cx, 20);
    EXPECT_EQ(first.cy, 25);
    EXPECT_EQ(first.small_cx, 10);
    EXPECT_EQ(first.small_cy, 12);
    // The point of the second Points group would make three; it is left out.
    ASSERT_EQ(first.lights.size(), 2u);
    EXPECT_EQ(first.lights[1], Point(30, 40));
    EXPECT_TRUE(a.GetElement(1).lights.empty());
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

TEST_F(CatalogueTest, AnElementWithoutItsCentreIsReported) {
    Artefacts catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(File(R"(<Artefact idArtefact="A" hasSmallElements="false" isPrepareLevel="true">
        <element x="1" y="2" cx="3" small_cx="5" small_cy="6"/></Artefact>)")));
    // The report carries the text of the failed condition, here a plain "false". The load still
    // succeeds, and the missing cy stays 0.
    EXPECT_EQ(log.Count("false"), 1);
    EXPECT_EQ(catalogue.GetArtefact(0).GetElement(0).cy, 0);
}

TEST_F(CatalogueTest, LoadingReadsOnlyThePicturesSizesAndUploadingMakesThemDrawable) {
    WriteArtefactPictures("Urn", 141, 120, {Point(60, 70), Point(81, 50)}, true);
    Artefacts catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(File(R"(<Artefact idArtefact="Urn" path="pics\Urn_" hasSmallElements="true" isPrepareLevel="false" cx="70" cy="60">
        <element x="0" y="0" cx="30" cy="35" small_cx="15" small_cy="17"/>
        <element x="60" y="0" cx="40" cy="25" small_cx="20" small_cy="12"/>
      </Artefact>)")));
    Artefact& urn = catalogue.GetArtefact(0);
    ASSERT_NE(urn.GetFullTexture(), nullptr);
    ASSERT_NE(urn.GetSubstrTexture(), nullptr);
    EXPECT_EQ(urn.GetFullTexture()->_imageWidth, 141);
    EXPECT_EQ(urn.GetFullTexture()->_imageHeight, 120);
    // The texture is as wide as the next power of two that holds the picture, 256 for 141, and the
    // picture's own size is kept beside it.
    EXPECT_EQ(urn.GetFullTexture()->_textureWidth, 256);
    EXPECT_EQ(urn.GetElement(1).bigTexture._imageWidth, 81);
    // The divisor is the big picture's width: 40 / 81 is about 0.494, not the 20 / 40 = 0.5 that
    // the two centres would give.
    EXPECT_FLOAT_EQ(urn.GetElement(1).smallScale, 40.0f / 81.0f);
    // Nothing reaches the device, and no pixels are kept, until a screen asks.
    EXPECT_EQ(device.Device().LiveTextures(), 0);
    EXPECT_EQ(urn.GetFullTexture()->_image.pixels, nullptr);
    // This texture is made by UploadSmallTextures, whereas the full picture and the substrate
    // exist with their sizes from the load on.
    EXPECT_EQ(urn.GetFullSmallTexture(), nullptr);

    urn.UploadTextures();
    urn.UploadElementTextures();
    urn.UploadSmallTextures();
    // Two for the full picture and the substrate, four for two elements with a big and a small
    // picture each, and two for the small picture and the small substrate.
    EXPECT_EQ(device.Device().LiveTextures(), 2 + 4 + 2);
    EXPECT_NE(urn.GetFullTexture()->_texture, nullptr);
    EXPECT_NE(urn.GetElement(0).smallTexture._texture, nullptr);
    EXPECT_EQ(urn.GetFullTexture()->_image.pixels, nullptr) << "the pixel copy goes once the device has it";
    ASSERT_NE(urn.GetFullSmallTexture(), nullptr);
    EXPECT_NE(urn.GetFullSmallTexture()->_biteMask, nullptr);
    urn.UploadTextures();  // a second upload does nothing
    EXPECT_EQ(device.Device().LiveTextures(), 8);

    urn.ReleaseTextures();
    urn.ReleaseElementTextures();
    urn.ReleaseSmallTextures();
    EXPECT_EQ(device.Device().LiveTextures(), 0);
    // After a release the small picture's pointer is null and has to be asked for again after the
    // next upload; the full picture's object stays and only loses its device texture.
    EXPECT_EQ(urn.GetFullSmallTexture(), nullptr);
    EXPECT_EQ(urn.GetFullTexture()->_imageWidth, 141) << "the sizes stay after a release";
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

// The program's shut-down empties the catalogue and gives back its pictures: a start in the same process loads it
// again as the first did, without a word about identifiers given twice.
TEST_F(CatalogueTest, ReleasingGivesThePicturesBackAndLetsTheCatalogueLoadAgain) {
    WriteArtefactPictures("Urn", 141, 120, {Point(60, 70), Point(81, 50)}, true);
    const std::string urnFile = File(R"(<Artefact idArtefact="Urn" path="pics\Urn_" hasSmallElements="true" isPrepareLevel="false" cx="70" cy="60">
        <element x="0" y="0" cx="30" cy="35" small_cx="15" small_cy="17"/>
        <element x="60" y="0" cx="40" cy="25" small_cx="20" small_cy="12"/>
      </Artefact>)");
    Artefacts catalogue;
    // One catalogue goes through both rounds, so whatever Release left behind, such as an
    // identifier or the count of elements, shows in the second.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(catalogue.LoadFromText(urnFile));
        ASSERT_EQ(catalogue.Count(), 1);
        EXPECT_EQ(catalogue.GetIndexById("Urn"), 0);
        EXPECT_EQ(catalogue.GetArtefact(0).GetElement(1).number, 1) << "numbered from the first again";
        // Asked for anew in each round, since Release empties the list this reference leads into.
        Artefact& urn = catalogue.GetArtefact(0);
        urn.UploadTextures();
        urn.UploadElementTextures();
        urn.UploadSmallTextures();
        EXPECT_EQ(device.Device().LiveTextures(), 8);
        // Release gives back all eight textures without the artefact's own release calls before
        // it.
        catalogue.Release();
        EXPECT_EQ(device.Device().LiveTextures(), 0);
        EXPECT_EQ(catalogue.Count(), 0);
        EXPECT_FALSE(catalogue.IsLoaded());
    }
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

TEST_F(CatalogueTest, WithoutSmallElementsTheBigPicturesAreStillNumberedInOrder) {
    // Three different widths, so that two pictures in the wrong order would be noticed.
    WriteArtefactPictures("Mask", 100, 100, {Point(30, 40), Point(50, 20), Point(10, 10)}, false);
    Artefacts catalogue;
    std::string elements;
    for (int i = 0; i < 3; ++i) elements += kElement;
    ASSERT_TRUE(catalogue.LoadFromText(File(
        R"(<Artefact idArtefact="Mask" path="pics/Mask_" hasSmallElements="false" isPrepareLevel="false">)" + elements +
        "</Artefact>")));
    Artefact& mask = catalogue.GetArtefact(0);
    EXPECT_EQ(mask.GetElement(0).bigTexture._imageWidth, 30);
    EXPECT_EQ(mask.GetElement(1).bigTexture._imageWidth, 50);
    EXPECT_EQ(mask.GetElement(2).bigTexture._imageWidth, 10);
    // The scale stays 0 although kElement gives small centres: it comes with the small pictures,
    // and this artefact has none.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mask.GetElement(i).smallScale, 0.0f);
}

TEST_F(CatalogueTest, APrepareLevelArtefactHasOnlyItsSmallPicture) {
    WriteArtefactPictures("Idol", 100, 100, {}, false);
    Artefacts catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(
        File(R"(<Artefact idArtefact="Idol" path="pics/Idol_" hasSmallElements="false" isPrepareLevel="true"/>)")));
    Artefact& idol = catalogue.GetArtefact(0);
    EXPECT_EQ(idol.GetFullTexture(), nullptr);
    EXPECT_EQ(idol.GetSubstrTexture(), nullptr);
    idol.UploadSmallTextures();
    EXPECT_NE(idol.GetFullSmallTexture(), nullptr);
    EXPECT_EQ(idol.GetSmallSubstrTexture(), nullptr);
    // One texture is the small picture alone; a small substrate would make it two.
    EXPECT_EQ(device.Device().LiveTextures(), 1);
    idol.ReleaseSmallTextures();
}

TEST_F(CatalogueTest, RepeatedIdentifiersAndUnknownLookupsAreReportedAndAnsweredWithNothing) {
    Artefacts catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(File(R"(<Artefact idArtefact="A" hasSmallElements="false" isPrepareLevel="true"/>
        <Artefact idArtefact="A" hasSmallElements="true" isPrepareLevel="true"/>)")));
    EXPECT_EQ(log.Count("result.second"), 1);
    EXPECT_EQ(catalogue.Count(), 2);
    // The second artefact stays in the list, but only its index 1 leads to it. Its
    // hasSmallElements differs from the first one's to show that it was read and kept.
    EXPECT_EQ(catalogue.GetIndexById("A"), 0) << "the earlier artefact keeps the identifier";
    EXPECT_TRUE(catalogue.GetArtefact(1).HasSmallElements());

    EXPECT_EQ(catalogue.GetIndexById("Nowhere"), -1);
    EXPECT_EQ(catalogue.FindById("Nowhere"), nullptr);
    // Both lookups asked for the same name, and the second is silent because a missing identifier
    // is told once.
    EXPECT_EQ(log.Count("i != _mapIdIndex.end()"), 1) << "one report for one unknown identifier";
    // A wrong index gives an empty artefact and not null, so the calls chained to it still work.
    // Indexes 7 and -1 make one report each.
    EXPECT_EQ(catalogue.GetArtefact(7).GetElementCount(), 0);
    EXPECT_EQ(catalogue.GetArtefact(-1).GetFullTexture(), nullptr);
    EXPECT_EQ(log.Count("0 <= i && (std::size_t)i < _artefacts.size()"), 2);
    // GetElement answers in the same way: artefact 0 has no elements, so index 3 is reported and
    // gives an empty one with a picture width of 0.
    EXPECT_EQ(catalogue.GetArtefact(0).GetElement(3).bigTexture._imageWidth, 0);
    EXPECT_EQ(log.Count("0 <= i && i < (int)_elements.size()"), 1);
}

TEST_F(CatalogueTest, MissingOrStrayFlagsAreReportedAndCountAsFalse) {
    Artefacts catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(File(R"(<Artefact idArtefact="A" isPrepareLevel="maybe"/>)")));
    // The missing attribute is reported by its name, the unreadable one by a plain "false"; the
    // load goes through all the same.
    EXPECT_EQ(log.Count("xmlElem->Attribute(\"hasSmallElements\")"), 1);
    EXPECT_EQ(log.Count("false"), 1) << "\"maybe\" is neither true nor false";
    EXPECT_FALSE(catalogue.GetArtefact(0).IsPrepareLevel());
}

TEST_F(CatalogueTest, PicturesOutsideTheGameFolderAreNeverOpened) {
    WritePicture("secret/full.png", 64, 64);
    Artefacts catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(File(
        R"(<Artefact idArtefact="Up" path="..\secret\" hasSmallElements="false" isPrepareLevel="false"/>)"
        R"(<Artefact idArtefact="Abs" path=")" + dir.Path() + R"(/secret/" hasSmallElements="false" isPrepareLevel="false"/>)")));
    // A refused picture still leaves a texture object, so the pointer can be followed: its width
    // is 0, and the upload gives it no device texture.
    for (int i = 0; i < 2; ++i) {
        Artefact& a = catalogue.GetArtefact(i);
        EXPECT_EQ(a.GetFullTexture()->_imageWidth, 0) << a.GetId();
        a.UploadTextures();
        EXPECT_EQ(a.GetFullTexture()->_texture, nullptr) << a.GetId();
    }
    EXPECT_NE(log.Text().find("outside the game folder"), std::string::npos);
}

TEST_F(CatalogueTest, TextThatIsNoCatalogueLeavesItEmpty) {
    for (const char* text : {"", "not xml", "<Artefacts>", "<?xml version=\"1.0\"?>"}) {
        Artefacts catalogue;
        EXPECT_FALSE(catalogue.LoadFromText(text)) << text;
        EXPECT_EQ(catalogue.Count(), 0);
    }
    Artefacts catalogue;
    catalogue.Load();  // no "Artefact.xml" in this folder
    EXPECT_EQ(catalogue.Count(), 0);
    // The flag says that a load was tried, not that it found anything; Release sets it back.
    // LevelFixture asks it so as to read the shared catalogue only once.
    EXPECT_TRUE(catalogue.IsLoaded());
}

TEST_F(CatalogueTest, ADescriptionIsTheTextNamedAfterTheIdentifier) {
    Artefacts catalogue;
    ASSERT_TRUE(catalogue.LoadFromText(File(R"(<Artefact idArtefact="Lamp" hasSmallElements="false" isPrepareLevel="true"/>)")));
    EXPECT_EQ(catalogue.GetArtefact(0).GetDescription(), "");
    // The text's key is the identifier with "-Desc" after it. No such text is found here, so the
    // key appears in the log.
    EXPECT_NE(log.Text().find("Lamp-Desc"), std::string::npos) << log.Text();
}

}  // namespace

namespace {

// A truncated catalogue is told once by its name and where it breaks; the lookups that then find nothing name
// the artefact they missed.
TEST_F(CatalogueTest, ATruncatedCatalogueIsNamedAndEachMissedIdentifierToo) {
    // The broken file is copied under the name that Load looks for.
    testing_support::WriteFile(dir / "Artefact.xml",
                               testing_support::ReadFile(testing_support::FixturePath("hostile/Artefact-truncated.xml")));
    Artefacts catalogue;
    catalogue.Load();
    EXPECT_EQ(catalogue.Count(), 0);
    // Eight lookups, four for each name, as four screens would make them; the checks below allow
    // one report per name.
    for (int screen = 0; screen < 4; ++screen) {
        EXPECT_EQ(catalogue.GetIndexById("Amphora"), -1);
        EXPECT_EQ(catalogue.GetIndexById("Urn"), -1);
    }
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "Artefact.xml"), 1) << log.Text();
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "the file is no well-formed XML"), 1) << log.Text();
    // The condition's text alone would match both names; the second line of the report tells them
    // apart.
    EXPECT_EQ(log.Count("i != _mapIdIndex.end()\nartefact \"Amphora\""), 1) << log.Text();
    EXPECT_EQ(log.Count("i != _mapIdIndex.end()\nartefact \"Urn\""), 1) << log.Text();
}

}  // namespace
