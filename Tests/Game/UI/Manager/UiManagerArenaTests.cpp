// The UI manager in the running player: the main scene's manager wakes as
// the instance with its roots, overlays and frames, and the UI services
// the game core calls reach it; the test content's panel prefabs load
// through the level data store and land in the registry and modal stack.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Support/TextEquality.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/AspectFrame.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using Nuvra::Vorpex::NewString;

class UiManagerMainSceneTest : public GameContentArenaTest<UiManagerMainSceneTest>
{
public:
    static constexpr const char* kBundleName = "ui-manager-main";
};

// The checks run in order on one live manager, and later ones build on state left by earlier ones:
// the fade-out needs the full alpha set just before it, and the transition needs that fade to have
// ended.
void MainSceneScenario(GameArena& arena)
{
    arena.StepFrames(2);
    UiManager* ui = UiManager::get_Instance();
    arena.Expect(Object::op_Implicit(ui), "the main scene's UI manager is the instance");
    // The remaining lines dereference ui, so the scenario ends here when there is no live
    // instance.
    if (!Object::op_Implicit(ui))
        return;
    arena.Expect(Object::op_Implicit(ui->panelRoot) && Object::op_Implicit(ui->companionRoot), "both roots");
    arena.Expect(Object::op_Implicit(ui->screenOverlay) && Object::op_Implicit(ui->overlayA) &&
                     Object::op_Implicit(ui->backdropOverlay),
                 "the three overlays");
    // A rate of 0 or below never ends a fade. The wait further down for the fade-out also depends
    // on a positive screenFadeOutRate.
    arena.Expect(ui->screenFadeInRate > 0.0f && ui->screenFadeOutRate > 0.0f && ui->overlayAFadeInRate > 0.0f &&
                     ui->overlayAFadeOutRate > 0.0f && ui->backdropFadeInRate > 0.0f && ui->backdropFadeOutRate > 0.0f,
                 "six fade rates that end their fades");
    arena.Expect(Object::op_Implicit(ui->layoutFrame) && Object::op_Implicit(ui->secondaryFrame), "both frames");
    const float normal = ui->layoutFrame->get_NormalAspect();
    arena.Expect(normal >= 1.33333f && normal <= 1.77778f, "the start-up read the layout view");
    arena.Expect(Object::op_Implicit(ui->auxElement) && Object::op_Implicit(ui->toggledElement),
                 "the auxiliary and toggled elements");

    // The game core's calls land on the manager.
    GetUiServices().FadeScreenOverlay(true, true);
    arena.Expect(ui->screenOverlay->get_Alpha() == 1.0f, "an instant fade-in through the services");
    // This fade starts from alpha 1 and is not instant, so it is still running when the guard is
    // asked on the next line.
    GetUiServices().FadeScreenOverlay(false, false);
    arena.Expect(!ui->TryStartScreenTransition(-1.0f), "no transition while the screen fades");
    // The wait has to outlast the fade, which takes 1 / screenFadeOutRate seconds from full alpha.
    // A much slower rate in the scene would need more frames here.
    arena.StepFrames(90);
    arena.Expect(ui->screenOverlay->get_Alpha() == 0.0f, "faded out on its scene rate");
    arena.Expect(ui->TryStartScreenTransition(-1.0f), "a transition once the fade ended");
    GetUiServices().SetAuxObjectActive(true);
    arena.Expect(ui->auxElement->get_gameObject()->get_activeSelf(), "the auxiliary element on");
    GetUiServices().SetAuxObjectActive(false);
    GetUiServices().SetIsBusy(true);
    // Reading the flag from the manager and through the services shows that both see the same
    // state.
    arena.Expect(ui->get_IsBusy() && GetUiServices().GetIsBusy(), "the busy flag");
    GetUiServices().SetIsBusy(false);
}

