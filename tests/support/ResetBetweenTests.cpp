// Compiled into every test program, with that program's view of the floors, so that no test finds what
// the one before it left in the global managers, whatever order the tests run in.
#include <gtest/gtest.h>

#include "GlobalManagers.h"

namespace {

class ResetBetweenTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { testing_support::ResetGlobalManagers(); }
};

const bool installed [[maybe_unused]] =
    (::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests), true);

}  // namespace
