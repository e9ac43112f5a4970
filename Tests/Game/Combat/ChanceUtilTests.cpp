// The random choices without a scene, on the engine's seeded Random:
// weighted picks (which weights win, the three error texts with each
// form's own neutral answer, short and missing rows), distinct picks and
// subsets (with the misuses that would redraw forever refused before a
// draw), the array look-ups, and the signed flat angle.

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Math/Random.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Random;
using NuvraEngine::Vector3;
using IntArray = ChanceUtil::IntArray;

// Calls ChanceUtil and ScreenTimeUtil directly and compares plain C++ values. Small builders turn
// vectors into managed arrays, lists and rows, and others turn results, log entries and raised
// exceptions back into something gtest can compare and print. The random state is shared by all
// tests, so a test whose result depends on the sequence sets the seed first. Several tests also
// read the seed before and after a refused call: an unchanged seed means that nothing was drawn.
IntArray* Ints(const std::vector<int32_t>& values)
{
    IntArray* array = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = values[i];
    return array;
}

ChanceUtil::IntList* IntList(const std::vector<int32_t>& values)
{
    auto* list = Nuvra::Vorpex::New<ChanceUtil::IntList>();
    for (const int32_t value : values)
        list->Add(value);
    return list;
}

// Each row is an array of its own, so rows may differ in length; the tests of missing columns rely
// on that.
ChanceUtil::RowList* Rows(const std::vector<std::vector<int32_t>>& rows)
{
    auto* list = Nuvra::Vorpex::New<ChanceUtil::RowList>();
    for (const auto& row : rows)
        list->Add(Ints(row));
    return list;
}

// Copies the elements out, so the result can be compared with a vector. The array must not be
// null.
std::vector<int32_t> Values(IntArray* array)
{
    return std::vector<int32_t>(array->GetData(), array->GetData() + array->GetLength());
}

// Keeps the texts in logged order and drops the rest of each entry.
std::vector<std::string> Messages(const Nuvra::LogCapture& log)
{
    std::vector<std::string> messages;
    for (const auto& entry : log.Entries())
        messages.push_back(entry.m_Message);
    return messages;
}

// The class of the managed exception the call raised, or null when it
// returned.
Nuvra::Vorpex::ScriptingClass* RaisedClass(const std::function<void()>& call)
{
    // Only managed exceptions are caught; any other C++ exception passes through and fails the
    // test. Callers compare the class by pointer, so a derived exception class does not count as a
    // match.
    try
    {
        call();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        return raised.GetException()->GetScriptingClass();
    }
    return nullptr;
}

// How often each index wins over a seeded run of draws.
std::map<int32_t, int> Tally(const std::function<int32_t()>& pick, int draws)
{
    // Seeding here gives every tally the same sequence, whatever ran before, so the counts repeat
    // from run to run. An index that never wins has no entry at all, which is why callers check
    // the map's size or count().
    Random::set_seed(20261220);
    std::map<int32_t, int> wins;
    for (int i = 0; i < draws; ++i)
        ++wins[pick()];
    return wins;
}

