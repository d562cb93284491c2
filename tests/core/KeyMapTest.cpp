/*
 * Loads small key files into a KeyMap and checks which script each key code answers with. One test
 * shows how elements pick their slot, the other what remains after a load that fails.
 */
#include "core/KeyMap.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace testing_support;

namespace {

TEST(KeyMap, KeysChooseTheirSlotByTheFirstCharacter) {
    TempDir dir;
    WriteFile(dir / "KeyMap.xml",
              "<Keys>"
              "<Key key='R' script='a = 1'/>"
              "<Key key='7' script='b = 2'/>"
              "<Key key='Rx' script='a = 3'/>"  // only the first character counts; the later element wins
              "<Key key='r' script='lower = 1'/>"  // 114 is above 90
              "<Key key='' script='empty = 1'/>"
              "<Other key='Q' script='no = 1'/>"
              "<Key key='Z'/>"
              "</Keys>");
    KeyMap map;
    ASSERT_TRUE(map.Load(dir / "KeyMap.xml"));
    EXPECT_EQ(map.Script('R'), "a = 3");
    EXPECT_EQ(map.Script('7'), "b = 2");
    // An empty key attribute has no first character to go by, so its script is found under code 0.
    EXPECT_EQ(map.Script(0), "empty = 1");
    EXPECT_EQ(map.Script('Q'), "");
    EXPECT_EQ(map.Script('Z'), "");
    EXPECT_EQ(map.Script('r'), "");
    // Codes outside the table, below zero or far above it, get the same empty answer as an unused
    // key.
    EXPECT_EQ(map.Script(-27), "");
    EXPECT_EQ(map.Script(1000), "");
}

TEST(KeyMap, MissingOrBrokenFileLeavesEveryKeyEmpty) {
    TempDir dir;
    KeyMap map;
    WriteFile(dir / "KeyMap.xml", "<Keys><Key key='A' script='x = 1'/></Keys>");
    ASSERT_TRUE(map.Load(dir / "KeyMap.xml"));
    // A failed load also drops what the earlier one set: 'A' held "x = 1" before this call and
    // reads empty after it.
    EXPECT_FALSE(map.Load(dir / "Missing.xml"));
    EXPECT_EQ(map.Script('A'), "");
    WriteFile(dir / "Broken.xml", "<Keys><Key key='A' script='x = 1'>");
    EXPECT_FALSE(map.Load(dir / "Broken.xml"));
    EXPECT_EQ(map.Script('A'), "");
}

}  // namespace
