#pragma once
// AnimatorScripting: what the script face of the Animator asks of the
// animator component. The internal calls fetch the component behind the
// managed object and call through this seam; the component installs its
// implementation when it registers. Until then (and in a player without
// it) the null implementation answers as an animator without a controller:
// zero records, parameters that cannot be read, nothing logged.
//
//   AnimatorScripting& animators = GetAnimatorScripting();
//   const int32_t result = animators.SetBool(animator, AnimatorStringToHash("Grounded"), true);
//   // result: kAnimatorSuccess, or why nothing changed
//
// Main thread only.

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"

#include <cstdint>

namespace Nuvra
{
class Behaviour;

// Results of the parameter operations; the script face reports the three
// failures with the parameter's name and ignores every other code (an
// animator without a controller answers those).
enum AnimatorResult : int32_t
{
    kAnimatorNoController = 0,
    kAnimatorSuccess = 1,
    kAnimatorTypeMismatch = 2,
    kAnimatorParameterNotFound = 4,
    kAnimatorInvalidLayer = 8,
    kAnimatorParameterControlledByCurve = 16,
};

class AnimatorScripting
{
public:
    virtual ~AnimatorScripting() = default;

    virtual void SetApplyRootMotion(Behaviour& animator, bool apply) = 0;
    virtual void SetLayerWeight(Behaviour& animator, int32_t layer, float weight) = 0;
    // Fills the record of the layer's current state (zeroed by the caller);
    // kAnimatorInvalidLayer for a layer the controller lacks.
    virtual int32_t GetCurrentStateInfo(Behaviour& animator, int32_t layer, AnimatorStateInfo& info) = 0;
    virtual float GetSpeed(Behaviour& animator) = 0;
    virtual void SetSpeed(Behaviour& animator, float speed) = 0;
    // A request to go to the state: layer -1 is the layer holding it, a
    // normalised time of -infinity starts it unless the layer is in it.
    virtual void Play(Behaviour& animator, int32_t stateHash, int32_t layer, float normalizedTime,
                      float transitionDuration, float transitionTime) = 0;
    virtual int32_t SetBool(Behaviour& animator, int32_t nameHash, bool value) = 0;
    virtual int32_t SetInteger(Behaviour& animator, int32_t nameHash, int32_t value) = 0;
    virtual int32_t SetTrigger(Behaviour& animator, int32_t nameHash) = 0;
    // value is left untouched unless the result is kAnimatorSuccess.
    virtual int32_t GetBool(Behaviour& animator, int32_t nameHash, bool& value) = 0;
    virtual void Update(Behaviour& animator, float deltaTime) = 0;
};

// Read in line: scripts set parameters many times a frame.
extern constinit ServiceSlot<AnimatorScripting> g_AnimatorScriptingSlot;
inline AnimatorScripting& GetAnimatorScripting()
{
    return g_AnimatorScriptingSlot.Get();
}
// Answers the implementation it replaces (null: the null one answered).
AnimatorScripting* SetAnimatorScripting(AnimatorScripting* implementation);
} // namespace Nuvra
