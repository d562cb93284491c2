/*
 * Loads layers from small XML files and checks the widget tree they build, then how a layer
 * spreads events over it. A layer keeps its widgets in a list, parents before children, and in a
 * map by name; presses walk the list from the end, key presses from the start, and drawing goes
 * down from the top-level widgets. Probe widgets write each call to a shared journal, which shows
 * the order. Broken elements are expected to leave a report in the log while loading goes on.
 * Queued messages go to the layer's handler, if it has one.
 */
#include "ui/Layer.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/MessageFunc.h"
#include "render/ResourceManager.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/TextureLookup.h"

using ui_test::Journal;
using ui_test::Probe;
using ui_test::ProbeXml;

namespace {

// Notes the publisher of each message before running the callback, so the list shows the order of
// delivery even when the callback queues more.
class RecordingHandler : public MessageFunc {
public:
    explicit RecordingHandler(std::vector<std::string>& seen) : _seen(seen) {}
    void HandleMessage(const Message& message) override {
        _seen.push_back(message.getPublisher());
        if (onMessage) onMessage(message);
    }
    std::function<void(const Message&)> onMessage;

private:
    // Held by reference: the vector must outlive the last message handled.
    std::vector<std::string>& _seen;
};

struct LayerFixture : ui_test::UiFixture {
    Core::GUIManager gui;

    // Loads one layer from a file written for the test.
    Layer* Load(const std::string& layerBody, const std::string& name = "L") {
        // The file is named after the layer, so a test can load several layers into the same
        // manager without overwriting a file.
        gui.LoadLayers(WriteLayerFile("<Layer name=\"" + name + "\">" + layerBody + "</Layer>", name + ".xml"));
        return gui.getLayer(name);
    }
    // Null when the name is unknown or the widget is not a Probe.
    Probe* ProbeOf(Layer* layer, const std::string& name) { return dynamic_cast<Probe*>(layer->getWidget(name)); }
};


}  // namespace

TEST_F(LayerFixture, PositionsFromTheFileTurnYAndNestedOnesHangFromTheParentsTopLeft) {
    // Declared at y 300, the parent's lower edge is at 600 - 300 = 300.
    Layer* layer = Load("<Controls>" +
                        ProbeXml("parent", 200, 300, 150, 100,
                                 "<Controls>" + ProbeXml("child", 10, 20, 30, 10,
                                                         "<Controls>" + ProbeXml("grandchild", 5, 5, 2, 2) +
                                                             "</Controls>") +
                                     "</Controls>") +
                        "</Controls>");
    ASSERT_NE(layer, nullptr);
    Probe* parent = ProbeOf(layer, "parent");
    Probe* child = ProbeOf(layer, "child");
    Probe* grandchild = ProbeOf(layer, "grandchild");
    ASSERT_TRUE(parent && child && grandchild);
    EXPECT_EQ(parent->_x, 200);
    EXPECT_EQ(parent->_y, 300);
    // A nested position counts from the parent's top-left corner: x is 200 + 10, and y is 300 +
    // 100 - 20.
    EXPECT_EQ(child->_x, 210);
    EXPECT_EQ(child->_y, 380) << "parent y + parent height - declared y";
    EXPECT_EQ(child->_hitRect, Rect(210, 380, 30, 10));
    EXPECT_EQ(grandchild->_x, 215);
    // The same rule one level down, from the child's final place: 380 + 10 - 5 = 385, and x is 210
    // + 5.
    EXPECT_EQ(grandchild->_y, 385);
    EXPECT_EQ(child->_parent, parent);
    EXPECT_EQ(child->_parentName, "parent");
    EXPECT_EQ(parent->_children, std::vector<Widget*>{child});
    EXPECT_EQ(child->_layerName, "L");
    ASSERT_EQ(layer->_widgets.size(), 3u);
    // The order matters to presses: walking the list backwards reaches children before their
    // parent.
    EXPECT_EQ(layer->_widgets[0], parent) << "a parent precedes its children";
    EXPECT_EQ(layer->_widgets[2], grandchild);
}

