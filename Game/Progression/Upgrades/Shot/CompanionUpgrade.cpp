/*
 * Reconciles a list of orbiting companions with a wanted number. RefreshFormation runs on each
 * OnUpdate and once more on removal: it dismisses from the end of the list or spawns from the
 * prefab, then sets the angles again from the first entry. Companions leave the list through
 * Remove, so the dismissing loop has to cope with a list that shrinks under it. Showing and hiding
 * go through two static actions shared by all instances.
 */
#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Upgrades/OrbitGuard.h"
#include "Game/Progression/Upgrades/Shot/FollowerAction.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void CompanionUpgrade::ManagedConstructor()
{
    PassiveUpgradeEffect::ManagedConstructor();
    // The list is not serialized, so it is created here; the methods that use it still accept a
    // null list.
    CompanionList = Nuvra::Vorpex::New<FollowerList>();
}

void CompanionUpgrade::OnRemoved(PlayerCharacter* player)
{
    // The base class handles the removal first, so the refresh reads IsActive afterwards and can
    // bring the wanted number down to zero.
    PassiveUpgradeEffect::OnRemoved(player);
    RefreshFormation(player);
}

void CompanionUpgrade::RefreshFormation(PlayerCharacter* player)
{
    // While the game quits, nothing is spawned or dismissed.
    if (GameFlowController::IsQuitting || CompanionList == nullptr)
        return;
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = NuvraEngine::Object::op_Implicit(flow) ? flow->get_CurrentState() : nullptr;
    // The whole && chain is the condition of the ?: here. With Count 3, an active upgrade wants 3
    // companions, but 0 if there is no state or its locationMode is 0.
    const int32_t wanted = IsActive() && state != nullptr && state->locationMode != 0 ? Count : 0;
    if (CompanionList->GetCount() > wanted)
    {
        // Walks down from the end so that a removal leaves the lower indices valid: with 5
        // companions and 3 wanted it visits 4, then 3.
        for (int32_t index = CompanionList->GetCount() - 1; index >= wanted; --index)
        {
            // The list may have lost more than one entry during the previous pass, which would
            // leave this index past its end.
            if (index >= CompanionList->GetCount())
                continue;
            OrbitGuard* surplus = (*CompanionList)[index];
            // An entry whose object is gone cannot take itself out, so it is removed here.
            if (NuvraEngine::Object::op_Implicit(surplus))
                surplus->Dismiss();
            else
                ListRemoveAt(CompanionList, index);
        }
    }
    else
    {
        // This branch also runs when the count already matches, so companions hidden by HideAll
        // are shown again by the next refresh that gets here.
        FollowerAction* show = GetShowAction();
        for (int32_t index = 0; index < CompanionList->GetCount(); ++index)
            show->Invoke((*CompanionList)[index]);
        while (CompanionList->GetCount() < wanted)
        {
            NuvraEngine::GameObject* made = SpawnAt(CompanionPrefab, BodyPosition(player),
                                                    NuvraEngine::Quaternion::get_identity());
            OrbitGuard* companion = made != nullptr ? made->GetComponent<OrbitGuard>() : nullptr;
            if (companion == nullptr)
            {
                // An object without an OrbitGuard never enters the list, so it is destroyed at
                // once rather than left in the scene with nothing tracking it.
                if (made != nullptr)
                    NuvraEngine::Object::Destroy(made);
                // Refreshed every frame: one line says what is wrong.
                if (!PrefabReported)
                {
                    PrefabReported = true;
                    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
                        "Companion upgrade: its prefab is missing or has no companion; no companions made"));
                }
                // The list did not grow, so looping on would repeat the failed spawn without end;
                // the next refresh tries again.
                break;
            }
            companion->Init(this);
            CompanionList->Add(companion);
            // The companion becomes a sibling of the body, not its child. Without a body it stays
            // where SpawnAt put it in the hierarchy.
            NuvraEngine::Transform* body =
                NuvraEngine::Obj<PlayerCharacter>(player) ? player->get_BodyTransform() : nullptr;
            if (NuvraEngine::Object::op_Implicit(body))
                made->get_transform()->set_parent(body->get_parent());
        }
    }
    const int32_t count = CompanionList->GetCount();
    // A lone companion keeps its own angle, and an empty list has no first entry to read.
    if (count < 2)
        return;
    // With 3 companions and the first at 30, the others get 150 and 270. Sums are not wrapped: a
    // first angle of 300 gives 420 and 540.
    const float first = (*CompanionList)[0]->angle;
    for (int32_t index = 1; index < count; ++index)
        (*CompanionList)[index]->angle = first + 360.0f / static_cast<float>(count) * static_cast<float>(index);
}

void CompanionUpgrade::HideAll()
{
    FollowerAction* hide = GetHideAction();
    for (int32_t index = 0; CompanionList != nullptr && index < CompanionList->GetCount(); ++index)
        hide->Invoke((*CompanionList)[index]);
}

void CompanionUpgrade::Remove(OrbitGuard* companion)
{
    if (CompanionList != nullptr)
        ListRemove(CompanionList, companion);
}

void CompanionUpgrade::ShowFollower(NuvraEngine::ScriptBehaviour* follower)
{
    FollowerAction::SetFollowerActive(follower, true);
}

void CompanionUpgrade::HideFollower(NuvraEngine::ScriptBehaviour* follower)
{
    FollowerAction::SetFollowerActive(follower, false);
}

FollowerAction* CompanionUpgrade::GetShowAction()
{
    // The string repeats the method name registered in the class block below, so a rename has to
    // change both.
    return FollowerAction::Cached(ShowAction, VorpexClass(), "ShowFollower");
}

FollowerAction* CompanionUpgrade::GetHideAction()
{
    return FollowerAction::Cached(HideAction, VorpexClass(), "HideFollower");
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CompanionUpgrade, "Game", "CompanionUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitFlagB, kFieldPublic)
    VORPEX_FIELD(HitFlagC, kFieldPublic)
    VORPEX_FIELD(CompanionPrefab, kFieldPublic)
    VORPEX_FIELD(CompanionList, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(Count, kFieldPublic)
    VORPEX_FIELD(Damage, kFieldPublic)
    VORPEX_FIELD(OrbitSpeed, kFieldPublic)
    VORPEX_FIELD(OrbitRadius, kFieldPublic)
    VORPEX_FIELD(OrbitHeight, kFieldPublic)
    VORPEX_FIELD(HitInterval, kFieldPublic)
    VORPEX_FIELD(EffectHeight, kFieldPublic)
    VORPEX_FIELD(HitEffectPrefab, kFieldPublic)
    VORPEX_FIELD(PrefabReported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ShowAction, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(HideAction, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(ShowFollower)
    VORPEX_METHOD(HideFollower)
VORPEX_END_CLASS()