TEST(WeightedPicks, ZeroWeightsNeverWinAndEqualWeightsShareTheDraws)
{
    Nuvra::LogCapture log;
    // Made once: the picks themselves allocate nothing managed.
    IntArray* lastOnly = Ints({0, 0, 5});
    ChanceUtil::IntList* lastOnlyList = IntList({0, 0, 5});
    IntArray* negativeFirst = Ints({-1, 3});
    // Read by column 1 the weights are 4, 0 and 1. Row 1 has its 7 in column 0, so it must never
    // win.
    ChanceUtil::RowList* rows = Rows({{0, 4}, {7, 0}, {0, 1}});
    IntArray* even = Ints({1, 1});
    ChanceUtil::IntList* oneTwo = IntList({1, 2});
    IntArray* mixed = Ints({3, 1, 4, 1, 5});

    EXPECT_EQ(Tally([&] { return ChanceUtil::PickWeightedIndex(lastOnly); }, 300), (std::map<int32_t, int>{{2, 300}}));
    EXPECT_EQ(Tally([&] { return ChanceUtil::PickWeightedFromList(lastOnlyList); }, 300),
              (std::map<int32_t, int>{{2, 300}}));
    // A negative weight is allowed while the sum stays positive: -1 and 3
    // leave every draw to index 1.
    EXPECT_EQ(Tally([&] { return ChanceUtil::PickWeightedIndex(negativeFirst); }, 300),
              (std::map<int32_t, int>{{1, 300}}));
    EXPECT_EQ(Tally([&] { return ChanceUtil::PickWeightedRow(rows, 1); }, 300).count(1), 0u);

    const std::map<int32_t, int> halves = Tally([&] { return ChanceUtil::PickWeightedIndex(even); }, 2000);
    // An assertion that stops the test, since at() below would throw for an index without a win.
    ASSERT_EQ(halves.size(), 2u);
    // With 2000 even draws the standard deviation is about 22, so a margin of 100 is wide enough
    // for any reasonable seed and still catches a skewed pick.
    EXPECT_NEAR(halves.at(0), 1000, 100);
    EXPECT_NEAR(halves.at(1), 1000, 100);
    const std::map<int32_t, int> thirds = Tally([&] { return ChanceUtil::PickWeightedFromList(oneTwo); }, 3000);
    // Weights 1 and 2 sum to 3, so index 1 should take two thirds of 3000 draws, which is 2000.
    EXPECT_NEAR(thirds.at(1), 2000, 150);
    // Checked after all the tallies: successful picks log nothing, and neither does the negative
    // weight whose sum is still positive.
    EXPECT_TRUE(log.Entries().empty()) << testing::PrintToString(Messages(log));

    // One seed, one sequence of picks.
    const auto sequence = [&] {
        Random::set_seed(5);
        std::vector<int32_t> picks;
        for (int i = 0; i < 12; ++i)
            picks.push_back(ChanceUtil::PickWeightedIndex(mixed));
        return picks;
    };
    EXPECT_EQ(sequence(), sequence());
}

// None of these inputs raises. The array and row forms answer 0, which is also a real index; only
// the list form's -1 lets a caller see the failure from the answer alone.
TEST(WeightedPicks, EmptyInputAndASumBelowOneLogAndAnswerEachFormsNeutralIndex)
{
    // The lambdas build their input when called, inside the loop. (2, -3) sums to -1. The rows (0,
    // 9) and (0) sum to 0 in column 0, because the 9 stands in column 1 and does not count.
    const struct
    {
        const char* m_What;
        std::function<int32_t()> m_Pick;
        int32_t m_Answer;
        const char* m_Message;
    } cases[] = {
        {"index of ()", [] { return ChanceUtil::PickWeightedIndex(Ints({})); }, 0, "ChanceUtil: no weights to pick from"},
        {"index of none", [] { return ChanceUtil::PickWeightedIndex(nullptr); }, 0,
         "ChanceUtil: no weights to pick from"},
        {"index of (0, 0)", [] { return ChanceUtil::PickWeightedIndex(Ints({0, 0})); }, 0,
         "ChanceUtil: the weights' sum is below 1"},
        {"index of (2, -3)", [] { return ChanceUtil::PickWeightedIndex(Ints({2, -3})); }, 0,
         "ChanceUtil: the weights' sum is below 1"},
        {"list of ()", [] { return ChanceUtil::PickWeightedFromList(IntList({})); }, -1,
         "ChanceUtil: no weights to pick from"},
        {"list of (0, 0)", [] { return ChanceUtil::PickWeightedFromList(IntList({0, 0})); }, -1,
         "ChanceUtil: the weights' sum is below 1"},
        {"rows of ()", [] { return ChanceUtil::PickWeightedRow(Rows({}), 0); }, 0,
         "ChanceUtil: no weights to pick from"},
        {"rows of zeros", [] { return ChanceUtil::PickWeightedRow(Rows({{0, 9}, {0}}), 0); }, 0,
         "ChanceUtil: the weights' sum is below 1"},
    };
    for (const auto& c : cases)
    {
        // A fresh capture for each case, so the comparison below proves exactly one line per pick.
        Nuvra::LogCapture log;
        EXPECT_EQ(c.m_Pick(), c.m_Answer) << c.m_What;
        EXPECT_EQ(Messages(log), std::vector<std::string>{c.m_Message}) << c.m_What;
    }
}