// An element that yields no widget takes its whole subtree with it, as there is no parent to hang
// the children from. Of the four top-level elements just the one named "probe" is built.
TEST_F(LayerFixture, BadWidgetElementsAreSkippedWithTheirChildrenAndReported) {
    Layer* layer = Load(
        "<Controls>"
        "<Unknown name=\"u\"><Controls>" +
        ProbeXml("underUnknown", 0, 0, 1, 1) +
        "</Controls></Unknown>"
        "<Probe><size width=\"1\" height=\"1\"/><Controls>" +
        ProbeXml("underNameless", 0, 0, 1, 1) + "</Controls></Probe>" + ProbeXml("probe", 0, 0, 1, 1) +
        "<probe name=\"lower\"/>"
        "</Controls>");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->_widgets.size(), 1u);
    EXPECT_EQ(layer->_widgets[0]->_name, "probe");
    // A skipped element leaves no null entry behind for later walks over the list.
    for (Widget* w : layer->_widgets) EXPECT_NE(w, nullptr);
    EXPECT_FALSE(layer->IsWidgetExists("underUnknown"));
    EXPECT_FALSE(layer->IsWidgetExists("underNameless"));
    // Type names are matched with their case, so "probe" is as unknown as "Unknown".
    EXPECT_EQ(CountLogged("iter != m_object_creator.end()"), 2) << "Unknown and the lower-case probe";
    EXPECT_EQ(CountLogged("elem->Attribute(\"name\")"), 1);
    // Once for each of the three skipped elements, whatever the cause.
    EXPECT_EQ(CountLogged("widget != NULL"), 3);
}

// dev="true" asks for the option on, dev="false" for it off, and a widget without the attribute is
// built either way. The option is read while loading, so the same body gives two different layers.
TEST_F(LayerFixture, DevAttributeFollowsTheDeveloperOption) {
    const std::string body = "<Controls>" + ProbeXml("devOnly", 0, 0, 1, 1, "<Controls>" + ProbeXml("devChild", 0, 0, 1, 1) + "</Controls>", "dev=\"true\"") +
                             ProbeXml("playerOnly", 0, 0, 1, 1, "", "dev=\"false\"") + ProbeXml("always", 0, 0, 1, 1) +
                             "</Controls>";
    // The option lives in the global game state and would leak into other tests; it is put back
    // before the first assertion that can leave the test early.
    const bool saved = gameInfo.getDevOption();
    gameInfo.setDevOption(false);
    Layer* normal = Load(body, "Normal");
    gameInfo.setDevOption(true);
    Layer* dev = Load(body, "Dev");
    gameInfo.setDevOption(saved);
    ASSERT_TRUE(normal && dev);
    EXPECT_FALSE(normal->IsWidgetExists("devOnly"));
    // The child has no dev attribute of its own and goes with its parent.
    EXPECT_FALSE(normal->IsWidgetExists("devChild"));
    EXPECT_TRUE(normal->IsWidgetExists("playerOnly"));
    EXPECT_TRUE(normal->IsWidgetExists("always"));
    EXPECT_TRUE(dev->IsWidgetExists("devOnly"));
    EXPECT_TRUE(dev->IsWidgetExists("devChild"));
    EXPECT_FALSE(dev->IsWidgetExists("playerOnly"));
    EXPECT_TRUE(dev->IsWidgetExists("always"));
}

TEST_F(LayerFixture, MalformedLayerPartsAreReportedAndLoadingGoesOn) {
    // Four broken parts in a row: a handler without content, an unknown element, a background
    // without a texture and a texture without a name. Each leaves its own report, and the controls
    // after them are still loaded.
    Layer* layer = Load("<Handler/><Oddity/><Background/><Background><texture/></Background><Controls>" +
                        ProbeXml("kept", 0, 0, 1, 1) + "</Controls>");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->IsWidgetExists("kept"));
    EXPECT_EQ(layer->_background, nullptr);
    EXPECT_NE(layer->_handler, nullptr) << "an empty Handler still drops messages";
    EXPECT_EQ(layer->_handler->GetLayer(), layer);
    EXPECT_TRUE(Logged("childElement->FirstChild()"));
    EXPECT_TRUE(Logged("Assertion failed: false"));
    EXPECT_TRUE(Logged("texture != NULL"));
    EXPECT_TRUE(Logged("id != NULL"));
}

TEST_F(LayerFixture, LayerWithoutNameIsReported) {
    gui.LoadLayers(WriteLayerFile("<Layer><Controls>" + ProbeXml("p", 0, 0, 1, 1) + "</Controls></Layer>"));
    EXPECT_TRUE(Logged("elem->Attribute(\"name\")"));
    // The layer is still built and is filed under the empty name.
    Layer* layer = gui.getLayer("");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->IsWidgetExists("p"));
}

