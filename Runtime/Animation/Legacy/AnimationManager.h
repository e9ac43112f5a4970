#pragma once
// AnimationManager: the legacy Animation components that advance, in two
// lists: those that animate physics run inside every fixed step, the
// others once per frame after the script Update calls. The player loop's
// animationUpdate hook calls Update in both places; it picks its list by
// whether a fixed step is running.
//
//   GetAnimationManager().Update();   // what the loop hook does
//
// A component unlinked during a pass (say, by a script an event calls) is
// not visited; one linked during the pass waits for the next. Main thread only.

#include "Runtime/Core/Containers/IntrusiveList.h"

namespace Nuvra
{
class Animation;

class AnimationManager
{
public:
    using List = IntrusiveList<Animation>;

    // The player loop's hook: advances the list of the running phase.
    static void Update();

    // Advances every component of list at time.
    static void UpdateList(List& list, double time);

    List& GetNormalList() { return m_Normal; }
    List& GetFixedStepList() { return m_FixedStep; }

private:
    List m_Normal;
    List m_FixedStep;
};

void CreateAnimationManager();
void DestroyAnimationManager();
// Null before the Animation class starts and after it is cleaned up.
AnimationManager* GetAnimationManagerPtr();
AnimationManager& GetAnimationManager();
} // namespace Nuvra
