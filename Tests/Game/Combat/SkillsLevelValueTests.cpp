// The per-level rule every skill value goes through: level 2 reads the
// second of its three values, level 3 the third, every other level the
// first.

#include "Game/Combat/Skills/LevelValue.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Game::Testing
{
namespace
{
TEST(SkillLevelValue, LevelsTwoAndThreeTakeTheirOwnValueAndEveryOtherLevelTheFirst)
{
    struct Case
    {
        int32_t level;
        int32_t expected;
    };
    const Case cases[] = {
        {1, 10}, {2, 20}, {3, 30},
        // Out of range, as a corrupt save or a console edit may leave it.
        {0, 10}, {4, 10}, {-1, 10}, {INT32_MAX, 10}, {INT32_MIN, 10},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LevelValue(c.level, 10, 20, 30), c.expected) << "level " << c.level;
        EXPECT_EQ(LevelValue(c.level, 1.5f, 2.5f, 3.5f), static_cast<float>(c.expected) / 10.0f + 0.5f)
            << "float values, level " << c.level;
    }
}
} // namespace
} // namespace Game::Testing
