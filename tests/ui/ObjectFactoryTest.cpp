/*
 * Checks the factory that builds widgets from XML elements and the one that builds controllers by
 * name from a settings set. The fixture registers two widget types and one controller before each
 * test, and every XML snippet is parsed into one shared document. A failed creation shows itself
 * twice, as a null result and as the text of the broken condition in the log file, so the failure
 * tests look at both. The tests delete what the factories give them.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "ui/Factories.h"
#include "core/Log.h"
#include "core/VariableSet.h"
#include "core/Xml.h"
#include "ui/IController.h"
#include "ui/Widget.h"

namespace {

// Reads its caption from the element, so the test can see the element reached it.
class Captioned : public Widget {
public:
    // A missing caption makes Attribute return null, which must not be assigned to a string, so
    // _text then keeps the value the base class gave it.
    Captioned(const std::string& name, const TiXmlElement* elem) : Widget(name) {
        if (const char* caption = elem->Attribute("caption")) _text = caption;
    }
};

class Plain : public Widget {
public:
    explicit Plain(const std::string& name) : Widget(name) {}
};

class Other : public Widget {
public:
    explicit Other(const std::string& name) : Widget(name) { _text = "other"; }
};

class Counter : public IController {
public:
    explicit Counter(VariableSet& settings) : IController("Counter") { _time = settings.getFloat("start"); }
    void Update(float dt) override { _time += dt; }
    bool IsFinished() override { return _time >= 1.0f; }
};

struct FactoryFixture : ::testing::Test {
    testing_support::TempDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    std::string logPath = dir / "log.htm";
    XmlObjectFactory widgets;
    ControllerFactory controllers;
    TiXmlDocument doc;

    void SetUp() override {
        Log::Init(logPath, true);
        widgets.Register<Captioned>("Captioned");
        widgets.Register<Plain>("Plain");
        controllers.Register<Counter>("Counter");
    }
    void TearDown() override { Log::Init(""); }

    // The element belongs to doc and dies with the next call, which clears the document. Use it
    // up, as Create does here, before asking for another.
    const TiXmlElement* Element(const std::string& xml) {
        doc.Clear();
        doc.Parse(xml.c_str());
        return doc.RootElement();
    }
    // The log is HTML, so the text is escaped before the search; a condition such as "iter !=
    // m_object_creator.end()" holds a '>' that would not be found as it stands.
    bool Logged(const std::string& text) const {
        return testing_support::ReadFile(logPath).find(Log::EscapeHtml(text)) != std::string::npos;
    }
};

}  // namespace

TEST_F(FactoryFixture, ElementNameIsTheTypeAndNameAttributeTheName) {
    Widget* a = widgets.Create(Element("<Captioned name=\"a\" caption=\"hello\"/>"));
    Widget* b = widgets.Create(Element("<Captioned name=\"b\"/>"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(dynamic_cast<Captioned*>(a), nullptr);
    EXPECT_EQ(a->_name, "a");
    EXPECT_EQ(a->_text, "hello");
    EXPECT_EQ(b->_name, "b");
    delete a;
    delete b;
}

TEST_F(FactoryFixture, NameOnlyTypeIgnoresTheElement) {
    Widget* w = widgets.Create(Element("<Plain name=\"p\" caption=\"x\"><Controls/></Plain>"));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(dynamic_cast<Plain*>(w), nullptr);
    EXPECT_EQ(w->_name, "p");
    EXPECT_EQ(w->_text, "");
    delete w;
}

TEST_F(FactoryFixture, FailuresAreReportedAndGiveNoWidget) {
    struct Case {
        const char* xml;
        const char* report;
    } cases[] = {
        {"<captioned name=\"x\"/>", "iter != m_object_creator.end()"},  // type names are case-sensitive
        {"<Nothing name=\"x\"/>", "iter != m_object_creator.end()"},
        {"<Captioned caption=\"x\"/>", "elem->Attribute(\"name\")"},
    };
    for (const Case& c : cases) {
        // Two of the cases expect the same report, so the log is started again for each one;
        // otherwise an earlier report could answer for a later case.
        Log::Init(logPath, true);
        EXPECT_EQ(widgets.Create(Element(c.xml)), nullptr) << c.xml;
        EXPECT_TRUE(Logged(c.report)) << c.xml;
    }
    Log::Init(logPath, true);
    EXPECT_EQ(widgets.Create(nullptr), nullptr);
    EXPECT_TRUE(Logged("elem != NULL"));
}

TEST_F(FactoryFixture, SecondRegistrationOfANameIsReportedAndTheFirstStays) {
    widgets.Register<Other>("Plain");
    EXPECT_TRUE(Logged("m_object_creator.find(unique_id) == m_object_creator.end()"));
    EXPECT_EQ(widgets.Size(), 2u);
    // Other does not derive from Plain, so the cast gives null if the second registration had
    // replaced the first.
    Widget* w = widgets.Create(Element("<Plain name=\"p\"/>"));
    EXPECT_NE(dynamic_cast<Plain*>(w), nullptr);
    delete w;

    Log::Init(logPath, true);
    // The other factory reports a repeated name with the same words, hence the log started anew
    // just above.
    controllers.Register<Counter>("Counter");
    EXPECT_TRUE(Logged("m_object_creator.find(unique_id) == m_object_creator.end()"));
    EXPECT_EQ(controllers.Size(), 1u);
}

TEST_F(FactoryFixture, ControllersComeFromTheirSettingsANewOneEachTime) {
    VariableSet settings;
    settings.setFloat("start", 0.75f);
    IController* a = controllers.Create("Counter", settings);
    IController* b = controllers.Create("Counter", settings);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetName(), "Counter");
    // The constructor read 0.75 from the settings, and no Update has added to it yet.
    EXPECT_FLOAT_EQ(a->_time, 0.75f);
    delete a;
    delete b;
    EXPECT_EQ(controllers.Create("counter", settings), nullptr);
    EXPECT_TRUE(Logged("iter != m_object_creator.end()"));
}
