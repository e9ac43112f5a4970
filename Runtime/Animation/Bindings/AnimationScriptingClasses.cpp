/*
 * Keeps one heap-allocated table of managed class pointers behind a lazy getter. The first call
 * registers the build and release callbacks, then builds the table if it is still null. Later
 * calls return the same table until the release callback frees it, so a caller must not hold the
 * reference past that point.
 */
#include "Runtime/Animation/Bindings/AnimationScriptingClasses.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"

namespace Nuvra
{
namespace
{
constexpr const char* kApiImage = "NuvraEngine.dll";
constexpr const char* kApiNamespace = "NuvraEngine";

// Null until first use and after the script classes went away.
AnimationScriptingClasses* s_Classes = nullptr;
bool s_CallbacksRegistered = false;

void BuildAnimationScriptingClasses()
{
    // An existing table is refilled in place, so references already handed out see the new
    // pointers.
    if (s_Classes == nullptr)
        s_Classes = NUVRA_NEW(AnimationScriptingClasses, kMemScriptManager)();
    if (s_Classes == nullptr)
        return;
    s_Classes->m_AnimationEvent = RequireScriptingClass(kApiImage, kApiNamespace, "AnimationEvent");
    s_Classes->m_AnimationState = FindScriptingClass(kApiImage, kApiNamespace, "AnimationState");
    s_Classes->m_Animator = FindScriptingClass(kApiImage, kApiNamespace, "Animator");
    s_Classes->m_AnimatorClipInfo = FindScriptingClass(kApiImage, kApiNamespace, "AnimatorClipInfo");
    s_Classes->m_AnimatorStateInfo = RequireScriptingClass(kApiImage, kApiNamespace, "AnimatorStateInfo");
    s_Classes->m_AnimatorTransitionInfo = RequireScriptingClass(kApiImage, kApiNamespace, "AnimatorTransitionInfo");
    s_Classes->m_AnimatorControllerPlayable =
        FindScriptingClass(kApiImage, "NuvraEngine.Experimental.Director", "AnimatorControllerPlayable");
    s_Classes->m_HumanBone = RequireScriptingClass(kApiImage, kApiNamespace, "HumanBone");
    s_Classes->m_SkeletonBone = RequireScriptingClass(kApiImage, kApiNamespace, "SkeletonBone");
}

void ReleaseAnimationScriptingClasses()
{
    NUVRA_DELETE(s_Classes, kMemScriptManager);
    // The null makes the next getter call or build allocate afresh instead of using freed memory.
    s_Classes = nullptr;
}
} // namespace

const AnimationScriptingClasses& GetAnimationScriptingClasses()
{
    // This flag outlives a release, so rebuilding the table never registers the callbacks twice.
    if (!s_CallbacksRegistered)
    {
        RegisterScriptingClassCacheCallbacks(&BuildAnimationScriptingClasses, &ReleaseAnimationScriptingClasses);
        s_CallbacksRegistered = true;
    }
    if (s_Classes == nullptr)
        BuildAnimationScriptingClasses();
    // Out of memory: every class reads as absent.
    static const AnimationScriptingClasses s_None;
    // After a failed allocation s_Classes stays null, so the next call tries again.
    return s_Classes != nullptr ? *s_Classes : s_None;
}
} // namespace Nuvra
