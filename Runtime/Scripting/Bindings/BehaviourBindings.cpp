// Native bodies of NuvraEngine.Behaviour: the enabled flag and whether the
// behaviour is registered (enabled on an active game object).

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Component.h"

namespace Nuvra
{
namespace
{
bool Behaviour_get_enabled(NuvraEngine::Behaviour* self)
{
    return NativeReceiver<Behaviour>(self).GetEnabled();
}

void Behaviour_set_enabled(NuvraEngine::Behaviour* self, bool value)
{
    NativeReceiver<Behaviour>(self).SetEnabled(value);
}

bool Behaviour_get_isActiveAndEnabled(NuvraEngine::Behaviour* self)
{
    return NativeReceiver<Behaviour>(self).IsAddedToManager();
}
} // namespace

void RegisterBehaviourBindings()
{
    RegisterInternalCall("NuvraEngine.Behaviour::get_enabled", &Behaviour_get_enabled);
    RegisterInternalCall("NuvraEngine.Behaviour::set_enabled", &Behaviour_set_enabled);
    RegisterInternalCall("NuvraEngine.Behaviour::get_isActiveAndEnabled", &Behaviour_get_isActiveAndEnabled);
}
} // namespace Nuvra
