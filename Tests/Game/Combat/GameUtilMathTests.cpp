// The game's shared math without a scene: the hit record's zero value, the
// layer-bit sums behind the masks, the eases, the progress comparison, the
// signed angles and flat lengths, and the playable characters' kinds.

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/LayerBits.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;

// Calls the static helpers directly, with no arena or frames, largely over tables of cases. Input
// that a helper refuses is judged by its fallback value together with the number of messages in a
// LogCapture, which has to be made before the call. Managed strings are turned into std::string
// first, so that the checks compare text and not pointers.
std::string Text(System::String* text) { return Nuvra::Vorpex::StringToUtf8(text).c_str(); }

TEST(HitRecord, TheZeroValueIsAHitWithNothingSetAndMakeSetsEveryField)
{
    const HitData none{};
    EXPECT_EQ(none.damage, 0.0f);
    EXPECT_EQ(none.heavy + none.bigShake + none.knockback + none.guardBreak + none.areaHit, 0);
    EXPECT_EQ(none.pushback, nullptr);
    EXPECT_EQ(none.source, nullptr);

    System::String* source = Nuvra::Vorpex::NewString("blade");
    // Each flag alone, by its place among the arguments.
    const HitData big = HitData::Make(true, false, false, false, nullptr, nullptr, false, 0.0f, Vector3());
    const HitData knock = HitData::Make(false, true, false, false, nullptr, nullptr, false, 0.0f, Vector3());
    const HitData heavy = HitData::Make(false, false, true, false, nullptr, nullptr, false, 0.0f, Vector3());
    const HitData guard = HitData::Make(false, false, false, true, nullptr, nullptr, false, 0.0f, Vector3());
    const HitData area = HitData::Make(false, false, false, false, nullptr, source, true, 7.5f, Vector3(1, 2, 3));
    // Make takes four bools side by side, and two of them swapped would still compile. The order
    // held here is bigShake, knockback, heavy, guardBreak.
    EXPECT_EQ((std::vector<int>{big.bigShake, knock.knockback, heavy.heavy, guard.guardBreak, area.areaHit}),
              (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(big.knockback + big.heavy + big.guardBreak + big.areaHit, 0);
    EXPECT_EQ(area.damage, 7.5f);
    EXPECT_EQ(area.origin.z, 3.0f);
    EXPECT_EQ(area.source, source);
}

// The terms are summed and not or-ed, which shows when two are equal: layers 33, 1, 0, 0 give 2 +
// 2 + 1 + 1 = 6, where or would give 3. Two missing layers add up to 2^32, which is 0 in 32 bits,
// so 8 + 4 = 12 is left.
TEST(LayerBits, TermsAreAddedModulo32AndAMissingLayerWrapsWithoutOverflow)
{
    const struct
    {
        int32_t m_Layers[4];
        int32_t m_Sum;
    } cases[] = {
        {{12, 13, 15, 14}, (1 << 12) | (1 << 13) | (1 << 14) | (1 << 15)},
        // A missing layer is -1: its term is bit 31.
        {{-1, 13, 15, 14}, static_cast<int32_t>(0x80000000u | (1u << 13) | (1u << 14) | (1u << 15))},
        // Twice bit 31 carries out of the word.
        {{-1, -1, 3, 2}, 12},
        // A shift of 33 is a shift of 1, and equal layers add up.
        {{33, 1, 0, 0}, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SumLayerBits({c.m_Layers[0], c.m_Layers[1], c.m_Layers[2], c.m_Layers[3]}), c.m_Sum)
            << c.m_Layers[0] << " " << c.m_Layers[1];
}

// Kind 6 fits 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Kind 5 reaches 1 halfway
// and is back at 0 at the end, so a caller cannot count on an ease finishing at 1.
TEST(GameUtilMath, EasesClampTheirProgressAndAnUnknownKindLogsAndStaysLinear)
{
    const struct
    {
        int32_t m_Kind;
        float m_T;
        float m_Value;
    } cases[] = {
        {0, 0.25f, 0.5f}, {1, 0.5f, 0.75f}, {2, 0.3f, 0.3f},   {3, 1.7f, 1.0f},  {3, -0.5f, 0.0f},
        {4, 0.5f, 0.125f}, {5, 0.5f, 1.0f}, {5, 1.0f, 0.0f},   {6, 0.5f, 0.5f},  {6, 0.25f, 0.15625f},
        {7, 0.5f, 0.625f},
    };
    Nuvra::LogCapture log;
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GameUtil::Ease(c.m_Kind, c.m_T), c.m_Value) << "kind " << c.m_Kind << " at " << c.m_T;
    // Known kinds log nothing, so the two messages counted below belong to kinds 9 and -1.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FLOAT_EQ(GameUtil::Ease(9, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(GameUtil::Ease(-1, 2.0f), 1.0f);
    EXPECT_EQ(log.Entries().size(), 2u);
}

// Kind 0 asks for at least the target and writes the share reached, held at 1: 3 of 4 gives 0.75,
// 9 of 4 gives 1. Kind 1 asks for equality, kind 2 for at most the target. Kind 2 writes nothing
// for 3 against 5 but 1 for -4 against -2, so a caller must set progress beforehand.
TEST(GameUtilMath, TheComparisonWritesProgressOnlyWhereItsKindGivesOne)
{
    // No row expects a negative share, so finding -7 afterwards means that nothing was written.
    constexpr double kUntouched = -7.0;
    const struct
    {
        int32_t m_Kind;
        int32_t m_Value;
        int32_t m_Target;
        bool m_Met;
        double m_Progress;
    } cases[] = {
        {0, 3, 4, false, 0.75}, {0, 9, 4, true, 1.0},  {1, 4, 4, true, kUntouched}, {1, 3, 4, false, kUntouched},
        {2, 3, 5, true, kUntouched}, {2, 6, 5, false, kUntouched}, {2, -4, -2, true, 1.0},
    };
    for (const auto& c : cases)
    {
        double progress = kUntouched;
        EXPECT_EQ(GameUtil::CompareProgress(c.m_Kind, c.m_Value, c.m_Target, progress), c.m_Met)
            << c.m_Kind << ": " << c.m_Value << " vs " << c.m_Target;
        EXPECT_DOUBLE_EQ(progress, c.m_Progress) << c.m_Kind << ": " << c.m_Value << " vs " << c.m_Target;
    }
    Nuvra::LogCapture log;
    double progress = kUntouched;
    EXPECT_FALSE(GameUtil::CompareProgress(5, 1, 1, progress));
    EXPECT_EQ(progress, kUntouched);
    ASSERT_EQ(log.Entries().size(), 1u);
    // Value and target are both 1, so the 5 looked for is the unknown kind.
    EXPECT_NE(log.Entries()[0].m_Message.find('5'), std::string::npos) << log.Entries()[0].m_Message;
}

// The side is the sign of the cross product's y, z1 * x2 - x1 * z2. From (1, 0, 0) to (0, 0, -2)
// that is 0 + 2, hence +90.
TEST(GameUtilMath, SignedAnglesTakeTheirSideFromTheVerticalCrossAndStayWithinAHalfTurn)
{
    const struct
    {
        Vector3 m_From;
        Vector3 m_To;
        float m_Angle;
    } cases[] = {
        {Vector3(0, 0, 1), Vector3(1, 0, 0), 90.0f},
        {Vector3(0, 0, 1), Vector3(-1, 0, 0), -90.0f},
        // Lengths do not matter.
        {Vector3(0, 0, 5), Vector3(3, 0, 3), 45.0f},
        {Vector3(1, 0, 0), Vector3(0, 0, -2), 90.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(GameUtil::SignedAngle(c.m_From, c.m_To), c.m_Angle, 0.01f) << c.m_To.x << "," << c.m_To.z;
        // SignedYaw takes no start and measures from (0, 0, 1), so rows with another start are
        // left out.
        if (c.m_From.x == 0.0f && c.m_From.z == 1.0f)
        {
            EXPECT_NEAR(GameUtil::SignedYaw(c.m_To), c.m_Angle, 0.01f) << c.m_To.x << "," << c.m_To.z;
        }
    }
    EXPECT_NEAR(GameUtil::SignedYaw(Vector3(-1, 0, 1)), -45.0f, 0.01f);
    // Straight behind: the degree factor takes the arc a hair past 180,
    // which the wrap brings back inside.
    const float behind = GameUtil::SignedAngle(Vector3(0, 0, 1), Vector3(0, 0, -1));
    // The sign is left open, because straight behind the cross product is zero and names no side.
    EXPECT_LE(std::fabs(behind), 180.0f);
    EXPECT_NEAR(std::fabs(behind), 180.0f, 0.01f);
}

TEST(GameUtilMath, FlatLengthsLeaveTheHeightOut)
{
    // x differs by 3 and z by 4, giving 9 + 16 = 25; the 53 units of height are dropped.
    EXPECT_FLOAT_EQ(GameUtil::FlatSqrDistance(Vector3(1, 50, 2), Vector3(4, -3, 6)), 25.0f);
    EXPECT_FLOAT_EQ(GameUtil::FlatSqrMagnitude(Vector3(3, 9, 4)), 25.0f);
    EXPECT_FLOAT_EQ(GameUtil::FlatMagnitude(Vector3(3, 9, 4)), 5.0f);
}

TEST(CharacterKinds, NamesAndKindsGoBothWaysAndTheLastIndexEndsThePlayableOnes)
{
    // The names below have kinds 0 to 3, so 4 is the first number after them and not the last of
    // them.
    EXPECT_EQ(CharacterKindUtil::GetLastIndex(), 4);
    EXPECT_EQ(CharacterKindUtil::GetLastIndex(), 4) << "the kept answer";
    const char* names[] = {"Volley", "Overcharge", "Companion", "Leveling"};
    for (int32_t kind = 0; kind < 4; ++kind)
    {
        EXPECT_EQ(Text(CharacterKindUtil::NameOf(kind)), names[kind]);
        EXPECT_EQ(CharacterKindUtil::Parse(Nuvra::Vorpex::NewString(names[kind])), kind);
    }
    EXPECT_EQ(Text(CharacterKindUtil::NameOf(9)), "9");
    Nuvra::LogCapture log;
    // Parsing minds the case. Unknown text and null both give -1, with two messages between them.
    EXPECT_EQ(CharacterKindUtil::Parse(Nuvra::Vorpex::NewString("volley")), -1);
    EXPECT_EQ(CharacterKindUtil::Parse(nullptr), -1);
    EXPECT_EQ(log.Entries().size(), 2u);
}
} // namespace
} // namespace Game::Testing
