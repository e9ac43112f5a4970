// The zero fill of typed enemy names: three digits before the variant
// marker, the short rule's width 5 after a leading digit, and names that
// are wide enough kept as they are.

#include "Game/Orchestration/Debug/EnemyNameFill.h"

#include <gtest/gtest.h>

namespace Game
{
namespace
{
TEST(EnemyNameFillTests, TheNumberBeforeTheMarkerBecomesThreeDigits)
{
    struct Case
    {
        const char* m_Typed;
        EnemyNameFill m_Rule;
        const char* m_Filled;
    };
    const Case cases[] = {
        {"7", EnemyNameFill::kMarkerOrUnderscore, "007"},
        {"12v2", EnemyNameFill::kMarkerOrUnderscore, "012v2"},
        {"4_b", EnemyNameFill::kMarkerOrUnderscore, "004_b"},
        // A 'v' before an '_' is the marker.
        {"3v1_e", EnemyNameFill::kMarkerOrUnderscore, "003v1_e"},
        // The marker at index 0: width 3.
        {"v3", EnemyNameFill::kMarkerOrUnderscore, "0v3"},
        {"_e", EnemyNameFill::kMarkerOrUnderscore, "0_e"},
        {"", EnemyNameFill::kMarkerOrUnderscore, "000"},
        {"1234", EnemyNameFill::kMarkerOrUnderscore, "1234"},
        {"012v2", EnemyNameFill::kMarkerOrUnderscore, "012v2"},
        {"5v1", EnemyNameFill::kShort, "005v1"},
        {"12", EnemyNameFill::kShort, "012"},
        // The short rule looks for 'v' only, and its width is fixed.
        {"4_b", EnemyNameFill::kShort, "4_b"},
        {"12v2", EnemyNameFill::kShort, "012v2"},
        {"123v4", EnemyNameFill::kShort, "123v4"},
        {"v1", EnemyNameFill::kShort, "0v1"},
    };
    for (const Case& fill : cases)
        EXPECT_EQ(FillEnemyName(fill.m_Typed, fill.m_Rule), fill.m_Filled) << fill.m_Typed;
}
} // namespace
} // namespace Game