// Regression: a row without the column was read past its end.
TEST(WeightedPicks, ARowWithoutTheColumnOrAMissingRowRaisesBeforeTheDraw)
{
    Random::set_seed(77);
    // Every draw moves this value on, so comparing it later shows whether a draw took place.
    const int32_t seed = Random::get_seed();
    // Only the middle row lacks column 1. The call must raise although rows 0 and 2 have weight
    // there, so the result does not depend on which row would have won.
    ChanceUtil::RowList* shortRow = Rows({{4, 4}, {4}, {4, 4}});
    EXPECT_EQ(RaisedClass([&] { ChanceUtil::PickWeightedRow(shortRow, 1); }),
              Nuvra::Vorpex::ClassOf<System::IndexOutOfRangeException>());
    EXPECT_EQ(RaisedClass([&] { ChanceUtil::PickWeightedRow(shortRow, -1); }),
              Nuvra::Vorpex::ClassOf<System::IndexOutOfRangeException>());
    // Rows() cannot make a missing row, so the null is added by hand after a valid one.
    ChanceUtil::RowList* missingRow = Rows({{4}});
    missingRow->Add(nullptr);
    EXPECT_EQ(RaisedClass([&] { ChanceUtil::PickWeightedRow(missingRow, 0); }),
              Nuvra::Vorpex::ClassOf<System::NullReferenceException>());
    EXPECT_EQ(Random::get_seed(), seed) << "nothing was drawn";
    // Column 0 exists in every row.
    const int32_t row = ChanceUtil::PickWeightedRow(shortRow, 0);
    // The same rows are fine for column 0. All three weigh 4 there, so any row may win and only
    // the range is checked.
    EXPECT_TRUE(row >= 0 && row < 3) << row;
}

