// The HUD's placement around the touch controls by scheme and input mode,
// its re-layout when the input mode switches or the top row's 5 is
// pressed, the game-mode-1 slot rule and the numbered element record.

#include "Tests/Game/UI/Hud/HudPanelFixture.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Hud/HudAchievementBadge.h"
#include "Runtime/Player/InputManager.h"
#include "Tests/Kits/Kite/KiteTestClasses.h"

#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using NuvraEngine::GameObject;

// Checks where the HUD puts its parts and which of them it shows, by setting input mode, scheme,
// saved offsets or game mode and then reading heights and visibility. Some tests call
// ApplyControlLayout themselves to judge one layout at a time, while others only step frames to
// see whether the HUD lays itself out again. The same fixture also serves tests of the numbered
// element record and of the achievement badge, which follows its flag frame by frame.
class HudLayoutTest : public HudPanelTest
{
protected:
    // Settings made before this call are those the HUD starts with. The step lets its first frame
    // run, so later changes are seen as changes.
    void Begin()
    {
        m_HudObject->SetActive(true);
        Step(1);
    }
};

TEST_F(HudLayoutTest, PartsTakeTheSchemeHeightsAndTouchOnlyPartsShowOnlyInTouchMode)
{
    // Part A stands at the base plus the first offset and part B at the base plus the second. The
    // base is 100 for scheme 0 and 200 for scheme 1, so scheme 1 in touch mode gives 200 + 7 = 207
    // and 200 - 3 = 197. Without touch mode, or with a controller, the base stays 100 whatever the
    // scheme.
    const struct
    {
        const char* m_What;
        bool m_Overlay, m_Controller;
        int32_t m_Scheme;
        bool m_A0, m_B1, m_C0, m_D1;
        float m_A, m_B, m_CD, m_Side;
    } cases[] = {
        // Offsets 7 and -3 are added to the base of parts A and B.
        {"touch, scheme 0", true, false, 0, true, false, true, false, 107.0f, 97.0f, 75.0f, 10.0f},
        {"touch, scheme 1", true, false, 1, false, true, false, true, 207.0f, 197.0f, -120.0f, 20.0f},
        // Gamepad mode: scheme 0's base, but the scheme's own C/D and side heights.
        {"controller, scheme 1", true, true, 1, false, false, false, false, 107.0f, 97.0f, -120.0f, 20.0f},
        {"no overlay, scheme 0", false, false, 0, false, false, false, false, 107.0f, 97.0f, 75.0f, 10.0f},
        {"no overlay, scheme 1", false, false, 1, false, false, false, false, 107.0f, 97.0f, -120.0f, 20.0f},
    };
    Begin();
    Game::HudControlLayout* layout = m_Hud->controlLayout;
    for (const auto& c : cases)
    {
        SetTouchMode(c.m_Overlay);
        SetControllerMode(c.m_Controller);
        SetScheme(c.m_Scheme, 7.0f, -3.0f);
        // Called directly with no frame in between, so each row is judged by this one layout and
        // not by the HUD's own reaction to the mode change.
        m_Hud->ApplyControlLayout();
        EXPECT_EQ(Shown(layout->touchOnlyA0), c.m_A0) << c.m_What;
        EXPECT_EQ(Shown(layout->touchOnlyB1), c.m_B1) << c.m_What;
        EXPECT_EQ(Shown(layout->touchOnlyC0), c.m_C0) << c.m_What;
        EXPECT_EQ(Shown(layout->touchOnlyD1), c.m_D1) << c.m_What;
        EXPECT_EQ(Height(layout->partA), c.m_A) << c.m_What;
        EXPECT_EQ(Height(layout->partB), c.m_B) << c.m_What;
        EXPECT_EQ(Height(layout->partC), c.m_CD) << c.m_What;
        EXPECT_EQ(Height(layout->partD), c.m_CD) << c.m_What;
        EXPECT_EQ(Height(layout->sidePartA), c.m_Side) << c.m_What;
        EXPECT_EQ(Height(layout->sidePartB), c.m_Side) << c.m_What;
    }
}

TEST_F(HudLayoutTest, StartHidesTheTouchOnlyPartsOutsideTouchMode)
{
    // Both modes are on and the controller wins. No layout is requested here, so the hiding has to
    // come from the HUD's own start.
    SetControllerMode(true);
    SetTouchMode(true);
    Begin();
    for (NuvraEngine::Component* part : {m_Hud->controlLayout->touchOnlyA0, m_Hud->controlLayout->touchOnlyB1,
                                         m_Hud->controlLayout->touchOnlyC0, m_Hud->controlLayout->touchOnlyD1})
        EXPECT_FALSE(Shown(part));
}

