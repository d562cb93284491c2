#include <gtest/gtest.h>

#include "state/StateModule.h"

namespace {

// The field asks the controls' view of the game state (hint marks) as the running game does.
class Match3Environment : public ::testing::Environment {
public:
    void SetUp() override { State::RegisterTypes(); }
};

::testing::Environment* const environment [[maybe_unused]] = ::testing::AddGlobalTestEnvironment(new Match3Environment);

}  // namespace