TEST(DistinctPicks, AllValuesOfTheRangeComeSortedAndTooManyRaise)
{
    // Five of five leaves no choice, so the result is fixed and needs no seed.
    EXPECT_EQ(Values(ChanceUtil::PickDistinct(5, 5)), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    Random::set_seed(3);
    for (int run = 0; run < 50; ++run)
    {
        const std::vector<int32_t> picked = Values(ChanceUtil::PickDistinct(9, 4));
        ASSERT_EQ(picked.size(), 4u);
        EXPECT_TRUE(std::is_sorted(picked.begin(), picked.end()));
        // A set drops duplicates, so four entries left of four picked means all were distinct.
        EXPECT_EQ(std::set<int32_t>(picked.begin(), picked.end()).size(), 4u);
        EXPECT_TRUE(picked.front() >= 0 && picked.back() < 9);
    }
    // The first pair asks for more values than the range holds, the other two for fewer than one.
    // The captures are written as n = n because a structured binding cannot be captured by name in
    // C++17.
    for (const auto& [n, count] : std::vector<std::pair<int32_t, int32_t>>{{3, 4}, {5, 0}, {5, -1}})
        EXPECT_EQ(RaisedClass([n = n, count = count] { ChanceUtil::PickDistinct(n, count); }),
                  Nuvra::Vorpex::ClassOf<System::ArgumentException>())
            << n << " " << count;
}

TEST(DistinctPicks, IncludingKeepsTheRequiredValuesAndNeverDrawsZero)
{
    Random::set_seed(11);
    // Given out of order on purpose, since the result must come back sorted. With 3 and 0
    // required, the two remaining places are filled from 1, 2, 4 and 5.
    IntArray* required = Ints({3, 0});
    IntArray* none = Ints({});
    for (int run = 0; run < 50; ++run)
    {
        // 0 only when required; the others from [1, 6).
        const std::vector<int32_t> picked = Values(ChanceUtil::PickDistinctIncluding(6, 4, required));
        ASSERT_EQ(picked.size(), 4u);
        EXPECT_TRUE(std::is_sorted(picked.begin(), picked.end()));
        EXPECT_EQ(std::set<int32_t>(picked.begin(), picked.end()).size(), 4u);
        // The result is sorted, so the required 0 has to be the first value.
        EXPECT_EQ(picked.front(), 0);
        EXPECT_NE(std::find(picked.begin(), picked.end(), 3), picked.end());
        EXPECT_LT(picked.back(), 6);
        // With nothing required, five values from [1, 6) can only be 1 to 5. A 0 here would mean
        // that the draw started at the wrong end.
        EXPECT_EQ(Values(ChanceUtil::PickDistinctIncluding(6, 5, none)), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    }
    // A required value outside [1, n) frees nothing there and stays.
    EXPECT_EQ(Values(ChanceUtil::PickDistinctIncluding(3, 3, Ints({7}))), (std::vector<int32_t>{1, 2, 7}));
}

// Regression: with fewer free values of [1, n) than still to add, the draws
// never ended; they are refused before the first draw now.
TEST(DistinctPicks, MisusedIncludingPicksRaiseBeforeDrawing)
{
    Random::set_seed(19);
    const int32_t seed = Random::get_seed();
    const struct
    {
        int32_t m_N;
        int32_t m_Count;
        std::vector<int32_t> m_Required;
    } cases[] = {
        {3, 4, {}},        // n below count
        {5, 1, {1, 2}},    // count below the required values
        {4, 4, {}},        // 0 is never drawn: [1, 4) holds three values
        {4, 4, {1, 2}},    // one value left, two to add
    };
    for (const auto& c : cases)
        EXPECT_EQ(RaisedClass([&] { ChanceUtil::PickDistinctIncluding(c.m_N, c.m_Count, Ints(c.m_Required)); }),
                  Nuvra::Vorpex::ClassOf<System::ArgumentException>())
            << c.m_N << " " << c.m_Count;
    EXPECT_EQ(Random::get_seed(), seed) << "nothing was drawn";
    // The tightest input still accepted: [1, 4) has one value left beside 2 and 1, and exactly one
    // is to be added, so the result is fixed.
    EXPECT_EQ(Values(ChanceUtil::PickDistinctIncluding(4, 3, Ints({2, 1}))), (std::vector<int32_t>{1, 2, 3}));
}

TEST(DistinctPicks, SubsetsKeepPositionOrderAndNothingToPickLogsThenRaises)
{
    Random::set_seed(23);
    // Neither ascending nor descending, so keeping the position order cannot be confused with
    // sorting.
    IntArray* values = Ints({40, 10, 30, 20});
    for (int run = 0; run < 30; ++run)
    {
        const std::vector<int32_t> picked = Values(ChanceUtil::PickSubset(values, 2));
        ASSERT_EQ(picked.size(), 2u);
        // Gives a value's position in the source. The values are all different, so the strict
        // comparison below also fails if one element is picked twice.
        const auto place = [](int32_t value) {
            const std::vector<int32_t> order = {40, 10, 30, 20};
            return std::find(order.begin(), order.end(), value) - order.begin();
        };
        EXPECT_LT(place(picked[0]), place(picked[1]));
    }
    // A count above the length is cut down to the length, so 9 of 4 returns everything in its
    // order.
    EXPECT_EQ(Values(ChanceUtil::PickSubset(values, 9)), (std::vector<int32_t>{40, 10, 30, 20}));

    // The logged count is the one after the cut: 3 of an empty array becomes 0, while -2 of one
    // value is already smaller and stays -2.
    const struct
    {
        std::vector<int32_t> m_Values;
        int32_t m_Count;
        const char* m_Line;
    } empty[] = {
        {{40, 10, 30, 20}, 0, "ChanceUtil.PickSubset: cannot pick 0 of 4 values"},
        {{}, 3, "ChanceUtil.PickSubset: cannot pick 0 of 0 values"},
        {{5}, -2, "ChanceUtil.PickSubset: cannot pick -2 of 1 values"},
    };
    for (const auto& c : empty)
    {
        Nuvra::LogCapture log;
        EXPECT_EQ(RaisedClass([&] { ChanceUtil::PickSubset(Ints(c.m_Values), c.m_Count); }),
                  Nuvra::Vorpex::ClassOf<System::ArgumentException>());
        EXPECT_EQ(Messages(log), std::vector<std::string>{c.m_Line});
    }
}

TEST(RandomExcept, TheExcludedValueIsNeverDrawnAndARangeOfOnlyItRaises)
{
    Random::set_seed(29);
    std::set<int32_t> seen;
    // 200 draws over four allowed values make it practically certain that each turns up, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 200; ++i)
        seen.insert(ChanceUtil::RandomExcept(5, 2));
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 3, 4}));
    // Excluding a value the range cannot give changes nothing.
    EXPECT_EQ(ChanceUtil::RandomExcept(1, 5), 0);
    // Range(0, -2) gives -1 or 0.
    EXPECT_EQ(ChanceUtil::RandomExcept(-2, 0), -1);

    // Regression: these redrew forever.
    const int32_t seed = Random::get_seed();
    // For each of these limits the range can give only 0, the excluded value, so no draw could
    // ever succeed.
    for (const int32_t max : {1, 0, -1})
        EXPECT_EQ(RaisedClass([max] { ChanceUtil::RandomExcept(max, 0); }),
                  Nuvra::Vorpex::ClassOf<System::ArgumentException>())
            << max;
    EXPECT_EQ(Random::get_seed(), seed) << "nothing was drawn";
}

