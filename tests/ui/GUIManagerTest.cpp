/*
 * Loads layers, strings and formatted texts from small XML files written by each test, and checks
 * what the manager then hands out by name. Layers come back through getLayer, while strings and
 * texts are read through global functions that are not given a manager yet find what this one
 * loaded. Properties are the other input: setting one rewrites the loaded texts that mention it.
 * Faults in the input are looked for in the log, since the loading calls return nothing that the
 * tests check.
 */
#include "ui/GUIManager.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/LoadingProgress.h"
#include "render/Text.h"
#include "ui/Layer.h"
#include "ui/TextResources.h"

namespace {

// GoogleTest builds a new fixture object for each test, so layers, texts and properties do not
// carry over from one manager to the next.
struct GUIManagerFixture : ui_test::UiFixture {
    Core::GUIManager gui;
};

}  // namespace

TEST_F(GUIManagerFixture, LayersAreKeptByNameAndTheFirstLoadWins) {
    // The unknown element between the two layers is passed over and does not stop the loading:
    // Options behind it is still found.
    std::string first = WriteLayerFile("<Layer name=\"Menu\"><Controls><NameOnly name=\"one\"/></Controls></Layer>"
                                       "<Other/><Layer name=\"Options\"/>",
                                       "first.xml");
    std::string second =
        WriteLayerFile("<Layer name=\"Menu\"><Controls><NameOnly name=\"two\"/></Controls></Layer>", "second.xml");
    gui.LoadLayers(first);
    // The second Menu is dropped as a whole, not merged into the first, so its widget "two"
    // appears nowhere.
    gui.LoadLayers(second);
    Layer* menu = gui.getLayer("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsWidgetExists("one"));
    EXPECT_FALSE(menu->IsWidgetExists("two"));
    EXPECT_NE(gui.getLayer("Options"), nullptr);
}

TEST_F(GUIManagerFixture, MissingLayerIsReportedAndNull) {
    EXPECT_EQ(gui.getLayer("Nowhere"), nullptr);
    EXPECT_TRUE(Logged("Error: Layer #Nowhere not exists"));
}

TEST_F(GUIManagerFixture, UnreadableOrBrokenLayerFileIsReported) {
    const std::string broken = dir / "broken.xml";
    // Both elements are left open, so the parser fails after it has already seen a layer's start
    // tag.
    testing_support::WriteFile(broken, "<Layers><Layer name=\"Half\">");
    for (const std::string& path : {dir / "missing.xml", broken}) {
        Log::Init(logPath, true);
        gui.LoadLayers(path);
        // The file by its name, and what is wrong with it.
        EXPECT_EQ(CountLogged(path), 1) << path;
        EXPECT_TRUE(Logged(path == broken ? "the file is no well-formed XML" : "the file is missing")) << path;
    }
    // A layer from a file that failed to parse is not registered, not even the part that was read.
    EXPECT_EQ(gui.getLayer("Half"), nullptr);
}

TEST_F(GUIManagerFixture, ReleaseDeletesTheLayers) {
    gui.LoadLayers(WriteLayerFile("<Layer name=\"A\"/>"));
    ASSERT_NE(gui.getLayer("A"), nullptr);
    // Layers belong to the manager, so a pointer got from getLayer must not be used after this
    // call. Asking again by name gives null.
    gui.Release();
    EXPECT_EQ(gui.getLayer("A"), nullptr);
}

TEST_F(GUIManagerFixture, StringResources) {
    std::string path = dir / "texts.xml";
    testing_support::WriteFile(path,
                               "<TextResources>"
                               "<string id=\"Play\">Играть</string>"
                               "<string id=\"Empty\"/>"
                               "<string>no id</string>"
                               "<string id=\"Play\">second</string>"
                               "</TextResources>");
    gui.LoadText(path);
    std::string more = dir / "more.xml";
    testing_support::WriteFile(more, "<TextResources><string id=\"Quit\">Выход</string></TextResources>");
    gui.LoadText(more);
    gui.LoadText(dir / "absent.xml");
    // The first file gives Play and Empty: its entry without an id and its second Play are
    // dropped. The second file adds Quit, and the absent one neither adds nor removes anything.
    EXPECT_EQ(gui.Strings().size(), 3u);
    EXPECT_EQ(GetStringResource("Play"), "Играть") << "the first of a duplicate id stays";
    EXPECT_EQ(GetStringResource("Empty"), "");
    EXPECT_EQ(GetStringResource("Quit"), "Выход") << "texts accumulate over loads";
    EXPECT_FALSE(Logged("not found")) << "an empty string is still a string";
}

TEST_F(GUIManagerFixture, TextFileWithAnotherRootGivesNothing) {
    std::string path = dir / "texts.xml";
    // The string itself is well formed. It is ignored because the root is not TextResources.
    testing_support::WriteFile(path, "<Texts><string id=\"Play\">x</string></Texts>");
    gui.LoadText(path);
    EXPECT_TRUE(gui.Strings().empty());
}

TEST_F(GUIManagerFixture, PropertiesMustBeDeclaredFirst) {
    gui.AddProperty("ActivePlayer");
    // A declared property exists at once, with an empty value.
    EXPECT_EQ(gui.Properties().at("ActivePlayer"), "");
    gui.SetProperty("ActivePlayer", "Ann");
    EXPECT_EQ(gui.Properties().at("ActivePlayer"), "Ann");
    // This has to be checked before the undeclared name is set, because that call logs the very
    // condition searched for here.
    EXPECT_FALSE(Logged("_properties.find(name)"));
    gui.SetProperty("Undeclared", "x");
    EXPECT_TRUE(Logged("_properties.find(name) != _properties.end()"));
    EXPECT_EQ(gui.Properties().at("Undeclared"), "x") << "created anyway";
}

TEST_F(GUIManagerFixture, TextResourcesAreFormattedAndFollowTheProperties) {
    std::string path = dir / "texts.xml";
    testing_support::WriteFile(path,
                               "<TextResources>"
                               "<text id=\"Greeting\"><string>Hello #ActivePlayer#</string></text>"
                               "<text id=\"Greeting\"><string>second</string></text>"
                               "<text><string>no id</string></text>"
                               "</TextResources>");
    gui.AddProperty("ActivePlayer");
    gui.LoadText(path);
    EXPECT_EQ(gui.Texts().size(), 1u);
    Text* greeting = GetTextResource("Greeting");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->GetLineText(0).find("second"), std::string::npos) << "the first of a duplicate id stays";
    // The text is changed in place, so the pointer taken before stays good. Setting Ann and then
    // Bob works because the line is made anew from its source: once Ann is filled in, the line
    // itself holds no #ActivePlayer# to replace.
    gui.SetProperty("ActivePlayer", "Ann");
    EXPECT_NE(greeting->GetLineText(0).find("Ann"), std::string::npos) << greeting->GetLineText(0);
    gui.SetProperty("ActivePlayer", "Bob");
    EXPECT_NE(greeting->GetLineText(0).find("Bob"), std::string::npos) << greeting->GetLineText(0);

    EXPECT_EQ(GetTextResource("Nothing"), nullptr);
    EXPECT_TRUE(Logged("Text #Nothing# not found."));
}

TEST_F(GUIManagerFixture, LoadingStepsForEveryLayerAndEveryWidgetElement) {
    std::string path = WriteLayerFile("<Layer name=\"A\"><Controls>"
                                      "<NameOnly name=\"a\"><Controls><NameOnly name=\"a1\"/></Controls></NameOnly>"
                                      "<NameOnly name=\"devOnly\" dev=\"true\"/>"
                                      "<Unknown name=\"u\"/>"
                                      "</Controls></Layer><Layer name=\"B\"/>");
    SetLoadingProgressEnabled(true);
    // The step counter is shared and may already hold steps from earlier loads, so only the
    // difference is compared.
    const int before = LoadingProgressStepsCounted();
    gui.LoadLayers(path);
    const int steps = LoadingProgressStepsCounted() - before;
    SetLoadingProgressEnabled(false);
    // Elements that yield no widget are counted too, so the number follows the XML and not the
    // widgets built.
    EXPECT_EQ(steps, 2 + 4) << "two layers; a, a1, the skipped dev widget and the unknown one";
}