TEST_F(UiManagerMainSceneTest, TheMainScenesManagerAnswersTheGameCore)
{
    const ArenaRun run = Run(&MainSceneScenario);
    EXPECT_EQ(run.m_ExitCode, 0);
    // The error list is checked apart from the exit code because a run can log an error and still
    // exit with 0, as the test of the panels below does.
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

class UiManagerTestPanels : public CoreArenaTest
{
};

// Looks at direct children only and compares names by content. A parent without children gives
// false; a null parent is not handled.
bool HasChild(GameObject* parent, const char* name)
{
    NuvraEngine::Transform* transform = parent->get_transform();
    for (int32_t index = 0; index < transform->get_childCount(); ++index)
        if (TextEquals(transform->GetChild(index)->get_gameObject()->get_name(), NewString(name)))
            return true;
    return false;
}

void TestPanelsScenario(GameArena& arena)
{
    LevelDatabase* data = GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    UiManager* ui = GameObject::New(NewString("UI Manager"))->AddComponent<UiManager>();
    // Both roots are set before the first frame is stepped, so the manager has them by the time
    // its frame work begins and panels are made.
    ui->panelRoot = GameObject::New(NewString("Panel Root"));
    ui->companionRoot = GameObject::New(NewString("Companion Root"));
    arena.StepFrames(1);
    arena.Expect(LevelDatabase::get_Instance() == data && UiManager::get_Instance() == ui, "both instances");

    // The result is dereferenced at once, so this relies on the prefab being in the store:
    // CreatePanel returns null for one that is not.
    GameObject* modal = ui->CreatePanel(NewString("TestModal"))->get_gameObject();
    GameObject* exempt = ui->CreatePanel(NewString("TestExempt"))->get_gameObject();
    ui->CreatePanel(NewString("TestPlain"));
    ui->CreatePanel(NewString("ModeA"));
    GameObject* buttons = ui->CreatePanel(NewString("TestButtons"))->get_gameObject();
    arena.Expect(ui->panels->GetCount() == 5, "five test panels registered");
    // Index 0 is the newest entry. TestModal was made first and TestButtons last, so the stack
    // reads buttons, modal; the three panels made between them are registered without entering it.
    arena.Expect(ui->modalStack->GetCount() == 2 && (*ui->modalStack)[0] == buttons && (*ui->modalStack)[1] == modal,
                 "the two modal panels, newest first");
    arena.Expect(!ui->IsModalPanel(exempt), "the exempt panel stays out");
    arena.Expect(Object::op_Implicit(ui->FindPanelCompanion(NewString("ModeA"))), "companion A with its panel");
    arena.Expect(HasChild(ui->companionRoot, "ModeA_Companion"), "under the companion root");
    arena.Expect(buttons->GetComponentsInChildren<Kite::ToolkitKeyNavigation>()->GetLength() == 2, "two buttons");
    // The left operand runs first, so the count is read after the failed creation and shows that
    // no empty entry was registered.
    arena.Expect(ui->CreatePanel(NewString("Absent")) == nullptr && ui->panels->GetCount() == 5,
                 "a prefab the store lacks makes nothing (an error naming it)");
    ui->DestroyPanel(NewString("TestModal"), 0);
    // Destruction takes effect at the end of a frame, even with a delay of 0. The modal pointer
    // itself stays non-null afterwards, which is why its life is tested through op_Implicit.
    arena.StepFrames(1);
    arena.Expect(!Object::op_Implicit(modal) && ui->modalStack->GetCount() == 1, "destroyed and popped");
}

TEST_F(UiManagerTestPanels, TheTestContentsPanelsLoadThroughTheDataStore)
{
    const ArenaRun run = Run(&TestPanelsScenario);
    EXPECT_EQ(run.m_ExitCode, 0);
    // The single expected error comes from the deliberate request for Absent. Any further error,
    // such as one from a prefab that fails to load, breaks the comparison.
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{"1 error UI manager: the panel Absent cannot be made"});
}
} // namespace
} // namespace Game::Testing
