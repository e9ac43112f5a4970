// The leveling character's rules: the needs along and beyond the threshold
// table, the truncated discount, a stored level outside the table, and the
// stick's press, tap, hold and release frame by frame.

#include "Game/Player/Characters/Leveling/LevelingRules.h"

#include <gtest/gtest.h>

#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;

// A level below the table size reads the entry at that index, so level 1 gives 20. From level 2
// on, the step is added to the previous need: 20 + 15 = 35, then 50 and 65. Each need must
// therefore be fed back into the next call.
TEST(LevelingRules, TheNeedFollowsTheTableThenGrowsByTheStep)
{
    const int32_t thresholds[] = {10, 20};
    std::string needs;
    int32_t need = thresholds[0];
    for (int32_t level = 1; level <= 5; ++level)
    {
        needs += std::to_string(need) + " ";
        need = NextLevelNeed(thresholds, 2, level, need, 15);
    }
    EXPECT_EQ(needs, "10 20 35 50 65 ");
}

TEST(LevelingRules, ADiscountTruncatesTheNeed)
{
    // 10 less a quarter is 7.5, which truncates to 7; rounding to nearest would give 8.
    EXPECT_EQ(DiscountedNeed(10, true, 0.25f), 7);
    EXPECT_EQ(DiscountedNeed(10, false, 0.25f), 10);
}

TEST(LevelingRules, AStoredLevelOutsideTheTableReadsItsNearestEntry)
{
    const int32_t thresholds[] = {10, 20, 30};
    const struct
    {
        int32_t m_Level;
        int32_t m_Need;
    } cases[] = {{0, 10}, {2, 30}, {3, 30}, {1000000, 30}, {-4, 10}};
    for (const auto& c : cases)
    {
        // No entry is -1, so a call that returns true without writing the need still fails.
        int32_t need = -1;
        EXPECT_TRUE(StoredLevelNeed(thresholds, 3, c.m_Level, need)) << c.m_Level;
        EXPECT_EQ(need, c.m_Need) << c.m_Level;
    }
    // With an empty table the call returns false and must leave the caller's value alone.
    int32_t untouched = 7;
    EXPECT_FALSE(StoredLevelNeed(nullptr, 0, 2, untouched));
    EXPECT_EQ(untouched, 7);
}

Vector3 Stick(char c)
{
    if (c == 'R')
        return Vector3(1.0f, 0.0f, 0.0f);
    if (c == 'U')
        return Vector3(0.0f, 0.0f, 1.0f);
    return Vector3(0.0f, 0.0f, 0.0f);
}

char Shown(Vector3 aim)
{
    if (aim.x > 0.5f)
        return 'R';
    if (aim.z > 0.5f)
        return 'U';
    return '.';
}

// Frames of a quarter second; each letter is the stick that frame ('.'
// left alone) and, in the result, the aim that fires that frame.
TEST(LevelingRules, TheStickPressesTapsHoldsAndReleasesFrameByFrame)
{
    // A charge equal to the charge time of 1.0 counts as charged. In the second row the press is
    // held back and the release one frame later, 0.25 s into the 0.5 s window, fires. In the third
    // the window runs out on the third frame, and the stream begins there.
    const struct
    {
        const char* m_Name;
        bool m_AlwaysTap;
        float m_TapWindow;
        float m_Charge;
        const char* m_Stick;
        const char* m_Fired;
        float m_ChargeAfter;
    } cases[] = {
        {"uncharged press streams at once, on for the hold window", false, 0.5f, 0.5f, "RR.....", "RRRR...", 0.0f},
        {"charged tap fires once in the pressed direction", false, 0.5f, 1.0f, "U...", ".U..", 1.0f},
        {"charged hold waits out the tap window, then streams", false, 0.5f, 1.0f, "RRRR..", "..RRR.", 0.0f},
        {"uncharged tap under always-tap streams after the window", true, 0.5f, 0.5f, "R.....", "..RRR.", 0.0f},
        {"charged press without a tap window fires at once", false, 0.0f, 1.0f, "R", "R", 1.0f},
    };
    for (const auto& c : cases)
    {
        LevelingAimSettings settings;
        settings.m_HoldWindow = 0.6f;
        settings.m_TapWindow = c.m_TapWindow;
        settings.m_AlwaysTap = c.m_AlwaysTap;
        settings.m_ChargeTime = 1.0f;
        // Timers and charge carry over between frames, so one state serves a whole row and none is
        // shared between rows.
        LevelingAimState state;
        state.m_Charge = c.m_Charge;
        std::string fired;
        for (const char* stick = c.m_Stick; *stick != '\0'; ++stick)
        {
            ReadLevelingAim(state, settings, Stick(*stick), 0.25f);
            fired += Shown(state.m_Aim);
        }
        EXPECT_EQ(fired, c.m_Fired) << c.m_Name;
        // Streaming empties the charge, while a charged shot leaves it at 1.0 here: reading the
        // aim does not spend it.
        EXPECT_FLOAT_EQ(state.m_Charge, c.m_ChargeAfter) << c.m_Name;
        // Only the row's last frame is checked: once no aim fires, the streaming flag must be down
        // too.
        EXPECT_FALSE(state.m_Streaming && fired.back() == '.') << c.m_Name;
    }
}
} // namespace
} // namespace Game::Testing