TEST_F(HudLayoutTest, AnInputModeSwitchOrTheFiveKeyLaysTheHudOutAgainTheNextFrame)
{
    SetTouchMode(true);
    SetControllerMode(false);
    SetScheme(1, 5.0f, 0.0f);
    Begin();
    Game::HudControlLayout* layout = m_Hud->controlLayout;
    // The start state is asserted because the hiding checked further down means nothing unless the
    // part was shown first.
    ASSERT_TRUE(Shown(layout->touchOnlyB1));
    ASSERT_EQ(Height(layout->partA), 205.0f);

    // A game controller takes over: hidden touch parts and scheme 0's base next frame.
    SetControllerMode(true);
    Step(1);
    EXPECT_FALSE(Shown(layout->touchOnlyB1));
    // The saved offset of 5 still counts, only the base drops from 200 to 100.
    EXPECT_EQ(Height(layout->partA), 105.0f);
    // And back: nothing changes until the frame sees it.
    SetControllerMode(false);
    Step(1);
    EXPECT_TRUE(Shown(layout->touchOnlyB1));
    EXPECT_EQ(Height(layout->partA), 205.0f);

    // A new saved offset is not seen until something lays the HUD out...
    SetScheme(1, 40.0f, 0.0f);
    // Two frames without a mode switch show that the offset is not polled: the height stays at 200
    // + 5 until a layout reads the new value and gives 200 + 40.
    Step(2);
    EXPECT_EQ(Height(layout->partA), 205.0f);
    // ... such as the top row's 5.
    PressRelayoutKey();
    Step(1);
    EXPECT_EQ(Height(layout->partA), 240.0f);
}

TEST_F(HudLayoutTest, GameModeOneWithOneToFourUnlockedSlotsHidesPartsBAndD)
{
    Begin();
    auto* gameUi = Add<Game::GameUiController>(MakeObject("Game UI"));
    Game::HudControlLayout* layout = m_Hud->controlLayout;
    // The counts 0 and 5 lie just outside the range 1 to 4 and mark its edges. Modes 0 and 2 with
    // two slots show that the rule belongs to mode 1 alone.
    const struct
    {
        int32_t m_Mode, m_Slots;
        bool m_Shown;
    } cases[] = {
        {1, 0, true}, {1, 1, false}, {1, 4, false}, {1, 5, true}, {0, 2, true}, {2, 2, true},
    };
    for (const auto& c : cases)
    {
        SetGameMode(c.m_Mode);
        gameUi->unlockedSlotCount = c.m_Slots;
        // Both parts begin every round shown, so a part hidden by the previous case cannot pass
        // for this one's result.
        layout->partB->SetActive(true);
        layout->partD->SetActive(true);
        m_Hud->ApplyControlLayout();
        EXPECT_EQ(Shown(layout->partB), c.m_Shown) << c.m_Mode << " " << c.m_Slots;
        EXPECT_EQ(Shown(layout->partD), c.m_Shown) << c.m_Mode << " " << c.m_Slots;
        EXPECT_TRUE(Shown(layout->partA));
        EXPECT_TRUE(Shown(layout->partC));
    }
}

TEST_F(HudLayoutTest, TheDifficultyBadgeShowsOnlyOnHardDifficulty)
{
    m_Hud->elements->difficultyBadge = Widget("Badge");
    Begin();
    // Difficulty 2 stands between two others, so the last round also shows that a badge already on
    // is taken away again.
    for (int32_t difficulty : {1, 2, 3})
    {
        m_Flow->set_Difficulty(difficulty);
        m_Hud->ApplyControlLayout();
        EXPECT_EQ(Shown(m_Hud->elements->difficultyBadge), difficulty == 2) << difficulty;
    }
}

