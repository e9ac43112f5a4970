// The mirror's binding on every activation and its visibility check at
// start.

#include "Game/UI/Objectives/ObjectiveMirrorPanel.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectiveNames.h"
#include "Game/UI/Objectives/ObjectivePanelLink.h"

#include "Kits/Kite/Controls/KiteLayout.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
// The launch mode in which the flow's preset decides and objectives are
// not in play.
constexpr int32_t kPresetFlowMode = 2;

// The objectives panel, re-activated when it was inactive.
Kite::ToolkitPanel* FindObjectivesPanel()
{
    return Checked(UiManager::get_Instance())->FindAndActivatePanel(Nuvra::Vorpex::NewString(Names::kObjectivesPanelName));
}
} // namespace

void ObjectiveMirrorPanel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    entries = Nuvra::Vorpex::New<EntryList>();
}

// Pairs entries with the panel's by index in a first pass, then removes those left without an
// objective in a second. A destroyed entry is not put back in the list, so a later activation can
// only fill the ones that remain.
void ObjectiveMirrorPanel::OnEnable()
{
    Kite::ToolkitPanel* panel = Checked(FindObjectivesPanel());
    ObjectivePanelLink::EntryList* source = GetObjectivePanelLink().GetEntries(panel->get_gameObject());
    const int32_t sourceCount = source != nullptr ? source->GetCount() : 0;
    EntryList* own = Checked(entries);
    for (int32_t index = 0; index < own->GetCount(); ++index)
    {
        ObjectiveEntry* entry = Checked((*own)[index]);
        // A panel list that is missing or shorter than the mirror's gives null here, so the
        // surplus entries count as empty.
        ObjectiveEntry* original = index < sourceCount ? (*source)[index] : nullptr;
        ProgressGoal* goal = NuvraEngine::Object::op_Implicit(original) ? original->get_Objective() : nullptr;
        if (goal == nullptr)
        {
            // Clears any objective kept from an earlier activation; otherwise the removal pass
            // would keep this entry.
            entry->objective = nullptr;
            continue;
        }
        // Must precede Bind, which reads the mirror flag when it decides about event
        // subscriptions. Without those events the entry won't learn of a result, so the finished
        // states are set by hand below.
        entry->MarkAsMirror();
        entry->Bind(goal, nullptr);
        if (goal->Completed)
            entry->ShowCompletedState();
        if (goal->Failed)
            entry->ShowFailedState();
    }
    // Runs backwards so a removal does not shift entries still to be visited: with only entry 0
    // bound out of three, it removes 2, then 1, and keeps 0.
    for (int32_t index = own->GetCount() - 1; index >= 0; --index)
    {
        ObjectiveEntry* entry = (*own)[index];
        if (entry->get_Objective() != nullptr)
            continue;
        NuvraEngine::Object::DestroyImmediate(entry->get_gameObject());
        ListRemoveAt(own, index);
    }
    if (NuvraEngine::Object::op_Implicit(layout))
        layout->Reposition();
}

void ObjectiveMirrorPanel::Start()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    const bool presetFlow = NuvraEngine::Object::op_Implicit(flow) && flow->launchMode == kPresetFlowMode;
    // The panel lookup comes first, so its re-activation happens even in the preset flow. Rank 12
    // still shows the mirror; 13 hides it.
    const bool shown = FindObjectivesPanel() != nullptr && !presetFlow &&
                       AchievementManager::GetShownRank(SelectedCharacterKind()) < kHiddenFromRank;
    if (!shown)
        get_gameObject()->SetActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ObjectiveMirrorPanel, "Game", "ObjectiveMirrorPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(entries, kFieldPublic)
    VORPEX_FIELD(layout, kFieldPublic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
