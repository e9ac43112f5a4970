// The curve helpers: the binomial table grown on demand (and wrapping past
// 32 bits as managed integers do), Bézier curves of two and four points,
// rounding halves up with saturation, and random picks from a list.

#include "Game/World/Random/ListPick.h"
#include "Game/World/Util/BezierMath.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;
using Vector3List = System::Collections::Generic::List<Vector3>;

// Checks the binomial table row by row and against an independent 64-bit formula, then the curve,
// rounding and picking helpers on fixed inputs. BezierMath::Rows is static and outlives a test, so
// the two tests that examine the table set it to null first and do not depend on the order of the
// tests. TableRows copies the managed rows into plain vectors, so that a whole table can be
// compared at once.
std::vector<std::vector<int32_t>> TableRows()
{
    std::vector<std::vector<int32_t>> rows;
    BezierMath::RowList* table = BezierMath::GetRows();
    for (int32_t i = 0; i < table->GetCount(); ++i)
    {
        rows.emplace_back();
        for (int32_t j = 0; j < (*table)[i]->GetCount(); ++j)
            rows.back().push_back((*(*table)[i])[j]);
    }
    return rows;
}

// n over k exactly, by the multiplicative formula in 64 bits.
uint64_t ExactBinomial(uint64_t n, uint64_t k)
{
    // Each division is exact, because after step i the value is itself a binomial, n - k + i over
    // i. For n = 4 and k = 2 it goes 1, 3, 6.
    uint64_t value = 1;
    for (uint64_t i = 1; i <= k; ++i)
        value = value * (n - k + i) / i;
    return value;
}

// Called with no points it gives an empty list, not null; Evaluate treats the two differently.
Vector3List* Points(std::initializer_list<Vector3> points)
{
    Vector3List* list = Nuvra::Vorpex::New<Vector3List>();
    for (const Vector3& point : points)
        list->Add(point);
    return list;
}

void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(BezierMathTest, AskingForRowFiveFirstFillsRowsOneToFiveInOrder)
{
    BezierMath::Rows = nullptr;
    // Row n holds the coefficients of n - 1 over k, so this is 4 over 2 = 6, and row 0 stays
    // empty.
    EXPECT_EQ(BezierMath::Binomial(5, 2), 6);
    const std::vector<std::vector<int32_t>> expected = {{}, {1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}, {1, 4, 6, 4, 1}};
    EXPECT_EQ(TableRows(), expected);
    EXPECT_EQ(BezierMath::Binomial(1, 0), 1);
    EXPECT_EQ(TableRows().size(), 6u) << "rows that exist are not added again";
}

// Guards the wrap: from row 35 on the middle entries exceed 32 bits and
// must come out as their value modulo 2^32, as managed additions give.
TEST(BezierMathTest, RowsPastThirtyFourWrapModuloTwoToTheThirtySecond)
{
    BezierMath::Rows = nullptr;
    // Row n has n entries, hence k < n. Both sides are compared as unsigned, so an entry that
    // wrapped to a negative int matches by its 32 bits.
    for (int32_t n = 1; n <= 40; ++n)
        for (int32_t k = 0; k < n; ++k)
            ASSERT_EQ(static_cast<uint32_t>(BezierMath::Binomial(n, k)),
                      static_cast<uint32_t>(ExactBinomial(n - 1, k) & 0xFFFFFFFFu))
                << "row " << n << " entry " << k;
    // C(34, 17) is 2333606220, above 2147483647, and wraps to -1961361076. The largest entry of
    // row 34, 1166803110, still fits.
    EXPECT_LT(BezierMath::Binomial(35, 17), 0) << "C(34, 17) is above the int range";
}

