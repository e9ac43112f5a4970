// The shared float-to-int cut: truncation toward zero for finite values in
// range, and the defined answers where C++ leaves the conversion undefined.

#include "Platform/Vorpex/NumberConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace
{
TEST(NumberConversion, FiniteValuesTruncateTowardZeroAndTheRestHaveDefinedAnswers)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double value;
        int32_t expected;
    } cases[] = {
        {2.7, 2},
        {-2.7, -2},
        {-0.5, 0},
        {2147483647.9, kMax},
        {-2147483648.9, kMin},
        {3.0e9, kMax},
        {-3.0e9, kMin},
        {inf, kMax},
        {-inf, kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {static_cast<double>(std::numeric_limits<float>::quiet_NaN()), 0},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(Nuvra::Vorpex::TruncateToInt32(entry.value), entry.expected) << "for " << entry.value;
}
} // namespace
