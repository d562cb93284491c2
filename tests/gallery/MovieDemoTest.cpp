// The gallery's cut-scene widgets: the developer's movie widget and the cut-scene screen.
#include <gtest/gtest.h>

#include "../core/XmlText.h"
#include "../fx/MovieFixture.h"
#include "core/MessageManager.h"
#include "fx/MoviePlayerControl.h"
#include "gallery/MovieDemo.h"
#include "gallery/MovieTestWidget.h"

namespace {

class GalleryMovie : public MovieFixture {
protected:
    void SetUp() override {
        MovieFixture::SetUp();
        WritePicture("pic.png", 30, 20);
    }

    // One still picture for as long as the movie lasts.
    std::string StillMovie(float duration) {
        // The tracks come from the movie fixture, so the duration is all that differs between the
        // tests here.
        return Movie(duration, 11, "<texture id=\"pic\" path=\"pic.png\"/>",
                     "<picture id=\"p\" resId=\"pic\"><triggers/>" + Tracks() + "</picture>");
    }
};

TEST_F(GalleryMovie, TheDevelopersWidgetPlaysTheTestMovieAndLetsThePressGoOn) {
    Write("video/666.xml", StillMovie(5.0f));
    // Inside a test "Test" is the test's own base: the widget is the global one.
    ::Test widget("Test");
    // The first press loads and starts the movie but still returns false, so the press is not
    // taken.
    EXPECT_FALSE(widget.MouseDown(Point(10, 10)));
    EXPECT_TRUE(widget.Player()._loaded);
    EXPECT_FALSE(widget.Player()._paused);
    widget.Update(0.05f);
    EXPECT_FLOAT_EQ(widget.Player()._time, 0.05f);
    // A press while the movie plays unloads it, and again returns false.
    EXPECT_FALSE(widget.MouseDown(Point(10, 10)));
    EXPECT_FALSE(widget.Player()._loaded);
}

TEST_F(GalleryMovie, TheDemoScreenPlaysItsMovieAndSaysWhenItHasRunOut) {
    Write("video/demo.xml", StillMovie(0.1f));
    // The attribute spells the path with a backslash although the file was written with a forward
    // slash, and the movie must load all the same.
    XmlText xml("<MovieDemo name=\"Show\" movie=\"video\\demo.xml\" video=\"none\"/>");
    Gallery::MovieDemo demo("Show", xml.Root());
    Core::messageManager.Clear();
    demo.AcceptMessage(Message("Play"));
    EXPECT_TRUE(demo.Player()._loaded);
    // Two updates add up to 0.12 s, already past the 0.1 s of the movie, yet nothing is posted;
    // the message comes with the third update.
    demo.Update(0.06f);
    demo.Update(0.06f);
    EXPECT_TRUE(Core::messageManager.IsEmpty());
    demo.Update(0.06f);
    ASSERT_FALSE(Core::messageManager.IsEmpty());
    EXPECT_TRUE(Core::messageManager.PopMessage().is("Show", "MovieEnded"));
    demo.Update(0.06f);
    EXPECT_TRUE(Core::messageManager.IsEmpty()) << "said once";
    demo.AcceptMessage(Message("Play"));
    // Stop unloads the movie at once, so the update that follows finds nothing that could run out.
    demo.AcceptMessage(Message("Stop"));
    EXPECT_FALSE(demo.Player()._loaded);
    demo.Update(0.06f);
    EXPECT_TRUE(Core::messageManager.IsEmpty()) << "a stopped movie has not run out";
}

}  // namespace
