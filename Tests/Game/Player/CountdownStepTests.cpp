// The player's deadly countdowns: a repeated id only shortens and ends at
// its last cancel, cancelling what is not running changes nothing, the
// first to run out stops the tick, the last start refused during the last
// chance, and the label's phase and blinking.

#include "Game/Player/Character/CountdownStep.h"

#include "Platform/Vorpex/ObjectAllocation.h"

#include <gtest/gtest.h>

namespace Game::Testing
{
namespace
{
Countdowns Empty()
{
    return {Nuvra::Vorpex::New<System::Collections::Generic::List<CountdownEntry>>(),
            Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>()};
}

TEST(PlayerCountdownStep, ARepeatedIdOnlyShortensAndEndsAtItsLastCancel)
{
    Countdowns countdowns = Empty();
    EXPECT_TRUE(StartCountdown(countdowns, 5, 10.0f, false));
    EXPECT_FALSE(StartCountdown(countdowns, 5, 20.0f, false));
    EXPECT_FALSE(StartCountdown(countdowns, 5, 4.0f, false));
    ASSERT_EQ(countdowns.m_Entries->GetCount(), 1);
    EXPECT_FLOAT_EQ((*countdowns.m_Entries)[0].remaining, 4.0f);
    EXPECT_FLOAT_EQ((*countdowns.m_Entries)[0].total, 10.0f);
    EXPECT_FALSE(CancelCountdown(countdowns, 5));
    EXPECT_FALSE(CancelCountdown(countdowns, 5));
    EXPECT_EQ(countdowns.m_Entries->GetCount(), 1);
    EXPECT_TRUE(CancelCountdown(countdowns, 5));
    EXPECT_EQ(countdowns.m_Entries->GetCount(), 0);
}

TEST(PlayerCountdownStep, CancellingAnIdNotRunningChangesNothingAndTheLastChanceRefusesStarts)
{
    Countdowns countdowns = Empty();
    StartCountdown(countdowns, 1, 3.0f, false);
    EXPECT_FALSE(CancelCountdown(countdowns, 2));
    EXPECT_EQ(countdowns.m_Ids->GetCount(), 1);
    EXPECT_EQ(countdowns.m_Entries->GetCount(), 1);
    EXPECT_FALSE(StartCountdown(countdowns, 2, 1.0f, true));
    EXPECT_EQ(countdowns.m_Ids->GetCount(), 1);
    EXPECT_EQ(countdowns.m_Entries->GetCount(), 1);
}

TEST(PlayerCountdownStep, TheFirstEntryToRunOutStopsTheTick)
{
    Countdowns countdowns = Empty();
    StartCountdown(countdowns, 1, 0.5f, false);
    StartCountdown(countdowns, 2, 2.0f, false);
    EXPECT_FALSE(TickCountdowns(countdowns, 0.4f).m_RanOut);
    EXPECT_TRUE(TickCountdowns(countdowns, 0.1f).m_RanOut);
    // The entry after the one that ran out was not counted this frame.
    EXPECT_FLOAT_EQ((*countdowns.m_Entries)[1].remaining, 1.6f);
}

TEST(PlayerCountdownStep, TheLabelShowsTheMostUrgentPhaseAndBlinksInTheLastThird)
{
    struct Case
    {
        float m_Remaining;
        bool m_Shown;
        int32_t m_Phase;
        LabelColour m_Colour;
    };
    const Case cases[] = {
        {11.0f, true, 2, LabelColour::White},
        {9.0f, true, 1, LabelColour::Red},    // 9 of 30 rounds to 9: odd
        {8.0f, true, 1, LabelColour::White},  // 8: even
        {25.0f, true, 3, LabelColour::White},
        {0.0f, false, 0, LabelColour::White}, // the most urgent ran out: the panel closes
    };
    for (const Case& c : cases)
    {
        Countdowns countdowns = Empty();
        countdowns.m_Entries->Add({7, 40.0f, 40.0f}); // less urgent
        countdowns.m_Entries->Add({5, c.m_Remaining, 30.0f});
        const CountdownLabel shown = DescribeCountdownLabel(countdowns);
        EXPECT_EQ(shown.m_Shown, c.m_Shown) << c.m_Remaining;
        EXPECT_EQ(shown.m_Phase, c.m_Phase) << c.m_Remaining;
        EXPECT_EQ(shown.m_Colour, c.m_Colour) << c.m_Remaining;
    }
    EXPECT_FALSE(DescribeCountdownLabel(Empty()).m_Shown);
}
} // namespace
} // namespace Game::Testing
