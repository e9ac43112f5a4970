// The room layout's line reader: what each kind of line becomes, and the
// malformed lines the encounter reports and skips (a group line shorter
// than its count announces, a field that is no number).

#include "Game/World/Rooms/LayoutText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace Game
{
namespace
{
struct LineCase
{
    const char* m_Line;
    LayoutLineKind m_Kind;
    size_t m_Entries;
};

TEST(LayoutTextTest, EachLineKindReadsAsWhatItStandsFor)
{
    const LineCase cases[] = {
        {"End", LayoutLineKind::kEnd, 0},
        {"End\r", LayoutLineKind::kEnd, 0},
        {"// a comment 1 2 3", LayoutLineKind::kIgnored, 0},
        {"Anchor 0 0 -6 0 0 0", LayoutLineKind::kIgnored, 0},
        {"", LayoutLineKind::kIgnored, 0},
        {"Spot 1.5 0 -2", LayoutLineKind::kSpot, 0},
        {"Exit 0 0 7", LayoutLineKind::kExit, 0},
        {"Group 1 0 2 0", LayoutLineKind::kGroup, 0},
        {"Group 1 0 2 2 Enemies/A 3 0 3 Enemies/B -3 0 3", LayoutLineKind::kGroup, 2},
        // Fields past the announced entries are not read.
        {"Group 1 0 2 1 Enemies/A 3 0 3 trailing words", LayoutLineKind::kGroup, 1},
        {"Group 1 0 2 2 Enemies/A 3 0 3", LayoutLineKind::kMalformed, 0},
        {"Group 1 0", LayoutLineKind::kMalformed, 0},
        {"Group 1 x 2 0", LayoutLineKind::kMalformed, 0},
        {"Group 1 0 2 one", LayoutLineKind::kMalformed, 0},
        {"Group 1 0 2 -1", LayoutLineKind::kMalformed, 0},
        {"Group 1 0 2 1 Enemies/A 3 zero 3", LayoutLineKind::kMalformed, 0},
        {"Spot 1 2", LayoutLineKind::kMalformed, 0},
        {"Exit 1 2 z", LayoutLineKind::kMalformed, 0},
    };
    for (const LineCase& test : cases)
    {
        const LayoutLine line = ParseLayoutLine(test.m_Line);
        EXPECT_EQ(line.m_Kind, test.m_Kind) << test.m_Line;
        EXPECT_EQ(line.m_Entries.size(), test.m_Entries) << test.m_Line;
        EXPECT_EQ(line.m_Error.empty(), test.m_Kind != LayoutLineKind::kMalformed) << test.m_Line << ": " << line.m_Error;
    }
}

TEST(LayoutTextTest, GroupLineKeepsItsPointAndTheEntriesAsWritten)
{
    const LayoutLine line = ParseLayoutLine("Boss -4.5 0 2.25 2 Enemies/SwarmBoss 0 0 5 Enemies/MeleeChaser -1 0.5 3");
    ASSERT_EQ(line.m_Kind, LayoutLineKind::kGroup);
    EXPECT_FLOAT_EQ(line.m_Position.x, -4.5f);
    EXPECT_FLOAT_EQ(line.m_Position.z, 2.25f);
    ASSERT_EQ(line.m_Entries.size(), 2u);
    EXPECT_EQ(line.m_Entries[0].m_Name, "Enemies/SwarmBoss");
    EXPECT_FLOAT_EQ(line.m_Entries[0].m_Position.z, 5.0f);
    EXPECT_EQ(line.m_Entries[1].m_Name, "Enemies/MeleeChaser");
    EXPECT_FLOAT_EQ(line.m_Entries[1].m_Position.y, 0.5f);
}

TEST(LayoutTextTest, ShortLineNamesWhatItHasAndNeeds)
{
    const LayoutLine line = ParseLayoutLine("Group 0 0 0 3 Enemies/A 1 0 1");
    EXPECT_EQ(line.m_Kind, LayoutLineKind::kMalformed);
    EXPECT_NE(line.m_Error.find("9 fields for 3 entries"), std::string::npos) << line.m_Error;
}

TEST(LayoutTextTest, NumbersReadTheSameUnderACommaLocale)
{
    // A comma-decimal locale must not change what "1.5" reads as; where
    // none is installed the C locale stands in and the check still holds.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string kept = previous != nullptr ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const LayoutLine line = ParseLayoutLine("Spot 1.5 0 -2.25");
    std::setlocale(LC_NUMERIC, kept.c_str());
    ASSERT_EQ(line.m_Kind, LayoutLineKind::kSpot);
    EXPECT_FLOAT_EQ(line.m_Position.x, 1.5f);
    EXPECT_FLOAT_EQ(line.m_Position.z, -2.25f);
}
} // namespace
} // namespace Game
