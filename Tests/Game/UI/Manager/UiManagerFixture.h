#pragma once
// The UI manager in the toolkit's test world: a manager with its panel and
// companion roots, its three overlays (each a panel with a first child
// widget), a layout frame over a clipped 2:1 view, and a level data store
// that finds the panel prefabs a test builds in code. Frames run the
// end-of-frame pass too, on the manual clock at 1/60 s.
//
//   MakePanelPrefab("Options", kModal);
//   Kite::ToolkitPanel* panel = m_Ui->CreatePanel(Name("Options"));
//   Step(30);

#include "Tests/Kits/Kite/KiteTestFixture.h"

#include "Game/UI/Manager/UiManager.h"
#include "Platform/Vorpex/ManagedString.h"

#include <cstdint>
#include <string>

namespace Kite
{
class ToolkitRect;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class LevelDatabase;
class ModalPanel;
} // namespace Game

namespace Nuvra::KiteTests
{
class UiManagerTest : public KiteTest
{
protected:
    enum PrefabKind : uint32_t
    {
        kPlain = 0,
        // A modal-panel component that the manager treats as modal.
        kModal = 1,
        // ... with its exempt flag set.
        kExempt = 2,
        // ... that also pushes itself while enabled.
        kSelfPushing = 4,
        // Two key-navigation buttons, "ButtonA" and "ButtonB".
        kTwoButtons = 8,
        // A HUD script on the panel.
        kHud = 16,
    };

    void SetUp() override;
    void TearDown() override;

    static System::String* Name(const char* text) { return Vorpex::NewString(text); }
    // A prefab of the panel object "Panel_<name>" the data store finds.
    NuvraEngine::GameObject* MakePanelPrefab(const char* name, uint32_t kind = kPlain);
    // A prefab of a plain object with that object name.
    NuvraEngine::GameObject* MakeObjectPrefab(const char* objectName);
    // Whole frames of 1/60 s with their end-of-frame pass.
    void Step(int frames);
    // Controller mode on or off (the input controller's controller flag).
    void SetControllerMode(bool on);
    // The touch mode flag on or off (the console's overlay switch).
    void SetTouchMode(bool on);

    Game::UiManager* m_Ui = nullptr;
    Game::LevelDatabase* m_Data = nullptr;
    NuvraEngine::GameObject* m_Prefabs = nullptr;
    Kite::ToolkitWidget* m_ScreenWidget = nullptr;

private:
    Kite::ToolkitRect* MakeOverlay(const char* name, NuvraEngine::GameObject* parent, Kite::ToolkitWidget** widget);
    NuvraEngine::GameObject* m_Modes = nullptr;
};
} // namespace Nuvra::KiteTests
