/*
 * Keeps one completion hook in a slot that starts on a do-nothing default, so a finished load can
 * call it without a null check.
 */
#include "Runtime/Objects/SceneLoadCompletion.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
SceneLoadCompletion s_NullCompletion;
constinit ServiceSlot<SceneLoadCompletion> s_Completion(s_NullCompletion);
} // namespace

SceneLoadCompletion& GetSceneLoadCompletion()
{
    return s_Completion.Get();
}

SceneLoadCompletion* SetSceneLoadCompletion(SceneLoadCompletion* completion)
{
    return s_Completion.Install(completion);
}
} // namespace Nuvra
