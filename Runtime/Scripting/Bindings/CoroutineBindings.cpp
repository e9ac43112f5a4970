// Native body of NuvraEngine.Coroutine: the handle's finaliser gives the
// engine's record back.

#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Scripting/Coroutine.h"
#include "ScriptingAPI/Coroutine.h"

namespace Nuvra
{
namespace
{
void Coroutine_ReleaseCoroutine(NuvraEngine::Coroutine* self)
{
    if (self == nullptr)
        return;
    Coroutine::ReleaseFromManaged(static_cast<Coroutine*>(self->m_NativeHandle));
    self->m_NativeHandle = nullptr;
}
} // namespace

void RegisterCoroutineBindings()
{
    RegisterInternalCall("NuvraEngine.Coroutine::ReleaseCoroutine", &Coroutine_ReleaseCoroutine);
}
} // namespace Nuvra