TEST_F(HudLayoutTest, ElementAndGroupNumbersCountTheRecordsReferencesInDeclarationOrder)
{
    Game::HudElements* elements = m_Hud->elements;
    const char* objectNames[] = {"Section 1", "Section 2", "Section 3", "Section 4", "Section 5",
                                 "Extra A",   "Extra B",   "Section 6", "Section 7", "Status",
                                 "Panel",     "Upgraded"};
    GameObject** objectFields[] = {&elements->sectionObjects1, &elements->sectionObjects2, &elements->sectionObjects3,
                                   &elements->sectionObjects4, &elements->sectionObjects5, &elements->extraSlotA,
                                   &elements->extraSlotB,      &elements->sectionObjects6, &elements->sectionObjects7,
                                   &elements->statusObject,    &elements->panelObject,     &elements->upgradedMarker};
    // Names and fields are paired by index, so both arrays must keep the same order and length. A
    // new entry in one needs its partner in the other.
    for (size_t index = 0; index < std::size(objectNames); ++index)
        *objectFields[index] = Part(objectNames[index]);
    // These two fields hold widgets, not game objects, so they cannot go through the pointer array
    // above. They still take part in the numbering, as 6 and 13.
    elements->storedWidget = Widget("Stored");
    elements->difficultyBadge = Widget("Badge");

    const struct
    {
        int32_t m_Number;
        const char* m_Name;
    } elementCases[] = {
        {1, "Section 1"}, {5, "Section 5"}, {6, "Stored"},    {7, "Extra A"},  {8, "Extra B"},
        {9, "Section 6"}, {10, "Section 7"}, {11, "Status"},  {12, "Panel"},   {13, "Badge"},
        {19, "Upgraded"},
    };
    for (const auto& c : elementCases)
    {
        // The result is a game object for widget fields too, so every case can be checked by its
        // name alone.
        GameObject* element = elements->GetElement(c.m_Number);
        ASSERT_NE(element, nullptr) << c.m_Number;
        EXPECT_EQ(std::string(Vorpex::StringToUtf8(element->get_name()).c_str()), c.m_Name) << c.m_Number;
    }
    // The lists are groups, not elements; numbers outside the record are neither.
    for (int32_t number : {15, 16, 17, 18, 20, 21, 22, -1, 23})
        EXPECT_EQ(elements->GetElement(number), nullptr) << number;
    // Lists and single objects share one count, and each lookup answers only for its own kind: 15
    // is a group and null as an element, while 11 and 19 are elements and null as groups.
    EXPECT_EQ(elements->GetGroup(15), elements->standardCharacterObjects);
    EXPECT_EQ(elements->GetGroup(17), elements->upgradeMarkers);
    EXPECT_EQ(elements->GetGroup(20), elements->presetObjectsB);
    EXPECT_EQ(elements->GetGroup(22), elements->reducedViewObjects);
    for (int32_t number : {11, 19, 23})
        EXPECT_EQ(elements->GetGroup(number), nullptr) << number;
}
} // namespace
} // namespace Nuvra::KiteTests

namespace Nuvra::KiteTests
{
namespace
{
TEST_F(HudLayoutTest, TheAchievementBadgeFollowsTheFlagInGameModeZeroOnly)
{
    auto* manager = Add<Game::AchievementManager>(MakeObject("Achievements", m_Prefabs));
    // This value does not show after the start, where both parts are hidden, which is why the flag
    // is raised again below.
    manager->set_BadgeFlag(true);
    Game::EntityRegistry::Instance->achievementManager = manager;
    GameObject* badgeObject = Part("Badge");
    // The badge's two parts are children of the object that carries the component, and they are
    // expected to appear and vanish together.
    GameObject* partA = MakeObject("Badge A", badgeObject);
    GameObject* partB = MakeObject("Badge B", badgeObject);
    Add<Game::HudAchievementBadge>(badgeObject);
    // At start the badge reads the stored flag, and nothing is stored.
    Begin();
    EXPECT_FALSE(Shown(partA));
    EXPECT_FALSE(Shown(partB));

    manager->set_BadgeFlag(true);
    Step(1);
    EXPECT_TRUE(Shown(partA));
    EXPECT_TRUE(Shown(partB));
    manager->set_BadgeFlag(false);
    Step(1);
    EXPECT_FALSE(Shown(partA));
    EXPECT_FALSE(Shown(partB));
    manager->set_BadgeFlag(true);
    Step(1);
    EXPECT_TRUE(Shown(partA));
    // Outside game mode 0 the badge goes, whatever the flag says.
    SetGameMode(1);
    Step(1);
    EXPECT_FALSE(Shown(partA));
    EXPECT_FALSE(Shown(partB));
}
} // namespace
} // namespace Nuvra::KiteTests
