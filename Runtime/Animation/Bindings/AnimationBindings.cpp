#include "Runtime/Animation/Bindings/AnimationBindings.h"

#include "Runtime/Animation/Bindings/AnimatorBindings.h"
#include "Runtime/Animation/Bindings/LegacyAnimationBindings.h"
#include "Runtime/Animation/Bindings/PlayableBindings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
void InstallAnimationBindings()
{
    // The registrar list is bounded and keeps duplicates: add it once.
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    AddInternalCallRegistrar(&RegisterPlayableBindings);
    AddInternalCallRegistrar(&RegisterLegacyAnimationBindings);
    AddInternalCallRegistrar(&RegisterAnimatorBindings);
}
} // namespace Nuvra
