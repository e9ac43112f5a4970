// The game's objective prefabs in the running player: the entry wakes with
// every widget wired, shows a bound objective and fades out; the mirror
// holds three wired entries and its layout; the mode-2 popup's panel,
// opened through the UI manager outside game mode 2, closes in its first
// frame. None of it logs an error.

#include "Tests/Game/Core/CoreArena.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"

#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Run/Widgets/ResourceCounter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Objectives/ModeTwoObjectivePopup.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectiveMirrorPanel.h"
#include "Game/UI/Objectives/ObjectiveProgressView.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteLayout.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using Nuvra::Vorpex::NewString;

// One scenario loads the objective prefabs, checks their references, binds a goal, fades the entry
// and opens the popup, tracing each stage. Unlike the menu tests it steps fixed numbers of frames,
// so the frame numbers stay in the expected lines and timing is tested too.
class ObjectiveContentTest : public GameContentArenaTest<ObjectiveContentTest>
{
public:
    static constexpr const char* kBundleName = "objective-content";
};

std::string Text(UILabel* label)
{
    return Object::op_Implicit(label) ? std::string(Nuvra::Vorpex::StringToUtf8(label->get_text()).c_str()) : "<none>";
}

// The entry's references its prefab must set, missing ones by position.
std::string MissingReferences(ObjectiveEntry* entry)
{
    // The order matters, because a missing reference is reported by its index: " 4 16" means
    // marker and counter. Append new references at the end to keep the numbers stable.
    const Object* references[] = {entry->widget, entry->titleLabel, entry->subtitleLabel, entry->levelLabel,
                                  entry->marker, entry->completedObject, entry->failedObject, entry->counterRoot,
                                  entry->progressRoot, entry->newMarker, entry->leaveTween, entry->completedObject2,
                                  entry->failedObject2, entry->counterRoot2, entry->presentInTween,
                                  entry->presentOutTween, entry->counter};
    std::string missing;
    for (size_t index = 0; index < std::size(references); ++index)
        if (!Object::op_Implicit(const_cast<Object*>(references[index])))
            missing += " " + std::to_string(index);
    for (ObjectiveProgressView* view : {entry->main, entry->secondary})
    {
        if (view == nullptr)
        {
            missing += " view";
            // Skips the part checks, which would read through the null view.
            continue;
        }
        // The casts give the list one common element type, as the parts are of different classes.
        for (Object* part : {static_cast<Object*>(view->root), static_cast<Object*>(view->currentLabel),
                             static_cast<Object*>(view->targetLabel), static_cast<Object*>(view->counterLabel),
                             static_cast<Object*>(view->unitLabel)})
            if (!Object::op_Implicit(part))
                missing += " view part";
    }
    // Only the main view has to have a layout; the secondary one is not checked for it.
    if (entry->main != nullptr && !Object::op_Implicit(entry->main->layout))
        missing += " main layout";
    // The mirror check compares with this exact word to count an entry as wired.
    return missing.empty() ? "none" : missing;
}

GameObject* Load(const char* path)
{
    auto* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(path));
    // Traced in both cases, so a wrong path shows up by name before the scenario gives up.
    Trace("%s %s", path, prefab != nullptr ? "loaded" : "missing");
    return prefab;
}

void ShowsTheObjectivePrefabs(GameArena& arena)
{
    // The recording device answers the caps' default texture limit (256):
    // the entries' words at their several font sizes need the glyph atlas a
    // real device gives the dynamic font.
    Nuvra::GetGraphicsCaps().maxTextureSize = 2048;
    arena.StepFrames(1);
    GameObject* entryPrefab = Load("Prefabs/ObjectiveEntry");
    GameObject* mirrorPrefab = Load("Prefabs/ObjectiveMirror");
    if (entryPrefab == nullptr || mirrorPrefab == nullptr)
        return;

    // The component is used without a null check, so it must sit on the prefab's root object.
    auto* entry = static_cast<GameObject*>(Object::Instantiate(entryPrefab))->GetComponent<ObjectiveEntry>();
    Trace("entry: missing %s, subtitle size %d", MissingReferences(entry).c_str(), entry->BaseFontSize());
    ProgressGoal* goal = ProgressGoal::Create(1);
    goal->Category = 1;
    goal->SumMode = true;
    // Progress is a fraction of the target: 0.25 * 12 = 3, which the entry shows as "3 / 12" with
    // its counter at 3.
    goal->Target = 12;
    goal->Progress = 0.25;
    entry->Bind(goal, nullptr);
    Trace("entry shows %s / %s, counter %d, alpha %g", Text(entry->main->currentLabel).c_str(),
          Text(entry->main->targetLabel).c_str(), entry->counter->Shown,
          static_cast<double>(entry->widget->get_Alpha()));
    entry->SetShown(false, false);
    // The fade has to be finished within these 32 frames, which take the trace from frame 1 to
    // frame 33.
    arena.StepFrames(32);
    Trace("entry faded to %g", static_cast<double>(entry->widget->get_Alpha()));

    // Copied inactive, the mirror does not look for the objectives panel
    // (which another screen holds).
    mirrorPrefab->SetActive(false);
    auto* mirror = static_cast<GameObject*>(Object::Instantiate(mirrorPrefab))->GetComponent<ObjectiveMirrorPanel>();
    int32_t wired = 0;
    // The liveness test comes first, so MissingReferences never gets an empty slot; each entry
    // that passes both adds 1.
    for (int32_t index = 0; index < mirror->entries->GetCount(); ++index)
        wired += Object::op_Implicit((*mirror->entries)[index]) &&
                 MissingReferences((*mirror->entries)[index]) == "none";
    Trace("mirror: %d entries, %d wired, layout %d", mirror->entries->GetCount(), wired,
          Object::op_Implicit(mirror->layout) ? 1 : 0);

    UiManager* ui = UiManager::get_Instance();
    if (!Object::op_Implicit(ui))
        return;
    // The game mode has not been set to 2 here, which is the condition under which the popup must
    // close itself.
    Kite::ToolkitPanel* popup = ui->CreatePanel(NewString("ModeTwoObjective"));
    Trace("popup opened %d", popup != nullptr ? 1 : 0);
    arena.StepFrames(2);
    // Looked up again by name, as the pointer from CreatePanel may no longer be valid.
    Trace("popup open after its first frame %d", ui->FindPanel(NewString("ModeTwoObjective")) != nullptr ? 1 : 0);
}

TEST_F(ObjectiveContentTest, TheGamesObjectivePrefabsAreWiredAndThePopupClosesOutsideModeTwo)
{
    const ArenaRun run = Run(&ShowsTheObjectivePrefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading numbers follow from the steps above: 1, then 1 + 32 = 33, then 33 + 2 = 35.
    // Changing a StepFrames call in the scenario means changing them here.
    const std::vector<std::string> expected = {
        "1 Prefabs/ObjectiveEntry loaded",
        "1 Prefabs/ObjectiveMirror loaded",
        "1 entry: missing none, subtitle size 22",
        "1 entry shows 3 / 12, counter 3, alpha 1",
        "33 entry faded to 0",
        "33 mirror: 3 entries, 3 wired, layout 1",
        "33 popup opened 1",
        "35 popup open after its first frame 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The trace alone would not show an error that was logged while the widgets still ended up
    // right.
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
