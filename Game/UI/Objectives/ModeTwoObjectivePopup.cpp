// The mode-2 popup: the offer of objective 1, its timed presentation and
// the close once the entry has faded out.

#include "Game/UI/Objectives/ModeTwoObjectivePopup.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectiveNames.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// Gives the first goal with this id. Empty places in the list are skipped, and a missing tracker
// or list gives null just as an unknown id does.
ProgressGoal* FindObjective(int32_t id)
{
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(tracker) || tracker->objectives == nullptr)
        return nullptr;
    for (int32_t index = 0; index < tracker->objectives->GetCount(); ++index)
    {
        ProgressGoal* goal = (*tracker->objectives)[index];
        if (goal != nullptr && goal->Id == id)
            return goal;
    }
    return nullptr;
}
} // namespace

void ModeTwoObjectivePopup::Close()
{
    Checked(UiManager::get_Instance())->DestroyPanel(NewString(Names::kModeTwoObjectivePopupName), 0);
}

void ModeTwoObjectivePopup::Start()
{
    const int32_t character = SelectedCharacterKind();
    const int32_t rank = AchievementManager::GetShownRank(character);
    if (AreGoalsOff() || CurrentGameMode() != 2)
    {
        // Close does not end Start; without the return the objective would still be accepted and
        // presented.
        Close();
        return;
    }
    if (rank <= 0)
        AchievementManager::RecordGoalCompletion(character, false);
    objective = FindObjective(kOfferedId);
    // Without the objective there is nothing to offer: say so and close
    // rather than present an empty entry.
    if (objective == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Mode-2 objective popup: no objective with id 1 to offer"), this);
        Close();
        return;
    }
    objective->Accept(true);
    ObjectiveEntry* shown = Checked(entry);
    // The mark comes before Bind, whose refresh skips the secondary display on a mirror entry. The
    // null owner passed to Bind keeps the entry from subscribing to the objective's events.
    shown->MarkAsMirror();
    shown->Bind(objective, nullptr);
    // Not instant: the entry's own Update sees an alpha that differs from the shown state and
    // fades it in.
    shown->SetShown(true, false);
    StartCoroutine(PresentationRoutine());
}

Nuvra::Vorpex::ManagedEnumerator ModeTwoObjectivePopup::PresentationRoutine()
{
    // In scaled time the completion comes at about 0.5 s and the hiding at about 3.5 s.
    co_yield NuvraEngine::WaitForSeconds::New(kCompleteAfter);
    // Called directly because an entry bound without an owner has no handler on the objective.
    Checked(entry)->OnObjectiveCompleted(objective);
    co_yield NuvraEngine::WaitForSeconds::New(kShownAfterCompletion);
    Checked(entry)->SetShown(false, false);
    StartCoroutine(ClosingRoutine());
}

Nuvra::Vorpex::ManagedEnumerator ModeTwoObjectivePopup::ClosingRoutine()
{
    // The fade-out runs in the entry's own Update. The wait ends when its alpha reaches 0, so the
    // panel is not removed while still visible.
    while (Checked(entry)->NeedsFade())
        co_yield nullptr;
    Close();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ModeTwoObjectivePopup, "Game", "ModeTwoObjectivePopup", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(entry, kFieldPublic)
    VORPEX_FIELD(objective, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Close)
VORPEX_END_CLASS()
