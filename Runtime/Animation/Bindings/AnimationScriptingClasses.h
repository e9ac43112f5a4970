#pragma once
// The managed classes the animation module makes objects of (events handed
// to scripts, the script face of legacy states and of the animator, the
// records they carry, the bone records),
// looked up once on first use and again whenever the script classes load;
// released with them.
//
//   const AnimationScriptingClasses& classes = GetAnimationScriptingClasses();
//   if (classes.m_AnimationEvent != nullptr) ...
//
// Required classes absent from the API image are logged when the cache is
// built and stay null, as the silent ones do. Main thread only.

#include "Platform/Vorpex/ScriptingServices.h"

namespace Nuvra
{
struct AnimationScriptingClasses
{
    ScriptingClassPtr m_AnimationEvent = nullptr;             // required
    ScriptingClassPtr m_AnimationState = nullptr;             // silent
    ScriptingClassPtr m_Animator = nullptr;                   // silent
    ScriptingClassPtr m_AnimatorClipInfo = nullptr;           // silent
    ScriptingClassPtr m_AnimatorStateInfo = nullptr;          // required
    ScriptingClassPtr m_AnimatorTransitionInfo = nullptr;     // required
    ScriptingClassPtr m_AnimatorControllerPlayable = nullptr; // silent
    ScriptingClassPtr m_HumanBone = nullptr;                  // required
    ScriptingClassPtr m_SkeletonBone = nullptr;               // required
};

const AnimationScriptingClasses& GetAnimationScriptingClasses();
} // namespace Nuvra
