// The help screen's examples over a small catalogue of their own artefacts with real pictures: each runs a minute
// of fixed frames with nothing reported, loops as it should (three pieces then the artefact; five pieces found
// with one press of the hint button a cycle; six crystal shards, a pause, and again), and "Release" gives back
// what "Init" loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PictureLookup.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "artefacts/Artefacts.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "fx/ParticleEffect.h"
#include "levels/ISpyHintButton.h"
#include "menus/Help.h"
#include "platform/image/PictureWriter.h"
#include "sound/SoundSystem.h"
#include "state/ISpyConstants.h"
#include "ui/GUIManager.h"

using namespace testing_support;

namespace {

// The whole file runs on this fixed step and never reads a clock, so 3600 frames are exactly sixty
// simulated seconds and the counts below come out the same on a slow machine.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kMinute = 60 * 60;

// One artefact of the test catalogue. The element count decides how many numbered pictures and
// element entries are written for it, and the flag decides whether each element also gets a
// "_small" picture.
struct Design {
    const char* id;
    int elements;
    bool small;
};
// The digit in an id is not its element count: "Rome4" has three pieces. The counts carry the
// expectations below, where the first example flies pieces 0 to 2, the second 4 down to 0, and the
// crystal takes six shards.
const Design kDesigns[] = {{"Rome4", 3, true}, {"Rome5", 5, false}, {"Greece1", 4, false}, {"RomeCrystal", 6, false}};

// An ASSERT leaves only this helper, so a failed write lets SetUp run on. The failure is still
// recorded as fatal, and googletest then skips the test body.
void WritePicture(const std::string& path, int w, int h) {
    // The cast comes first so that the whole product is worked out in size_t. A 10 by 40 picture
    // takes 1600 bytes, alpha included, each set to 200.
    std::vector<std::uint8_t> rgba(size_t(w) * h * 4, 200);
    ASSERT_TRUE(platform::image::WriteRgbaPng(path, w, h, rgba)) << path;
}

struct HelpExamplesTest : ::testing::Test {
    TempDir dir;
    ScopedWorkingDir cwd{dir.Path()};
    // Owns the textures that the lookup hands out as raw pointers. The map cannot be copied
    // because of its unique_ptr values, so it has to stay alive for as long as the lookup is
    // installed.
    std::map<std::string, std::unique_ptr<RectangleTexture>> pictures;
    TextureLookupFunc previous;
    // Help is given this document's root element by pointer. As a fixture member the document
    // outlives each Help made in a test body.
    Xml::TiXmlDocument layer;

