/*
 * Decides when a heart may be taken and pays out its health. The pickup check measures the
 * distance to TargetPoint, then collects or, at full health, asks for the on-screen text. Leaving
 * the pool shows the target indicator and picks a model; going back hides the indicator. The
 * text's quiet period is one static flag shared by all hearts.
 */
#include "Game/Progression/Pickups/HealthDrop.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Toolkit/Localization.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

bool HealthDrop::FullMessageShown = false;

// A missing player counts as not full, which is why CanBeCollected tests the player separately.
bool HealthDrop::IsPlayerHealthFull()
{
    PlayerCharacter* player = Player();
    return Obj<PlayerCharacter>(player) && player->get_Health() >= player->get_MaxHealth();
}

// Amount must be set before this runs, because the model follows from it: 1 shows the small one, 2
// the medium, 3 the large.
void HealthDrop::OnTakenFromPoolLate()
{
    ShowIndicator(kIndicatorKind);
    if (Obj<NuvraEngine::GameObject>(SmallModel))
        SmallModel->SetActive(Amount < 2);
    if (Obj<NuvraEngine::GameObject>(MediumModel))
        MediumModel->SetActive(Amount == 2);
    if (Obj<NuvraEngine::GameObject>(LargeModel))
        LargeModel->SetActive(Amount > 2);
}

void HealthDrop::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    HideIndicator(kIndicatorKind);
}

bool HealthDrop::CanBeCollected()
{
    PlayerCharacter* player = Player();
    return Drop::CanBeCollected() && !IsPlayerHealthFull() && Obj<PlayerCharacter>(player) && !player->get_IsDead();
}

void HealthDrop::CheckPickup()
{
    // No fall-out rescue here: a heart that cannot be taken must not fly.
    const NuvraEngine::Vector3 offset = get_transform()->get_position() - TargetPoint;
    if (offset.get_sqrMagnitude() >= PickupRadiusSq)
        return;
    // A heart refused for another reason, such as its age or a dead player, shows no text.
    if (CanBeCollected())
        OnCollect();
    else if (IsPlayerHealthFull())
        ShowFullMessage();
}

void HealthDrop::OnCollect()
{
    // Health may have filled up since the flight began, so it is tested again; the heart then
    // stays in the room because Finish is not reached.
    if (IsPlayerHealthFull())
    {
        IsFlying = false;
        return;
    }
    LevelDatabase::AddResource(LevelDatabase::kHealth, Amount, false, 0.0f, 0.0f);
    if (Amount == 2)
        ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(kBigHeartStat), 1);
    else if (Amount >= 3)
        ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(kHugeHeartStat), 1);
    PlayPickupSound(Amount > 1 ? kLargeHeartSound : kHeartSound);
    Finish();
}

void HealthDrop::ShowFullMessage()
{
    if (FullMessageShown)
        return;
    FullMessageShown = true;
    if (ScreenLogList* list = ScreenLogList::get_Instance(); Obj<ScreenLogList>(list))
        list->AddEntry(Localization::Get(Nuvra::Vorpex::NewString(kFullHealthKey)));
    GameFlowController* flow = GameFlowController::get_Instance();
    // The controller runs the wait, so the heart may leave meanwhile. Without a controller nothing
    // would clear the flag later, so it is cleared at once.
    if (Obj<GameFlowController>(flow))
        flow->StartCoroutine(ClearFullMessageLater());
    else
        FullMessageShown = false;
}

Nuvra::Vorpex::ManagedEnumerator HealthDrop::ClearFullMessageLater()
{
    co_yield NuvraEngine::WaitForSeconds::New(kFullMessageQuiet);
    FullMessageShown = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HealthDrop, "Game", "HealthDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(SmallModel, kFieldPublic)
    VORPEX_FIELD(MediumModel, kFieldPublic)
    VORPEX_FIELD(LargeModel, kFieldPublic)
    VORPEX_FIELD(FullMessageShown, kFieldPrivate | kFieldStatic)
VORPEX_END_CLASS()
