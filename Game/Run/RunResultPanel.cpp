/*
 * Fills the results panel from the goal counter, a resource amount and the rebuild flag, then
 * shows either the reward or the two conditions for it. Start does this once and launches the
 * flight, in which an object travels between two points and the animator gets its arrival trigger
 * near the end. Update polls replayRequested and restarts only the animation and the flight;
 * labels, sound and music stay as Start left them.
 */
#include "Game/Run/RunResultPanel.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/CounterRecord.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Plain digits without grouping: 12500 becomes "12500", and a negative value keeps its minus sign.
System::String* Decimal(int32_t value)
{
    return NewString(std::to_string(value).c_str());
}

// The scene set-up's references are not guarded: a missing one is the
// null-reference error the engine logs.
template <typename T>
T* Required(T* object)
{
    if (!NuvraEngine::Object::op_Implicit(object))
        NuvraEngine::RaiseNullObjReference();
    // Handing back the same pointer lets the check sit inside a call chain.
    return object;
}
} // namespace

void RunResultPanel::Start()
{
    // Fetched on each Start, as the field is registered as not serialized; the texts and the
    // completion test below read this one counter.
    counter = Required(Obj<EntityRegistry>(EntityRegistry::get_Instance())->get_AchievementManager())->get_GoalCounter();
    Required(countLabel)->SetText(Decimal(counter->count));
    Required(resourceLabel)->SetText(Decimal(LevelDatabase::GetResourceAmount(kShownResourceKind)));
    Required(goalLabel)->SetText(Decimal(counter->target));
    Required(goalConditionLabel)->SetText(Decimal(counter->target));

    const bool complete = counter->IsComplete();
    const bool noRebuild = !GameFlowController::get_RoomRebuilt();
    // The reward needs both conditions. With the target reached but a room rebuilt, the conditions
    // appear instead: the goal in metColour, the rebuild label in unmetColour and both marks off.
    const bool reward = complete && noRebuild;
    Required(rewardObject)->SetActive(reward);
    Required(conditionsObject)->SetActive(!reward);
    if (!reward)
    {
        // Needs no guard of its own, since this label already passed Required when its text was
        // set.
        goalConditionLabel->set_color(complete ? metColour : unmetColour);
        Required(rebuildConditionLabel)->set_color(noRebuild ? metColour : unmetColour);
        Required(rebuildMarkA)->SetActive(noRebuild);
        Required(rebuildMarkB)->SetActive(noRebuild);
    }
    // Refreshed last, once texts, colours and active states are final.
    goalConditionLabel->Refresh();
    Required(layoutGroup)->Refresh();
    countLabel->Refresh();

    GameAudioManager::PlayResultSound(0);
    GameAudioManager::PlayMusic(kResultsMusicTrack);
    StartCoroutine(FlightRoutine());
}

void RunResultPanel::Update()
{
    if (!replayRequested)
        return;
    replayRequested = false;
    // An unfinished flight must end first, or two coroutines would move the same object and each
    // fire the arrival trigger.
    StopAllCoroutines();
    FireTrigger(kReplayTrigger);
    StartCoroutine(FlightRoutine());
}

void RunResultPanel::ApplyAspectOffset()
{
    // Float bounds: an aspect of exactly 1.7 or 1.4 is medium, which a
    // comparison against the double literals would miss for 1.7.
    const float aspect = UiManager::get_ScreenAspect();
    int32_t offset = aspectOffsets.medium;
    if (aspect > kWideAspect)
        offset = aspectOffsets.wide;
    else if (aspect < kNarrowAspect)
        offset = aspectOffsets.narrow;
    get_transform()->set_localPosition(Vector3(static_cast<float>(offset), 0.0f, 0.0f));
}

void RunResultPanel::FireTrigger(const char* name)
{
    Required(animator)->SetTrigger(NewString(name));
}

Nuvra::Vorpex::ManagedEnumerator RunResultPanel::Flight()
{
    NuvraEngine::Transform* flying = Required(flyingObject)->get_transform();
    // Parented before the local values are set, because those are relative to the parent: zeroed,
    // they put the object exactly on the start point, and a replay begins from the same pose.
    flying->set_parent(Required(flightStart)->get_transform());
    flying->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    flying->set_localRotation(NuvraEngine::Quaternion::get_identity());
    flying->set_localScale(Vector3(1.0f, 1.0f, 1.0f));

    float t = 0.0f;
    // The share of the flight after which the trigger is due. A duration of 2 with a lead of 0.5
    // gives 0.75, half a second before arrival; a lead longer than the duration gives a negative
    // share, so it fires on the first pass.
    const float triggerPoint = (flightDuration - triggerLead) / flightDuration;
    bool fired = false;
    // One frame passes at the start pose before time begins to count.
    co_yield nullptr;
    while (true)
    {
        if (!fired && t >= triggerPoint)
        {
            FireTrigger(kArrivalTrigger);
            fired = true;
        }
        // Unscaled: the results show while the game is paused.
        t += NuvraEngine::Time::get_unscaledDeltaTime() / flightDuration;
        // Both points are read anew: the panel may still be moving in.
        flying->set_position(Vector3::Lerp(Required(flightStart)->get_transform()->get_position(),
                                           Required(flightEnd)->get_transform()->get_position(), t));
        // Tested after the move, so the last step is still applied before the loop ends.
        if (t > 1.0f)
            break;
        co_yield nullptr;
    }
    // The loop checks the trigger before advancing t, so a final step that crosses both the
    // trigger point and 1 leaves it unfired. This catches that case, and a finished flight fires
    // it exactly once.
    if (!fired)
        FireTrigger(kArrivalTrigger);
}
} // namespace Game

VORPEX_BEGIN_VALUE_TYPE(Game::AspectOffsets, "Game", "AspectOffsets", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(wide, kFieldPublic)
    VORPEX_FIELD(medium, kFieldPublic)
    VORPEX_FIELD(narrow, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RunResultPanel, "Game", "RunResultPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(goalLabel, kFieldPublic)
    VORPEX_FIELD(goalConditionLabel, kFieldPublic)
    VORPEX_FIELD(rebuildConditionLabel, kFieldPublic)
    VORPEX_FIELD(countLabel, kFieldPublic)
    VORPEX_FIELD(resourceLabel, kFieldPublic)
    VORPEX_FIELD(layoutGroup, kFieldPublic)
    VORPEX_FIELD(metColour, kFieldPublic)
    VORPEX_FIELD(unmetColour, kFieldPublic)
    VORPEX_FIELD(rebuildMarkA, kFieldPublic)
    VORPEX_FIELD(rebuildMarkB, kFieldPublic)
    VORPEX_FIELD(rewardObject, kFieldPublic)
    VORPEX_FIELD(conditionsObject, kFieldPublic)
    VORPEX_FIELD(counter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_FIELD(flyingObject, kFieldPublic)
    VORPEX_FIELD(flightStart, kFieldPublic)
    VORPEX_FIELD(flightEnd, kFieldPublic)
    VORPEX_FIELD(triggerLead, kFieldPublic)
    VORPEX_FIELD(flightDuration, kFieldPublic)
    VORPEX_FIELD(aspectOffsets, kFieldPublic)
    VORPEX_FIELD(replayRequested, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(ApplyAspectOffset)
    VORPEX_METHOD(FlightRoutine)
VORPEX_END_CLASS()
