// Layer and text files made to break the layout: numbers at the ends of the int range, rows
// without end, "nan" and "inf". Each loads, takes input and frames and draws with the game's
// widget types; the sanitizer build turns any overflow into a failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"
#include "render/Text.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TextList.h"

namespace {

using testing_support::FixturePath;

struct HostileLayerFiles : ui_test::UiFixture {
    ui_test::RecordingRender render;
    Core::GUIManager gui;

    void SetUp() override {
        UiFixture::SetUp();
        // A failed ASSERT here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_TRUE(render.Ready());
    }
    void TearDown() override {
        // The screen has to let go of the layers before Release deletes them. The controller
        // manager is global, so it is flushed and updated once with no time passing before the
        // base fixture is taken down.
        Core::mainScreen.Clear();
        gui.Release();
        GUI::TextList::ReleaseHintController();
        Core::controllerManager.FlushPending();
        Core::controllerManager.Update(0.0f);
        UiFixture::TearDown();
    }

    // Loads the file, puts its layer on the screen, moves, presses and types all over it and draws frames.
    Layer* LoadAndRun(const std::string& fixture, const std::string& layerName = "L") {
        gui.LoadLayers(FixturePath("hostile/" + fixture));
        Layer* layer = gui.getLayer(layerName);
        // A missing layer comes back as null, and Widget passes the null on, so the test fails at
        // its own ASSERT_NE and does not crash here.
        if (!layer) return nullptr;
        Core::mainScreen.pushLayer(layer);
        // The second point is the top row of a list at (200, 452), and the third is its row 599
        // with rows 28 high, at y = 452 - 16772 = -16320. The fifth lies outside the screen on
        // both axes.
        const Point points[] = {{0, 0}, {200, 452}, {200, 452 - 28 * 599}, {799, 599}, {-5, 700}, {450, 350}};
        for (const Point& p : points) {
            WidgetObserver::MouseMove(p);
            // Each point gets a whole gesture: a press, a small drag, the release, a double click
            // and a key. The controllers and the screen run after it, so whatever the input starts
            // takes part in the frame drawn here.
            WidgetObserver::MouseDown(p);
            WidgetObserver::MouseMove(Point(p.x + 3, p.y - 3));
            WidgetObserver::MouseUp(p);
            WidgetObserver::MouseDoubleClick(p);
            WidgetObserver::KeyPress(-65);
            Core::controllerManager.FlushPending();
            Core::controllerManager.Update(0.1f);
            Core::mainScreen.Update(0.1f);
            Core::mainScreen.Draw();
        }
        return layer;
    }

