#pragma once
// Tween: the tween library as the game reaches it. A move takes an argument
// table (ease, duration, target position, and who hears the completion
// message); the moves themselves come with the presentation's own work and
// go to the presentation services until then.
//
//   TweenArgs* args = TweenArgs::Move(27, 1.0f, target, card, NewString("OnSlideDone"));
//   Tween::StopAll(card);
//   Tween::MoveTo(card, args);

#include "Game/Presentation/GameAudioManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class TweenArgs : public System::Object
{
    VORPEX_CLASS(TweenArgs, System::Object)
public:
    static TweenArgs* Move(int32_t easeType, float time, NuvraEngine::Vector3 position,
                           NuvraEngine::GameObject* completionTarget, System::String* completionMessage)
    {
        TweenArgs* args = Nuvra::Vorpex::New<TweenArgs>();
        args->easeType = easeType;
        args->time = time;
        args->position = position;
        args->completionTarget = completionTarget;
        args->completionMessage = completionMessage;
        return args;
    }

    int32_t easeType;
    float time;
    NuvraEngine::Vector3 position;
    NuvraEngine::GameObject* completionTarget;
    System::String* completionMessage;
};

class Tween
{
public:
    static void MoveTo(NuvraEngine::GameObject* target, TweenArgs* args)
    {
        GetPresentationServices().TweenMoveTo(target, args);
    }
    static void StopAll(NuvraEngine::GameObject* target) { GetPresentationServices().TweenStopAll(target); }
};
} // namespace Game
