#pragma once
// A HUD panel in the UI manager's test world with every part it places,
// tints or fades made as a plain object or a quad widget, a saved touch
// layout, and switches for the run facts it reads (game mode, level and
// state phase, selected character, the player's ability holds). Frames
// run at 1/60 s with the game's time scale at 0, as in a paused game, so
// only unscaled time moves the HUD.
//
//   SetTouchMode(true);
//   SetScheme(1);
//   Step(1);
//   EXPECT_EQ(Height(m_Hud->controlLayout->partC), -120.0f);

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"

namespace Game
{
class AbilitySlotWidget;
class EntityRegistry;
class GameFlowController;
class PlayerCharacter;
class TouchControlsConfig;
} // namespace Game

namespace Nuvra
{
class InputManager;
}

namespace Nuvra::KiteTests
{
class HudPanelTest : public UiManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The saved touch layout's scheme and its two control offsets' first values.
    void SetScheme(int32_t scheme, float firstOffset = 0.0f, float secondOffset = 0.0f);
    void SetGameMode(int32_t mode);
    // The level number and the current state's phase (0: between levels).
    void SetLevel(int32_t level, int32_t phase);
    void SetSelectedCharacter(int32_t character);
    void SetHolds(bool first, bool second);
    // The top row's 5 pressed for the next frame.
    void PressRelayoutKey();

    static float Height(NuvraEngine::GameObject* object);
    static float Height(NuvraEngine::Component* component);
    static bool Shown(NuvraEngine::GameObject* object);
    static bool Shown(NuvraEngine::Component* component);

    NuvraEngine::GameObject* Part(const char* name);
    ::KiteTests::QuadWidget* Widget(const char* name);
    Game::HudElements::ObjectList* List(std::initializer_list<const char*> names);

    Game::HudPanel* m_Hud = nullptr;
    Game::AbilitySlotWidget* m_SlotOne = nullptr;
    Game::AbilitySlotWidget* m_SlotZero = nullptr;
    Game::GameFlowController* m_Flow = nullptr;
    Game::PlayerCharacter* m_Player = nullptr;
    NuvraEngine::GameObject* m_HudObject = nullptr;

private:
    InputManager* m_Input = nullptr;
    NuvraEngine::GameObject* m_Inert = nullptr;
    Game::TouchControlsConfig* m_Config = nullptr;
    Game::EntityRegistry* m_Registry = nullptr;
};
} // namespace Nuvra::KiteTests
