// The cut-scenes' movies in the running game: every movie the "MultCountry" section of "MenuEffect.xml" names loads in
// the cut-scene player after the real start-up (its pictures, texts and particle effects found, every track read)
// without a single report, and plays to its end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "fx/MoviePlayerControl.h"

using namespace testing_support;

namespace {

// The movies of every scene of every laying, once each.
std::set<std::string> SceneMovies(const std::string& folder) {
    std::set<std::string> movies;
    Xml::TiXmlDocument doc;
    if (!LoadXmlDocument(folder + "/MenuEffect.xml", doc) || !doc.RootElement()) return movies;
    const Xml::TiXmlElement* section = doc.RootElement()->FirstChildElement("MultCountry");
    const Xml::TiXmlElement* layings = section ? section->FirstChildElement("Layings") : nullptr;
    for (const Xml::TiXmlElement* laying = layings ? layings->FirstChildElement("Laying") : nullptr; laying;
         laying = laying->NextSiblingElement("Laying")) {
        for (const Xml::TiXmlElement* scene = laying->FirstChildElement("Scene"); scene;
             scene = scene->NextSiblingElement("Scene")) {
            if (const char* movie = scene->Attribute("movieName")) movies.insert(movie);
        }
    }
    return movies;
}

TEST(CutsceneMovies, EveryMovieTheSectionNamesLoadsAndPlaysThrough) {
    const std::set<std::string> movies = SceneMovies(BuiltGameFolder());
    // The prologue's movie and three scenes for each of the seven lands.
    ASSERT_EQ(movies.size(), 22u);
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> notLoaded, notEnded;
    int objects = 0;
    game.At(5, [&] {
        for (const std::string& name : movies) {
            MoviePlayerControl player;
            player.Load(name);
            if (!player._loaded) {
                notLoaded.push_back(name);
                continue;
            }
            objects += static_cast<int>(player.Objects().size());
            player._paused = false;
            // A scene lasts at most 18 seconds: a fixed step of 1/25 s for 20 seconds runs every movie to its end,
            // where the player lets it go.
            for (int step = 0; step < 500 && player._loaded; ++step) player.Update(0.04f);
            if (player._loaded) {
                notEnded.push_back(name);
                player.Unload();
            }
        }
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(60), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;
    EXPECT_TRUE(notLoaded.empty()) << notLoaded.front();
    EXPECT_TRUE(notEnded.empty()) << notEnded.front();
    // Every scene has its land (or the storm) and its caption band at least.
    EXPECT_GE(objects, 2 * 22);
}

}  // namespace
