/*
 * Runs the life of a challenge: Begin hands over the room, each Tick asks for a verdict, and
 * either that verdict or Conclude sets the result and calls OnConcluded. The flags started and
 * finished guard these steps, so a challenge begins once and is concluded once. Subclasses plug in
 * through the virtual methods, and GetStatKey gives the kind's part of the statistic names.
 */
#include "Game/World/Challenges/RoomChallenge.h"

#include "Game/Core/GameNames.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/Room.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/Guidance/ChallengePanel.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

void AddOne(const std::string& statistic) { ProgressTracker::AddToStat(NewString(statistic.c_str()), 1); }

std::string Keyed(const char* prefix, System::String* key)
{
    return std::string(prefix) + Nuvra::Vorpex::StringToUtf8(key).c_str();
}
} // namespace

// The kind is also the number that the subclass's GetStatKey passes to pick its key name, so the
// two have to stay in step.
RoomChallenge* RoomChallenge::Create(int32_t kind)
{
    switch (kind)
    {
    case 0:
        return Nuvra::Vorpex::New<NoDamageChallenge>();
    case 1:
        return Nuvra::Vorpex::New<NoChargeUseChallenge>();
    case 2:
        return Nuvra::Vorpex::New<LastMarkedChallenge>();
    case 3:
        return Nuvra::Vorpex::New<TimedClearChallenge>();
    case 4:
        return Nuvra::Vorpex::New<CurrencyGoalChallenge>();
    default:
        return nullptr;
    }
}

RoomChallenge* RoomChallenge::From(System::Object* object)
{
    // The class test has to come first, as static_cast itself checks nothing.
    if (object == nullptr || !object->GetScriptingClass()->IsSubclassOf(VorpexClass()))
        return nullptr;
    return static_cast<RoomChallenge*>(object);
}

void RoomChallenge::Begin(Room* owner)
{
    if (started)
        return;
    room = owner;
    started = true;
    OnBegin();
    startTime = NuvraEngine::Time::get_time();
}

void RoomChallenge::Tick()
{
    if (started && !finished)
        OnTick();
}

void RoomChallenge::Conclude()
{
    if (finished)
        return;
    // finished is set before CheckSuccess because the base version answers with that flag; the
    // other way round, a challenge that relies on it would be lost on completion.
    finished = true;
    succeeded = CheckSuccess();
    OnConcluded();
}

// Only stores the verdict; running OnConcluded is left to the caller, as in OnTick.
void RoomChallenge::SetResult(bool value)
{
    finished = true;
    succeeded = value;
}

void RoomChallenge::OnBegin()
{
    NuvraEngine::GameObject* object = GetUiServices().GetOrCreatePanelObject(NewString(Names::kChallengePanel));
    panel = NuvraEngine::Object::op_Implicit(object) ? object->GetComponentInChildren<ChallengePanel>(true) : nullptr;
    // A panel that is missing is stored as null, so later steps need only a plain null test, and
    // the challenge still runs and counts without a display.
    if (NuvraEngine::Obj<ChallengePanel>(panel))
        panel->Show();
    else
        panel = nullptr;
    AddOne(Keyed(Names::kChallengeStartedPrefix, GetStatKey()));
    AddOne(Names::kChallengesStarted);
}

void RoomChallenge::OnTick()
{
    if (finished)
        return;
    // Success is asked first, so a tick on which both would hold is a win. With the base answers
    // neither holds while finished is false, and the challenge goes on.
    if (CheckSuccess())
        SetResult(true);
    else if (CheckFailure())
        SetResult(false);
    else
        return;
    OnConcluded();
}

void RoomChallenge::OnConcluded()
{
    if (succeeded)
    {
        if (panel != nullptr)
            panel->ShowSuccess();
        RecordSuccess();
    }
    else if (panel != nullptr)
        panel->ShowFailure();
}

void RoomChallenge::RecordSuccess()
{
    AddOne(Keyed(Names::kChallengeWonPrefix, GetStatKey()));
    AddOne(Names::kChallengesWon);
    // A win after 41.6 seconds is stored as 42; a failure records no time here.
    const int32_t seconds = NuvraEngine::Mathf::RoundToInt(NuvraEngine::Time::get_time() - startTime);
    ProgressTracker::SetStat(NewString(Keyed(Names::kChallengeTimePrefix, GetStatKey()).c_str()), seconds, 0);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RoomChallenge, "Game", "RoomChallenge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_FIELD(room, kFieldPrivate)
    VORPEX_FIELD(started, kFieldPrivate)
    VORPEX_FIELD(finished, kFieldPrivate)
    VORPEX_FIELD(succeeded, kFieldPrivate)
    VORPEX_FIELD(panel, kFieldPrivate)
    VORPEX_FIELD(startTime, kFieldPrivate)
    VORPEX_METHOD(GetStatKey)
    VORPEX_METHOD(OnBegin)
    VORPEX_METHOD(OnTick)
    VORPEX_METHOD(OnConcluded)
    VORPEX_METHOD(CheckSuccess)
    VORPEX_METHOD(CheckFailure)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(Tick)
    VORPEX_METHOD(Conclude)
    VORPEX_METHOD(SetResult)
    VORPEX_METHOD(get_Succeeded)
    VORPEX_METHOD(RecordSuccess)
VORPEX_END_CLASS()