    // Inside the fixture and its tests this name hides the global type, which is why the type is
    // written ::Widget there. A widget of another class than T gives null.
    template <class T>
    T* Widget(Layer* layer, const std::string& name) {
        return layer ? dynamic_cast<T*>(layer->getWidget(name)) : nullptr;
    }
    // The two parts are searched separately in the whole log, so they need not stand in one line.
    // The bound is given with its sign.
    bool Bounded(const std::string& attribute, const std::string& element, int to) const {
        return Logged("Attribute \"" + attribute + "\" of <" + element + ">") &&
               Logged("out of range for game space: taken as " + std::to_string(to));
    }
};

TEST_F(HostileLayerFiles, ListWithAllTheRowsOfAnIntFindsItsRowByArithmetic) {
    Layer* layer = LoadAndRun("layer-listbox-numOfItems-hang.xml");
    auto* list = Widget<GUI::TextList>(layer, "P");
    ASSERT_NE(list, nullptr);
    // The file asks for 2147483647 rows. The number is cut to kMaxRows, 600, before any row is
    // used.
    EXPECT_EQ(list->NumOfItems(), GUI::TextList::kMaxRows);
    EXPECT_TRUE(Logged("P: numOfItems 2147483647 taken as 600"));
    // Rows of step 0 have no height: no point lies in one.
    EXPECT_EQ(list->RowAt(Point(200, 452)), -1);
}

TEST_F(HostileLayerFiles, ListRowTimesStepStaysInRange) {
    Layer* layer = LoadAndRun("layer-listbox-numOfItems-overflow.xml");
    auto* list = Widget<GUI::TextList>(layer, "PlayersList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->NumOfItems(), GUI::TextList::kMaxRows);
    // Its position element is misspelt: the top row's anchor stays at (0, 0), rows 28 high below it.
    EXPECT_EQ(list->RowAt(Point(0, 0)), 0);
    // y grows upwards, so rows go down into negative values: -28 is row 1 and -28 * 599 = -16772
    // is row 599, the last. One step further, or one step above the top row, is no row at all.
    EXPECT_EQ(list->RowAt(Point(0, -28)), 1);
    EXPECT_EQ(list->RowAt(Point(0, -28 * 599)), 599);
    EXPECT_EQ(list->RowAt(Point(0, -28 * 600)), -1);
    EXPECT_EQ(list->RowAt(Point(0, 28)), -1);
}

TEST_F(HostileLayerFiles, PositionsAtTheEndsOfTheIntRangeAreBoundedOnce) {
    // The widget is the one to look up, while element and attribute are the names the log line
    // must give. The check gets the widget after it has taken input and been drawn.
    struct Case {
        const char* fixture;
        const char* widget;
        const char* element;
        const char* attribute;
        int bound;
        std::function<void(::Widget&)> check;
    };
    // A y is turned over in a screen 600 high, so the lower bound ends up as 600 +
    // kXmlCoordinateLimit. In the slider file the huge number belongs to a point inside the
    // widget, so the slider's own x stays an ordinary 450.
    const Case cases[] = {
        {"layer-position-y-intmin.xml", "T", "position", "y", -kXmlCoordinateLimit,
         [](::Widget& w) { EXPECT_EQ(w._y, 600 + kXmlCoordinateLimit); }},
        {"layer-button-position-huge.xml", "BackButton", "position", "x", kXmlCoordinateLimit,
         [](::Widget& w) { EXPECT_EQ(w._x, kXmlCoordinateLimit); }},
        {"layer-slider-manipulatorOffset-huge.xml", "VolumeSlider", "point", "x", kXmlCoordinateLimit,
         [](::Widget& w) { EXPECT_EQ(w._x, 450); }},
        {"layer-nested-child-overflow.xml", "BackButton", "position", "x", kXmlCoordinateLimit,
         [](::Widget& w) { EXPECT_EQ(w._x, kXmlCoordinateLimit); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        Log::Init(logPath, true);
        Layer* layer = LoadAndRun(c.fixture);
        ASSERT_NE(layer, nullptr);
        ::Widget* widget = layer->getWidget(c.widget);
        ASSERT_NE(widget, nullptr);
        c.check(*widget);
        EXPECT_TRUE(Bounded(c.attribute, c.element, c.bound));
        // All these files name their layer "L" and the first load of a name wins. Without the
        // release, the next pass would get the layer of the previous file. The screen is cleared
        // first because it still refers to that layer.
        Core::mainScreen.Clear();
        gui.Release();
    }
}

TEST_F(HostileLayerFiles, NestedChildOfAnOutOfRangeParentStaysInRange) {
    Layer* layer = LoadAndRun("layer-nested-child-overflow.xml");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->_widgets.size(), 2u);
    const ::Widget& child = *layer->_widgets[1];
    ASSERT_NE(child._parent, nullptr);
    // Child positions are added to the parent's, so the limit has to leave room for sums: twice
    // its value must still fit an int.
    EXPECT_EQ(child._x, 2 * kXmlCoordinateLimit) << "the parent's bounded x plus the child's";
    EXPECT_EQ(CountLogged("Attribute \"x\" of <position>"), 1) << "one line for the cause, not one per value";
}

TEST_F(HostileLayerFiles, TrainingWindowArrowFarOutIsBounded) {
    // Its layer's name attribute is misspelt: the layer has no name.
    Layer* layer = LoadAndRun("layer-trainwindow-arrow-huge.xml", "");
    ASSERT_NE(layer, nullptr);
    ASSERT_FALSE(layer->_widgets.empty());
    // With no usable name to look for, the window is taken by its place in the layer and its type
    // is checked by the cast.
    auto* window = dynamic_cast<ISpyTrainWindow*>(layer->_widgets[0]);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Arrows().size(), 1u);
    EXPECT_EQ(window->Arrows()[0], Point(kXmlCoordinateLimit, 100));
    EXPECT_TRUE(Bounded("x", "arrow", kXmlCoordinateLimit));
}

TEST_F(HostileLayerFiles, NonFiniteScalesOfTextResourcesReadAsTheDefault) {
    for (const char* fixture : {"texts-formatedText-scale-nan.xml", "texts-formatedText-scale-inf.xml"}) {
        SCOPED_TRACE(fixture);
        Log::Init(logPath, true);
        // Both files define "Tip" and the first of a duplicate id stays, so each file gets its own
        // manager.
        Core::GUIManager texts;
        texts.LoadText(FixturePath(std::string("hostile/") + fixture));
        ASSERT_EQ(texts.Texts().count("Tip"), 1u);
        const Text& tip = texts.Texts().at("Tip");
        ASSERT_FALSE(tip.Lines().empty());
        // A NaN that got through would fail this too, as it equals nothing, not even itself.
        for (const TextLine& line : tip.Lines()) EXPECT_EQ(line.scale, 1.0f);
        EXPECT_TRUE(Logged("Attribute \"scale\" of <formatedText> is not a finite number"));
        // Drawing takes the scale through the layout arithmetic as well, where a value that is not
        // finite would do its harm.
        render.Render().DrawText(Point(400, 300), tip, 1, 2);
    }
}

// Documents that end inside a UTF-8 character are broken layer and text files, read within their buffer.
TEST_F(HostileLayerFiles, DocumentsEndingInsideACharacterAreBrokenLayerAndTextFiles) {
    for (const char* fixture : {"tinyxml-overread-min.xml", "tinyxml-overread-decl.xml", "tinyxml-overread-gfxinfo.xml"}) {
        SCOPED_TRACE(fixture);
        Log::Init(logPath, true);
        gui.LoadLayers(FixturePath(std::string("hostile/") + fixture));
        // The file by its name, and where it breaks.
        EXPECT_EQ(CountLogged(FixturePath(std::string("hostile/") + fixture)), 1) << LogText();
        EXPECT_TRUE(Logged("the file is no well-formed XML")) << LogText();
        // The same file is now read as texts. This comes after the count above, which therefore
        // covers the layer load alone.
        gui.LoadText(FixturePath(std::string("hostile/") + fixture));
        EXPECT_TRUE(gui.Texts().empty());
        EXPECT_TRUE(gui.Strings().empty());
    }
}

TEST_F(HostileLayerFiles, NegativeInfiniteHeightReadsAsTheDefault) {
    Xml::TiXmlDocument doc;
    // The file does not parse to its end, but the document keeps the elements read before the
    // break, and the text is loaded from those.
    ParseXmlDocument(testing_support::ReadFile(FixturePath("hostile/xmlattr-height-neg-inf.xml")), doc);
    ASSERT_NE(doc.RootElement(), nullptr) << "TinyXML takes the well-formed start of the file";
    Text text;
    Text::LoadFromXml("", "", text, doc.RootElement());
    ASSERT_FALSE(text.Source().empty());
    EXPECT_EQ(text.Source()[0].heightScale, 2.0f) << "the element's factor times the default 1";
    // The number is far beyond the range of a double, about 1.8e308, so it reads as minus
    // infinity.
    EXPECT_TRUE(Logged("Attribute \"height\" of <formatedText> is not a finite number (\"-1e3940\")"));
    for (int vertical = 0; vertical <= 2; ++vertical) render.Render().DrawText(Point(400, 300), text, vertical, 2);
}

}  // namespace

namespace {

// Thousands of widgets of no known type, or of one name, cost a line each kind and the count of the rest; a
// layer file that is not there, or broken, is named with what is wrong.
TEST_F(HostileLayerFiles, ThousandsOfFaultyWidgetsAreToldOnceWithTheCountOfTheRest) {
    std::string text = "<Layers><Layer name=\"L\"><Controls>";
    // Of the 5001 unknown widgets the first is told and 5000 are counted. Of the 5001 named "Same"
    // the first is taken, the second is told as a duplicate and 4999 are counted.
    for (int i = 0; i < 5001; ++i) {
        text += "<NoSuchWidget name=\"W" + std::to_string(i) + "\"/>";
        text += "<SolidRect name=\"Same\"><rectangle x=\"0\" y=\"0\" width=\"8\" height=\"8\"/></SolidRect>";
    }
    text += "</Controls></Layer></Layers>";
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "many.xml", text);
    gui.LoadLayers(dir / "many.xml");
    ASSERT_NE(gui.getLayer("L"), nullptr);
    const auto entries = testing_support::ReadLogEntries(logPath);
    EXPECT_EQ(testing_support::CountMentions(entries, "type \"NoSuchWidget\""), 1) << LogText();
    EXPECT_EQ(testing_support::CountMentions(entries, "<NoSuchWidget> in layer \"L\""), 1);
    // The factory's and the layer's count, each under its cause.
    EXPECT_EQ(testing_support::CountMentions(entries, "NoSuchWidget: and 5000 more"), 2) << LogText();
    EXPECT_EQ(testing_support::CountMentions(entries, "widget \"Same\" in layer \"L\""), 1);
    EXPECT_EQ(testing_support::CountMentions(entries, "a name given twice: and 4999 more"), 1);
    // Over ten thousand faulty elements must not fill the log, so the total is bounded as well as
    // the single kinds.
    EXPECT_LT(entries.size(), 20u) << LogText();

    // The first 300 characters end among the first few widgets, so the closing tags are gone and
    // the file is broken.
    testing_support::WriteFile(dir / "cut.xml", text.substr(0, 300));
    // Each file is loaded three times, but its fault must be told once.
    for (int i = 0; i < 3; ++i) {
        gui.LoadLayers(dir / "cut.xml");
        gui.LoadLayers(dir / "none.xml");
    }
    // The log has not been started again, so this reads the earlier entries too. The counts hold
    // because none of those concerns a broken or missing file.
    const auto after = testing_support::ReadLogEntries(logPath);
    EXPECT_EQ(testing_support::CountMentions(after, dir / "cut.xml"), 1) << LogText();
    EXPECT_EQ(testing_support::CountMentions(after, "the file is no well-formed XML"), 1);
    EXPECT_EQ(testing_support::CountMentions(after, dir / "none.xml"), 1);
    EXPECT_EQ(testing_support::CountMentions(after, "the file is missing"), 1);
}

}  // namespace