TEST_F(LayerFixture, BackgroundComesFromTheTextureLookup) {
    // A made-up address is enough, because the layer just stores the pointer and the test compares
    // it without following it.
    auto* fake = reinterpret_cast<RectangleTexture*>(0x1000);  // never drawn here
    std::vector<std::string> asked;
    // The lookup is global and captures a local vector by reference, so the former one has to be
    // back before the test returns.
    TextureLookupFunc old = SetTextureLookup([&](const std::string& id) -> RectangleTexture* {
        asked.push_back(id);
        return id == "#Sky" ? fake : nullptr;
    });
    Layer* sky = Load("<Background><texture name=\"#Sky\"/></Background>", "Sky");
    Layer* missing = Load("<Background><texture name=\"#Nothing\"/></Background>", "Missing");
    SetTextureLookup(old);
    ASSERT_TRUE(sky && missing);
    EXPECT_EQ(sky->_background, fake);
    EXPECT_EQ(missing->_background, nullptr);
    // One question per layer, asked while loading, with the leading # still on the id.
    EXPECT_EQ(asked, (std::vector<std::string>{"#Sky", "#Nothing"}));
}

// The map refuses the second "twin" and reports it, yet the list takes it. Lookups by name
// therefore find the first, while walks over the list still meet both.
TEST_F(LayerFixture, DuplicateNameKeepsTheFirstInTheMapButBothInTheList) {
    Layer* layer = Load("<Controls>" + ProbeXml("twin", 0, 0, 1, 1) + ProbeXml("twin", 5, 5, 1, 1) + "</Controls>");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->_widgets.size(), 2u);
    EXPECT_EQ(layer->getWidget("twin"), layer->_widgets[0]);
    EXPECT_TRUE(Logged("wasInserted"));
}

TEST_F(LayerFixture, MissingWidgetAndNullWidgetAreReported) {
    Layer* layer = Load("<Controls>" + ProbeXml("p", 0, 0, 1, 1) + "</Controls>");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getWidget("nobody"), nullptr);
    EXPECT_TRUE(Logged("(i!=_widgetsMap.end())"));
    // A null widget is reported and dropped; the list keeps its one entry.
    layer->AddWidget(nullptr);
    EXPECT_EQ(layer->_widgets.size(), 1u);
    EXPECT_TRUE(Logged("widget != NULL"));
}

// The probes journal a press when it is offered, hit or not. "under" and "over" both cover x 0 to
// 300 from y 400 up, but "over" refuses what it is offered because of takes="0".
TEST_F(LayerFixture, PressGoesToTheLastAddedFirstAndStopsAtTheTaker) {
    Layer* layer = Load("<Controls>" + ProbeXml("under", 0, 200, 300, 300) + ProbeXml("over", 0, 200, 300, 300, "", "takes=\"0\"") +
                        ProbeXml("elsewhere", 500, 200, 10, 10) + "</Controls>");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->MouseDown({100, 500}));
    // "elsewhere" is missed, "over" declines, and "under" takes the press.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"elsewhere.MouseDown", "over.MouseDown", "under.MouseDown"}));
    EXPECT_TRUE(ProbeOf(layer, "under")->_dragging);
    Journal().clear();
    // No widget covers this point, so all three are asked and the layer answers false.
    EXPECT_FALSE(layer->MouseDown({790, 10}));
    EXPECT_EQ(Journal().size(), 3u);
}

// Parent and child cover the same square: the parent's lower edge is 600 - 600 = 0 and its top
// 400, and the child's is 400 - 400 = 0. The point lies in both, so the order of offering decides.
TEST_F(LayerFixture, ChildIsOfferedThePressBeforeItsParent) {
    Layer* layer = Load("<Controls>" +
                        ProbeXml("parent", 0, 600, 400, 400, "<Controls>" + ProbeXml("child", 0, 400, 400, 400) + "</Controls>") +
                        "</Controls>");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->MouseDown({10, 10}));
    // The parent is not even asked once the child has taken the press.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"child.MouseDown"}));
    EXPECT_TRUE(ProbeOf(layer, "child")->_dragging);
    EXPECT_FALSE(ProbeOf(layer, "parent")->_dragging);
}

TEST_F(LayerFixture, KeyPressReachesEveryWidgetHiddenOnesToo) {
    Layer* layer = Load("<Controls>" + ProbeXml("a", 0, 0, 1, 1, "<Controls>" + ProbeXml("b", 0, 0, 1, 1) + "</Controls>") +
                        "</Controls>");
    ASSERT_NE(layer, nullptr);
    layer->getWidget("a")->setVisible(false);
    layer->KeyPress(-37);
    // Keys run forward through the list, parent first, the reverse of presses, and hiding the
    // parent holds back neither widget.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Accept(KeyPress,-37)", "b.Accept(KeyPress,-37)"}));
}

