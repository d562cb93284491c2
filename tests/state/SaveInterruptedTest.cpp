// A save cut off at any moment (the process killed outright) never costs the player the game: the next
// start finds the state of the last finished save, or of the one that was under way, whole.
#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "StateFixture.h"

namespace {

constexpr int kProfiles = 40;

// Every profile of one save carries the same generation in its score and its hints.
void SaveGeneration(GameInfo& info, int generation) {
    for (int i = 0; i < kProfiles; ++i) {
        PlayerInfo& p = info.GetPlayer("Player" + std::to_string(i));
        p.score = generation;
        p.Hints.clear();
        for (int h = 0; h <= generation % 5; ++h) p.Hints.insert("Hint" + std::to_string(h));
    }
    info.Save();
}

using SaveInterruptedTest = StateFixture;

TEST_F(SaveInterruptedTest, AKilledSaveLeavesTheNewOrThePreviousGame) {
    testing_support::WriteFile(game / "GameInfoDefault.xml",
                               "<GameInfo version=\"v\"><Profiles/><ActivePlayer/><Options/><HiScores/></GameInfo>");
    long long saveMicros = 0;
    {
        GameInfo first;
        first.SetFolders(game.Path(), user.Path());
        first.Load();
        for (int i = 0; i < kProfiles; ++i) first.AddNewPlayer("Player" + std::to_string(i));
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) SaveGeneration(first, 0);
        saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                         .count() / 3;
    }
    std::mt19937 random(20240611);
    // The kill falls anywhere in the next two saves after one has been reported done.
    std::uniform_int_distribution<long long> pause(0, 2 * saveMicros);
    for (int round = 0; round < 30; ++round) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves ever newer generations, telling each one that is finished, until it is killed.
            ::close(done[0]);
            GameInfo saver;
            saver.SetFolders(game.Path(), user.Path());
            saver.Load();
            int generation = saver.GetPlayer("Player0").score;
            for (;;) {
                SaveGeneration(saver, ++generation);
                if (::write(done[1], &generation, sizeof generation) != sizeof generation) ::_exit(1);
            }
        }
        ::close(done[1]);
        int finished = -1;
        ASSERT_EQ(::read(done[0], &finished, sizeof finished), static_cast<ssize_t>(sizeof finished))
            << "round " << round << ": the child saved nothing";
        ::usleep(static_cast<useconds_t>(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int reported = 0;
        while (::read(done[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) finished = reported;
        ::close(done[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        GameInfo loaded;
        loaded.SetFolders(game.Path(), user.Path());
        loaded.Load();
        ASSERT_EQ(loaded.getNumberOfPlayers(), kProfiles) << "round " << round;
        const int generation = loaded.GetPlayer("Player0").score;
        for (int i = 0; i < kProfiles; ++i) {
            const PlayerInfo& p = loaded.GetPlayer("Player" + std::to_string(i));
            ASSERT_EQ(p.score, generation) << "round " << round << ", profile " << i;
            ASSERT_EQ(p.Hints.size(), static_cast<size_t>(generation % 5 + 1)) << "round " << round;
        }
        ASSERT_GE(generation, finished) << "round " << round << ": a finished save was lost";
        ASSERT_LE(generation, finished + 1) << "round " << round;
        ASSERT_FALSE(testing_support::FileExists(user / "GameInfo.xml.broken")) << "round " << round;
    }
}

}  // namespace
