/*
 * Drives the global resource manager with small XML files and checks what it declares, when it
 * reads pictures and what it frees. The fixture writes TGA pictures into a temporary game folder;
 * a test loads sections of XML and then looks at the manager's tables, the recorded device calls
 * and the log. A rectangle texture marked for upload waits until it is first bound or hit-tested,
 * or until it is uploaded by name or group. The manager and the sound system outlive a test, so
 * the fixture releases the manager before the device goes, and the sound test looks just at what
 * its own file added.
 */
#include "render/ResourceManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../render/RecordingRender.h"
#include "TestGameFolder.h"
#include "TestSupport.h"
#include "core/LuaState.h"
#include "core/Timer.h"
#include "render/RenderModule.h"
#include "core/LoadingProgress.h"
#include "render/BigTexture.h"
#include "render/FontFile.h"
#include "render/FontSet.h"
#include "render/FrameAnimation.h"
#include "render/RectangleTexture.h"
#include "render/Texture.h"
#include "render/TextureSequence.h"
#include "sound/SoundSystem.h"

using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// A raw 32-bit TGA of one colour with a transparent left column.
void WritePicture(const std::string& path, int width, int height) {
    // A TGA header is 18 bytes: type 2 is uncompressed true colour, the sizes are stored low byte
    // first, and the last two bytes give 32 bits a pixel, 8 of them alpha. A width of 300 would be
    // stored as 44, 1.
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[13] = static_cast<std::uint8_t>(width >> 8);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[15] = static_cast<std::uint8_t>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The clear column gives hit tests a place that must miss, at x 0, right beside one
            // that must hit, at x 1.
            std::uint8_t alpha = x == 0 ? 0 : 255;
            bytes.insert(bytes.end(), {10, 20, 30, alpha});
        }
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// %g drops trailing zeros, so 0.5 gives "0.5" and 1 gives "1"; std::to_string would give
// "0.500000".
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// What the sound system holds from the given sample and track on, as text: one line a sample or track.
std::vector<std::string> SoundsFrom(size_t firstSample, size_t firstTrack) {
    // Callers pass the sizes they saw before loading, so entries already in the sound system stay
    // out of the comparison.
    std::vector<std::string> lines;
    const auto& samples = Sound::soundSystem.Samples();
    for (size_t i = firstSample; i < samples.size(); ++i) {
        const auto& s = samples[i];
        std::string path;
        // Variants are joined with ";" as in the path attribute. With no variants the field is
        // empty, which shows in the line as two spaces in a row.
        for (const std::string& variant : s.variants) path += (path.empty() ? "" : ";") + variant;
        lines.push_back("sample " + s.id + " " + path + " " + std::to_string(s.mix) + " " + Num(s.volumeFactor) +
                        " " + Num(s.freqFactor) + " " + Num(s.freqFactorVariation) + " " + std::to_string(s.pan));
    }
    const auto& tracks = Sound::soundSystem.Tracks();
    for (size_t i = firstTrack; i < tracks.size(); ++i) {
        const auto& t = tracks[i];
        lines.push_back("track " + t.id + " " + t.tag + " " + t.path + " " + (t.useSoundVolume ? "sound" : "-") + " " +
                        (t.useMusicVolume ? "music" : "-") + " " + Num(t.scaleVolume));
    }
    return lines;
}

// Ties the global manager to a fresh recording device and a folder of pictures for each test.
// Nothing else empties the manager between tests, so what a test loads has to be gone by the end
// of TearDown.
class ResourceManagerTest : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        // 100 x 50 is no power of two, so a padded texture (128 x 64) can be told from the
        // picture's own size.
        for (const char* name : {"sky", "moon", "sun"}) WritePicture(pictures / (std::string(name) + ".tga"), 100, 50);
        SetLoadingProgressEnabled(true);
    }
    void TearDown() override {
        // Released while the recording device still exists, since the manager's textures live on
        // it; the base class destroys the device afterwards.
        manager.Release();
        SetLoadingProgressEnabled(false);
        RecordingRender::TearDown();
    }

    // Writes a resource file whose sections are given as XML text and reads it.
    void Load(const std::string& sections) {
        // The same file is written anew at each call, but the manager is not emptied, so a second
        // Load in a test adds to the first.
        std::string file = pictures / "resources.xml";
        WriteFile(file, "<?xml version=\"1.0\"?>\n<Resources>" + sections + "</Resources>");
        manager.LoadResourceFile(file);
    }
    // Named as the game's files name them, relative to the game folder.
    static std::string Picture(const std::string& name) { return name + ".tga"; }
    // The last argument is pasted into the element as it stands, so it must be well-formed
    // attributes, such as upload="false" group="Menu".
    std::string Texture2D(const std::string& id, const std::string& picture, const std::string& more = "") const {
        return "<texture2D id=\"" + id + "\" path=\"" + Picture(picture) + "\" " + more + "/>";
    }
    // Counts since the start of the test, as the base fixture clears the record at the end of its
    // start-up. Textures freed again still count, unlike in LiveTextures.
    int CreatedTextures() const {
        return static_cast<int>(std::count_if(device->Calls().begin(), device->Calls().end(), [](const std::string& c) {
            return c.rfind("CreateTexture", 0) == 0;
        }));
    }
    // Just looks: a picture that waits for its first bind keeps waiting, and the answer for it is
    // false.
    bool OnDevice(const std::string& id) {
        RectangleTexture* texture = manager.GetTexture("#" + id);
        return texture && texture->_texture != nullptr;
    }
    // What drawing it first does: a picture the file uploads is read then.
    bool OnDeviceWhenDrawn(const std::string& id) {
        RectangleTexture* texture = manager.GetTexture("#" + id);
        // The bind is what makes a waiting picture load; a texture declared with upload="false" is
        // left off the device by it.
        Texture::Bind(texture);
        return texture && texture->_texture != nullptr;
    }

    testing_support::TestGameFolder pictures;
    Core::ResourceManagerImpl& manager = Core::resourceManager;
};

