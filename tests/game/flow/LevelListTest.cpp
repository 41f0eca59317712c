/*
 * Checks how a level list turns an ever-growing level number into a record index, and how a start
 * level replaces the stored one. MakeList builds lists of default records, since these rules
 * depend on the count, the skip and the start level and not on what a record holds. OverrideLevel
 * picks the level number first and CorrectLevel then maps it to a record.
 */
#include <gtest/gtest.h>

#include "game/flow/LevelList.h"

using Vantorel::LevelMap::LevelData;
using Vantorel::LevelMap::LevelList;

namespace {

// The default start of -1 means no override, so the loop cases see the stored level unchanged.
LevelList MakeList(int count, int skip, int start = -1) {
    LevelList list;
    list._levels.resize(static_cast<size_t>(count));
    list._skipLevels = skip;
    list._startLevel = start;
    return list;
}

struct LoopCase {
    int count;
    int skip;
    int level;
    int index;
};

class LoopRule : public testing::TestWithParam<LoopCase> {};

TEST_P(LoopRule, MapsLevelToRecord) {
    const LoopCase c = GetParam();
    // With 10 records and skip 3, levels from 3 on follow 3 + (level - 3) % 7: level 16 gives 3 +
    // 13 % 7 = 9, and level 17 gives 3 + 14 % 7 = 3.
    EXPECT_EQ(MakeList(c.count, c.skip).CorrectLevel(c.level), c.index)
        << c.count << " records, skip " << c.skip << ", level " << c.level;
}

INSTANTIATE_TEST_SUITE_P(Table, LoopRule,
                         testing::Values(
                             // Ten records, three played once: 9 -> 9, then 3..9 again and again.
                             LoopCase{10, 3, 0, 0}, LoopCase{10, 3, 9, 9}, LoopCase{10, 3, 10, 3},
                             LoopCase{10, 3, 16, 9}, LoopCase{10, 3, 17, 3}, LoopCase{10, 3, 1000, 3 + (997 % 7)},
                             // Skip 0: the whole list repeats from record 0.
                             LoopCase{4, 0, 3, 3}, LoopCase{4, 0, 4, 0}, LoopCase{4, 0, 7, 3}, LoopCase{4, 0, 8, 0},
                             // Only the last record loops.
                             LoopCase{5, 4, 5, 4}, LoopCase{5, 4, 123, 4},
                             // A single record is played for ever.
                             LoopCase{1, 0, 0, 0}, LoopCase{1, 0, 50, 0},
                             // A negative number from a broken store still names a record.
                             LoopCase{10, 3, -1, 0}, LoopCase{4, 0, -9, 0}));

TEST(LevelListOverride, StartLevelWinsOverTheStoredLevel) {
    const LevelList list = MakeList(10, 3, 4);
    // Levels below, at and above the start level, and two past the end of the list, must all give
    // record 4.
    for (int level : {0, 4, 9, 10, 57}) {
        EXPECT_EQ(list.OverrideLevel(level), 4);
        EXPECT_EQ(list.CorrectLevel(list.OverrideLevel(level)), 4);
    }
}

TEST(LevelListOverride, NegativeStartLevelKeepsTheStoredLevel) {
    const LevelList list = MakeList(10, 3, -1);
    EXPECT_EQ(list.OverrideLevel(0), 0);
    EXPECT_EQ(list.OverrideLevel(42), 42);
}

// Zero is the first record, so only a negative start level may count as unset.
TEST(LevelListOverride, StartLevelZeroIsAnOverride) { EXPECT_EQ(MakeList(3, 0, 0).OverrideLevel(2), 0); }

TEST(LevelListRecords, IndexerAndCount) {
    LevelList list = MakeList(3, 0);
    list._levels[2].Popup = Vantorel::LevelMap::LevelPopup::Gift;
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[2].Popup, Vantorel::LevelMap::LevelPopup::Gift);
    // Marking record 2 must leave its neighbour at the default popup.
    EXPECT_EQ(list[1].Popup, Vantorel::LevelMap::LevelPopup::None);
}

} // namespace
