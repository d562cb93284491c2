#include "ui/StaticText.h"

#include <unistd.h>

#include "UiTestSupport.h"
#include "render/FontFile.h"
#include "render/Text.h"
#include "render/TexturedVertex.h"
#include "ui/TextResources.h"

using namespace ui_test;

namespace {

// Tables that outlive every test of the program, as the GUI manager's do.
std::map<std::string, std::string>& Strings() {
    static std::map<std::string, std::string> strings;
    return strings;
}
std::map<std::string, Text>& Texts() {
    static std::map<std::string, Text> texts;
    return texts;
}

struct StaticTextFixture : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        Strings() = {{"Title", "Orvandel Quest"}, {"Other", "Another"}};
        Texts().clear();
        Texts()["Story"] = Text();
        SetTextResourceTables(&Strings(), &Texts());
    }

    std::unique_ptr<GUI::StaticText> Make(const std::string& inner, const std::string& attrs = "") {
        Xml::TiXmlDocument doc;
        doc.Parse(("<Text name='Label' " + attrs + ">" + inner + "</Text>").c_str());
        return std::unique_ptr<GUI::StaticText>(new GUI::StaticText("Label", doc.RootElement()));
    }
};

TEST_F(StaticTextFixture, ReadsPlaceFontAlignmentAndFreezeFromTheLayerFile) {
    auto t = Make("<position x='400' y='110'/><text>Hello</text><font name='Title' scale='1.5'/><align>Center</align>",
                  "freeze='true'");
    EXPECT_EQ(t->_x, 400);
    EXPECT_EQ(t->_y, 490);
    EXPECT_EQ(t->_hitRect.x, 400);
    EXPECT_EQ(t->_hitRect.y, 490);
    EXPECT_EQ(t->_text, "Hello");
    EXPECT_EQ(t->_fontName, "Title");
    EXPECT_FLOAT_EQ(t->_scale, 1.5f);
    EXPECT_EQ(t->_align, 2);
    EXPECT_TRUE(t->_freeze);

    auto d = Make("<align>Upward</align>");
    EXPECT_EQ(d->_fontName, "ButtonActive");
    EXPECT_FLOAT_EQ(d->_scale, 1.0f);
    EXPECT_EQ(d->_align, 0);
    EXPECT_FALSE(d->_freeze);
    EXPECT_EQ(Make("<align>Right</align>")->_align, 1);
    EXPECT_EQ(Make("<align>Right</align><align>Left</align>")->_align, 0);
}

TEST_F(StaticTextFixture, TextsComeAsTheyStandFromStringsOrFromTextResources) {
    EXPECT_EQ(Make("<text>#Title</text>")->_text, "Orvandel Quest");
    auto story = Make("<text>@Story</text>");
    EXPECT_TRUE(story->_resourceMode);
    EXPECT_EQ(story->_textResource, &Texts()["Story"]);
    // A text resource that is not there leaves the plain (empty) string showing.
    auto missing = Make("<text>@Nothing</text>");
    EXPECT_FALSE(missing->_resourceMode);
    EXPECT_EQ(missing->_text, "");
}

TEST_F(StaticTextFixture, MessagesSwitchBetweenStringAndTextResource) {
    auto t = Make("<text>Plain</text>");
    t->AcceptMessage(Message("SetText", "Story"));
    EXPECT_TRUE(t->_resourceMode);
    t->AcceptMessage(Message("SetString", "#Other"));
    EXPECT_FALSE(t->_resourceMode);
    EXPECT_EQ(t->_text, "Another");
    t->AcceptMessage(Message("SetText", "Story"));
    t->AcceptMessage(Message("SetText", "Nothing"));
    EXPECT_FALSE(t->_resourceMode);
    EXPECT_EQ(t->_text, "Another");
    t->AcceptMessage(Message("Unknown", "x"));
    EXPECT_EQ(t->_text, "Another");
}

TEST_F(StaticTextFixture, NeverTakesAPress) {
    auto t = Make("<position x='0' y='600'/>");
    t->_hitRect = Rect(0, 0, 800, 600);
    EXPECT_FALSE(t->MouseDown(Point(10, 10)));
}

#ifdef ORVANDEL_GAME_DIR
// Loads the game folder's font into the render, which keeps using the font object, and binds it; false
// when the font cannot be read.
bool BindGameFont(RecordingRender& render, FontFile& font, const std::string& name) {
    char old[4096];
    if (!::getcwd(old, sizeof old) || ::chdir(ORVANDEL_GAME_DIR) != 0) return false;
    const bool loaded = font.Load(name, false, 1.0f);
    if (loaded) {
        render.Render().AddFont(font);
        // The page is read when the font first draws: here, while the game folder is the working folder.
        render.Render().BindFont(name);
    }
    return ::chdir(old) == 0 && loaded;
}

TEST_F(StaticTextFixture, DrawsItsStringInItsFontAlignedOnItsPlace) {
    RecordingRender render;
    ASSERT_TRUE(render.Ready());
    FontFile font;
    ASSERT_TRUE(BindGameFont(render, font, "Title"));
    const int width = render.Render().GetStringWidth("Hello", "Title");
    ASSERT_GT(width, 0);

    for (int align : {0, 1, 2}) {
        auto t = Make("<position x='400' y='110'/><text>Hello</text><font name='Title'/>");
        t->_align = align;
        render.Device().ClearRecord();
        t->Draw();
        ASSERT_FALSE(render.Device().Draws().empty()) << align;
        const auto& first = render.Device().Draws().front();
        float shiftedTo = first.state.Get(platform::gpu::TransformState::World).m[3][0];
        float expected = align == 0 ? 400.0f : align == 1 ? 400.0f - width : 400.0f - width / 2;
        EXPECT_FLOAT_EQ(shiftedTo, expected) << align;
        EXPECT_FLOAT_EQ(first.state.Get(platform::gpu::TransformState::World).m[3][1], 490.0f) << align;
    }
    EXPECT_EQ(CountLogged("Assertion failed"), 0) << LogText();
}

TEST_F(StaticTextFixture, EveryRunOfATextResourceTakesTheWidgetsColour) {
    RecordingRender render;
    ASSERT_TRUE(render.Ready());
    // A font no other test of this program binds: the fonts stay known to the device between tests.
    FontFile font;
    ASSERT_TRUE(BindGameFont(render, font, "LevelComplete"));
    // A run in a colour of its own, then a plain one.
    Texts()["Coloured"] = Text("{A color='255,0,0,255'}Red{/A} plain", "LevelComplete", 600, 1.0f);

    auto t = Make("<position x='400' y='300'/><text>@Coloured</text>");
    ASSERT_TRUE(t->_resourceMode);
    t->_color = Color(10, 20, 30, 200);
    render.Device().ClearRecord();
    t->Draw();
    int vertices = 0;
    for (const auto& draw : render.Device().Draws()) {
        for (int i = 0; i < draw.VertexCount(); ++i) {
            EXPECT_EQ(draw.At<TexturedVertex>(i).diffuse, 0xC80A141Eu);
            ++vertices;
        }
    }
    EXPECT_GT(vertices, 0);
    // The shared text keeps its own colours for its other readers.
    const TextLine& line = Texts()["Coloured"].Lines().at(0);
    ASSERT_FALSE(line.words.empty());
    EXPECT_TRUE(line.words[0].ownColour);
    EXPECT_EQ(line.words[0].colour.red, 255);
}
#endif

}  // namespace