    void SetUp() override {
        WriteFile(dir / "GameplayConst.xml",
                  "<GameplayConst><Common><TooltipShowDelayDefault value=\"0.5\"/></Common></GameplayConst>");
        // The constants file is already in place here, so whatever reads the shared constants
        // after this release meets this test's values and not those of an earlier test.
        ISpyConstants::ReleaseCommon();
        WriteFile(dir / "texts.xml",
                  "<TextResources><string id=\"HelpCaption\">How to play</string><string id=\"HintReady\">Ready</string>"
                  "<string id=\"HintNotReady\">Wait</string>"
                  "<text id=\"Page\"><formatedText text=\"Swap two chips.\" font=\"Help\" formateWidth=\"300\"/></text>"
                  "</TextResources>");
        // The bare file name resolves because the working directory is already the temporary
        // folder.
        Core::guiManager.LoadText("texts.xml");
        std::string pages;
        // Three equal pages are enough, since the screen has examples for three. They may share
        // one picture and one text because the tests tell pages apart by number.
        for (int i = 0; i < 3; ++i)
            pages += "<List texture=\"#Page\"><Position x=\"40\" y=\"90\"/><Texts><Text textID=\"Page\">"
                     "<Position x=\"300\" y=\"80\"/></Text></Texts></List>";
        WriteFile(dir / "HelpData.xml", "<HelpData><Lists>" + pages +
                                            "</Lists><Buttons><Back><Position x=\"400\" y=\"60\"/></Back><Right>"
                                            "<Position x=\"690\" y=\"60\"/></Right><Left><Position x=\"110\" y=\"60\"/>"
                                            "</Left></Buttons><Caption font=\"Title\" text=\"#HelpCaption\">"
                                            "<Position x=\"400\" y=\"545\"/></Caption><InitPos x=\"0\" y=\"0\"/></HelpData>");
        // Every picture the screen and its examples look up by name is there.
        for (const char* id : {"#HelpBackGround", "#Page", "#HelpBonus", "#helmet_light", "#ARROW", "#ArtForHint",
                               "#Help3Nakladka", "#CurNormal", "#DotJpg", "#Light", "#FramePiece", "#SunSimvol",
                               "#SunSimvol1", "#SunSimvol2", "#SunSimvol3", "#SunSimvol4", "#SunSimvol5", "#SunSimvol6",
                               "#SunSimvol7", "#HelpBackNormal", "#HelpBackActive", "#HelpBackPressed",
                               "#HelpRightNormal", "#HelpRightActive", "#HelpRightPressed", "#HelpLeftNormal",
                               "#HelpLeftActive", "#HelpLeftPressed", "#ArtefactBack", "#ArtefactBackDone",
                               "#ButtonHintISpy", "#ButtonHintISpyActive", "#ButtonHintISpyPressed",
                               "#ButtonHintISpyInactive", "#HintWindow", "#TickAssembled"}) {
            // Only the sizes are filled in. Image and texture size are equal, so the picture
            // covers its whole texture with no padding.
            auto t = std::make_unique<RectangleTexture>();
            t->_imageWidth = t->_textureWidth = 64;
            t->_imageHeight = t->_textureHeight = 64;
            pictures[id] = std::move(t);
        }
        // The old lookup is saved before the first ASSERT in this function. If a later step fails,
        // TearDown still has a real lookup to put back.
        previous = SetTextureLookup(LookupIn(pictures));
        // Each effect is as small as it can usefully be, two particles living for one unit of
        // time, so a minute of frames stays cheap while flames and bursts still exist to be
        // started and ended.
        std::string effects = "<Effects>";
        for (const char* name : {"ArtefactFlame1", "ArtefactFlame3", "IspyHint", "HintIsActive", "ArtDustMy"})
            effects += std::string("<Effect name=\"") + name +
                       "\"><ParticleSystem numOfParticles=\"2\" lifeInitial=\"1\"/></Effect>";
        ASSERT_TRUE(LoadEffectsFromText(effects + "</Effects>"));
        for (const char* sample : {"MouseOverButton", "ButtonClick", "hint_complete", "crystal_element_flied",
                                   "artefact_element_flied"})
            Sound::soundSystem.AddSample(sample, std::string(sample) + ".wav", 1, -1.0f, -1.0f, 0.0f, 0);
        std::string catalogue = "<Artefacts>";
        for (const Design& d : kDesigns) {
            const std::string folder = dir / (std::string("artefacts/") + d.id);
            std::filesystem::create_directories(folder);
            for (const char* file : {"full.png", "substr.png", "small.png", "smallSubstr.png"})
                WritePicture(folder + "/" + file, 40, 40);
            catalogue += std::string("<Artefact idArtefact=\"") + d.id + "\" path=\"artefacts\\" + d.id +
                         "\\\" hasSmallElements=\"" + (d.small ? "true" : "false") +
                         "\" isPrepareLevel=\"false\" cx=\"20\" cy=\"20\">";
            // File names count from 1, but positions start at 0: the third element is 3.png and
            // stands at x = 20.
            for (int k = 1; k <= d.elements; ++k) {
                WritePicture(folder + "/" + std::to_string(k) + ".png", 10, 40);
                if (d.small) WritePicture(folder + "/" + std::to_string(k) + "_small.png", 5, 20);
                // The elements are strips 10 wide and 40 high, set side by side. Their centre (5,
                // 20) is half of that size, and the small centre (2, 10) is half of 5 by 20 with
                // the fraction dropped.
                catalogue += "<element x=\"" + std::to_string(10 * (k - 1)) +
                             "\" y=\"0\" width=\"10\" height=\"40\" cx=\"5\" cy=\"20\" small_cx=\"2\" small_cy=\"10\">"
                             "<Points><Point x=\"5\" y=\"20\"/></Points></element>";
            }
            catalogue += "</Artefact>";
        }
        // The game's one catalogue is read once in a program; each test writes the pictures it names anew.
        if (!artefacts.IsLoaded()) ASSERT_TRUE(artefacts.LoadFromText(catalogue + "</Artefacts>"));
        // Another test in the same program may have loaded the catalogue first, in which case the
        // text built above goes unused. This check makes sure that the loaded one knows the
        // artefacts needed here.
        ASSERT_NE(artefacts.FindById("RomeCrystal"), nullptr);
        // Unlike HelpData.xml this text never reaches the disk, because Help takes the parsed
        // element as a constructor argument.
        layer.Parse("<Help name=\"Help\"><Constants><HintButtonPos x=\"622\" y=\"288\"/><HintFillTime value=\"6\"/>"
                    "<AssemblingCenterPos x=\"0\" y=\"3\"/><AssemblingCircleShift x=\"0\" y=\"0\"/>"
                    "<AssemblingCountFont value=\"ScoreBig\"/><BackArtefactCompleteTexture value=\"#ArtefactBackDone\"/>"
                    "<BackArtefactIncompleteTexture value=\"#ArtefactBack\"/></Constants></Help>");
    }
    // Runs before the fixture's members are destroyed, so the lookup is switched back while the
    // textures it points to still exist. The constants are released as well, so that values from
    // this folder do not reach the next test.
    void TearDown() override {
        SetTextureLookup(previous);
        ISpyConstants::ReleaseCommon();
    }
};

// The queued messages, the queue emptied.
std::vector<Message> TakeQueue() {
    // The queue belongs to the whole program. Messages come back in the order they were popped,
    // and what is not taken here would be met by the next reader, even in another test.
    std::vector<Message> taken;
    while (!Core::messageManager.IsEmpty()) taken.push_back(Core::messageManager.PopMessage());
    return taken;
}

TEST_F(HelpExamplesTest, TheFirstExampleBringsThreePiecesThenShowsTheArtefactAndLoopsForAMinute) {
    // Created before Help, so that reports from its constructor are counted too.
    ReportLog log;
    Help help("Help", layer.RootElement());
    help.AcceptMessage(Message("Init"));
    std::vector<int> flights;
    int completions = 0, burstsSeen = 0;
    bool wasComplete = false;
    for (int frame = 0; frame < kMinute; ++frame) {
        help.Update(kStep);
        help.Draw();
        // A flight lasts many frames, so an element is noted only when it differs from the last
        // one noted. The wrap from piece 2 to piece 0 also counts as a change, which lets the list
        // run on over several cycles.
        if (help.Flight() && (flights.empty() || help.Example().nextElement != flights.back()) &&
            !help.Example().complete)
            flights.push_back(help.Example().nextElement);
        // The flag stays up for seconds at a time, so only its change from false to true counts as
        // a completion.
        if (help.Example().complete && !wasComplete) ++completions;
        wasComplete = help.Example().complete;
        burstsSeen = std::max(burstsSeen, int(help.Bursts().size()));
        // Emptied each frame, or a minute of button and hint messages would pile up in the shared
        // queue.
        TakeQueue();
    }
    // After the 0.7 s start delay, a cycle: three flights of 1/0.6 + 1/0.77 s, then five seconds of flash and
    // 1.275 s of fading; the artefact stands whole at 9.6, 24.8, 40.0 and 55.1 s.
    EXPECT_EQ(completions, 4);
    // A loose lower bound: four completed artefacts of three pieces already make twelve flights.
    ASSERT_GE(flights.size(), 9u);
    // The order repeats as 0, 1, 2, so the eighth flight, at index 7, must be piece 1.
    for (size_t i = 0; i < flights.size(); ++i) EXPECT_EQ(flights[i], int(i % 3)) << i;
    EXPECT_GT(burstsSeen, 0) << "the sun bursts as it fills";
    EXPECT_EQ(log.Total(), 0) << log.Text();
    EXPECT_EQ(CountMentions(log.Entries(), "Finish()"), 0) << "a flame is ended once";
    help.AcceptMessage(Message("Release"));
    // Help is still alive at this point, so it is the message and not the destructor that must
    // have given the textures back.
    EXPECT_FALSE(artefacts.FindById("Rome4")->AreElementTexturesUploaded());
}

TEST_F(HelpExamplesTest, TheSecondExampleFindsFivePiecesAndPressesTheHintOnceACycle) {
    ReportLog log;
    Help help("Help", layer.RootElement());
    help.AcceptMessage(Message("Init"));
    // The turn comes before the first Update, so the first page's example has not moved when the
    // second one takes over.
    help.AcceptMessage(Message("Right", "press"));
    ASSERT_EQ(help.CurrentPage(), 1);
    std::vector<int> flights;
    // By the rates given below, one hint cycle lasts 2 / 0.15 = 13.3 s and the press comes 0.32 /
    // 0.15 = 2.1 s into it. Presses therefore fall near 2.8, 16.2, 29.5, 42.8 and 56.2 s, and a
    // sixth would come after the minute.
    int presses = 0, downs = 0;
    for (int frame = 0; frame < kMinute; ++frame) {
        help.Update(kStep);
        help.Draw();
        // Frames in which the artefact is whole or fading are left out, so only pieces on their
        // way to it are listed.
        if (help.Flight() && !help.Example().complete && !help.Example().fading &&
            (flights.empty() || flights.back() != help.Example().nextElement))
            flights.push_back(help.Example().nextElement);
        for (const Message& m : TakeQueue()) {
            // The comparison yields a bool, which adds one for a match and nothing otherwise.
            presses += m.is("HintButton", "press");
            downs += m.is("HintButton", "down");
        }
    }
    // After the 0.7 s start delay the hint clock runs 0..1 and -1..0 at 0.15 a second; the press comes at 0.32.
    EXPECT_EQ(presses, 5);
    EXPECT_GE(downs, 1);
    ASSERT_GE(flights.size(), 5u);
    // This example takes its pieces from the last to the first, so the five flights are 4, 3, 2,
    // 1, 0. Later cycles are not compared.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(flights[i], 4 - int(i)) << i;
    EXPECT_EQ(log.Total(), 0) << log.Text();
    EXPECT_EQ(CountMentions(log.Entries(), "Finish()"), 0) << "a flame is ended once";
}

TEST_F(HelpExamplesTest, TheThirdExampleAssemblesTheCrystalPausesAndStartsAgain) {
    ReportLog log;
    Help help("Help", layer.RootElement());
    help.AcceptMessage(Message("Init"));
    // From page 0 a turn to the left wraps to the last of the three pages.
    help.AcceptMessage(Message("Left", "press"));
    ASSERT_EQ(help.CurrentPage(), 2);
    // Fatal on purpose, since the loop dereferences the crystal.
    ASSERT_NE(help.Crystal(), nullptr);
    // With about six seconds of shards and a pause of fifteen, crystals are finished near 7, 28
    // and 49 s, and the next would come near 70.
    int assembled = 0;
    bool wasDone = false;
    // The set folds thousands of frames into the distinct counter values seen, so one skipped
    // value shows up as a gap.
    std::set<int> arrived;
    for (int frame = 0; frame < kMinute; ++frame) {
        help.Update(kStep);
        help.Draw();
        arrived.insert(help.Example().crystalElement);
        // For the crystal, the fading flag marks the pause after the last shard. Its rising edge
        // is the moment when nothing may remain to be placed.
        const bool done = help.Example().fading;
        if (done && !wasDone) {
            ++assembled;
            EXPECT_EQ(help.Crystal()->GetRemaining(), 0);
        }
        wasDone = done;
        TakeQueue();
    }
    // Six shards of about a second each, then a 15 s pause: three crystals in a minute.
    EXPECT_EQ(assembled, 3);
    // Seven values for six shards: 0 stands for none arrived yet and 6 for all of them.
    EXPECT_EQ(arrived, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(log.Total(), 0) << log.Text();
    EXPECT_EQ(CountMentions(log.Entries(), "Finish()"), 0) << "a flame is ended once";
}

// Showing the screen again keeps its page and starts that page's example afresh.
TEST_F(HelpExamplesTest, InitStartsTheExampleOfThePageShownLast) {
    Help help("Help", layer.RootElement());
    help.AcceptMessage(Message("Init"));
    EXPECT_EQ(help.StartedExamples(), std::vector<std::string>{"Set1"});
    // The flight exists straight after "Init", before any Update has run.
    ASSERT_NE(help.Flight(), nullptr);
    help.AcceptMessage(Message("Right", "press"));
    help.AcceptMessage(Message("Right", "press"));
    // Five seconds, of which the start delay takes 0.7, leave time for several shards but not for
    // the whole crystal.
    for (int frame = 0; frame < 300; ++frame) help.Update(kStep);
    // Without progress made here, the check for zero after the second "Init" would prove nothing.
    ASSERT_GT(help.Example().crystalElement, 0);
    help.AcceptMessage(Message("Release"));
    help.AcceptMessage(Message("Init"));
    EXPECT_EQ(help.CurrentPage(), 2);
    // The list keeps growing over "Release" and "Init", so the newest start is at its end. That
    // the example really begins anew shows in the next two checks, with no shard arrived and every
    // element still to place.
    EXPECT_EQ(help.StartedExamples().back(), "Set3");
    EXPECT_EQ(help.Example().crystalElement, 0);
    EXPECT_EQ(help.Crystal()->GetRemaining(), help.Crystal()->GetNumOfElements());
    TakeQueue();
}

}  // namespace
