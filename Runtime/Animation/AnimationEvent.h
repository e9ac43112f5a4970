#pragma once
// AnimationEvent: one event of a clip: at its time, the script function of
// that name is called on the script components of the animated object,
// with at most one argument taken from the event. Clips keep their events
// by value, in ascending time order.
//
//   AnimationEvent event;
//   event.time = 0.5f;
//   event.functionName = "OnFootstep";
//   event.intParameter = 2;
//   clip.GetEvents().push_back(event);
//
// The three pointers are set only while the event is being dispatched and
// are never stored.

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class AnimationState;
struct AnimatorStateInfo;
struct AnimatorClipInfo;

struct AnimationEvent
{
    static constexpr const char* kTypeName = "AnimationEvent";

    float time = 0.0f;
    EngineString functionName;
    EngineString data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
    AnimationState* stateSender = nullptr;
    const AnimatorStateInfo* animatorStateInfo = nullptr;
    const AnimatorClipInfo* animatorClipInfo = nullptr;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Only the object argument holds a reference.
        if constexpr (TransferFunction::kIsRemapper)
        {
            transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        }
        else
        {
            transfer.Transfer(time, "time");
            transfer.Transfer(functionName, "functionName");
            transfer.Transfer(data, "data");
            transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
            transfer.Transfer(floatParameter, "floatParameter");
            transfer.Transfer(intParameter, "intParameter");
            transfer.Transfer(messageOptions, "messageOptions");
        }
    }
};
} // namespace Nuvra
