/*
 * Keeps the process-wide slot through which script calls reach the animator. The slot starts out
 * on a do-nothing implementation, so callers need no null check, and SetAnimatorScripting swaps in
 * the component's own.
 */
#include "Runtime/Animation/Bindings/AnimatorScripting.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullAnimatorScripting final : public AnimatorScripting
{
public:
    void SetApplyRootMotion(Behaviour&, bool) override {}
    void SetLayerWeight(Behaviour&, int32_t, float) override {}
    int32_t GetCurrentStateInfo(Behaviour&, int32_t, AnimatorStateInfo&) override
    {
        return kAnimatorNoController;
    }
    // One rather than zero, so a script that scales the speed it reads does not end up with zero.
    float GetSpeed(Behaviour&) override { return 1.0f; }
    void SetSpeed(Behaviour&, float) override {}
    void Play(Behaviour&, int32_t, int32_t, float, float, float) override {}
    int32_t SetBool(Behaviour&, int32_t, bool) override { return kAnimatorNoController; }
    int32_t SetInteger(Behaviour&, int32_t, int32_t) override { return kAnimatorNoController; }
    int32_t SetTrigger(Behaviour&, int32_t) override { return kAnimatorNoController; }
    // Leaves the output alone, as the seam promises for a result other than success.
    int32_t GetBool(Behaviour&, int32_t, bool&) override { return kAnimatorNoController; }
    void Update(Behaviour&, float) override {}
};

NullAnimatorScripting s_NullAnimatorScripting;
} // namespace

// constinit rules out dynamic initialisation, so static initialisers in other files can already
// use the slot.
constinit ServiceSlot<AnimatorScripting> g_AnimatorScriptingSlot(s_NullAnimatorScripting);

AnimatorScripting* SetAnimatorScripting(AnimatorScripting* implementation)
{
    return g_AnimatorScriptingSlot.Install(implementation);
}
} // namespace Nuvra
