// The layer files and the scripts reach the transitions and controls by type name.
#include <gtest/gtest.h>

#include <memory>

#include "ControlFixture.h"
#include "core/VariableSet.h"
#include "ui/CheckButton.h"
#include "ui/CrossCycle.h"
#include "ui/IController.h"
#include "ui/LayerSliders.h"
#include "ui/LayerTransitions.h"
#include "ui/TextList.h"

using ui_test::RegisterGameTypesOnce;

// Registration comes first, since the factories are asked only about what it put there. The checks
// are EXPECTs inside the loops, so one missing name does not hide the next, and streaming the type
// says which one failed.
TEST(TransitionAndControlTypesTest, EveryTypeNameIsRegistered) {
    RegisterGameTypesOnce();
    for (const char* type : {"Fader", "CrossFade", "OldCrossFade", "MyCrossFade", "PushLayer", "PopLayer",
                             "FadePushSlider", "FadePopSlider", "MenuPopSlider", "MenuPushSlider", "CrossSlider"}) {
        EXPECT_TRUE(Core::controllerFactory.IsRegistered(type)) << type;
    }
    for (const char* type : {"SolidRect", "EditBox", "Panel", "Slider", "ImageList", "GameFrame", "CrossCycle",
                             "StartCrossCycle", "ListBox", "CheckBox"}) {
        EXPECT_TRUE(Core::widgetFactory.IsRegistered(type)) << type;
    }
}

struct TypesFixture : ui_test::ControlFixture {};

// Create hands back base pointers, so the dynamic_cast is what proves that a type name leads to
// its own class. Each unique_ptr takes ownership of what the factory made.
TEST_F(TypesFixture, TheFactoriesMakeTheRightClasses) {
    RegisterGameTypesOnce();
    VariableSet settings;
    std::unique_ptr<IController> pop(Core::controllerFactory.Create("PopLayer", settings));
    EXPECT_NE(dynamic_cast<PopLayer*>(pop.get()), nullptr);
    // With empty settings a PopLayer reports the name "noname", while the CrossSlider below
    // reports its type name.
    EXPECT_EQ(pop->GetName(), "noname");
    // The test loads no layer called "Nowhere". Making the slider must succeed all the same.
    settings.setString("Layer", "Nowhere");
    std::unique_ptr<IController> slide(Core::controllerFactory.Create("CrossSlider", settings));
    EXPECT_NE(dynamic_cast<CrossSlider*>(slide.get()), nullptr);
    EXPECT_EQ(slide->GetName(), "CrossSlider");

    std::unique_ptr<Widget> box(Core::widgetFactory.Create(Element("<CheckBox name=\"sound\"/>")));
    EXPECT_NE(dynamic_cast<GUI::CheckButton*>(box.get()), nullptr);
    EXPECT_EQ(box->_name, "sound");
    // Built from the name alone: the element is not read.
    std::unique_ptr<Widget> rings(Core::widgetFactory.Create(Element("<CrossCycle name=\"CrossCycle\"/>")));
    EXPECT_NE(dynamic_cast<CrossCycle*>(rings.get()), nullptr);
    std::unique_ptr<Widget> list(Core::widgetFactory.Create(Element("<ListBox name=\"players\" numOfItems=\"4\"/>")));
    // This is an ASSERT because the static_cast on the next line would otherwise go through a null
    // pointer.
    ASSERT_NE(dynamic_cast<GUI::TextList*>(list.get()), nullptr);
    EXPECT_EQ(static_cast<GUI::TextList*>(list.get())->NumOfItems(), 4);
}
