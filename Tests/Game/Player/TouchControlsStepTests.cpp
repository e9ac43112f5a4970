// The rules under the touch frame's extras: which HUD areas take a touch,
// which stored placements are taken up, and the keyboard's named bindings.

#include "Game/Player/Input/ActionNames.h"
#include "Game/Player/Input/HudTouchTargets.h"
#include "Game/Player/Input/TouchControlPlacement.h"
#include "Game/UI/KeyBindingTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector2;

TEST(HudTouchAreas, OnlyALiveAreaTakesATouchEdgesIncluded)
{
    // Each area is its lower corner, its upper corner and whether it is live. The second area is
    // off, so a point in its middle can miss only because of that flag.
    const HudTargetArea areas[] = {
        {Vector2(400.0f, 100.0f), Vector2(500.0f, 200.0f), true},
        {Vector2(-500.0f, 100.0f), Vector2(-400.0f, 200.0f), false},
    };
    struct Case
    {
        Vector2 m_Point;
        bool m_Covered;
    };
    // Two points sit exactly on opposite corners, so a strict comparison on either side would
    // fail. The points at x 500.5 and y 99.5 are outside on one axis only, so both axes have to be
    // tested.
    const Case cases[] = {
        {Vector2(450.0f, 150.0f), true},
        {Vector2(400.0f, 100.0f), true},
        {Vector2(500.0f, 200.0f), true},
        {Vector2(500.5f, 150.0f), false},
        {Vector2(450.0f, 99.5f), false},
        // Inside the area whose button is hidden.
        {Vector2(-450.0f, 150.0f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnyAreaCovers(areas, c.m_Point), c.m_Covered) << c.m_Point.x << " " << c.m_Point.y;
    // With no areas at all, nothing is covered, not even the origin.
    EXPECT_FALSE(AnyAreaCovers({}, Vector2(0.0f, 0.0f)));
}

TEST(StoredControlPlacement, AllFourFiniteNumbersOrNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The order is primary x, primary y, secondary x, secondary y. All four values differ, so a
    // swapped pair shows up below.
    const std::optional<float> complete[4] = {-700.0f, -400.0f, 650.0f, -380.0f};
    const std::optional<StoredPlacement> placement = ReadStoredPlacement(complete);
    // Stops the test here, because the next lines dereference the optional.
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->m_Primary, Vector2(-700.0f, -400.0f));
    EXPECT_EQ(placement->m_Secondary, Vector2(650.0f, -380.0f));
    // Each bad set spoils a different slot, 1, 2 and 3, and leaves the others valid: one bad
    // number rejects both positions. The infinity is negative, so checking only the upper end is
    // not enough.
    const std::optional<float> missing[4] = {-700.0f, std::nullopt, 650.0f, -380.0f};
    const std::optional<float> notANumber[4] = {-700.0f, -400.0f, nan, -380.0f};
    const std::optional<float> endless[4] = {-700.0f, -400.0f, 650.0f, -infinity};
    EXPECT_FALSE(ReadStoredPlacement(missing).has_value());
    EXPECT_FALSE(ReadStoredPlacement(notANumber).has_value());
    EXPECT_FALSE(ReadStoredPlacement(endless).has_value());
}

TEST(KeyBindings, TheAimBindingIsNamedLikeTheKitsAimActionAndUnknownNamesHaveNone)
{
    // Looking the name up through ActionNames ties the two tables together: renaming the action in
    // just one of them fails here.
    const KeyBinding* aim = KeyBindingTable::Find(ActionNames::Get(4));
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->m_First, 324); // the right mouse button
    struct Case
    {
        std::string_view m_Name;
        int32_t m_First, m_Second;
    };
    const Case cases[] = {
        {"SecondaryAction", 32, 0}, {"PrimaryAction", 101, 0}, {"MoveRight", 100, 275},
        {"MoveLeft", 97, 276},      {"MoveUp", 119, 273},      {"MoveDown", 115, 274},
    };
    for (const Case& c : cases)
    {
        const KeyBinding* binding = KeyBindingTable::Find(c.m_Name);
        // A missing name ends the whole test, since the binding is read next; a wrong code lets
        // the remaining rows run.
        ASSERT_NE(binding, nullptr) << c.m_Name;
        EXPECT_EQ(binding->m_First, c.m_First) << c.m_Name;
        EXPECT_EQ(binding->m_Second, c.m_Second) << c.m_Name;
    }
    // An unknown name gives null rather than a default binding, so callers must check before
    // reading the codes.
    EXPECT_EQ(KeyBindingTable::Find("Jump"), nullptr);
    EXPECT_EQ(KeyBindingTable::Find(""), nullptr);
}
} // namespace
} // namespace Game::Testing