TEST_F(LayerFixture, ProcessMessagesDeliversQueuedAndNewlyQueuedMessages) {
    Layer* layer = Load("");
    ASSERT_NE(layer, nullptr);
    std::vector<std::string> seen;
    auto* handler = new RecordingHandler(seen);
    // While A is handled B is still waiting, so C and D line up behind it. ProcessMessages has to
    // go on until the queue is empty, not stop at the two messages it started with.
    handler->onMessage = [](const Message& m) {
        if (m.is("A")) {
            Core::messageManager.putMessage(Message("C"));
            Core::messageManager.putMessage(Message("D"));
        }
    };
    // Replaces the handler directly, since the empty layer was loaded without one.
    layer->_handler = handler;
    Core::messageManager.putMessage(Message("A"));
    Core::messageManager.putMessage(Message("B"));
    layer->ProcessMessages();
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(Core::messageManager.IsEmpty());
}

TEST_F(LayerFixture, LayerWithoutHandlerOrWithPlainHandlerDropsMessages) {
    Layer* bare = Load("", "Bare");
    Layer* plain = Load("<Handler>drop</Handler>", "Plain");
    ASSERT_TRUE(bare && plain);
    EXPECT_EQ(bare->_handler, nullptr);
    ASSERT_NE(plain->_handler, nullptr);
    // The queue is shared by all layers. A layer that cannot handle a message must still take it
    // out, or it would wait there for the next layer.
    for (Layer* layer : {bare, plain}) {
        Core::messageManager.putMessage(Message("x"));
        layer->ProcessMessages();
        EXPECT_TRUE(Core::messageManager.IsEmpty());
    }
}

TEST_F(LayerFixture, DrawDrawsTopLevelWidgetsInOrderWithTheirSubtrees) {
    Layer* layer = Load("<Controls>" + ProbeXml("a", 0, 0, 1, 1, "<Controls>" + ProbeXml("a1", 0, 0, 1, 1) + "</Controls>") +
                        ProbeXml("b", 0, 0, 1, 1) + "</Controls>");
    ASSERT_NE(layer, nullptr);
    layer->Draw();
    // a1 is in the layer's list as well, but is drawn once, through its parent and before the next
    // top-level widget.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Draw", "a1.Draw", "b.Draw"}));
}

TEST_F(LayerFixture, RotateCenterAndResetPositions) {
    Layer* layer = Load("<Controls>" + ProbeXml("w", 100, 300, 50, 20) + "</Controls>");
    ASSERT_NE(layer, nullptr);
    // Starts at 400, the middle of the 800-wide screen.
    EXPECT_EQ(layer->_rotateCenterX, 400.0f);
    layer->UpdateRotateCenter("w");
    // The middle of the widget: 100 + 50 / 2, and below 300 + 20 / 2.
    EXPECT_EQ(layer->_rotateCenterX, 125.0f);
    EXPECT_EQ(layer->_rotateCenterY, 310.0f);
    Widget* w = layer->getWidget("w");
    // Moves the widget away from the place the file gave it, so that the reset has something to
    // undo.
    w->setPosition({0, 0});
    layer->ResetPositions();
    EXPECT_EQ(w->_x, 100);
    EXPECT_EQ(w->_y, 300);
    // The hit rectangle has to move back along with the position, or presses would miss the drawn
    // widget.
    EXPECT_EQ(w->_hitRect, Rect(100, 300, 50, 20));
}

TEST_F(LayerFixture, BackgroundComesFromTheResourceManagerByDefault) {
    // The resource file is loaded before the layer, because the background is looked up during
    // loading.
    const std::string resources = dir / "resources.xml";
    testing_support::WriteFile(resources,
                               "<Resources><Textures2D>"
                               "<texture2D id=\"LayerTestSky\" path=\"sky.png\" upload=\"false\"/>"
                               "</Textures2D></Resources>");
    Core::resourceManager.LoadResourceFile(resources);
    // The file declares the plain id; references to it carry a leading #.
    RectangleTexture* sky = Core::resourceManager.GetTexture("#LayerTestSky");
    ASSERT_NE(sky, nullptr);
    Layer* layer = Load("<Background><texture name=\"#LayerTestSky\"/></Background>", "Sky");
    Layer* missing = Load("<Background><texture name=\"#LayerTestNothing\"/></Background>", "Missing");
    ASSERT_TRUE(layer && missing);
    EXPECT_EQ(layer->_background, sky);
    EXPECT_EQ(missing->_background, nullptr);
    // The report names the resource without the #.
    EXPECT_TRUE(Logged("Ресурс LayerTestNothing не найден!"));
}
