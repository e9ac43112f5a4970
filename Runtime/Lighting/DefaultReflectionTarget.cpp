/*
 * Keeps at most one target, made and released through an installed pair of functions, and answers
 * a shared do-nothing object while there is none. Replacing the pair leaves a live target in
 * place.
 */
#include "Runtime/Lighting/DefaultReflectionTarget.h"

namespace Nuvra
{
namespace
{
DefaultReflectionTarget s_NullTarget;
DefaultReflectionTargetCreate s_Create = nullptr;
DefaultReflectionTargetDestroy s_Destroy = nullptr;
DefaultReflectionTarget* s_Target = nullptr;
} // namespace

void SetDefaultReflectionTargetFactory(DefaultReflectionTargetCreate create, DefaultReflectionTargetDestroy destroy)
{
    s_Create = create;
    s_Destroy = destroy;
}

void CreateDefaultReflectionTarget()
{
    if (s_Target != nullptr || s_Create == nullptr)
        return;
    s_Target = s_Create();
}

void DestroyDefaultReflectionTarget()
{
    if (s_Target == nullptr)
        return;
    if (s_Destroy != nullptr)
        s_Destroy(s_Target);
    // Cleared even without a destroy function, so the next creation can make a new target.
    s_Target = nullptr;
}

DefaultReflectionTarget& GetDefaultReflectionTarget()
{
    return s_Target != nullptr ? *s_Target : s_NullTarget;
}
} // namespace Nuvra