TEST_F(ResourceManagerTest, RectangleTexturesAreUploadedUnlessTheFileSaysOtherwise) {
    int steps = LoadingProgressStepsCounted();
    Load("<Textures2D>" + Texture2D("Sky", "sky") + Texture2D("Moon", "moon", "upload=\"false\"") + "</Textures2D>");
    // Moon adds no step because its item turns the upload off.
    EXPECT_EQ(LoadingProgressStepsCounted(), steps + 1) << "a loading step only for the uploaded one";
    RectangleTexture* sky = manager.GetTexture("#Sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->name, "Sky");
    EXPECT_EQ(sky->_imageWidth, 100);
    EXPECT_EQ(sky->_textureWidth, 128);
    EXPECT_TRUE(OnDeviceWhenDrawn("Sky"));
    RectangleTexture* moon = manager.GetTexture("#Moon");
    ASSERT_NE(moon, nullptr) << "declared all the same";
    EXPECT_FALSE(OnDeviceWhenDrawn("Moon"));
    EXPECT_EQ(moon->_imageWidth, 100) << "the size is known before the upload";
}

TEST_F(ResourceManagerTest, TheFilesUploadsWaitForTheFirstBind) {
    Load("<Textures2D>" + Texture2D("Sky", "sky") + Texture2D("Moon", "moon") + "</Textures2D>");
    EXPECT_EQ(CreatedTextures(), 0) << "nothing read before something draws it";
    // The flag is set as soon as the file asks for the upload, before anything is read, so it does
    // not tell whether the picture is on the device.
    EXPECT_TRUE(manager.Textures2D().FindEntry("Sky")->uploaded);
    RectangleTexture* sky = manager.GetTexture("#Sky");
    // 50 rows are padded to 64 without the pixels having been read.
    EXPECT_EQ(sky->_textureHeight, 64) << "the size comes from the header";
    Texture::Bind(sky);
    Texture::Bind(sky);
    EXPECT_NE(sky->_texture, nullptr);
    EXPECT_EQ(CreatedTextures(), 1) << "read once, and only the one drawn";
    EXPECT_FALSE(OnDevice("Moon"));
    Texture::BindAlpha(manager.GetTexture("#Moon"));
    EXPECT_TRUE(OnDevice("Moon")) << "an alpha bind draws it too";
    // The text says that Upload was not called. A waiting picture must not be taken for one that
    // was never uploaded.
    EXPECT_FALSE(Reported("Не вызван Upload")) << reports->Text();
}

TEST_F(ResourceManagerTest, AnUploadByNameReadsAWaitingPictureAtOnce) {
    Load("<Textures2D>" + Texture2D("Sky", "sky", "group=\"Menu\"") + Texture2D("Moon", "moon") +
         Texture2D("Sun", "sun", "group=\"Day\" group2=\"Menu\"") + "</Textures2D>");
    // Sky has Menu as its first group and Sun as its second. Moon names no group and so belongs to
    // Common, which this call leaves alone.
    manager.UploadGroup("Menu");
    EXPECT_TRUE(OnDevice("Sky"));
    EXPECT_TRUE(OnDevice("Sun")) << "by its second group";
    EXPECT_FALSE(OnDevice("Moon"));
    manager.UploadResource("Moon");
    EXPECT_TRUE(OnDevice("Moon"));
    // One for each of Sky, Sun and Moon; the uploads by name did not wait for a bind.
    EXPECT_EQ(CreatedTextures(), 3);
    manager.UploadGroup("Menu");
    manager.UploadResource("Moon");
    EXPECT_EQ(CreatedTextures(), 3) << "what is read is not read again";
}

TEST_F(ResourceManagerTest, AWaitingPictureReleasedUnusedIsNeverRead) {
    Load("<Textures2D>" + Texture2D("Sky", "sky", "group=\"Menu\"") + "</Textures2D>");
    // The release also cancels the waiting upload. Without that the bind below would bring back a
    // picture its group has already given up.
    manager.ReleaseGroup("Menu");
    RectangleTexture* sky = manager.GetTexture("#Sky");
    Texture::Bind(sky);
    EXPECT_EQ(sky->_texture, nullptr);
    EXPECT_EQ(CreatedTextures(), 0);
    EXPECT_TRUE(Reported("Не вызван Upload текстуры #Sky")) << "drawn while released, as before";
    manager.UploadGroup("Menu");
    EXPECT_TRUE(OnDevice("Sky")) << "an upload after the release reads it";
}

TEST_F(ResourceManagerTest, AHitTestReadsAWaitingMask) {
    Load("<Textures2D>" + Texture2D("Sky", "sky", "biteMask=\"true\"") + "</Textures2D>");
    RectangleTexture* sky = manager.GetTexture("#Sky");
    // Loading the file reads just the picture's header, so there is no mask until something asks
    // for it.
    EXPECT_EQ(sky->_biteMask, nullptr);
    EXPECT_FALSE(sky->HitTest(Point(0, 10))) << "the transparent left column";
    EXPECT_TRUE(sky->HitTest(Point(1, 10)));
    // The mask and the texture come from the same read, so a hit test alone also puts the picture
    // on the device.
    EXPECT_NE(sky->_texture, nullptr);
}

TEST_F(ResourceManagerTest, AMissingPictureReadLateIsLoggedOnceAndDrawsNothing) {
    const std::string missing = Picture("nowhere");
    Load("<Textures2D><texture2D id=\"Lost\" path=\"" + missing + "\"/></Textures2D>");
    // Clears whatever the load itself reported, so that the count below covers the three binds
    // alone.
    ClearLog();
    RectangleTexture* lost = manager.GetTexture("#Lost");
    for (int frame = 0; frame < 3; ++frame) Texture::Bind(lost);
    EXPECT_EQ(lost->_texture, nullptr);
    EXPECT_EQ(testing_support::CountMentions(reports->Entries(), "Picture " + missing + " could not be read"), 1)
        << reports->Text();
    // The mark is dropped even when the read fails; left standing, it would bring a new read and a
    // new log entry with each bind.
    EXPECT_FALSE(lost->_uploadPending) << "not tried again in every frame";
}

TEST_F(ResourceManagerTest, AnEmptyNameGivesNothingAndIsLoggedInEnglish) {
    ClearLog();
    EXPECT_EQ(manager.GetTexture(""), nullptr);
    EXPECT_TRUE(Reported("A resource without a name was asked for")) << reports->Text();
}

TEST_F(ResourceManagerTest, TheFrameTimerStandsStillWhileAWaitingPictureLoads) {
    Load("<Textures2D>" + Texture2D("Sky", "sky") + "</Textures2D>");
    std::int64_t now = 0;
    // Each reading moves the counter on by 10 ticks of one second. Start reads 10, the pause 20,
    // the resume 30 and the stop 40, so 20 remain. With no pause there would be two readings and a
    // step of 10; with the paused time counted it would be 30.
    Timer timer(Timer::Counter{[&now] { return now += 10; }, 1});
    manager.SetTimer(&timer);
    timer.Start();
    Texture::Bind(manager.GetTexture("#Sky"));
    float step = timer.Stop();
    // The manager outlives this local timer, so the pointer is taken back before the timer goes
    // out of scope.
    manager.SetTimer(nullptr);
    EXPECT_FLOAT_EQ(step, 20.0f) << "the paused ticks are not in the step";
}

TEST_F(ResourceManagerTest, DuplicateIdentifierKeepsTheFirstAndUploadsIt) {
    // The second item asks for the upload by leaving the attribute out. Its path is dropped, yet
    // its wish to upload still reaches the entry that was declared first.
    Load("<Textures2D>" + Texture2D("Sky", "sky", "upload=\"false\"") + Texture2D("Sky", "moon") + "</Textures2D>");
    RectangleTexture* sky = manager.GetTexture("#Sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(manager.Textures2D().FindEntry("Sky")->path, Picture("sky"));
    EXPECT_TRUE(OnDeviceWhenDrawn("Sky")) << "the second item's upload applies to the first entry";
    EXPECT_EQ(CreatedTextures(), 1);
}

TEST_F(ResourceManagerTest, MissingPictureIsLoggedAndTheGameGoesOn) {
    std::string missing = "nowhere.png";
    // Two resources of different kinds name the same file, so each kind's reader has to report it
    // by itself.
    Load("<Textures2D><texture2D id=\"Lost\" path=\"" + missing + "\"/>" + Texture2D("Sky", "sky") +
         "</Textures2D><Textures><texture id=\"LostToo\" path=\"" + missing + "\"/></Textures>");
    EXPECT_FALSE(OnDeviceWhenDrawn("Lost"));
    EXPECT_TRUE(Reported("Picture " + missing + " could not be read")) << reports->Text();
    size_t first = reports->Text().find(Log::EscapeHtml(missing));
    // The search goes on one character after the first mention, so it can be satisfied just by a
    // second one. The name is escaped because the log is HTML.
    EXPECT_NE(reports->Text().find(Log::EscapeHtml(missing), first + 1), std::string::npos) << "both resources reported";
    RectangleTexture* lost = manager.GetTexture("#Lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->_texture, nullptr);
    EXPECT_TRUE(manager.Textures2D().FindEntry("Lost")->uploaded) << "the flag is set all the same";
    EXPECT_TRUE(OnDeviceWhenDrawn("Sky"));
    // Sky names no group, which puts it into Common. The release also has to pass over Lost, which
    // is flagged as uploaded but has no texture.
    manager.ReleaseGroup("Common");
    EXPECT_FALSE(OnDevice("Sky"));
}

TEST_F(ResourceManagerTest, ItemsWithoutIdentifierOrPathAreSkipped) {
    int steps = LoadingProgressStepsCounted();
    // One item lacks its identifier and two lack their path, over both kinds of texture; none may
    // leave an entry or a loading step behind.
    Load("<Textures2D><texture2D path=\"" + Picture("sky") + "\"/><texture2D id=\"NoPath\"/></Textures2D>"
         "<Textures><texture id=\"NoPath\"/></Textures>");
    EXPECT_EQ(manager.Textures2D().Size(), 0u);
    EXPECT_EQ(manager.Textures().Size(), 0u);
    EXPECT_EQ(LoadingProgressStepsCounted(), steps);
}

TEST_F(ResourceManagerTest, OnlyTheFirstResourcesElementAndFirstSectionCount) {
    std::string file = pictures / "twice.xml";
    // A is in the first section, B in a second section of the same Resources element, and C in a
    // second Resources element.
    WriteFile(file, "<Resources><Textures2D>" + Texture2D("A", "sky") + "</Textures2D><Textures2D>" +
                        Texture2D("B", "moon") + "</Textures2D></Resources><Resources><Textures2D>" +
                        Texture2D("C", "sun") + "</Textures2D></Resources>");
    manager.LoadResourceFile(file);
    EXPECT_NE(manager.Textures2D().Find("A"), nullptr);
    EXPECT_EQ(manager.Textures2D().Find("B"), nullptr);
    EXPECT_EQ(manager.Textures2D().Find("C"), nullptr);
}

TEST_F(ResourceManagerTest, BrokenOrMissingFilesLoadNothing) {
    for (const std::string& content : {std::string("<Resources><Textures2D>"), std::string("")}) {
        std::string file = pictures / "broken.xml";
        WriteFile(file, content);
        // Cleared in each round, or the file name reported for the first content would satisfy the
        // check for the second.
        ClearLog();
        manager.LoadResourceFile(file);
        // The file by its name, and what is wrong with it.
        EXPECT_TRUE(Reported(file)) << content;
        EXPECT_TRUE(Reported(content.empty() ? "the file is empty" : "the file is no well-formed XML")) << content;
    }
    ClearLog();
    manager.LoadResourceFile(pictures / "missing.xml");
    EXPECT_TRUE(Reported(pictures / "missing.xml"));
    EXPECT_TRUE(Reported("the file is missing"));
    EXPECT_EQ(manager.Textures2D().Size(), 0u);
}

TEST_F(ResourceManagerTest, LookupsAnswerNullForWhatIsMissing) {
    Load("<Textures2D>" + Texture2D("Sky", "sky") + "</Textures2D>");
    RectangleTexture* sky = manager.GetTexture("#Sky");
    ClearLog();
    // The first character is dropped whatever it is, so "xSky" still finds Sky; a character other
    // than '#' is reported but does not stop the lookup.
    EXPECT_EQ(manager.GetTexture("xSky"), sky);
    EXPECT_TRUE(Reported("id[0] == '#'"));

    ClearLog();
    EXPECT_EQ(manager.GetTexture("#Moon"), nullptr);
    EXPECT_TRUE(Reported("Ошибка ResourceManager")) << reports->Text();
    EXPECT_TRUE(Reported("Ресурс Moon не найден!"));

    // Neither a bare mark nor another case of the letters finds anything: "#sky" is not Sky.
    for (const std::string& id : {std::string(""), std::string("#"), std::string("#sky")}) {
        EXPECT_EQ(manager.GetTexture(id), nullptr) << id;
        EXPECT_EQ(manager.GetTextureMarked(id), nullptr) << id;
    }
}

TEST_F(ResourceManagerTest, MarkedTextureIsFilteredAndClamped) {
    Load("<Textures2D>" + Texture2D("Sky", "sky", "filter=\"nearest\"") + "</Textures2D>");
    RectangleTexture* sky = manager.GetTextureMarked("#Sky");
    ASSERT_NE(sky, nullptr);
    // The item asks for nearest, which reads as 0; the marked lookup overrides it with 1, the
    // bilinear filter.
    EXPECT_EQ(sky->_filter, 1);
    EXPECT_EQ(sky->_addressMode, 1);
}

TEST_F(ResourceManagerTest, SecondGroupKeepsThePictureOnTheDevice) {
    Load("<Textures2D>" + Texture2D("Sky", "sky", "upload=\"false\" group=\"Menu\" group2=\"Map\" biteMask=\"true\"") +
         "</Textures2D>");
    RectangleTexture* sky = manager.GetTexture("#Sky");
    // Each group holds the picture by itself. Menu reads it, Map finds it there, releasing Menu
    // leaves it for Map, and releasing Map frees texture and mask.
    manager.UploadGroup("Menu");
    EXPECT_NE(sky->_texture, nullptr);
    EXPECT_NE(sky->_biteMask, nullptr);
    manager.UploadGroup("Map");
    manager.ReleaseGroup("Menu");
    EXPECT_NE(sky->_texture, nullptr);
    EXPECT_EQ(manager.UploadedTextureGroups(), std::vector<std::string>{"Map"});
    manager.ReleaseGroup("Map");
    // Releasing drops the device data but not the object, so pointers handed out earlier stay good
    // until the manager itself is released.
    EXPECT_EQ(manager.GetTexture("#Sky"), sky) << "the same object, without device data";
    EXPECT_EQ(sky->_texture, nullptr);
    EXPECT_EQ(sky->_biteMask, nullptr);
    EXPECT_EQ(device->LiveTextures(), 0);
    EXPECT_TRUE(manager.UploadedTextureGroups().empty());
}

TEST_F(ResourceManagerTest, UploadingAGroupTwiceLoadsEachPictureOnce) {
    Load("<Textures2D>" + Texture2D("Sky", "sky", "upload=\"false\"") + Texture2D("Moon", "moon", "upload=\"false\"") +
         Texture2D("Sun", "sun", "upload=\"false\" group=\"Day\"") + "</Textures2D>");
    // Sky and Moon name no group and fall into Common. The second call finds them flagged as
    // uploaded and reads nothing, which leaves two textures.
    manager.UploadGroup("Common");
    manager.UploadGroup("Common");
    EXPECT_EQ(CreatedTextures(), 2);
    EXPECT_FALSE(OnDevice("Sun"));
}

TEST_F(ResourceManagerTest, IdentifierAndFirstGroupShareOneFlag) {
    Load("<Textures2D>" + Texture2D("Sky", "sky", "upload=\"false\" group=\"Menu\"") + "</Textures2D>");
    manager.UploadGroup("Menu");
    // Menu is Sky's first group, so its upload has already set the flag this call looks at, and no
    // second texture is made.
    manager.UploadResource("Sky");
    EXPECT_EQ(CreatedTextures(), 1);
    manager.ReleaseResource("Sky");
    EXPECT_FALSE(OnDevice("Sky")) << "released although the group is still considered uploaded";
    // Names that match nothing are passed over; the two calls have no expectation beyond
    // returning.
    manager.UploadResource("Nothing");
    manager.ReleaseGroup("Nothing");
}

TEST_F(ResourceManagerTest, IdentifierInBothTablesIsHandledInEach) {
    Load("<Textures><texture id=\"Sky\" path=\"" + Picture("moon") + "\" upload=\"false\"/></Textures><Textures2D>" +
         Texture2D("Sky", "sky", "upload=\"false\"") + "</Textures2D>");
    // Identifiers are kept apart by table, so one name can stand for a resource in each. The call
    // goes through both and makes two textures.
    manager.UploadResource("Sky");
    EXPECT_EQ(CreatedTextures(), 2);
    manager.ReleaseResource("Sky");
    EXPECT_EQ(device->LiveTextures(), 0);
}

TEST_F(ResourceManagerTest, WriteInfoListsWhatItsOwnFlagUploaded) {
    Load("<Textures><texture id=\"Plain\" path=\"" + Picture("sun") + "\"/></Textures><Textures2D>" +
         Texture2D("Zeta", "sky") + Texture2D("Alpha", "moon") + Texture2D("Later", "sky", "upload=\"false\"") +
         Texture2D("Second", "moon", "upload=\"false\" group=\"X\" group2=\"Y\"") + "</Textures2D>");
    // Y is the second group of the item Second. It has a flag of its own, so the picture is on the
    // device while the entry's own flag stays unset.
    manager.UploadGroup("Y");
    ClearLog();
    manager.WriteInfo();
    std::string log = reports->Text();
    size_t header = log.find("Uploaded resources:");
    size_t alpha = log.find(">Alpha<");
    size_t zeta = log.find(">Zeta<");
    size_t plain = log.find(">Plain<");
    size_t line = log.find(std::string(69, '-'));
    ASSERT_NE(header, std::string::npos);
    ASSERT_NE(line, std::string::npos);
    // Textures2D comes before Textures, and identifiers are sorted within a table, although the
    // file has it the other way round in both respects. Alpha and Zeta are listed while still
    // waiting for a bind, as the list goes by the flag.
    EXPECT_LT(header, alpha);
    EXPECT_LT(alpha, zeta);
    EXPECT_LT(zeta, plain);
    EXPECT_LT(plain, line);
    EXPECT_EQ(log.find(">Later<"), std::string::npos);
    EXPECT_EQ(log.find(">Second<"), std::string::npos) << "uploaded only for its second group";
}

TEST_F(ResourceManagerTest, ReleaseFreesEverything) {
    Load("<Textures><texture id=\"Plain\" path=\"" + Picture("sun") + "\"/></Textures><Textures2D>" +
         Texture2D("Sky", "sky") + Texture2D("Moon", "moon", "upload=\"false\" group=\"A\" group2=\"B\"") +
         "</Textures2D>");
    manager.UploadGroup("B");
    Texture::Bind(manager.GetTexture("#Sky"));
    // Plain is read during the load, Sky by the bind and Moon through its second group, which
    // makes three. A release that looked at the entries' own flags alone would miss Moon.
    EXPECT_EQ(device->LiveTextures(), 3);
    manager.Release();
    EXPECT_EQ(device->LiveTextures(), 0);
    EXPECT_EQ(manager.Textures2D().Size(), 0u);
    EXPECT_EQ(manager.Textures().Size(), 0u);
}

TEST_F(ResourceManagerTest, SamplesAndTracksGoToTheSoundSystem) {
    int steps = LoadingProgressStepsCounted();
    // The sound system is global and may already hold entries, so their numbers are noted before
    // the load.
    const size_t samples = Sound::soundSystem.Samples().size();
    const size_t tracks = Sound::soundSystem.Tracks().size();
    Load("<Sounds><track id=\"Wind\" path=\"wind.ogg\" useEnvVolume=\"1\"/><track id=\"Theme\" tag=\"Music\" "
         "path=\"theme.ogg\" scaleVolume=\"0.5\"/><track id=\"Click\" useSoundVolume=\"true\"/>"
         "<sample/><sample id=\"Button\" path=\"a.wav;b.wav\" mix=\"3\" volumeFactor=\"0.8\" freqFactor=\"1.5\" "
         "freqFactorVariation=\"0.1\" pan=\"20\"/></Sounds>");
    EXPECT_EQ(LoadingProgressStepsCounted(), steps + 2) << "a step per sample, none per track";
    // The bare sample shows the defaults: empty name and path, mix 2, volume 1, frequency factor
    // -1, variation 0 and pan -101. Theme gives no volume switch and follows the music volume;
    // Wind and Click each give a switch and do not. Click is kept without a path, unlike a
    // texture.
    EXPECT_EQ(SoundsFrom(samples, tracks), (std::vector<std::string>{
                                "sample   2 1 -1 0 -101",
                                "sample Button a.wav;b.wav 3 0.8 1.5 0.1 20",
                                "track Wind Common wind.ogg - - 1",
                                "track Theme Music theme.ogg - music 0.5",
                                "track Click Common  sound - 1",
                            }));
}

TEST_F(ResourceManagerTest, TheFrameTimerStandsStillWhileGroupsLoad) {
    // Every reading of the counter moves it on by 10 ticks of a second each.
    std::int64_t now = 0;
    Timer timer(Timer::Counter{[&now] { return now += 10; }, 1});
    manager.SetTimer(&timer);
    timer.Start();
    // Even a group without members pauses and resumes the timer once, so the timing can be checked
    // without reading a picture.
    manager.UploadGroup("Nothing");
    float step = timer.Stop();
    manager.SetTimer(nullptr);
    // Start at 10, pause at 20, resume at 30, stop at 40: the 10 paused ticks are not in the step.
    EXPECT_FLOAT_EQ(step, 20.0f);
}

TEST_F(ResourceManagerTest, AnimationsUseTheirSheetAndAreNeverUploadedByGroup) {
    Load("<Textures2D>" + Texture2D("Sheet", "sky", "upload=\"false\"") +
         "</Textures2D><Animations><animation id=\"Walk\" texture=\"#Sheet\"><frames width=\"16\" height=\"16\" "
         "count=\"4\"/><playback fps=\"10\" loop=\"true\"/></animation><animation id=\"Broken\" "
         "texture=\"#Sheet\"/><animation texture=\"#Sheet\"><frames width=\"16\" height=\"16\" count=\"4\"/>"
         "<playback fps=\"10\"/></animation></Animations>");
    // Found by its bare identifier; the leading '#' belongs to references such as the texture
    // attribute.
    FrameAnimation* walk = manager.FindAnimation("Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->Texture(), manager.GetTexture("#Sheet"));
    EXPECT_EQ(manager.Animations().Size(), 1u) << "one without frames and one without identifier are skipped";
    const auto* entry = manager.Animations().FindEntry("Walk");
    // An animation has no picture file of its own here, so its entry carries placeholders. It sits
    // in Common, but uploading that group passes its flag by.
    EXPECT_EQ(entry->path, "None");
    EXPECT_EQ(entry->group, "Common");
    manager.UploadGroup("Common");
    EXPECT_FALSE(entry->uploaded);
    EXPECT_TRUE(OnDevice("Sheet")) << "the sheet follows its own group";

    ClearLog();
    EXPECT_EQ(manager.FindAnimation("Run"), nullptr);
    EXPECT_TRUE(Reported("Ресурс Run не найден!"));
    // The two kinds are looked up in separate tables, so Walk from the Animations section is not
    // found among the frame animations.
    EXPECT_EQ(manager.FindFrameAnimation("Walk"), nullptr) << "the other kind's table";
}

TEST_F(ResourceManagerTest, TextureSequencesLoadWithTheirGroup) {
    for (const char* name : {"fire08", "fire09", "fire10"}) WritePicture(pictures / (std::string(name) + ".tga"), 8, 8);
    int steps = LoadingProgressStepsCounted();
    // The three keys starting at 8 give fire08, fire09 and fire10: the number is padded to two
    // digits, and the run crosses from one digit to two.
    Load("<FrameAnimations><animation id=\"Fire\" path=\"./\" prefix=\"fire\" format=\"tga\" keys=\"3\" start=\"8\" upload=\"false\" group=\"Camp\"/>"
         "<animation id=\"Incomplete\" path=\"x\"/></FrameAnimations>");
    EXPECT_EQ(LoadingProgressStepsCounted(), steps + 1) << "a step for the created one, uploaded or not";
    TextureSequence* fire = manager.FindFrameAnimation("Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(manager.FrameAnimations().Size(), 1u);
    manager.UploadGroup("Camp");
    // Frames count from 0, so this is the last of the three, made from fire10.
    ASSERT_NE(fire->Frame(2), nullptr);
    EXPECT_NE(fire->Frame(2)->_texture, nullptr);
    EXPECT_EQ(device->LiveTextures(), 3);
    manager.ReleaseGroup("Camp");
    EXPECT_EQ(device->LiveTextures(), 0);
    EXPECT_EQ(manager.FindFrameAnimation("Fire"), fire);
    // An upload by identifier brings back all three frames, although they were first loaded
    // through the group.
    manager.UploadResource("Fire");
    EXPECT_EQ(device->LiveTextures(), 3) << "made again after the release";
}

TEST_F(ResourceManagerTest, BigTexturesKeepTheirChunksAcrossReleases) {
    // 150 columns split into 64 + 64 + 22 and 70 rows into 64 + 6, so both directions end in a
    // partly filled chunk.
    WritePicture(pictures / "map.tga", 150, 70);
    int steps = LoadingProgressStepsCounted();
    Load("<BigTextures><bigtexture id=\"Map\" path=\"" + Picture("map") +
         "\" chunkWidth=\"64\" chunkHeight=\"64\" upload=\"false\"/><bigtexture id=\"NoPath\"/></BigTextures>");
    EXPECT_EQ(LoadingProgressStepsCounted(), steps + 1) << "a step for the created one, uploaded or not";
    ASSERT_EQ(manager.BigTextures().Size(), 1u);
    const BigTexture* map = manager.BigTextures().Find("Map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Chunks().size(), 6u) << "3 columns and 2 rows of 64";
    // The chunks are laid out when the file is loaded; their textures come with the upload and go
    // with the release, while the layout stays.
    EXPECT_EQ(device->LiveTextures(), 0);
    manager.UploadGroup("Common");
    EXPECT_EQ(device->LiveTextures(), 6);
    // Frees by identifier what was uploaded through the group, so both ways work on the same
    // state.
    manager.ReleaseResource("Map");
    EXPECT_EQ(device->LiveTextures(), 0);
    EXPECT_EQ(map->Chunks().size(), 6u);
}

TEST_F(ResourceManagerTest, ReleaseFreesEveryKind) {
    for (const char* name : {"fire00", "fire01"}) WritePicture(pictures / (std::string(name) + ".tga"), 8, 8);
    // Own names a picture file where Walk in the other test names a "#" resource, so its sheet
    // does not come from the manager's table.
    Load("<Textures2D>" + Texture2D("Sheet", "sky") + "</Textures2D><Animations><animation id=\"Own\" texture=\"" +
         Picture("moon") + "\"><frames width=\"16\" height=\"16\" count=\"2\"/><playback fps=\"5\"/></animation>"
         "</Animations><FrameAnimations><animation id=\"Fire\" path=\"./\" prefix=\"fire\" format=\"tga\" keys=\"2\"/></FrameAnimations><BigTextures><bigtexture id=\"Map\" "
         "path=\"" + Picture("sun") + "\"/></BigTextures>");
    Texture::Bind(manager.GetTexture("#Sheet"));
    // Map gives no chunk size, so the test asks for a lower bound and does not fix how many chunks
    // there are.
    EXPECT_GT(device->LiveTextures(), 3);
    manager.Release();
    EXPECT_EQ(device->LiveTextures(), 0);
    EXPECT_EQ(manager.Animations().Size(), 0u);
    EXPECT_EQ(manager.FrameAnimations().Size(), 0u);
    EXPECT_EQ(manager.BigTextures().Size(), 0u);
}

// Fonts are read from the "font" folder of the game folder.
class ResourceFontsTest : public ResourceManagerTest {
protected:
    // The base class goes first, because its start-up makes the device and the pictures; the font
    // folder must then exist before a test loads a Fonts section. The metrics declare no
    // characters, which is enough for tests that draw no text.
    void SetUp() override {
        ResourceManagerTest::SetUp();
        ASSERT_EQ(::mkdir((game / "font").c_str(), 0700), 0);
        WriteFile(game / "font/plain.txt", "ascent = 10\ndescent = 2\nheight = 12\nxOffset = 1\nyOffset = 0\nnumChars = 0\n");
        WritePicture(game / "font/plain.tga", 16, 16);
    }
    // Searches the manager's own list of fonts. The font set that drawing uses is a separate
    // store, and the tests look at both.
    const FontFile* Declared(const std::string& name) const {
        for (const FontFile* file : manager.FontFiles())
            if (file->name == name) return file;
        return nullptr;
    }

    // Another name for the base class's folder, not a second one; the base is constructed first,
    // so the reference is valid.
    testing_support::TestGameFolder& game = pictures;
};

TEST_F(ResourceFontsTest, FontsReachTheDeviceWithTheirSettings) {
    int steps = LoadingProgressStepsCounted();
    // The second item has a scale but no name and is skipped without a loading step.
    Load("<Fonts><font name=\"plain\" track=\"3.5\" spaceSize=\"7\"/><font scale=\"2\"/></Fonts>");
    EXPECT_EQ(LoadingProgressStepsCounted(), steps + 1) << "the nameless item is skipped";
    const FontFile* plain = Declared("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->track, 3.5f);
    EXPECT_EQ(plain->spaceSize, 7);
    // A declared font has to arrive in the shared font set as well, not just in the manager's
    // list.
    EXPECT_NE(Render::FontSet::Instance().Find("plain"), nullptr);
    EXPECT_EQ(manager.FontFiles().size(), 1u);
}

TEST_F(ResourceFontsTest, DefaultsOfAFontItem) {
    Load("<Fonts><font name=\"plain\"/></Fonts>");
    const FontFile* plain = Declared("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->track, 2.0f);
    // The default is the marker -100 and not a width in pixels taken from the font's metrics.
    EXPECT_EQ(plain->spaceSize, -100);
}

// "scale" is read as a number and taken as it stands: a text that is no number is 0.
TEST_F(ResourceFontsTest, AFontScaleThatIsNoNumberReadsZero) {
    Load("<Fonts><font name=\"plain\" scale=\"big\"/></Fonts>");
    const FontFile* plain = Declared("plain");
    ASSERT_NE(plain, nullptr);
    // The metrics give a height of 12, and 12 * 0 = 0. The font is still declared, and no fallback
    // to a scale of 1 is reported.
    EXPECT_EQ(plain->height, 0);
    EXPECT_EQ(Render::FontSet::Instance().GetFontHeight("plain"), 0);
    EXPECT_FALSE(Reported("taken as 1"));
}

TEST_F(ResourceFontsTest, AFontWithoutMetricsIsNotUsed) {
    Load("<Fonts><font name=\"missing\"/></Fonts>");
    // When the metrics file is missing, the font must not be left in one store while absent from
    // the other.
    EXPECT_EQ(Declared("missing"), nullptr);
    EXPECT_EQ(Render::FontSet::Instance().Find("missing"), nullptr);
    EXPECT_TRUE(Reported("missing.txt"));
}

TEST_F(ResourceFontsTest, ReleaseForgetsTheFonts) {
    Load("<Fonts><font name=\"plain\"/></Fonts>");
    // The font set is a singleton that outlives the manager's contents, so the release has to take
    // the font out there too.
    manager.Release();
    EXPECT_TRUE(manager.FontFiles().empty());
    EXPECT_EQ(Render::FontSet::Instance().Find("plain"), nullptr);
    EXPECT_EQ(device->LiveTextures(), 0);
}

TEST_F(ResourceManagerTest, ScriptsLoadUploadAndReleaseResources) {
    std::string file = pictures / "script.xml";
    WriteFile(file, "<Resources><Textures2D>" + Texture2D("Sky", "sky", "upload=\"false\" group=\"Menu\"") +
                        Texture2D("Moon", "moon", "upload=\"false\"") + "</Textures2D></Resources>");
    // The registration function is set before the state is opened, so that the new state knows the
    // resource functions the scripts call.
    SetLuaApiRegistration(&Render::RegisterLua);
    OpenLuaState();
    // The path stands in Lua's long brackets, where backslashes are not escapes, so it reaches the
    // function unchanged.
    DoString("LoadResource([[" + file + "]])");
    EXPECT_NE(manager.Textures2D().Find("Sky"), nullptr);
    DoString("UploadResourceGroup('Menu')");
    EXPECT_TRUE(OnDevice("Sky"));
    DoString("ReleaseResourceGroup('Menu')");
    EXPECT_FALSE(OnDevice("Sky"));
    DoString("UploadResource('Moon')");
    EXPECT_TRUE(OnDevice("Moon"));
    ClearLog();
    DoString("ResourceWriteInfo()");
    EXPECT_TRUE(Reported("Uploaded resources:"));
    EXPECT_NE(reports->Text().find(">Moon<"), std::string::npos);
    DoString("ReleaseResource('Moon')");
    EXPECT_FALSE(OnDevice("Moon"));
    EXPECT_FALSE(Reported("LUA: ")) << reports->Text();
    // The state and the registration are both global; they are undone here so that later tests do
    // not start with them.
    CloseLuaState();
    SetLuaApiRegistration(nullptr);
}

}  // namespace
