/*
 * Builds the world that the UI manager tests run in and drives it frame by frame. SetUp clears the
 * static singletons, creates the prefab and mode holders, the data store, the layout frame, the
 * overlays and the manager, then runs one frame so that the manager's start-up can finish. Prefab
 * helpers add objects to the data store's list, which the manager searches by name, while the mode
 * setters change the singletons it consults. TearDown clears those statics again, because they
 * outlive the objects of a single test.
 */
#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/GameClasses.h"
#include "Game/Player/InputController.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/AspectFrame.h"
#include "Game/UI/Manager/ModalPanel.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Objects/DelayedCall.h"
#include "Runtime/Objects/DelayedCallManager.h"

namespace Nuvra::KiteTests
{
namespace
{
// Class registration lasts for the whole process, so this flag outlives the fixture objects and
// lets just the first SetUp register.
bool s_ClassesRegistered = false;
}

Kite::ToolkitRect* UiManagerTest::MakeOverlay(const char* name, NuvraEngine::GameObject* parent,
                                              Kite::ToolkitWidget** widget)
{
    NuvraEngine::GameObject* overlayObject = MakeObject(name, parent);
    auto* panel = Add<Kite::ToolkitPanel>(overlayObject);
    panel->set_Alpha(0.0f);
    ::KiteTests::QuadWidget* quad = AddQuad(overlayObject, (std::string(name) + " Colour").c_str(), 0, 400, 300);
    // The quad itself is opaque black; the panel's zero alpha is what makes the overlay invisible
    // at the start.
    quad->set_Color(NuvraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Callers that don't need the quad pass null.
    if (widget != nullptr)
        *widget = quad;
    return panel;
}

void UiManagerTest::SetUp()
{
    KiteTest::SetUp();
    if (!s_ClassesRegistered)
    {
        RegisterAssetsBindings();
        Game::RegisterGameClasses();
        s_ClassesRegistered = true;
    }
    // Cleared before the first component below is added, so nothing left by an earlier test is
    // picked up.
    Game::UiManager::Instance = nullptr;
    Game::LevelDatabase::set_Instance(nullptr);
    Game::GameFlowController::IsQuitting = false;
    Game::DevConsole::Instance = nullptr;
    Game::DebugOverlay::Instance = nullptr;
    Game::InputController::set_Instance(nullptr);

    // Prefabs and the mode switches live under inactive objects: they
    // neither wake nor enable, as assets would not.
    m_Prefabs = MakeObject("Prefabs");
    m_Prefabs->SetActive(false);
    m_Modes = MakeObject("Modes");
    m_Modes->SetActive(false);
    m_Data = Add<Game::LevelDatabase>(MakeObject("Level Data"));

    NuvraEngine::GameObject* root = MakeObject("UI");
    NuvraEngine::GameObject* frameObject = MakeObject("Layout Frame", root);
    auto* view = Add<Kite::ToolkitPanel>(frameObject);
    view->clipping = static_cast<int32_t>(Kite::PanelClipping::SoftClip);
    view->baseClipRegion = NuvraEngine::Vector4(0.0f, 0.0f, 1800.0f, 900.0f);
    auto* frame = Add<Game::AspectFrame>(frameObject);
    frame->scaleX = true;
    frame->InitPendingTime();

    NuvraEngine::GameObject* managerObject = MakeObject("UI Manager");
    m_Ui = Add<Game::UiManager>(managerObject);
    // No asset fills the manager here: each reference and rate it reads has to be set before the
    // first Step.
    m_Ui->panelRoot = MakeObject("Panel Root", root);
    m_Ui->companionRoot = MakeObject("Companion Root", root);
    m_Ui->layoutFrame = frame;
    m_Ui->screenOverlay = MakeOverlay("Screen Overlay", root, &m_ScreenWidget);
    m_Ui->overlayA = MakeOverlay("Overlay A", root, nullptr);
    m_Ui->backdropOverlay = MakeOverlay("Backdrop", root, nullptr);
    m_Ui->screenFadeInRate = 2.0f;
    m_Ui->screenFadeOutRate = 2.0f;
    m_Ui->overlayAFadeInRate = 2.0f;
    m_Ui->overlayAFadeOutRate = 2.0f;
    m_Ui->backdropFadeInRate = 4.0f;
    m_Ui->backdropFadeOutRate = 4.0f;
    m_Ui->touchTransitionGuard = 0.2f;
    // The start-up coroutine reads the view at the end of the first frame.
    Step(1);
}

void UiManagerTest::TearDown()
{
    // Cleared before the base class takes the world down, so no static is left pointing at a
    // destroyed object.
    Game::UiManager::Instance = nullptr;
    Game::LevelDatabase::set_Instance(nullptr);
    Game::DevConsole::Instance = nullptr;
    Game::DebugOverlay::Instance = nullptr;
    Game::InputController::set_Instance(nullptr);
    Game::GameFlowController::IsQuitting = false;
    KiteTest::TearDown();
}

NuvraEngine::GameObject* UiManagerTest::MakeObjectPrefab(const char* objectName)
{
    // The prefab's own active flag stays on and just its parent is off, so an instance placed
    // under an active root comes up active.
    NuvraEngine::GameObject* prefab = MakeObject(objectName, m_Prefabs);
    m_Data->Prefabs->Add(prefab);
    return prefab;
}

NuvraEngine::GameObject* UiManagerTest::MakePanelPrefab(const char* name, uint32_t kind)
{
    NuvraEngine::GameObject* prefab = MakeObjectPrefab((std::string("Panel_") + name).c_str());
    Add<Kite::ToolkitPanel>(prefab);
    // The three modal kinds share one component, so kExempt or kSelfPushing alone adds it too;
    // kModal alone leaves both flags false.
    if (kind & (kModal | kExempt | kSelfPushing))
    {
        auto* modal = Add<Game::ModalPanel>(prefab);
        modal->exempt = (kind & kExempt) != 0;
        modal->modal = (kind & kSelfPushing) != 0;
        modal->widensFrame = false;
    }
    if (kind & kTwoButtons)
        for (const char* button : {"ButtonA", "ButtonB"})
            Add<Kite::ToolkitKeyNavigation>(MakeObject(button, prefab));
    if (kind & kHud)
        Add<Game::HudPanel>(prefab);
    return prefab;
}

void UiManagerTest::Step(int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        Frame(1.0 / 60.0);
        // Coroutines waiting for the end of a frame resume in this pass, after the frame's own
        // updates.
        GetDelayedCallManager().Update(kEndOfFrame);
    }
}

void UiManagerTest::SetControllerMode(bool on)
{
    auto* input = m_Modes->GetComponent<Game::InputController>();
    // The component is reused when a test switches the mode back and forth.
    if (input == nullptr)
        input = Add<Game::InputController>(m_Modes);
    input->gamepadActive = on;
    // The holder is inactive, so the component doesn't wake there and the instance is set by hand.
    Game::InputController::set_Instance(input);
}

void UiManagerTest::SetTouchMode(bool on)
{
    auto* console = m_Modes->GetComponent<Game::DevConsole>();
    if (console == nullptr)
    {
        console = Add<Game::DevConsole>(m_Modes);
        Game::DebugOverlay::Instance = Add<Game::DebugOverlay>(m_Modes);
    }
    // HideOverlay stays true in both modes; ShowOverlay alone carries the switch.
    console->HideOverlay = true;
    console->ShowOverlay = on;
    Game::DevConsole::Instance = console;
}
} // namespace Nuvra::KiteTests