// The two look-ups differ for a value that is not there: Contains answers false, while IndexOf
// raises. A missing array raises in both.
TEST(ArrayLookUps, FoundValuesAnswerAndMissingArraysOrValuesRaise)
{
    IntArray* values = Ints({4, 7, 7, 9});
    EXPECT_TRUE(ChanceUtil::Contains(9, values));
    EXPECT_FALSE(ChanceUtil::Contains(5, values));
    // 7 stands at 1 and 2; the first position is the answer.
    EXPECT_EQ(ChanceUtil::IndexOf(7, values), 1);
    const auto argument = Nuvra::Vorpex::ClassOf<System::ArgumentException>();
    EXPECT_EQ(RaisedClass([] { ChanceUtil::Contains(1, nullptr); }), argument);
    EXPECT_EQ(RaisedClass([] { ChanceUtil::IndexOf(1, nullptr); }), argument);
    EXPECT_EQ(RaisedClass([&] { ChanceUtil::IndexOf(5, values); }), argument);
}

TEST(SignedFlatAngle, TheSecondVectorIsFlattenedAndTheSignFollowsTheTurn)
{
    // Angles are measured from the first vector, positive towards +x when it points along +z. (1,
    // -3, 1) loses its height and becomes (1, 0, 1), hence 45. In the last row the dot product is
    // 2, whose arc cosine does not exist; clamped to 1 it gives 0.
    const struct
    {
        Vector3 m_A;
        Vector3 m_B;
        float m_Degrees;
    } cases[] = {
        {Vector3(0, 0, 1), Vector3(1, 0, 0), 90.0f},
        {Vector3(0, 0, 1), Vector3(-1, 5, 0), -90.0f},
        {Vector3(0, 0, 1), Vector3(1, -3, 1), 45.0f},
        // Straight ahead and straight behind count as negative.
        {Vector3(0, 0, 1), Vector3(0, 3, 2), -0.0f},
        {Vector3(0, 0, 1), Vector3(0, 0, -4), -180.0f},
        // A longer first vector: the dot product is clamped, not NaN.
        {Vector3(0, 0, 2), Vector3(0, 0, 1), -0.0f},
    };
    // The comparison treats -0 and 0 as equal, so the negative sign of the straight cases shows in
    // the -180 row.
    for (const auto& c : cases)
        EXPECT_NEAR(ScreenTimeUtil::SignedFlatAngle(c.m_A, c.m_B), c.m_Degrees, 1e-3f)
            << c.m_B.x << " " << c.m_B.y << " " << c.m_B.z;
}
} // namespace
} // namespace Game::Testing
