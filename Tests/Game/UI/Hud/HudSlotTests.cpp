// The ability slot's pressed look and upgrade icon, and the leveled-upgrade
// display that shows the slot table's current entry on it.

#include "Tests/Game/UI/Hud/HudPanelFixture.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Hud/AbilitySlotWidget.h"
#include "Game/UI/Hud/HudLeveledUpgradeDisplay.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>

namespace Nuvra::KiteTests
{
namespace
{
using Game::AbilitySlotWidget;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Adds what the slot needs to show icons: a published upgrade manager with its two tables, a
// parent for the icon and three icon prefabs. Only slot one is equipped, so the tests look at that
// slot.
class HudSlotTest : public HudPanelTest
{
protected:
    void SetUp() override
    {
        HudPanelTest::SetUp();
        // The base leaves the HUD assembled but switched off. From here on it is awake, and the
        // icon set-up below works on a live slot.
        m_HudObject->SetActive(true);
        m_Manager = Add<Game::UpgradeManager>(MakeObject("Upgrades", m_Prefabs));
        m_Manager->kind2Upgrades = Vorpex::New<Game::Kind2UpgradeCollection>();
        m_Manager->slotTable = Vorpex::New<Game::UpgradeSlotTable>();
        Game::UpgradeManager::Instance = m_Manager;
        GameObject* parent = Part("Icon Parent");
        // A place away from the origin, so that an icon left at (0, 0, 0) would fail the position
        // check.
        parent->get_transform()->set_position(Vector3(3.0f, 4.0f, 0.0f));
        m_SlotOne->iconParent = parent->get_transform();
        // Each prefab is named after its id, so the shown name tells which one was cloned: "blink"
        // gives the prefab "blink icon" and the clone "blink icon(Clone)".
        for (const char* id : {"blink", "burst", "special"})
        {
            auto* icon = Vorpex::New<Game::SlotUpgradeIcon>();
            icon->upgradeId = Vorpex::NewString(id);
            icon->prefab = MakeObject((std::string(id) + " icon").c_str(), m_Prefabs);
            m_SlotOne->icons->Add(icon);
        }
        m_SlotOne->specialIconId = Vorpex::NewString("special");
    }
    void TearDown() override
    {
        Game::UpgradeManager::Instance = nullptr;
        HudPanelTest::TearDown();
    }
    // Gives "none" both for a null icon and for one already destroyed, since op_Implicit is false
    // in either case.
    std::string ShownIcon()
    {
        GameObject* icon = m_SlotOne->get_ShownIcon();
        if (!NuvraEngine::Object::op_Implicit(icon))
            return "none";
        return Vorpex::StringToUtf8(icon->get_name()).c_str();
    }

    Game::UpgradeManager* m_Manager = nullptr;
};

// The test flips the look behind the slot's back and repeats the same state. If the slot wrote the
// look again, the flip would be undone.
TEST_F(HudSlotTest, APressedSlotRefreshesOnlyWhenItsStateChanges)
{
    m_SlotOne->SetPressed(true);
    EXPECT_TRUE(Shown(m_SlotOne->pressedLook));
    // The same value again must not refresh the look.
    m_SlotOne->pressedLook->SetActive(false);
    m_SlotOne->SetPressed(true);
    EXPECT_FALSE(Shown(m_SlotOne->pressedLook));
    m_SlotOne->SetPressed(false);
    // The same probe the other way round: the look is on although the slot is released, and a
    // repeated release must leave it on.
    m_SlotOne->pressedLook->SetActive(true);
    m_SlotOne->SetPressed(false);
    EXPECT_TRUE(Shown(m_SlotOne->pressedLook));
}

TEST_F(HudSlotTest, ShowingAnUpgradeReplacesTheIconUnderTheIconParent)
{
    m_Hud->ShowLeveledUpgrade(Vorpex::NewString("blink"), 1);
    GameObject* first = m_SlotOne->get_ShownIcon();
    EXPECT_EQ(ShownIcon(), "blink icon(Clone)");
    EXPECT_EQ(first->get_transform()->get_parent(), m_SlotOne->iconParent);
    EXPECT_EQ(first->get_transform()->get_position().x, 3.0f);

    m_Hud->ShowLeveledUpgrade(Vorpex::NewString("burst"), 3);
    EXPECT_EQ(ShownIcon(), "burst icon(Clone)");
    // A destroyed object can live on until its frame ends, so one frame runs before the replaced
    // icon is expected to be gone.
    Step(1);
    EXPECT_FALSE(NuvraEngine::Object::op_Implicit(first));

    // While the special state holds, every upgrade shows the one fixed icon.
    m_Manager->kind2Upgrades->set_RunFlagB(true);
    m_Hud->ShowLeveledUpgrade(Vorpex::NewString("blink"), 2);
    EXPECT_EQ(ShownIcon(), "special icon(Clone)");
    // Cleared again, or the unknown id below would get the special icon instead of none.
    m_Manager->kind2Upgrades->set_RunFlagB(false);

    // An id without an icon leaves the slot empty.
    m_Hud->ShowLeveledUpgrade(Vorpex::NewString("unknown"), 1);
    EXPECT_EQ(ShownIcon(), "none");
}

TEST_F(HudSlotTest, TheLeveledUpgradeDisplayShowsTheCurrentEntryOrEmptiesTheSlot)
{
    auto* display = Add<Game::HudLeveledUpgradeDisplay>(Part("Leveled Display"));
    display->slot = m_SlotOne;
    auto* entry = Vorpex::New<Game::LeveledUpgrade>();
    entry->id = Vorpex::NewString("burst");
    entry->level = 2;
    m_Manager->slotTable->current = entry;
    display->Refresh();
    EXPECT_EQ(ShownIcon(), "burst icon(Clone)");
    // The burst icon is still on the slot here, so "none" afterwards shows that Refresh removed it
    // and did not merely skip a null entry.
    m_Manager->slotTable->current = nullptr;
    display->Refresh();
    EXPECT_EQ(ShownIcon(), "none");
}
} // namespace
} // namespace Nuvra::KiteTests

namespace Nuvra::KiteTests
{
namespace
{
TEST_F(HudSlotTest, AnEndedOverrideShowsTheSavedCurrentEntryOnTheHudsSlot)
{
    auto* display = Add<Game::HudLeveledUpgradeDisplay>(Part("Leveled Display"));
    display->slot = m_SlotOne;
    // EndOverride is handed no HUD, so the UI manager must know this one before the call.
    m_Ui->hudScript = m_Hud;
    Game::UpgradeSlotTable* table = m_Manager->slotTable;
    auto* saved = Vorpex::New<Game::LeveledUpgrade>();
    saved->id = Vorpex::NewString("blink");
    saved->level = 1;
    table->savedCurrent = saved;
    table->overrideActive = true;
    // Puts a different icon up first, so that "blink" can only come from ending the override. The
    // assert stops the test if this starting point is wrong.
    m_Hud->ShowLeveledUpgrade(Vorpex::NewString("burst"), 2);
    ASSERT_EQ(ShownIcon(), "burst icon(Clone)");

    // Through the slot table's own call, as the override's end makes it.
    table->EndOverride();
    EXPECT_EQ(ShownIcon(), "blink icon(Clone)");
}
} // namespace
} // namespace Nuvra::KiteTests