TEST(BezierMathTest, EvaluatesTheLineTheCubicAndNothing)
{
    const Vector3 a(1.0f, 2.0f, 3.0f);
    const Vector3 b(5.0f, -2.0f, 7.0f);
    Vector3List* line = Points({a, b});
    ExpectNear(BezierMath::Evaluate(line, 0.0f), a, "the line at 0 is the first point");
    ExpectNear(BezierMath::Evaluate(line, 1.0f), b, "the line at 1 is the last point");
    // a + (b - a) / 4, that is (1 + 1, 2 - 1, 3 + 1).
    ExpectNear(BezierMath::Evaluate(line, 0.25f), Vector3(2.0f, 1.0f, 4.0f), "the line a quarter along");

    const Vector3 c(0.0f, 8.0f, 0.0f);
    const Vector3 d(8.0f, 0.0f, 0.0f);
    Vector3List* cubic = Points({Vector3(0.0f, 0.0f, 0.0f), c, d, Vector3(8.0f, 8.0f, 8.0f)});
    // (p0 + 3 p1 + 3 p2 + p3) / 8 at the middle.
    ExpectNear(BezierMath::Evaluate(cubic, 0.5f), Vector3(4.0f, 4.0f, 1.0f), "the cubic at its middle");
    ExpectNear(BezierMath::Evaluate(Points({}), 0.5f), Vector3(0.0f, 0.0f, 0.0f), "no points");
    // A null list raises, whereas the empty list above gives the zero vector.
    EXPECT_THROW(BezierMath::Evaluate(nullptr, 0.5f), Nuvra::Vorpex::ManagedException);
}

TEST(BezierMathTest, RoundsHalvesUpAndSaturatesOutsideTheIntRange)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Halves go towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2.
    // 2147483520 is the largest float below 2^31 and must come through unchanged; values beyond
    // the range stop at its ends, and NaN gives 0.
    const struct
    {
        float m_In;
        int32_t m_Out;
    } cases[] = {
        {2.5f, 3},      {-2.5f, -2},     {2.4f, 2},       {-2.6f, -3},          {0.5f, 1},
        {-0.5f, 0},     {0.0f, 0},       {1.49f, 1},      {-1.51f, -2},         {2147483520.0f, 2147483520},
        {3.0e9f, kMax}, {-3.0e9f, kMin}, {-2147483648.0f, kMin}, {INFINITY, kMax}, {-INFINITY, kMin},
        {NAN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BezierMath::RoundHalfUp(c.m_In), c.m_Out) << c.m_In;
}

TEST(ListPickTest, PicksEveryIndexOverASeededSweepAndAnEmptyListRaisesTheIndexError)
{
    auto* list = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t value : {10, 20, 30})
        list->Add(value);
    NuvraEngine::Random::set_seed(7);
    std::set<int32_t> seen;
    std::vector<int32_t> first;
    // The first eight rounds pick twice, once for seen and once for first, so first holds the 2nd,
    // 4th and so on up to the 16th pick after seeding.
    for (int32_t i = 0; i < 200; ++i)
    {
        seen.insert(ListPick::PickRandom(list));
        if (i < 8)
            first.push_back(ListPick::PickRandom(list));
    }
    EXPECT_EQ(seen, (std::set<int32_t>{10, 20, 30}));
    // The same seed gives the same picks.
    NuvraEngine::Random::set_seed(7);
    std::vector<int32_t> again;
    for (int32_t i = 0; i < 8; ++i)
    {
        // Discards the pick that went to seen in the first sweep; without it the replay would keep
        // picks 1 to 8 instead of the even ones.
        ListPick::PickRandom(list);
        again.push_back(ListPick::PickRandom(list));
    }
    EXPECT_EQ(again, first);

    auto* empty = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    try
    {
        ListPick::PickRandom(empty);
        ADD_FAILURE() << "an empty list has no element to pick";
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        // Compares the exact class, so neither a base class nor another managed exception passes.
        EXPECT_EQ(raised.GetException()->GetScriptingClass(),
                  Nuvra::Vorpex::ClassOf<System::ArgumentOutOfRangeException>());
    }
}
} // namespace
} // namespace Game::Testing
