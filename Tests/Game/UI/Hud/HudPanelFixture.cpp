/*
 * Builds a HUD panel by hand inside the UI manager's test world and gives tests small switches to
 * drive it. SetUp first lets the base make its world, then publishes the run's objects through
 * static instance pointers, and last assembles the panel while it is switched off. The setters
 * change those same published objects in place, so the panel meets the new values when it next
 * reads them, and Height and Shown read the result back from the parts. Since the statics outlive
 * a test, TearDown clears the instance pointers before the base takes its world apart.
 */
#include "Tests/Game/UI/Hud/HudPanelFixture.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Hud/AbilitySlotWidget.h"
#include "Game/World/Gauges/TimedGauge.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Game/World/TouchControls/TouchLayout.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Kits/Kite/KiteTestClasses.h"

namespace Nuvra::KiteTests
{
using Game::HudPanel;
using NuvraEngine::GameObject;

void HudPanelTest::SetUp()
{
    UiManagerTest::SetUp();
    SetTimeScale(0.0f);
    // The HUD reads the top row's 5 from the engine's input.
    m_Input = static_cast<InputManager*>(ProduceObject(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Input->ResetToDefaults();
    SetManagerInTable(kInputManagerIndex, m_Input);
    // Statics keep their values from one test to the next, so the ones the HUD may read are put
    // back to a known start before anything is built.
    Game::GameUiController::Instance = nullptr;
    Game::TimedGauge::FirstSwitch = Game::TimedGauge::SecondSwitch = false;
    Game::GameFlowController::CurrentLevel = 0;

    // The run's singletons sit on an inactive object: they hold their
    // fields without waking.
    m_Inert = MakeObject("Run Facts");
    // This has to come before the first Add below, because a component added to an active object
    // would wake at once.
    m_Inert->SetActive(false);
    m_Config = Add<Game::TouchControlsConfig>(m_Inert);
    m_Config->currentLayout = Game::TouchLayout::Make();
    Game::TouchControlsConfig::instance = m_Config;
    Game::TouchControlsConfig::unavailable = false;
    m_Flow = Add<Game::GameFlowController>(m_Inert);
    m_Flow->currentState = Vorpex::New<Game::GameState>();
    // Tests start at level 0 in phase 4. SetLevel overwrites both values when a test needs another
    // pair.
    m_Flow->currentState->kind = 4;
    Game::GameFlowController::Instance = m_Flow;
    m_Registry = Add<Game::EntityRegistry>(m_Inert);
    m_Player = Add<Game::PlayerCharacter>(MakeObject("Player", m_Inert));
    m_Registry->players = Vorpex::New<Game::PlayerMap>();
    // The only player, stored under key 0, is the same object that SetHolds changes.
    m_Registry->players->Set(0, m_Player);
    Game::EntityRegistry::Instance = m_Registry;

    m_HudObject = MakeObject("Hud", m_Ui->panelRoot);
    // Switched off before the panel is added, so nothing wakes while its parts are still null. A
    // test that needs the HUD awake activates this object itself after SetUp.
    m_HudObject->SetActive(false);
    m_Hud = Add<HudPanel>(m_HudObject);
    // The panel already has its records once it is added, so they are filled in place here.
    Game::HudControlLayout* layout = m_Hud->controlLayout;
    layout->partA = Part("Part A");
    layout->partB = Part("Part B");
    layout->partC = Part("Part C");
    layout->partD = Part("Part D");
    layout->touchOnlyA0 = Widget("Touch A0");
    layout->touchOnlyB1 = Widget("Touch B1");
    layout->touchOnlyC0 = Widget("Touch C0");
    layout->touchOnlyD1 = Widget("Touch D1");
    layout->sidePartA = Widget("Side A");
    layout->sidePartB = Widget("Side B");
    // The four heights differ, and so do the sums of a base and a side height (110, 120, 210,
    // 220), so a height read back can be traced to its fields.
    layout->sideHeight0 = 10.0f;
    layout->sideHeight1 = 20.0f;
    layout->baseHeight0 = 100.0f;
    layout->baseHeight1 = 200.0f;

    Game::HudUpgradePanel* panel = m_Hud->upgradePanel;
    panel->feedbackFirstScheme0 = Widget("First 0");
    panel->feedbackSecondScheme0 = Widget("Second 0");
    panel->feedbackFirstScheme1 = Widget("First 1");
    panel->feedbackSecondScheme1 = Widget("Second 1");
    panel->feedbackFirstGamepad = Widget("First Pad");
    panel->feedbackSecondGamepad = Widget("Second Pad");
    panel->refusalFirst = Widget("Refusal First");
    panel->refusalSecond = Widget("Refusal Second");
    panel->feedbackFadeRate = 2.0f;
    // These eight start inactive, so when Shown is true for one of them later, something has
    // switched it on since.
    for (Kite::ToolkitWidget* widget :
         {panel->feedbackFirstScheme0, panel->feedbackSecondScheme0, panel->feedbackFirstScheme1,
          panel->feedbackSecondScheme1, panel->feedbackFirstGamepad, panel->feedbackSecondGamepad,
          panel->refusalFirst, panel->refusalSecond})
        widget->get_gameObject()->SetActive(false);

    m_SlotOne = Add<Game::AbilitySlotWidget>(Part("Slot One"));
    m_SlotOne->pressedLook = Part("Slot One Pressed");
    m_SlotZero = Add<Game::AbilitySlotWidget>(Part("Slot Zero"));
    m_SlotZero->pressedLook = Part("Slot Zero Pressed");
    m_Hud->slotOne = m_SlotOne;
    m_Hud->slotZero = m_SlotZero;
    m_Hud->slotOneHint = Widget("Slot One Hint");
    m_Hud->slotZeroHint = Widget("Slot Zero Hint");
    m_Hud->slotOneHint->get_gameObject()->SetActive(false);
    m_Hud->slotZeroHint->get_gameObject()->SetActive(false);
}

void HudPanelTest::TearDown()
{
    Game::TouchControlsConfig::instance = nullptr;
    Game::GameFlowController::Instance = nullptr;
    Game::GameFlowController::CurrentLevel = 0;
    Game::EntityRegistry::Instance = nullptr;
    Game::GameUiController::Instance = nullptr;
    Game::TimedGauge::FirstSwitch = Game::TimedGauge::SecondSwitch = false;
    UiManagerTest::TearDown();
    // The fixture made the input manager itself, so it also destroys it, and only after the base
    // teardown, during which remaining objects could still ask for input.
    DestroySingleObject(m_Input);
    // Empties the table entry so that the next user of the table does not get a pointer to the
    // destroyed manager.
    SetManagerInTable(kInputManagerIndex, nullptr);
}

// Needs m_HudObject, so it can only be called once SetUp has made the HUD object.
GameObject* HudPanelTest::Part(const char* name)
{
    return MakeObject(name, m_HudObject);
}

::KiteTests::QuadWidget* HudPanelTest::Widget(const char* name)
{
    return AddQuad(m_HudObject, name, 0, 10, 10);
}

// Makes a new object for each name, so a repeated name gives two separate objects. With no names
// the result is an empty list, not null.
Game::HudElements::ObjectList* HudPanelTest::List(std::initializer_list<const char*> names)
{
    auto* list = Vorpex::New<Game::HudElements::ObjectList>();
    for (const char* name : names)
        list->Add(Part(name));
    return list;
}

// Edits the layout already published through the config, touching only the x of each vector.
// Called with a scheme alone, it also sets both offsets back to 0.
void HudPanelTest::SetScheme(int32_t scheme, float firstOffset, float secondOffset)
{
    Game::TouchLayout* layout = m_Config->currentLayout;
    layout->controlScheme = scheme;
    layout->zoneVectorA.x = firstOffset;
    layout->zoneVectorB.x = secondOffset;
}

void HudPanelTest::SetGameMode(int32_t mode)
{
    m_Flow->set_GameMode(mode);
}

void HudPanelTest::SetLevel(int32_t level, int32_t phase)
{
    Game::GameFlowController::CurrentLevel = level;
    m_Flow->currentState->kind = phase;
}

void HudPanelTest::SetSelectedCharacter(int32_t character)
{
    m_Registry->set_SelectedCharacter(character);
}

// Writes both holds on each call, so SetHolds(true, false) also ends a second hold set earlier.
void HudPanelTest::SetHolds(bool first, bool second)
{
    m_Player->set_FirstAbilityHold(first);
    m_Player->set_SecondAbilityHold(second);
}

void HudPanelTest::PressRelayoutKey()
{
    m_Input->SetKeyState(HudPanel::kRelayoutKey, true);
}

// The local y is relative to the parent. For objects made by Part that is the HUD object, so where
// the panel root stands does not matter.
float HudPanelTest::Height(GameObject* object)
{
    return object->get_transform()->get_localPosition().y;
}

float HudPanelTest::Height(NuvraEngine::Component* component)
{
    return component->get_transform()->get_localPosition().y;
}

// Reads the object's own flag, not whether its parents are active, so a part can count as shown
// while the HUD object is still off.
bool HudPanelTest::Shown(GameObject* object)
{
    return object->get_activeSelf();
}

bool HudPanelTest::Shown(NuvraEngine::Component* component)
{
    return component->get_gameObject()->get_activeSelf();
}
} // namespace Nuvra::KiteTests
